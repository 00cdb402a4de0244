#pragma once
// The map editor's built-in field table: the mouse readout, the four page toggles and one frame
// per page (brushes, solid marks, objects, the map), all in the flow layout.
struct MWinFieldDef;

const MWinFieldDef* TMapEditorFieldTable();
