// A clever major empire watches the human player's ships and starbases near its colonies: it
// complains through the trade screen about starbases next to its stars, warns about fleets at its
// border, grows wary (threatLevel), counts incursions into its sectors and at last goes to war.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/text_formatter.h"
#include "game/ai/ai_draw.h"
#include "game/ai/computer_players.h"
#include "game/ai/diplomacy_acts.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

using namespace diplomacy;

namespace {

// Watches the player in two stages. The first, entered by chance and skipped in a year with a
// recorded incident, samples colonies and counts the player's objects in their sectors through the
// ship index; the counts lead to talks, threat, warnings or war. The second walks the whole ship
// list for ships inside the empire's own sectors and keeps the incursion count. DiplomacyMemory
// carries the last object, year and sector between calls to hold back repeats, and both stages can
// raise the same incident count.
constexpr int32_t kMostThreat = 10;

int32_t Floor(double value) {
    return static_cast<int32_t>(std::floor(value));
}

// Route 0 counts as a route; only a negative number means none.
bool RunsRoute(const classStarship& ship) {
    return ship.QueryTradeRoute() >= 0;
}

// What one pass over a sector found of the player's: warships and troop ships, or the talk that
// ends the colony watch.
struct SectorCount {
    int32_t warships = 0;
    int32_t troopShips = 0;
    // Ends the scan of the sector and the remaining passes. It is also set when chance holds a
    // complaint back, so it does not prove that a talk was asked for.
    bool talked = false;
};

} // namespace

void AIP1::WatchPlayerBorders() {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = Player();
    const OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    const int32_t own = QueryIndex();
    const int32_t relation = QueryRelation(kPlayer);
    if (!galaxy || !player || !map || QueryClass() != kCivMajorEmpire || relation == kRelationAlliance ||
        relation == kRelationWar)
        return;
    const int32_t intelligence = QueryIntelligence();
    const int32_t year = galaxy->QueryYear();
    const bool translator = PlayerKnowsTranslator();
    // Standing counts the military share twice: 10 military and 20 economic give 40. s is this
    // empire's, p the player's.
    const int64_t s = 2 * int64_t(QueryMilitaryShare()) + QueryEconomicShare();
    const int64_t p = 2 * int64_t(player->QueryMilitaryShare()) + player->QueryEconomicShare();
    // Intelligence 40 draws below 252 + 200 = 452 and must reach 200 to go on, so cleverer empires
    // watch more often.
    int32_t k = DrawAIBelow(Floor(std::pow(static_cast<float>(intelligence), 1.5f)) + 200);
    // The division is in integers: 61 to 99 add 1, and 100 adds 4.
    if (intelligence > 60)
        k = Floor(k + std::pow(static_cast<float>(intelligence / 50), 2.0f));
    if (k < 200)
        return;
    const int32_t colonies = QueryColonyCount();
    // Ten colonies give 11 passes from intelligence 61, 6 from 41 and 3 below that.
    const int32_t passes = intelligence >= 61 ? colonies + 1 : intelligence >= 41 ? colonies / 2 + 1 : colonies / 5 + 1;
    DiplomacyMemory& memory = QueryDiplomacyMemory();
    // The year closes the sector stage until the next year; the serial lets a later scan recognise
    // the same object.
    auto recordIncident = [&](const classStarship& object) {
        memory.lastIncidentObject = object.QuerySerial();
        memory.lastIncidentYear = year;
    };

    if (memory.lastIncidentYear != year &&
        DrawAIBelow(Floor(std::pow(static_cast<float>(intelligence + 1), 1.1f) + 50)) > 15) {
        const classPlanet* previousPlanet = nullptr;
        int64_t previousSector = -1;
        for (int32_t pass = 0; pass < passes; ++pass) {
            const classPlanet* planet = PickRandomPlanet();
            if (!planet)
                break;
            const classStar* star = galaxy->QueryStar(planet->QueryStarIndex());
            if (!star)
                continue;
            const uint32_t sector = map->SectorKeyOf(star->QueryPosition());
            // Compares with the last colony examined only, so an earlier one can come up again. A
            // skipped pick still uses up its pass.
            if (planet == previousPlanet || int64_t(sector) == previousSector)
                continue;
            previousPlanet = planet;
            previousSector = sector;
            SectorCount count;
            auto [first, last] = map->QueryShipIndex().equal_range(sector);
            for (auto it = first; it != last && !count.talked; ++it) {
                auto* object = static_cast<classStarship*>(it->second);
                if (object->QueryOwner() != kPlayer || !object->IsActive())
                    continue;
                const classStarbase* base = object->QueryStarbase();
                const bool plainBase = base && base->QueryMiningLevel() == 0;
                if (plainBase && base->QueryAttackAssist() > 3) {
                    // The draw stays below intelligence + 1, so at 20 or less it cannot exceed 20
                    // and the demand gives way to the milder concern below.
                    if (DrawAIBelow(intelligence + 1) > 20 && p < s && player->QueryRelation(own) < 7) {
                        if (translator) {
                            AskPlayerToTalk(*this, kTalkStarbaseDemand, "a military starbase at its colony",
                                            object->QuerySerial());
                            recordIncident(*object);
                            count.talked = true;
                            continue;
                        }
                    } else if (object->QuerySerial() != memory.lastIncidentObject) {
                        // After an earlier incident with a serial from 1 to 5999, the concern is
                        // voiced only on a drawn 3; otherwise the watch ends here with nothing
                        // recorded.
                        if (memory.lastIncidentObject >= 1 && memory.lastIncidentObject <= 5999 &&
                            DrawAIBelow(10) != 3) {
                            count.talked = true;
                            continue;
                        }
                        if (translator) {
                            AskPlayerToTalk(*this, kTalkStarbaseConcern, "a starbase next to its colony",
                                            object->QuerySerial());
                            recordIncident(*object);
                            if (QueryRelation(kPlayer) >= 3)
                                WorsenRelation(kPlayer);
                            count.talked = true;
                            continue;
                        }
                    }
                }
                int64_t h = Floor(std::pow(static_cast<float>(intelligence), 1.45f)) + 200;
                if (intelligence > 50)
                    h *= 2;
                // Both factors apply above 60: intelligence 61 gives 587 * 2 * 10 = 11740, which
                // makes a draw above 250 very likely.
                if (intelligence > 60)
                    h *= 10;
                // Laxer than the military demand: with p = 100 an s of 81 is enough, although the
                // player stands higher.
                if (plainBase && base->QueryCulture() > 30 && DrawAIBelow(h + 1) > 250 && 0.8 * p < s &&
                    player->QueryRelation(own) < 7 && translator) {
                    AskPlayerToTalk(*this, kTalkStarbaseDemand2, "a culture starbase at its colony",
                                    object->QuerySerial());
                    recordIncident(*object);
                    count.talked = true;
                    continue;
                }
                // An object is counted once, so an armed troop ship that passes this test is a
                // warship here and not a troop ship.
                if (object->QueryHomeDistance() != 0 && object->QueryAttack() + object->QueryAttackAssist() > 8 &&
                    !RunsRoute(*object))
                    ++count.warships;
                else if (object->HasAbility(kShipTroops) && !RunsRoute(*object))
                    ++count.troopShips;
            }
            if (count.talked)
                break;
            const int32_t w = count.warships;
            const int32_t v = count.troopShips;
            int32_t h = DrawAIBelow(intelligence + 1) + 50;
            if (intelligence > 55)
                h *= 2;
            // Set by an earlier warning, so a sector that was just warned about is less likely to
            // be acted on again.
            if (int64_t(sector) == memory.lastIncidentSector)
                h /= 2;
            // One troop ship is enough to raise the threat, while warships must be at least two.
            // In quieter sectors it falls only on a drawn 1.
            if (w > 1 || v >= 1)
                SetThreatLevel(std::min(kMostThreat, QueryThreatLevel() + 1));
            else if (QueryThreatLevel() != 0 && DrawAIBelow(10) == 1)
                SetThreatLevel(QueryThreatLevel() - 1);
            // Only a halved h gets this low: with a draw of 31, (31 + 50) / 2 = 40 stops here.
            // Above intelligence 55 the doubling keeps it at 50 or more.
            if (h < 41)
                continue;
            // The first draw gives 1 to 5, so a single warship cannot add an incident and six are
            // sure to pass this half of the test.
            if (DrawAIBelow(5) + 1 < w && DrawAIBelow(intelligence + 1) > 30)
                SetBorderIncidents(kPlayer, QueryBorderIncidents(kPlayer) + 1);
            if (intelligence > 50 && QueryThreatLevel() > 2 && p < s && QueryRelation(kPlayer) <= 5 &&
                DrawAIBelow(12) == 4)
                diplomacy::DeclareWar(*this, *player, "the player's fleets at its border");
            int32_t column = 0, row = 0;
            OVTileMap::SplitSectorKey(sector, &column, &row);
            if (DrawAIBelow(intelligence + 1) > 30 && w > 5 && DrawAIBelow(20) == 1) {
                if (classStarship* guard = PickRandomWarship()) {
                    // Drawn in its own statement, because C++ does not fix the order in which
                    // arguments are evaluated; two draws inside the call could change places.
                    const int32_t x = column * kSquaresPerSector + DrawAIBelow(kSquaresPerSector);
                    guard->GoToSquare(x, row * kSquaresPerSector + DrawAIBelow(kSquaresPerSector));
                }
            }
            // The bar lies between 2 and 5, so it takes at least three troop ships, and six clear
            // it whatever is drawn.
            if (QueryRelation(kPlayer) < 4 && v > DrawAIBelow(4) + 2 && DrawAIBelow(intelligence + 1) > 30 &&
                2 * p < s) {
                diplomacy::DeclareWar(*this, *player, "the player's troop ships at its colonies");
                continue;
            }
            const bool massing = v >= 2 || w >= 6;
            // Read afresh, as the declaration of war above may have changed it.
            const int32_t now = QueryRelation(kPlayer);
            const bool talking = now >= 3 && now <= 7;
            // Texts 1 to 3 are for an empire that stands above the player, 4 to 6 for one below;
            // equal standing sends none.
            int32_t warning = 0;
            if (massing && DrawAIBelow(intelligence + 1) >= 31 && p < s && talking)
                warning = DrawAIBelow(3) + 1;
            else if (massing && DrawAIBelow(intelligence + 1) >= 21 && s < p && talking)
                warning = DrawAIBelow(3) + 4;
            if (warning == 0)
                continue;
            WorsenRelation(kPlayer);
            player->WorsenRelation(own);
            const std::string key = FormatText("StarShipBuildUp_%d", {warning});
            PostMessage(RacePicture(own), FormatText(DiplomacyText(key.c_str()).c_str(), {column, row}), RaceSound(own));
            memory.lastIncidentSector = sector;
        }
    }

    // The player's side of the relation, read only now because the sector stage may have worsened
    // it or started a war.
    const int32_t theirs = player->QueryRelation(own);
    if (theirs == kRelationWar || theirs > 7)
        return;
    int32_t troopShips = 0, warships = 0;
    for (classStarship* ship = map->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (ship->QueryOwner() != kPlayer || ship->IsDestroyed() || ship->IsInOrbit() ||
            galaxy->QuerySectorOwner(ship->QuerySectorX(), ship->QuerySectorY()) != own)
            continue;
        if (RunsRoute(*ship))
            continue;
        // Unlike in the sector scan, an armed troop ship counts in both totals here.
        if (ship->QueryAttack() > 5)
            ++warships;
        if (ship->HasAbility(kShipTroops))
            ++troopShips;
    }
    // Between the two tests the count stays as it is, for instance with one troop ship or with
    // five warships.
    if (troopShips > 2 || warships > 7)
        SetBorderIncidents(kPlayer, QueryBorderIncidents(kPlayer) + 1);
    else if (troopShips == 0 && warships < 3)
        SetBorderIncidents(kPlayer, 0);
    const int32_t incidents = QueryBorderIncidents(kPlayer);
    if (incidents == 3 && DrawAIBelow(intelligence + 1) < 50 && DrawAIBelow(20) == 1)
        PostMessage(RacePicture(own), FormatText(DiplomacyText("SmartAI_Warning").c_str(), {QueryName()}), "");
    // War needs six incidents and a player below nine tenths of this empire's strength. The count
    // then restarts at 1.
    if (incidents >= 6 && player->QueryMilitaryStrength() < 0.9 * QueryMilitaryStrength()) {
        diplomacy::DeclareWar(*this, *player, "too many incursions");
        PostMessage(RacePicture(own), FormatText(DiplomacyText("SmartAI_Attack").c_str(), {QueryName()}), RaceSound(own));
        SetBorderIncidents(kPlayer, 1);
    }
}
