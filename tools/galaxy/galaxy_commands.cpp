/*
 * Runs the game model from a command line, with no screen: a galaxy is generated or loaded, played
 * for some turns, adjusted and then reported or saved. Main checks the whole command line before
 * it touches the model, then hands RunOnGameModel a body that works between the galaxy's
 * initialisation and its end. Inside that body the order is fixed: start or load, months, turns,
 * laws and alliances, placements, technologies, report, save. The galaxy map, file root, debug log
 * and string table are shared by the whole process, so two commands must not run in one process at
 * the same time.
 */
#include "tools/galaxy/galaxy_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <unistd.h>

#include "engine/core/book_string_table.h"
#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "game/ai/computer_players.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/anomaly.h"
#include "game/map/galaxy_map.h"
#include "game/map/resource.h"
#include "game/map/ship_mover.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/anomaly_type.h"
#include "game/rules/resource_type.h"
#include "game/world/new_game.h"
#include "platform/files.h"
#include "tools/galaxy/galaxy_saves.h"
#include "tools/galaxy/galaxy_turns.h"
#include "tools/galaxy/player_ai.h"

namespace galaxy_tool {

namespace {

struct Opponent {
    const char* empire;
    const char* leader;
    int32_t intelligence;
    int32_t alignment;
};

const Opponent kOpponents[kSetupOpponents] = {{"Vorlash Dominion", "Kaleth", 46, 20},
                                              {"Selvarin Concord", "Ysmira", 55, 70},
                                              {"Quorin Collective", "Oronde", 32, 45},
                                              {"Brelith Hegemony", "Vask", 61, 30},
                                              {"Free Systems", "Maren", 80, 60}};

constexpr float kTurnFrameSeconds = 0.02f;

constexpr int32_t kSizeChoices = 6;
// An entry's index is the size choice that the new-game setup takes, so the order matters: 8
// sectors is choice 2.
constexpr int32_t kSectorsOfSize[kSizeChoices] = {4, 5, 8, 12, 16, 24};

int32_t SizeIndexOf(int32_t sectors) {
    for (int32_t i = 0; i < kSizeChoices; ++i) {
        if (kSectorsOfSize[i] == sectors)
            return i;
    }
    return -1;
}

// --size takes the sectors a side, or below 4 the new-game screen's size choice.
int32_t SectorsOfSizeWord(int32_t size) {
    // Choices 0 to 3 are turned into sectors, so 2 becomes 8, while 4 and above pass as they are.
    // Choices 4 and 5 cannot be given this way, since 4 already means four sectors. A negative
    // number passes through too and is refused in Main.
    return size >= 0 && size < kSectorsOfSize[0] ? kSectorsOfSize[size] : size;
}

// strncpy adds no terminator when the text fills the buffer, so at most size - 1 characters are
// taken and the last byte is set to zero. A longer name is cut; size must be at least 1.
void Copy(char* to, const char* from, size_t size) {
    std::strncpy(to, from, size - 1);
    to[size - 1] = '\0';
}

// -1 stands for a civilization with no home planet, and WriteDump prints it as it is.
int32_t HomeStarOf(const classCivilization* c) {
    const classPlanet* home = c->QueryHomePlanet();
    return home ? home->QueryStarIndex() : -1;
}

// Without a map there is no first ship, so the loops over the ships simply do not run.
const classStarship* FirstShip() {
    const OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    return map ? map->QueryFirstShip() : nullptr;
}

// Counts everything in the map's list, wrecks included, so the summary can show more ships than
// WriteDump lists.
int32_t CountShips() {
    int32_t count = 0;
    for (const classStarship* ship = FirstShip(); ship; ship = ship->QueryNext())
        ++count;
    return count;
}

constexpr const char* kSaveEveryName = "SaveEvery";

// The options' turns, saved and loaded again every `saveEvery` turns until the game ends, and
// saved under the options' name after `saveAt` turns. That save writes nothing to the report, so
// the game's text is the text of a game never saved.
int PlayTurnsSavingEvery(classGalaxy& galaxy, const NewGameOptions& options, std::ostream& out, std::ostream& errors) {
    // Without --save-every the chunk is the whole game, so the reload point falls on the last
    // turn, where the loop ends before it would reload.
    const int32_t chunk = options.saveEvery > 0 ? options.saveEvery : options.turns;
    // One tally over all the turns, as the game played straight through counts it.
    TurnTally tally(!options.load.empty());
    int result = 0;
    int32_t reload = chunk;
    bool savedAt = false;
    // Each pass plays up to the nearest stop and sets played to it. With 10 turns, a chunk of 4
    // and a save at 6, the stops are 4 (reload), 6 (save), 8 (reload) and 10 (end).
    for (int32_t played = 0; played < options.turns && result == 0;) {
        int32_t stop = std::min(reload, options.turns);
        if (options.saveAt > played && options.saveAt < stop)
            stop = options.saveAt;
        // played + 1 carries the turn number over from the earlier stretches and the shared tally
        // goes along, so the report does not depend on where the game was split.
        result = PlayTurns(galaxy, stop - played, out, errors, played + 1, &tally);
        played = stop;
        if (result != 0 || galaxy.QueryGameOutcome() != kOutcomeNone)
            break;
        std::ostringstream quiet;
        // Never true for a saveAt of 0, as played is at least 1 by now. The test stands before the
        // last-turn break below, so a save asked for on the final turn is still made.
        if (played == options.saveAt) {
            result = SaveTo(galaxy, options.save, quiet, errors);
            savedAt = result == 0;
        }
        if (result != 0 || played == options.turns)
            break;
        // The load follows only a save that worked; otherwise an older SaveEvery could replace the
        // game being played. The reload point moves on by a full chunk, whatever the last stop
        // was, so a --save-at in between does not shift it.
        if (played == reload) {
            result = SaveTo(galaxy, kSaveEveryName, quiet, errors);
            if (result == 0)
                result = LoadFrom(galaxy, kSaveEveryName, errors);
            reload += chunk;
        }
    }
    // Reached with savedAt still false when the game was decided early. Whoever asked for the save
    // then gets a failure and not just a missing file.
    if (result == 0 && options.saveAt > 0 && !savedAt) {
        errors << "galaxy: the game ended before turn " << options.saveAt << ", so it was not saved\n";
        result = 1;
    }
    if (result == 0 && options.turns > 0)
        tally.Write(galaxy, out);
    return result;
}

} // namespace

int StartNewGame(classGalaxy& galaxy, const NewGameOptions& options) {
    NewGameSetup setup;
    Copy(setup.empireName, "Terran Alliance", sizeof setup.empireName);
    Copy(setup.leaderName, "Commander", sizeof setup.leaderName);
    setup.advantageLevel = 5;
    // A size outside the table gives -1 here. Main has refused such sizes before this point; other
    // callers must pass one from the table.
    setup.galaxySize = SizeIndexOf(options.sectors);
    setup.habitablePlanets = 10;
    setup.starDensity = 0;
    for (int32_t i = 0; i < kSetupOpponents; ++i) {
        setup.opponentPresent[i] = 1;
        setup.opponentIntelligence[i] = kOpponents[i].intelligence;
        setup.opponentAlignment[i] = kOpponents[i].alignment;
        Copy(setup.opponentEmpireNames[i], kOpponents[i].empire, kSetupNameSize);
        Copy(setup.opponentLeaderNames[i], kOpponents[i].leader, kSetupNameSize);
    }
    for (int32_t& on : setup.victorySwitches)
        on = 1;
    setup.playerRaceCode = options.playerRaceCode;
    // Seeded right before the build, so the galaxy's random draws begin from the given seed and
    // not from whatever was drawn earlier in the process.
    SeedRandom(options.seed);
    return ::StartNewGame(galaxy, &setup, 1);
}

// The galaxy argument is not used: the ships are reached through the program's galaxy map, and
// without a map no move is spent.
int32_t RunShipTurn(classGalaxy&) {
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    if (!map)
        return 0;
    map->StartTurnForShips(-1);
    // Headless frames of a fixed length, so a turn is the same on every run.
    ShipMover mover;
    return mover.MoveTurn(map, kTurnFrameSeconds);
}

void RunMonth(classGalaxy& galaxy) {
    const int32_t side = galaxy.QuerySectorsPerSide();
    for (int32_t x = 0; x < side; ++x) {
        for (int32_t y = 0; y < side; ++y) {
            galaxy.CalcSectorInfluence(x, y);
            galaxy.UpdateSectorExploration(x, y);
        }
    }
    // Owners are set in a second pass, so no owner is chosen while part of the grid still holds
    // last month's influence. Joining this with the loop above would break that.
    for (int32_t x = 0; x < side; ++x)
        for (int32_t y = 0; y < side; ++y)
            galaxy.SetSectorOwner(x, y, galaxy.FindSectorOwner(x, y));
    galaxy.MarkExplorationFrontier();
    galaxy.UpdateEconomicStandings(6);
    galaxy.UpdateMilitaryStandings(6);
    galaxy.AdvanceMonth();
}

void WriteSummary(const classGalaxy& galaxy, std::ostream& out) {
    int32_t active = 0;
    for (int32_t i = 0; i < galaxy.QueryStarCount(); ++i)
        active += galaxy.QueryStar(i) && galaxy.QueryStar(i)->IsActive() ? 1 : 0;
    int32_t anomalies = 0;
    for (int32_t i = 0; i < galaxy.QueryAnomalyCount(); ++i)
        anomalies += galaxy.QueryAnomaly(i) ? 1 : 0;
    int32_t resources = 0;
    for (int32_t i = 0; i < kMaxResources; ++i)
        resources += galaxy.QueryResource(i) ? 1 : 0;
    out << "galaxy " << galaxy.QuerySectorsPerSide() << " x " << galaxy.QuerySectorsPerSide() << " sectors, "
        << galaxy.QueryMonthName(galaxy.QueryMonth()) << " " << galaxy.QueryYear() << "\n";
    out << "stars " << galaxy.QueryStarCount() << " (" << active << " on the map), planets "
        << galaxy.QueryPlanetCount() << ", anomalies " << anomalies << ", resources " << resources << ", ships "
        << CountShips() << "\n";
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot) {
        const classCivilization* c = galaxy.QueryCivilizationSlot(slot);
        if (!c)
            continue;
        const int32_t home = HomeStarOf(c);
        const classStar* star = galaxy.QueryStar(home);
        out << "civilization " << c->QueryIndex() << " " << c->QueryName() << ": home "
            << (star ? star->QueryName() : "none") << "\n";
    }
}

// The output is compared as text, so the order of the fields and the fixed walk through the slots
// are part of the format. Empty slots are skipped but slot numbers are printed, so a gap can be
// seen in the output.
void WriteDump(const classGalaxy& galaxy, std::ostream& out) {
    out << "galaxy sectors " << galaxy.QuerySectorsPerSide() << " date " << galaxy.QueryYear() << " "
        << galaxy.QueryMonth() << " first-month " << galaxy.QueryFirstMonth() << "\n";
    for (int32_t i = 0; i < galaxy.QueryStarCount(); ++i) {
        const classStar* s = galaxy.QueryStar(i);
        if (!s)
            continue;
        out << "star " << i << " \"" << s->QueryName() << "\" type " << s->QueryType() << " active " << s->IsActive()
            << " at " << s->QueryStarX() << "," << s->QueryStarY() << " square " << s->QueryTileX() << ","
            << s->QueryTileY() << " owner " << s->QueryOwner() << " influence " << s->QueryInfluenceBase()
            << " planets";
        for (int32_t p = 0; p < s->QueryPlanetCount(); ++p)
            out << " " << s->QueryPlanetSlot(p);
        out << "\n";
    }
    for (int32_t i = 0; i < galaxy.QueryPlanetCount(); ++i) {
        const classPlanet* p = galaxy.QueryPlanet(i);
        if (p)
            out << "planet " << i << " \"" << p->QueryName() << "\" star " << p->QueryStarIndex() << " quality "
                << p->QueryBaseQuality() << "\n";
    }
    for (int32_t i = 0; i < kMaxColonies; ++i) {
        if (const classColony* colony = galaxy.QueryColony(i))
            out << "colony " << i << " owner " << colony->QueryOwner() << " population " << colony->QueryPopulation()
                << "\n";
    }
    for (int32_t i = 0; i < galaxy.QueryAnomalyCount(); ++i) {
        const classAnomaly* a = galaxy.QueryAnomaly(i);
        // An anomaly without a type gets an empty pair of quotes, which keeps the fields of the
        // line in place; resources below do the same.
        if (a)
            out << "anomaly " << i << " \"" << (a->QueryType() ? a->QueryType()->QueryName() : "") << "\" square "
                << a->QueryTileX() << "," << a->QueryTileY() << "\n";
    }
    for (int32_t i = 0; i < kMaxResources; ++i) {
        const classResource* r = galaxy.QueryResource(i);
        if (r)
            out << "resource " << i << " \"" << (r->QueryType() ? r->QueryType()->QueryName() : "") << "\" square "
                << r->QueryTileX() << "," << r->QueryTileY() << "\n";
    }
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot) {
        const classCivilization* c = galaxy.QueryCivilizationSlot(slot);
        if (!c)
            continue;
        out << "civilization " << c->QueryIndex() << " \"" << c->QueryName() << "\" leader \"" << c->QueryLeaderName()
            << "\" class " << c->QueryClass() << " treasury " << c->QueryTreasury() << " intelligence "
            << c->QueryIntelligence() << " alignment " << c->QueryAlignment() << " party " << c->QueryParty()
            << " home " << HomeStarOf(c) << " personality";
        for (int32_t k = 0; k < kCivStartValues; ++k)
            out << " " << c->QueryStartValue(k);
        out << " abilities";
        for (int32_t a = 0; a < kCivAbilityCount; ++a)
            out << " " << c->QueryBaseAbility(a);
        out << " war";
        // Only a relation of 1 is listed, and each civilization's own table is read, so a war
        // recorded on one side alone shows on one line only.
        for (int32_t other = 0; other < kMaxCivilizations; ++other)
            if (c->QueryRelation(other) == 1)
                out << " " << other;
        out << "\n";
    }
    // The United Planets laws in force, with the empires each names.
    for (int32_t kind = 1; kind < kLawSlotCount; ++kind) {
        const UPResolution* law = galaxy.QueryLaw(kind);
        if (!law || !law->inForce)
            continue;
        out << "law " << kind << " value " << law->parameter << " until " << law->expiryYear << " names";
        for (int32_t e = 0; e < 6; ++e)
            if (law->empireFlag[e])
                out << " " << e;
        out << "\n";
    }
    // The ships a save keeps: a wreck waits on the map for the purge, but no save holds it.
    for (const classStarship* ship = FirstShip(); ship; ship = ship->QueryNext()) {
        if (ship->IsDestroyed())
            continue;
        out << "ship " << ship->QuerySerial() << " \"" << ship->QueryName() << "\" type " << ship->QueryTypeName()
            << " owner " << ship->QueryOwner() << " square " << ship->QueryTileX() << "," << ship->QueryTileY()
            << " troops " << ship->QueryTroops() << " role " << ship->QueryAIRole() << "\n";
    }
    const int32_t side = galaxy.QuerySectorsPerSide();
    // One line is written for each y with the x values across it, so the text reads as a grid; a
    // cell is the owner, a slash and the exploration value.
    for (int32_t y = 0; y < side; ++y) {
        out << "sectors " << y << ":";
        for (int32_t x = 0; x < side; ++x)
            out << " " << galaxy.QuerySectorOwner(x, y) << "/" << galaxy.QuerySectorExploration(x, y);
        out << "\n";
    }
}

int Main(int argc, char** argv, std::ostream& out, std::ostream& errors) {
    auto usage = [&errors]() {
        errors << "usage: galaxy new --size N --seed S [--game FOLDER] [--months M] [--turns T] [--save-every K]\n"
                  "                  [--trace-diplomacy] [--dump] [--law KIND:VALUE]... [--ally CIV]...\n"
                  "                  [--ship OWNER:DESIGN@X,Y]... [--population STAR:N]... [--grant CIV:TECH]...\n"
                  "                  [--player-ai AIP1|AIVorlash|AIQuorin|AISelvarin|AIBrelith] [--save NAME]\n"
                  "                  [--save-at T]\n"
                  "       galaxy load NAME [--game FOLDER] [--turns T] [--save-every K] [--trace-diplomacy] [--dump]\n"
                  "                  [--save NAME]\n"
                  "  N: sectors a side, one of 4 5 8 12 16 24, or the size choice 0 1 2 3 (4 5 8 12 sectors)\n"
                  "  T: whole turns played with the worker threads, the player on automatic\n"
                  "  K: the game is saved as \"SaveEvery\" and loaded again every K turns\n"
                  "  --save-at: the save NAME is made after that many of the T turns, and the game plays on\n"
                  "  --trace-diplomacy: each turn's wars, peace, alliances, tributes, trades and talks\n"
                  "  --law: the United Planets law of that kind (1..109) is in force with the value\n"
                  "  --ally: the empire (1..5) and the player are allies\n"
                  "  --ship, --population: a ship placed on a square, a star's population (ship_placement.h)\n"
                  "  --grant: the civilization (0..35) knows the technology (its name or id)\n"
                  "  --player-ai: that computer player plays the player's empire (a save keeps it)\n";
        return 2;
    };
    // The word load without a name after it leaves this false and ends in the usage text, so
    // argv[2] is read only when it exists.
    const bool load = argc >= 3 && std::strcmp(argv[1], "load") == 0;
    if (argc < 2 || (std::strcmp(argv[1], "new") != 0 && !load))
        return usage();
    NewGameOptions options;
    if (load)
        options.load = argv[2];
    for (int i = load ? 3 : 2; i < argc; ++i) {
        const std::string word = argv[i];
        // An option given last without its value matches no branch and falls to the usage text at
        // the end. The ++i in a branch steps over the value it takes.
        const bool hasValue = i + 1 < argc;
        if (word == "--dump")
            options.dump = true;
        else if (word == "--trace-diplomacy")
            options.traceDiplomacy = true;
        else if (word == "--size" && hasValue)
            options.sectors = SectorsOfSizeWord(std::atoi(argv[++i]));
        else if (word == "--seed" && hasValue)
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (word == "--months" && hasValue)
            options.months = std::atoi(argv[++i]);
        else if (word == "--turns" && hasValue)
            options.turns = std::atoi(argv[++i]);
        else if (word == "--save-every" && hasValue)
            options.saveEvery = std::atoi(argv[++i]);
        else if (word == "--game" && hasValue)
            options.gameFolder = argv[++i];
        else if (word == "--save" && hasValue)
            options.save = argv[++i];
        else if (word == "--save-at" && hasValue)
            options.saveAt = std::atoi(argv[++i]);
        else if (word == "--law" && hasValue) {
            int kind = 0, value = 0;
            char end = 0;
            // The trailing %c catches leftover text: "5:10" converts two fields and passes, while
            // "5:10x" converts three and "5" only one, so both are refused.
            if (std::sscanf(argv[++i], "%d:%d%c", &kind, &value, &end) != 2 || kind < 1 || kind > 109)
                return usage();
            options.laws.emplace_back(kind, value);
        } else if (word == "--ally" && hasValue) {
            int civilization = 0;
            char end = 0;
            if (std::sscanf(argv[++i], "%d%c", &civilization, &end) != 1 || civilization < 1 || civilization > 5)
                return usage();
            options.allies.push_back(civilization);
        } else if (IsPlacementOption(word) && hasValue) {
            std::string error;
            if (!AddPlacement(word, argv[++i], &options.placements, &error)) {
                errors << "galaxy: " << error << "\n";
                return 2;
            }
        } else if (word == "--player-ai" && hasValue && !load) {
            // Taken for a new game only, because the code goes into the new-game setup; with load
            // the option falls to the usage text. A result of 0 is refused, since 0 in the options
            // means that no computer player was chosen.
            options.playerRaceCode = PlayerAIRaceCode(argv[++i]);
            if (options.playerRaceCode == 0)
                return usage();
        } else if (word == "--grant" && hasValue) {
            TechGrant grant;
            if (!ParseTechGrant(argv[++i], &grant))
                return usage();
            options.grants.push_back(grant);
        } else
            return usage();
    }
    if (options.saveEvery < 0) {
        errors << "galaxy: --save-every takes a number of turns\n";
        return 2;
    }
    // A save at turn 5 of 3 is refused here, as is any --save-at without a --save name. 0 passes
    // and leaves the save to the end.
    if (options.saveAt < 0 || options.saveAt > options.turns || (options.saveAt > 0 && options.save.empty())) {
        errors << "galaxy: --save-at takes a turn of the game played, with --save NAME\n";
        return 2;
    }
    if (SizeIndexOf(options.sectors) < 0 || options.months < 0 || options.turns < 0) {
        errors << "galaxy: the size must be 4, 5, 8, 12, 16 or 24 sectors a side\n";
        return 2;
    }
    return RunOnGameModel(options.gameFolder, "galaxy", [&](classGalaxy* galaxy, const std::filesystem::path& log) {
        // The result stays 1 when no galaxy was made or the start failed, which also makes
        // RunOnGameModel keep the log that the messages below name.
        int result = 1;
        bool started = false;
        if (galaxy)
            started = options.load.empty() ? StartNewGame(*galaxy, options) == 0
                                           : LoadFrom(*galaxy, options.load, errors) == 0;
        if (started) {
            // The first step of a new game keeps its date, so the calendar moves once more.
            while (options.load.empty() && galaxy->QueryElapsedMonths() < options.months)
                RunMonth(*galaxy);
            TraceDiplomacyInTurns(options.traceDiplomacy);
            result = PlayTurnsSavingEvery(*galaxy, options, out, errors);
            TraceDiplomacyInTurns(false);
            for (const auto& [kind, value] : options.laws)
                if (UPResolution* law = galaxy->QueryLaw(kind)) {
                    // Only these two fields change; the expiry year and the empires named stay as
                    // the slot has them, and WriteDump prints those.
                    law->inForce = 1;
                    law->parameter = value;
                }
            classCivilization* player = galaxy->FindCivilization(0);
            for (const int32_t civilization : options.allies)
                if (classCivilization* ally = galaxy->FindCivilization(civilization); ally && player) {
                    player->SetRelation(civilization, kRelationAlliance);
                    ally->SetRelation(0, kRelationAlliance);
                }
            // A failure from here on skips the later steps and the save, but a dump that was asked
            // for is still written and shows the state reached.
            if (result == 0)
                result = ApplyPlacements(*galaxy, options.placements, out, errors);
            if (result == 0)
                result = ApplyTechGrants(*galaxy, options.grants, errors);
            // Without --dump the summary appears only when no turns were asked for, as played
            // turns write their own report.
            if (options.dump)
                WriteDump(*galaxy, out);
            else if (options.turns == 0)
                WriteSummary(*galaxy, out);
            // With --save-at the file was already written in the turn loop; saving again here
            // would replace that state with the final one.
            if (result == 0 && !options.save.empty() && options.saveAt == 0)
                result = SaveTo(*galaxy, options.save, out, errors);
        } else if (!options.load.empty()) {
            errors << "galaxy: see " << log.string() << "\n";
        } else {
            errors << "galaxy: the galaxy could not be generated (see " << log.string() << ")\n";
        }
        return result;
    });
}

// The galaxy handed to the body may be used only while the body runs, because GalaxyUninitialize
// follows straight after it.
int RunOnGameModel(const std::string& gameFolder, const char* command,
                   const std::function<int(classGalaxy* galaxy, const std::filesystem::path& log)>& body) {
    // The process id in the name keeps two runs at the same time from writing into one log.
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() /
        ("orvane-" + std::string(command) + "-" + std::to_string(static_cast<long>(::getpid())) + ".log");
    SetDebugLogPath(log.c_str());
    // The root has to be set before the string table below is loaded, since that path is relative
    // to the game folder.
    platform::GameFiles().SetRoot(gameFolder);
    RegisterToolGameModel();
    // The model names and tells things from the game's string table: an event's new
    // civilization gets its name there, not its key, and saves keep that name.
    BookStringTable strings;
    strings.LoadTextFiles("Data\\English.str");
    classGalaxy::SetStringTable(&strings);
    GalaxyInitialize();
    const int result = body(QueryGalaxy(), log);
    GalaxyUninitialize();
    // The table is a local object, so the galaxy class must let go of its address before this
    // function returns. Clearing it after GalaxyUninitialize keeps the names available while the
    // galaxy is taken down.
    classGalaxy::SetStringTable(nullptr);
    if (result == 0)
        std::filesystem::remove(log);
    return result;
}

} // namespace galaxy_tool
