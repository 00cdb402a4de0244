#pragma once
// The control gallery: one screen holding every standard control of the window system (push
// buttons, toggles, labels, entries, sliders, scroll bars, gauges, a colour box, a list box,
// formatted text with links and the text overlay), drawn with the default data set's fonts and
// control sprites. The command-line word GALLERY shows it over the start screen; each control's
// messages are reported on the screen and in the log ("Gallery: ...").
#include <cstdint>

class MWin;
class SoundSystem;

// The command line asks for the gallery; it is built after the game's first initialisation.
void RequestControlGallery(bool requested);
void StartControlGalleryIfRequested(MWin* root, SoundSystem* sound);
// Builds the gallery on top of `root`'s windows (the root keeps its own message callback for
// what the gallery does not take); `clickSound` is the mixer's index of the buttons' click, or -1.
void StartControlGallery(MWin* root, int32_t clickSound);
void StopControlGallery();
bool ControlGalleryShown();
