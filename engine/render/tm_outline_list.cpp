/*
 * Builds outline rules, moves them between two lists by key and tests a square against them. Match
 * does not look at kActive, so which rules count depends only on the list it is given.
 */
#include "engine/render/tm_outline_list.h"

TMOutlineList* TMOutlineList::AddOutline(TMOutlineList** list, int32_t key, int32_t cell, uint32_t mask, uint32_t value,
                                         uint32_t colour) {
    auto* rule = new TMOutlineList;
    rule->key = key;
    rule->cell = cell;
    rule->mask = mask;
    rule->value = value;
    rule->colour = colour;
    rule->flags = kActive;
    rule->AddToList(list);
    return rule;
}

void TMOutlineList::SetOutlinesActive(TMOutlineList* list, int32_t key, int on, TMOutlineList** activeList,
                                      TMOutlineList** inactiveList) {
    TMOutlineList* rule = list;
    while (rule) {
        // Read before the move, since joining the other list changes the rule's link.
        TMOutlineList* following = rule->QueryNext();
        if (key == -1 || rule->key == key) {
            TMOutlineList** from = on ? inactiveList : activeList;
            TMOutlineList** to = on ? activeList : inactiveList;
            if (rule->IsInList(from)) {
                rule->RemoveFromList(from);
                rule->AddToList(to);
            }
            if (on)
                rule->flags |= kActive;
            else
                rule->flags &= ~kActive;
        }
        rule = following;
    }
}

int64_t TMOutlineList::Match(const TMOutlineList* list, const uint32_t* square, uint32_t cellsPerSquare) {
    for (const TMOutlineList* rule = list; rule && square; rule = rule->QueryNext()) {
        if (rule->cell < 0 || uint32_t(rule->cell) >= cellsPerSquare)
            continue;
        // With mask 0x0F and value 3, a cell of 0x53 matches; a value with bits outside the mask
        // never does.
        if ((square[rule->cell] & rule->mask) == rule->value)
            return rule->colour;
    }
    // The 64-bit result keeps -1 apart from every 32-bit colour.
    return -1;
}
