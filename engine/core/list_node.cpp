/*
 * Walks and relinks singly linked lists through the address of the caller's head pointer. The
 * insert calls first search the list and leave a node that is already there where it stands, so
 * each insertion walks the whole list. A node has one next_ field, so it must leave one list
 * before it joins another.
 */
#include "engine/core/list_node.h"

#include "engine/core/debug_log.h"

int ListNode::IsInList(ListNode** list) const {
    for (const ListNode* node = list ? *list : nullptr; node; node = node->next_) {
        if (node == this)
            return 1;
    }
    return 0;
}

void ListNode::AddToList(ListNode** list) {
    if (!list || IsInList(list))
        return;
    next_ = nullptr;
    // link points at the pointer to rewrite, first the head and then each next_, so an empty list
    // needs no case of its own.
    ListNode** link = list;
    while (*link)
        link = &(*link)->next_;
    *link = this;
}

void ListNode::AddToListHead(ListNode** list) {
    if (!list || IsInList(list))
        return;
    next_ = *list;
    *list = this;
}

int ListNode::InsertBefore(ListNode** list, ListNode* other) {
    if (!list)
        return 0;
    if (IsInList(list))
        return 1;
    if (!other) {
        AddToList(list);
        return 2;
    }
    // To put X before B in the list A, B, the walk stops with link at A's next_; before A, the
    // head itself is rewritten.
    for (ListNode** link = list; *link; link = &(*link)->next_) {
        if (*link == other) {
            next_ = other;
            *link = this;
            return 2;
        }
    }
    ENGINE_ASSERT();
    return 0;
}

int ListNode::InsertAfter(ListNode** list, ListNode* other) {
    if (!list || !*list || !other) {
        ENGINE_ASSERT();
        return 0;
    }
    if (IsInList(list))
        return 1;
    if (!other->IsInList(list)) {
        ENGINE_ASSERT();
        return 0;
    }
    next_ = other->next_;
    other->next_ = this;
    return 2;
}

void ListNode::DeleteList() {
    ListNode* node = this;
    while (node) {
        // next_ has to be read before the delete ends the node's life. The caller's head pointer
        // is out of reach here, so the caller must clear it.
        ListNode* next = node->next_;
        delete node;
        node = next;
    }
}

int32_t ListNode::CountList() const {
    int32_t count = 0;
    for (const ListNode* node = this; node; node = node->next_)
        ++count;
    return count;
}

ListNode* ListNode::RemoveFromList(ListNode** list) {
    if (!list)
        return nullptr;
    for (ListNode** link = list; *link; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            next_ = nullptr;
            return this;
        }
    }
    return nullptr;
}

ListNode* ListNode::QueryLast() {
    ListNode* node = this;
    while (node->next_)
        node = node->next_;
    return node;
}

ListItem* AddListItem(ListNode** list, uint32_t value, uint32_t value2, void* pointer) {
    auto* item = new ListItem;
    item->value1 = value;
    item->value2 = value2;
    item->pointer = pointer;
    item->AddToList(list);
    return item;
}
