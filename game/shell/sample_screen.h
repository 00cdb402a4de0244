#pragma once
// A sample screen built the way every screen is: a field table placed from a forged layout book
// (Gfx\Layouts.zkl, book "SampleLayout"). The command-line word LAYOUT shows it over the start
// screen; each control reports on its status line and in the log ("Sample: ...").
class MWin;

void RequestSampleScreen(bool requested);
void StartSampleScreenIfRequested(MWin* root);
void StartSampleScreen(MWin* root);
void StopSampleScreen();
