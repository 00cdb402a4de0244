// A ship's damage sprite by the share of hit points left, and the group battle message's texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/book_string_table.h"
#include "game/empire/event_message.h"
#include "game/map/battle_options.h"
#include "game/map/ship_test_fixture.h"

namespace {

// Gives each test a "Damage" model with the three animations UpdateDamageSprite can ask for. The
// battle options are shared by the whole program, so they are set to their defaults before and
// after each test; a test that hides damage then cannot affect the next.
class DamageSpriteTest : public map_test::ShipFixture {
protected:
    DamageSpriteTest() {
        Model2D* model = new Model2D("Damage");
        for (const char* name : {"Dam01", "Dam02", "Dam03"})
            model->AddAnimation(name, "Book")->AddFrame(50, 0);
        models_.Manager().AddModels(model);
        SetBattleOptions(BattleOptions{});
    }
    ~DamageSpriteTest() override { SetBattleOptions(BattleOptions{}); }

    // A missing sprite and a sprite without an animation both give "", which lets a released slot
    // be compared like any other.
    static std::string Animation(const classStarship* ship, int32_t slot) {
        const Model2DInstance* sprite = ship->QuerySprite(slot);
        return sprite && sprite->QueryAnimationName() ? sprite->QueryAnimationName() : "";
    }
};

TEST_F(DamageSpriteTest, TheAnimationFollowsTheShareOfHitPointsLeft) {
    struct Case {
        int32_t hitPoints; // of 100
        const char* animation;
        int result;
    };
    // With a maximum of 100 the hit points of each case are also its percentage.
    type_->hitPoints = 100;
    // The cases sit on both sides of each limit: 80 shows nothing and 79 shows Dam01, 71 and 70
    // part Dam01 from Dam02, 31 and 30 part Dam02 from Dam03.
    for (const Case c : {Case{85, "", 1}, Case{80, "", 1}, Case{79, "Dam01", 0}, Case{75, "Dam01", 0},
                         Case{71, "Dam01", 0}, Case{70, "Dam02", 0}, Case{50, "Dam02", 0}, Case{31, "Dam02", 0},
                         Case{30, "Dam03", 0}, Case{1, "Dam03", 0}}) {
        // A new ship for each case, so no sprite of the case before can satisfy the check.
        classStarship* ship = ShipAt(3, 3);
        ship->SetHitPoints(c.hitPoints);
        EXPECT_EQ(ship->UpdateDamageSprite(), c.result) << c.hitPoints;
        EXPECT_EQ(Animation(ship, 1), c.animation) << c.hitPoints;
        // Asked again, nothing changes.
        EXPECT_EQ(ship->UpdateDamageSprite(), 1) << c.hitPoints;
    }
}

// Guards the order of the arithmetic: 3 * 100 / 10 is exactly 30 and gives Dam03. Dividing first
// would round 0.3 slightly up, land just above 30 and pick Dam02.
TEST_F(DamageSpriteTest, ExactlyThirtyPercentOfAnOddMaximumIsTheWorstDamage) {
    type_->hitPoints = 10;
    classStarship* ship = ShipAt(3, 3);
    ship->SetHitPoints(3);
    ship->UpdateDamageSprite();
    EXPECT_EQ(Animation(ship, 1), "Dam03");
}

TEST_F(DamageSpriteTest, RepairRemovesTheSpriteAndTheHighlightPairMovesItToSlotTwo) {
    classStarship* ship = ShipAt(3, 3);
    ship->SetHitPoints(10);
    ship->UpdateDamageSprite();
    EXPECT_EQ(Animation(ship, 1), "Dam02");
    ship->SetHitPoints(20);
    EXPECT_EQ(ship->UpdateDamageSprite(), 1);
    EXPECT_EQ(ship->QuerySprite(1), nullptr);

    // Slot 1 was emptied by the repair above; pairing slot 0 with it now makes the damage go to
    // slot 2.
    ship->SetPairedSprite(0, 1);
    ship->SetHitPoints(10);
    ship->UpdateDamageSprite();
    EXPECT_EQ(Animation(ship, 2), "Dam02");
}

// The option is checked before any sprite is touched. The first ship therefore keeps its Dam02
// even at 20 hit points, which would otherwise release it, and the second gets no sprite at 2.
TEST_F(DamageSpriteTest, WithDamageHiddenNothingIsAddedOrRemoved) {
    classStarship* ship = ShipAt(3, 3);
    ship->SetHitPoints(10);
    ship->UpdateDamageSprite();
    BattleOptions options;
    options.showShipDamage = 0;
    SetBattleOptions(options);
    ship->SetHitPoints(20);
    EXPECT_EQ(ship->UpdateDamageSprite(), 0);
    EXPECT_EQ(Animation(ship, 1), "Dam02");
    classStarship* other = ShipAt(4, 4);
    other->SetHitPoints(2);
    EXPECT_EQ(other->UpdateDamageSprite(), 0);
    EXPECT_EQ(other->QuerySprite(1), nullptr);
}

// Neither half calls UpdateDamageSprite itself: StartTurn and LoadFromRecord have to do it. The
// loaded ship is a new object, so its animation can only come from the hit points in the record.
TEST_F(DamageSpriteTest, ATurnStartAndALoadRefreshTheDamage) {
    classStarship* ship = ShipAt(3, 3);
    ship->SetHitPoints(5);
    ship->StartTurn(civ_);
    EXPECT_EQ(Animation(ship, 1), "Dam03");

    uint8_t record[classStarship::kRecordSize] = {};
    ASSERT_EQ(ship->SaveToRecord(record), 1);
    classStarship* loaded = NewShip();
    ASSERT_EQ(loaded->LoadFromRecord(record, classStarship::kRecordSize, 22), 1);
    EXPECT_EQ(Animation(loaded, 1), "Dam03");
    map_.AddShip(loaded);
}

// Keeps the texts the dialog is asked to show.
class TextDialog : public EventMessageDialog {
public:
    // Registers itself before any message is posted, because the test reads the collected texts as
    // soon as the posting calls return.
    TextDialog() {
        SetInterfaceThread();
        SetEventMessageDialog(this);
    }
    // Unregisters, so that no pointer to this local object outlives the test.
    ~TextDialog() override { SetEventMessageDialog(nullptr); }
    int IsModalWindowOpen() override { return 0; }
    void ShowMessage(const EventMessage& message) override { shown.push_back(message.text + " | " + message.picture); }
    void PlaySound(const char* name) override { sounds.push_back(name); }
    // Holds the last position only, while texts, sounds and values pile up in order.
    void CentreMapOn(int32_t x, int32_t y) override { centre = std::to_string(x) + "," + std::to_string(y); }
    void SetUserValue(int32_t value) override { values.push_back(value); }

    std::vector<std::string> shown, sounds;
    std::vector<int32_t> values;
    std::string centre;
};

TEST_F(DamageSpriteTest, TheGroupBattleMessageHasFourTexts) {
    std::ifstream file(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "strings" / "English.str");
    std::stringstream stream;
    stream << file.rdbuf();
    const std::string all = stream.str();
    BookStringTable strings;
    // A failed parse leaves the test here, before the table is installed, so no pointer to the
    // local table stays behind.
    ASSERT_EQ(strings.ParseText(all.data(), uint32_t(all.size())), ERRORSTATUS_OK);
    classGalaxy::SetStringTable(&strings);
    classCivilization* other = galaxy_->CreatePlainCivilization("Rivals", 4, "");
    TextDialog dialog;
    // One call for each branch, in the order of the expected texts: equal losses, one lost by the
    // first side, one lost by the second, and neither equal nor one.
    classStarship::PostGroupBattleMessage(civ_, 2, other, 2, 7, 8);
    classStarship::PostGroupBattleMessage(civ_, 1, other, 3, 7, 8);
    classStarship::PostGroupBattleMessage(civ_, 4, other, 1, 7, 8);
    classStarship::PostGroupBattleMessage(civ_, 3, other, 5, 7, 8);
    // Taken out before the checks, since the table lives on this function's stack.
    classGalaxy::SetStringTable(nullptr);
    const std::string a = civ_->QueryName(), c = other->QueryName();
    const std::string picture = " | Gfx/conquered.pcx";
    EXPECT_EQ(dialog.shown,
              (std::vector<std::string>{
                  "The battle ends even: 2 ships of the " + a + " and 2 ships of the " + c + " were lost." + picture,
                  "The " + a + " lost one ship in the battle and destroyed 3 ships of the " + c + "." + picture,
                  "4 ships of the " + a + " were lost in the battle; the " + c + " lost one ship." + picture,
                  "Battle report: the " + a + " lost 3 ships, the " + c + " lost 5 ships." + picture}));
    EXPECT_EQ(dialog.sounds, (std::vector<std::string>(4, "Invasion")));
    EXPECT_EQ(dialog.values, (std::vector<int32_t>(4, -1)));
    EXPECT_EQ(dialog.centre, "7,8");
}

} // namespace
