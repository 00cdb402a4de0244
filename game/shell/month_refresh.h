#pragma once
// The screens that show the galaxy's figures bring themselves up to date when the month advances
// and when a game is started or loaded. Each screen folder adds its own refresh when it installs
// itself; the refresh looks at whether its screen shows and does nothing when it does not. The
// caller holds the galaxy lock.

// Adds a refresh (once: adding the same one again changes nothing) or takes it away.
void AddMonthRefresh(void (*refresh)());
void RemoveMonthRefresh(void (*refresh)());
// Runs every refresh in the order they were added.
void RefreshScreensForMonth();
