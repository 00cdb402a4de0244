#pragma once
// The test switch ORVANE_SHOW_WINDOW=name: once a game is on and its game screen
// shows, the named window is put up over it, once, as the game would put it up, so that a
// whole-program test can press the player's keys on every window that stands in front.
//
// Names: notice, question, rename (the naming question of the star the star-system window shows),
// yearly, news and research-news (each only when the month has news for it), event (the
// random-event window's pop-up), options, save, load, tech-tree, senate (the election), ship-info
// (the extended data of the selected ship), trade (a talk with the first computer empire),
// play-list (over the options menu). The log says "Test switch: NAME is up." when it is, or why it is not.
struct ShellGameHooks;

// Chains the switch into the hooks' idle step; an empty or unknown name does nothing.
void InstallShowWindowSwitch(const char* name, ShellGameHooks& hooks);
