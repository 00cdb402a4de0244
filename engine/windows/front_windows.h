#pragma once
// The stack of windows in front: the one answer to "which window does the player see on top, and
// so which one takes the keys?".
//
// A window that stands over the screens under it (a full-screen screen, a dialog, a pop-up, a menu)
// enrols once, when it is made: FrontWindows::Enrol(window). From then on the stack follows the
// window by itself: MWin::Show puts it on top, MWin::Hide takes it off, and deleting it withdraws
// it. No window has to remember to leave. Whenever the top changes, the window now on top is raised
// over its siblings, and so is each window it lies in, so that what takes the keys is also what is
// drawn over everything and what the mouse hits first (a dialog shown over a full-screen report
// comes in front of it, and the report comes back in front when the dialog closes).
//
// The game's input callback offers every key to QueryTop() and, when a window stands there, to
// nothing under it; the game screen's own keys run only while the stack is empty.
//
//     FrontWindows::Enrol(this);           // in the window's constructor or where it is made
//     if (MWin* top = FrontWindows::QueryTop()) ...   // who takes this key?
class MWin;

namespace FrontWindows {

// Marks the window as one that stands in front while it is shown; a window already visible goes on
// top now. With aboveAll it stays above every window enrolled without (a developer's screen laid
// over the start screens). Enrolling twice does nothing more.
void Enrol(MWin* window, int aboveAll = 0);
// Unmarks the window and takes it off the stack (the window's destructor does this).
void Withdraw(MWin* window);
// 1 when the window is enrolled.
int IsEnrolled(const MWin* window);

// The window shown last that is still visible, its parents included; null when none stands in front.
MWin* QueryTop();
// The number of enrolled windows on the stack that are visible now.
int QueryVisibleCount();
// The visible windows from the bottom up; returns how many were written (at most capacity).
int QueryVisible(MWin** windows, int capacity);

// Called by MWin::Show and MWin::Hide for enrolled windows.
void Shown(MWin* window);
void Hidden(MWin* window);

} // namespace FrontWindows
