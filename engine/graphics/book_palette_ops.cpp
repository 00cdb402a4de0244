/*
 * Supplies the functions that duplicate and delete the palettes carried by books, and registers
 * them as one constant table that lives as long as the program.
 */
#include "engine/graphics/book_palette_ops.h"

#include "engine/core/data_manager.h"
#include "engine/graphics/palette.h"

namespace {

Palette* CopyBookPalette(const Palette* source, const char* name, MemManager* pool) {
    if (!source)
        return nullptr;
    Palette* copy = pool ? new Palette(pool) : new Palette();
    copy->CopyPaletteColors(source);
    // A null name makes the copy keep the source's name.
    copy->SetName(name ? name : source->QueryName());
    return copy;
}

void DestroyBookPalette(Palette* palette) {
    delete palette;
}

const BookPaletteOps kOps = {CopyBookPalette, DestroyBookPalette};

} // namespace

void InstallBookPaletteOps() {
    SetBookPaletteOps(&kOps);
}
