#pragma once
// The intrusive singly linked list node from which most engine lists derive. A list is a head
// pointer owned by its user; the operations take the address of that head.
#include <cstdint>

class ListNode {
public:
    ListNode() = default;
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;
    virtual ~ListNode() = default;

    int IsInList(ListNode** list) const;
    // Appends at the tail; nothing when already in the list.
    void AddToList(ListNode** list);
    // Prepends; nothing when already in the list.
    void AddToListHead(ListNode** list);
    // Inserts before `other` (appends when other is null). 1 when this node was already in the list,
    // 0 when `other` is not in it, else 2.
    int InsertBefore(ListNode** list, ListNode* other);
    // Inserts after `other`; a missing other node or an empty list is an assertion (0).
    int InsertAfter(ListNode** list, ListNode* other);
    // Deletes this node and every node after it.
    void DeleteList();
    int32_t CountList() const;
    // Unlinks this node without deleting it; null when it was not in the list.
    ListNode* RemoveFromList(ListNode** list);
    ListNode* QueryLast();
    ListNode* QueryNext() const { return next_; }

    uint32_t QueryValue() const { return value_; }
    void SetValue(uint32_t value) { value_ = value; }

    // Typed forms for lists whose head is a pointer to a subclass.
    template <class T> void AddToList(T** list) { AddToList(reinterpret_cast<ListNode**>(list)); }
    template <class T> void AddToListHead(T** list) { AddToListHead(reinterpret_cast<ListNode**>(list)); }
    template <class T> ListNode* RemoveFromList(T** list) { return RemoveFromList(reinterpret_cast<ListNode**>(list)); }
    template <class T> int IsInList(T** list) const { return IsInList(reinterpret_cast<ListNode**>(list)); }

protected:
    ListNode* next_ = nullptr;
    uint32_t value_ = 0;
};

// A general list entry carrying a pointer and two values.
class ListItem : public ListNode {
public:
    void* pointer = nullptr;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
};

ListItem* AddListItem(ListNode** list, uint32_t value, uint32_t value2, void* pointer);
