#pragma once
// The memory system of the palette module: colour tables and, for palettes without a memory
// manager of their own, save blocks.
class MemManager;
MemManager& PalettePool();
