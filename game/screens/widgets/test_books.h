/*
 * Builds a sprite book in memory from a list of rectangles and stores it in a library. WriteBook
 * gives each rectangle a tag and an encoded picture, joins them into one block and hands that to
 * the writer.
 */
#pragma once
// Layout books for the widgets' tests: one 16-bit book of plain rectangles, each sprite's hot
// spot set so that a control sized by it lands on its rectangle inside its parent.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/book_tag.h"
#include "engine/core/library.h"
#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"

namespace widgets_test {

// The position in the list passed to WriteBook becomes the number stored with the tag.
struct Sprite {
    std::string tag;
    int x, y, w, h; // the rectangle in its parent
    int parentW, parentH;
};

inline void WriteBook(Library* writer, const char* library, const char* book, const std::vector<Sprite>& sprites,
                      uint16_t pixel = 0x1234) {
    BookTag* tags = nullptr;
    sprite_builder::BookSource source;
    source.format = sprite_format::kType16Uncompressed;
    source.flags = sprite_format::kBook16Bit;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        // The number must match the sprite's place in source.sprites, so tag and picture are added
        // in the same round.
        BookTag::SetTag(&tags, s.tag.c_str(), static_cast<uint16_t>(i));
        sprite_builder::Picture picture(static_cast<uint16_t>(s.w), static_cast<uint16_t>(s.h));
        // The hot spot is the parent's centre measured from the rectangle's corner. In a parent
        // 101 wide, a rectangle at x 10 gets 50 - 10 = 40.
        picture.hotX = static_cast<int16_t>((s.parentW - 1) / 2 - s.x);
        picture.hotY = static_cast<int16_t>((s.parentH - 1) / 2 - s.y);
        // Each cell is opaque and of one colour; pixel is given in display form and converted to
        // the file's form here.
        for (auto& p : picture.pixels)
            p = {sprite_builder::Cell::kOpaque, PixelFormat16::Rgb565().DisplayToFile(pixel), 0, 0};
        source.sprites.push_back(
            sprite_builder::EncodeSprite(picture, sprite_format::kType16Uncompressed, sprite_format::kBook16Bit));
    }
    uint8_t* block = nullptr;
    uint32_t size = 0;
    BookTag::ListToBlock(tags, &block, &size);
    // The tag block is copied into the source before it is released.
    source.tags.assign(block, block + size);
    BookTag::ReleaseBlock(&block);
    while (tags) {
        // The next node has to be read before its predecessor is deleted.
        BookTag* next = tags->QueryNext();
        delete tags;
        tags = next;
    }
    const auto data = sprite_builder::BuildBlock(source);
    uint32_t stored = 0;
    writer->AddLibrary(library, book, SpriteManager::kBlockType, data.data(), static_cast<uint32_t>(data.size()),
                       &stored, Library::kCreate);
}

} // namespace widgets_test
