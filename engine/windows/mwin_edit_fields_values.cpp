/*
 * Moves values between a group's bound data and the controls that show it. Update walks the
 * group's rows and has Refresh put each bound value into its control. ProcessMessage goes the
 * other way: it finds the row for a control's message, stores the new value and rewrites the
 * message to carry the row's key in place of the control ID. Both directions take the address from
 * QueryValue, which may be null, and use ReadValue and WriteValue for integer widths. Custom row
 * types are handed to callbacks found through FindType.
 */
#include "engine/windows/mwin_edit_fields.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "engine/windows/mwin_slider.h"
#include "engine/windows/mwin_text_entry.h"
#include "engine/windows/mwin_text_label.h"
#include "engine/windows/tool_tip_window.h"

// The bound values of a group: shown in its controls, and written back from their messages.

void* MWinEditFields::QueryValue(MWinFieldGroup* group, const MWinFieldDef& row) const {
    // With kFieldAddress the row's data is itself the address, so such a row is bound even when
    // the group has no block.
    if (row.flags & kFieldAddress)
        return reinterpret_cast<void*>(row.data);
    // Null means the row is unbound. Callers have to test for it before they read or write.
    if (!group || !group->block)
        return nullptr;
    // Here data is a byte distance: a group offset of 16 and a row data of 4 give the address 20
    // bytes into the block.
    return static_cast<uint8_t*>(group->block) + group->offset + row.data;
}

namespace {

// The bound value of a numeric or toggle row, widened.
int64_t ReadValue(int32_t type, const void* value) {
    // The type decides both width and sign: the bytes FF FF come back as -1 for kFieldInt16 but as
    // 65535 for kFieldUInt16 and kFieldToggle16. Toggles are read unsigned so that the top flag
    // bit does not spread into the widened value. Copying with memcpy puts no alignment demand on
    // the bound address.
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
    // Takes the unsigned 8-bit rows, and also any type not listed above, so only numeric and
    // toggle types should be passed in.
    default:
        return *static_cast<const uint8_t*>(value);
    }
}

// Stores a value in the row's width, clamped to the width's range.
void WriteValue(int32_t type, void* value, int64_t v) {
    // Clamping comes before the narrowing cast, which would otherwise wrap: 300 stored in a
    // kFieldUInt8 row becomes 255 rather than 44, and -5 becomes 0.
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
        // Once v reaches 2^40 the remaining digits are skipped, so the multiplication cannot
        // overflow. A value that large is already beyond every 32-bit range, so WriteValue still
        // clamps it to the limit of the row. Text without digits gives 0.
        if (v < (int64_t{1} << 40))
            v = v * 10 + (*text - '0');
    }
    return negative ? -v : v;
}

} // namespace

// Shows one row's bound value in its control. The casts below are unchecked, so the control under
// the row's ID must be of the class that the row's type and flags imply.
void MWinEditFields::Refresh(MWinFieldGroup* group, MWinFieldDef& row) {
    MWin* control = Control(group, row.controlId);
    if (!control)
        return;
    void* value = QueryValue(group, row);
    // Large enough for the longest "%f" output of a float: a sign, 39 digits, the point and 6
    // decimals.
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
            // An unbound numeric row shows 0 instead of keeping its old text.
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value ? ReadValue(row.type, value) : 0));
        }
        // The read-only flag selects the control class, label or entry, so it must not change
        // after the control has been created.
        if (row.flags & kFieldReadOnly)
            static_cast<MWinTextLabel*>(control)->SetText(text);
        else
            static_cast<MWinTextEntry*>(control)->SetText(text);
        break;
    }
    case kFieldToggle32:
    case kFieldToggle16:
    case kFieldToggle8: {
        // Any one bit of the mask is enough: a value of 6 with a mask of 4 shows as on. An unbound
        // toggle shows as off.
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
        // The bound address is the text itself, not a pointer to it, and it must be terminated
        // because its full length is used.
        const char* s = value ? static_cast<const char*>(value) : "";
        if (row.type == kFieldLabel)
            static_cast<MWinTextLabel*>(control)->SetText(s);
        else
            static_cast<FTDisplayWindow*>(control)->SetText(s, static_cast<int32_t>(std::strlen(s)));
        break;
    }
    case kFieldList:
        // A list has no single value to show, so the parent is asked to refill it, with the row's
        // key as the parameter.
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
        // The bound value of a hidden-flagged group is a 32-bit flag word: the control is visible
        // while a mask bit is set. Without a value the visibility stays as it was.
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
        // The callback also runs for unbound rows, so it has to accept a null value.
        if (type->update)
            type->update(control, value, &row);
        break;
    }
    }
}

// Refreshes the rows that carry the key, or all rows when the key is 0xFFFF. Several rows may
// share a key, so the walk goes on after a match. Returns 1 when the group has no definitions,
// otherwise 0.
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

// Handles a message from one of the group's controls. The message is changed in place, so the
// caller must look at it again afterwards along with the result.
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
        // The low 16 bits of the message hold the control ID. The first matching row wins, so IDs
        // should be unique within a group.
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
        // The control's own callback gets the wheel message unchanged, still with the control ID,
        // and its result is passed on.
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
        // This range test relies on the toggle types being consecutive, with kFieldToggle32 first
        // and kFieldToggle8 last.
        if (row->type >= kFieldToggle32 && row->type <= kFieldToggle8) {
            const uint64_t old = static_cast<uint64_t>(ReadValue(row->type, value));
            // For toggles, max holds the bits to clear before the new ones are set. A radio row
            // lists the bits of its whole set: old 0x9, max 0x7 and mask 0x2 give 0xA. A plain
            // toggle flips its own bits, and can only switch off if max covers the mask: old 0x5
            // with max and mask 0x1 gives 0x4.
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
            // While the scroll bar is held, the value is already stored, but the group is not
            // refreshed and the message keeps its position code. The changed message goes out only
            // for a position that arrives without the hold.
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
        // Relies on the integer types being consecutive from kFieldInt32 to kFieldUInt8. The entry
        // is not refreshed here, so typing 300 into a kFieldUInt8 row stores 255 while the typed
        // text stays until the next Refresh.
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
    case kEventRowDoubleClicked:
        // Row events have a meaning only for lists. Other types, custom ones included, return here
        // with the message unchanged.
        if (row->type == kFieldList) {
            *message = translated;
            return 0;
        }
        return 1;
    case kEventFocusGained:
    case kEventFocusLost:
    case kEventChildFocusGained:
    // Focus messages return at once, so a custom type's message callback does not receive them.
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
            ShowToolTip(control->QueryToolTipText(), sx, sy, control->QueryHeight());
        }
        return 1;
    default:
        break;
    }
    // Reached only by the cases that break out of the switch. The callback then sees the message
    // as already translated above, and the value may be null.
    if (IsCustomFieldType(row->type)) {
        MWinFieldType* type = FindType(row->type);
        if (!type) {
            DebugError("Tried to create an unknown edit field type");
        } else if (type->message) {
            type->message(control, message, p1, p2, value, row, &changed, &result);
        }
        // A callback that sets changed overrides both the message and the result it left behind,
        // so custom rows report a change the same way as built-in ones.
        if (changed) {
            *message = changedMessage;
            result = 0;
        }
    }
    return result;
}
