// The extended ship data window: the directives each kind of ship gets, the standing orders the
// directives switch, the rating targets against the galaxy's best ships, the statistics block,
// and the arrows stepping through the player's ships.
#include "game/screens/main/ext_ship_data_win.h"

#include <functional>
#include <string>

#include "engine/graphics/canvas.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/model_mwin.h"
#include "game/rules/ship_type.h"
#include "game/screens/main/map_screen_test_fixture.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using E = ExtShipDataWin;

// Each test gets its own window, built in SetUp and removed in TearDown. The tests drive it
// through its public calls and compare the result with values they read from the ship or the game
// themselves.
class ExtShipDataWinTest : public map_screen_test::SectorMapTest {
protected:
    // The base fixture goes first because the window is built on its root_ and canvas_. No timer
    // list is passed, so the ratings test moves the bars by calling AnimateRatings itself.
    void SetUp() override {
        SectorMapTest::SetUp();
        window_ = new ExtShipDataWin(&root_, &canvas_, &QueryUIGamePool(), QueryUISpriteManager(), &QueryFontManager(),
                                     nullptr);
    }
    // Runs in the reverse order of SetUp, so the window goes while the root it hangs on still
    // stands. A test that deletes the window early must set window_ to null, which makes this
    // delete do nothing.
    void TearDown() override {
        delete window_;
        SectorMapTest::TearDown();
    }
    // Creates a ship of the first type whose ability bits satisfy the predicate and adds it to the
    // running game, so it counts among the ships the ratings are measured against. When no type
    // fits, it records a failure and returns null, so callers check the result before using it.
    classStarship* ShipOfKind(int32_t owner, const std::function<bool(uint32_t)>& wanted) {
        for (classShipType* type = galaxy_->QueryFirstShipType(); type; type = type->QueryNext()) {
            uint32_t abilities = 0;
            type->QueryAbilities(&abilities);
            // These two types are passed over by name even when their ability bits match, so the
            // search goes on to a later type.
            if (!wanted(abilities) || type->HasName("Decoration") || type->HasName("Starbase"))
                continue;
            int32_t mx = 0, my = 0;
            EmptySquare(&mx, &my);
            classStarship* ship = game_->CreateShipObject(type->QueryModel());
            ship->CreateFromType(type, owner);
            // EmptySquare's coordinates are divided by 64 to get the square, with the remainder
            // dropped: 130 becomes square 2.
            ship->PlaceAtSquare(mx / 64, my / 64);
            game_->AddShip(ship);
            ship->SetActive(1);
            return ship;
        }
        ADD_FAILURE() << "no ship type of that kind";
        return nullptr;
    }
    // Reads the kinds in slot order and stops at the first empty slot, so comparing the result
    // with an expected list checks the order too. A directive behind a gap would not be collected.
    std::vector<int32_t> Directives() const {
        std::vector<int32_t> kinds;
        for (int slot = 0; slot < E::kSlots && window_->QueryDirective(slot) != E::kNone; ++slot)
            kinds.push_back(window_->QueryDirective(slot));
        return kinds;
    }
    ExtShipDataWin* window_ = nullptr;
};

bool Constructor(uint32_t a) {
    return (a & kShipStarbase) != 0;
}
// Excludes what Constructor accepts, so the two predicates cannot match the same type even if it
// has both bits.
bool Surveyor(uint32_t a) {
    return (a & kShipSurvey) && !(a & kShipStarbase);
}

TEST_F(ExtShipDataWinTest, EachKindOfShipGetsItsDirectives) {
    classStarship* constructor = ShipOfKind(0, Constructor);
    ASSERT_NE(constructor, nullptr);
    window_->Open(constructor);
    std::vector<int32_t> expected = {E::kPlantStarbase};
    // Which type ShipOfKind finds depends on the game's data, so the survey and attack entries are
    // expected according to the ship actually created.
    if (constructor->QueryAbilities() & kShipSurvey)
        expected.push_back(E::kAutoSurvey);
    if (constructor->QueryAttack() > 0)
        expected.push_back(E::kAutoAttack);
    for (int32_t kind : {E::kSectorSweep, E::kAutoRetreat, E::kDisband})
        expected.push_back(kind);
    EXPECT_EQ(Directives(), expected);

    classStarship* scout = ShipOfKind(0, Surveyor);
    ASSERT_NE(scout, nullptr);
    window_->Open(scout);
    // With an attack value the list is 3 + 1 + 3 = 7 entries, which fills all kSlots slots;
    // without one it is 6.
    expected = {E::kSentry, E::kGuard, E::kAutoSurvey};
    if (scout->QueryAttack() > 0)
        expected.push_back(E::kAutoAttack);
    for (int32_t kind : {E::kSectorSweep, E::kAutoRetreat, E::kDisband})
        expected.push_back(kind);
    EXPECT_EQ(Directives(), expected);
    EXPECT_FALSE(window_->QueryHidden());
    EXPECT_EQ(screen_->QuerySelectedShip(), scout);

    // A computer player's ship takes no directives from the player.
    window_->Open(ShipOfKind(1, Surveyor));
    EXPECT_TRUE(Directives().empty());
}

TEST_F(ExtShipDataWinTest, AutoSurveyTogglesAndTurnsTheOtherStandingOrdersOff) {
    classStarship* scout = ShipOfKind(0, Surveyor);
    ASSERT_NE(scout, nullptr);
    window_->Open(scout);
    int slot = 0;
    // The slot depends on the ship's directives, so it is searched for. The increment sits inside
    // the assertion: stepping from slot 6 to 7 fails the test instead of looping for good on
    // kNone.
    while (window_->QueryDirective(slot) != E::kAutoSurvey)
        ASSERT_LT(++slot, E::kSlots);
    // Two other orders are switched on first, so the zeros checked below show that the directive
    // cleared them.
    scout->SetAutoAttack(1);
    scout->SetGuard(1);
    window_->ActivateDirective(slot);
    EXPECT_EQ(scout->QueryAutoSurvey(), 1);
    EXPECT_EQ(scout->QueryAutoAttack(), 0);
    EXPECT_EQ(scout->QueryGuard(), 0);
    EXPECT_EQ(scout->QuerySentry(), 0);
    window_->ActivateDirective(slot);
    EXPECT_EQ(scout->QueryAutoSurvey(), 0);
}

TEST_F(ExtShipDataWinTest, TheRatingsGrowToTheShipsStandingAndTheStatisticsListIt) {
    classStarship* scout = ShipOfKind(0, Surveyor);
    ASSERT_NE(scout, nullptr);
    int32_t largest[E::kRatings] = {};
    // The maxima are taken over the ships of all owners, not just the player's, as the window's
    // targets are.
    for (classStarship* ship = game_->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        largest[0] = std::max(largest[0], ship->QueryMaxHitPoints());
        largest[1] = std::max(largest[1], ship->QueryDefense());
        largest[2] = std::max(largest[2], ship->QueryAttack());
        largest[3] = std::max(largest[3], ship->QuerySpeed());
    }
    window_->Open(scout);
    const int32_t values[E::kRatings] = {scout->QueryMaxHitPoints(), scout->QueryDefense(), scout->QueryAttack(),
                                         scout->QuerySpeed()};
    for (int i = 0; i < E::kRatings; ++i) {
        // The target is a whole percentage, rounded down: 30 against a largest value of 80 gives
        // 3000 / 80 = 37. A largest value of 0 gives 0 and avoids dividing by zero.
        EXPECT_EQ(window_->QueryRatingTarget(i), largest[i] ? values[i] * 100 / largest[i] : 0) << i;
        EXPECT_EQ(window_->QueryRating(i), 0) << i;
    }
    // Each timer step moves a bar by at most 20, never past its target.
    for (int step = 1; step <= 6; ++step) {
        // A target of 37 goes 20, 37, 37. Even 100 is reached at step five, so the sixth step
        // checks that a full bar stays put.
        window_->AnimateRatings();
        for (int i = 0; i < E::kRatings; ++i)
            EXPECT_EQ(window_->QueryRating(i), std::min(window_->QueryRatingTarget(i), 20 * step)) << i;
    }
    const std::string titles = window_->QueryStatTitles(), values2 = window_->QueryStatValues();
    // rfind with position 0 can match just at the start, so this tests that the block begins with
    // the hit points line.
    EXPECT_EQ(titles.rfind("Hit points : \n", 0), 0u) << titles;
    EXPECT_EQ(values2.rfind(std::to_string(scout->QueryHitPoints()) + " / " +
                                std::to_string(scout->QueryMaxHitPoints()) + "  \n",
                            0),
              0u)
        << values2;
    EXPECT_NE(titles.find("Level : \n"), std::string::npos);
}

TEST_F(ExtShipDataWinTest, TheArrowsStepThroughThePlayersShipsOnly) {
    classStarship* first = ShipOfKind(0, Surveyor);
    ASSERT_NE(first, nullptr);
    window_->Open(first);
    // Stepping forward visits every own ship once and comes back; no computer ship on the way.
    int own = 0;
    // The count leaves out dead ships and trade ships. It has to match the ships the arrows visit,
    // or the walk below would not end on the first ship.
    for (classStarship* ship = game_->QueryFirstShip(); ship; ship = ship->QueryNext())
        own += ship->QueryOwner() == 0 && !ship->IsDead() && !IsTradeShip(ship);
    for (int step = 0; step < own; ++step) {
        window_->NextShip();
        ASSERT_NE(window_->QueryShip(), nullptr);
        EXPECT_EQ(window_->QueryShip()->QueryOwner(), 0);
    }
    EXPECT_EQ(window_->QueryShip(), first);
    window_->NextShip();
    classStarship* next = window_->QueryShip();
    window_->PreviousShip();
    EXPECT_EQ(window_->QueryShip(), first);
    // Steps back from the first ship and forward again, which checks the wrap in the other
    // direction.
    window_->PreviousShip();
    window_->NextShip();
    EXPECT_EQ(window_->QueryShip(), first);
    EXPECT_NE(next, nullptr);
    window_->Close();
    EXPECT_TRUE(window_->QueryHidden());
}

// Shown, the window stands in front of the game screen and takes its keys: Enter ends no turn
// under it, and Escape is its Done.
TEST_F(ExtShipDataWinTest, ItStandsInFrontAndEscapeClosesIt) {
    classStarship* scout = ShipOfKind(0, Surveyor);
    ASSERT_NE(scout, nullptr);
    window_->Open(scout);
    ASSERT_EQ(FrontWindows::QueryTop(), window_);
    // Calls the window's message callback directly, with the event code in the upper 16 bits of
    // the message and the key as its value.
    const auto key = [this](uint16_t code, uint16_t pressed) {
        return window_->QueryMessageCallback()(window_, uint32_t(code) << 16, pressed, 0);
    };
    key(kEventKeyDown, kKeyEnter);
    EXPECT_FALSE(window_->QueryHidden());
    EXPECT_EQ(key(kEventKeyDown, kKeyEscape), 1u);
    EXPECT_TRUE(window_->QueryHidden());
    EXPECT_NE(FrontWindows::QueryTop(), window_);
}

// The big picture of the ship: the player's own model, and owner 35's for a computer player's ship.
TEST_F(ExtShipDataWinTest, TheShipsBigPictureShowsForOwnAndForeignShips) {
    // The windows' models are the map's, as the program has them.
    ModelMWinSetModelManager(QueryMapModels());
    for (int32_t owner : {0, 1}) {
        classStarship* scout = ShipOfKind(owner, Surveyor);
        ASSERT_NE(scout, nullptr);
        window_->Open(scout);
        auto* picture = dynamic_cast<ModelMWin*>(window_->QueryControl(E::kShipImageKey));
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->QueryHidden()) << "owner " << owner;
        EXPECT_NE(picture->QueryModel(), nullptr) << "owner " << owner;
    }
    // The window is deleted here, before the model manager is taken away, so its picture does not
    // outlast the manager it was set up with.
    delete window_;
    window_ = nullptr;
    ModelMWinSetModelManager(nullptr);
}

} // namespace
