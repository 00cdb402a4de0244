/*
 * Keeps a catalogue of picture and movie files and reports which of them the game folder lacks.
 * Catalogue holds families, each a file name pattern with a rule for its members. AllNames expands
 * every family against the type database into full names, and MissingFromGameFolder looks those
 * names up. The Name overloads fill in the patterns, so the conversions in a pattern must fit the
 * overload that its member rule leads to.
 */
#include "game/rules/art_catalogue.h"

#include <cstdio>
#include <string>

#include "game/rules/anomaly_type.h"
#include "game/rules/event_type.h"
#include "game/rules/improvement_type.h"
#include "game/rules/inv_tactic_type.h"
#include "game/rules/political_party_type.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"
#include "platform/files.h"

namespace art {

namespace {

constexpr Kind P = Kind::kPicture, M = Kind::kMovie;

// Both ends are included, so a family from 26 to 26 names exactly one file.
Family Numbers(Kind kind, const char* pattern, int first, int last) {
    return {kind, pattern, Members::kNumbers, first, last};
}

} // namespace

// The number is a long padded with zeros to three digits: technology 7 gives "Gfx\tech_007.bik".
const Family kTechMovie{M, "Gfx\\tech_%03ld.bik", Members::kTechnologies};
// The run stops at 20; Catalogue adds number 26 as a family of its own with the same pattern, so
// 21 to 25 are not asked for.
const Family kPlanetMovie{M, "Gfx\\Planet%ld.bik", Members::kNumbers, 0, 20};
const Family kImprovementMovie{M, "movies//imps//%s.bik", Members::kImprovementModels};
const Family kMessageRaceImage{P, "Gfx\\Message_RaceImage%02ld.pcx", Members::kNumbers, 1, 35};
// This pattern has two conversions, so it needs the Name overload that takes a text and a size.
const Family kPartyLogo{P, "gfx/PolPartyLogos/%s_%s.pcx", Members::kPartyLogos};
const Family kAnomalyDescription{P, "GFX//Anomaly_Data%ld.pcx", Members::kNumbers, 0, 9};
const Family kTradeLogo{P, "Gfx/Trade_Logo%02ld.pcx", Members::kNumbers, 0, 35};

const std::vector<Family>& Catalogue() {
    // The stories' names are made once and kept for the table's lifetime.
    static std::vector<std::string> storyNames;
    // The table is built on the first call, and later calls return the same one. storyNames is
    // constructed before it and therefore destroyed after it, which matters because some patterns
    // point into those strings.
    static const std::vector<Family> families = [] {
        std::vector<Family> all = {
            // The full-screen movies: the openings, a colony ship leaving, the endings, the credits.
            {M, "movies//PX_Intro.bik"}, {M, "movies//Intro.bik"}, {M, "movies//Colony_Leaving.bik"},
            {M, "movies//Conquest_Win_End.bik"}, {M, "movies//Research_Win_End.bik"},
            {M, "movies//Trade_Win_End.bik"}, {M, "movies//Alliance_Win_End.bik"}, {M, "movies//You_Lose_End.bik"},
            {M, "setup//Credits.bik"},
            // The screens' clips.
            kTechMovie, kPlanetMovie, Numbers(M, "Gfx\\Planet%ld.bik", 26, 26), kImprovementMovie,
            {M, "movies//imps//Terraforming.bik"}, Numbers(M, "Gfx\\resnews_%02ld.bik", 0, 2),
            Numbers(M, "Gfx\\UPRace%02ld_00.bik", 1, 5),
            // The trade partners' moods, for the five empires.
            Numbers(M, "Movies\\1_trade%02ld.bik", 0, 2), Numbers(M, "Movies\\2_trade%02ld.bik", 0, 2),
            Numbers(M, "Movies\\3_trade%02ld.bik", 0, 2), Numbers(M, "Movies\\4_trade%02ld.bik", 0, 2),
            Numbers(M, "Movies\\5_trade%02ld.bik", 0, 2),
            // The message dialog's portraits and pictures.
            kMessageRaceImage, kPartyLogo, kAnomalyDescription, {P, "Gfx\\TestFreeShip.pcx"},
            {P, "Setup\\dali.pcx"}, kTradeLogo,
            // The foreign policy pages' and the trade screen's portraits.
            Numbers(P, "Gfx\\Foreign_Image%02ld.pcx", 0, 35), {P, "Gfx\\Foreign_Image_Default.pcx"},
            Numbers(P, "gfx/TradeImage%02ld.pcx", 1, 5), {P, "gfx/TradeImage_default.pcx"},
            // The council's seats, the technology tree, the starbase window, the governors.
            Numbers(P, "Gfx\\UPRace%02ld_00.pcx", 1, 5), Numbers(P, "Gfx\\UPEmpty%02ld.pcx", 1, 5),
            {P, "Gfx\\TechTreeScreenBG.pcx"}, {P, "Gfx\\Starbase_Med01.pcx"}, {P, "Gfx\\DomGov_Governor01.pcx"},
            {P, "Gfx\\DomGov_MilSwap01.pcx"},
            // The planet surface panel's classes.
            Numbers(P, "Gfx\\SurfaceClass%ld.pcx", 0, 3), Numbers(P, "Gfx\\SurfaceClass%ld.pcx", 5, 6),
            Numbers(P, "Gfx\\SurfaceClass%ld.pcx", 8, 8), Numbers(P, "Gfx\\SurfaceClass%ld.pcx", 10, 11),
            Numbers(P, "Gfx\\SurfaceClass%ld.pcx", 13, 16), Numbers(P, "Gfx\\SurfaceClass%ld.pcx", 18, 18),
            Numbers(P, "Gfx\\SurfaceClass%ld.pcx", 20, 20), Numbers(P, "Gfx\\SurfaceClass%ld.pcx", 26, 26),
            // The invasion screen, the galaxy overviews, the news.
            {P, "Gfx\\InvasionSurface_Blue.pcx"}, {P, "Gfx\\InvasionSurface00.pcx"}, {P, "Gfx\\Msg_Graveyard.pcx"},
            {P, "Gfx\\TacticImages\\%s.pcx", Members::kTacticImages}, {P, "Gfx\\gridlines.pcx"},
            {P, "Gfx\\Space1.pcx"}, {P, "Gfx\\TacticalMap.pcx"}, {P, "Gfx\\resnews_default.pcx"},
            {P, "gfx//%s.pcx", Members::kEventImages}, {P, "%s", Members::kAnomalyImages},
            // The new-game screens.
            {P, "Setup\\SsBG.pcx"}, {P, "Setup\\PlayerSetupBG.pcx"}, {P, "Setup\\RaceSetupBG.pcx"},
            {P, "Setup\\racesetup_disabled.pcx"}, Numbers(P, "Setup\\racesetup_image%ld.pcx", 0, 4),
            Numbers(P, "Setup\\galaxy_map_%ld.pcx", 0, 5),
            Numbers(M, "Setup\\galaxy_map_%ld.bik", 0, 5),
        };
        // The message dialog's stills of its questions, notices and events, and the races' war portraits.
        for (const char* still : {
            "Gfx\\AreYouSure.pcx", "Gfx\\Breakthrough01.pcx", "Gfx\\colony.pcx", "Gfx\\colonyship_attack.pcx",
            "Gfx\\conquered.pcx", "Gfx\\error_outofrange.pcx", "Gfx\\event1.pcx", "Gfx\\event_alliancewar.pcx",
            "Gfx\\event_pods.pcx", "Gfx\\Event_supernova.pcx", "Gfx\\event_wormhole.pcx", "Gfx\\FoundCity01.pcx",
            "Gfx\\future_city.pcx", "Gfx\\intel.pcx", "Gfx\\Juggernaut01.pcx", "Gfx\\Message_RobotNeutral.pcx",
            "Gfx\\NameShip.pcx", "Gfx\\Ship_found.pcx", "Gfx\\Shot.pcx", "Gfx\\SpyEye01.pcx", "Gfx\\Star05.pcx",
            "Gfx\\Starbase_Small01.pcx", "Gfx\\UnitedPlanets_small.pcx", "Gfx\\a_strike_force.pcx",
            "Gfx\\TradeRouteEstablished.pcx", "Gfx\\race_vorlash.pcx", "Gfx\\race_selvarin.pcx",
            "Gfx\\race_quorin.pcx", "Gfx\\race_brelith.pcx", "Gfx\\race_zek.pcx",
             })
            all.push_back({P, still});
        // The news's stories: a clip each, and its still of the same name.
        for (const char* story : {
            "mini_colony", "mini_starbase", "mini_fleet", "mini_freighterblown", "mini_BattleshipBuilt",
            "mini_meanwhile", "mini_meanwhile_desert", "mini_freighter", "mini_Anomaly", "mini_invasion",
             }) {
            // Each story adds its movie first and its still second. The loop below relies on this
            // order: even indexes are movies and odd ones pictures.
            storyNames.push_back(std::string("movies//") + story + ".bik");
            storyNames.push_back(std::string("gfx//") + story + ".pcx");
        }
        // The pointers are taken only once storyNames is complete. Growing the vector can move its
        // strings, and a pointer from c_str() taken before that could be left dangling.
        for (size_t i = 0; i < storyNames.size(); ++i)
            all.push_back({i % 2 ? P : M, storyNames[i].c_str()});
        return all;
    }();
    return families;
}

// For patterns with one long conversion: kTradeLogo with 7 gives "Gfx/Trade_Logo07.pcx". A result
// longer than 299 characters is cut, not written past the buffer.
std::string Name(const Family& family, long number) {
    char name[300];
    std::snprintf(name, sizeof name, family.pattern, number);
    return name;
}

// For patterns with a single %s. A null text is replaced by an empty one, because formatting a
// null pointer with %s is undefined.
std::string Name(const Family& family, const char* text) {
    char name[300];
    std::snprintf(name, sizeof name, family.pattern, text ? text : "");
    return name;
}

// The text fills the first %s and the size the second: kPartyLogo with "A" and "Large" gives
// "gfx/PolPartyLogos/A_Large.pcx".
std::string Name(const Family& family, const char* text, const char* size) {
    char name[300];
    std::snprintf(name, sizeof name, family.pattern, text ? text : "", size ? size : "");
    return name;
}

// Names come out in catalogue order, and inside a family in number or database order. Repeats are
// kept: two improvements that share a model give the same name twice.
std::vector<Entry> AllNames(const TypeDatabase& database) {
    std::vector<Entry> names;
    for (const Family& family : Catalogue()) {
        auto add = [&](std::string name) { names.push_back({family.kind, std::move(name)}); };
        switch (family.members) {
        case Members::kOne:
            add(family.pattern);
            // The pattern is already the whole name here and does not pass through formatting.
            break;
        case Members::kNumbers:
            for (int n = family.first; n <= family.last; ++n)
                add(Name(family, long(n)));
            break;
        case Members::kTechnologies:
            // The highest id is itself included. An id without a technology is skipped, so gaps in
            // the numbering do no harm.
            for (int32_t id = 0; id <= database.QueryHighestTechID(); ++id)
                if (const classTechType* tech = database.QueryTech(id))
                    add(Name(family, long(tech->QueryID())));
            break;
        case Members::kImprovementModels:
            // An improvement with an empty model is skipped; it would otherwise ask for
            // "movies//imps//.bik".
            for (const classImprovementType* imp = database.QueryFirstImprovement(); imp;
                 imp = database.QueryNextImprovement(imp))
                if (imp->model[0])
                    add(Name(family, imp->model));
            break;
        case Members::kEventImages:
            // The event holds only the bare image name; the folder and the ending come from the
            // pattern.
            for (int32_t slot = 0; slot < database.QueryEventTypeCount(); ++slot)
                if (const classEventType* event = database.QueryEventType(slot); event && event->image[0])
                    add(Name(family, event->image));
            break;
        case Members::kAnomalyImages:
            // The pattern of this family is a plain %s, so the image text must already be the
            // whole path, folder and ending included.
            for (int32_t slot = 0; slot < database.QueryAnomalyTypeCount(); ++slot)
                if (const classAnomalyType* anomaly = database.QueryAnomalyType(slot);
                    anomaly && anomaly->QueryImage()[0])
                    add(Name(family, anomaly->QueryImage()));
            break;
        case Members::kPartyLogos:
            // Each party that has a model gives two names, one for each size.
            for (const classPoliticalPartyType* party = database.QueryFirstPoliticalParty(); party;
                 party = party->QueryNext())
                if (party->QueryModel()[0])
                    for (const char* size : {"Large", "Small"})
                        add(Name(family, party->QueryModel(), size));
            break;
        case Members::kTacticImages:
            // As with events, an empty slot or an empty image adds no name.
            for (int32_t slot = 0; slot < database.QueryInvTacticTypeCount(); ++slot)
                if (const classInvTacticType* tactic = database.QueryInvTacticType(slot); tactic && tactic->image[0])
                    add(Name(family, tactic->image));
            break;
        }
    }
    return names;
}

// The result keeps the order of the names given and is empty when all of them exist. Each line
// starts with the kind, so a movie and a picture of the same story can be told apart at once.
std::vector<std::string> MissingFromGameFolder(const std::vector<Entry>& names) {
    std::vector<std::string> missing;
    for (const Entry& entry : names)
        if (!platform::GameFiles().Exists(entry.name))
            missing.push_back(std::string(entry.kind == Kind::kMovie ? "Missing movie: " : "Missing picture: ") +
                              entry.name);
    return missing;
}

} // namespace art
