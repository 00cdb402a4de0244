/*
 * Checks which computer players plan, in which order, and that the worker thread waits for the
 * galaxy lock. Spy civilizations, made through the galaxy's factory, append each step they take to
 * one shared list, which the tests compare with the expected sequence. Some spy steps also run the
 * real AIP1 code, so the nested calls it makes are recorded too. The fixture empties the list and
 * installs the spy factory before it creates any civilization.
 */
#include "game/ai/computer_player_planning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game/ai/computer_players.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;

namespace {

std::vector<std::string> g_steps;

// A computer player that writes down every turn step it takes, "<index>:<step>".
class SpyPlayer : public AIP1 {
public:
    explicit SpyPlayer(int32_t index) : AIP1(index) {}

    void PlanMilitaryProjects() override { Note("PlanMilitaryProjects"); }
    void DemandTribute(classCivilization*) override { Note("DemandTribute"); }
    void ReservedPlan() override { Note("ReservedPlan"); }
    void CacheBestProjects() override {
        // Noted before the base call, so the entry stands ahead of the role requests that the base
        // code makes.
        Note("CacheBestProjects");
        AIP1::CacheBestProjects();
    }
    void PlanSocialProjects() override { Note("PlanSocialProjects"); }
    void ManageEconomy() override { Note("ManageEconomy"); }
    int32_t DirectShips() override {
        Note("DirectShips");
        return AIP1::DirectShips();
    }
    void PlanProduction() override {
        Note("PlanProduction");
        AIP1::PlanProduction();
    }
    void PlanEmpire() override {
        Note("PlanEmpire");
        AIP1::PlanEmpire();
    }
    // Recorded only: no real diplomacy runs, so no spy can surrender here and drop out of its
    // later steps.
    void PlanDiplomacy() override { Note("PlanDiplomacy"); }
    const char* ChooseProjectForRole(int32_t role) override {
        Note("ChooseProjectForRole" + std::to_string(role));
        // Only role 7 gets a design, under the very name the fixture registers; every other role
        // exercises the case without one.
        return role == 7 ? "Colony Ship" : nullptr;
    }
    void AssignShipMissions() override { Note("AssignShipMissions"); }
    void OrderShips() override { Note("OrderShips"); }
    void ChooseResearch() override { Note("ChooseResearch"); }
    void ConsiderWarWith(classCivilization*) override { Note("ConsiderWarWith"); }

private:
    void Note(const std::string& step) { g_steps.push_back(std::to_string(QueryIndex()) + ":" + step); }
};

// The race code is ignored, so every civilization the fixture creates is a spy.
classCivilization* MakeSpy(int32_t, int32_t index) {
    return new SpyPlayer(index);
}

struct PlanningFixture {
    PlanningFixture() {
        g_steps.clear();
        classGalaxy::SetComputerPlayerFactory(&MakeSpy);
        galaxy->QueryTypes().AddShipType("Scout");
        colonyShip = static_cast<classShipType*>(galaxy->QueryTypes().AddShipType("Colony Ship"));
        // The human player's slot holds a spy too, to show that it is never asked.
        for (int32_t index = 0; index < 4; ++index)
            civs.push_back(galaxy->CreateCivilization("Spy", index, 1, ""));
        // With research already set, PlanEmpire neither chooses research nor fills the design
        // cache for civilization 2.
        civs[2]->SetCurrentResearch(3);
        civs[3]->SetEliminated(1);
    }
    // The factory is static and outlives the fixture, so the normal one is put back for later
    // tests.
    ~PlanningFixture() { RegisterComputerPlayers(); }

    void PlanAll() {
        int32_t step = 0;
        // The increment also happens on the last call, the one that returns 0, so step ends at
        // kMaxCivilizations, one past the last slot.
        while (PlanComputerPlayersStep(&*galaxy, step++)) {
        }
        EXPECT_EQ(step, kMaxCivilizations);
    }

    TestGalaxy galaxy;
    classShipType* colonyShip = nullptr;
    std::vector<classCivilization*> civs;
};

// The eleven entries of one cache fill: the call itself, then ten role requests with role 7 first.
std::vector<std::string> CacheSteps(const std::string& who) {
    std::vector<std::string> steps = {who + "CacheBestProjects"};
    for (int role : {7, 1, 2, 3, 4, 5, 8, 10, 11, 14})
        steps.push_back(who + "ChooseProjectForRole" + std::to_string(role));
    return steps;
}

TEST(ComputerPlayerPlanning, StepsInOrderAndTheHumanSlotNeverPlans) {
    PlanningFixture f;
    f.PlanAll();
    std::vector<std::string> expected = {"1:PlanDiplomacy", "1:PlanEmpire", "1:ChooseResearch"};
    for (const std::string& s : CacheSteps("1:"))
        expected.push_back(s);
    // Production asks for the colony-ship design to count the planets it can reach; the cache
    // is full, so it does not fill it again.
    for (const char* s :
         {"1:ManageEconomy", "1:DirectShips", "1:AssignShipMissions", "1:OrderShips", "1:PlanProduction",
          "1:ChooseProjectForRole7", "1:PlanMilitaryProjects", "1:PlanSocialProjects",
          // Civilization 2 researches already: only the economy is planned.
          "2:PlanDiplomacy", "2:PlanEmpire", "2:ManageEconomy", "2:DirectShips", "2:AssignShipMissions", "2:OrderShips",
          "2:PlanProduction", "2:ChooseProjectForRole7"})
        expected.push_back(s);
    // Civilization 2 reaches production with an empty cache, so the fill comes here, after its own
    // request for role 7.
    for (const std::string& s : CacheSteps("2:"))
        expected.push_back(s);
    expected.push_back("2:PlanMilitaryProjects");
    expected.push_back("2:PlanSocialProjects");
    EXPECT_EQ(g_steps, expected);
}

TEST(ComputerPlayerPlanning, BestDesignKeepsTheTypeId) {
    PlanningFixture f;
    f.PlanAll();
    EXPECT_EQ(f.civs[1]->QueryBestDesign(7), f.colonyShip->QueryID());
    EXPECT_EQ(f.civs[1]->QueryBestDesign(1), -1);
    EXPECT_EQ(f.civs[1]->QueryBestDesign(6), -1); // never cached
    // Roles 0 and 15 lie just outside the valid range 1 to 14 and give -1, like a role without a
    // design.
    EXPECT_EQ(f.civs[1]->QueryBestDesign(0), -1);
    EXPECT_EQ(f.civs[1]->QueryBestDesign(15), -1);
    EXPECT_EQ(f.civs[0]->QueryBestDesign(7), -1);
}

TEST(ComputerPlayerPlanning, MonstersPlanNoProduction) {
    PlanningFixture f;
    f.civs[1]->SetClass(kCivMonster);
    f.civs[2]->SetEliminated(1);
    PlanComputerPlayer(*f.galaxy, 1);
    EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), "1:PlanMilitaryProjects"), 0);
    // A monster's production ends before the role 7 request, so PlanProduction stays the last
    // entry.
    EXPECT_EQ(g_steps.back(), "1:PlanProduction");
}

TEST(ComputerPlayerPlanning, TheWorkerPlansUnderTheGalaxyLock) {
    PlanningFixture f;
    GalaxyWorkerSteps steps;
    steps.planning = &PlanComputerPlayersStep;
    classGalaxy::SetWorkerSteps(steps);
    ASSERT_EQ(f.galaxy->StartThreads(), 0);
    {
        GalaxyLock hold(*f.galaxy);
        f.galaxy->WakeWorkers();
        // Gives the woken worker time to plan if it ignored the lock; the list must still be empty
        // afterwards.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(g_steps.empty());
        EXPECT_EQ(f.galaxy->QueryAIPlanningDone(), 0);
    }
    // Polls for at most 500 x 10 ms, about five seconds, so a stuck worker fails the test instead
    // of hanging it.
    for (int wait = 0; wait < 500 && !f.galaxy->QueryAIPlanningDone(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    f.galaxy->StopThreads();
    classGalaxy::SetWorkerSteps(GalaxyWorkerSteps{});
    EXPECT_EQ(f.galaxy->QueryAIPlanningDone(), 1);
    // Civilization 1 records 22 steps (11 of them the cache fill) and civilization 2 records 21,
    // as it chooses no research: 22 + 21 = 43.
    EXPECT_EQ(g_steps.size(), 43u);
    EXPECT_EQ(g_steps.front(), "1:PlanDiplomacy");
}

} // namespace
