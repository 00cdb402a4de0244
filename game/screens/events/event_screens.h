#pragma once
// Wires the event windows into the running program: the shell makes the message dialog with the
// setup screens and the research news, the random-event window and the news screen with the
// screens of a game; from then on the dialog is the model's message dialog, its links answer the
// dialog's actions, the questions that ships and battles raise come up in it instead of their
// headless answers, the model's random events and pop-up stories come up in the random-event
// window, and the between-turns sequence puts up the windows of the turn. Called once by the
// program before the shell starts; shutdown deletes them all.
void InstallEventScreens();

// The shell's setup step: makes the dialog on the root window and registers it.
void CreateMessageDialog();
// Undoes the registration and deletes the dialog (shutdown, tests).
void DestroyMessageDialog();

// The shell's step for the screens of a game: the three event windows, hidden, and their hooks.
void CreateEventWindows();
void DestroyEventWindows();

// For the game screen's buttons: the month's news and the research news, put up at once.
void OpenNewsScreen();
void OpenResearchNews();
