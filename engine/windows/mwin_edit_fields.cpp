#include "engine/windows/mwin_edit_fields.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/core/book_string_table.h"
#include "engine/core/book_tag.h"
#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "engine/windows/mwin_slider.h"
#include "engine/windows/mwin_text_entry.h"
#include "engine/windows/mwin_text_label.h"
#include "engine/windows/tool_tip_window.h"

namespace {

const char* const kStateNames[kStateCount] = {"SizePos",    "BG",      "FG",        "BGUp",    "BGDown",    "FGUp",
                                              "FGDown",     "HLUp",    "HLDown",    "TopBGUp", "TopBGDown", "TopFGUp",
                                              "TopFGDown",  "TopHLUp", "TopHLDown", "BotBGUp", "BotBGDown", "BotFGUp",
                                              "BotFGDown",  "BotHLUp", "BotHLDown", "Tab",     "SBBG",      "SBSizePos",
                                              "LBLineSize", "Font",    "HLFont",    "Cursor"};

BookStringTable* gToolTips = nullptr;

// The user data of a group window: its table and the fields object that built it.
struct GroupRecord {
    MWinFieldGroup* group;
    MWinEditFields* fields;
};

uint16_t Sprite(int16_t state) {
    return state < 0 ? MWin::kNoSprite : static_cast<uint16_t>(state);
}

uint32_t DigitCount(uint32_t max) {
    uint32_t digits = 1;
    while (max >= 10) {
        max /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

const char* MWinFieldStateName(int state) {
    return state >= 0 && state < kStateCount ? kStateNames[state] : "";
}

void MWinSetToolTipStrings(BookStringTable* strings) {
    gToolTips = strings;
}
BookStringTable* MWinQueryToolTipStrings() {
    return gToolTips;
}

MemManager* MWinEditFieldsPool() {
    static MemManager pool("EditFields");
    return &pool;
}

MWinEditFields::MWinEditFields() = default;
MWinEditFields::MWinEditFields(SpriteManager* sprites) : sprites_(sprites) {}
MWinEditFields::~MWinEditFields() {
    Reset();
}

void MWinEditFields::Reset() {
    highlight_ = 0;
    font_ = hlFont_ = _FontDef{};
    hasFont_ = hasHLFont_ = false;
    sprites_ = nullptr;
    y_ = width_ = bottom_ = half_ = third_ = rest_ = 0;
    column_ = 0;
    tallest_ = 0;
    list_ = nullptr;
    types_.clear();
}

void MWinEditFields::SetFonts(const _FontDef* font, const _FontDef* hlFont) {
    hasFont_ = font != nullptr;
    font_ = font ? *font : _FontDef{};
    hasHLFont_ = hlFont != nullptr;
    hlFont_ = hlFont ? *hlFont : _FontDef{};
}

int MWinEditFields::RegisterFieldType(int32_t type, MWinFieldCreate create, MWinFieldUpdate update,
                                      MWinFieldMessage message) {
    if (!IsCustomFieldType(type) || FindType(type))
        return 1;
    types_.push_back({type, create, update, message});
    return 0;
}

MWinFieldType* MWinEditFields::FindType(int32_t type) {
    for (MWinFieldType& t : types_)
        if (t.type == type)
            return &t;
    return nullptr;
}

void MWinEditFields::LookUpStates(const char* graphic) {
    for (int i = 0; i < kStateCount; ++i)
        states_[i] = -1;
    fontTag_[0] = hlFontTag_[0] = cursorTag_[0] = '\0';
    if (!graphic[0] || !sprites_ || book_ == 0xFFFF)
        return;
    for (int i = 0; i < kStateLBLineSize + 1; ++i) {
        const std::string name = std::string(graphic) + "_" + kStateNames[i];
        uint16_t item = 0;
        if (sprites_->FindTag(book_, name.c_str(), &item, 0) == ERRORSTATUS_OK)
            states_[i] = static_cast<int16_t>(item);
    }
    char* values[3] = {fontTag_, hlFontTag_, cursorTag_};
    for (int i = 0; i < 3; ++i) {
        const std::string prefix = std::string(graphic) + "_" + kStateNames[kStateFont + i];
        uint16_t item = 0;
        if (sprites_->FindTag(book_, prefix.c_str(), &item, BookTag::kFindPrefix) != ERRORSTATUS_OK)
            continue;
        const char* name = sprites_->QueryTagName(book_, item);
        if (!name || std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
            continue;
        // The value follows the prefix and one separator; a tag equal to the prefix has none.
        const char* rest = name + prefix.size();
        if (*rest)
            ++rest;
        std::strncpy(values[i], rest, sizeof fontTag_ - 1);
        values[i][sizeof fontTag_ - 1] = '\0';
        states_[kStateFont + i] = static_cast<int16_t>(item);
    }
}

void MWinEditFields::SizeControl(MWin* control, const MWinFieldDef& row, int fallback) {
    int16_t sizing = states_[kStateSizePos];
    if (sizing < 0)
        sizing = states_[kStateBG];
    if (sizing < 0 && fallback >= 0)
        sizing = states_[fallback];
    if (sizing < 0 || control->SizeToSprite(book_, static_cast<uint16_t>(sizing), sprites_, 1) != 0)
        DebugMessageF("MWinEditFields::Create - Unable to find sprite sizing graphic for %s", row.graphic);
}

// The scroll-bar states of the row's graphic, alike for a scroll-bar row and for the scroll bar of
// a list or formatted-text row; each group is handed over only when the book has one of it, so a
// bar without arrow sprites keeps its bevelled arrows.
void MWinEditFields::ScrollBarSprites(MWinScrollBar* bar) {
    auto any = [&](std::initializer_list<int> states) {
        for (int state : states)
            if (states_[state] >= 0)
                return true;
        return false;
    };
    if (any({kStateTopBGUp, kStateTopBGDown, kStateBotBGUp, kStateBotBGDown, kStateTab}))
        bar->SetSprites(book_, Sprite(states_[kStateTopBGUp]), Sprite(states_[kStateTopBGDown]),
                        Sprite(states_[kStateBotBGUp]), Sprite(states_[kStateBotBGDown]), Sprite(states_[kStateTab]));
    if (any({kStateTopFGUp, kStateTopFGDown, kStateTopHLUp, kStateTopHLDown, kStateBotFGUp, kStateBotFGDown,
             kStateBotHLUp, kStateBotHLDown}))
        bar->SetArrowSprites(book_, Sprite(states_[kStateTopFGUp]), Sprite(states_[kStateTopFGDown]),
                             Sprite(states_[kStateTopHLUp]), Sprite(states_[kStateTopHLDown]),
                             Sprite(states_[kStateBotFGUp]), Sprite(states_[kStateBotFGDown]),
                             Sprite(states_[kStateBotHLUp]), Sprite(states_[kStateBotHLDown]));
    if (states_[kStateSBBG] >= 0)
        bar->SetSliderBackground(book_, Sprite(states_[kStateSBBG]));
}

void MWinEditFields::CloseRow() {
    if (column_ == 0)
        return;
    y_ = static_cast<uint16_t>(y_ + tallest_);
    column_ = 0;
    tallest_ = 0;
}

void MWinEditFields::Place(MWin* first, MWin* second, uint32_t flags, uint16_t a, uint16_t h) {
    const uint16_t g = gap_;
    int32_t left = x_, width = width_;
    uint32_t columns = 1;
    if (flags & kFieldTwoColumns) {
        columns = 2;
        left = x_ + column_ * half_;
        width = half_;
    } else if (flags & kFieldThreeColumns) {
        columns = 3;
        left = x_ + (column_ == 0 ? 0 : column_ == 1 ? third_ : third_ + rest_);
        width = column_ == 1 ? rest_ : third_;
    } else {
        CloseRow();
    }
    if (first) {
        first->SetPosition(static_cast<int16_t>(left + g), static_cast<int16_t>(y_));
        first->SetSize(static_cast<int16_t>(second ? width - a - 2 * g : width - 2 * g), static_cast<int16_t>(h));
    }
    if (second) {
        second->SetPosition(static_cast<int16_t>(left + width - a - g), static_cast<int16_t>(y_));
        second->SetSize(static_cast<int16_t>(a), static_cast<int16_t>(h));
    }
    if (columns == 1) {
        y_ = static_cast<uint16_t>(y_ + 2 * g + h);
        return;
    }
    if (2 * g + h > tallest_)
        tallest_ = static_cast<uint16_t>(2 * g + h);
    if (++column_ >= columns)
        CloseRow();
}

void MWinEditFields::Common(MWin* control, MWinFieldDef& row, MWin* parent) {
    if (row.flags & kFieldTransparent) {
        control->SetDrawStyle(0);
        control->SetFlags(control->QueryFlags() | MWin::kOpaqueToParent);
    }
    control->SetBuiltFromTable(1);
    control->SetName(row.graphic);
    if (parent && !(parent->QueryFlags() & MWin::kAlwaysRedraw))
        control->SetAlwaysRedraw(0);
    if (row.tipKey[0] && gToolTips && bookName_) {
        const std::string tips = std::string(bookName_) + "Tips";
        // A key missing from the tips book gives no tip rather than the not-found text.
        control->SetToolTipText(gToolTips->QueryString(tips.c_str(), row.tipKey, 1));
    }
    if (fontTag_[0])
        control->SetFontByName(fontTag_);
    if (hlFontTag_[0] && row.type == kFieldList)
        control->SetHLFont(hlFontTag_);
    if (cursorTag_[0] && sprites_) {
        uint16_t item = 0;
        if (sprites_->FindTag(book_, cursorTag_, &item, 0) == ERRORSTATUS_OK) {
            control->SetCursorSprite(book_, item);
            control->SetCursorAlignment(0x80);
        }
    }
    if (row.flags & kFieldFocusOnShow)
        control->SetFocusOnShow(1);
    if (row.flags & kFieldFocusable) {
        control->SetFocusable(1);
        for (int d = 0; d < 5; ++d)
            control->SetNextFocusID(row.nextFocus[d], d);
    }
    if (row.flags & kFieldHidden)
        control->Hide(0);
}

void MWinEditFields::SetLayout(uint16_t x, uint16_t width) {
    x_ = x;
    width_ = width;
    half_ = static_cast<uint16_t>(width / 2);
    third_ = static_cast<uint16_t>(width / 3);
    rest_ = static_cast<uint16_t>(width - 2 * third_);
}

MWinTextLabel* MWinEditFields::Label(const MWinFieldDef& row, int16_t* nextId, const char* text) {
    auto* label =
        new MWinTextLabel(parent_, MWinEditFieldsPool(), sprites_, static_cast<uint16_t>((*nextId)++), align_);
    const _FontDef* font =
        (row.flags & kFieldHLFont) ? (hasHLFont_ ? &hlFont_ : nullptr) : (hasFont_ ? &font_ : nullptr);
    if (font)
        label->SetFont(font);
    label->SetText(text ? text : "");
    return label;
}

MWin* MWinEditFields::CreateRow(MWinFieldDef& row, int16_t* nextId) {
    const bool graphic = row.graphic[0] != '\0';
    const _FontDef* font = hasFont_ ? &font_ : nullptr;
    MWin* control = nullptr;
    MWin* caption = nullptr;
    switch (row.type) {
    case kFieldInt32:
    case kFieldUInt32:
    case kFieldInt16:
    case kFieldUInt16:
    case kFieldInt8:
    case kFieldUInt8:
    case kFieldFloat:
    case kFieldString: {
        const bool numeric = row.type != kFieldString;
        if (!graphic && (numeric || (row.flags & kFieldCaption)))
            caption = Label(row, nextId, row.text);
        if (numeric && (row.flags & kFieldReadOnly)) {
            control = Label(row, nextId, "");
        } else {
            auto* entry =
                new MWinTextEntry(parent_, MWinEditFieldsPool(), sprites_, static_cast<uint16_t>((*nextId)++));
            if (font)
                entry->SetFont(font);
            entry->SetMargins(2, 2);
            if (row.type == kFieldString)
                entry->SetMaxLength(row.max);
            else
                entry->SetMaxLength(row.type == kFieldFloat ? 10 : DigitCount(row.max));
            if (numeric)
                entry->SetNumericOnly(1);
            if (!graphic) {
                entry->SetFrameColour(highlight_, 1);
                entry->SetText("000");
            }
            control = entry;
        }
        if (graphic) {
            SizeControl(control, row, -1);
            if (states_[kStateBG] >= 0)
                control->SetBackgroundSprite(book_, Sprite(states_[kStateBG]));
        } else if (numeric) {
            Place(caption, control, row.flags, 30, 16);
        } else {
            Place(caption ? caption : control, caption ? control : nullptr, row.flags,
                  caption ? static_cast<uint16_t>(width_ * row.mask / 100) : 0, 16);
        }
        break;
    }
    case kFieldToggle32:
    case kFieldToggle16:
    case kFieldToggle8:
    case kFieldButton: {
        const bool textButton = row.type == kFieldButton || (row.flags & kFieldTextToggle);
        if (!graphic && row.type != kFieldButton && !textButton)
            caption = Label(row, nextId, row.text);
        auto* button = new MWinButton(parent_, sprites_, static_cast<uint16_t>((*nextId)++));
        if (font)
            button->SetFont(font);
        button->SetText(textButton ? row.text : "");
        button->SetHighlightColour(highlight_, 1);
        if (row.flags & kFieldShowSelected)
            button->SetHoverHighlight(0);
        control = button;
        if (graphic) {
            SizeControl(button, row, kStateBGUp);
            if (states_[kStateBGUp] >= 0 && states_[kStateBGDown] >= 0)
                button->SetBGSprites(book_, Sprite(states_[kStateBGUp]), Sprite(states_[kStateBGDown]));
            else if (row.type == kFieldButton && states_[kStateBG] >= 0)
                button->SetBGSprites(book_, Sprite(states_[kStateBG]), Sprite(states_[kStateBG]));
            if (states_[kStateFGUp] >= 0 || states_[kStateFGDown] >= 0 || states_[kStateHLUp] >= 0 ||
                states_[kStateHLDown] >= 0)
                button->SetFGSprites(book_, Sprite(states_[kStateFGUp]), Sprite(states_[kStateFGDown]),
                                     Sprite(states_[kStateHLUp]), Sprite(states_[kStateHLDown]));
            button->SetSpriteCentred(1);
        } else if (textButton) {
            Place(button, nullptr, row.flags, 0, 15);
        } else {
            Place(caption, button, row.flags, 12, 12);
        }
        break;
    }
    case kFieldLabel:
    case kFieldFormattedText: {
        if (!graphic && (row.flags & kFieldCaption))
            caption = Label(row, nextId, row.text);
        const char* text = (row.flags & kFieldStaticText) ? row.text : "";
        if (row.type == kFieldLabel) {
            control = Label(row, nextId, text);
        } else {
            auto* ft = new FTDisplayWindow(parent_, sprites_, static_cast<uint16_t>((*nextId)++));
            ft->SetDataManager(data_);
            ft->SetDefaultColour("WHITE");
            ft->SetDefaultFont(fontTag_[0] ? fontTag_ : "Arial10");
            const char* shown = (row.flags & kFieldStaticText) ? row.text : "Test Text";
            ft->SetText(shown, static_cast<int32_t>(std::strlen(shown)));
            control = ft;
            if (graphic && states_[kStateSBSizePos] >= 0) {
                auto* bar = new MWinScrollBar(parent_, sprites_, static_cast<uint16_t>((*nextId)++));
                bar->SizeToSprite(book_, Sprite(states_[kStateSBSizePos]), sprites_, 1);
                bar->SetName((std::string(row.graphic) + " scrollbar").c_str());
                bar->SetMovesItself(1);
                ScrollBarSprites(bar);
                bar->SetSpriteCentred(1);
                bar->SetRange(static_cast<int32_t>(row.max));
                bar->SetPosition(0);
                ft->AttachScrollBar(bar);
            }
        }
        if (graphic) {
            SizeControl(control, row, -1);
            if (states_[kStateBG] >= 0)
                control->SetBackgroundSprite(book_, Sprite(states_[kStateBG]));
        } else {
            Place(caption ? caption : control, caption ? control : nullptr, row.flags,
                  caption ? static_cast<uint16_t>(width_ * row.mask / 100) : 0, 12);
        }
        break;
    }
    case kFieldList: {
        MWinScrollBar* bar = nullptr;
        if (!(row.flags & kFieldNoScrollBar)) {
            bar = new MWinScrollBar(parent_, sprites_, static_cast<uint16_t>((*nextId)++));
            bar->SetArrowLength(15);
            bar->SetRange(0);
            bar->SetPosition(0);
        }
        auto* list = new MWinListBox(parent_, MWinEditFieldsPool(), sprites_, static_cast<uint16_t>((*nextId)++));
        if (font)
            list->SetFont(font);
        list->SetColumnCount(static_cast<uint16_t>(row.data & 0xFFFF));
        list->Clear();
        int16_t line = 14;
        if (states_[kStateLBLineSize] >= 0) {
            uint16_t w = 0, h = 0;
            if (sprites_->QuerySpriteSize(book_, Sprite(states_[kStateLBLineSize]), &w, &h) == ERRORSTATUS_OK)
                line = static_cast<int16_t>(h);
        }
        list->SetLineHeight(line);
        if (row.flags & kFieldHoverTracking)
            list->SetHoverTracking(1);
        if (row.flags & kFieldNoSelectMark)
            list->SetNoSelectMark(1);
        if (graphic) {
            SizeControl(list, row, -1);
            if (states_[kStateBG] >= 0) {
                list->SetBackgroundSprite(book_, Sprite(states_[kStateBG]));
                list->SetDrawStyle(MWin::kStyleSprite);
                list->SetSpriteManager(sprites_);
            }
            if (bar) {
                if (states_[kStateSBSizePos] >= 0)
                    bar->SizeToSprite(book_, Sprite(states_[kStateSBSizePos]), sprites_, 1);
                else
                    DebugMessageF("MWinEditFields::Create - Unable to find scroll bar sizing graphic for %s",
                                  row.graphic);
                ScrollBarSprites(bar);
                bar->SetSpriteCentred(1);
            }
        } else {
            CloseRow();
            const int16_t height = static_cast<int16_t>(row.max * 14 + 1);
            list->SetPosition(static_cast<int16_t>(x_), static_cast<int16_t>(y_));
            list->SetSize(static_cast<int16_t>(width_ - 15), height);
            if (bar) {
                bar->SetPosition(static_cast<int16_t>(x_ + width_ - 15), static_cast<int16_t>(y_));
                bar->SetSize(15, height);
            }
            y_ = static_cast<uint16_t>(y_ + height + 2);
        }
        if (bar)
            list->AttachScrollBar(bar);
        list_ = list;
        control = list;
        break;
    }
    case kFieldGroup: {
        CloseRow();
        auto* group = new MWinGroup(parent_, static_cast<uint16_t>((*nextId)++));
        if (graphic) {
            SizeControl(group, row, -1);
            if (states_[kStateBG] >= 0) {
                group->SetBackgroundSprite(book_, Sprite(states_[kStateBG]));
                group->SetDrawStyle(MWin::kStyleSprite);
                group->SetSpriteManager(sprites_);
                group->SetSpriteCentred(1);
            }
        } else {
            group->SetPosition(static_cast<int16_t>(x_), static_cast<int16_t>(y_));
            group->SetSize(static_cast<int16_t>(width_), static_cast<int16_t>(bottom_ > y_ ? bottom_ - y_ : 0));
        }
        auto* record = new GroupRecord{group_, this};
        group->SetCallbackRecord(reinterpret_cast<uintptr_t>(record));
        group->SetMessageCallback(MWinGroupCallback);
        control = group;
        break;
    }
    case kFieldSlider:
    case kFieldScrollBar: {
        MWin* made = nullptr;
        if (row.type == kFieldSlider) {
            auto* slider = new MWinSlider(parent_, sprites_, static_cast<uint16_t>((*nextId)++));
            made = slider;
            if (graphic) {
                SizeControl(slider, row, -1);
                if (states_[kStateBG] >= 0)
                    slider->SetBackgroundSprite(book_, Sprite(states_[kStateBG]));
                if (states_[kStateFG] >= 0)
                    slider->SetFillSprite(book_, Sprite(states_[kStateFG]));
                if (states_[kStateTab] >= 0)
                    slider->SetThumbSprite(book_, Sprite(states_[kStateTab]));
                slider->SetIgnoreMouse(row.flags & kFieldReadOnly ? 1 : 0);
                if (row.flags & kFieldDisabled)
                    slider->SetEnabled(0);
                if (row.flags & kFieldZeroThumb)
                    slider->SetZeroThumb(1);
                slider->SetMovesItself(1);
                slider->SetRange(static_cast<int32_t>(row.max));
                slider->SetPosition(0);
            }
        } else {
            auto* bar = new MWinScrollBar(parent_, sprites_, static_cast<uint16_t>((*nextId)++));
            made = bar;
            if (graphic) {
                SizeControl(bar, row, -1);
                if (states_[kStateBG] >= 0)
                    bar->SetBackgroundSprite(book_, Sprite(states_[kStateBG]));
                ScrollBarSprites(bar);
                bar->SetIgnoreMouse(row.flags & kFieldReadOnly ? 1 : 0);
                if (row.flags & kFieldDisabled)
                    bar->SetEnabled(0);
                if (row.flags & kFieldZeroThumb)
                    bar->SetZeroThumb(1);
                bar->SetMovesItself(1);
                bar->SetRange(static_cast<int32_t>(row.max));
                bar->SetPosition(0);
            }
        }
        if (graphic) {
            made->SetSpriteCentred(1);
            if (row.flags & kFieldSelfCentred)
                made->SetSelfCentred(1);
        }
        control = made;
        break;
    }
    default: {
        MWinFieldType* type = FindType(row.type);
        if (!type || !type->create) {
            DebugError("Tried to create an unknown edit field type");
            return nullptr;
        }
        const uint16_t id = static_cast<uint16_t>((*nextId)++);
        control = type->create(parent_, sprites_, book_, MWinEditFieldsPool(), id, states_, &row, nextId);
        if (!control) {
            // A type that cannot make its control leaves the row empty rather than failing the screen.
            DebugMessageF("MWinEditFields::Create - field type %d made no control for %s", row.type, row.graphic);
            return nullptr;
        }
        control->SetSpriteCentred(1);
        break;
    }
    }
    if (caption)
        Common(caption, row, parent_);
    return control;
}

int MWinEditFields::Create(MWinFieldGroup* group, uint16_t x, int16_t* y, uint16_t width, uint16_t bottom,
                           int16_t* nextId, const char* book, uint16_t gap) {
    if (!group || !group->table) {
        DebugError("No edit field definitions for group passed to EditFieldsCreate");
        return 1;
    }
    int16_t localId = 0;
    if (!nextId)
        nextId = &localId;
    group->firstId = static_cast<uint16_t>(*nextId);
    group_ = group;
    SetLayout(x, width);
    y_ = y ? static_cast<uint16_t>(*y) : 0;
    bottom_ = bottom;
    gap_ = gap;
    column_ = 0;
    tallest_ = 0;
    list_ = nullptr;
    nesting_.clear();
    book_ = 0xFFFF;
    bookName_ = book;
    uint8_t* tags = nullptr;
    if (book && book[0]) {
        if (!sprites_ || sprites_->RequestBook(book, &book_, 0) != ERRORSTATUS_OK) {
            DebugErrorF("MWinEditFields::Create - Unable to load sprite book %s", book);
            return 1;
        }
        uint32_t size = 0;
        if (sprites_->LoadBookTags(book, &tags, &size) != ERRORSTATUS_OK) {
            DebugErrorF("MWinEditFields::Create - Unable to load sprite book tags for book %s", book);
            sprites_->ReleaseBook(book_, 0);
            book_ = 0xFFFF;
            return 1;
        }
    }
    // The group's own copy of the rows, through the end row (added when the table lacks none is
    // impossible to tell: a table is read up to its end row).
    group->rows.clear();
    for (const MWinFieldDef* row = group->table;; ++row) {
        group->rows.push_back(*row);
        if (row->type == kFieldEnd)
            break;
    }
    parent_ = group->parent;
    for (MWinFieldDef& row : group->rows) {
        if (row.type == kFieldEnd)
            break;
        row.controlId = 0xFFFF;
        LookUpStates(row.graphic);
        align_ = (row.flags & kFieldAlignRight)    ? MWinTextLabel::kRightAligned
                 : (row.flags & kFieldAlignCentre) ? MWinTextLabel::kCentred
                                                   : 0;
        if (row.type != kFieldListEntry)
            list_ = nullptr;
        if (row.type == kFieldNone)
            continue;
        if (row.type == kFieldEndRow) {
            CloseRow();
            continue;
        }
        if (row.type == kFieldEndNested) {
            CloseRow();
            if (!nesting_.empty()) {
                parent_ = nesting_.back().parent;
                y_ = nesting_.back().y;
                bottom_ = nesting_.back().bottom;
                nesting_.pop_back();
                SetLayout(static_cast<uint16_t>(x_ > 0 ? x_ : 0), static_cast<uint16_t>(width_ + 2 * x_));
            }
            continue;
        }
        if (row.type == kFieldListEntry) {
            MWinListBox* list = list_;
            if (!list) {
                DebugError("Received a Listbox Entry type edit field, but don't have a list box to put it into.");
                continue;
            }
            if (row.text[0]) {
                list->AddItem(row.text, row.key, MWinListBox::kAtTail, 0);
            } else {
                const uint16_t item[3] = {book_, Sprite(states_[kStateFGUp]), Sprite(states_[kStateHLUp])};
                list->SetColumnType(0, MWinListBox::kSpriteColumn);
                list->SetFlags(list->QueryFlags() | MWinListBox::kSpritesOnParent);
                list->SetDrawStyle(0);
                list->AddItem(item, row.key, MWinListBox::kAtTail, 0);
            }
            if (row.flags & kFieldEntryHidden)
                list->SetItemHidden(row.key, 1);
            continue;
        }
        // Inner controls (scroll bars, captions) take the lower ids; the row names its main control.
        MWin* control = CreateRow(row, nextId);
        if (!control)
            continue;
        row.controlId = control->QueryID();
        Common(control, row, parent_);
        if (row.type == kFieldGroup) {
            nesting_.push_back({parent_, y_, bottom_});
            if (row.flags & kFieldParent) {
                parent_ = control;
                if (!row.graphic[0]) {
                    bottom_ = static_cast<uint16_t>(bottom_ > y_ ? bottom_ - y_ : 0);
                    y_ = 2;
                    SetLayout(x_, static_cast<uint16_t>(width_ > 2 * x_ ? width_ - 2 * x_ : 0));
                }
            } else {
                nesting_.pop_back();
            }
        } else if (row.flags & kFieldParent) {
            nesting_.push_back({parent_, y_, bottom_});
            parent_ = control;
        }
    }
    CloseRow();
    if (y)
        *y = static_cast<int16_t>(y_);
    TranslateNextFocusIDs(group);
    if (tags)
        sprites_->ReleaseTagBlock(&tags);
    return 0;
}

void MWinEditFields::TranslateNextFocusIDs(MWinFieldGroup* group) {
    if (!group || !group->table) {
        DebugError("No edit field definitions passed to MWinEditFields::TranslateNextFocusIDs");
        return;
    }
    for (MWinFieldDef& row : group->rows) {
        if (row.type == kFieldEnd)
            break;
        if (!(row.flags & kFieldFocusable))
            continue;
        MWin* control = Control(group, row.controlId);
        if (!control)
            continue;
        for (int d = 0; d < 5; ++d)
            if (row.nextFocus[d])
                control->SetNextFocusID(QueryFieldID(row.nextFocus[d], group), d);
    }
}

MWin* MWinEditFields::Control(MWinFieldGroup* group, uint16_t id) const {
    if (!group || !group->parent || id == 0xFFFF)
        return nullptr;
    // Children of nested groups are found at any depth.
    MWin* stack[64];
    int depth = 0;
    stack[depth++] = group->parent;
    while (depth > 0) {
        MWin* window = stack[--depth];
        for (MWin* child = window->QueryFirstChild(); child; child = child->QueryNextSibling()) {
            if (child->QueryID() == id)
                return child;
            if (child->QueryFirstChild() && depth < 64)
                stack[depth++] = child;
        }
    }
    return nullptr;
}

MWinFieldDef* MWinEditFields::FindField(MWinFieldGroup* group, uint16_t MWinFieldDef::*field, uint16_t value) {
    group = group ? group : group_;
    if (!group)
        return nullptr;
    for (MWinFieldDef& row : group->rows) {
        if (row.type == kFieldEnd)
            break;
        if (row.type != kFieldListEntry && row.*field == value)
            return &row;
    }
    return nullptr;
}

MWinFieldDef* MWinEditFields::FindFieldByKey(uint16_t key, MWinFieldGroup* group) {
    return FindField(group, &MWinFieldDef::key, key);
}

MWinFieldDef* MWinEditFields::FindFieldByID(uint16_t id, MWinFieldGroup* group) {
    return FindField(group, &MWinFieldDef::controlId, id);
}

uint16_t MWinEditFields::QueryFieldID(uint16_t key, MWinFieldGroup* group) {
    const MWinFieldDef* row = FindFieldByKey(key, group);
    return row ? row->controlId : 0xFFFF;
}

uint16_t MWinEditFields::QueryFieldKey(uint16_t id, MWinFieldGroup* group) {
    const MWinFieldDef* row = FindFieldByID(id, group);
    return row ? row->key : 0xFFFF;
}

MWin* MWinEditFields::QueryFieldWindow(uint16_t key, MWinFieldGroup* group) {
    group = group ? group : group_;
    return Control(group, QueryFieldID(key, group));
}

int MWinEditFields::BindField(uint16_t key, void* address, MWinFieldGroup* group) {
    MWinFieldDef* row = FindFieldByKey(key, group);
    if (!row)
        return 1;
    row->data = reinterpret_cast<uintptr_t>(address);
    return 0;
}

int MWinEditFields::SetFieldForeColour(uint16_t key, uint32_t colour) {
    MWin* control = QueryFieldWindow(key);
    if (!control)
        return 1;
    control->SetForeColour(colour);
    control->Invalidate();
    return 0;
}

int MWinEditFields::SetFieldFont(uint16_t key, const char* name) {
    MWin* control = QueryFieldWindow(key);
    if (!control)
        return 1;
    control->SetFontByName(name);
    return 0;
}

int MWinEditFields::SetFieldRange(uint16_t key, int32_t range) {
    MWinFieldDef* row = FindFieldByKey(key);
    MWin* control = QueryFieldWindow(key);
    if (!row || !control)
        return 1;
    if (row->type == kFieldSlider)
        static_cast<MWinSlider*>(control)->SetRange(range);
    else if (row->type == kFieldScrollBar)
        static_cast<MWinScrollBar*>(control)->SetRange(range);
    else
        return 1;
    return 0;
}

int MWinEditFields::SetFieldFocus(uint16_t key) {
    MWin* control = QueryFieldWindow(key);
    if (!control)
        return 1;
    control->SetFocus();
    return 0;
}

MWinGroup::MWinGroup(MWin* parent, uint16_t id) : MWin(parent) {
    SetID(id);
}

MWinGroup::~MWinGroup() {
    delete reinterpret_cast<GroupRecord*>(QueryCallbackRecord());
    SetCallbackRecord(0);
    DeleteAllChildren();
}

void* MWinEditFields::QueryValue(MWinFieldGroup* group, const MWinFieldDef& row) const {
    if (row.flags & kFieldAddress)
        return reinterpret_cast<void*>(row.data);
    if (!group || !group->block)
        return nullptr;
    return static_cast<uint8_t*>(group->block) + group->offset + row.data;
}

namespace {

// The bound value of a numeric or toggle row, widened.
int64_t ReadValue(int32_t type, const void* value) {
    switch (type) {
    case kFieldInt32:
    case kFieldSlider:
    case kFieldScrollBar: {
        int32_t v;
        std::memcpy(&v, value, 4);
        return v;
    }
    case kFieldUInt32:
    case kFieldToggle32: {
        uint32_t v;
        std::memcpy(&v, value, 4);
        return v;
    }
    case kFieldInt16: {
        int16_t v;
        std::memcpy(&v, value, 2);
        return v;
    }
    case kFieldUInt16:
    case kFieldToggle16: {
        uint16_t v;
        std::memcpy(&v, value, 2);
        return v;
    }
    case kFieldInt8:
        return *static_cast<const int8_t*>(value);
    default:
        return *static_cast<const uint8_t*>(value);
    }
}

// Stores a value in the row's width, clamped to the width's range.
void WriteValue(int32_t type, void* value, int64_t v) {
    auto clamp = [&](int64_t low, int64_t high) { return v < low ? low : v > high ? high : v; };
    switch (type) {
    case kFieldInt32:
    case kFieldSlider:
    case kFieldScrollBar: {
        const int32_t s = static_cast<int32_t>(clamp(INT32_MIN, INT32_MAX));
        std::memcpy(value, &s, 4);
        break;
    }
    case kFieldUInt32:
    case kFieldToggle32: {
        const uint32_t s = static_cast<uint32_t>(clamp(0, UINT32_MAX));
        std::memcpy(value, &s, 4);
        break;
    }
    case kFieldInt16: {
        const int16_t s = static_cast<int16_t>(clamp(INT16_MIN, INT16_MAX));
        std::memcpy(value, &s, 2);
        break;
    }
    case kFieldUInt16:
    case kFieldToggle16: {
        const uint16_t s = static_cast<uint16_t>(clamp(0, UINT16_MAX));
        std::memcpy(value, &s, 2);
        break;
    }
    case kFieldInt8:
        *static_cast<int8_t*>(value) = static_cast<int8_t>(clamp(INT8_MIN, INT8_MAX));
        break;
    default:
        *static_cast<uint8_t*>(value) = static_cast<uint8_t>(clamp(0, UINT8_MAX));
        break;
    }
}

// A decimal integer with an optional leading minus; digits past the 64-bit range saturate.
int64_t ParseDecimal(const char* text) {
    int64_t v = 0;
    bool negative = false;
    while (*text == ' ')
        ++text;
    if (*text == '-') {
        negative = true;
        ++text;
    } else if (*text == '+') {
        ++text;
    }
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (v < (int64_t{1} << 40))
            v = v * 10 + (*text - '0');
    }
    return negative ? -v : v;
}

} // namespace

void MWinEditFields::Refresh(MWinFieldGroup* group, MWinFieldDef& row) {
    MWin* control = Control(group, row.controlId);
    if (!control)
        return;
    void* value = QueryValue(group, row);
    char text[64];
    switch (row.type) {
    case kFieldInt32:
    case kFieldUInt32:
    case kFieldInt16:
    case kFieldUInt16:
    case kFieldInt8:
    case kFieldUInt8:
    case kFieldFloat: {
        if (row.type == kFieldFloat) {
            float f = 0;
            if (value)
                std::memcpy(&f, value, 4);
            std::snprintf(text, sizeof text, "%f", static_cast<double>(f));
        } else {
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value ? ReadValue(row.type, value) : 0));
        }
        if (row.flags & kFieldReadOnly)
            static_cast<MWinTextLabel*>(control)->SetText(text);
        else
            static_cast<MWinTextEntry*>(control)->SetText(text);
        break;
    }
    case kFieldToggle32:
    case kFieldToggle16:
    case kFieldToggle8: {
        const bool on = value && (static_cast<uint64_t>(ReadValue(row.type, value)) & row.mask) != 0;
        auto* button = static_cast<MWinButton*>(control);
        if (row.flags & kFieldShowSelected)
            button->SetSelected(on ? 1 : 0);
        else
            button->SetDown(on ? 1 : 0);
        break;
    }
    case kFieldString: {
        // The buffer may be full without a terminator: read at most max bytes of it.
        std::string s;
        if (value)
            s.assign(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), row.max));
        static_cast<MWinTextEntry*>(control)->SetText(s.c_str());
        break;
    }
    case kFieldLabel:
    case kFieldFormattedText: {
        if (row.flags & kFieldStaticText)
            break;
        const char* s = value ? static_cast<const char*>(value) : "";
        if (row.type == kFieldLabel)
            static_cast<MWinTextLabel*>(control)->SetText(s);
        else
            static_cast<FTDisplayWindow*>(control)->SetText(s, static_cast<int32_t>(std::strlen(s)));
        break;
    }
    case kFieldList:
        if (control->QueryParent())
            control->QueryParent()->SendMessage(MakeMessage(kEventFieldRefill, control->QueryID()), row.key, 0);
        break;
    case kFieldSlider:
    case kFieldScrollBar:
        // An unbound slider has no value to show.
        if (!value)
            break;
        if (row.type == kFieldSlider)
            static_cast<MWinSlider*>(control)->SetPosition(static_cast<int32_t>(ReadValue(row.type, value)));
        else
            static_cast<MWinScrollBar*>(control)->SetPosition(static_cast<int32_t>(ReadValue(row.type, value)));
        break;
    case kFieldButton:
    case kFieldGroup:
        if (row.type == kFieldGroup && (row.flags & kFieldHidden) && value) {
            if (static_cast<uint64_t>(ReadValue(kFieldUInt32, value)) & row.mask)
                control->Show();
            else
                control->Hide(0);
        }
        break;
    default: {
        if (!IsCustomFieldType(row.type))
            break;
        if ((row.flags & kFieldHidden) && value) {
            if (static_cast<uint64_t>(ReadValue(kFieldUInt32, value)) & row.mask)
                control->Show();
            else
                control->Hide(0);
        }
        MWinFieldType* type = FindType(row.type);
        if (!type) {
            DebugError("Tried to update an unknown edit field type");
            break;
        }
        if (type->update)
            type->update(control, value, &row);
        break;
    }
    }
}

int MWinEditFields::Update(MWinFieldGroup* group, uint16_t key) {
    if (!group || !group->table) {
        DebugError("No edit field definitions for group passed to EditFieldsUpdate");
        return 1;
    }
    for (MWinFieldDef& row : group->rows) {
        if (row.type == kFieldEnd)
            break;
        if (key == 0xFFFF || row.key == key)
            Refresh(group, row);
    }
    if (group->parent)
        group->parent->InvalidateAll(0);
    return 0;
}

uint32_t MWinEditFields::ProcessMessage(MWinFieldGroup* group, uint32_t* message, MWinValue* p1, uint32_t* p2) {
    if (!group || !group->table) {
        ENGINE_ASSERT();
        return 0;
    }
    const uint16_t code = MessageCode(*message);
    MWinFieldDef* row = nullptr;
    for (MWinFieldDef& r : group->rows) {
        if (r.type == kFieldEnd)
            break;
        if (r.controlId == (*message & 0xFFFF)) {
            row = &r;
            break;
        }
    }
    if (!row || row->type == kFieldNone || row->type == kFieldListEntry || row->type == kFieldEndRow)
        return 0;
    MWin* control = Control(group, row->controlId);
    void* value = QueryValue(group, *row);
    const uint32_t translated = MakeMessage(code, row->key);
    const uint32_t changedMessage = MakeMessage(kEventFieldChanged, row->key);
    int changed = 0;
    uint32_t result = 0;
    switch (code) {
    case kEventWheel:
        if ((row->type == kFieldSlider || row->type == kFieldScrollBar) && control && control->QueryMessageCallback())
            result = control->QueryMessageCallback()(control, *message, *p1, *p2);
        break;
    case kEventActivated:
        if (row->type == kFieldButton) {
            *message = translated;
            return 0;
        }
        if (!value)
            return 0;
        if (row->type >= kFieldToggle32 && row->type <= kFieldToggle8) {
            const uint64_t old = static_cast<uint64_t>(ReadValue(row->type, value));
            uint64_t v = old & ~static_cast<uint64_t>(row->max);
            v |= (row->flags & kFieldRadio) ? row->mask : ((old & row->mask) ^ row->mask);
            WriteValue(row->type, value, static_cast<int64_t>(v));
            Update(group);
            if (row->flags & kFieldRefreshAgain)
                Update(group);
            *message = changedMessage;
            return 0;
        }
        Update(group);
        *message = translated;
        result = 1;
        break;
    case kEventPositionChanged:
        if ((row->type == kFieldSlider || row->type == kFieldScrollBar) && value && control) {
            const int32_t position = row->type == kFieldSlider ? static_cast<MWinSlider*>(control)->QueryPosition()
                                                               : static_cast<MWinScrollBar*>(control)->QueryPosition();
            WriteValue(row->type, value, position);
            if (row->type == kFieldScrollBar && static_cast<MWinScrollBar*>(control)->QueryHold()) {
                *message = translated;
                result = 1;
                break;
            }
            Update(group);
            *message = changedMessage;
            return 0;
        }
        *message = translated;
        result = 1;
        break;
    case kEventEntryEnter:
        *message = translated;
        break;
    case kEventEntryChanged: {
        if (!value)
            return 0;
        const char* text = control ? static_cast<MWinTextEntry*>(control)->QueryText() : "";
        if (row->type >= kFieldInt32 && row->type <= kFieldUInt8 && !(row->flags & kFieldReadOnly)) {
            WriteValue(row->type, value, ParseDecimal(text));
        } else if (row->type == kFieldFloat) {
            const float f = std::strtof(text, nullptr);
            std::memcpy(value, &f, 4);
        } else if (row->type == kFieldString && row->max > 0) {
            // Zero-filled and always terminated: at most max - 1 characters fit.
            std::memset(value, 0, row->max);
            std::strncpy(static_cast<char*>(value), text, row->max - 1);
        }
        *message = changedMessage;
        break;
    }
    case kEventRowCurrent:
    case kEventRowChosen:
    case kEventRowRightClick:
        if (row->type == kFieldList) {
            *message = translated;
            return 0;
        }
        return 1;
    case kEventFocusGained:
    case kEventFocusLost:
    case kEventChildFocusGained:
    case kEventChildFocusLost:
        *message = translated;
        return 0;
    case kEventControlClicked:
        *message = translated;
        break;
    case kEventHover:
        if (control) {
            int16_t sx = 0, sy = 0;
            control->QueryScreenPosition(control->QueryX(), control->QueryY(), &sx, &sy);
            ShowToolTip(control->QueryToolTipText(), sx, sy);
        }
        return 1;
    default:
        break;
    }
    if (IsCustomFieldType(row->type)) {
        MWinFieldType* type = FindType(row->type);
        if (!type) {
            DebugError("Tried to create an unknown edit field type");
        } else if (type->message) {
            type->message(control, message, p1, p2, value, row, &changed, &result);
        }
        if (changed) {
            *message = changedMessage;
            result = 0;
        }
    }
    return result;
}

uint32_t MWinGroupCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    auto* group = static_cast<MWin*>(window);
    auto* record = reinterpret_cast<GroupRecord*>(group->QueryCallbackRecord());
    if (record && record->fields)
        record->fields->ProcessMessage(record->group, &message, &p1, &p2);
    MWin* parent = group->QueryParent();
    if (parent && parent->QueryMessageCallback())
        return parent->QueryMessageCallback()(parent, message, p1, p2);
    return 0;
}
