#pragma once
// The foreign policy screen and its pages: the game screen's field table makes them through the
// window type they provide; the game screen brings them up to date before it shows them and
// clears them for a new game; the trade screen tells them when a talk ends and when it closes.
void InstallForeignScreens();
