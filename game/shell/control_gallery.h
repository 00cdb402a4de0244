#pragma once
// The control gallery: one screen holding every standard control of the window system (push
// buttons, toggles, labels, entries, sliders, scroll bars, gauges, a colour box, a list box,
// formatted text with links and the text overlay), drawn with the default data set's fonts and
// control sprites. The command-line word GALLERY shows it over the start screen; each control's
// messages are reported on the screen and in the log ("Gallery: ...").
#include <cstdint>

#include "engine/windows/mwin.h"

class FTDataManager;
class Library;
class MemManager;
class SoundSystem;
class SpriteManager;

// A further page of the gallery, built by a library above the shell (the game's own widgets):
// what the gallery lends it while it builds. `report` shows a line on the page's status line and
// in the log ("Gallery: ...").
struct GalleryPage {
    Library* library;
    SpriteManager* sprites;
    FTDataManager* fonts;
    MemManager* pool;
    void (*report)(const char* text);
};
// Builds the page's windows into `page` (the size of the screen, the deck's surface behind it)
// and gives back the callback for their messages (null: none).
using GalleryPageBuilder = MWinMessageCallback (*)(MWin* page, const GalleryPage& lent);
// The program registers the builder before the gallery starts; a button then switches pages.
void RegisterGalleryPage(GalleryPageBuilder build);

// The command line asks for the gallery; it is built after the game's first initialisation.
void RequestControlGallery(bool requested);
void StartControlGalleryIfRequested(MWin* root, SoundSystem* sound);
// Builds the gallery on top of `root`'s windows (the root keeps its own message callback for
// what the gallery does not take); `clickSound` is the mixer's index of the buttons' click, or -1.
void StartControlGallery(MWin* root, int32_t clickSound);
void StopControlGallery();
bool ControlGalleryShown();
