/*
 * Keeps draw requests in a doubly linked list sorted by depth between two marker nodes, the head
 * at the bottom and the tail at the top. Requests are taken from a free list that grows by whole
 * pools, and clearing hands the used chain back to it in one splice. Rendering walks from the head
 * up, so deeper values paint over smaller ones, and hit testing walks from the tail down.
 * Rendering also ties the sprite manager and the label font to the canvas before anything is
 * drawn.
 */
#include "engine/render/gfx_manager.h"

#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/render/light.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"

struct GfxManager::Pool {
    GfxDrawRequest requests[kRequestsPerPool];
    Pool* next;
};

namespace {

// Light levels are drawn through the shade tables of palette-index books only.
bool TakesLightOf(SpriteManager* sprites, uint16_t book) {
    // A palette manager must be set as well as the format matching; DrawSprites draws other books
    // plain when light is asked for.
    return sprites->QueryBookFormat(book).format == sprite_format::kType8N && sprites->QueryPaletteManager();
}

// Built on first use and shared by the managers that are given no memory manager.
MemManager& FallbackPool() {
    static MemManager pool("GfxManager");
    return pool;
}

} // namespace

GfxManager::GfxManager(MemManager* memManager, SpriteManager* spriteManager)
    : memManager_(memManager ? memManager : &FallbackPool()), spriteManager_(spriteManager), font_(spriteManager) {
    // The markers hold the lowest and highest depth, which the insertion search relies on to stay
    // off the null outer links.
    head_.depth = 0;
    tail_.depth = 0xFFFFFFFF;
    head_.next = &tail_;
    tail_.prev = &head_;
    cursor_ = &tail_;
    lastInserted_ = &head_;
    // If this fails the free list stays empty and AddDrawRequest tries again.
    AddPool();
}

GfxManager::~GfxManager() {
    while (Pool* pool = pools_) {
        // The next link is read before the pool that holds it is freed.
        pools_ = pool->next;
        memManager_->Free(&pool);
    }
}

int GfxManager::AddPool() {
    Pool* pool = nullptr;
    if (memManager_->Allocate(&pool, sizeof(Pool), __FILE__, __LINE__) != ERRORSTATUS_OK) {
        ENGINE_ASSERT();
        return 1;
    }
    std::memset(static_cast<void*>(pool), 0, sizeof(Pool));
    pool->next = pools_;
    pools_ = pool;
    ++poolCount_;
    // Chained in order in front of the free list.
    for (uint32_t i = 0; i < kRequestsPerPool; ++i)
        pool->requests[i].next = i + 1 < kRequestsPerPool ? &pool->requests[i + 1] : freeList_;
    // The last request of the new pool links to the old free list, so nothing is lost if that list
    // was not empty.
    freeList_ = &pool->requests[0];
    return 0;
}

void GfxManager::Clear() {
    if (head_.next != &tail_) {
        GfxDrawRequest* first = head_.next;
        GfxDrawRequest* last = tail_.prev;
        // The last request still points at the tail marker, so its link must be replaced before
        // the chain joins the free list. Only the next links matter there; prev is set again on
        // insertion. Request pointers handed out earlier are stale from here on, because later
        // adds reuse the memory.
        last->next = freeList_;
        freeList_ = first;
    }
    head_.next = &tail_;
    tail_.prev = &head_;
    // Both pointers may refer to requests that have just been freed.
    cursor_ = &tail_;
    lastInserted_ = &head_;
}

int GfxManager::AddDrawRequest(uint32_t depth, int32_t x, int32_t y, const uint16_t books[4], const uint16_t slots[4],
                               uint32_t flags, void* userData, int32_t value1, uint32_t colour, int32_t value2,
                               GfxDrawRequest** out, GfxDrawCallback callback, const uint32_t spriteFlags[4]) {
    if (!freeList_ && AddPool() != 0)
        return 1;
    if (depth == 0xFFFFFFFF)
        depth = 0xFFFFFFFE; // the top marker's depth: the request goes just below it
    GfxDrawRequest* request = freeList_;
    freeList_ = request->next;
    // Wipes the free-list link and whatever the request held in an earlier frame.
    std::memset(static_cast<void*>(request), 0, sizeof(*request));
    request->depth = depth;
    request->x = x;
    request->y = y;
    for (int i = 0; i < 4; ++i) {
        request->books[i] = books ? books[i] : kNone;
        request->slots[i] = slots ? slots[i] : kNone;
        request->spriteFlags[i] = spriteFlags ? spriteFlags[i] : 0;
    }
    // Render then passes over the sprites and looks at kLabel and kBar. A label relies on this by
    // leaving its book at kNone, while a bar keeps numbers in both fields and must bring the flag
    // itself.
    if (request->books[0] == kNone || request->slots[0] == kNone)
        flags |= kNoSprites;
    if (request->slots[0] == 0xCCCC)
        ENGINE_ASSERT(); // a slot from memory that was never written
    request->flags = flags;
    request->colour = colour;
    request->userData = userData;
    request->value1 = value1;
    request->value2 = value2;
    request->callback = callback;

    // From the last insertion: forward past every request not deeper, then back while deeper.
    GfxDrawRequest* at = lastInserted_;
    // Equal depths are passed too, so a request lands after those already at its depth. With 3 and
    // 5 in the list and 3 added last, a new 5 walks past both to the tail and goes in behind the
    // old 5. The head's depth of 0 is never greater than the new one, so the walk leaves the head
    // and the step back below has a node to go to.
    while (at != &tail_ && at->depth <= depth)
        at = at->next;
    at = at->prev;
    while (at != &head_ && depth < at->depth)
        at = at->prev;
    request->prev = at;
    request->next = at->next;
    at->next->prev = request;
    at->next = request;
    // Starting the next search here keeps it short when neighbouring adds have similar depths.
    lastInserted_ = request;
    if (out)
        *out = request;
    return 0;
}

void GfxManager::DrawSprites(const GfxDrawRequest& request, int32_t sx, int32_t sy, const Light* lights,
                             int32_t ambient) {
    Canvas* canvas = spriteManager_->QueryCanvas();
    // kSelected has the same value as the sprite flag kSpriteFullLight, so it is removed before
    // the two flag words are combined.
    const uint32_t flags = request.flags & ~kSelected;
    for (int i = 0; i < 4 && request.books[i] != kNone; ++i) {
        const uint16_t book = request.books[i], slot = request.slots[i];
        const uint32_t sprite = request.spriteFlags[i];
        // The order of these tests decides when several flags are set: black wins over the light
        // flags, and those win over the request's colour.
        if (sprite & kSpriteBlack) {
            canvas->SetRGBColor(0);
            spriteManager_->DrawSpriteColored(sx, sy, book, slot, flags | sprite);
        } else if ((sprite & (kSpriteShaded | kSpriteLit)) && !TakesLightOf(spriteManager_, book)) {
            spriteManager_->DrawSprite(sx, sy, book, slot, flags); // no light levels to draw it at
        } else if (sprite & kSpriteShaded) {
            // The level is taken at the request's map position, not at the canvas position, so
            // scrolling does not change it.
            const int32_t level =
                (sprite & kSpriteFullLight) ? 15 : LightLevelAt(lights, request.x, request.y, ambient);
            spriteManager_->DrawSpriteShaded(sx, sy, book, slot, flags | sprite, level);
        } else if (sprite & kSpriteLit) {
            // Per-pixel light without a light canvas is full light.
            spriteManager_->DrawSpriteShaded(sx, sy, book, slot, flags | sprite, 15);
        } else if (sprite & kSpriteColoured) {
            canvas->SetRGBColor(request.colour);
            spriteManager_->DrawSpriteColored(sx, sy, book, slot, flags | sprite);
        } else {
            spriteManager_->DrawSprite(sx, sy, book, slot, flags);
        }
    }
}

void GfxManager::DrawLabel(const GfxDrawRequest& request, int32_t sx, int32_t sy) {
    // The largest number is 65534, five digits and a terminator; 65535 is kNone and shows as X.
    char text[8];
    if (request.slots[0] == kNone)
        std::snprintf(text, sizeof(text), "X");
    else
        std::snprintf(text, sizeof(text), "%u", unsigned(request.slots[0]));
    if (!font_.IsActive())
        return; // no label font chosen: nothing to write with
    const int32_t width = font_.QueryStringWidth(text, sizeof(text));
    const int32_t height = font_.QueryCharHeight(Font::kMetricsGlyph);
    font_.PutString(sx - width / 2, sy - height / 2, text, 1);
}

void GfxManager::DrawBar(Canvas* canvas, const GfxDrawRequest& request, int32_t sx, int32_t sy) {
    // A bar has no sprites, so the first book and slot carry its value and maximum.
    const uint32_t value = request.books[0], maximum = request.slots[0];
    if (maximum == 0) {
        ENGINE_ASSERT();
        return;
    }
    // 40 * 65535 fits easily in 32 bits. A value of 50 out of 100 fills 20 pixels.
    int32_t filled = int32_t(uint32_t(kBarWidth) * value / maximum);
    // 1 out of 100 rounds down to 0 and is raised to one pixel, so a bar looks empty only at zero.
    if (filled == 0 && value != 0)
        filled = 1;
    // The canvas takes inclusive corners: the bar is kBarWidth pixels wide and `filled` of them set.
    const int32_t left = sx - kBarWidth / 2, top = sy - kBarHeight / 2 + kBarDrop;
    const int32_t right = left + kBarWidth - 1, bottom = top + kBarHeight - 1;
    canvas->SetRGBColor(kBarBorderColour);
    canvas->DrawRect(left - kBarBorder, top - kBarBorder, right + kBarBorder, bottom + kBarBorder);
    canvas->SetRGBColor(kBarBackColour);
    canvas->FillRect(left, top, right, bottom);
    if (filled > 0) {
        canvas->SetRGBColor(kBarFillColour);
        canvas->FillRect(left, top, left + filled - 1, bottom);
    }
}

void GfxManager::Render(Canvas* canvas, int32_t left, int32_t top, const Light* lights, int32_t ambient) {
    if (!canvas || !spriteManager_)
        return;
    spriteManager_->AssociateCanvas(canvas);
    font_.AssociateCanvas(canvas);
    const GfxDrawRequest* selected = nullptr;
    for (const GfxDrawRequest* r = head_.next; r != &tail_; r = r->next) {
        // A later selected request replaces an earlier one, so the topmost gets the highlight. It
        // is drawn after the loop so that no other request covers it.
        if (r->flags & kSelected)
            selected = r;
        const int32_t sx = r->x - left, sy = r->y - top;
        if (!(r->flags & kNoSprites)) {
            DrawSprites(*r, sx, sy, lights, ambient);
            if ((r->flags & kCallback) && r->callback)
                r->callback(r->userData, canvas, sx, sy);
        } else if (r->flags & kLabel) {
            DrawLabel(*r, sx, sy);
        } else if (r->flags & kBar) {
            DrawBar(canvas, *r, sx, sy);
        }
    }
    if (selected && !(selected->flags & kNoHighlight) && selected->books[0] != kNone) {
        // The shift leaves the top three bits: 1 chooses black, anything else blue, as red is the
        // lowest colour byte.
        const uint32_t choice = selected->flags >> kHighlightColourShift;
        spriteManager_->SetDrawColor(choice == 1 ? 0xFF000000 : 0xFFFF0000);
        spriteManager_->DrawSpriteHighlighted(selected->x - left, selected->y - top, selected->books[0],
                                              selected->slots[0], selected->flags & ~kSelected);
    }
}

// Goes from top to bottom and lets each further hit replace the result, so the lowest request wins
// unless the mode says otherwise. Gives null when nothing is hit.
GfxDrawRequest* GfxManager::FindRequestAt(int32_t x, int32_t y, uint32_t mode, int32_t boxWidth, int32_t boxHeight) {
    GfxDrawRequest* result = nullptr;
    for (GfxDrawRequest* r = tail_.prev; r != &head_; r = r->prev) {
        if (!(r->flags & kHitTestable))
            continue;
        for (int i = 0; i < 4; ++i) {
            const uint16_t book = r->books[i], slot = r->slots[i];
            if (book == kNone || slot == kNone)
                continue;
            if (r->spriteFlags[i] & kSpriteBoxHit) {
                // Widened to 64 bits because the difference of two 32-bit positions can overflow.
                // The edges count as inside: a width of 20 accepts offsets from -10 to 10.
                const int64_t dx = int64_t(x) - r->x, dy = int64_t(y) - r->y;
                if (dx < -(boxWidth / 2) || dx > boxWidth / 2 || dy < -(boxHeight / 2) || dy > boxHeight / 2)
                    continue;
                result = r;
                break;
            }
            if (!spriteManager_ || spriteManager_->IsPixelSet(x - r->x, y - r->y, book, slot, r->flags) != 1)
                continue;
            // In the preferring mode a second-choice request is taken only while there is no
            // result yet, so it is still found when it is the sole hit.
            if (!(mode & kHitPreferFirstChoice) || !(r->flags & kSecondChoice) || !result)
                result = r;
            break;
        }
    }
    return result;
}

void GfxManager::SetLabelFont(SpriteManager* spriteManager, const FTDataManager* fontManager) {
    font_.AssociateSpriteManager(spriteManager);
    if (!fontManager)
        return;
    if (const FTFont* entry = fontManager->FindFontEntry("GaraBW14B", FTFont::kNameSize))
        entry->Activate(&font_, 1);
}

void GfxManager::SetFontByName(const FTDataManager* fontManager, const char* name) {
    if (!fontManager || !name || !*name)
        return;
    // An unknown name leaves the current font in place.
    if (const FTFont* entry = fontManager->FindFontEntry(name, FTFont::kNameSize))
        entry->Activate(&font_, 1);
}

GfxDrawRequest* GfxManager::First() {
    cursor_ = head_.next;
    return cursor_ == &tail_ ? nullptr : cursor_;
}

GfxDrawRequest* GfxManager::Next() {
    // The cursor stays on the marker once it runs off the end, so further calls keep giving null,
    // and Prev from there returns to the topmost request.
    if (cursor_ == &tail_)
        return nullptr;
    cursor_ = cursor_->next;
    return cursor_ == &tail_ ? nullptr : cursor_;
}

GfxDrawRequest* GfxManager::Last() {
    cursor_ = tail_.prev;
    return cursor_ == &head_ ? nullptr : cursor_;
}

GfxDrawRequest* GfxManager::Prev() {
    if (cursor_ == &head_)
        return nullptr;
    cursor_ = cursor_->prev;
    return cursor_ == &head_ ? nullptr : cursor_;
}
