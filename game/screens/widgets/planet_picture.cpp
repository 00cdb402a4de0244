/*
 * Lays out and draws a row of large and small pictures of one planet. The name is only stored when
 * set; LoadPictures turns it into two books and sprites, so it has to run after each change of
 * name. Paint asks for the sprite sizes, lets ComputePlaces work out the positions from the counts
 * and margins, and draws at each place whose picture was found.
 */
#include "game/screens/widgets/planet_picture.h"

#include <algorithm>

#include "engine/core/debug_log.h"
#include "engine/sprites/sprite_manager.h"

namespace {

uint32_t PictureMessages(void*, uint32_t, MWinValue, uint32_t) {
    return 0;
}

// Leaves room for a terminator within kNameSize: 255 characters or more are cut to 254.
std::string Bounded(std::string s) {
    if (s.size() >= classPlanetPicture::kNameSize)
        s.resize(classPlanetPicture::kNameSize - 1);
    return s;
}

} // namespace

classPlanetPicture::classPlanetPicture(MWin* parent, MemManager* /*pool*/, SpriteManager* sprites)
    : MWin(parent) {
    SetSpriteManager(sprites);
    SetMessageCallback(PictureMessages);
    SetPaintCallback(Paint);
    SetDrawStyle(0);
    SetAlwaysRedraw(0);
    SetPosition(0, 0);
    if (parent)
        SetSize(parent->QueryWidth(), parent->QueryHeight());
}

void classPlanetPicture::SetPlanetName(const char* name) {
    base_ = Bounded(name ? name : "");
}

// A count of 0 or less places no pictures of that size.
void classPlanetPicture::SetCounts(int32_t large, int32_t small) {
    large_ = large;
    small_ = small;
    Invalidate();
}

void classPlanetPicture::SetMargins(int16_t left, int16_t top) {
    left_ = left;
    top_ = top;
}

// With an empty name the books and sprites found earlier are kept, but nothing is drawn, as
// ComputePlaces returns no places for it.
void classPlanetPicture::LoadPictures() {
    if (base_.empty())
        return;
    largeName_ = Bounded(base_ + "Large");
    smallName_ = Bounded(base_ + "Small");
    SpriteManager* sprites = QuerySpriteManager();
    auto find = [&](const std::string& name, uint16_t* book, uint16_t* sprite) {
        *book = *sprite = kNoSprite;
        // The tests stop at the first failure, so a tag is looked up only in a book that was
        // obtained. The sprite is then reset because Paint decides by the sprite alone, not by the
        // book.
        if (!sprites || sprites->RequestBook(name.c_str(), book, 0) != ERRORSTATUS_OK ||
            sprites->FindTag(*book, name.c_str(), sprite, 0) != ERRORSTATUS_OK) {
            DebugMessageF("classPlanetPicture - no picture %s", name.c_str());
            *sprite = kNoSprite;
        }
    };
    find(largeName_, &largeBook_, &largeSprite_);
    find(smallName_, &smallBook_, &smallSprite_);
    Invalidate();
}

std::vector<classPlanetPicture::Place> classPlanetPicture::ComputePlaces(uint16_t largeW, uint16_t largeH,
                                                                         uint16_t smallW, uint16_t smallH) const {
    std::vector<Place> places;
    if (base_.empty() || (large_ <= 0 && small_ <= 0))
        return places;
    const int32_t width = QueryWidth(), height = QueryHeight();
    int32_t x = left_, y = top_;
    // A step of 0 would never leave the line: a picture of width 0 still moves on by a pixel.
    const int32_t fullStep = largeW + 1;
    // If all large pictures side by side would exceed the width, they overlap by about half. In a
    // window 200 wide, pictures of width 40 need 4 * 41 = 164 and keep the step of 41; five need
    // 205 and get a step of 21. The product is 64 bits wide so that a large count cannot overflow
    // it.
    const int32_t step = static_cast<int64_t>(fullStep) * large_ > width ? largeW / 2 + 1 : fullStep;
    auto advance = [&](int32_t by, int32_t rowHeight) {
        x += by;
        // The left edge of the next picture is what is tested, so a picture may reach into the
        // right margin. A new line is at least one pixel lower, which lets the loops below end at
        // the window's height even for pictures of height 0.
        if (x > width - left_) {
            x = left_;
            y += std::max<int32_t>(rowHeight, 1);
        }
    };
    for (int32_t i = 0; i < large_ && y <= height; ++i) {
        places.push_back({x, y, true});
        advance(step, largeH);
    }
    // Centres a small picture on the height of a large one, raised by half the top margin: heights
    // 40 and 20 with margin 5 give 10 - 2 = 8.
    const int32_t down = (static_cast<int32_t>(largeH) - smallH) / 2 - top_ / 2;
    const int32_t smallStep = std::max(smallW / 2, 1);
    for (int32_t i = 0; i < small_ && y <= height; ++i) {
        places.push_back({x, y + down, false});
        // Lines of small pictures are spaced by the large height too, since both kinds can share a
        // line.
        advance(smallStep, largeH);
    }
    return places;
}

void classPlanetPicture::Paint(MWin* window) {
    auto* row = static_cast<classPlanetPicture*>(window);
    DefaultPaint(window);
    SpriteManager* sprites = row->QuerySpriteManager();
    if (!sprites)
        return;
    uint16_t lw = 0, lh = 0, sw = 0, sh = 0;
    // A picture that is missing leaves its sizes at 0. Its places are still computed, so missing
    // large pictures move the small ones on by one pixel each.
    const bool large = row->largeSprite_ != kNoSprite &&
                       sprites->QuerySpriteSize(row->largeBook_, row->largeSprite_, &lw, &lh) == ERRORSTATUS_OK;
    const bool small = row->smallSprite_ != kNoSprite &&
                       sprites->QuerySpriteSize(row->smallBook_, row->smallSprite_, &sw, &sh) == ERRORSTATUS_OK;
    int16_t x0 = 0, y0 = 0;
    row->QueryScreenPosition(row->QueryX(), row->QueryY(), &x0, &y0);
    for (const Place& p : row->ComputePlaces(lw, lh, sw, sh)) {
        if (p.large && large)
            sprites->DrawSprite(x0 + p.x, y0 + p.y, row->largeBook_, row->largeSprite_, 0);
        else if (!p.large && small)
            sprites->DrawSprite(x0 + p.x, y0 + p.y, row->smallBook_, row->smallSprite_, 0);
    }
}
