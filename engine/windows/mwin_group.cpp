/*
 * Links a group window to the edit fields built for it: the callback offers each message to the
 * fields, then passes it to the parent's callback.
 */
#include "engine/windows/mwin_edit_fields.h"

namespace {

// The user data of a group window: its table and the fields object that built it.
struct GroupRecord {
    MWinFieldGroup* group;
    MWinEditFields* fields;
};

} // namespace

MWinGroup::MWinGroup(MWin* parent, uint16_t id) : MWin(parent) {
    SetID(id);
}

MWinGroup::~MWinGroup() {
    delete reinterpret_cast<GroupRecord*>(QueryCallbackRecord());
    // Zeroed before the children go, so a message arriving during their deletion finds no record
    // and skips the fields.
    SetCallbackRecord(0);
    DeleteAllChildren();
}

void MWinGroup::AttachFields(MWinFieldGroup* group, MWinEditFields* fields) {
    delete reinterpret_cast<GroupRecord*>(QueryCallbackRecord());
    SetCallbackRecord(reinterpret_cast<uintptr_t>(new GroupRecord{group, fields}));
    SetMessageCallback(MWinGroupCallback);
}

uint32_t MWinGroupCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    auto* group = static_cast<MWin*>(window);
    auto* record = reinterpret_cast<GroupRecord*>(group->QueryCallbackRecord());
    // Passed by address, so the fields may rewrite the message that the parent then receives.
    if (record && record->fields)
        record->fields->ProcessMessage(record->group, &message, &p1, &p2);
    MWin* parent = group->QueryParent();
    if (parent && parent->QueryMessageCallback())
        return parent->QueryMessageCallback()(parent, message, p1, p2);
    return 0;
}
