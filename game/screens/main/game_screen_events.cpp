// The lower panel's event list: the human player's event log, newest on top. A click on a row
// goes to what the event concerns and takes the event off the log; a Shift range only clears the
// rows from the list.
#include "engine/core/debug_log.h"
#include "engine/shell/shell.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/empire/planet.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/list_box_entry.h"
#include "game/shell/game_screen_hooks.h"

namespace {

using K = GameScreenKey;
using M = GameScreenMode;

constexpr uint32_t kRowTextFlags = 0x800;
constexpr uint16_t kShiftHeld = 0x8000, kCtrlHeld = 0x4000;

} // namespace

EFListBox* classGameScreen::QueryEventList() {
    return dynamic_cast<EFListBox*>(QueryControl(K::kEventList));
}

void classGameScreen::UpdateEventList() {
    DebugTrace("Updating event list.\n");
    EFListBox* list = QueryEventList();
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    if (!list || !player)
        return;
    list->Clear();
    for (int32_t slot = 0; slot < kCivEventEntries; ++slot) {
        const CivEventEntry* entry = player->QueryEventEntry(slot);
        if (!entry || !entry->used || entry->kind < 0 || entry->kind > 7)
            continue;
        // The new row goes in at the top, so it is row 0 (the count it returns is one past the end);
        // a full list adds nothing, and then no old row is restyled.
        const uint16_t before = list->QueryEntryCount();
        if (list->AddEntryAtTop(entry->text, static_cast<uint32_t>(slot), 0) == before)
            continue;
        if (classListBoxEntry* row = list->QueryEntry(0)) {
            if (entry->kind >= 1 && entry->kind <= 7 && eventIcons_[entry->kind - 1] != 0xFFFF)
                row->SetIconSprites(eventIcons_[entry->kind - 1], 0, 0);
            row->SetTransparent();
            row->SetTextFlags(kRowTextFlags);
            row->Redraw();
        }
    }
    if (list->QueryEntryCount() > 0)
        list->ScrollToEntry(list->QueryEntry(0));
    list->UpdateScrollBar();
}

void classGameScreen::GoToSelectedEvent() {
    EFListBox* list = QueryEventList();
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    classListBoxEntry* row = list ? list->QuerySelectedEntry() : nullptr;
    if (!row || !player)
        return;
    const int32_t slot = static_cast<int32_t>(row->QueryKey());
    const CivEventEntry* entry = player->QueryEventEntry(slot);
    if (!entry)
        return;
    const classPlanet* planet = entry->place >= 0 ? galaxy->QueryPlanet(entry->place) : nullptr;
    classStar* star = planet ? galaxy->QueryStar(planet->QueryStarIndex()) : nullptr;
    if (star) {
        if (void (*open)(int32_t) = QueryGameScreenOpeners().planetScreen)
            open(planet->QueryIndex());
        else
            SetScreenMode(M::kPlanetData, 0, 1);
        const Vector3 at = classGalaxy::QueryMapLinks().QueryStarPosition(star);
        ScrollToIfNearEdge(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    } else if (entry->positionX >= 0.0f || entry->positionY >= 0.0f) {
        SetScreenMode(M::kMainMap, 0, 1);
        ScrollToIfNearEdge(static_cast<int32_t>(entry->positionX), static_cast<int32_t>(entry->positionY));
    }
    player->ReleaseEventEntry(slot);
    UpdateEventList();
}

// The place an event names is shown when it lies near the view's edge or off it; one well inside
// the view leaves the view where it is.
void classGameScreen::ScrollToIfNearEdge(int32_t x, int32_t y) {
    SectorMap* map = QuerySectorMap();
    if (map && map->SyncMapList()) {
        if (map->ScrollToIfNearEdge(x, y))
            mapMoved_ = 1;
        return;
    }
    BringIntoView(x, y);
}

uint32_t classGameScreen::HandleEventListMessage(uint16_t code) {
    EFListBox* list = QueryEventList();
    if (!list)
        return 1;
    mapMoved_ = 1;
    if (code == kEventListRangeSelected) {
        list->RemoveSelectedEntries();
        return 1;
    }
    ClosePanels();
    if ((QueryMouseKeyFlags() & (kShiftHeld | kCtrlHeld)) == 0 && list->QuerySelectedEntry())
        GoToSelectedEvent();
    return 1;
}
