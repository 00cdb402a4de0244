#pragma once
// Provides the council's screens: the senate, the yearly statistics window, the history graphs
// page of the domestic hub and the United Planets council's window.
void InstallCouncilScreens();
