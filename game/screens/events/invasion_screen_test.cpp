// The invasion screen's flow without its art: the arrivals open it for the player's invasions and
// defences, the button and keys drive the fight, and Done applies the result and hands the
// conquered star to the game.
#include "game/screens/events/invasion_screen.h"

#include <gtest/gtest.h>

#include "engine/windows/event_codes.h"
#include "game/map/arrival_hooks.h"
#include "game/map/arrival_test_world.h"
#include "game/rules/inv_tactic_type.h"
#include "game/screens/events/modal_windows.h"
#include "game/shell/event_screen_hooks.h"

namespace map_test {
namespace {

// The links are plain function pointers, so the lambdas in SetUp cannot capture the fixture. What
// they receive goes into these two globals, which SetUp resets before each test.
classStar* g_shown = nullptr;
int g_modal = 0;

class InvasionScreenTest : public ArrivalWorld {
protected:
    // The world is set up before the screen is made. The scroll link is left null, so these tests
    // also run the flow with one link unset.
    void SetUp() override {
        ArrivalWorld::SetUp();
        CreateInvasionScreen();
        screen_ = QueryInvasionScreen();
        ASSERT_NE(screen_, nullptr);
        InvasionGameLinks links;
        links.setModal = [](int modal) { g_modal = modal; };
        links.showConqueredStar = [](classStar* star) { g_shown = star; };
        SetInvasionGameLinks(links);
        g_shown = nullptr;
        g_modal = 0;
        // The fight needs a tactic to choose from, so one is added here. Its bonus range of 10 to
        // 20 goes to the attacker's strength.
        auto* tactic = static_cast<classInvTacticType*>(galaxy_->QueryTypes().AddInvTacticType("Assault"));
        SafeStrNCpy(tactic->displayName, "Frontal Assault", sizeof tactic->displayName);
        tactic->bonusKind = kTacticAttackerStrength1;
        tactic->bonusMin = 10;
        tactic->bonusMax = 20;
    }
    // Empty links replace the lambdas, so nothing set here carries over to a later test, and the
    // screen goes before the world it was made in.
    void TearDown() override {
        SetInvasionGameLinks(InvasionGameLinks{});
        DestroyInvasionScreen();
        ArrivalWorld::TearDown();
    }
    // Calls the screen's own callback directly, so no window system has to route the event. The
    // code and the key are packed into one message, and the value carries the key pressed or the
    // timer's figure.
    void Message(uint16_t code, uint16_t key, MWinValue value = 0) {
        screen_->QueryMessageCallback()(screen_, MakeMessage(code, key), value, 0);
    }
    classStarship* Transport(int32_t owner, int32_t troops) {
        classStarship* ship = Ship("Transport", owner, 3, 3);
        ship->SetTroops(troops);
        return ship;
    }

    InvasionScreen* screen_ = nullptr;
};

// With 3000 troops against a population of 50 the attacker wins whatever the dice say, so the test
// can expect a fixed outcome. Owner 0 is the player.
TEST_F(InvasionScreenTest, ThePlayersInvasionChoosesATacticFightsAndTakesTheStar) {
    classStar* star = Star(0, 4, 4, 1, 1, 50);
    Transport(0, 3000)->InvadeStar(star);
    ASSERT_FALSE(screen_->QueryHidden());
    EXPECT_EQ(g_modal, 1);
    EXPECT_EQ(IsModalWindowOpenNow(), 1);
    EXPECT_EQ(QueryEventScreenHooks().invasionScreen(), screen_);
    EXPECT_EQ(screen_->Combat().QueryState(), GroundCombat::State::ChoosingTactic);
    EXPECT_STREQ(screen_->QueryTexts().heading, "WeHaveAttacked");
    // Attack: the fight starts rolling; the timer rolls the strengths.
    Message(kEventActivated, InvasionScreen::kButton);
    EXPECT_EQ(screen_->Combat().QueryState(), GroundCombat::State::Fighting);
    EXPECT_EQ(screen_->Combat().IsRolling(), 1);
    Message(kEventGameTimer, 0, 20);
    EXPECT_GE(screen_->Combat().QueryAttacker().strength, 1);
    // The first key stops the dice, the next fights to the end.
    Message(kEventKeyDown, 0, ' ');
    EXPECT_EQ(screen_->Combat().IsRolling(), 0);
    Message(kEventKeyDown, 0, ' ');
    ASSERT_EQ(screen_->Combat().IsSettled(), 1);
    EXPECT_STREQ(screen_->QueryTexts().status, "Successful");
    // The same button that began the attack now acts as Done, because the fight is settled by this
    // point. Only this press changes the owner, lifts the modal state and hands over the star.
    Message(kEventActivated, InvasionScreen::kButton);
    EXPECT_TRUE(screen_->QueryHidden());
    EXPECT_EQ(g_modal, 0);
    EXPECT_EQ(star->QueryOwner(), 0);
    EXPECT_EQ(g_shown, star);
}

// A computer attacker has no tactic to pick, so the screen opens already in the Fighting state.
// Here 100 troops meet a population of 2000, which makes the repulse certain.
TEST_F(InvasionScreenTest, AComputerInvasionOfThePlayersStarFightsFrameByFrame) {
    classStar* star = Star(0, 4, 4, 0, 1, 2000);
    Transport(1, 100)->InvadeStar(star);
    ASSERT_FALSE(screen_->QueryHidden());
    EXPECT_EQ(screen_->Combat().QueryState(), GroundCombat::State::Fighting);
    Message(kEventKeyDown, 0, ' ');
    // After the one key press the timer messages alone carry the fight on. The limit of 1000
    // frames makes a fight that never settles fail at the assertion below instead of hanging the
    // run.
    for (int frame = 0; frame < 1000 && !screen_->Combat().IsSettled(); ++frame)
        Message(kEventGameTimer, 0, 20);
    ASSERT_EQ(screen_->Combat().IsSettled(), 1);
    EXPECT_STREQ(screen_->QueryTexts().status, "Repulsed");
    Message(kEventActivated, InvasionScreen::kButton);
    EXPECT_EQ(star->QueryOwner(), 0);
    // Holding the star still costs the defender: casualties come off the population even though
    // the owner stays the same.
    EXPECT_LT(star->QueryPopulation(), 2000u);
    EXPECT_EQ(g_shown, nullptr);
}

TEST_F(InvasionScreenTest, AnInvasionWithoutTroopsIsAppliedWithoutOpeningTheScreen) {
    classStar* star = Star(0, 4, 4, 1, 1, 50);
    classStarship* ship = Transport(0, 0);
    ship->InvadeStar(star);
    EXPECT_TRUE(screen_->QueryHidden());
    EXPECT_TRUE(ship->IsDestroyed());
    EXPECT_EQ(star->QueryOwner(), 1);
    // A star without a colony is refused.
    classStar* empty = Star(1, 8, 8, -1, 1);
    classStarship* other = Transport(0, 100);
    // Begin is called directly here, so the refusal being tested is the screen's own. The ship
    // survives, unlike the empty transport above, whose invasion was applied.
    screen_->Begin(other, empty);
    EXPECT_TRUE(screen_->QueryHidden());
    EXPECT_FALSE(other->IsDestroyed());
}

TEST_F(InvasionScreenTest, ATacticsPictureNameIsAcceptedOnlyWhenPlain) {
    EXPECT_EQ(InvasionScreen::TacticPicturePath("tactic_assault"), "Gfx\\TacticImages\\tactic_assault.pcx");
    EXPECT_EQ(InvasionScreen::TacticPicturePath("Night Raid-2"), "Gfx\\TacticImages\\Night Raid-2.pcx");
    // These names contain a dot, a separator or a percent sign, or are empty, and each must give
    // an empty path. Even an ordinary file extension is refused, since the function adds its own.
    for (const char* bad : {"..\\..\\Data\\Prefs", "a/b", "x.pcx", "", "%s"})
        EXPECT_EQ(InvasionScreen::TacticPicturePath(bad), "") << bad;
}

// A default tactic lists nothing. Setting three fields then gives three lines, in the order cost,
// bonus, penalty, with no newline after the last.
TEST_F(InvasionScreenTest, TheEffectsListTheCostTheBonusAndThePenaltiesThatApply) {
    classInvTacticType tactic;
    EXPECT_EQ(screen_->DescribeTactic(tactic), "");
    tactic.cost = 100;
    tactic.bonusKind = kTacticDefenderWeakness1;
    tactic.improvementPenaltyMax = 10;
    EXPECT_EQ(screen_->DescribeTactic(tactic), "Cost\nTheirMilitary\nImpPenalty");
}

} // namespace
} // namespace map_test
