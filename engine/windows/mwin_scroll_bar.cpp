/*
 * Builds a scroll bar out of three child windows and passes most settings straight on to them. The
 * slider holds the range, position and step sizes, while the bar keeps the layout, the arrow
 * length and the flags that govern arrow clicks. An arrow click arrives in HandleMessage and
 * becomes a line step on the slider; the change the slider reports is then sent to the bar's owner
 * under the bar's own id. Direction and child placement are settled in SetSize, so a new arrow
 * length runs it again.
 */
#include "engine/windows/mwin_scroll_bar.h"

#include "engine/core/debug_log.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_button.h"

namespace {

constexpr uint16_t kFirstArrowId = 0, kSecondArrowId = 1, kSliderId = 2;

} // namespace

uint32_t MWinScrollBarCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    if (!window) {
        ENGINE_ASSERT();
        return 0;
    }
    return static_cast<MWinScrollBar*>(static_cast<MWin*>(window))->HandleMessage(message, p1, p2);
}

// The children draw themselves.
void MWinScrollBarPaint(MWin*) {}

MWinScrollBar::MWinScrollBar(MWin* parent, SpriteManager* sprites, uint16_t id) : MWin(parent) {
    if (!sprites)
        ENGINE_ASSERT();
    barSprites_ = sprites;
    SetSpriteManager(sprites);
    SetID(id);
    SetPaintCallback(MWinScrollBarPaint);
    SetMessageCallback(MWinScrollBarCallback);
    SetDrawStyle(kStyleFill);
    SetBackColour(9);
    SetForeColour(4);
    // The children must exist before the two colour calls below, which hand their values straight
    // to them. The ids let HandleMessage tell which arrow sent an event.
    first_ = new MWinButton(this, sprites, kFirstArrowId);
    second_ = new MWinButton(this, sprites, kSecondArrowId);
    slider_ = new MWinSlider(this, sprites, kSliderId);
    const MWinControlColours defaults = MWinQueryControlDefaults();
    SetColours(defaults.light, defaults.shadow, defaults.face, defaults.light);
    SetTextColours(defaults.text, defaults.hot, defaults.text, 0);
}

MWinScrollBar::~MWinScrollBar() {
    // The slider's destructor does not free its list of linked windows, so the list is cleared
    // here while the slider still exists.
    slider_->ClearLinkedWindows();
    delete first_;
    delete second_;
    delete slider_;
}

void MWinScrollBar::SetSize(int16_t width, int16_t height) {
    MWin::SetSize(width, height);
    const int16_t length = static_cast<int16_t>(arrowLength_);
    uint32_t flags = QueryFlags() & ~(kHorizontal | kVertical);
    // A square bar counts as vertical. At 100 by 12 with arrows of 10, the arrows sit at x 0 and
    // 90 and the slider gets the 80 pixels between them, from x 10.
    if (height < width) {
        SetFlags(flags | kHorizontal);
        first_->SetPosition(0, 0);
        first_->SetSize(length, height);
        second_->SetPosition(static_cast<int16_t>(width - length), 0);
        second_->SetSize(length, height);
        slider_->SetSize(static_cast<int16_t>(width - 2 * length), height);
        slider_->SetPosition(length, 0);
    } else {
        SetFlags(flags | kVertical);
        first_->SetPosition(0, 0);
        first_->SetSize(width, length);
        second_->SetPosition(0, static_cast<int16_t>(height - length));
        second_->SetSize(width, length);
        slider_->SetSize(width, static_cast<int16_t>(height - 2 * length));
        slider_->SetPosition(0, length);
    }
}

void MWinScrollBar::SetSprites(uint16_t book, uint16_t firstUp, uint16_t firstDown, uint16_t secondUp,
                               uint16_t secondDown, uint16_t thumb) {
    first_->SetBGSprites(book, firstUp, firstDown);
    second_->SetBGSprites(book, secondUp, secondDown);
    if (thumb != kNoSprite)
        slider_->SetThumbSprite(book, thumb);
    uint16_t width = 0, height = 0;
    // The arrow length is the sprite's side along the bar, so it depends on the direction set by
    // the last SetSize. If the size cannot be read, the old length stays.
    if (barSprites_ && barSprites_->QuerySpriteSize(book, firstUp, &width, &height) == ERRORSTATUS_OK)
        arrowLength_ = (QueryFlags() & kHorizontal) ? width : height;
    SetSize(QueryWidth(), QueryHeight());
    Invalidate();
}

void MWinScrollBar::SetArrowSprites(uint16_t book, uint16_t up1, uint16_t down1, uint16_t hlUp1, uint16_t hlDown1,
                                    uint16_t up2, uint16_t down2, uint16_t hlUp2, uint16_t hlDown2) {
    first_->SetFGSprites(book, up1, down1, hlUp1, hlDown1);
    second_->SetFGSprites(book, up2, down2, hlUp2, hlDown2);
}

void MWinScrollBar::SetArrowLength(uint16_t length) {
    arrowLength_ = length;
    SetSize(QueryWidth(), QueryHeight());
}

void MWinScrollBar::SetColours(uint32_t light, uint32_t shadow, uint32_t face, uint32_t track) {
    // This resets the slider's bands to one plain track colour, and SetThumbColours turns a sprite
    // thumb back into a drawn one. Bands and a thumb sprite therefore have to be set after this
    // call.
    slider_->SetColours(light, shadow, track);
    slider_->SetThumbColours(face, light, shadow);
    first_->SetBevelColours(light, shadow, face);
    second_->SetBevelColours(light, shadow, face);
}

void MWinScrollBar::SetTextColours(uint32_t normal, uint32_t hot, uint32_t frame, uint32_t shadow) {
    slider_->SetFrameColour(frame);
    for (MWinButton* arrow : {first_, second_}) {
        arrow->SetTextColours(normal, hot, shadow);
        arrow->SetHighlightColour(frame, 1);
    }
}

void MWinScrollBar::SetRange(int32_t range) {
    slider_->SetRange(range);
}

void MWinScrollBar::SetPosition(int32_t position) {
    slider_->SetPosition(position);
    Invalidate();
}

void MWinScrollBar::SetSteps(int32_t page, int32_t line) {
    slider_->SetSteps(page, line);
}

int32_t MWinScrollBar::QueryPosition() const {
    return slider_->QueryPosition();
}

void MWinScrollBar::SetEnabled(int on) {
    slider_->SetEnabled(on);
}

void MWinScrollBar::SetThumbSize(uint16_t size, uint16_t hit) {
    slider_->SetThumbSize(size, hit);
}

void MWinScrollBar::SetBands(uint32_t t0, uint32_t c0, uint32_t t1, uint32_t c1, uint32_t t2, uint32_t c2, uint32_t t3,
                             uint32_t c3) {
    slider_->SetBands(t0, c0, t1, c1, t2, c2, t3, c3);
    Invalidate();
}

MWinLink* MWinScrollBar::AddLinkedWindow(MWin* window) {
    return slider_->AddLinkedWindow(window);
}

void MWinScrollBar::ClearLinkedWindows() {
    slider_->ClearLinkedWindows();
}

void MWinScrollBar::SetZeroThumb(int on) {
    slider_->SetZeroThumb(on);
}

void MWinScrollBar::SetSliderBackground(uint16_t book, uint16_t sprite) {
    slider_->SetBackgroundSprite(book, sprite);
}

void MWinScrollBar::SetMovesItself(int on) {
    // Two flags are needed: this one covers arrow clicks, the slider's own covers input on the
    // slider itself. With it off, an arrow click is only reported and the owner has to move the
    // position.
    SetFlags(on ? (QueryFlags() | kArrowsMove) : (QueryFlags() & ~kArrowsMove));
    slider_->SetMovesItself(on);
}

void MWinScrollBar::SetIgnoreMouse(int on) {
    slider_->SetIgnoreMouse(on);
    SetFlags(on ? (QueryFlags() | kArrowsIgnored) : (QueryFlags() & ~kArrowsIgnored));
}

uint32_t MWinScrollBar::HandleMessage(uint32_t message, MWinValue p1, uint32_t p2) {
    if (!QueryNotifyWindow())
        ENGINE_ASSERT();
    const uint16_t code = MessageCode(message);
    if (code < kEventWheel || code > kEventPositionChanged)
        return 0;
    const bool horizontal = (QueryFlags() & kHorizontal) != 0;
    switch (code) {
    case kEventWheel:
        // The message is rebuilt with the slider's id. The slider takes the wheel amount from
        // MWinQueryWheelDelta, not from p1 or p2.
        slider_->SendMessage(MakeMessage(kEventWheel, slider_->QueryID()), p1, p2);
        return 1;
    case kEventActivated: {
        if (QueryFlags() & kArrowsIgnored)
            return 1;
        // The low 16 bits carry the sender's id, and anything but the first arrow counts as the
        // second.
        const bool second = (message & 0xFFFF) != kFirstArrowId;
        uint32_t kind, flags;
        if (second) {
            kind = horizontal ? kChangeLineRight : kChangeLineDown;
            flags = MWinSlider::kStepLine | MWinSlider::kStepForwards;
        } else {
            kind = horizontal ? kChangeLineLeft : kChangeLineUp;
            flags = MWinSlider::kStepLine | MWinSlider::kStepBackwards;
        }
        if (QueryFlags() & kArrowsMove)
            flags |= MWinSlider::kStepMove;
        // The bar's id is passed instead of the slider's, so linked windows can tell an arrow
        // click from a drag. Without kStepMove the position stays put, but the kind of change is
        // still reported.
        slider_->ChangePosition(QueryID(), static_cast<uint16_t>(kind), flags, 0);
        return 1;
    }
    case kEventKeyPress: {
        const uint16_t key = static_cast<uint16_t>(p1 & 0xFFFF);
        if ((key >= kKeyLeft && key <= kKeyDown) || key == kKeyEnter) {
            slider_->HandleKey(key);
            return 1;
        }
        return 0;
    }
    case kEventPositionChanged:
        // Kind and value pass through unchanged; only the id is replaced, so the owner need not
        // know about the slider inside.
        SendToOwner(MakeMessage(kEventPositionChanged, QueryID()), p1, p2);
        return 1;
    default:
        return 0;
    }
}
