/*
 * Plays a newly generated game turn by turn and prints when the player reached his early
 * milestones and how the computer empires stood at fixed turns. PaceMain parses the options, then
 * calls StartDefaultNewGame and WritePaceReport inside the callback it gives RunOnGameModel.
 * WritePaceReport alternates one played turn with one PaceWatch::Observe, which reads the game and
 * stores its findings, and prints them after the last turn. Observe has to follow each turn in
 * order, because milestones and research stretches build up from call to call.
 */
#include "tools/galaxy/pace_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/tech_type.h"
#include "game/screens/setup/new_game_record.h"
#include "game/world/new_game.h"
#include "tools/galaxy/galaxy_commands.h"
#include "tools/galaxy/galaxy_turns.h"

namespace galaxy_tool {

namespace {

constexpr int32_t kPlayer = 0;
constexpr int32_t kFirstEmpire = 1;
constexpr int32_t kLastEmpire = 5;
// Length of the tables indexed by civilization number: empires 1 to 5 need 6 entries, and entry 0,
// the player's, stays unused in them.
constexpr int32_t kEmpires = kLastEmpire + 1;
// The computer players' colony-target bar: they aim colony ships only at planets above it.
constexpr int32_t kColonyTargetQuality = 14;
// A run of fewer than 20 turns reaches none of these and prints no checkpoint lines; turns past
// 300 are still played and watched but add none.
constexpr int32_t kCheckpoints[] = {20, 50, 100, 150, 200, 300};
constexpr const char* kColonyShip = "ColonyShip";
constexpr const char* kTranslator = "UniversalTranslator";

// The index is what goes into the setup's galaxySize, so the order matters: 8 sectors a side is
// choice 2. The error text in PaceMain repeats the sizes and has to change with them.
const int32_t kSizeChoiceSectors[] = {4, 5, 8, 12, 16, 24};

// The size choice of a galaxy of `sectors` a side, -1 for none.
int32_t SizeChoiceOf(int32_t sectors) {
    for (int32_t i = 0; i < int32_t(std::size(kSizeChoiceSectors)); ++i)
        if (kSizeChoiceSectors[i] == sectors)
            return i;
    // PaceMain turns this into its size error before a game is started.
    return -1;
}

bool IsCheckpoint(int32_t turn) {
    for (const int32_t c : kCheckpoints)
        if (c == turn)
            return true;
    return false;
}

// May be null; the ship loops below then have nothing to walk and return 0.
const OVTileMap* GameMap() {
    return QueryGalaxyMap().QueryGameMap();
}

int32_t CountShips(int32_t owner, uint32_t ability) {
    int32_t count = 0;
    for (const classStarship* ship = GameMap() ? GameMap()->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext())
        if (!ship->IsDestroyed() && ship->QueryOwner() == owner && ship->HasAbility(ability))
            ++count;
    return count;
}

// The highest serial among the player's colony ships (a new ship takes a higher one than any
// before it), 0 for none.
int32_t NewestColonyShip() {
    // A running maximum, so the order of the ship list does not matter. With serials 12 and 40 the
    // result is 40; if ship 40 is later gone it drops to 12, which is not above the starting value
    // and so marks no new ship.
    int32_t newest = 0;
    for (const classStarship* ship = GameMap() ? GameMap()->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext())
        if (!ship->IsDestroyed() && ship->QueryOwner() == kPlayer && ship->HasAbility(kShipColonize))
            newest = std::max(newest, ship->QuerySerial());
    return newest;
}

// The computer empires' colony ships in orbit with no planet to settle.
int32_t CountIdleColonyShips() {
    // A ship in flight, or one in orbit that already has a target planet, is not counted.
    int32_t count = 0;
    for (const classStarship* ship = GameMap() ? GameMap()->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext())
        if (!ship->IsDestroyed() && ship->QueryOwner() >= kFirstEmpire && ship->QueryOwner() <= kLastEmpire &&
            ship->HasAbility(kShipColonize) && ship->IsInOrbit() && !ship->QueryTargetPlanet())
            ++count;
    return count;
}

// Walks the same ids as TechCount and skips the same gaps, so a result equal to TechCount's means
// there is nothing left to learn.
int32_t KnownTechs(const classGalaxy& galaxy, const classCivilization& c) {
    int32_t known = 0;
    for (int32_t id = 0; id <= galaxy.QueryHighestTechID(); ++id)
        known += galaxy.QueryTech(id) && c.HasTech(id) ? 1 : 0;
    return known;
}

// Counts the entries that exist instead of using the highest id: with ids 0, 1 and 3 the total is
// 3. Taking 4 would leave an empire that knows them all with research still open.
int32_t TechCount(const classGalaxy& galaxy) {
    int32_t count = 0;
    for (int32_t id = 0; id <= galaxy.QueryHighestTechID(); ++id)
        count += galaxy.QueryTech(id) ? 1 : 0;
    return count;
}

// One planet above the bar is enough: qualities 9 and 15 qualify the star, 14 alone does not. This
// reads the base quality, whereas the home colony line prints QueryQuality.
bool IsHabitable(const classStar& star) {
    for (int32_t slot = 0; slot < star.QueryPlanetCount(); ++slot)
        if (const classPlanet* planet = star.QueryPlanet(slot); planet && planet->QueryBaseQuality() > kColonyTargetQuality)
            return true;
    return false;
}

// The first completed improvement of the player's colonies (its type), -1 for none.
int32_t FirstPlayerImprovement(const classGalaxy& galaxy) {
    // First means the lowest colony slot, then the lowest improvement type in it, not the earliest
    // finished. That order picks the reported name when several are complete at the same check.
    for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
        const classColony* colony = galaxy.QueryColony(slot);
        if (!colony || colony->QueryOwner() != kPlayer)
            continue;
        // Types the galaxy has no improvement for are passed over, which lets Observe use the
        // returned type's name without a null check.
        for (int32_t type = 0; type < kColonyImprovementSlots; ++type)
            if (galaxy.QueryImprovement(type) && colony->HasImprovement(type))
                return type;
    }
    return -1;
}

// Null when there is no home planet or no colony on it; callers have to test for it.
classColony* HomeColony(const classCivilization& player) {
    const classPlanet* home = player.QueryHomePlanet();
    return home ? home->QueryColony() : nullptr;
}

// The turn something first happened, 0 while it has not.
struct Milestone {
    // Turns are counted from 1, so 0 is free to mean "not yet".
    int32_t turn = 0;
    std::string what;
    // Only the first call has an effect, so Observe can mark in every turn the condition holds:
    // marks in turns 8 and 9 leave turn 8 and its detail.
    void Mark(int32_t now, std::string detail = {}) {
        if (turn == 0) {
            turn = now;
            what = std::move(detail);
        }
    }
};

void WriteMilestone(const char* name, const Milestone& m, int32_t target, std::ostream& out) {
    out << "  " << name << ": ";
    if (m.turn == 0)
        out << "none";
    else
        out << "turn " << m.turn;
    if (!m.what.empty())
        out << " (" << m.what << ")";
    // The target turn itself still counts: turn 10 against target 10 is met. Turn 0 is ruled out
    // first, since it would otherwise pass as early enough. A target of 0 prints no verdict.
    if (target > 0)
        out << ", target " << target << (m.turn > 0 && m.turn <= target ? " met" : " missed");
    out << "\n";
}

// One computer empire's research over the turns: the longest stretch at research 0 and without a
// new technology, counted only while some technology is still unknown to it.
struct ResearchRun {
    int32_t zeroNow = 0, zeroLongest = 0;
    int32_t idleNow = 0, idleLongest = 0;
    int32_t lastKnown = 0;
    // Known counts of 5, 5, 6, 6, 6 out of 40 give idleNow 0, 1, 0, 1, 2 and a longest stretch of
    // 2.
    void Observe(int32_t research, int32_t known, int32_t techs) {
        // Once everything is known both current stretches drop to 0, while the longest ones are
        // kept.
        const bool open = known < techs;
        zeroNow = open && research <= 0 ? zeroNow + 1 : 0;
        idleNow = open && known == lastKnown ? idleNow + 1 : 0;
        // Has to come after the idleNow comparison, which needs the count from the previous turn.
        lastKnown = known;
        zeroLongest = std::max(zeroLongest, zeroNow);
        idleLongest = std::max(idleLongest, idleNow);
    }
};

// The notes of one run. startColonyShip has to be set before the first turn, or a ship the game
// began with would be reported as built.
struct PaceWatch {
    Milestone improvement, technology, colonyShip, contact, translator, talks;
    // The serial of the newest colony ship the game began with: one above it was built since (the
    // first may have settled meanwhile, so the count alone does not tell).
    int32_t startColonyShip = 0;
    ResearchRun runs[kEmpires];
    // Finished text blocks with their own line ends, in turn order, printed as they are.
    std::vector<std::string> checkpoints;
    std::string homeColony;

    void Observe(const classGalaxy& galaxy, int32_t turn);
};

// The part up to the IsCheckpoint test runs every turn, as first times and stretches would be
// wrong if turns were left out; the star and empire table is built at checkpoints only.
void PaceWatch::Observe(const classGalaxy& galaxy, int32_t turn) {
    const classCivilization* player = galaxy.FindCivilization(kPlayer);
    if (!player)
        return;
    // Taken after turn 1 has been played, so the figures include what that turn changed. Without a
    // home colony the text stays empty.
    if (turn == 1) {
        if (const classColony* home = HomeColony(*player)) {
            std::ostringstream line;
            line << "production " << home->QueryProduction() << ", social " << home->QuerySocialProduction()
                 << ", military " << home->QueryMilitaryProduction() << ", research "
                 << home->QueryResearchProduction() << ", population " << home->QueryPopulation() << ", approval "
                 << home->QueryApproval();
            if (const classPlanet* planet = home->QueryPlanet())
                line << ", quality " << planet->QueryQuality();
            homeColony = line.str();
        }
    }
    if (const int32_t type = FirstPlayerImprovement(galaxy); type >= 0)
        improvement.Mark(turn, galaxy.QueryImprovement(type)->QueryName());
    // Starts at id 1, so technology 0 is never named here although KnownTechs counts it. The turn
    // test ends the loop at the first hit and skips it in later turns.
    for (int32_t id = 1; id <= galaxy.QueryHighestTechID() && technology.turn == 0; ++id)
        if (galaxy.QueryTech(id) && player->HasTech(id))
            technology.Mark(turn, galaxy.QueryTech(id)->QueryName());
    if (NewestColonyShip() > startColonyShip)
        colonyShip.Mark(turn);
    if (player->HasTechNamed(kTranslator))
        translator.Mark(turn);
    // A relation other than 0 is read as having met. If several empires were met by the same
    // check, the lowest number is named.
    int32_t met = -1;
    for (int32_t other = kFirstEmpire; other <= kLastEmpire && met < 0; ++other)
        if (galaxy.FindCivilization(other) && player->QueryRelation(other) != 0)
            met = other;
    if (met >= 0) {
        contact.Mark(turn, galaxy.FindCivilization(met)->QueryName());
        // Talks need both conditions in one check, so the later one sets the turn: translator in
        // turn 19 and contact in turn 33 give talks in turn 33.
        if (player->HasTechNamed(kTranslator))
            talks.Mark(turn);
    }

    const int32_t techs = TechCount(galaxy);
    int32_t research[kEmpires] = {}, known[kEmpires] = {};
    for (int32_t e = kFirstEmpire; e <= kLastEmpire; ++e) {
        const classCivilization* c = galaxy.FindCivilization(e);
        // An eliminated empire is no longer observed; its longest stretches so far remain and are
        // still printed at the end.
        if (!c || c->QueryEliminated())
            continue;
        research[e] = c->QueryResearchSpending();
        known[e] = KnownTechs(galaxy, *c);
        runs[e].Observe(research[e], known[e], techs);
    }
    if (!IsCheckpoint(turn))
        return;
    // owned counts any owner from 0 up, the player included, while byEmpires takes only 1 to 5.
    // With 17 owned and 13 by the empires, 4 belong to other owners.
    int32_t habitable = 0, owned = 0, byEmpires = 0, withPlanets = 0, withPlanetsOwned = 0;
    for (int32_t s = 0; s < galaxy.QueryStarCount(); ++s) {
        const classStar* star = galaxy.QueryStar(s);
        if (!star || !star->IsActive() || star->QueryPlanetCount() == 0)
            continue;
        ++withPlanets;
        withPlanetsOwned += star->QueryOwner() >= 0 ? 1 : 0;
        if (!IsHabitable(*star))
            continue;
        ++habitable;
        owned += star->QueryOwner() >= 0 ? 1 : 0;
        byEmpires += star->QueryOwner() >= kFirstEmpire && star->QueryOwner() <= kLastEmpire ? 1 : 0;
    }
    std::ostringstream line;
    // The percentage is cut, not rounded: 16 of 17 prints 94. A map without habitable stars prints
    // 0 instead of dividing by zero.
    line << "  turn " << turn << ": habitable stars owned " << owned << " of " << habitable << " ("
         << (habitable ? owned * 100 / habitable : 0) << "%), by the computer empires " << byEmpires
         << ", idle colony ships " << CountIdleColonyShips() << "; stars with planets owned " << withPlanetsOwned
         << " of " << withPlanets << "\n";
    line << "    player: research " << player->QueryResearchSpending() << ", " << KnownTechs(galaxy, *player)
         << " known, " << player->QueryColonyCount() << " colonies, treasury " << player->QueryTreasury() << ", income "
         << player->QueryIncome() << ", expenses " << player->QuerySpending() << ", colony ships "
         << CountShips(kPlayer, kShipColonize) << ", survey ships " << CountShips(kPlayer, kShipSurvey) << "\n";
    for (int32_t e = kFirstEmpire; e <= kLastEmpire; ++e) {
        const classCivilization* c = galaxy.FindCivilization(e);
        line << "    " << e << ": ";
        // The same test as in the loop above, so research[e] and known[e] have been filled for
        // each empire that gets a full line.
        if (!c || c->QueryEliminated()) {
            line << "eliminated\n";
            continue;
        }
        line << "research " << research[e] << ", " << known[e] << " known, " << c->QueryColonyCount()
             << " colonies, treasury " << c->QueryTreasury() << ", income " << c->QueryIncome() << ", expenses "
             << c->QuerySpending() << " (colony upkeep " << c->QueryColonyUpkeep() << ", ships "
             << classGalaxy::QueryMapLinks().CalcShipMaintenance(e) << "), spending rate " << c->QuerySpendingRate()
             << "\n";
    }
    checkpoints.push_back(line.str());
}

// Does nothing when the player, his home colony or the ship type is absent; the report is still
// played and written.
void OrderColonyShip(classGalaxy& galaxy) {
    classCivilization* player = galaxy.FindCivilization(kPlayer);
    classColony* home = player ? HomeColony(*player) : nullptr;
    if (home && galaxy.FindShipTypeByName(kColonyShip))
        home->SetMilitaryProject(kColonyShip, 0);
}

} // namespace

// Fills the setup from default-constructed choices, then replaces the galaxy size and the
// opponents' intelligence. The result is StartNewGame's own, which PaceMain reads as failure
// unless it is 0.
int StartDefaultNewGame(classGalaxy& galaxy, int32_t sectors, uint32_t seed, uint32_t intelligence) {
    const PlayerChoices player;
    OpponentChoices opponents;
    for (uint32_t& level : opponents.intelligence)
        level = intelligence;
    NewGameSetup setup;
    // snprintf cuts a name to the size of the setup's buffer and always ends it with a null.
    std::snprintf(setup.leaderName, sizeof setup.leaderName, "%s", player.leaderName);
    std::snprintf(setup.empireName, sizeof setup.empireName, "%s", player.empireName);
    setup.galaxySize = SizeChoiceOf(sectors);
    setup.habitablePlanets = static_cast<int32_t>(player.habitablePlanets);
    setup.starDensity = static_cast<int32_t>(player.starDensity);
    for (int32_t i = 0; i < 4; ++i)
        setup.victorySwitches[i] = static_cast<int32_t>(player.victory[i]);
    // Has to come before ApplyOpponentChoices, which is handed Random; seeding later would let its
    // draws differ between runs of one seed.
    SeedRandom(seed);
    ApplyOpponentChoices(opponents, Random, &setup);
    return ::StartNewGame(galaxy, &setup, 1);
}

// Returns 1 as soon as a turn fails. Nothing has gone to out by then, because the report is
// printed only after the loop.
int WritePaceReport(classGalaxy& galaxy, const PaceOptions& options, std::ostream& out, std::ostream& errors) {
    PaceWatch watch;
    // Read before any turn is played, as the mark that later colony ships have to exceed.
    watch.startColonyShip = NewestColonyShip();
    OrderColonyShip(galaxy);
    TurnTally tally;
    std::ostringstream turns;
    int32_t played = 0;
    for (int32_t turn = 1; turn <= options.turns; ++turn) {
        // One turn per call, with its number passed along, so that the game can be observed in
        // between; the tally is carried across the calls.
        if (PlayTurns(galaxy, 1, turns, errors, turn, &tally) != 0)
            return 1;
        played = turn;
        watch.Observe(galaxy, turn);
        // The turn text is not part of the report; emptying the buffer keeps it from growing over
        // a long run.
        turns.str({});
        // Tested after Observe, so the deciding turn is still recorded. played then holds that
        // turn, which can be lower than options.turns.
        if (galaxy.QueryGameOutcome() != kOutcomeNone)
            break;
    }
    out << "pace: size " << options.sectors << ", seed " << options.seed << ", " << played << " turns";
    if (options.intelligence != 0)
        out << ", opponents of intelligence " << options.intelligence;
    out << "\n";
    out << "player (a turn is a month):\n";
    out << "  home colony in turn 1: " << watch.homeColony << "\n";
    // The recorded test looks for these lines word for word, so a new label or target has to be
    // changed there too.
    WriteMilestone("first improvement", watch.improvement, 10, out);
    WriteMilestone("first technology", watch.technology, 12, out);
    WriteMilestone("first colony ship", watch.colonyShip, 15, out);
    WriteMilestone("the translator (talks with every empire met)", watch.translator, 50, out);
    WriteMilestone("first contact (his survey ship explores)", watch.contact, 0, out);
    WriteMilestone("first talks (a met empire and the translator)", watch.talks, 50, out);
    // The 14 is written out by hand and has to follow kColonyTargetQuality.
    out << "computer empires (habitable: a planet above quality 14, which their colony ships take):\n";
    for (const std::string& lines : watch.checkpoints)
        out << lines;
    out << "  longest at research 0 / without a new technology, while some remain:";
    // Each entry is empire:zero/idle, so 5:25/136 means 25 turns at research 0 and 136 without a
    // new technology for empire 5.
    for (int32_t e = kFirstEmpire; e <= kLastEmpire; ++e)
        out << " " << e << ":" << watch.runs[e].zeroLongest << "/" << watch.runs[e].idleLongest;
    out << "\n";
    if (galaxy.QueryGameOutcome() != kOutcomeNone)
        out << "game over in turn " << played << "\n";
    return 0;
}

int PaceMain(int argc, char** argv, std::ostream& out, std::ostream& errors) {
    // Returns the exit code as well, so a refusal is a single return statement.
    auto usage = [&errors]() {
        errors << "usage: galaxy pace --size N --seed S [--turns T] [--intelligence 0-7] [--game FOLDER]\n";
        return 2;
    };
    PaceOptions options;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        // An option that is the last word has no value, matches no branch and ends in usage, so
        // argv[++i] is never read past the last argument. When an option is repeated, the later
        // value wins.
        const bool hasValue = i + 1 < argc;
        if (word == "--size" && hasValue)
            options.sectors = std::atoi(argv[++i]);
        else if (word == "--seed" && hasValue)
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (word == "--turns" && hasValue)
            options.turns = std::atoi(argv[++i]);
        else if (word == "--game" && hasValue)
            options.gameFolder = argv[++i];
        else if (word == "--intelligence" && hasValue) {
            const int32_t level = std::atoi(argv[++i]);
            // Checked while still signed: -1 converted to uint32_t would become a huge level.
            if (level < 0 || level > int32_t(kMaxIntelligence))
                return usage();
            options.intelligence = uint32_t(level);
        } else
            return usage();
    }
    // Checked after the loop, so it covers the default size as well as a given one.
    if (SizeChoiceOf(options.sectors) < 0) {
        errors << "galaxy: the size must be 4, 5, 8, 12, 16 or 24 sectors a side\n";
        return 2;
    }
    if (options.turns < 1)
        return usage();
    return RunOnGameModel(options.gameFolder, "pace", [&](classGalaxy* galaxy, const std::filesystem::path& log) {
        // The null test has to stay first, since the call dereferences the galaxy. Both failures
        // share one message that points to the log.
        if (!galaxy || StartDefaultNewGame(*galaxy, options.sectors, options.seed, options.intelligence) != 0) {
            errors << "galaxy: the galaxy could not be generated (see " << log.string() << ")\n";
            return 1;
        }
        return WritePaceReport(*galaxy, options, out, errors);
    });
}

} // namespace galaxy_tool
