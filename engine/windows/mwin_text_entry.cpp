/*
 * Implements a single-line editing field on top of MWin. Messages enter through
 * MWinTextEntryCallback and reach HandleMessage, which passes key codes to HandleKey; that edits
 * text_ in place, moves caret_ and tells the owner through Changed. Paint derives the scroll
 * position from the caret before it draws. The methods share one rule: text_ is a zero-terminated
 * buffer of capacity_ + 1 bytes, and caret_ lies between 0 and the text's length. The buffer goes
 * back to pool_, so the pool must outlive the entry.
 */
#include "engine/windows/mwin_text_entry.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"

namespace {

MWinTextEntry* AsEntry(void* window) {
    return static_cast<MWinTextEntry*>(static_cast<MWin*>(window));
}

} // namespace

uint32_t MWinTextEntryCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    return window ? AsEntry(window)->HandleMessage(message, p1, p2) : 0;
}

void MWinTextEntryPaint(MWin* window) {
    static_cast<MWinTextEntry*>(window)->Paint();
}

MWinTextEntry::MWinTextEntry(MWin* parent, MemManager* pool, SpriteManager* sprites, uint16_t id)
    : MWin(parent), pool_(pool), font_(sprites) {
    if (!pool || !sprites)
        ENGINE_ASSERT();
    SetSpriteManager(sprites);
    SetID(id);
    SetPaintCallback(MWinTextEntryPaint);
    SetMessageCallback(MWinTextEntryCallback);
    SetDrawStyle(kStyleFill);
    const MWinControlColours defaults = MWinQueryControlDefaults();
    SetBackColour(defaults.face);
    SetForeColour(defaults.text);
    caretColour_ = defaults.text;
    frameColour_ = defaults.text;
    // Zero first, so that a failed allocation in Replace leaves a capacity that matches the
    // missing buffer.
    capacity_ = 0;
    Replace(39, "Another Test String.");
}

MWinTextEntry::~MWinTextEntry() {
    if (text_ && pool_)
        pool_->Free(&text_);
}

uint32_t MWinTextEntry::Length() const {
    return text_ ? static_cast<uint32_t>(std::strlen(text_)) : 0;
}

// A new buffer of capacity + 1 bytes holding the text; the old one is freed only once the new one
// exists, so a failed allocation leaves the entry as it was.
bool MWinTextEntry::Replace(uint32_t capacity, const char* text) {
    char* buffer = nullptr;
    if (!pool_ || pool_->Allocate(&buffer, capacity + 1, __FILE__, __LINE__) != ERRORSTATUS_OK || !buffer) {
        ENGINE_ASSERT();
        return false;
    }
    // The zeroed last byte serves as terminator, since strncpy adds none when text has capacity
    // characters or more. With capacity 3, "abcdef" becomes "abc" and the fourth byte stays 0.
    std::memset(buffer, 0, capacity + 1);
    std::strncpy(buffer, text, capacity);
    if (text_)
        pool_->Free(&text_);
    text_ = buffer;
    capacity_ = capacity;
    return true;
}

// A text as long as the capacity or longer gets a new buffer and sets the limit anew: 50
// characters in an entry of 40 make QueryMaxLength return 50. A shorter one is copied into the
// present buffer and the limit stays. The owner isn't told, since Changed is sent from HandleKey.
void MWinTextEntry::SetText(const char* text) {
    if (!text)
        text = "";
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    if (length >= capacity_ || !text_) {
        if (!Replace(length, text))
            return;
    } else {
        std::memcpy(text_, text, length + 1);
    }
    firstVisible_ = 0;
    caret_ = 0;
    Invalidate();
}

// Empties the entry as well as setting the limit, so call it before SetText. If the allocation
// fails, text, limit and caret stay as they were.
void MWinTextEntry::SetMaxLength(uint32_t length) {
    if (Replace(length, "")) {
        firstVisible_ = 0;
        caret_ = 0;
    }
}

void MWinTextEntry::SetCaretPos(uint32_t position) {
    const uint32_t length = Length();
    caret_ = position > length ? length : position;
}

// Just the value 1 turns the frame on; other values, nonzero ones too, turn it off. kFramed also
// makes Paint centre the text unless the entry is read-only.
void MWinTextEntry::SetFrameColour(uint32_t colour, int on) {
    if (on == 1) {
        SetFlags(QueryFlags() | kFramed);
        frameColour_ = colour;
    } else {
        SetFlags(QueryFlags() & ~kFramed);
    }
    Invalidate();
}

void MWinTextEntry::SetReadOnly(int on) {
    SetFlags(on ? (QueryFlags() | kReadOnly) : (QueryFlags() & ~kReadOnly));
    Invalidate();
}

void MWinTextEntry::SetNumericOnly(int on) {
    SetFlags(on ? (QueryFlags() | kNumericOnly) : (QueryFlags() & ~kNumericOnly));
    Invalidate();
}

void MWinTextEntry::SetFont(const _FontDef* font) {
    if (font) {
        fontDef_ = *font;
        font_.ActivateFont(&fontDef_, 1);
    }
}

void MWinTextEntry::Changed() {
    SendToOwner(MakeMessage(kEventEntryChanged, QueryID()), 0, 0);
}

// Returns 1 when the key is used up, which makes HandleMessage redraw, and 0 when it isn't. Codes
// below 0x100 are characters, higher ones editing keys. A read-only entry answers 1 without acting
// on the key, so even Enter doesn't reach the owner.
int MWinTextEntry::HandleKey(uint16_t code) {
    if (QueryFlags() & kReadOnly)
        return 1;
    if (!text_)
        return 0;
    const uint32_t length = Length();
    if (code < 0x100) {
        if ((QueryFlags() & kNumericOnly) && !(code >= '0' && code <= '9') && !(code == '-' && caret_ == 0))
            return 1;
        if (code < 0x20)
            return 1;
        // While replace_ is set, the first character takes the place of the whole text. That needs
        // two bytes, and a capacity of 0 has a buffer of one.
        if (replace_) {
            if (capacity_ == 0)
                return 0;
            text_[0] = static_cast<char>(code);
            text_[1] = 0;
            caret_ = 1;
            replace_ = 0;
            Changed();
            return 1;
        }
        if (caret_ >= capacity_)
            return 0;
        if (insert_) {
            // A full buffer takes no more characters: nothing falls off its end.
            if (length >= capacity_)
                return 0;
            // The count takes in the terminator: in "abcd" with the caret at 1, the 4 bytes "bcd"
            // and 0 move up one place. caret_ must not exceed length, or the unsigned count would
            // wrap.
            std::memmove(text_ + caret_ + 1, text_ + caret_, length - caret_ + 1);
        } else if (caret_ >= length) {
            text_[caret_ + 1] = 0;
        }
        text_[caret_] = static_cast<char>(code);
        if (caret_ < capacity_)
            ++caret_;
        Changed();
        return 1;
    }
    switch (code) {
    case kKeyEscape:
        return 1;
    case kKeyBackspace:
    case kKeyDelete:
        if (replace_) {
            text_[0] = 0;
            caret_ = 0;
        } else if (code == kKeyBackspace && caret_ > 0) {
            --caret_;
            std::memmove(text_ + caret_, text_ + caret_ + 1, length - caret_);
        } else if (code == kKeyDelete && caret_ < capacity_ && caret_ < length) {
            std::memmove(text_ + caret_, text_ + caret_ + 1, length - caret_);
        }
        replace_ = 0;
        Changed();
        return 1;
    case kKeyEnd:
        caret_ = length;
        return 1;
    case kKeyHome:
        caret_ = 0;
        return 1;
    case kKeyLeft:
        if (caret_ > 0)
            --caret_;
        return 1;
    case kKeyRight:
        if (caret_ < capacity_ && caret_ < length)
            ++caret_;
        return 1;
    case kKeyInsert:
        insert_ = insert_ ? 0 : 1;
        return 1;
    case kKeyEnter:
        SendToOwner(MakeMessage(kEventEntryEnter, QueryID()), 0, 0);
        return 1;
    default:
        return 0;
    }
}

int32_t MWinTextEntry::Width(uint32_t from, uint32_t count) const {
    return text_ ? font_.QueryStringWidth(text_ + from, count) : 0;
}

void MWinTextEntry::Paint() {
    DefaultPaint(this);
    Canvas* canvas = QueryCanvas();
    if (!canvas)
        return;
    int16_t sx = 0, sy = 0;
    QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
    const int32_t w = QueryWidth(), h = QueryHeight();
    const uint32_t flags = QueryFlags();
    if (flags & kFramed) {
        SetDrawColour(frameColour_);
        canvas->DrawRect(sx, sy, sx + w - 1, sy + h - 1);
    }
    const int32_t area = w - 2 * marginX_;
    if (area <= 0 || !text_ || !font_.IsActive())
        return;
    font_.AssociateCanvas(canvas);
    const uint32_t length = Length();
    int32_t tw = Width(0, length);
    if (tw > area)
        tw = area;
    int32_t start = sx;
    if (flags & kReadOnly)
        start += area - tw;
    else if (flags & kFramed)
        start += (area - tw) / 2;
    if (replace_ && tw > 0) {
        canvas->SetRGBColor(selectionColour_);
        canvas->FillRect(start, sy, start + tw, sy + h - 1);
    }
    if (caret_ > length)
        caret_ = length;
    if (firstVisible_ > caret_)
        firstVisible_ = caret_;
    // Scrolls right until the character at the caret fits too, hence the + 1. With characters 10
    // wide, an area of 50 and the caret at 7, the widths 80, 70 and 60 are too big and 50 fits, so
    // firstVisible_ ends at 3.
    while (firstVisible_ < caret_ && Width(firstVisible_, caret_ - firstVisible_ + 1) > area)
        ++firstVisible_;
    const int32_t x = start + marginX_, y = sy + marginY_;
    if (flags & kShadowed) {
        font_.PutClippedShadowString(x, y, area, text_ + firstVisible_, QueryForeColour() & 0xFF, shadowColour_,
                                     canvas);
    } else {
        SetDrawColour(QueryForeColour());
        font_.PutClippedString(x, y, area, text_ + firstVisible_);
    }
    if (QueryFlags() & kHasFocus && !(flags & kReadOnly)) {
        // The underline reaches one pixel past the character on both sides: with x at 100, 24
        // pixels of text before the caret and a character 8 wide, it runs from 123 to 132.
        const int32_t cx = x + Width(firstVisible_, caret_ - firstVisible_) - 1;
        const int32_t cy = y + font_.QueryCharHeight(0x7F) + caretOffset_;
        const int32_t length = font_.QueryCharWidth(static_cast<uint8_t>(text_[caret_])) + 2;
        SetDrawColour(caretColour_);
        for (int32_t i = 0; i < caretThickness_; ++i)
            canvas->DrawLine(cx, cy + i, cx + length - 1, cy + i);
    }
}

uint32_t MWinTextEntry::HandleMessage(uint32_t message, MWinValue p1, uint32_t p2) {
    switch (MessageCode(message)) {
    case kEventEnter:
    case kEventLeave:
    case kEventLeftClick:
        return 1;
    case kEventLeftDoubleClick:
        replace_ = 1;
        Invalidate();
        return 1;
    case kEventLeftDown: {
        SetFocus();
        Invalidate();
        if (!text_)
            return 1;
        const int32_t px = PositionX(p2);
        // The caret goes in front of the first character whose right edge reaches the click. With
        // margin 0 and 8 pixels a character, a click at 10 stops at the sum 16, index 1.
        int32_t sum = marginX_;
        for (uint32_t i = firstVisible_; text_[i]; ++i) {
            sum += font_.QueryCharWidth(static_cast<uint8_t>(text_[i])) + font_.QuerySpacing();
            if (sum >= px) {
                caret_ = i;
                break;
            }
        }
        return 1;
    }
    case kEventKeyPress:
    case kEventKeyDown:
        // A character key's press comes again as its character (upper case on the key itself):
        // only the character is typed.
        if (MessageCode(message) == kEventKeyDown && (p1 & 0xFFFF) < 0x100)
            return 0;
        if (HandleKey(static_cast<uint16_t>(p1 & 0xFFFF))) {
            Invalidate();
            return 1;
        }
        return 0;
    case kEventFocusGained:
    case kEventFocusLost:
        if (MWin* parent = QueryParent())
            parent->SendMessage(message, p1, p2);
        return 1;
    default:
        return 0;
    }
}
