// The sector map's group of selected ships and the selection brackets the game layer draws.
#include <algorithm>

#include "game/map/ov_object.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/sector_map.h"

// The group keeps serial numbers: a member destroyed and purged between two clicks is simply
// no longer found.
std::vector<classStarship*> SectorMap::QueryGroup() {
    std::vector<classStarship*> members;
    OVTileMap* game = QueryGameMap();
    // The query also tidies the group: serials whose ship is not found or is dead are left out of
    // the new list. Afterwards group_ and the returned ships match entry for entry. Without a game
    // layer no ship is found, so the group ends up empty.
    std::vector<int32_t> kept;
    for (int32_t serial : group_)
        if (classStarship* ship = game ? game->FindShip(serial) : nullptr; ship && !ship->IsDead()) {
            members.push_back(ship);
            kept.push_back(serial);
        }
    group_.swap(kept);
    return members;
}

void SectorMap::AddToGroup(classStarship* ship, int withCurrent) {
    if (!ship || IsTradeShip(ship))
        return;
    classGameScreen* screen = QueryGameScreen();
    classStarship* selected = screen ? screen->QuerySelectedShip() : nullptr;
    // The ship already selected joins first, but only when the group is empty. With A selected,
    // adding B gives the group A, B.
    if (selected && selected != ship && selected->QueryOwner() == 0 && QueryGroup().empty() && withCurrent &&
        !IsTradeShip(selected))
        group_.push_back(selected->QuerySerial());
    if (ship->QueryOwner() == 0 && !IsInGroup(ship))
        group_.push_back(ship->QuerySerial());
}

void SectorMap::RemoveFromGroup(classStarship* ship) {
    auto it = ship ? std::find(group_.begin(), group_.end(), ship->QuerySerial()) : group_.end();
    if (it == group_.end())
        return;
    ship->SetSelected(0);
    group_.erase(it);
    classGameScreen* screen = QueryGameScreen();
    // If the removed ship was the selected one, the first remaining member takes its place, or
    // nothing if none is left. The erase has to come first, or QueryGroup could hand back the same
    // ship.
    if (screen && screen->QuerySelectedShip() == ship) {
        const std::vector<classStarship*> members = QueryGroup();
        screen->SelectShip(members.empty() ? nullptr : members.front(), 1);
    }
}

int SectorMap::IsInGroup(const classStarship* ship) const {
    return ship && std::find(group_.begin(), group_.end(), ship->QuerySerial()) != group_.end() ? 1 : 0;
}

void SectorMap::ForgetShip(const classStarship* ship) {
    if (ship)
        group_.erase(std::remove(group_.begin(), group_.end(), ship->QuerySerial()), group_.end());
}

void SectorMap::ClearGroup() {
    // The members are let go from the last to join; one destroyed meanwhile is no longer found.
    while (classStarship* ship = PopGroup())
        ship->SetSelected(0);
    group_.clear();
    ClearBrackets();
}

classStarship* SectorMap::PopGroup() {
    std::vector<classStarship*> members = QueryGroup();
    if (members.empty())
        return nullptr;
    // QueryGroup has just dropped the lost members, so the last serial belongs to members.back().
    // Without that call the two could name different ships.
    group_.pop_back();
    return members.back();
}

void SectorMap::ShowGroupBrackets() {
    for (classStarship* ship : QueryGroup()) {
        ship->SetSelected(1);
        AddBracket(SelectionBracket::kShip, ship->QueryIndex());
    }
}

int SectorMap::OrderGroupTo(int32_t x, int32_t y) {
    const std::vector<classStarship*> members = QueryGroup();
    if (members.empty())
        return 0;
    // One member out of range stops the order for the whole group before any ship is touched.
    for (classStarship* ship : members)
        if (!ship->IsWithinRange(float(x), float(y), 1))
            return 1;
    classGameScreen* screen = QueryGameScreen();
    for (classStarship* ship : members) {
        // RightClickAt orders whichever ship the screen has selected, so each member is selected
        // before its turn. The loop runs over a copy, so changes to group_ on the way do not
        // disturb it.
        if (screen)
            screen->SelectShip(ship, 0);
        RightClickAt(x, y);
    }
    return 1;
}

void SectorMap::StartGroupMoves() {
    for (classStarship* ship : QueryGroup())
        if (ship->HasDestination())
            ship->SetMoving(1);
}

void SectorMap::ClearBrackets() {
    for (SelectionBracket& bracket : brackets_)
        bracket.Reset();
}

void SectorMap::AddBracket(int32_t kind, int32_t objectIndex) {
    // The search stops at the first free slot or at a bracket that already has this index,
    // whichever comes first. When all 144 are in use the request is dropped without notice.
    for (SelectionBracket& bracket : brackets_) {
        if (!bracket.InUse()) {
            bracket.Activate(kind, objectIndex);
            return;
        }
        if (bracket.QueryIndex() == objectIndex)
            return;
    }
}

int SectorMap::QueryBracketSprite(int32_t kind, const OVObject* object, uint16_t* book, uint16_t* frame) const {
    if (!object)
        return 1;
    // Both index and kind must match, so a bracket of another kind with the same index does not
    // count.
    for (const SelectionBracket& bracket : brackets_)
        if (bracket.InUse() && bracket.QueryIndex() == object->QueryIndex() && bracket.QueryKind() == kind)
            return bracket.QuerySprite(book, frame);
    return 1;
}

void SectorMap::AnimateBrackets(float elapsed) {
    classGameScreen* screen = QueryGameScreen();
    // Brackets stand still during a popup, in step with Invalidate, which drops redraws then.
    if (screen && screen->QueryPopupFlag())
        return;
    for (SelectionBracket& bracket : brackets_)
        if (bracket.InUse())
            bracket.Animate(elapsed);
}

int32_t SectorMap::CountBrackets() const {
    return static_cast<int32_t>(
        std::count_if(std::begin(brackets_), std::end(brackets_), [](const SelectionBracket& b) { return b.InUse(); }));
}
