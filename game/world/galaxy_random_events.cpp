/*
 * Rolls the galaxy's random events. RunRandomEvents builds one EventRoll and offers it the rows in
 * ascending number until a row returns kStop, so a low row can keep the later ones from being
 * rolled in that pass. A row tests its odds and conditions, changes civilizations, stars, planets
 * or ships through the galaxy, and shows a message. Events with several stages keep their stage in
 * the galaxy's game-setting words, which outlive the EventRoll. The draws come from one shared
 * source, so changing the order of tests in a condition changes what later rows draw.
 */
#include "game/world/galaxy_random_events.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_words.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/world/galaxy_generator.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/type_database.h"

namespace {

constexpr int32_t kPlayer = 0;
constexpr int32_t kFirstEventYear = 2185;
// Exclusive upper bound of the ability drawn in AbilityDrift and AbilityGain, which gives 0 to 27.
constexpr int32_t kBaseAbilities = 28;
constexpr int32_t kParadiseQuality = 35;
// NonAlignedWorlds and Revolution both found their civilization in this slot, so the two cannot
// exist side by side.
constexpr int32_t kLeagueSlot = 9;
constexpr int32_t kPirateSlot = 13;
constexpr int32_t kHostileFactionSlot = 10;
constexpr int32_t kHostileLeaderSlot = 11;
constexpr int32_t kMoralistSlot = 14;
constexpr int32_t kTerroristSlot = 12;
// NewMinorRace uses slots 20 to 29, directly below kReligiousSlot at 30. Raising kNewRaces would
// run into that slot.
constexpr int32_t kFirstNewRaceSlot = 20;
constexpr int32_t kNewRaces = 10;
constexpr int32_t kLeagueClass = 2;
constexpr int32_t kMinorRaceClass = 3;
constexpr int32_t kExtraMoves = 5;
constexpr const char* kLeaderPicture = "gfx/FoundCity01.pcx";
constexpr int32_t kReligiousSlot = 30;
constexpr int32_t kMonsterSlot = 17;
constexpr int32_t kLawMonsterPark = 13;
constexpr int32_t kLawPrison = 20;
constexpr int32_t kLuckAbility = 23;
constexpr int32_t kMostPrecursorShips = 100;
constexpr const char* kShipFoundPicture = "gfx/Ship_found.pcx";
constexpr const char* kPodsPicture = "gfx/event_pods.pcx";
constexpr const char* kDiscoveryPicture = "gfx/Juggernaut01.pcx";
constexpr const char* kCityPicture = "gfx/future_city.pcx";
constexpr const char* kStrikePicture = "gfx\\a_strike_force.pcx";

// kStop ends the pass. It does not simply mean "something happened": Miracle and Espionage change
// the game and still return kGoOn, while LuckyFind can return kStop without having changed
// anything.
enum : int { kGoOn = 0, kStop = 1 };

// One pass over the events. It keeps references to the galaxy and the draw source, so both must
// outlive it, and it carries the roll that row 33 hands to row 35.
class EventRoll {
public:
    EventRoll(classGalaxy& galaxy, const RandomDraw& draw) : galaxy_(galaxy), draw_(draw) {}

    int Run(int32_t row);

private:
    // Results are taken modulo a range and used as slots, squares or amounts, so the ranges given
    // in this code hold for draws that are not negative.
    int32_t Draw() { return draw_(); }
    // A chance of 1 in n: the draw modulo n is 0.
    int Chance(int32_t n) { return n > 0 && Draw() % n == 0 ? 1 : 0; }
    int32_t Year() const { return galaxy_.QueryYear(); }
    int32_t Difficulty() const { return int32_t(galaxy_.QueryAverageIntelligence()); }
    int32_t Word(int32_t word) const { return galaxy_.QueryGameSetting(word); }
    void SetWord(int32_t word, int32_t value) { galaxy_.SetGameSetting(word, value); }
    // Null both for a slot without a civilization and for an eliminated one. Callers also pass -1
    // for "none" and count on null coming back.
    classCivilization* Living(int32_t c) const {
        classCivilization* civilization = galaxy_.FindCivilization(c);
        return civilization && !civilization->QueryEliminated() ? civilization : nullptr;
    }
    static const char* Text(const char* key) { return QueryGameText("EventScreen", key); }
    void Show(const std::string& text, const char* picture, const char* sound = "") {
        galaxy_.ShowRandomEventMessage(text, picture, sound, 0);
    }
    static const char* PlanetName(const classPlanet* planet) { return planet ? planet->QueryName() : ""; }
    // The first civilization of 1..35 in slot order, other than `other`, that may start a war and
    // wins its 1 in 3; -1 for none.
    int32_t PickBelligerent(int32_t other);
    // The quarrel roll 0..range-1, halved after the last full year.
    int32_t RollQuarrel(int32_t range, int32_t lastFullYear);
    // Attacker and victim of a quarrel between two aliens; 0 when no pair was found.
    int PickQuarrel(classCivilization** attacker, classCivilization** victim);

    // A new ship of the type for the owner at square (x, y), held inside the map; null when it
    // could not be made.
    classStarship* NewShip(const char* type, int32_t owner, const char* name, int32_t x, int32_t y, classStar* home);
    // A square drawn over the whole map.
    void RandomSquare(int32_t* x, int32_t* y) {
        // The lower bound of 1 keeps the modulo from dividing by zero. The same width serves for
        // y, so the map is treated as a square.
        const int32_t width = std::max(galaxy_.QueryMapSquareWidth(), 1);
        *x = Draw() % width;
        *y = Draw() % width;
    }
    // A space shark of the monsters on a random square, stronger the longer the game has run.
    void ReleaseShark() {
        int32_t x = 0, y = 0;
        // The square is drawn before the ship is made, so two draws are used up even when no ship
        // results.
        RandomSquare(&x, &y);
        if (classStarship* ship = NewShip("SpaceShark", kMonsterSlot, "Space Shark", x, y, galaxy_.QueryStar(1))) {
            // The shark gains 3 hit points for each elapsed month.
            ship->SetBonusHitPoints(ship->QueryBonusHitPoints() + 3 * galaxy_.QueryElapsedMonths());
            // One level for every ten months, capped at 100: 250 months give 250 / 10 + 1 = 26,
            // and the cap is reached after 990 months.
            ship->SetExperienceLevel(std::min(galaxy_.QueryElapsedMonths() / 10 + 1, 100));
        }
    }
    // Clears the eliminated mark so that ships given to the slot belong to a living civilization.
    // A slot that has no civilization is left alone; none is created here.
    void Revive(int32_t slot) {
        if (classCivilization* c = galaxy_.FindCivilization(slot))
            c->SetEliminated(0);
    }
    // The star of a random planet of the civilization, or null.
    classStar* RandomStarOf(const classCivilization* c) const {
        // The star is found through a planet of the civilization, so the result is null when that
        // civilization has no planet to pick.
        const classPlanet* planet = c ? c->PickRandomPlanet() : nullptr;
        return planet ? galaxy_.QueryStar(planet->QueryStarIndex()) : nullptr;
    }

    // What a civilization founded by an event is given.
    struct Founding {
        // The name, race and description pointers are borrowed, so the caller's strings must live
        // until Found returns. `kind` matters only when the slot has no civilization yet, and a
        // null donor means that no techs are copied.
        int32_t slot;
        int32_t kind;
        const char* name;
        const char* race;
        int32_t civClass;
        const char* description;
        int32_t intelligence;
        int32_t alignment;
        int32_t treasury;
        const classCivilization* donor;
    };
    // The civilization of the slot made (or reused) and set up; null when it could not be made.
    classCivilization* Found(const Founding& founding);
    // A missing or eliminated civilization.
    int IsEmpty(int32_t slot) const { return Living(slot) == nullptr; }
    // Each star of `from` goes over to `to` with a chance of 1 in 3.
    void SplitStars(int32_t from, int32_t to);

    // A hostile power at war with every slot, bearing each a grudge of 10, and its fleet of
    // `count` ships on random squares.
    void UnleashHostilePower(classCivilization* power, const char* type, int32_t count, classStar* home);

    // The founded civilization's home: a free star settled by PlaceHomeColony with the planet
    // quality, given the base influence; null when no star is free.
    classStar* SettleHome(classCivilization* c, int32_t quality, int32_t influence);
    int DataDrivenEvent();
    int NonAlignedWorlds();
    int NewMinorRace();
    int Terrorists();
    // Word 9 goes back to 0 once the terrorists are gone; 1 when they were.
    int TerroristsGone();

    int AbilityDrift();
    int Miracle();
    int HostileLeader();
    int HostileFaction();
    int ReligiousOrder();
    int Revolution();
    int Moralists();
    int SpaceShark();
    int Breakout(int32_t law, int32_t chance, int32_t slot, const char* type, const char* name, const char* key,
                 const char* picture, const char* sound);
    int LuckyFind();
    int Precursors(int32_t row);
    int Pirates();
    int AbilityGain();
    int ComeBack();
    int ParadisePlanet();
    int Espionage();
    int NativeCulture();
    int Discovery(int32_t word, int32_t chance, const char* key);
    int Alternating(int32_t word, int32_t offChance, const char* offKey, int32_t onChance, int32_t firstYear,
                    int32_t excluded, const char* onKey, const char* picture);
    int AlienAssassination();
    int HumanAssassination();
    int AlienInsult();
    int HumanInsult();
    int PopulationBoom();

    classGalaxy& galaxy_;
    const RandomDraw& draw_;
    // The quarrel roll of row 33, which row 35 reads again; -1 before it was drawn.
    int32_t insultRoll_ = -1;
};

// The order of the cases has no meaning; the caller's row number decides. A number without a case,
// such as 0, does nothing and lets the pass go on.
int EventRoll::Run(int32_t row) {
    switch (row) {
    case 1: return DataDrivenEvent();
    case 2: return AbilityDrift();
    case 3: return AbilityGain();
    case 4: return SpaceShark();
    case 5:
        return Breakout(kLawMonsterPark, 100, kMonsterSlot, "SpaceShark", "Rogue Creature", "MonsterParkBreakout",
                        "gfx/event1.pcx", "arise");
    case 6:
        return Breakout(kLawPrison, 150, kPirateSlot, "BattleCruiser", "Prison Cruiser", "PrisonBreakout",
                        "gfx/Conquered.pcx", "");
    case 7: return ComeBack();
    case 8: return ParadisePlanet();
    case 11: return Miracle();
    case 15: return NonAlignedWorlds();
    case 16: return NewMinorRace();
    case 17: return ReligiousOrder();
    case 18: return Terrorists();
    case 28: return HostileFaction();
    case 29: return Revolution();
    case 35: return Moralists();
    case 9: return Espionage();
    case 10: return NativeCulture();
    case 12: return Discovery(kEventUltraDrive, 1700, "Event_UltraDrive");
    case 13: return Discovery(kEventResearchBreakthrough, 1700, "Event_Omnicron");
    case 14: return Discovery(kEventHyperSensors, 1200, "Event_HyperSensors");
    case 19: return HostileLeader();
    case 20: return LuckyFind();
    case 21:
    case 22: return Precursors(row);
    case 23: return Pirates();
    case 24:
        // The boom starts with 1 in 200 from 2191 on and ends with 1 in 46. It and the recession
        // of row 25 name each other as the excluded word, as the two words of rows 26 and 27 do.
        return Alternating(kEventBoom, 46, "Event_BoomEconomy_2", 200, 2191, kEventRecession, "Event_BoomEconomy_1",
                           kCityPicture);
    case 25:
        return Alternating(kEventRecession, 20, "Event_Recession_2", 300, 2196, kEventBoom, "Event_Recession_1",
                           kCityPicture);
    case 26:
        return Alternating(kEventXenophobia, 44, "Event_Xenophobia_2", 300, 2186, kEventXenophilia,
                           "Event_Xenophobia_1", kCityPicture);
    case 27:
        return Alternating(kEventXenophilia, 34, "Event_Xenophile_2", 400, 2186, kEventXenophobia,
                           "Event_Xenophile_1", kCityPicture);
    case 30: return AlienAssassination();
    case 31: return HumanAssassination();
    case 32: return AlienInsult();
    case 33: return HumanInsult();
    case 34: return PopulationBoom();
    default: return kGoOn;
    }
}

classCivilization* EventRoll::Found(const Founding& f) {
    classCivilization* c = galaxy_.FindCivilization(f.slot);
    // A civilization already in the slot, living or eliminated, is reused, and the setters below
    // overwrite its identity.
    if (!c)
        c = galaxy_.CreateCivilization(f.name, f.slot, f.kind, f.description);
    if (!c)
        return nullptr;
    c->InitStatistics();
    c->SetName(f.name);
    c->SetLeaderName(f.race);
    c->SetClass(f.civClass);
    c->SetDescription(f.description);
    c->SetIntelligence(f.intelligence);
    c->SetAlignment(f.alignment);
    c->SetTreasury(f.treasury);
    if (f.donor)
        c->CopyTechsOf(f.donor);
    // Needed for a reused slot, whose former civilization may have been eliminated; without it
    // Living would go on treating the slot as empty.
    c->SetEliminated(0);
    return c;
}

// An event type of the rules' random events for the player's home planet, in the random-event
// window.
int EventRoll::DataDrivenEvent() {
    // This row returns kGoOn in each case, so a data-driven event does not use up the pass and
    // another event may follow it.
    if (!Chance(50))
        return kGoOn;
    classEventType* type = galaxy_.QueryTypes().PickRandomEventType(1);
    const classCivilization* player = galaxy_.FindCivilization(kPlayer);
    classPlanet* home = player ? player->QueryHomePlanet() : nullptr;
    if (!type || !home)
        return kGoOn;
    DebugMessage("Random Event: Data Driven Event");
    // The window is optional: when none is supplied, the picked event type is dropped without
    // effect.
    if (RandomEventWindow window = QueryRandomEventWindow())
        window(type, home);
    return kGoOn;
}

classStar* EventRoll::SettleHome(classCivilization* c, int32_t quality, int32_t influence) {
    classStar* home = c->PlaceHomeColony(quality);
    if (home)
        home->SetInfluenceBase(influence);
    return home;
}

// Planet name of a founded civilization's home star.
const char* HomePlanetName(const classStar* home) {
    // Uses the planet in slot 0 of the star, and gives an empty string when the star, the galaxy
    // or the planet is missing, so the result can go straight into a message.
    const classGalaxy* galaxy = QueryGalaxy();
    const classPlanet* planet = home && galaxy ? galaxy->QueryPlanet(home->QueryPlanetSlot(0)) : nullptr;
    return planet ? planet->QueryName() : "";
}

// Has two halves. With a living civilization in the league slot, it either turns rebels into the
// league or moves one discontented star over to it. With the slot empty, it tries to found the
// league.
int EventRoll::NonAlignedWorlds() {
    // Both halves share this 1 in 20. Founding must also pass 1 in 105 further down, which makes
    // it 1 in 2100 for each call.
    if (!Chance(20) || Difficulty() <= 10)
        return kGoOn;
    DebugMessage("Random Event: Non-Aligned Worlds Attempt");
    if (classCivilization* league = Living(kLeagueSlot)) {
        DebugMessage("Random Event: Non Aligned 2");
        // Revolution founds its rebels in this same slot with class 1. Changing class and name
        // turns them into the league, and the next call then takes the path below.
        if (league->QueryClass() == 1) {
            league->SetClass(kLeagueClass);
            league->SetName(Text("NewCiv_11"));
            Show(Text("Event_League_4"), kDiscoveryPicture);
            return kStop;
        }
        DebugMessage("Random Event: non aligned 3");
        // The search begins at star 5, so the first five slots are never taken over. The first
        // populated star of another owner with approval below 30 changes sides, and one star at
        // most does so in a call.
        for (int32_t slot = 5; slot < kMaxStars; ++slot) {
            classStar* star = galaxy_.QueryStar(slot);
            if (!star || star->IsDestroyed() || star->QueryOwner() == kLeagueSlot || star->QueryPopulation() == 0 ||
                star->QueryApproval() >= 30)
                continue;
            // Owner and name are read before the change, because afterwards the star would report
            // the league as its owner and the message could not name the loser.
            const int32_t owner = star->QueryOwner();
            const classCivilization* was = galaxy_.FindCivilization(owner);
            const std::string starName = star->QueryName();
            star->ChangeOwner(kLeagueSlot, 0, 1, -1);
            if (owner == kPlayer)
                Show(FormatText(Text("Event_League_3"), {starName.c_str()}), kDiscoveryPicture);
            else
                Show(FormatText(Text("Event_League_2"), {starName.c_str(), was ? was->QueryName() : ""}),
                     kDiscoveryPicture);
            return kStop;
        }
        return kGoOn;
    }
    if (!Chance(105))
        return kGoOn;
    // Intelligence falls in 40 to 69 and alignment in 1 to 100. The league takes its techs from
    // the civilization that is leading at this moment.
    const int32_t intelligence = Draw() % 30 + 40;
    const int32_t alignment = Draw() % 100 + 1;
    classCivilization* league = Found({kLeagueSlot, 7, Text("NewCiv_11"), "Teluk", kLeagueClass,
                                       Text("League_Description"), intelligence, alignment, 5000,
                                       galaxy_.FindCivilization(galaxy_.FindLeadingCivilization())});
    if (!league)
        return kGoOn;
    league->SetBaseAbility(16, 100);
    league->SetBaseAbility(12, 200);
    classStar* home = SettleHome(league, 20, 25);
    // Without a home star the pass ends with no message, although the league has already been set
    // up in its slot.
    if (!home)
        return kStop;
    // The founding is announced only if the home star really belongs to the league.
    if (home->QueryOwner() != kLeagueSlot)
        return kGoOn;
    Show(FormatText(Text("Event_League_1"), {league->QueryName(), HomePlanetName(home)}), kDiscoveryPicture);
    return kStop;
}

int EventRoll::NewMinorRace() {
    const int32_t sectors = galaxy_.QuerySectorsPerSide();
    // Larger galaxies get new races more often: 20 sectors per side give 1 in 340, and from 50
    // sectors upwards the odds stay at 1 in 100.
    if (!Chance(std::max(500 - 8 * sectors, 100)))
        return kGoOn;
    const int32_t r = Draw() % kNewRaces;
    // One draw selects both slot and texts: r = 0 means slot 20 with NewCiv_1, r = 9 means slot 29
    // with NewCiv_10.
    const int32_t slot = kFirstNewRaceSlot + r;
    // A race once in the game keeps its slot after its end: founding there would bring it back
    // with its old relations, tallies and records.
    if (galaxy_.FindCivilization(slot))
        return kGoOn;
    const std::string name = Text(FormatText("NewCiv_%d", {r + 1}).c_str());
    const std::string description = Text(FormatText("NewCiv_Description_%d", {r + 1}).c_str());
    const int32_t intelligence = Draw() % 30 + 1;
    const int32_t alignment = Draw() % 100 + 1;
    classCivilization* race = Found({slot, 5, name.c_str(), name.c_str(), kMinorRaceClass, description.c_str(),
                                     intelligence, alignment, 500, galaxy_.FindCivilization(kPlayer)});
    if (!race)
        return kGoOn;
    race->SetBaseAbility(8, 200);
    classStar* home = SettleHome(race, 16, 15);
    if (!home)
        return kStop;
    if (home->QueryOwner() != slot)
        return kGoOn;
    Show(FormatText(Text("EVENT_NewCivilization"), {race->QueryName(), HomePlanetName(home)}), kDiscoveryPicture);
    return kStop;
}

// Works as a test and as the closing step of the event: when the slot is empty it shows the
// message and clears the word, so Terrorists can start anew in a later pass.
int EventRoll::TerroristsGone() {
    if (!IsEmpty(kTerroristSlot))
        return 0;
    const classCivilization* terrorists = galaxy_.FindCivilization(kTerroristSlot);
    Show(FormatText(Text("EVENT_Quessa_Dead"), {terrorists ? terrorists->QueryName() : ""}), kDiscoveryPicture);
    SetWord(kEventTerrorists, 0);
    return 1;
}

// The event word holds the stage: 0 is idle, 1 means the terrorists are founded and strike
// planets, and 2 means they release sharks. The last two stages go on until TerroristsGone finds
// the slot empty.
int EventRoll::Terrorists() {
    const int32_t word = Word(kEventTerrorists);
    if (word == 0) {
        if (!Chance(800) || Year() <= 2190 || Difficulty() <= 40 || !IsEmpty(kTerroristSlot))
            return kGoOn;
        // The word is set before the founding. If that fails, the next call finds the slot empty
        // and TerroristsGone sets the word back to 0.
        SetWord(kEventTerrorists, 1);
        const std::string name = Text(FormatText("%dTerrorist", {Draw() % 3 + 1}).c_str());
        const int32_t intelligence = Draw() % 100;
        classCivilization* terrorists = Found({kTerroristSlot, 5, name.c_str(), name.c_str(), kMinorRaceClass,
                                               Text("Description_Terrorist"), intelligence, 1, 1000,
                                               galaxy_.FindCivilization(kPlayer)});
        if (!terrorists)
            return kStop;
        terrorists->SetBaseAbility(8, 200);
        SettleHome(terrorists, 16, 20);
        Show(FormatText(Text("EVENT_Quessa_1"), {terrorists->QueryName()}), kDiscoveryPicture);
        return kStop;
    }
    const classCivilization* terrorists = galaxy_.FindCivilization(kTerroristSlot);
    const std::string name = terrorists ? terrorists->QueryName() : "";
    if (word == 1) {
        // The end of the terrorists is checked before the 1 in 40, so it is reported on the first
        // call after their fall and not delayed by the odds.
        if (TerroristsGone() || !Chance(40))
            return kGoOn;
        // The target is one of slots 0 to 5, so the player can be hit too. An empty or eliminated
        // slot lets the pass go on.
        classCivilization* c = Living(Draw() % 6);
        classPlanet* planet = c ? c->PickRandomPlanet() : nullptr;
        const classStar* star = planet ? galaxy_.QueryStar(planet->QueryStarIndex()) : nullptr;
        if (!star)
            return kGoOn;
        // Only a planet whose star lies within a distance below 3 of the terrorists is struck, and
        // its quality is then set to 10 whatever it was before.
        if (galaxy_.QueryRangeDistance(kTerroristSlot, star->QuerySectorX(), star->QuerySectorY()) < 3) {
            planet->SetQuality(10);
            Show(FormatText(Text("EVENT_Quessa_2"),
                            {planet->QueryName(), name.c_str(), c->QueryName(), planet->QueryName(), name.c_str()}),
                 "gfx/Event_supernova.pcx");
        }
        // Rolled whether or not the planet was in reach. The civilization drawn above declares
        // war, and from the next call on the event is in stage 2.
        if (Chance(10)) {
            SetWord(kEventTerrorists, 2);
            c->DeclareWar(kTerroristSlot);
        }
        return kStop;
    }
    if (TerroristsGone() || !Chance(30))
        return kGoOn;
    // The sharks belong to the monster slot, which may have been eliminated, so it is revived
    // before the three are placed. The word stays at 2, so this can happen again.
    Revive(kMonsterSlot);
    for (int32_t n = 0; n < 3; ++n)
        ReleaseShark();
    Show(FormatText(Text("EVENT_Quessa_3"), {name.c_str(), name.c_str()}), kDiscoveryPicture);
    return kStop;
}

void EventRoll::SplitStars(int32_t from, int32_t to) {
    for (int32_t slot = 0; slot < kMaxStars; ++slot) {
        classStar* star = galaxy_.QueryStar(slot);
        // The chance is tested last, so only stars of the old owner use up a draw. By luck none of
        // them may go over, or all.
        if (star && !star->IsDestroyed() && star->QueryOwner() == from && Chance(3))
            star->ChangeOwner(to, 0, 1, -1);
    }
}

// The power must already be founded. `home` may be null, as when HostileFaction finds no star; the
// ships are then made without a home star.
void EventRoll::UnleashHostilePower(classCivilization* power, const char* type, int32_t count, classStar* home) {
    for (int32_t i = 0; i < kMaxCivilizations; ++i) {
        power->DeclareWar(i);
        power->SetGrudge(i, 10.0f);
    }
    power->SetAlignment(1);
    power->SetTreasury(150000);
    for (int32_t n = 0; n < count; ++n) {
        // The name is one of three texts, numbered 0 to 2, so ships of one fleet can share a name.
        const std::string key = FormatText("ShipName_Castrel_%d", {Draw() % 3});
        const std::string name = Text(key.c_str());
        int32_t x = 0, y = 0;
        RandomSquare(&x, &y);
        // A ship that could not be made is skipped, so `count` is an upper limit for the fleet.
        if (classStarship* ship = NewShip(type, power->QueryIndex(), name.c_str(), x, y, home))
            ship->SetMovesLeft(ship->QueryMovesLeft() + kExtraMoves);
    }
}

// One word carries three meanings: 0 is idle, -1 means the leader's power is in the open, and any
// other value is the index of the planet where the event is waiting to break out.
int EventRoll::HostileLeader() {
    const int32_t word = Word(kEventHostileLeader);
    if (word == 0) {
        if (Year() <= 2210 || !Chance(6000) || Difficulty() <= 50)
            return kGoOn;
        const classCivilization* player = Living(kPlayer);
        const classPlanet* planet = player ? player->PickRandomPlanet() : nullptr;
        // Index 0 cannot be stored, since 0 in the word means idle. It is treated like having no
        // planet: no message appears and the word stays 0, but the pass still ends.
        const int32_t index = planet ? planet->QueryIndex() : 0;
        SetWord(kEventHostileLeader, index);
        if (index != 0)
            Show(FormatText(Text("Event_Corvath_1"), {planet->QueryName()}), kLeaderPicture);
        return kStop;
    }
    if (word == -1) {
        // The power is still alive, so nothing new starts. Once its slot is empty, the word
        // returns to 0 and the event can begin again.
        if (!IsEmpty(kHostileLeaderSlot))
            return kGoOn;
        SetWord(kEventHostileLeader, 0);
        Show(Text("Event_Corvath_3"), kLeaderPicture);
        return kStop;
    }
    if (!Chance(20))
        return kGoOn;
    const classPlanet* planet = galaxy_.QueryPlanet(word);
    const classColony* colony = planet ? planet->QueryColony() : nullptr;
    classStar* star = planet ? galaxy_.QueryStar(planet->QueryStarIndex()) : nullptr;
    // The planet must still be a populated colony of the player. If it is not, the word is kept,
    // and the test is repeated whenever the 1 in 20 succeeds again.
    if (!colony || !star || colony->QueryOwner() != kPlayer || colony->QueryPopulation() == 0)
        return kGoOn;
    // From here on the word no longer holds the planet's index; the rest of this call works with
    // the pointers already fetched.
    SetWord(kEventHostileLeader, -1);
    classCivilization* corvath = Found({kHostileLeaderSlot, 7, "Corvath", "Corvath", 2, Text("Corvath_Description"),
                                        300, 1, 150000, galaxy_.FindCivilization(kPlayer)});
    if (!corvath)
        return kStop;
    corvath->SetBaseAbility(1, 200);
    star->ChangeOwner(kHostileLeaderSlot, 0, 1, -1);
    // Two ships, and one more for every 300 full months: 700 months give 2 + 2 = 4.
    UnleashHostilePower(corvath, "Overlord", 2 + galaxy_.QueryElapsedMonths() / 300, star);
    Show(FormatText(Text("Event_Corvath_2"), {planet->QueryName()}), kLeaderPicture);
    return kStop;
}

// The word moves from 0 to 1 to 2 and back to 0. The first two steps only show messages; in the
// last one the faction either appears or is foiled by the player's espionage.
int EventRoll::HostileFaction() {
    const int32_t word = Word(kEventHostileFaction);
    if (word == 0) {
        if (!Chance(3800) || Year() <= 2205 || Difficulty() <= 40)
            return kGoOn;
        SetWord(kEventHostileFaction, 1);
        Show(Text("Event_DarkCastrel_1"), kCityPicture);
        return kStop;
    }
    if (word == 1) {
        if (!Chance(20))
            return kGoOn;
        SetWord(kEventHostileFaction, 2);
        Show(Text("Event_DarkCastrel_2"), kCityPicture);
        return kStop;
    }
    if (!Chance(20))
        return kGoOn;
    // The target is one of slots 1 to 5. If that civilization is not living, the word stays at 2
    // and a later call draws again.
    const int32_t index = Draw() % 5 + 1;
    const classCivilization* target = Living(index);
    const classCivilization* player = Living(kPlayer);
    if (!target || !player)
        return kGoOn;
    // With 900 or more espionage points on the target, the player foils the plot: the event goes
    // back to idle and no faction is founded.
    if (player->QueryEspionagePoints(index) > 899) {
        SetWord(kEventHostileFaction, 0);
        Show(Text("Event_DarkCastrel_4"), kCityPicture);
        return kStop;
    }
    const classPlanet* planet = target->PickRandomPlanet();
    classStar* star = planet ? galaxy_.QueryStar(planet->QueryStarIndex()) : nullptr;
    classCivilization* regents = Found({kHostileFactionSlot, 1, "Hollow Regents", "Tesk", 3,
                                        Text("HollowRegent_Description"), 300, 1, 150000, player});
    if (!regents)
        return kGoOn;
    regents->SetBaseAbility(1, 200);
    // A target without a planet gives no star. The faction and its fleet still appear, but then
    // take no star over.
    if (star)
        star->ChangeOwner(kHostileFactionSlot, 0, 1, -1);
    // One ship for every 30 full months, so 300 months give 10.
    UnleashHostilePower(regents, "Ranger", galaxy_.QueryElapsedMonths() / 30, star);
    Show(FormatText(Text("Event_DarkCastrel_3"), {PlanetName(planet)}), kStrikePicture, "War");
    SetWord(kEventHostileFaction, 0);
    return kStop;
}

int EventRoll::Miracle() {
    // RunRandomEvents already returns before kFirstEventYear, so this year test matters only when
    // the row is run alone through RunRandomEventRow.
    if (Year() <= 2180 || !Chance(530) || Difficulty() <= 30)
        return kGoOn;
    const int32_t index = Draw() % 6;
    const classCivilization* c = Living(index);
    // The leading civilization is left out, so the gain goes to one that is behind.
    if (!c || index == galaxy_.FindLeadingCivilization())
        return kGoOn;
    classStar* star = RandomStarOf(c);
    if (!star)
        return kGoOn;
    const int32_t gain = Draw() % 14 + 3;
    // The second draw is made only when the player was not picked. Another civilization gets the
    // wide form in 6 of 10 cases.
    const int wide = index != kPlayer && Draw() % 10 < 6;
    // A reach of 2 covers a square of 5 by 5 sectors around the star; a reach of 0 covers only the
    // star's own sector.
    const int32_t reach = wide ? 2 : 0;
    for (int32_t slot = 0; slot < kMaxStars; ++slot) {
        classStar* other = galaxy_.QueryStar(slot);
        if (!other || std::abs(other->QuerySectorX() - star->QuerySectorX()) > reach ||
            std::abs(other->QuerySectorY() - star->QuerySectorY()) > reach)
            continue;
        // Only planets not yet colonized improve, by 3 to 16 points. Anyone's stars in reach
        // count, not just those of the picked civilization.
        for (int32_t i = 0; i < classStar::kPlanetSlots; ++i)
            if (classPlanet* planet = other->QueryPlanet(i); planet && !planet->QueryColonized())
                planet->SetQuality(int32_t(planet->QueryQuality()) + gain);
    }
    if (index == kPlayer)
        Show(FormatText(Text("Miracle_2"), {star->QueryName(), gain}), kPodsPicture);
    else
        Show(FormatText(Text(wide ? "Miracle_1" : "Miracle_3"), {c->QueryName(), star->QueryName(), gain}),
             kPodsPicture);
    DebugMessage("Random Event: Miracles");
    return kGoOn;
}

int EventRoll::ReligiousOrder() {
    if (!Chance(800) || Difficulty() <= 40 || !IsEmpty(kReligiousSlot))
        return kGoOn;
    const char* name = Text("Religion_Civ");
    classCivilization* order = Found({kReligiousSlot, 5, name, name, 3, Text("Religion_Description"), Draw() % 100,
                                      100, 1000, galaxy_.FindCivilization(kPlayer)});
    if (!order)
        return kGoOn;
    order->SetBaseAbility(8, 200);
    int changed = 0;
    int playerLost = 0;
    // The number of attempts grows with the root of the map size: 20 sectors per side give 4. Each
    // attempt draws a civilization afresh, so the same one can lose several stars.
    const int32_t turns = int32_t(std::sqrt(double(galaxy_.QuerySectorsPerSide())));
    for (int32_t n = 0; n < turns; ++n) {
        const int32_t index = Draw() % 6;
        const classCivilization* c = Living(index);
        // Only civilizations with an alignment below 40 lose stars; an attempt that hits any other
        // is spent without effect.
        if (!c || c->QueryAlignment() >= 40)
            continue;
        if (classStar* star = RandomStarOf(c)) {
            star->ChangeOwner(kReligiousSlot, 0, 1, -1);
            changed = 1;
            // Once set, this stays set, so a loss by the player selects the player's message even
            // when other civilizations lost stars as well.
            playerLost |= index == kPlayer;
        }
    }
    if (changed)
        Show(FormatText(Text(playerLost ? "Event_EvilMustDie_1" : "Event_EvilMustDie_2"), {order->QueryName()}),
             kDiscoveryPicture);
    return kGoOn;
}

int EventRoll::Revolution() {
    static const char* const kNames[6] = {"Terran Confederacy", "Vorlash Federation", "Pherosi Republic",
                                          "Free Quorins",       "Brelith Imperium",   "Ulvari Empire"};
    // The rebels need the league slot, so no revolution can happen while the league or earlier
    // rebels are alive.
    if (!IsEmpty(kLeagueSlot))
        return kGoOn;
    for (int32_t index = 0; index < 6; ++index) {
        classCivilization* c = Living(index);
        if (!c || c->QueryPopulation() <= 0)
            continue;
        // Adding 1 makes approval 18 the highest that still qualifies. The odds worsen with
        // approval: 0 gives 1 in 10, and 18 gives 1 in 100.
        const int32_t a = c->QueryAverageApproval() + 1;
        if (a >= 20 || !Chance(5 * a + 5))
            continue;
        const std::string description = FormatText(
            "The %s was formed in %lu when it's ancestors decided to take radical steps towards a better future.  "
            "They've since been able to form a stable government, build a military fleet, and support it's "
            "people without falter.",
            {kNames[index], static_cast<unsigned long>(Year())});
        // The civilization they break away from is also the donor, so the rebels start with its
        // techs. Class 1 is what NonAlignedWorlds later recognizes them by.
        classCivilization* rebels =
            Found({kLeagueSlot, 1, kNames[index], "Pellam", 1, description.c_str(), 200, 0, 5000, c});
        if (!rebels)
            return kGoOn;
        rebels->SetBaseAbility(1, 200);
        SplitStars(index, kLeagueSlot);
        // Replaces the 0 passed at founding with 1 to 100. The draw comes after those of
        // SplitStars, so moving it would shift the results of both.
        rebels->SetAlignment(Draw() % 100 + 1);
        // The old empire's treasury is set to this amount, not raised by it, so a richer one loses
        // money.
        c->SetTreasury(10000);
        Show(FormatText(QueryGameText("MilitaryNews", "RevolutionNews"), {c->QueryName(), c->QueryName(), kNames[index]}),
             kStrikePicture);
        return kStop;
    }
    return kGoOn;
}

int EventRoll::Moralists() {
    static const char* const kNames[6] = {"Terran Theocracy", "Vorlash Peace Federation", "Holy Light",
                                          "Quorin Theocracy", "Brelith Righteous",        "Ulvari Empire"};
    // In a full pass row 33 has already rolled, and its value is used again. Row 33 acts on 40 and
    // this row on 3, so the two do not fire together. When the row is run alone, insultRoll_ is -1
    // and a roll is made here.
    int32_t g = insultRoll_ >= 0 ? insultRoll_ : RollQuarrel(1000, 2250);
    // After 2200 there is a 1 in 1000 chance of one more halving, which turns a 6 or 7 into the
    // needed 3.
    if (Year() > 2200 && Chance(1000))
        g /= 2;
    if (g != 3 || Difficulty() <= 10 || !IsEmpty(kMoralistSlot))
        return kGoOn;
    for (int32_t index = 0; index < 6; ++index) {
        classCivilization* c = Living(index);
        // A missing, eliminated or unpopulated civilization is given 100, which the next test
        // rejects.
        const int32_t alignment = c && c->QueryPopulation() > 0 ? c->QueryAlignment() : 100;
        // The lower the alignment, the likelier the uprising: 1 gives 1 in 320, and 39 gives 1 in
        // 700. At most one civilization is split in a call.
        if (alignment >= 40 || !Chance(10 * alignment + 310))
            continue;
        classCivilization* moralists = Found({kMoralistSlot, 1, kNames[index], "Pellam", 1,
                                              QueryGameText("CivDescriptions", "Moralists"), 100, 100, 5000, c});
        if (!moralists)
            return kGoOn;
        moralists->SetBaseAbility(1, 100);
        SplitStars(index, kMoralistSlot);
        c->SetTreasury(c->QueryTreasury() + 500);
        if (index == kPlayer)
            Show(Text("Event_MoralUprising_Human"), kStrikePicture);
        else
            Show(FormatText(Text("Event_MoralUprising_Foreign"), {c->QueryName(), kNames[index]}), kStrikePicture);
        return kStop;
    }
    return kGoOn;
}

classStarship* EventRoll::NewShip(const char* type, int32_t owner, const char* name, int32_t x, int32_t y,
                                  classStar* home) {
    // The map is checked before the ship is created, so no ship is left behind without a place. A
    // width or height of 0 would also make the upper clamp bound fall below the lower one.
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    if (!map || map->QueryWidth() <= 0 || map->QueryHeight() <= 0)
        return nullptr;
    classStarship* ship = CreateShipOfType(galaxy_, type, owner);
    if (!ship)
        return nullptr;
    ship->SetName(name);
    // Callers may ask for a square next to a star without checking the border: on a map of width
    // 50, x = 50 becomes 49.
    ship->PlaceAtSquare(std::clamp(x, 0, map->QueryWidth() - 1), std::clamp(y, 0, map->QueryHeight() - 1));
    map->AddShip(ship);
    ship->SetAIRole(2);
    ship->SetHomeStar(home);
    return ship;
}

int EventRoll::SpaceShark() {
    if (Year() <= 2195 || Difficulty() <= 30 || !Chance(1000))
        return kGoOn;
    // The monster slot may be marked as eliminated, so it is revived before it receives a ship.
    Revive(kMonsterSlot);
    ReleaseShark();
    EventMessage message;
    message.text = Text("Event_Monster");
    message.picture = "gfx/event1.pcx";
    message.sound = "arise";
    PostEventMessage(std::move(message));
    return kStop;
}

// Three ships break out beside the star of the planet a United Planets law names, and the law
// ends.
int EventRoll::Breakout(int32_t law, int32_t chance, int32_t slot, const char* type, const char* name,
                        const char* key, const char* picture, const char* sound) {
    UPResolution* resolution = galaxy_.QueryLaw(law);
    // The odds are rolled only while the law is in force, so without the law this row uses no
    // draw.
    if (!resolution || !resolution->inForce || !Chance(chance))
        return kGoOn;
    if (law == kLawMonsterPark && Difficulty() <= 30)
        return kGoOn;
    // The law's parameter is the index of the planet concerned. If the planet or its star is not
    // found, the law stays in force.
    const classPlanet* planet = galaxy_.QueryPlanet(resolution->parameter);
    classStar* star = planet ? galaxy_.QueryStar(planet->QueryStarIndex()) : nullptr;
    if (!star)
        return kGoOn;
    Revive(slot);
    const int32_t elapsed = galaxy_.QueryElapsedMonths();
    const int32_t x = star->QueryTileX();
    const int32_t y = star->QueryTileY();
    // The ships appear to the left of the star, at y + 1, and to its right. NewShip clamps these
    // squares at the map border.
    const int32_t squares[3][2] = {{x - 1, y}, {x, y + 1}, {x + 1, y}};
    for (const auto& square : squares) {
        classStarship* ship = NewShip(type, slot, name, square[0], square[1], star);
        if (!ship)
            continue;
        // Integer division makes the bonus grow in steps. After 120 months a park creature gets 20
        // * 2 = 40 and a prison ship 10 * 6 + 10 = 70.
        const int32_t bonus = ship->QueryBonusHitPoints() +
                              (law == kLawMonsterPark ? 20 * (elapsed / 50) : 10 * (elapsed / 20) + 10);
        ship->SetBonusHitPoints(bonus);
        ship->SetHitPoints(bonus);
        if (law == kLawMonsterPark)
            ship->SetExperienceLevel(10 * (elapsed / 50));
    }
    // Ending the law also keeps the breakout from repeating, since the first test requires it to
    // be in force.
    resolution->inForce = 0;
    Show(FormatText(QueryGameText("UPLaws", key), {planet->QueryName()}), picture, sound);
    return kStop;
}

int EventRoll::LuckyFind() {
    // Once this 1 in 25 succeeds, each way out below returns kStop, so the later rows are not
    // rolled in this pass even if nothing is found.
    if (Year() <= 2190 || !Chance(25))
        return kGoOn;
    const classCivilization* player = Living(kPlayer);
    if (!player)
        return kStop;
    // The range grows with the ability while the threshold stays at 991. Ability 0 wins with 9 of
    // 1000 values, ability 10 with 1009 of 2000.
    const int32_t luck = Draw() % (100 * player->QueryAbility(kLuckAbility) + 1000);
    // The find is reserved for a player who is not leading and whose military share is below 120.
    if (luck < 991 || galaxy_.FindLeadingCivilization() == kPlayer || player->QueryMilitaryShare() >= 120)
        return kStop;
    classStar* star = RandomStarOf(player);
    if (!star)
        return kStop;
    if (classStarship* ship =
            NewShip("Ranger", kPlayer, "Lucky Ranger", star->QueryTileX() + 1, star->QueryTileY() + 1, star))
        ship->SetBonusHitPoints(ship->QueryBonusHitPoints() + Draw() % 25);
    Show(Text("NewEvent_Luck_1"), kShipFoundPicture);
    return kStop;
}

// Precursor ships join a civilization beside one of its stars: a scout (row 21) or a fleet that
// grows with the strength of its strongest enemy (row 22).
int EventRoll::Precursors(int32_t row) {
    if (Year() <= 2190 || !Chance(200))
        return kGoOn;
    const int32_t index = Draw() % 6;
    const classCivilization* c = Living(index);
    classStar* star = RandomStarOf(c);
    // The odds have already succeeded here, so drawing a slot without a living civilization or a
    // star ends the pass.
    if (!c || !star)
        return kStop;
    int32_t count = 1;
    if (row == 22) {
        count = 2;
        const classCivilization* enemy = Living(c->FindStrongestEnemy());
        // The fleet is two ships plus a third of the gap in strength: a gap of 60 gives 22. An
        // enemy that is not stronger adds nothing.
        if (enemy && enemy->QueryMilitaryStrength() > c->QueryMilitaryStrength())
            count += (enemy->QueryMilitaryStrength() - c->QueryMilitaryStrength()) / 3;
        count = std::min(count, kMostPrecursorShips);
    }
    for (int32_t n = 0; n < count; ++n)
        NewShip(row == 21 ? "Ranger" : "Corvette", index, row == 21 ? "PreCursor Ranger" : "PreCursor Corvette",
                star->QueryTileX() + 1, star->QueryTileY() + 1, star);
    const char* computerKey = row == 21 ? "Event_NewShip_1" : "Event_NewShip_3";
    const char* humanKey = row == 21 ? "Event_NewShip_2" : "Event_NewShip_4";
    if (index == kPlayer)
        Show(FormatText(Text(humanKey), {star->QueryName()}), kShipFoundPicture);
    else if (row == 21)
        classGalaxy::QueryMapLinks().ShowEventPicture("mini_meanwhile_desert",
                                                      FormatText(Text(computerKey), {c->QueryName()}).c_str());
    else
        Show(FormatText(Text(computerKey), {c->QueryName()}), kShipFoundPicture);
    return kStop;
}

int EventRoll::Pirates() {
    const int32_t elapsed = galaxy_.QueryElapsedMonths();
    // Drawn before the year and the odds are tested, so this row uses a draw on each call. The
    // 64-bit product avoids overflow, and the result lies between 0 and one for every 36 months:
    // at most 10 after 360 months.
    const int32_t count = int32_t((int64_t(Draw()) * galaxy_.QuerySectorsPerSide()) % (elapsed / 36 + 1));
    if (Year() <= 2190 || !Chance(550))
        return kGoOn;
    Revive(kPirateSlot);
    for (int32_t n = 0; n < count; ++n) {
        // The tests run in turn, each with its own draw: 1 in 15 for the Phoenix, then 1 in 12 for
        // the BattleHammer, then 1 in 4 for the BattleCruiser. The Corvette takes what is left.
        const char* type = Chance(15) ? "Phoenix" : Chance(12) ? "BattleHammer" : Draw() % 4 == 2 ? "BattleCruiser"
                                                                                                   : "Corvette";
        int32_t x = 0, y = 0;
        RandomSquare(&x, &y);
        if (classStarship* ship = NewShip(type, kPirateSlot, "Pirate", x, y, galaxy_.QueryStar(1)))
            ship->SetBonusHitPoints(ship->QueryBonusHitPoints() + 2 * elapsed);
    }
    Show(Text(Year() < 2251 ? "Event_Pirates" : "Event_Pirates2"), "gfx/colonyship_attack.pcx");
    return kStop;
}

int EventRoll::AbilityDrift() {
    classCivilization* c = galaxy_.FindCivilization(Draw() % 6 + 1);
    // Slots 1 to 6 leave the player out. An alignment of 0 to 4 passes the last test every time,
    // while 99 passes for 5 of 100 values.
    if (!c || !Chance(10) || Draw() % (c->QueryAlignment() + 1) >= 5)
        return kGoOn;
    const int32_t ability = Draw() % kBaseAbilities;
    // The amount is 0 to 2, so a successful roll may still change nothing. No message is shown.
    c->AddBaseAbility(ability, Draw() % 3);
    return kGoOn;
}

int EventRoll::AbilityGain() {
    classCivilization* c = galaxy_.FindCivilization(Draw() % 6 + 1);
    // The remainder must exceed 80, so an intelligence of 80 or less can never pass; 99 passes for
    // 19 of 100 values.
    if (!c || Draw() % (c->QueryIntelligence() + 1) <= 80)
        return kGoOn;
    const int32_t ability = Draw() % kBaseAbilities;
    c->AddBaseAbility(ability, Draw() % 2);
    return kGoOn;
}

int EventRoll::ComeBack() {
    // The word holds the slot of the favoured civilization. No row here sets it back to 0, so the
    // rows alone start this event no more than once in a game.
    if (Word(kEventFavoured) != 0 || !Chance(210) || Year() <= 2185 || Difficulty() <= 30)
        return kGoOn;
    const int32_t index = Draw() % 6 + 1;
    const classCivilization* c = Living(index);
    // A slot that is empty or leads the game is refused before the word is written, so the event
    // remains available for a later pass.
    if (!c || index == galaxy_.FindLeadingCivilization())
        return kGoOn;
    SetWord(kEventFavoured, index);
    Show(FormatText(Text(c->QueryAlignment() > 39 ? "Comeback_2" : "Comeback_1"), {c->QueryName()}), kPodsPicture);
    DebugMessage("Random Event: Come back");
    return kStop;
}

int EventRoll::ParadisePlanet() {
    if (!Chance(620) || Difficulty() <= 20)
        return kGoOn;
    const int32_t index = Draw() % 6;
    const classCivilization* c = Living(index);
    if (!c || index == galaxy_.FindLeadingCivilization())
        return kGoOn;
    classPlanet* planet = c->PickRandomPlanet();
    if (!planet)
        return kGoOn;
    // The quality is replaced, not raised. The leading civilization was ruled out above, so it
    // cannot receive this planet.
    planet->SetQuality(kParadiseQuality);
    Show(FormatText(Text(index == kPlayer ? "Gaia_2" : "Gaia_1"), {planet->QueryName()}), kPodsPicture);
    DebugMessage("Random Event: Phoenix");
    return kStop;
}

int EventRoll::Espionage() {
    if (!Chance(200))
        return kGoOn;
    // The thief is one of slots 6 to 10, which can include the league or the hostile faction when
    // they are alive.
    classCivilization* race = Living(Draw() % 5 + 6);
    const int32_t leaderIndex = galaxy_.FindLeadingCivilization();
    const classCivilization* leader = Living(leaderIndex);
    // The leader can itself be in slots 6 to 10, and it has nothing to steal from itself.
    if (!race || !leader || race == leader)
        return kGoOn;
    race->CopyTechsOf(leader);
    // When the player is the victim, the techs are copied but no message tells of it.
    if (leaderIndex != kPlayer)
        classGalaxy::QueryMapLinks().ShowEventPicture(
            "mini_meanwhile", FormatText(Text("Espionage_1"), {race->QueryName(), leader->QueryName()}).c_str());
    DebugMessage("Random Event: Espionage");
    return kGoOn;
}

int EventRoll::NativeCulture() {
    if (Word(kEventNativeCulture) != 0 || !Chance(50) || Year() <= 2190)
        return kGoOn;
    const int32_t index = Draw() % 6 + 1;
    const classCivilization* c = Living(index);
    // The drawn slot must be the leader itself, with an influence share above 200. With one of six
    // slots drawn, the real odds are 1 in 300 at best.
    if (!c || index != galaxy_.FindLeadingCivilization() || c->QueryInfluenceShare() <= 200)
        return kGoOn;
    // Stores the slot plus 1, unlike kEventFavoured, which stores the slot itself; a reader has to
    // subtract 1.
    SetWord(kEventNativeCulture, index + 1);
    classGalaxy::QueryMapLinks().ShowEventPicture(
        "mini_meanwhile", FormatText(Text("Event_Culture_1"), {c->QueryName(), c->QueryName()}).c_str());
    DebugMessage("Random Event: Native Culture");
    return kGoOn;
}

int EventRoll::Discovery(int32_t word, int32_t chance, const char* key) {
    // The word guards against repeats: once it is set, this row does nothing, and no row here
    // clears it.
    if (Word(word) != 0 || !Chance(chance))
        return kGoOn;
    SetWord(word, 1);
    Show(Text(key), kDiscoveryPicture);
    return kStop;
}

// An event word that is switched on, and some turns later off again, each with its own chance;
// it cannot come on while its opposite is on.
int EventRoll::Alternating(int32_t word, int32_t offChance, const char* offKey, int32_t onChance, int32_t firstYear,
                           int32_t excluded, const char* onKey, const char* picture) {
    // While the word is on, only switching off is considered, so an event cannot end and start
    // again in the same call.
    if (Word(word) != 0) {
        if (!Chance(offChance))
            return kGoOn;
        SetWord(word, 0);
        Show(Text(offKey), picture);
        return kStop;
    }
    if (!Chance(onChance) || Year() < firstYear || Word(excluded) != 0)
        return kGoOn;
    SetWord(word, 1);
    Show(Text(onKey), picture);
    return kStop;
}

int32_t EventRoll::PickBelligerent(int32_t other) {
    for (int32_t i = 1; i < kMaxCivilizations; ++i) {
        const classCivilization* c = Living(i);
        // Besides the excluded slot, monsters and civilizations with a military share of 100 or
        // less are passed over without a draw.
        if (i == other || !c || c->QueryClass() == kCivMonster || c->QueryMilitaryShare() <= 100)
            continue;
        // Low slots are favoured: the first candidate is picked in 1 of 3 cases, the second in 2
        // of 9. All may fail, which gives -1.
        if (Chance(3))
            return i;
    }
    return -1;
}

int32_t EventRoll::RollQuarrel(int32_t range, int32_t lastFullYear) {
    const int32_t g = Draw() % range;
    // Callers wait for one exact value, so halving doubles its odds. With a range of 900, a result
    // of 40 comes from one raw value before and from two, 80 and 81, afterwards.
    return Year() > lastFullYear ? g / 2 : g;
}

int EventRoll::PickQuarrel(classCivilization** attacker, classCivilization** victim) {
    const int32_t a = PickBelligerent(-1);
    // The attacker is excluded from the second pick, so the two differ. If the first pick fails,
    // no draws are spent on a second.
    const int32_t b = a < 0 ? -1 : PickBelligerent(a);
    *attacker = Living(a);
    *victim = Living(b);
    return *attacker && *victim ? 1 : 0;
}

int EventRoll::AlienAssassination() {
    classCivilization* attacker = nullptr;
    classCivilization* victim = nullptr;
    // The roll comes first, so the many draws of PickQuarrel are made only in the rare case that
    // it hits 40.
    if (RollQuarrel(900, 2200) != 40 || !PickQuarrel(&attacker, &victim))
        return kGoOn;
    const int32_t b = victim->QueryIndex();
    // The attacker's relation to the victim must be above 1; otherwise the quarrel is dropped and
    // the pass goes on.
    if (attacker->QueryRelation(b) <= 1)
        return kGoOn;
    attacker->DeclareWar(b);
    Show(FormatText(Text("Event_Assasinate_Alien"),
                    {PlanetName(victim->PickRandomPlanet()), attacker->QueryName(), victim->QueryName()}),
         kStrikePicture, "war");
    return kStop;
}

int EventRoll::HumanAssassination() {
    // Rolled before the player is examined, so this row uses the same single draw whether or not
    // the player qualifies.
    const int32_t g = RollQuarrel(900, 2250);
    const classCivilization* player = Living(kPlayer);
    if (g != 10 || !player || player->QueryMilitaryShare() <= 100)
        return kGoOn;
    int32_t a = -1;
    // Takes the first major empire, in slot order, that is not at war with the player, has a
    // military share above 20 and wins its 1 in 3. The loop ends as soon as `a` is set.
    for (int32_t i = 1; i < kMaxCivilizations && a < 0; ++i) {
        const classCivilization* c = Living(i);
        if (c && c->QueryClass() == kCivMajorEmpire && c->QueryRelation(kPlayer) != kRelationWar &&
            c->QueryMilitaryShare() > 20 && Chance(3))
            a = i;
    }
    classCivilization* avenger = Living(a);
    if (!avenger || avenger->QueryRelation(kPlayer) <= 1)
        return kGoOn;
    // The text has to be built before the leader's name is replaced below, because it names the
    // leader the avenger had until now.
    Show(FormatText(Text("Event_Assasinate_Human"), {avenger->QueryName(), PlanetName(avenger->PickRandomPlanet()),
                                                     avenger->QueryLeaderName(), avenger->QueryName()}),
         kStrikePicture, "war");
    avenger->DeclareWar(kPlayer);
    avenger->SetLeaderName("Mirrowen");
    // The avenger's fleet grows with the player's strength, but never without bound.
    const int32_t ships = std::min(player->QueryMilitaryStrength() / 20, kMostEventShips);
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    classStar* home = nullptr;
    // The first star in slot order that the avenger owns and that is not destroyed becomes the
    // home of all the ships. It stays null when there is none.
    for (int32_t slot = 0; slot < kMaxStars && !home; ++slot)
        if (classStar* star = galaxy_.QueryStar(slot); star && star->QueryOwner() == a && !star->IsDestroyed())
            home = star;
    const int32_t width = galaxy_.QueryMapSquareWidth();
    // Without a map or a width no ships are made, but the war declared above stands.
    for (int32_t n = 0; n < ships && map && width > 0; ++n) {
        classStarship* ship = CreateShipOfType(galaxy_, "Corvette", a);
        if (!ship)
            break;
        const int32_t x = Draw() % width;
        const int32_t y = Draw() % width;
        ship->SetActive(1);
        ship->SetName(QueryGameText("EventScreen", "ShipName_Vengeance"));
        ship->PlaceAtSquare(x, y);
        ship->UpdateSectorIndex();
        ship->SetAIRole(2);
        ship->SetHomeStar(home);
    }
    return kStop;
}

int EventRoll::AlienInsult() {
    classCivilization* attacker = nullptr;
    classCivilization* victim = nullptr;
    // This is a roll of its own; it is not stored, so it has no influence on rows 33 and 35.
    if (RollQuarrel(1000, 2250) != 40 || !PickQuarrel(&attacker, &victim))
        return kGoOn;
    attacker->DeclareWar(victim->QueryIndex());
    Show(FormatText(Text("Event_Insult_Alien"),
                    {attacker->QueryName(), victim->QueryName(), attacker->QueryName(), victim->QueryName()}),
         kStrikePicture, "war");
    return kStop;
}

int EventRoll::HumanInsult() {
    const int32_t g = RollQuarrel(1000, 2250);
    // Stored before any return, so that Moralists finds the value later in the pass even when no
    // insult takes place.
    insultRoll_ = g;
    const classCivilization* player = Living(kPlayer);
    if (g != 40 || !player)
        return kGoOn;
    for (int32_t i = 1; i < 6; ++i) {
        classCivilization* a = Living(i);
        if (!a || a->QueryRelation(kPlayer) == kRelationWar || a->QueryMilitaryShare() <= 100 || !Chance(3))
            continue;
        // Espionage on the offended civilization can prevent the war. With 0 points war is
        // certain, with 500 points it comes in half of the cases.
        if (Draw() % (player->QueryEspionagePoints(i) + 500) < 500) {
            a->DeclareWar(kPlayer);
            Show(FormatText(Text("Event_Insult_Human"), {a->QueryName(), a->QueryName()}), kStrikePicture, "war");
        }
        // The first civilization to win its 1 in 3 is the only one considered, whether or not it
        // went to war.
        break;
    }
    return kGoOn;
}

int EventRoll::PopulationBoom() {
    const classCivilization* player = galaxy_.FindCivilization(kPlayer);
    const char* name = player ? player->QueryName() : "";
    // The word switches between on and off: a running boom ends with 1 in 20, and a new one starts
    // with 1 in 600. Both ways return kGoOn.
    if (Word(kEventPopulationBoom) != 0) {
        if (Chance(20)) {
            SetWord(kEventPopulationBoom, 0);
            Show(FormatText(Text("NewEvent_PopBoom_2"), {name, name}), "gfx\\event_wormhole.pcx", "mw");
        }
    } else if (Chance(600)) {
        SetWord(kEventPopulationBoom, 1);
        Show(FormatText(Text("NewEvent_PopBoom_1"), {name, name}), "gfx\\event_wormhole.pcx", "mw");
    }
    return kGoOn;
}

} // namespace

// Runs a single row with a fresh EventRoll. The year and player checks and the anomaly of
// RunRandomEvents are skipped, and row 35 has no roll from row 33 to use again.
int RunRandomEventRow(classGalaxy& galaxy, int32_t row, const RandomDraw& draw) {
    EventRoll roll(galaxy, draw);
    return roll.Run(row);
}

void RunRandomEvents(classGalaxy& galaxy, const RandomDraw& draw) {
    if (galaxy.QueryYear() < kFirstEventYear)
        return;
    const classCivilization* player = galaxy.FindCivilization(kPlayer);
    // The picked planet is not used; the call only tests whether the player still has one. Without
    // a planet no events and no anomaly take place.
    if (!player || !player->PickRandomPlanet())
        return;
    DebugMessage("Random Event: Begin");
    // The anomaly is independent of the rows: it comes before them and does not use up the pass.
    if (galaxy.QueryMonth() > 8)
        SpawnRandomAnomaly(galaxy);
    EventRoll roll(galaxy, draw);
    // One EventRoll serves all rows, which is how the roll of row 33 reaches row 35. The first
    // kStop ends the pass.
    for (int32_t row = 1; row <= kRandomEventRows; ++row)
        if (roll.Run(row) == kStop)
            return;
}
