#pragma once
// Outline rules of the tile map's draw: a square whose cell (cell index) masked by `mask` equals
// `value` gets a rectangle in `colour` (0xBBGGRR). Rules move between an active and an inactive
// list by key.
#include <cstdint>

#include "engine/core/list_node.h"

class TMOutlineList : public ListNode {
public:
    static constexpr uint32_t kActive = 1;

    int32_t key = -1;
    int32_t cell = 0;
    uint32_t mask = 0;
    uint32_t value = 0;
    uint32_t colour = 0;
    uint32_t flags = 0;

    TMOutlineList* QueryNext() const { return static_cast<TMOutlineList*>(next_); }

    static TMOutlineList* AddOutline(TMOutlineList** list, int32_t key, int32_t cell, uint32_t mask, uint32_t value,
                                     uint32_t colour);
    // Key −1 matches every rule.
    static void SetOutlinesActive(TMOutlineList* list, int32_t key, int on, TMOutlineList** activeList,
                                  TMOutlineList** inactiveList);
    // The colour of the first rule the square matches, else −1. Cells past cellsPerSquare never match.
    static int64_t Match(const TMOutlineList* list, const uint32_t* square, uint32_t cellsPerSquare);
};
