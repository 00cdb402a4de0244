/*
 * Exercises the core containers one by one: the linked list, growable array, pointer stack,
 * element pool, hash table and red-black tree. Where a test expects misuse to be reported, a
 * ScopedLog created beforehand catches the message. Node and Ids serve the list tests, the first
 * by counting deletions and the second by turning a list into its ids.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/core/element_pool.h"
#include "engine/core/growable_array.h"
#include "engine/core/hash_table.h"
#include "engine/core/list_node.h"
#include "engine/core/mem_manager.h"
#include "engine/core/pointer_stack.h"
#include "engine/core/red_black_tree.h"
#include "tests/support/scoped_log.h"

namespace {

// The counter belongs to the test, so it can still be read after the nodes are gone.
struct Node : ListNode {
    explicit Node(int id, int* deleted = nullptr) : id(id), deleted(deleted) {}
    ~Node() override {
        if (deleted)
            ++*deleted;
    }
    int id;
    int* deleted;
};

std::vector<int> Ids(ListNode* head) {
    std::vector<int> ids;
    for (ListNode* node = head; node; node = node->QueryNext())
        ids.push_back(static_cast<Node*>(node)->id);
    return ids;
}

TEST(ListNode, AddInsertAndRemove) {
    testing_support::ScopedLog log;
    ListNode* head = nullptr;
    // These nodes live on the stack, so the list must not be deleted.
    Node a(1), b(2), c(3), d(4), stray(9);
    a.AddToList(&head);
    b.AddToList(&head);
    // This node is already in the list, so neither call moves it or adds it twice.
    a.AddToList(&head);
    a.AddToListHead(&head);
    EXPECT_EQ(Ids(head), (std::vector<int>{1, 2}));
    // InsertBefore and InsertAfter return 2 here when the node is linked in, 1 when it already was
    // in the list and stays put, and 0 when nothing is inserted.
    EXPECT_EQ(c.InsertBefore(&head, nullptr), 2); // appends
    EXPECT_EQ(d.InsertBefore(&head, &b), 2);
    EXPECT_EQ(Ids(head), (std::vector<int>{1, 4, 2, 3}));
    EXPECT_EQ(d.InsertBefore(&head, &a), 1);
    EXPECT_EQ(stray.InsertBefore(&head, &stray), 0);
    EXPECT_EQ(stray.InsertAfter(&head, &c), 2);
    EXPECT_EQ(Ids(head), (std::vector<int>{1, 4, 2, 3, 9}));
    EXPECT_EQ(head->CountList(), 5);
    EXPECT_EQ(static_cast<Node*>(head->QueryLast())->id, 9);
    EXPECT_EQ(d.RemoveFromList(&head), &d);
    EXPECT_EQ(d.RemoveFromList(&head), nullptr);
    EXPECT_EQ(Ids(head), (std::vector<int>{1, 2, 3, 9}));
    ListNode* empty = nullptr;
    EXPECT_EQ(a.InsertAfter(&empty, &b), 0);
    EXPECT_TRUE(log.Contains("ASSERT ERROR"));
}

TEST(ListNode, DeleteListDeletesTheRest) {
    int deleted = 0;
    ListNode* head = nullptr;
    for (int i = 0; i < 3; ++i)
        (new Node(i, &deleted))->AddToList(&head);
    head->DeleteList();
    EXPECT_EQ(deleted, 3);
}

TEST(GrowableArray, SetCountKeepsAndZeroFills) {
    MemManager pool("Array");
    GrowableArray array(&pool, 4, 2);
    uint32_t seven = 7;
    // Both ends of the range are filled, so 0 and 1 cover two elements.
    array.Fill(0, 1, &seven);
    array.SetCount(5);
    // The data pointer is fetched again after each SetCount, so the test does not assume that the
    // storage stays in place.
    auto* values = static_cast<uint32_t*>(array.QueryData());
    EXPECT_EQ(std::vector<uint32_t>(values, values + 5), (std::vector<uint32_t>{7, 7, 0, 0, 0}));
    array.SetCount(1);
    EXPECT_EQ(*static_cast<uint32_t*>(array.QueryData()), 7u);
    testing_support::ScopedLog log;
    array.Fill(0, 1, &seven); // past the end
    EXPECT_TRUE(log.Contains("ASSERT ERROR"));
    EXPECT_EQ(array.QueryCount(), 1u);
}

TEST(PointerStack, PopsInReverseAndZeroWhenEmpty) {
    PointerStack stack;
    // 0 doubles as the answer of an empty stack, so the values pushed start at 1.
    EXPECT_EQ(stack.Pop(), 0u);
    for (uint32_t i = 1; i <= 11; ++i)
        stack.Push(i);
    for (uint32_t i = 11; i >= 1; --i)
        EXPECT_EQ(stack.Pop(), i);
    EXPECT_EQ(stack.Pop(), 0u);
}

TEST(ElementPool, HandsOutABlockFromItsEndBeforeAddingAnother) {
    ElementPool pool(12);
    std::vector<uint8_t*> elements;
    for (int i = 0; i < 50; ++i)
        elements.push_back(static_cast<uint8_t*>(pool.RequestElement()));
    EXPECT_EQ(pool.QueryBlockCount(), 1u);
    // Descending addresses show that the block is used from its end; the 51st request then needs a
    // second block.
    for (int i = 1; i < 50; ++i)
        EXPECT_LT(elements[i], elements[i - 1]);
    EXPECT_EQ(std::set<uint8_t*>(elements.begin(), elements.end()).size(), 50u);
    pool.RequestElement();
    EXPECT_EQ(pool.QueryBlockCount(), 2u);
    pool.ReleaseElement(elements[10]);
    EXPECT_EQ(pool.RequestElement(), elements[10]);
}

TEST(HashTable, FindsByStringAndByInteger) {
    HashTable strings(HashTable::kStringKeys, 7);
    // A separate copy of the text has another address, so finding it shows that contents are
    // compared, not pointers.
    std::string key = "Alpha";
    strings.Add(reinterpret_cast<uintptr_t>("Alpha"), 1);
    strings.Add(reinterpret_cast<uintptr_t>("Beta"), 2);
    EXPECT_EQ(strings.Find(reinterpret_cast<uintptr_t>(key.c_str())), 1u);
    EXPECT_EQ(strings.Find(reinterpret_cast<uintptr_t>("Gamma")), 0u);
    HashTable numbers(HashTable::kIntegerKeys, 3);
    for (uint32_t i = 0; i < 20; ++i)
        numbers.Add(i, i * 10);
    EXPECT_EQ(numbers.Find(17), 170u);
    numbers.ClearAll();
    EXPECT_EQ(numbers.Find(17), 0u);
}

TEST(RedBlackTree, IteratesInKeyOrder) {
    testing_support::ScopedLog log;
    RedBlackTree tree;
    for (uint32_t key : {5u, 1u, 9u, 3u})
        tree.Insert(key, key * 2);
    std::vector<uint32_t> keys;
    uint32_t key, value;
    for (int more = tree.First(&key, &value); more; more = tree.Next(&key, &value))
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<uint32_t>{1, 3, 5, 9}));
    tree.Remove(4);
    EXPECT_TRUE(log.Contains("Could not find requested object in list"));
    // A key inserted twice holds two nodes: the earlier is found and removed first.
    tree.Insert(3, 100);
    EXPECT_TRUE(tree.Find(3, &value));
    // 6 is the value the loop above stored with key 3, 3 * 2, so the older node answers before the
    // one with 100.
    EXPECT_EQ(value, 6u);
    tree.Remove(3);
    EXPECT_TRUE(tree.Find(3, &value));
    EXPECT_EQ(value, 100u);
    tree.Remove(3);
    EXPECT_FALSE(tree.Find(3, &value));
}

} // namespace
