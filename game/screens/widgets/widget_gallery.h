#pragma once
// The gallery's page of the game's own widgets: the game list box, the combo box, a line graph
// and a pie chart, gauges, troop icons, the treaty diagram and the word-wrapping text window,
// on the default data set's forged layouts and drawn icons.
#include "game/shell/control_gallery.h"

// The page's builder (what RegisterGameWidgetGallery registers).
MWinMessageCallback BuildGameWidgetPage(MWin* page, const GalleryPage& lent);
// Registers the page with the control gallery; the program does this once at start.
void RegisterGameWidgetGallery();
