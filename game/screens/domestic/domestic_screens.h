#pragma once
// Provides the domestic policy hub to the game screen and its sub-screens to the hub.
void InstallDomesticScreens();
