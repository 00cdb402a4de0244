// The calendar step the user-interface thread takes once a month, with the United Planets cycle.
#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"

namespace {

constexpr const char* kUnitedPlanetsPicture = "gfx/UnitedPlanets_small.pcx";
// Kind of the player's event-log entry that records a United Planets notice.
constexpr int32_t kUnitedPlanetsLogKind = 4;

} // namespace

void classGalaxy::AdvanceMonth() {
    GalaxyMapLinks& links = QueryMapLinks();
    links.RebuildFog();
    // Colonies whose military production reached their project's cost build it.
    if (!firstMonth_) {
        for (classColony* colony : colonies_) {
            if (colony)
                colony->CompleteMilitaryProject();
        }
    }
    for (classCivilization* civilization : civilizations_) {
        if (civilization && !civilization->QueryEliminated())
            civilization->RecalcAbilities();
    }
    // A new or loaded game keeps its date on its first step.
    if (firstMonth_) {
        firstMonth_ = 0;
        SignalMonthAdvanced();
        return;
    }
    if (++month_ > 12) {
        month_ = 1;
        ++year_;
    }
    const int32_t cycle = (year_ - kFirstYear) % 4;
    if (cycle == 3 && month_ == 12) {
        classCivilization* player = FindCivilization(0);
        if (player && player->QueryUPMember() && PlayerKnowsMajorEmpire()) {
            EventMessage message;
            message.text = QueryGameText("UnitedPlanetsWin", "EventText");
            message.picture = kUnitedPlanetsPicture;
            PostEventMessage(message);
            player->AddEventLogText(message.text.c_str(), "blah", kUnitedPlanetsLogKind, kUnitedPlanetsPicture);
        }
    } else if (cycle == 0 && month_ == 1 && year_ > kFirstYear + 1) {
        upVoteDue_ = 1;
    }
    SignalMonthAdvanced();
}

int32_t classGalaxy::PlayerKnowsMajorEmpire() const {
    const classCivilization* player = FindCivilization(0);
    if (!player)
        return 0;
    for (int32_t i = 1; i <= 5; ++i) {
        const classCivilization* c = FindCivilization(i);
        if (c && !c->QueryEliminated() && player->QueryRelation(i) != 0)
            return 1;
    }
    return 0;
}

int32_t classGalaxy::QueryGameEra() const {
    if (year_ > 2220)
        return 4;
    if (year_ > 2200)
        return 3;
    if (year_ <= 2180)
        return 0;
    if (year_ <= 2190)
        return 1;
    const int32_t leader = FindLeadingCivilization();
    const classCivilization* c = FindCivilization(leader);
    return leader != 0 && c && c->QueryPowerShare() > 200 ? 6 : 2;
}
