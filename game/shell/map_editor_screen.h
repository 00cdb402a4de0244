#pragma once
// The map editor for people who make maps: the command-line word MAPEDIT opens a tile-map
// window on a map painted with the data set's "Space01" terrain, with the editor's panel on the
// right. A right drag scrolls, a left drag paints with the chosen brush.
class MWin;

void RequestMapEditor(bool requested);
void StartMapEditorIfRequested(MWin* root);
void StopMapEditor();
