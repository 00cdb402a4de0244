/*
 * Stages one battle from two sides given as text and prints its trace, the ships' final state and
 * both empires' tallies. BattleMain checks the words before any game is loaded, then
 * RunOnGameModel lends it a galaxy for StartNewGame and Fight. Fight places the defenders, then
 * the attackers beside them, reseeds the random draws and makes a single attack. The status is 0
 * once a battle was fought, whoever won, 1 when the galaxy, map or a free square is not to be had,
 * and 2 when the request itself is refused.
 */
#include "tools/galaxy/battle_command.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "game/ai/computer_players.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/battle_random.h"
#include "game/world/galaxy_generator.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "platform/files.h"
#include "tools/galaxy/galaxy_commands.h"

namespace galaxy_tool {

namespace {

struct Side {
    int32_t owner = -1;
    std::vector<std::string> types;
};

// "OWNER:TYPE,TYPE"; false when it is not that.
bool ParseSide(const std::string& text, Side* side) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    char* end = nullptr;
    const long owner = std::strtol(text.c_str(), &end, 10);
    // The number must end exactly at the colon, so "2x:Frigate" is refused. The range is tested on
    // the long, before the cast to int32_t could fold a huge value into it.
    if (end != text.c_str() + colon || owner < 0 || owner >= kMaxCivilizations)
        return false;
    side->owner = int32_t(owner);
    size_t from = colon + 1;
    // The bound includes text.size() so that a missing last name is seen: in "1:A," the second
    // pass starts at 4, the size, finds an empty name and refuses the text. "1:" is refused the
    // same way on the first pass.
    while (from <= text.size()) {
        const size_t comma = text.find(',', from);
        const std::string name = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (name.empty())
            return false;
        side->types.push_back(name);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return !side->types.empty();
}

// The side's ships on square (x, y), a fleet when more than one; empty when a type is unknown.
std::vector<classStarship*> PlaceSide(classGalaxy& galaxy, OVTileMap* map, const Side& side, int32_t x, int32_t y,
                                      std::ostream& errors) {
    std::vector<classStarship*> ships;
    for (const std::string& type : side.types) {
        // An unknown type gives up on the whole side. The ships already placed stay on the map, so
        // the caller must end the run on an empty result.
        classStarship* ship = CreateShipOfType(galaxy, type.c_str(), side.owner);
        if (!ship) {
            errors << "galaxy: no ship type \"" << type << "\"\n";
            return {};
        }
        // The trace tells ships apart by their serials.
        ship->SetName(type.c_str());
        ship->PlaceAtSquare(x, y);
        map->AddShip(ship);
        ships.push_back(ship);
    }
    if (ships.size() > 1) {
        map->JoinFleetAt(ships.front());
        map->JoinFleet(ships.front());
    }
    return ships;
}

// A star of the owner's, or null.
classStar* StarOf(classGalaxy& galaxy, int32_t owner) {
    // The lowest slot wins when the owner holds several stars, which keeps the choice the same for
    // the same galaxy.
    for (int32_t i = 0; i < galaxy.QueryStarCount(); ++i)
        if (classStar* star = galaxy.QueryStar(i); star && star->IsActive() && star->QueryOwner() == owner)
            return star;
    return nullptr;
}

// Runs after the fight on the pointers PlaceSide returned, so a destroyed ship must still be
// readable here.
void WriteShips(const char* side, const std::vector<classStarship*>& ships, std::ostream& out) {
    for (const classStarship* ship : ships)
        out << side << " " << ship->QueryName() << "#" << ship->QuerySerial() << " (owner " << ship->QueryOwner()
            << "): hit points " << ship->QueryHitPoints() << ", experience " << ship->QueryExperiencePoints()
            << " level " << ship->QueryExperienceLevel() << (ship->IsDestroyed() ? ", destroyed" : "") << "\n";
}

void WriteTallies(const classGalaxy& galaxy, int32_t owner, std::ostream& out) {
    // The cast is there only to call FindCivilization on a const galaxy; the records are just
    // read.
    const classCivilization* c = const_cast<classGalaxy&>(galaxy).FindCivilization(owner);
    if (c)
        out << "civilization " << owner << ": enemy ships destroyed " << c->QueryRecords().alienShipsDestroyed
            << ", own ships lost " << c->QueryRecords().ownShipsLost << "\n";
}

int Fight(classGalaxy& galaxy, const Side& attackers, const Side& defenders, uint32_t seed, bool orbit,
          std::ostream& out, std::ostream& errors) {
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    if (!map)
        return 1;
    // Both coordinates start at half the map's width, so a width of 60 gives square (30, 30).
    // CheckSquareFree gets them by address, and the placing below uses whatever it leaves in them.
    int32_t x = galaxy.QueryMapSquareWidth() / 2, y = x;
    classStar* star = orbit ? StarOf(galaxy, defenders.owner) : nullptr;
    // Refused before any ship is created, since without a star there is nothing to orbit.
    if (orbit && !star) {
        errors << "galaxy: civilization " << defenders.owner << " has no star to defend\n";
        return 2;
    }
    if (star) {
        x = star->QueryTileX();
        y = star->QueryTileY();
    } else if (!map->CheckSquareFree(&x, &y)) {
        return 1;
    }
    const std::vector<classStarship*> defending = PlaceSide(galaxy, map, defenders, x, y, errors);
    // The attackers take the column to the right, or the left one at the map's edge: with a width
    // of 60, x = 59 gives 58.
    int32_t ax = x + 1 < galaxy.QueryMapSquareWidth() ? x + 1 : x - 1;
    const std::vector<classStarship*> attacking = PlaceSide(galaxy, map, attackers, ax, y, errors);
    // Tested only after both sides were placed, so an unknown type on each side is reported in one
    // run.
    if (defending.empty() || attacking.empty())
        return 2;
    if (star)
        for (classStarship* ship : defending)
            star->EnterOrbit(ship);
    // Seeding comes after generating and placing, so that draws made there cannot shift the rolls
    // of the battle.
    SeedRandom(seed);
    // The watcher keeps a reference to the caller's stream, so it is removed as soon as the attack
    // returns; left in place, it could write to a stream that is gone.
    SetBattleWatcher([&out](const std::string& line) { out << line << "\n"; });
    // One ship makes the attack for its side: the last one named in the list.
    classStarship* attacker = attacking.back();
    classStarship* outcome = star ? attacker->AttackStarDefender(star) : attacker->Attack(defending.front(), nullptr);
    SetBattleWatcher(nullptr);
    // The attack returns the ship that was lost, not the winner: the attacker itself, another ship
    // for a defender, or null for neither.
    out << "outcome: "
        << (outcome == attacker ? "the attacker was lost"
            : outcome           ? "the defender was lost"
            : star              ? "no defender was lost"
                                : "both live")
        << "\n";
    WriteShips("attacker", attacking, out);
    WriteShips("defender", defending, out);
    WriteTallies(galaxy, attackers.owner, out);
    WriteTallies(galaxy, defenders.owner, out);
    return 0;
}

} // namespace

int BattleMain(int argc, char** argv, std::ostream& out, std::ostream& errors) {
    auto usage = [&errors]() {
        errors << "usage: galaxy battle --attackers OWNER:TYPE[,TYPE...] --defenders OWNER:TYPE[,TYPE...]\n"
                  "                     [--seed S] [--size N] [--game FOLDER] [--orbit]\n";
        return 2;
    };
    NewGameOptions options;
    options.sectors = 4;
    Side attackers, defenders;
    bool orbit = false;
    // The options start at index 2, after the program's name and the word "battle".
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        // An option that needs a value but stands last matches no branch with hasValue and ends in
        // the usage text.
        const bool hasValue = i + 1 < argc;
        if (word == "--attackers" && hasValue) {
            if (!ParseSide(argv[++i], &attackers))
                return usage();
        } else if (word == "--defenders" && hasValue) {
            if (!ParseSide(argv[++i], &defenders))
                return usage();
        } else if (word == "--seed" && hasValue) {
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (word == "--size" && hasValue) {
            options.sectors = std::atoi(argv[++i]);
        } else if (word == "--game" && hasValue) {
            options.gameFolder = argv[++i];
        } else if (word == "--orbit") {
            orbit = true;
        } else {
            return usage();
        }
    }
    // ParseSide accepts no side without types, so an empty list here means that the option was not
    // given.
    if (attackers.types.empty() || defenders.types.empty())
        return usage();
    if (attackers.owner == defenders.owner) {
        errors << "galaxy: the two fleets need two owners\n";
        return 2;
    }
    return RunOnGameModel(options.gameFolder, "battle", [&](classGalaxy* galaxy, const std::filesystem::path& log) {
        if (!galaxy || StartNewGame(*galaxy, options) != 0) {
            errors << "galaxy: the galaxy could not be generated (see " << log.string() << ")\n";
            return 1;
        }
        // ParseSide checked the owners only against kMaxCivilizations; whether this game has them
        // is known only once it is generated.
        if (!galaxy->FindCivilization(attackers.owner) || !galaxy->FindCivilization(defenders.owner)) {
            errors << "galaxy: the new game has civilizations 0 to 5 only\n";
            return 2;
        }
        return Fight(*galaxy, attackers, defenders, options.seed, orbit, out, errors);
    });
}

} // namespace galaxy_tool
