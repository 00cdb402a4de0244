/*
 * Keeps a table from window type to create function and copies it into the field sets that build
 * screens. ProvideGameWindowType changes the table, and RegisterGameWindowTypes hands a field set
 * those types that have a create function at that moment. The list box is in the table from the
 * start, and its create function also moves the caller's id counter past the ids used inside the
 * list.
 */
#include "game/screens/widgets/game_window_types.h"

#include <algorithm>
#include <map>

#include "engine/shell/shell.h"
#include "engine/windows/model_mwin.h"
#include "game/screens/widgets/ef_list_box.h"

namespace {

// The game screen's set, in the order it is registered.
constexpr int32_t kGameScreenTypes[] = {
    kTypeSectorMap,
    kTypeMiniMap,
    kTypeSysPlanetSelect,
    kTypeMiniPlanetData,
    kTypePlanetDataWin,
    kTypePlanetList,
    kTypeDomesticPolicyScreen,
    kTypeForeignPolicyScreen,
    kTypeShipDataWindow,
    kTypeAdvisorWin,
    kTypePlanetSurfaceWin,
    kTypeTroopLoadingWin,
    kTypeEFListBox,
    kTypePlanetDetailsWin,
    kTypeShipList,
    kTypeTacticalMapWin,
};

// The map is built on the first call, so it is ready even for a caller that runs during static
// initialisation.
std::map<int32_t, MWinFieldCreate>& Provided() {
    static std::map<int32_t, MWinFieldCreate> provided{{kTypeEFListBox, CreateEFListBox}};
    return provided;
}

} // namespace

// The types registered here share this and the next function, which do nothing and leave their
// arguments unchanged.
void GameWindowUpdate(MWin*, void*, MWinFieldDef*) {}

void GameWindowMessage(MWin*, uint32_t*, MWinValue*, uint32_t*, void*, MWinFieldDef*, int*, uint32_t*) {}

// A null function removes the type, and a second one replaces the first. Field sets that are
// already registered are not updated.
void ProvideGameWindowType(int32_t type, MWinFieldCreate create) {
    if (create)
        Provided()[type] = create;
    else
        Provided().erase(type);
}

MWinFieldCreate QueryGameWindowType(int32_t type) {
    // Uses find because operator[] would add an empty entry for each unknown type asked about.
    auto found = Provided().find(type);
    return found == Provided().end() ? nullptr : found->second;
}

void RegisterGameWindowTypes(MWinEditFields* fields) {
    if (!fields)
        return;
    for (int32_t type : kGameScreenTypes)
        if (MWinFieldCreate create = QueryGameWindowType(type))
            fields->RegisterFieldType(type, create, GameWindowUpdate, GameWindowMessage);
    RegisterModelMWinType(fields);
    if (MWinFieldCreate research = QueryGameWindowType(kTypeResearchWin))
        fields->RegisterFieldType(kTypeResearchWin, research, GameWindowUpdate, GameWindowMessage);
}

MWin* CreateEFListBox(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                      const int16_t* states, MWinFieldDef* row, int16_t* nextId) {
    // Without states both slots are 0xFFFF; a state of -1 becomes the same value through the cast.
    const uint16_t sizing[2] = {states ? static_cast<uint16_t>(states[kStateSizePos]) : uint16_t{0xFFFF},
                                states ? static_cast<uint16_t>(states[kStateBG]) : uint16_t{0xFFFF}};
    auto* list = new EFListBox(parent, QueryMainCanvas(), pool, sprites, MWinQueryDataManager(), book, sizing, id,
                               row ? row->text : "");
    list->SetID(id);
    // The list numbers its own inner windows from id + 1; the screen's later rows must not reuse those ids,
    // or a look-up by key finds the list's window instead of the screen's.
    if (nextId) {
        int32_t highest = id;
        MWin* stack[64];
        int depth = 0;
        stack[depth++] = list;
        while (depth > 0) {
            MWin* window = stack[--depth];
            for (MWin* child = window->QueryFirstChild(); child; child = child->QueryNextSibling()) {
                // Ids from 0x7FFF up are passed over, since one more than that does not fit the
                // 16-bit counter.
                if (child->QueryID() < 0x7FFF)
                    highest = std::max<int32_t>(highest, child->QueryID());
                if (child->QueryFirstChild() && depth < 64)
                    stack[depth++] = child;
            }
        }
        // The counter only grows: with a highest id of 45, 41 becomes 46 but 60 stays.
        if (highest >= *nextId)
            *nextId = static_cast<int16_t>(highest + 1);
    }
    return list;
}

// Registers the list box's own create function directly, so a replacement given to
// ProvideGameWindowType has no effect here.
void RegisterEFListBoxType(MWinEditFields* fields) {
    if (fields)
        fields->RegisterFieldType(kTypeEFListBox, CreateEFListBox, GameWindowUpdate, GameWindowMessage);
}
