/*
 * Builds the controls for one table row and places them in one of two ways. A row with a graphic
 * takes its size and sprites from the states found in the layout book, while most rows without one
 * go through the column layout, with a caption where the type or flags ask for it. CreateRow reads
 * the states, font tags and cursor tag held by the object, so these have to be looked up for the
 * same row first. Ids are handed out from one running counter, one for each control made. Common
 * then adds the settings that do not depend on the type.
 */
#include "engine/windows/mwin_edit_fields.h"

#include <cstring>
#include <string>

#include "engine/core/book_string_table.h"
#include "engine/core/debug_log.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "engine/windows/mwin_slider.h"
#include "engine/windows/mwin_text_entry.h"
#include "engine/windows/mwin_text_label.h"

// The controls one row makes, by its type, and the settings every control of a row shares.

namespace {

// Counts by repeated division, starting from one so that 0 still has a digit: 999 gives 3, and
// 1000 passes through 100, 10 and 1 to give 4.
uint32_t DigitCount(uint32_t max) {
    uint32_t digits = 1;
    while (max >= 10) {
        max /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

// Applies the flags and tags shared by a row's caption and its control. The font and cursor tags
// are those of the last state lookup, so this must run before another row's states are looked up.
void MWinEditFields::Common(MWin* control, MWinFieldDef& row, MWin* parent) {
    if (row.flags & kFieldTransparent) {
        control->SetDrawStyle(0);
        control->SetFlags(control->QueryFlags() | MWin::kOpaqueToParent);
    }
    control->SetBuiltFromTable(1);
    control->SetName(row.graphic);
    if (parent && !(parent->QueryFlags() & MWin::kAlwaysRedraw))
        control->SetAlwaysRedraw(0);
    BookStringTable* toolTips = MWinQueryToolTipStrings();
    if (row.tipKey[0] && toolTips && bookName_) {
        // The tips table is named after the layout book: with book "Layout" and tip key "Ok", the
        // text is looked up under "Ok" in "LayoutTips".
        const std::string tips = std::string(bookName_) + "Tips";
        // A key missing from the tips book gives no tip rather than the not-found text.
        control->SetToolTipText(toolTips->QueryString(tips.c_str(), row.tipKey, 1));
    }
    if (fontTag_[0])
        control->SetFontByName(fontTag_);
    // Only list boxes take the highlight font this way; a label picks its highlight font by flag
    // when it is made.
    if (hlFontTag_[0] && row.type == kFieldList)
        control->SetHLFont(hlFontTag_);
    if (cursorTag_[0] && sprites_) {
        uint16_t item = 0;
        // The cursor tag's value is itself the name of a tag in the same book, so a second lookup
        // is needed to get the sprite number. If that tag is absent the control keeps the cursor
        // it had.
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

// Makes a label and takes one id from the counter. The highlight flag chooses the highlight font
// alone: if none is set, the label keeps its default font and does not fall back to the normal
// one.
MWinTextLabel* MWinEditFields::Label(const MWinFieldDef& row, int16_t* nextId, const char* text) {
    auto* label =
        new MWinTextLabel(parent_, MWinEditFieldsPool(), sprites_, static_cast<uint16_t>((*nextId)++), align_);
    const _FontDef* font =
        (row.flags & kFieldHLFont) ? (hasHLFont_ ? &hlFont_ : nullptr) : (hasFont_ ? &font_ : nullptr);
    if (font)
        label->SetFont(font);
    // A null text becomes an empty string, so SetText is not handed a null pointer.
    label->SetText(text ? text : "");
    return label;
}

// Makes the control for the row, and with it a caption or scroll bar where the row needs one. All
// are created with parent_ as their parent, and none is deleted here. Returns null when the type
// is unknown or its create callback makes nothing; no caption exists on either path, so nothing is
// left half made. The caption gets its shared settings here, but the returned control does not, so
// that step falls to the caller.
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
        // The caption is made before the control and so takes the lower id: with the counter at
        // 100, an integer row without a graphic gets caption 100 and entry 101.
        if (!graphic && (numeric || (row.flags & kFieldCaption)))
            caption = Label(row, nextId, row.text);
        // A read-only number is shown in a label instead of an entry, so code that casts the
        // control must check this flag first. Read-only strings still get an entry.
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
            // With a caption, the mask column is the control's share of the width in percent. In a
            // width of 200 with a gap of 3, a mask of 40 gives a control 80 wide at 117, and the
            // caption fills 3 to 117. Without a caption the control is passed first and fills the
            // row.
            Place(caption ? caption : control, caption ? control : nullptr, row.flags,
                  caption ? static_cast<uint16_t>(width_ * row.mask / 100) : 0, 16);
        }
        break;
    }
    case kFieldToggle32:
    case kFieldToggle16:
    case kFieldToggle8:
    case kFieldButton: {
        // A text button carries its text on its face, so it needs no caption; other toggles get a
        // caption and a small box.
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
            // The released background is the last choice for sizing, which lets a button with
            // nothing but up and down sprites find its rectangle.
            SizeControl(button, row, kStateBGUp);
            // The pair is used only when both halves exist. A push button may then show its single
            // background in both states; a toggle has no such fallback.
            if (states_[kStateBGUp] >= 0 && states_[kStateBGDown] >= 0)
                button->SetBGSprites(book_, Sprite(states_[kStateBGUp]), Sprite(states_[kStateBGDown]));
            else if (row.type == kFieldButton && states_[kStateBG] >= 0)
                button->SetBGSprites(book_, Sprite(states_[kStateBG]), Sprite(states_[kStateBG]));
            // One foreground or highlight state is enough to hand over the whole set.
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
            // The bar is optional and exists only when the book gives its rectangle. It takes the
            // id after the text window's, and is named after the graphic so the two can be told
            // apart.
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
            // The bar is made ahead of the list and takes the lower id. It is attached further
            // down, once both have been sized.
            bar = new MWinScrollBar(parent_, sprites_, static_cast<uint16_t>((*nextId)++));
            bar->SetArrowLength(15);
            bar->SetRange(0);
            bar->SetPosition(0);
        }
        auto* list = new MWinListBox(parent_, MWinEditFieldsPool(), sprites_, static_cast<uint16_t>((*nextId)++));
        if (font)
            list->SetFont(font);
        // For a list row the data column holds the number of columns in its low 16 bits, not the
        // place of a value.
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
            // Lists do not go through Place, so an open row of columns has to be closed here or
            // the list would overlap it.
            CloseRow();
            // Without a graphic the maximum is the number of visible lines: 10 asks for 141
            // pixels, and the next row starts 143 below the top of the list.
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
        // List entry rows make no control of their own and need a list box made earlier in the
        // table, so the newest one is remembered.
        list_ = list;
        control = list;
        break;
    }
    case kFieldGroup: {
        // A group takes the full width, so columns still open above it are closed first.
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
            // The group reaches down to the bottom limit. The comparison keeps the height at 0
            // when the rows above have already passed that limit.
            group->SetSize(static_cast<int16_t>(width_), static_cast<int16_t>(bottom_ > y_ ? bottom_ - y_ : 0));
        }
        group->AttachFields(group_, this);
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
                // Range and starting position are set only for a row with a graphic; SetFieldRange
                // can give a range to a slider made without one.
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
        // Centring depends on sprites, so a slider or scroll bar without a graphic skips it.
        if (graphic) {
            made->SetSpriteCentred(1);
            if (row.flags & kFieldSelfCentred)
                made->SetSelfCentred(1);
        }
        control = made;
        break;
    }
    default: {
        // Types outside the built-in cases are looked up among those registered; one without a
        // create callback counts as unknown.
        MWinFieldType* type = FindType(row.type);
        if (!type || !type->create) {
            DebugError("Tried to create an unknown edit field type");
            return nullptr;
        }
        // The id is spent before the callback runs, so a type that makes nothing still leaves a
        // gap in the numbering. The counter is passed along as well, so that a type made of
        // several controls can take more ids.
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
    // The caption shares the row's flags, so a hidden row hides its caption too.
    if (caption)
        Common(caption, row, parent_);
    return control;
}
