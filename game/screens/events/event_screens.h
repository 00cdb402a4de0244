#pragma once
// Wires the message dialog into the running program: the shell makes it with the setup screens,
// and from then on it is the model's message dialog, its links answer the dialog's actions, and
// the questions that ships and battles raise come up in it instead of their headless answers.
// Called once by the program before the shell starts.
void InstallEventScreens();

// The shell's setup step: makes the dialog on the root window and registers it.
void CreateMessageDialog();
// Undoes the registration and deletes the dialog (shutdown, tests).
void DestroyMessageDialog();
