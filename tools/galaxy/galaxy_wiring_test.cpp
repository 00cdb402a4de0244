// The game as the tool builds it, which is the program's registration: every link, hook and step
// table of the game model is its real implementation, except those a screen answers, which the
// program's screens register when they are made. Those are named below with what they wait for;
// a hook that gets registered here must leave that list.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "game/ai/computer_players.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/map/arrival_hooks.h"
#include "game/map/battle_display.h"
#include "game/map/galaxy_map.h"
#include "game/map/map_labels.h"
#include "game/map/ship_battle_links.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/ship_probe_handlers.h"
#include "game/map/star_links.h"
#include "game/map/starbase_hooks.h"
#include "game/map/starship_star_links.h"
#include "tools/galaxy/galaxy_turns.h"

namespace {

// Taking a method's address through the derived class names the derived class only when it
// declares the method itself; an inherited default keeps the base's class in the type.
template <typename Real, typename Base> constexpr bool Overrides(Real, Base) {
    // Only the argument types matter; the values are never read. For a method that GalaxyMap
    // merely inherits, &GalaxyMap::MoveShip has a type naming GalaxyMapLinks, equal to that of
    // &GalaxyMapLinks::MoveShip, and the result is false. Once GalaxyMap declares the method
    // itself, its own name enters the type and the result is true. The answer tells where a method
    // is declared and nothing about what its body does.
    return !std::is_same_v<Real, Base>;
}
// The check runs while the test is compiled, so a missing override stops the build instead of
// failing a test run. Both template types are deduced from the method's address, so a listed name
// must be accessible and must not be overloaded, or the deduction has nothing definite to work on.
// The semicolon belongs to the macro because the lists below put no separator between their
// entries.
#define EXPECT_OVERRIDDEN(REAL, BASE, METHOD)                                                                          \
    static_assert(Overrides(&REAL::METHOD, &BASE::METHOD), #REAL " keeps the default of " #METHOD);

// The list takes the name of a macro and applies it to each method, so the names stay apart from
// what is done with them. It is kept by hand: a method added to GalaxyMapLinks is checked here
// once it gets an entry, while an entry whose method was renamed or removed no longer compiles.
// Each entry except the last needs the trailing backslash, so appending one means adding a
// backslash to the line before it.
#define GALAXY_MAP_LINKS(X)                                                                                            \
    X(QueryStarOwner)                                                                                                  \
    X(StarHasDefenders)                                                                                                \
    X(QueryStarSectorX)                                                                                                \
    X(QueryStarSectorY)                                                                                                \
    X(QueryStarPopulation)                                                                                             \
    X(CalcMilitaryStrength)                                                                                            \
    X(CalcShipMaintenance)                                                                                             \
    X(SumStarbaseAbility)                                                                                              \
    X(BuildMap)                                                                                                        \
    X(ClearMap)                                                                                                        \
    X(SumStarInfluenceInSector)                                                                                        \
    X(SumStarbaseCultureInSector)                                                                                      \
    X(RebuildFog)                                                                                                      \
    X(QueryFogByte)                                                                                                    \
    X(CountResources)                                                                                                  \
    X(CollectSectorStarbases)                                                                                          \
    X(QueryNumFreeOrbitSlots)                                                                                          \
    X(BuildColonyShip)                                                                                                 \
    X(EnterOrbit)                                                                                                      \
    X(IsShipPlaced)                                                                                                    \
    X(QueryShipClassName)                                                                                              \
    X(QueryShipTypeName)                                                                                               \
    X(QueryShipName)                                                                                                   \
    X(QueryShipTypeId)                                                                                                 \
    X(SetShipAIRole)                                                                                                   \
    X(UpdateStarIcons)                                                                                                 \
    X(RebuildPlayerSight)                                                                                              \
    X(ShowEventPicture)                                                                                                \
    X(CountTroopShips)                                                                                                 \
    X(DestroyOrbitingShips)                                                                                            \
    X(QueryStarPosition)                                                                                               \
    X(QueryStarName)                                                                                                   \
    X(QueryShipOwner)                                                                                                  \
    X(QueryShipPosition)                                                                                               \
    X(QueryShipHitPoints)                                                                                              \
    X(QueryShipSerial)                                                                                                 \
    X(QueryShipHomeStar)                                                                                               \
    X(QueryShipTargetStar)                                                                                             \
    X(ShipHasDestination)                                                                                              \
    X(QueryShipTradeAssist)                                                                                            \
    X(SetFreighterRoute)                                                                                               \
    X(CancelShipDestination)                                                                                           \
    X(MoveShip)                                                                                                        \
    X(DestroyFreighter)                                                                                                \
    X(ChangeFreighterOwner)                                                                                            \
    X(ReturnShipToMap)                                                                                                 \
    X(ParkFreighter)                                                                                                   \
    X(StartFreighterTowards)                                                                                           \
    X(ResumeFreighter)                                                                                                 \
    X(TurnFreighterTowards)                                                                                            \
    X(ReplaceFreighter)                                                                                                \
    X(WriteShipRecord)                                                                                                 \
    X(RestoreFreighter)                                                                                                \
    X(QueryShipRecordSizeDelta)                                                                                        \
    X(IsStarActive)                                                                                                    \
    X(QueryStarPlanetCount)                                                                                            \
    X(QueryStarPlanet)                                                                                                 \
    X(QueryStarInfluence)                                                                                              \
    X(QueryStarDefence)                                                                                                \
    X(QueryStarHiddenByFog)                                                                                            \
    X(SetStarOwner)                                                                                                    \
    X(ChangeStarOwner)                                                                                                 \
    X(SetStarPicture)                                                                                                  \
    X(FoundColony)                                                                                                     \
    X(QueryFirstShip)                                                                                                  \
    X(QueryNextShip)                                                                                                   \
    X(QueryShipAttack)                                                                                                 \
    X(QueryShipHiddenByFog)                                                                                            \
    X(IsShipDestroyed)                                                                                                 \
    X(IsDecorationShip)                                                                                                \
    X(QueryShipTargetShip)                                                                                             \
    X(DestroyShip)                                                                                                     \
    X(RunStandingOrder)                                                                                                \
    X(QueryObjectPosition)                                                                                             \
    X(CollectSectorOwners)

// This is the same kind of list for the other interface, kept apart because each list is checked
// against its own pair of classes. A name may stand in both: EnterOrbit does, and there it means
// two separate methods, each of which needs its own override.
#define STAR_SHIP_LINKS(X)                                                                                             \
    X(QueryHitPoints)                                                                                                  \
    X(QueryAttack)                                                                                                     \
    X(QueryDefense)                                                                                                    \
    X(HasAbility)                                                                                                      \
    X(QueryOwner)                                                                                                      \
    X(QueryTroops)                                                                                                     \
    X(IsActive)                                                                                                        \
    X(IsSelected)                                                                                                      \
    X(IsStarbase)                                                                                                      \
    X(QuerySector)                                                                                                     \
    X(QueryDestinationStar)                                                                                            \
    X(QueryHomeStar)                                                                                                   \
    X(SetHomeStar)                                                                                                     \
    X(QueryFleetMates)                                                                                                 \
    X(EnterOrbit)                                                                                                      \
    X(LeaveOrbit)                                                                                                      \
    X(CancelDestination)                                                                                               \
    X(CancelFleetDestination)                                                                                          \
    X(ChangeOwner)                                                                                                     \
    X(Kill)                                                                                                            \
    X(Destroy)                                                                                                         \
    X(ForgetBuildingColony)                                                                                            \
    X(CollectPlayerSensors)                                                                                            \
    X(ForEachShip)                                                                                                     \
    X(ForEachShipInSector)

// X must be defined before the list is expanded, since the list only mentions it by name. With
// this definition the entry X(MoveShip) becomes a static_assert on &GalaxyMap::MoveShip and
// &GalaxyMapLinks::MoveShip, with the message "GalaxyMap keeps the default of MoveShip". The
// #undef after each use lets X be defined again for the next pair of classes; a second definition
// with a different body would otherwise be an error.
#define X(METHOD) EXPECT_OVERRIDDEN(GalaxyMap, GalaxyMapLinks, METHOD)
// No semicolon follows, as each expanded entry already ends with its own. These asserts speak
// about the class alone. That the object in use really is the one QueryGalaxyMap returns is a
// question for run time, answered by the "GalaxyMapLinks" row in Wires; the two checks together
// cover the link.
GALAXY_MAP_LINKS(X)
#undef X
#define X(METHOD) EXPECT_OVERRIDDEN(StarshipStarLinks, StarShipLinks, METHOD)
STAR_SHIP_LINKS(X)
#undef X

// One entry of a hook table: whether it is set, and what it waits for (null: nothing, it must be
// set now).
struct Wire {
    // It serves the failure message alone; nothing looks a row up by it. The text is written
    // separately from the expression that fills `set`, so the two must be kept in step by hand, or
    // a failure would point at the wrong hook. The rows give string literals, which live as long
    // as the program, so no one has to free or copy them.
    const char* name;
    // The value is taken at the moment Wires runs and does not follow later registrations. What
    // counts as set depends on the row: a pointer that is not null, a particular function or
    // object being the registered one, or an object whose type is no longer the default class.
    bool set;
    // This decides which way the row is tested as well as explaining it. Null demands that `set`
    // be true, and a text demands that it be false, so a hook cannot be registered unnoticed while
    // its row still carries a reason. The text completes the sentence "it no longer waits for
    // ...", so it should read as a noun phrase.
    const char* waitsFor;
};

// To the test this label and the next one work alike, since both are non-null and so require the
// hook to be unset; they differ only in the words a failure prints. Sharing a constant keeps the
// wording the same across rows such as ArrivalHooks::askWarStar and ShipBattleLinks.
constexpr const char* kGameScreen = "the game screen";
// Set by the program's game screen while it exists (its tests check them); the tool has none.
constexpr const char* kProgramGameScreen = "the program's game screen";
// Used both for the two upgrade window hooks of the starbase and for the three event window rows
// near the end of the table.
constexpr const char* kProgramWindows = "the program's event windows";

// Builds the whole table afresh on each call, reading the hook tables as they stand, so
// registration has to come first. The result holds plain flags and pointers to literals, with no
// reference back into the hook tables, and stays valid whatever is registered afterwards. A hook
// is checked only if it has a row: whoever adds a member to one of these tables adds a row here
// too, with null or with what the member waits for.
std::vector<Wire> Wires() {
    // This table is mixed. meetStar, showAnomalyPopup, beginInvasion and autoResolveInvasion must
    // be set without a screen, while the four ask hooks and choosePlanet must not be. The
    // reference is const, here as for the other tables, so building the rows cannot change the
    // wiring it reports on.
    const ArrivalHooks& arrival = QueryArrivalHooks();
    // All the rows read from this table carry a reason, so the test expects each of these hooks to
    // be empty. Registering one for the tool's sake means setting its reason to null in the same
    // change.
    const ShipMoveHooks& move = QueryShipMoveHooks();
    // The opposite case to the ship move hooks: none of these rows has a reason, so encounters,
    // arrivals and battle odds must all have a handler after the tool's registration.
    const ShipProbeHandlers& probes = QueryShipProbeHandlers();
    // Each of the four rows taken from here expects an empty hook, two waiting for windows and two
    // for the game screen.
    const StarbaseHooks& starbase = QueryStarbaseHooks();
    // The query is a static member of classGalaxy, so the steps can be inspected without making a
    // game. All four of them, planning, aiUpdate, moveShips and report, have to be set.
    const GalaxyWorkerSteps& steps = classGalaxy::QueryWorkerSteps();
    // Among the rows for these hooks gameEnded alone must be set; the buttons, window queries,
    // selection, refresh and autosave are expected to be empty.
    const TurnScreenHooks& turn = QueryTurnSequence().QueryScreenHooks();
    // Three kinds of test fill the second column. Most rows compare a pointer with null. The
    // factory, GalaxyMapLinks and StarShipLinks rows compare addresses, which is stricter: another
    // function or a second object of the right class would still count as not set. ShipBattleLinks
    // and StarViewLinks compare typeid with the base class, so an object that is exactly the base
    // reads as not set and one of a derived class reads as set.
    return {
        {"ComputerPlayerFactory", classGalaxy::QueryComputerPlayerFactory() == &CreateComputerPlayer, nullptr},
        {"GalaxyMapLinks", &classGalaxy::QueryMapLinks() == &QueryGalaxyMap(), nullptr},
        {"StarShipLinks", &QueryStarShipLinks() == &QueryStarshipStarLinks(), nullptr},
        {"GalaxyWorkerSteps::planning", steps.planning != nullptr, nullptr},
        {"GalaxyWorkerSteps::aiUpdate", steps.aiUpdate != nullptr, nullptr},
        {"GalaxyWorkerSteps::moveShips", steps.moveShips != nullptr, nullptr},
        {"GalaxyWorkerSteps::report", steps.report != nullptr, nullptr},
        {"ShipProbeHandlers::encounterShip", probes.encounterShip != nullptr, nullptr},
        {"ShipProbeHandlers::meetShipAsFleet", probes.meetShipAsFleet != nullptr, nullptr},
        {"ShipProbeHandlers::arriveAtStar", probes.arriveAtStar != nullptr, nullptr},
        {"ShipProbeHandlers::reachStar", probes.reachStar != nullptr, nullptr},
        {"ShipProbeHandlers::arriveAtAnomaly", probes.arriveAtAnomaly != nullptr, nullptr},
        {"ShipProbeHandlers::reachAnomaly", probes.reachAnomaly != nullptr, nullptr},
        {"ShipProbeHandlers::arriveAtResource", probes.arriveAtResource != nullptr, nullptr},
        {"ShipProbeHandlers::reachResource", probes.reachResource != nullptr, nullptr},
        {"ShipProbeHandlers::battleOdds", probes.battleOdds != nullptr, nullptr},
        {"ArrivalHooks::meetStar", arrival.meetStar != nullptr, nullptr},
        {"ArrivalHooks::showAnomalyPopup", arrival.showAnomalyPopup != nullptr, nullptr},
        {"ArrivalHooks::askWarTerrorStar", arrival.askWarTerrorStar != nullptr, kGameScreen},
        {"ArrivalHooks::askWarInvade", arrival.askWarInvade != nullptr, kGameScreen},
        {"ArrivalHooks::askWarStar", arrival.askWarStar != nullptr, kGameScreen},
        {"ArrivalHooks::askStarName", arrival.askStarName != nullptr, kGameScreen},
        {"ArrivalHooks::choosePlanet", arrival.choosePlanet != nullptr, "the star's planet view"},
        {"ArrivalHooks::beginInvasion", arrival.beginInvasion != nullptr, nullptr},
        {"ArrivalHooks::autoResolveInvasion", arrival.autoResolveInvasion != nullptr, nullptr},
        {"ShipMoveHooks::isModalOpen", move.isModalOpen != nullptr, kProgramGameScreen},
        {"ShipMoveHooks::shipsNeedOrders", move.shipsNeedOrders != nullptr, kProgramGameScreen},
        {"ShipMoveHooks::requestAutoPilot", move.requestAutoPilot != nullptr, kProgramGameScreen},
        {"ShipMoveHooks::refreshShip", move.refreshShip != nullptr, kProgramGameScreen},
        {"ShipMoveHooks::clearColonyShipDemand", move.clearColonyShipDemand != nullptr,
         "the computer players' colony-ship plan"},
        // Unset in the game: the starbase takes the upgrade itself; tests watch it here.
        {"ShipMoveHooks::upgradeStarbase", move.upgradeStarbase != nullptr, "nothing (a test's stand-in)"},
        {"ShipBattleLinks", typeid(QueryShipBattleLinks()) != typeid(ShipBattleLinks), kGameScreen},
        {"StarViewLinks", typeid(QueryStarViewLinks()) != typeid(StarViewLinks), "the star-system windows"},
        // The program's starbase upgrade window registers these when it is made (tested in
        // game/screens/empire).
        {"StarbaseHooks::openUpgradeWindow", starbase.openUpgradeWindow != nullptr, kProgramWindows},
        {"StarbaseHooks::isUpgradeWindowShowing", starbase.isUpgradeWindowShowing != nullptr, kProgramWindows},
        {"StarbaseHooks::askHarvestResource", starbase.askHarvestResource != nullptr, kProgramGameScreen},
        {"StarbaseHooks::releaseShip", starbase.releaseShip != nullptr, kProgramGameScreen},
        {"TurnScreenHooks::showTurnButton", turn.showTurnButton != nullptr, kProgramGameScreen},
        {"TurnScreenHooks::showSkipButton", turn.showSkipButton != nullptr, kProgramGameScreen},
        {"TurnScreenHooks::isBlockingWindowOpen", turn.isBlockingWindowOpen != nullptr, kProgramGameScreen},
        {"TurnScreenHooks::isShipDataWindowShown", turn.isShipDataWindowShown != nullptr,
         "the extended ship data window"},
        {"TurnScreenHooks::shipSelected", turn.shipSelected != nullptr, kProgramGameScreen},
        {"TurnScreenHooks::refresh", turn.refresh != nullptr, kProgramGameScreen},
        // The program's save-game manager registers it; the tool saves only when asked (--save).
        {"TurnScreenHooks::autosave", turn.autosave != nullptr, "the program's save-game manager"},
        {"TurnScreenHooks::gameEnded", turn.gameEnded != nullptr, nullptr},
        // The program registers these with its event windows (InstallEventScreens, tested in
        // game/screens/events); the tool has no windows.
        {"EventMessageDialog", QueryEventMessageDialog() != nullptr, kProgramWindows},
        {"RandomEventWindow", QueryRandomEventWindow() != nullptr, kProgramWindows},
        {"RandomEventPopup", QueryRandomEventPopup() != nullptr, kProgramWindows},
        {"BattleDisplayHost", QueryBattleDisplayHost() != nullptr, kProgramGameScreen},
        {"MapLabelPrinter", QueryMapLabelPrinter() != nullptr, "the main map's labels"},
        {"StarLabelCallback", QueryStarLabelCallback() != nullptr, "the main map's labels"},
        // The program's interface layer hands the galaxy its texts and map models; the tool has
        // neither.
        {"classGalaxy::StringTable", classGalaxy::QueryStringTable() != nullptr, "the interface layer"},
        {"classGalaxy::ModelManager", classGalaxy::QueryModelManager() != nullptr, "the interface layer"},
    };
}

} // namespace

// Checks the wiring in both directions: rows without a reason must be set and rows with one must
// not be. The second half keeps the reasons honest, since a hook that gains a registration fails
// here until its row is updated. No galaxy is created and no turn is played, and the test does not
// take its registration back when it ends.
TEST(GameModelWiring, TheToolRegistersEveryLinkThatNeedsNoScreen) {
    // This has to run before Wires, which copies the state of each hook into a flag; called
    // afterwards, it would leave the rows showing the wiring from before the registration.
    galaxy_tool::RegisterToolGameModel();
    // Wires is called once, and the vector it returns lives until the loop ends, so the references
    // into it stay valid. The checks inside are EXPECT and not ASSERT, so a single run names every
    // row that is wrong instead of stopping at the first.
    for (const Wire& wire : Wires()) {
        // For ArrivalHooks::meetStar the reason is null, so an empty hook fails with
        // "ArrivalHooks::meetStar is still its default". For ArrivalHooks::askWarInvade the reason
        // is kGameScreen, so a filled hook fails with "ArrivalHooks::askWarInvade is registered
        // now: it no longer waits for the game screen". The reason is printed only in the second
        // branch, where it cannot be null.
        if (!wire.waitsFor)
            EXPECT_TRUE(wire.set) << wire.name << " is still its default";
        else
            EXPECT_FALSE(wire.set) << wire.name << " is registered now: it no longer waits for " << wire.waitsFor;
    }
}
