/*
 * Turns a static field table into live controls under a parent window. Create loads the layout
 * sprite book and its tags, copies the table into the group and walks the copy once, making a
 * control for each row that needs one and keeping a stack of parents for nested rows. Layout
 * position, current parent and current list box are members that carry over from row to row, so
 * the order of the rows matters. Focus links are resolved in a second pass, once the ids are
 * known.
 */
#include "engine/windows/mwin_edit_fields.h"

#include "engine/core/debug_log.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/mwin_text_label.h"

// Building a group: the walk over its table, the nesting of parents, and the focus links.

int MWinEditFields::Create(MWinFieldGroup* group, uint16_t x, int16_t* y, uint16_t width, uint16_t bottom,
                           int16_t* nextId, const char* book, uint16_t gap) {
    if (!group || !group->table) {
        DebugError("No edit field definitions for group passed to EditFieldsCreate");
        return 1;
    }
    int16_t localId = 0;
    if (!nextId)
        nextId = &localId;
    // Ids start at the caller's counter, or at 0 when none is passed.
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
            // The book was requested just above, so a failure to load its tags has to give it
            // back.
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
    // No row is added from here on, so references into the vector stay valid throughout the walk.
    for (MWinFieldDef& row : group->rows) {
        if (row.type == kFieldEnd)
            break;
        row.controlId = 0xFFFF;
        LookUpStates(row.graphic);
        align_ = (row.flags & kFieldAlignRight)    ? MWinTextLabel::kRightAligned
                 : (row.flags & kFieldAlignCentre) ? MWinTextLabel::kCentred
                                                   : 0;
        // Entries must follow their list box directly; any other row between them, even
        // kFieldNone, cuts the link.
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
        // A row without a control keeps the id 0xFFFF set above.
        if (!control)
            continue;
        row.controlId = control->QueryID();
        Common(control, row, parent_);
        if (row.type == kFieldGroup) {
            nesting_.push_back({parent_, y_, bottom_});
            if (row.flags & kFieldParent) {
                parent_ = control;
                if (!row.graphic[0]) {
                    // Inside the new parent, positions count from its own top: with y_ 50 and
                    // bottom_ 200, the room left is 150 and rows start at 2. The saved values
                    // return at kFieldEndNested.
                    bottom_ = static_cast<uint16_t>(bottom_ > y_ ? bottom_ - y_ : 0);
                    y_ = 2;
                    // With x_ 4 a width of 100 becomes 92. The test keeps a margin wider than the
                    // window from wrapping round in 16 bits.
                    SetLayout(x_, static_cast<uint16_t>(width_ > 2 * x_ ? width_ - 2 * x_ : 0));
                }
            } else {
                // Without kFieldParent the group opens no level, so it takes no kFieldEndNested
                // row; one would close the level outside it.
                nesting_.pop_back();
            }
        } else if (row.flags & kFieldParent) {
            nesting_.push_back({parent_, y_, bottom_});
            parent_ = control;
        }
    }
    // The last row may lack a kFieldEndRow, so it is closed before y_ goes back to the caller.
    CloseRow();
    if (y)
        *y = static_cast<int16_t>(y_);
    // Runs last because a link may name a field further down the table, which has no id until it
    // is created.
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
        // nextFocus holds field keys, not window ids, and 0 means no link, so a field with key 0
        // cannot be a target.
        for (int d = 0; d < 5; ++d)
            if (row.nextFocus[d])
                control->SetNextFocusID(QueryFieldID(row.nextFocus[d], group), d);
    }
}
