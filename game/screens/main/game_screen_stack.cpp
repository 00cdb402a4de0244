// The stacked-ship strip (every active ship on the selected ship's square, sixteen at a time) and
// the fleet buttons under it.
#include <cstdio>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/windows/model_mwin.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/main/game_screen.h"
#include "game/shell/ui_layer.h"

namespace {

using K = GameScreenKey;

// Both end keys count, and slot n is looked up as the first key plus n, so the slot keys have to
// be consecutive numbers.
constexpr int32_t kSlots = K::kLastStackSlot - K::kFirstStackSlot + 1;
// Half of the sixteen slots, so the second half of one view is the first half of the next.
constexpr int32_t kPage = 8;

} // namespace

// Gives null for a slot outside the strip and also for a control that is missing or no model
// window, so callers test the result instead of the range.
ModelMWin* classGameScreen::QueryStackSlot(int32_t slot) {
    if (slot < 0 || slot >= kSlots)
        return nullptr;
    return dynamic_cast<ModelMWin*>(QueryControl(static_cast<uint16_t>(K::kFirstStackSlot + slot)));
}

// Brings the strip and its four buttons to the hidden state, from which UpdateStackedShips shows
// what applies. The scroll position firstStacked_ stays, so a refill can come back to the same
// place.
void classGameScreen::ClearStackedShips() {
    for (uint16_t key : {K::kShipsUp, K::kShipsDown, K::kFormFleet, K::kBreakFleet})
        if (MWin* button = QueryControl(key))
            button->Hide(1);
    // Drops the pointers only. Until the list is filled again ClickStackSlot ignores clicks,
    // because no index is in range.
    stacked_.clear();
    for (int32_t slot = 0; slot < kSlots; ++slot)
        if (ModelMWin* window = QueryStackSlot(slot)) {
            window->ReleaseModel();
            window->SetToolTipText("");
            window->Hide(1);
        }
}

// The slot's face is a sprite of the layout, placed by its hot spot on the centre of the panel
// the layout describes (the model window would centre it on the slot, far from its place).
void classGameScreen::ShowSlotFace(ModelMWin* window, const char* tag) {
    SpriteManager* sprites = window->QuerySpriteManager() ? window->QuerySpriteManager() : QueryUISpriteManager();
    uint16_t book = 0xFFFF;
    const uint16_t face = FindLayoutSprite(sprites, skin_[0] ? skin_ : kLayout, tag, &book);
    // 0xFFFF means that the layout has no sprite of this tag; the window then keeps the background
    // it had.
    if (face == 0xFFFF)
        return;
    window->SetSpriteManager(sprites);
    window->SetBackgroundSprite(book, face);
    window->SetSpriteCentred(1);
}

// Rebuilds the strip from the selected ship's square: clear, collect the ships, fill the slots
// from firstStacked_ on, then choose the buttons. Without a galaxy it returns before clearing,
// while without a selection or a map the strip ends up empty.
void classGameScreen::UpdateStackedShips() {
    if (!QueryGalaxy())
        return;
    ClearStackedShips();
    classStarship* selected = QuerySelectedShip();
    OVTileMap* map = GameScreenMap();
    if (selected && map) {
        map->FindShipsAt(selected->QueryPosition(), &stacked_, -1, 1);
        const int32_t count = static_cast<int32_t>(stacked_.size());
        // Ships may have left since the last scroll: with 5 ships and a first index of 8 no slot
        // would be filled, so the strip starts at 0 again.
        if (count < kSlots || firstStacked_ >= count)
            firstStacked_ = 0;
        bool alone = false, inFleet = false;
        // Stops at the end of the list: with seventeen ships and a first index of 8, slots 0 to 8
        // are filled and the rest stay hidden from the clearing.
        for (int32_t slot = 0; slot < kSlots && firstStacked_ + slot < count; ++slot) {
            classStarship* ship = stacked_[static_cast<size_t>(firstStacked_ + slot)];
            ModelMWin* window = QueryStackSlot(slot);
            if (!window)
                continue;
            window->SetToolTipText(ship->QueryName());
            window->Show();
            // SetModel gives 0 when the model was made.
            if (window->SetModel(ship->IsStarbase() ? "0ecobase" : ship->QueryModelName()) == 0)
                window->PlayAnimation("Icon24Trans", 2);
            // Tags count from 1, so slot 0 gives ShipDown1_BG or ShipBG1_BG. The longest,
            // ShipDown16_BG, needs 14 bytes with its terminator.
            char tag[16];
            std::snprintf(tag, sizeof tag, ship == selected ? "ShipDown%d_BG" : "ShipBG%d_BG", static_cast<int>(slot + 1));
            ShowSlotFace(window, tag);
        }
        // Looks at the whole stack, scrolled-off ships included. A mixed stack sets both marks,
        // and then both fleet buttons show.
        for (const classStarship* ship : stacked_)
            (ship->QueryFleet() == -1 ? alone : inFleet) = true;
        if (MWin* form = QueryControl(K::kFormFleet); form && alone)
            form->Show();
        if (MWin* dissolve = QueryControl(K::kBreakFleet); dissolve && inFleet)
            dissolve->Show();
        if (count > kSlots) {
            if (MWin* up = QueryControl(K::kShipsUp); up && firstStacked_ > 0)
                up->Show();
            if (MWin* down = QueryControl(K::kShipsDown); down && count - firstStacked_ >= kSlots)
                down->Show();
        }
    }
    // Outside the branch, so that a strip just emptied is updated as well.
    fields_.Update(&group_);
}

// A direction of 1 moves eight ships on and -1 eight back. The lower end is held here, the upper
// one in UpdateStackedShips.
void classGameScreen::ScrollStackedShips(int32_t direction) {
    firstStacked_ += direction * kPage;
    if (firstStacked_ < 0)
        firstStacked_ = 0;
    UpdateStackedShips();
}

void classGameScreen::ClickStackSlot(uint16_t key) {
    // With a first index of 8, the key of slot 8 means ship 16, the last of seventeen.
    const int32_t index = (key - K::kFirstStackSlot) + firstStacked_;
    if (stacked_.empty() || index < 0 || index >= static_cast<int32_t>(stacked_.size()))
        return;
    // Taken out of the list first, because selecting a ship refills stacked_.
    classStarship* ship = stacked_[static_cast<size_t>(index)];
    if (ship->QueryFleet() != -1)
        if (OVTileMap* map = GameScreenMap())
            map->LeaveFleet(ship);
    SelectShip(ship, 1);
}

// Form fleet (and the F key): the player's own ships only; a computer's ship gets the notice.
void classGameScreen::JoinFleet() {
    classStarship* ship = QuerySelectedShip();
    OVTileMap* map = GameScreenMap();
    if (!ship || !map)
        return;
    if (ship->QueryOwner() != 0) {
        PostEventMessage("Gfx\\Message_RobotNeutral.pcx", QueryUIString("Dialog", "NoAIFleets"), "", -1, -1, 0, 0);
        return;
    }
    if (ship->QueryFleet() == -1)
        map->JoinFleetAt(ship);
    else
        map->JoinFleet(ship);
    // Asked again after the join, since the ship may still be without a fleet; -1 must not reach
    // the fleet calls below.
    if (ship->QueryFleet() != -1) {
        map->CancelFleetDestination(ship->QueryFleet());
        std::vector<classStarship*> members;
        DebugMessageF("Game screen: %s sails in a fleet of %d ships.", ship->QueryName(),
                      int(map->QueryFleetMembers(ship->QueryFleet(), &members, 0)));
    }
    UpdateStackedShips();
}

// Break fleet (the button and the U key): the player dissolves only his own fleets, never a
// computer player's.
void classGameScreen::BreakFleet() {
    classStarship* ship = QuerySelectedShip();
    OVTileMap* map = GameScreenMap();
    if (!ship || !map || ship->QueryFleet() == -1 || ship->QueryOwner() != 0)
        return;
    map->DisbandFleet(ship->QueryFleet());
    UpdateStackedShips();
}
