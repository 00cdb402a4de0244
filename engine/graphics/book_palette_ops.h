#pragma once
// Lets the data managers of the engine core copy and delete the palettes their books carry.
// Installed once by whoever first needs book palettes (the palette manager does it itself).
void InstallBookPaletteOps();
