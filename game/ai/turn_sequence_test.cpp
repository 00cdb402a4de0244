#include "game/ai/turn_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game/ai/computer_players.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/battle_display.h"
#include "game/map/ship_move_fixture.h"
#include "platform/clock.h"

namespace {

const char* const kTurnModes[] = {"ModePlayer", "ModePlayerDone", "ModeAI", "ModeAIDone"};
const char* const kShipModes[] = {"Manual", "AutoPilot", "Done", "Wait", "AIShips"};

std::vector<std::string> g_military;
int g_retired = 0;

// A computer player that notes its end-of-turn steps.
class SpyPlayer : public AIP1 {
public:
    explicit SpyPlayer(int32_t index) : AIP1(index) {}
    void RunMilitaryStep(classCivilization* other) override {
        g_military.push_back(std::to_string(QueryIndex()) + ">" + (other ? std::to_string(other->QueryIndex()) : "-"));
    }
    void RetireObsoleteShips() override { ++g_retired; }
};

classCivilization* MakeSpy(int32_t, int32_t index) {
    return new SpyPlayer(index);
}

class TurnSequenceTest : public map_test::ShipMoveFixture {
protected:
    TurnSequenceTest() : sequence_(&*galaxy_, &map_) {
        player_ = galaxy_->CreatePlainCivilization("Player", 0, "");
        player_->SetPopulation(1000);
        player_->SetClass(kCivMajorEmpire);
        civ_->SetPopulation(1000);
        civ_->SetClass(kCivMajorEmpire);
        galaxy_->SetDate(2180, 3);
        sequence_.SetModeObserver([this](int turn, int32_t mode) {
            trace_ += std::string(trace_.empty() ? "" : " ") + (turn ? kTurnModes[mode] : kShipModes[mode]);
        });
        sequence_.SetTurnMode(TurnMode::ModePlayer);
        trace_.clear();
    }
    ~TurnSequenceTest() override {
        g_military.clear();
        g_retired = 0;
        RegisterComputerPlayers();
    }

    // Frames until the turn has ended (or the limit); the frames taken.
    int RunFrames(int limit = 20000) {
        const int32_t ended = sequence_.QueryTurnsEnded();
        int frame = 0;
        while (frame < limit && sequence_.QueryTurnsEnded() == ended) {
            sequence_.MoveShipsOneByOne(0.02f);
            ++frame;
        }
        return frame;
    }

    classStarship* PlayerShipTo(int32_t x, int32_t y, int32_t gx, int32_t gy) {
        classStarship* ship = ShipAt(x, y, 0);
        ship->SetMovesLeft(4);
        ship->PlotPathTo(gx, gy);
        EXPECT_EQ(ship->SetDestination(gx, gy, 0), 0);
        return ship;
    }

    classCivilization* player_ = nullptr;
    TurnSequence sequence_;
    std::string trace_;
};

TEST_F(TurnSequenceTest, OnePressRunsAWholeTurn) {
    EXPECT_EQ(sequence_.QueryShipUpdateMode(), ShipUpdateMode::Manual);
    sequence_.RequestNextTurn();
    EXPECT_LT(RunFrames(), 20000);
    EXPECT_EQ(trace_, "AutoPilot Done ModePlayerDone Wait ModeAI AIShips ModeAIDone ModePlayer Manual");
    EXPECT_EQ(sequence_.QueryTurnMode(), TurnMode::ModePlayer);
    EXPECT_EQ(sequence_.QueryTurnRequested(), 0);
    // A second turn runs the same way.
    trace_.clear();
    sequence_.RequestNextTurn();
    RunFrames();
    EXPECT_EQ(trace_, "AutoPilot Done ModePlayerDone Wait ModeAI AIShips ModeAIDone ModePlayer Manual");
}

// A battle shown during the turn: the frame step advances it (the ship-mover thread running or
// not), and the turn's ships wait until it has ended.
TEST_F(TurnSequenceTest, TheFrameStepAdvancesAShownBattleWhileTheShipsWait) {
    platform::VirtualClock clock;
    platform::SetClock(&clock);
    SetBattleDisplayHost(BattleDisplayHost{});
    classStarship* attacker = ShipAt(5, 5, 0);
    classStarship* target = ShipAt(5, 6, 3);
    classStarship* mover = PlayerShipTo(10, 10, 14, 10);
    mover->SetAutoPilot(1);
    bool aftermath = false;
    ASSERT_EQ(attacker->ShowBattle(target, nullptr, 1, 2, [&] { aftermath = true; }), 1);
    galaxy_->SetShipMoverEnabled(1);
    sequence_.RequestNextTurn();
    int frames = 0;
    for (; frames < 5000 && QueryBattleDisplay().IsShowing(); ++frames) {
        clock.AdvanceMilliseconds(11);
        sequence_.MoveShipsOneByOne(0.02f);
        MoveTurnShipsInFrame(*galaxy_, 0.02f);
        ASSERT_EQ(mover->QueryTileX(), 10);
    }
    EXPECT_LT(frames, 5000);
    EXPECT_TRUE(aftermath);
    galaxy_->SetShipMoverEnabled(0);
    RunFrames();
    EXPECT_EQ(mover->QueryTileX(), 14);
    QueryBattleDisplay().Abandon();
    ClearBattleDisplayHost();
    platform::SetClock(nullptr);
}

TEST_F(TurnSequenceTest, TheTurnMovesThePlayersAutoPilotShipsThenTheComputerShips) {
    classStarship* ours = PlayerShipTo(2, 2, 5, 2);
    ours->SetAutoPilot(1);
    classStarship* theirs = ShipAt(10, 10, 3);
    theirs->PlotPathTo(10, 13);
    ASSERT_EQ(theirs->SetDestination(10, 13, 0), 0);
    std::string seenAtDone;
    sequence_.SetModeObserver([&](int turn, int32_t mode) {
        if (!turn && mode == int32_t(ShipUpdateMode::Done))
            seenAtDone = std::to_string(ours->QueryTileX()) + "," + std::to_string(theirs->QueryTileY());
    });
    sequence_.RequestNextTurn();
    RunFrames();
    // The player's ship had arrived before his part ended; the computer's moved after it.
    EXPECT_EQ(seenAtDone, "5,10");
    EXPECT_EQ(ours->QueryTileX(), 5);
    EXPECT_EQ(theirs->QueryTileY(), 13);
}

// More computer ships than the mover takes up in one frame: it pauses for the frame and goes on
// with the rest in the next, and every one of them walks its path.
TEST_F(TurnSequenceTest, EveryComputerShipMovesWhenMoreOfThemMoveThanOneFrameTakesUp) {
    std::vector<classStarship*> theirs;
    for (int32_t i = 0; i < TurnSequence::kMaxShipSwitches * 2 + 3; ++i) {
        classStarship* ship = ShipAt(2 + i % 24, 2 + 2 * (i / 24), 3);
        ship->PlotPathTo(2 + i % 24, 3 + 2 * (i / 24));
        ASSERT_EQ(ship->SetDestination(2 + i % 24, 3 + 2 * (i / 24), 0), 0);
        theirs.push_back(ship);
    }
    sequence_.RequestNextTurn();
    RunFrames();
    for (const classStarship* ship : theirs)
        EXPECT_EQ(ship->QueryTileY() % 2, 1) << ship->QuerySerial() << " stayed at " << ship->QueryTileX() << ","
                                             << ship->QueryTileY();
}

struct AutoTurnCase {
    int autoTurn;
    int idleShip;
    int turnEnds;
    ShipUpdateMode modeAfter;
};

// A move order sets the auto-pilot request; with AutoTurn the turn ends once the ordered ship
// has moved and no ship of the player waits for orders.
TEST_F(TurnSequenceTest, AutoTurnEndsTheTurnOnceTheOrderedShipsHaveMoved) {
    const AutoTurnCase cases[] = {
        {1, 0, 1, ShipUpdateMode::Manual},
        {0, 0, 0, ShipUpdateMode::AutoPilot},
        {1, 1, 0, ShipUpdateMode::Manual},
    };
    for (const AutoTurnCase& c : cases) {
        TurnSequence sequence(&*galaxy_, &map_);
        sequence.SetOptions(TurnOptions{c.autoTurn, 1});
        sequence.SetTurnMode(TurnMode::ModePlayer);
        classStarship* ordered = PlayerShipTo(2, 4 + c.autoTurn * 2 + c.idleShip, 6, 4 + c.autoTurn * 2 + c.idleShip);
        ordered->SetAutoPilot(1);
        classStarship* idle = c.idleShip ? ShipAt(20, 20, 0) : nullptr;
        if (idle)
            idle->SetMovesLeft(3);
        sequence.SetAutoPilotRequest(1);
        for (int frame = 0; frame < 5000 && sequence.QueryTurnsEnded() == 0; ++frame)
            sequence.MoveShipsOneByOne(0.02f);
        EXPECT_EQ(sequence.QueryTurnsEnded(), c.turnEnds) << c.autoTurn << c.idleShip;
        EXPECT_EQ(sequence.QueryShipUpdateMode(), c.modeAfter) << c.autoTurn << c.idleShip;
        EXPECT_EQ(ordered->QueryTileX(), 6) << c.autoTurn << c.idleShip;
        if (idle) {
            EXPECT_EQ(sequence.QuerySelectedShip(), idle);
            map_.KillShip(idle);
        }
        map_.KillShip(ordered);
    }
}

TEST_F(TurnSequenceTest, RemainingMovesAreLostOrStopTheTurn) {
    classStarship* idle = ShipAt(3, 3, 0);
    sequence_.SetTurnMode(TurnMode::ModePlayer);
    ASSERT_GT(idle->QueryMovesLeft(), 0);
    int32_t movesAtDone = -1;
    sequence_.SetModeObserver([&](int turn, int32_t mode) {
        if (!turn && mode == int32_t(ShipUpdateMode::Done))
            movesAtDone = idle->QueryMovesLeft();
    });
    sequence_.RequestNextTurn();
    RunFrames();
    EXPECT_EQ(movesAtDone, 0);
    EXPECT_EQ(sequence_.QueryTurnsEnded(), 1);

    // With the option off the ship with moves stops the turn, selected, with the Skip button.
    sequence_.SetOptions(TurnOptions{1, 0});
    ASSERT_GT(idle->QueryMovesLeft(), 0);
    sequence_.RequestNextTurn();
    EXPECT_EQ(RunFrames(200), 200);
    EXPECT_EQ(sequence_.QueryShipUpdateMode(), ShipUpdateMode::AutoPilot);
    EXPECT_EQ(sequence_.QuerySelectedShip(), idle);
    EXPECT_EQ(sequence_.QuerySkipShown(), 1);
    sequence_.SkipSelectedShip();
    EXPECT_LT(RunFrames(), 20000);
    EXPECT_EQ(sequence_.QuerySkipShown(), 0);
}

TEST_F(TurnSequenceTest, ThePressIsRefusedWhileAWindowBlocksOrTheComputersMove) {
    static int blocking = 1;
    TurnScreenHooks hooks;
    hooks.isBlockingWindowOpen = [] { return blocking; };
    sequence_.SetScreenHooks(hooks);
    sequence_.RequestNextTurn();
    EXPECT_EQ(trace_, "");
    EXPECT_EQ(sequence_.QueryTurnRequested(), 0);
    blocking = 0;
    sequence_.RequestNextTurn();
    EXPECT_EQ(trace_, "AutoPilot");
    // In the middle of the computer players' part a press changes nothing.
    sequence_.SetTurnMode(TurnMode::ModeAI);
    sequence_.SetShipUpdateMode(ShipUpdateMode::AIShips);
    trace_.clear();
    sequence_.RequestNextTurn();
    EXPECT_EQ(trace_, "");
    EXPECT_EQ(sequence_.QueryTurnMode(), TurnMode::ModeAI);
}

TEST_F(TurnSequenceTest, AJunkShipUpdateModeBecomesManualWithoutItsEntry) {
    sequence_.SetShipUpdateMode(ShipUpdateMode::AutoPilot);
    trace_.clear();
    sequence_.SetShipUpdateMode(7);
    sequence_.SetShipUpdateMode(-1);
    EXPECT_EQ(sequence_.QueryShipUpdateMode(), ShipUpdateMode::Manual);
    EXPECT_EQ(trace_, "");
}

TEST_F(TurnSequenceTest, OnlyShipsWithAnOwnerUpTo35AndHitPointsAreTakenUp) {
    struct Case {
        int32_t owner;
        int32_t hitPoints;
        int sound;
    } cases[] = {{0, 20, 1}, {35, 1, 1}, {36, 20, 0}, {-1, 20, 0}, {3, 0, 0}, {3, -4, 0}};
    classStarship* probe = NewShip(3);
    for (const Case& c : cases) {
        probe->SetOwner(c.owner);
        probe->SetHitPoints(c.hitPoints);
        EXPECT_EQ(TurnSequence::IsShipSound(probe), c.sound) << c.owner << " " << c.hitPoints;
    }
    // A corrupt computer ship is never moved.
    classStarship* corrupt = ShipAt(8, 8, 3);
    corrupt->PlotPathTo(8, 11);
    ASSERT_EQ(corrupt->SetDestination(8, 11, 0), 0);
    corrupt->SetOwner(36);
    sequence_.RequestNextTurn();
    EXPECT_LT(RunFrames(), 20000);
    EXPECT_EQ(corrupt->QueryTileY(), 8);
}

TEST_F(TurnSequenceTest, TheMilitaryStepRunsForEveryPairAndTheRetirementOnlyInMay) {
    classGalaxy::SetComputerPlayerFactory(&MakeSpy);
    classCivilization* spy = galaxy_->CreateCivilization("Spy", 1, 1, "");
    ASSERT_NE(dynamic_cast<SpyPlayer*>(spy), nullptr);
    spy->SetPopulation(500);
    for (int32_t month : {4, 5}) {
        g_military.clear();
        g_retired = 0;
        galaxy_->SetDate(2181, month);
        sequence_.RequestNextTurn();
        RunFrames();
        ASSERT_EQ(g_military.size(), size_t(kMaxCivilizations)) << month;
        // Every slot in order (3, the player and the spy took the first three), the empty ones as
        // null and the spy itself among them.
        EXPECT_EQ(g_military[0], "1>3");
        EXPECT_EQ(g_military[1], "1>0");
        EXPECT_EQ(g_military[2], "1>1");
        EXPECT_EQ(g_military[3], "1>-");
        EXPECT_EQ(g_retired, month == 5 ? 1 : 0);
    }
}

TEST_F(TurnSequenceTest, TheGameEndsAtThePlayersDoneWithTheEndingOfTheOutcome) {
    static int32_t ended = -1, movie = -2;
    TurnScreenHooks hooks;
    hooks.gameEnded = [](int32_t outcome, int32_t m) {
        ended = outcome;
        movie = m;
    };
    sequence_.SetScreenHooks(hooks);
    civ_->SetPopulation(0);
    sequence_.RequestNextTurn();
    EXPECT_EQ(RunFrames(500), 500);
    EXPECT_EQ(ended, kOutcomeConquest);
    EXPECT_EQ(movie, 20);
    EXPECT_EQ(sequence_.QueryTurnMode(), TurnMode::ModePlayerDone);
    EXPECT_EQ(trace_, "AutoPilot Done ModePlayerDone");
    const int32_t movies[][2] = {{1, 20}, {2, 21}, {3, 3}, {4, 23}, {5, -1}, {6, 22}, {0, -1}};
    for (const auto& m : movies)
        EXPECT_EQ(EndingMovieFor(m[0]), m[1]) << m[0];
}

std::atomic<int> g_holdPlanning{0};

int HeldPlanning(classGalaxy*, int32_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return g_holdPlanning.load();
}

int QuickAIUpdate(classGalaxy*, int32_t) {
    return 0;
}

// The turn waits in Done while the month is being computed, and never blocks the caller.
TEST_F(TurnSequenceTest, TheTurnWaitsForTheWorkersWithoutBlocking) {
    GalaxyWorkerSteps steps;
    steps.planning = &HeldPlanning;
    steps.aiUpdate = &QuickAIUpdate;
    classGalaxy::SetWorkerSteps(steps);
    g_holdPlanning = 1;
    ASSERT_EQ(galaxy_->StartThreads(), 0);
    {
        GalaxyLock hold(*galaxy_);
        sequence_.SetTurnMode(TurnMode::ModePlayer);
        sequence_.RequestNextTurn();
    }
    auto frame = [this] {
        GalaxyLock hold(*galaxy_);
        sequence_.MoveShipsOneByOne(0.02f);
    };
    for (int i = 0; i < 50; ++i)
        frame();
    EXPECT_EQ(sequence_.QueryShipUpdateMode(), ShipUpdateMode::Done);
    EXPECT_EQ(sequence_.QueryTurnMode(), TurnMode::ModePlayer);
    g_holdPlanning = 0;
    // The workers are real threads: on a loaded machine they may take a while to be scheduled, so
    // the frames go on until the turn count moves or a generous deadline passes.
    auto framesUntilTurnsEnded = [&](int32_t turns) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (sequence_.QueryTurnsEnded() < turns && std::chrono::steady_clock::now() < deadline) {
            frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    framesUntilTurnsEnded(1);
    EXPECT_EQ(sequence_.QueryTurnsEnded(), 1);

    // An end of turn that finds a worker busy waits in a state the next calls poll.
    g_holdPlanning = 1;
    platform::VirtualClock clock;
    platform::SetClock(&clock);
    {
        GalaxyLock hold(*galaxy_);
        sequence_.SetTurnMode(TurnMode::ModeAI);
        sequence_.SetShipUpdateMode(ShipUpdateMode::AIShips);
        sequence_.EndTurn();
    }
    EXPECT_EQ(sequence_.IsWaitingForWorkers(), 1);
    clock.AdvanceMilliseconds(TurnSequence::kWorkerWaitWarningMs + 1);
    frame();
    EXPECT_EQ(sequence_.IsWaitingForWorkers(), 1);
    EXPECT_EQ(sequence_.QueryTurnsEnded(), 1);
    g_holdPlanning = 0;
    framesUntilTurnsEnded(2);
    platform::SetClock(nullptr);
    EXPECT_EQ(sequence_.QueryTurnsEnded(), 2);
    EXPECT_EQ(sequence_.QueryTurnMode(), TurnMode::ModePlayer);
    galaxy_->StopThreads();
    classGalaxy::SetWorkerSteps(GalaxyWorkerSteps{});
}

// A fleet sent further than a turn takes it goes at its slowest member's pace turn after turn,
// its members together, as the game screen's move order sends it.
TEST_F(TurnSequenceTest, AFleetSailsAtItsSlowestMembersPaceEveryTurn) {
    classStarship* leader = ShipAt(10, 10, 0, fast_);
    classStarship* mate = ShipAt(10, 10, 0, MakeType(10, "Slowest", 2));
    map_.JoinFleetAt(leader);
    ASSERT_NE(leader->QueryFleet(), -1);
    ASSERT_EQ(mate->QueryFleet(), leader->QueryFleet());
    EXPECT_EQ(leader->QueryMovesLeft(), 2);
    ASSERT_EQ(leader->SetDestinationMarker(float(17 * 64 + 32), float(10 * 64 + 32)), 1);
    leader->SetAutoPilot(1);
    leader->SetMoving(1);
    leader->PlotFleetPath(10, 10, 17, 10, 1);
    std::vector<int32_t> squares;
    for (int turn = 0; turn < 4; ++turn) {
        sequence_.RequestNextTurn();
        RunFrames();
        squares.push_back(leader->QueryTileX());
        EXPECT_EQ(mate->QueryTileX(), leader->QueryTileX()) << turn;
        EXPECT_EQ(mate->QueryTileY(), 10);
    }
    EXPECT_EQ(squares, (std::vector<int32_t>{12, 14, 16, 17}));
}


int g_autosaves = 0;

// A loaded game saved as its player's turn began (the autosave) is shown as saved and waits for
// him: nothing is written, its ships keep their moves as saved and no request of the game before
// ends the turn by itself. A new game's first month, and the galaxy tool's resume, enter the turn.
TEST_F(TurnSequenceTest, ALoadedGameWaitsForItsPlayerAndAFreshOneEntersItsTurn) {
    const struct {
        int32_t firstMonth;
        bool waitForPlayer;
        bool entersTurn;
    } cases[] = {{0, true, false}, {1, true, true}, {0, false, true}};
    for (const auto& c : cases) {
        TurnSequence sequence(&*galaxy_, &map_);
        TurnScreenHooks hooks;
        hooks.autosave = [] { ++g_autosaves; };
        sequence.SetScreenHooks(hooks);
        g_autosaves = 0;
        classStarship* ship = ShipAt(3, 3, 0);
        ship->SetMovesLeft(0);
        galaxy_->SetMonthDue(1);
        galaxy_->SetFirstMonth(c.firstMonth);
        galaxy_->SetPendingAutosave(1);
        galaxy_->SetShipUpdateMode(static_cast<int32_t>(ShipUpdateMode::AIShips));
        // Left over from the game played before this one was loaded.
        sequence.SetAutoPilotRequest(1);
        sequence.ResumeTurn(c.waitForPlayer);
        EXPECT_EQ(sequence.QueryTurnMode(), TurnMode::ModePlayer);
        EXPECT_EQ(sequence.QueryShipUpdateMode(), ShipUpdateMode::Manual);
        EXPECT_EQ(sequence.QueryAutoPilotRequest(), 0);
        EXPECT_EQ(g_autosaves, c.entersTurn ? 1 : 0) << c.firstMonth << c.waitForPlayer;
        EXPECT_EQ(ship->QueryMovesLeft() > 0, c.entersTurn) << c.firstMonth << c.waitForPlayer;
        for (int frame = 0; frame < 500; ++frame)
            sequence.MoveShipsOneByOne(0.02f);
        EXPECT_EQ(sequence.QueryTurnsEnded(), 0) << "no turn ends before the player acts";
        map_.KillShip(ship);
    }
    galaxy_->SetPendingAutosave(0);
}

} // namespace

// What a turn asks of the screens while the ship-mover thread ends it waits for the user-interface
// thread, which carries it out in order; the new turn's autosave is among it, and the turn does
// not go on before it is taken.
TEST_F(TurnSequenceTest, TheShipMoverThreadPostsItsScreenCallsAndTheAutosaveToTheInterfaceThread) {
    // Every hook notes its call and whether it ran off the test's thread.
    static std::vector<std::string> calls;
    static std::thread::id interfaceThread;
    static bool offTheInterfaceThread;
    calls.clear();
    interfaceThread = std::this_thread::get_id();
    offTheInterfaceThread = false;
    static void (*note)(const char*) = [](const char* what) {
        calls.emplace_back(what);
        offTheInterfaceThread = offTheInterfaceThread || std::this_thread::get_id() != interfaceThread;
    };
    TurnScreenHooks hooks;
    hooks.showTurnButton = [](int shown) { note(shown ? "button" : "no button"); };
    hooks.refresh = [] { note("refresh"); };
    hooks.autosave = [] { note("autosave"); };
    hooks.shipSelected = [](classStarship*) { note("selected"); };
    sequence_.SetScreenHooks(hooks);

    sequence_.RequestNextTurn();
    calls.clear();
    galaxy_->SetPendingAutosave(1);
    std::thread mover([this] {
        for (int frame = 0; frame < 20000 && sequence_.QueryTurnsEnded() == 0; ++frame)
            sequence_.MoveShipsOnShipMoverThread(0.02f);
        // The new turn waits for its autosave: nothing moves on.
        for (int frame = 0; frame < 20; ++frame)
            sequence_.MoveShipsOnShipMoverThread(0.02f);
    });
    mover.join();
    EXPECT_EQ(sequence_.QueryTurnsEnded(), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_GT(sequence_.QueryPostedScreenCalls(), 0);
    EXPECT_EQ(galaxy_->QueryPendingAutosave(), 1);
    EXPECT_EQ(trace_, "AutoPilot Done ModePlayerDone Wait ModeAI AIShips ModeAIDone ModePlayer Manual");

    sequence_.RunPostedScreenCalls();
    EXPECT_FALSE(offTheInterfaceThread);
    EXPECT_EQ(sequence_.QueryPostedScreenCalls(), 0);
    EXPECT_EQ(galaxy_->QueryPendingAutosave(), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "autosave"), 1);
    // In the order asked: the turn's end hid the button, the new turn shows it and saves first.
    const auto at = [&](const char* what) { return std::find(calls.begin(), calls.end(), what) - calls.begin(); };
    EXPECT_LT(at("no button"), at("button"));
    EXPECT_LT(at("button"), at("autosave"));

    // Taken up again, the next turn runs.
    trace_.clear();
    sequence_.RequestNextTurn();
    std::thread([this] {
        for (int frame = 0; frame < 20000 && sequence_.QueryTurnsEnded() == 1; ++frame)
            sequence_.MoveShipsOnShipMoverThread(0.02f);
    }).join();
    EXPECT_EQ(sequence_.QueryTurnsEnded(), 2);
}
