/*
 * Turns a row's key into its control in two steps: the group's rows give the control id for the
 * key, then a search of the parent's window tree gives the window with that id. The setters are
 * built on that path and return 1 when either step fails, 0 when the setting was passed on. A null
 * group falls back to the current one, so a lookup without a group depends on which group is
 * current.
 */
#include "engine/windows/mwin_edit_fields.h"

#include "engine/windows/mwin_scroll_bar.h"
#include "engine/windows/mwin_slider.h"

// Finding a group's rows and controls by key or id, and the setters that go through them.

MWin* MWinEditFields::Control(MWinFieldGroup* group, uint16_t id) const {
    // 0xFFFF is what QueryFieldID returns for an unknown key, so a failed lookup stops here
    // instead of matching a window that carries that id.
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
        // List entries carry keys of their own but make no control, so a key such as 41 on an
        // entry must not be found as a field.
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
    // Resolved before both calls, so that the id and the window tree searched come from the same
    // group.
    group = group ? group : group_;
    return Control(group, QueryFieldID(key, group));
}

int MWinEditFields::BindField(uint16_t key, void* address, MWinFieldGroup* group) {
    MWinFieldDef* row = FindFieldByKey(key, group);
    if (!row)
        return 1;
    // The row keeps the bare address as an integer, so the bound object has to outlive the row's
    // use of it.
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
    // The row's type decides the cast, because static_cast does not check what the window really
    // is.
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
