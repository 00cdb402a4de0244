/*
 * Tests how tag lists become models and animations, how an instance picks and advances its frame,
 * how the manager owns both, and how a model passes through its block form. Many tests feed tags
 * to BuildModelsFromTags and then ask an instance which slot it shows; others build a model by
 * hand to get counts or values they want to control. The first update after a play call spends no
 * time, so the timing tests make one such update before they measure.
 */
#include "engine/render/model2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/book_tag.h"
#include "engine/render/model2d_instance.h"
#include "engine/render/model2d_manager.h"
#include "tests/support/scoped_log.h"

namespace {

using testing_support::ScopedLog;

// A tag list in ascending slot order, as the book's tag block gives it.
using TagList = std::vector<std::pair<std::string, uint16_t>>;

// Owns a list of book tags for the length of a test. The constructor goes through SetTag, while
// Append links tags in call order.
class Tags {
public:
    // The default initializer has already made list_ null when this body runs, so the first SetTag
    // starts from an empty list.
    explicit Tags(const TagList& tags = {}) {
        for (const auto& [name, slot] : tags)
            BookTag::SetTag(&list_, name.c_str(), slot);
    }
    // The destructor deletes the whole list, so a copy sharing the head would delete it a second
    // time.
    Tags(const Tags&) = delete;
    Tags& operator=(const Tags&) = delete;
    ~Tags() {
        if (list_)
            list_->DeleteList();
    }
    // Appends without sorting, to build lists in any order.
    void Append(const char* name, uint16_t slot) {
        BookTag* tag = new BookTag;
        tag->SetName(name);
        tag->SetItem(slot);
        tag->AddToList(&list_);
    }
    const BookTag* Head() const { return list_; }

private:
    BookTag* list_ = nullptr;
};

// A null head gives an empty vector, so an animation without a list compares equal to {}.
std::vector<uint16_t> Slots(const Model2DFrame* frame) {
    std::vector<uint16_t> slots;
    for (; frame; frame = frame->QueryNext())
        slots.push_back(frame->slot);
    return slots;
}

TEST(Model2DTagsTest, TagListsGiveTheirModelsAnimationsAndFacings) {
    // One row is a tag list and what must come of it. A tag's run reaches up to the next tag's
    // slot and is divided by the facings: Ship_Move_A8F10 at 0 with the next tag at 16 gives 16 /
    // 8 = 2 frames a facing. With S, as in Ship_Move_AS4, 16 / 4 = 4 slots a facing are halved to
    // 2 frames, slots 0 and 2.
    struct Expected {
        const char* model;
        const char* animation;
        // frameCount is per facing, not for the whole run. The flags are 3 in the row with S and 2
        // in the others, even where the tag names no facings.
        uint32_t facings, frameCount, flags;
        // A rate holds for the later tags of the book too, so Die expects the 10 given by Move's
        // F10. An F without digits or with 0 leaves the default of 15.
        float frameRate;
        // The slots of facing 0, as the frame lists hold one facing's worth: 8 facings of 2 frames
        // still list just {0, 1}.
        std::vector<uint16_t> primary, secondary;
        int32_t value1;
    };
    struct Case {
        const char* title;
        TagList tags;
        std::vector<Expected> expected;
        // Texts that must appear in the log; an empty list asks for nothing.
        std::vector<std::string> logged;
    } cases[] = {
        {"eight facings at ten frames a second; the last tag gets one frame",
         {{"Ship_Move_A8F10", 0}, {"Ship_Die", 16}},
         {{"Ship", "Move", 8, 2, 2, 10, {0, 1}, {}, 0}, {"Ship", "Die", 1, 1, 2, 10, {16}, {}, 0}},
         {"Unable to determine number of frames in animation Die"}},
        {"every second slot halves the count",
         {{"Ship_Move_AS4", 0}, {"Ship_Stop", 16}},
         {{"Ship", "Move", 4, 2, 3, 15, {0, 2}, {}, 0}},
         {}},
        {"a count that does not divide by the facings",
         {{"Probe_Spin_A3", 0}, {"Probe_End", 10}},
         {{"Probe", "Spin", 3, 3, 2, 15, {0, 1, 2}, {}, 0}},
         {"Animation Spin has 10 frames of animation, which does not divide evenly into 3 facings."}},
        {"secondary list, values, ignored options and a lone letter",
         {{"Gate_Glow_aBV7C3RXF", 0}, {"Gate_Idle_A2", 4}, {"Gate_x", 8}},
         {{"Gate", "Glow", 1, 4, 2, 15, {}, {0, 1, 2, 3}, 7}, {"Gate", "Idle", 2, 2, 2, 15, {4, 5}, {}, 0}},
         {}},
        {"one-piece tags add nothing but end the run before them; options need an A",
         {{"Lone", 0}, {"Buoy_Bob_8", 2}, {"Marker", 5}},
         {{"Buoy", "Bob", 1, 3, 2, 15, {2, 3, 4}, {}, 0}},
         {}},
        {"a facing count of 0 is taken as 1",
         {{"Mine_Pulse_A0", 0}, {"Mine_End", 2}},
         {{"Mine", "Pulse", 1, 2, 2, 15, {0, 1}, {}, 0}},
         {"Animation Pulse has 0 facings; taking 1"}},
        {"a frame rate of 0 is refused",
         {{"Drone_Hum_AF0", 0}, {"Drone_End", 3}},
         {{"Drone", "Hum", 1, 3, 2, 15, {0, 1, 2}, {}, 0}},
         {"frame rate 0 refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ScopedLog log;
        Tags tags(c.tags);
        // A fresh manager per case keeps models of the same name, such as the two Ships, from
        // meeting.
        Model2DManager manager(nullptr);
        BuildModelsFromTags(tags.Head(), "Book", &manager);
        for (const Expected& e : c.expected) {
            SCOPED_TRACE(e.animation);
            Model2D* model = manager.FindModel(e.model);
            // A failed ASSERT leaves the whole test function, so the cases after it do not run;
            // the pointer is used right below.
            ASSERT_NE(model, nullptr);
            const Model2DAnimation* a = model->FindAnimation(e.animation);
            ASSERT_NE(a, nullptr);
            EXPECT_STREQ(a->QueryBookName(), "Book");
            EXPECT_EQ(a->QueryFacings(), e.facings);
            EXPECT_EQ(a->QueryFrameCount(), e.frameCount);
            EXPECT_EQ(a->QueryFlags(), e.flags);
            EXPECT_FLOAT_EQ(a->QueryFrameTime(), 1.0f / e.frameRate);
            EXPECT_FLOAT_EQ(a->QueryDuration(), float(e.frameCount) / e.frameRate);
            EXPECT_EQ(Slots(a->QueryFrames()), e.primary);
            EXPECT_EQ(Slots(a->QueryBackFrames()), e.secondary);
            EXPECT_EQ(a->QueryValue(0), e.value1);
        }
        for (const std::string& line : c.logged)
            EXPECT_TRUE(log.Contains(line)) << line << "\n" << log.Text();
    }
}

// Move runs from 16 to 4 and Die from 4 to 4, so neither has a positive length. Subtracting 16
// from 4 in 16 unsigned bits would give 65524 frames; one frame is expected instead.
TEST(Model2DTagsTest, TagsOutOfOrderGiveOneFrameAndALogLineNotThousands) {
    ScopedLog log;
    Tags tags;
    tags.Append("Ship_Move", 16);
    tags.Append("Ship_Die", 4);
    tags.Append("Ship_Idle", 4);
    Model2DManager manager(nullptr);
    BuildModelsFromTags(tags.Head(), "Book", &manager);
    Model2D* ship = manager.FindModel("Ship");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->FindAnimation("Move")->QueryFrameCount(), 1u);
    EXPECT_EQ(ship->FindAnimation("Die")->QueryFrameCount(), 1u);
    EXPECT_TRUE(log.Contains("Unable to determine number of frames in animation Move"));
}

// Model names keep 31 characters and animation names 19. The lookups pass the uncut names, so
// FindModel and FindAnimation have to cut them the same way as the builder did.
TEST(Model2DTagsTest, NamesAreCutOneWaySoLongNamesFindWhatTheyMade) {
    const std::string longModel(40, 'M');
    const std::string longAnimation = std::string(25, 'a');
    const std::string first = longModel + "_" + longAnimation + "_A2";
    // Differs from the first tag just past the cuts: an X as character 32 of the model and a b as
    // character 20 of the animation.
    const std::string second = longModel.substr(0, 31) + "X_" + longAnimation.substr(0, 19) + "b";
    Tags tags({{first, 0}, {second, 4}, {"End_End", 8}});
    Model2DManager manager(nullptr);
    BuildModelsFromTags(tags.Head(), "Book", &manager);
    Model2D* model = manager.FindModel(longModel.c_str());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(std::string(model->QueryName()), longModel.substr(0, 31));
    // Both names cut to the same 31 and 19 characters: one model, one animation, made by the first tag.
    EXPECT_EQ(manager.FindModel(second.substr(0, 32).c_str()), model);
    EXPECT_EQ(model->QueryAnimationCount(), 1u);
    const Model2DAnimation* a = model->FindAnimation(longAnimation.c_str());
    ASSERT_NE(a, nullptr);
    // Two facings come from the first tag's A2; the second tag has no options and would have given
    // 1.
    EXPECT_EQ(a->QueryFacings(), 2u);
    // The third tag's model follows directly in the list, so the second tag made none of its own.
    EXPECT_EQ(manager.FindModel("End"), model->QueryNext());
}

// A model is shared by the books that name it, but an animation stays with the book that made it
// first: Move keeps book One and its 2 facings, while Turn and End2 from book Two are added to the
// same Ship.
TEST(Model2DTagsTest, ASecondBookNamingAnExistingAnimationAddsNothing) {
    Tags first(TagList{{"Ship_Move_A2", 0}, {"Ship_End", 4}});
    Tags second(TagList{{"Ship_Move_A4F30", 10}, {"Ship_Turn", 20}, {"Ship_End2", 25}});
    Model2DManager manager(nullptr);
    BuildModelsFromTags(first.Head(), "One", &manager);
    BuildModelsFromTags(second.Head(), "Two", &manager);
    BuildModelsFromTags(first.Head(), "One", &manager); // loading again adds nothing
    Model2D* ship = manager.FindModel("Ship");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->QueryNext(), nullptr);
    EXPECT_EQ(ship->QueryAnimationCount(), 4u); // Move, End, Turn, End2
    const Model2DAnimation* move = ship->FindAnimation("Move");
    EXPECT_STREQ(move->QueryBookName(), "One");
    EXPECT_EQ(move->QueryFacings(), 2u);
    // Slots 0 to 3 over 2 facings leave 2 frames each, and the list holds those of facing 0.
    EXPECT_EQ(Slots(move->QueryFrames()), (std::vector<uint16_t>{0, 1}));
    // The F30 of the skipped tag still holds for the rest of its book.
    EXPECT_FLOAT_EQ(ship->FindAnimation("Turn")->QueryFrameTime(), 1.0f / 30);
}

// A model with the animations of a book of facings: tags Model_Name at the given slots.
struct Fixture {
    // Both members are constructed before the body runs, so the models exist once the fixture
    // does. Instances made through the manager belong to it, and the tests do not delete them.
    explicit Fixture(const TagList& list) : tags(list), manager(nullptr) {
        BuildModelsFromTags(tags.Head(), "Book", &manager);
    }
    Tags tags;
    Model2DManager manager;
};

// A facing covers an equal arc centred on its direction. With 4 facings the arc is 90 degrees, so
// 45 to 134 is facing 1 and 315 to 359 comes back round to facing 0.
TEST(Model2DInstanceTest, FacingsPickTheirBlockOfFrames) {
    Fixture f(TagList{{"Ship_Move_AS4", 0}, {"Ship_Move2_A8", 16}, {"Ship_End", 32}});
    Model2DInstance* ship = f.manager.CreateInstance("Ship");
    ASSERT_NE(ship, nullptr);
    // 0xFFFF stands for no slot and for no book.
    EXPECT_EQ(ship->QueryFrameSlot(), 0xFFFF); // nothing plays yet
    EXPECT_EQ(ship->QuerySpriteBook(), 0xFFFF);
    // Returns 0 when the animation was found and 1 when it was not.
    ASSERT_EQ(ship->PlayAnimation("Move", 0), 0);
    struct Case {
        int32_t facing;
        // Move has 4 slots a facing, though it shows every second one, so facing n starts at slot
        // 4 * n: 180 degrees is facing 2, slot 8.
        uint16_t slot;
    } every2[] = {{0, 0}, {44, 0}, {45, 4}, {90, 4}, {180, 8}, {270, 12}, {314, 12}, {315, 0}, {359, 0}};
    for (const Case& c : every2) {
        // The slot follows the facing at once, with no update in between.
        ship->SetFacing(c.facing);
        EXPECT_EQ(ship->QueryFrameSlot(), c.slot) << c.facing;
    }
    ASSERT_EQ(ship->PlayAnimation("Move2", 0), 0);
    ship->SetFacing(100);
    EXPECT_EQ(ship->QueryFrameSlot(), 16 + 2 * 2); // 8 facings of 2 frames: 100 degrees is facing 2
}

// The tags are Turn0 to Turn315 in steps of 45. No animation is called plain Turn, so the lookup
// has to append an angle: 100 rounds to 90 and finds Turn90.
TEST(Model2DInstanceTest, PlayingByNameFallsBackToTheFacingRoundedTo45Degrees) {
    TagList list;
    for (int a = 0; a < 360; a += 45)
        list.push_back({"Ship_Turn" + std::to_string(a), uint16_t(a / 45)});
    list.push_back({"Ship_End", 8});
    Fixture f(list);
    Model2DInstance* ship = f.manager.CreateInstance("Ship");
    ASSERT_NE(ship, nullptr);
    ship->SetFacing(100);
    ASSERT_EQ(ship->PlayAnimation("Turn", 0), 0);
    EXPECT_STREQ(ship->QueryAnimationName(), "Turn90");
    ScopedLog log;
    // 350 rounds to 360 and the tags stop at Turn315, so the call is expected to fail; Turn0 is
    // not taken in its place.
    ship->SetFacing(350);
    EXPECT_EQ(ship->PlayAnimation("Turn", 0), 1);
    EXPECT_TRUE(log.Contains("Could not find animation titled Turn in model Ship (PlayAnimation)"));
    // Cleared because the message of the call above would otherwise still be found. kQuiet drops
    // the log line but not the failure result.
    log.Clear();
    EXPECT_EQ(ship->PlayAnimation("Turn", Model2DInstance::kQuiet), 1);
    EXPECT_FALSE(log.Contains("Could not find"));
    // RefreshFacing renames by the angle as it is.
    ship->SetFacing(45);
    ASSERT_EQ(ship->RefreshFacing(0), 0);
    EXPECT_STREQ(ship->QueryAnimationName(), "Turn45");
    // 10 is not rounded to 0 here, and there is no Turn10, so the result is 1.
    ship->SetFacing(10);
    EXPECT_EQ(ship->RefreshFacing(Model2DInstance::kQuiet), 1);
}

// Slot of each node an instance would show: three one-facing frames at slots 10, 11, 12, at 15 a second.
struct Spinner : Fixture {
    // Spin runs from slot 10 to 13: 3 frames at the default 15 a second, 0.2 seconds. The F5
    // stands on the later Flash tag and so does not slow Spin.
    Spinner() : Fixture(TagList{{"Star_Spin", 10}, {"Star_Flash_A1F5", 13}, {"Star_End", 15}}) {
        instance = manager.CreateInstance("Star");
    }
    // Owned by the manager, which deletes it with the fixture.
    Model2DInstance* instance;
};

// The frame index is the time multiplied by the rate, cut to a whole number, with the time kept
// inside the animation's 0.2 seconds when looping.
TEST(Model2DInstanceTest, ALoopingAnimationShowsTheFrameOfItsTime) {
    Spinner s;
    ASSERT_EQ(s.instance->PlayAnimation("Spin", Model2DInstance::kLoop), 0);
    EXPECT_FLOAT_EQ(s.manager.FindModel("Star")->FindAnimation("Spin")->QueryDuration(), 0.2f);
    // The first update only takes the restart: no time passes.
    EXPECT_EQ(s.instance->UpdateAnimation(1.0f), Model2DInstance::kStatusPlaying);
    EXPECT_EQ(s.instance->QueryTime(), 0.0f);
    EXPECT_EQ(s.instance->QueryFrameSlot(), 10);
    EXPECT_EQ(s.instance->UpdateAnimation(0.25f), Model2DInstance::kStatusPlaying);
    // 0.25 is past the end and leaves 0.05 after the wrap; 0.05 * 15 = 0.75, so frame 0 shows. The
    // status stays kStatusPlaying although the time wrapped.
    EXPECT_NEAR(s.instance->QueryTime(), 0.05f, 1e-6f);
    EXPECT_EQ(s.instance->QueryFrameSlot(), 10);
    // From 0.05 the times become 0.07, 0.14, 0.21 wrapped to 0.01, and 0.51 wrapped to 0.11.
    // Multiplied by 15 they give 1.05, 2.1, 0.15 and 1.65, hence frames 1, 2, 0 and 1.
    const struct {
        float elapsed;
        uint16_t slot;
    } steps[] = {{0.02f, 11}, {0.07f, 12}, {0.07f, 10}, {0.5f, 11}};
    for (const auto& step : steps) {
        EXPECT_EQ(s.instance->UpdateAnimation(step.elapsed), Model2DInstance::kStatusPlaying);
        EXPECT_EQ(s.instance->QueryFrameSlot(), step.slot) << s.instance->QueryTime();
    }
    // A step of any length wraps once by its remainder.
    EXPECT_EQ(s.instance->UpdateAnimation(1e30f), Model2DInstance::kStatusPlaying);
    EXPECT_GE(s.instance->QueryTime(), 0.0f);
    EXPECT_LT(s.instance->QueryTime(), 0.2f);
    // Speed scales the elapsed time, so 0.01 counts as 0.02. The time before is read back because
    // the huge step left it at no handy value, and the expected sum is wrapped as the instance
    // would wrap it.
    s.instance->SetSpeed(2);
    const float before = s.instance->QueryTime();
    s.instance->UpdateAnimation(0.01f);
    EXPECT_NEAR(s.instance->QueryTime(), std::fmod(before + 0.02f, 0.2f), 1e-5f);
}

// 0.15 * 15 = 2.25 shows the third frame, and 0.06 more makes 0.21, past the 0.2 second length.
// The end is reported once; later updates return kStatusNothing, while the animation's name can
// still be read.
TEST(Model2DInstanceTest, AOneShotAnimationEndsAndThenNothingPlays) {
    Spinner s;
    ASSERT_EQ(s.instance->PlayAnimation("Spin", 0), 0);
    EXPECT_EQ(s.instance->UpdateAnimation(0), Model2DInstance::kStatusPlaying);
    EXPECT_EQ(s.instance->UpdateAnimation(0.15f), Model2DInstance::kStatusPlaying);
    EXPECT_EQ(s.instance->QueryFrameSlot(), 12);
    EXPECT_EQ(s.instance->UpdateAnimation(0.06f), Model2DInstance::kStatusEnded);
    EXPECT_EQ(s.instance->QueryFrameSlot(), 0xFFFF);
    EXPECT_EQ(s.instance->UpdateAnimation(0.01f), Model2DInstance::kStatusNothing);
    EXPECT_STREQ(s.instance->QueryAnimationName(), "Spin");

    // Backwards from the end toward the first frame.
    ASSERT_EQ(s.instance->PlayAnimation("Spin", Model2DInstance::kBackwards), 0);
    // The restart update leaves a backwards run at its far end, slot 12. Going back 0.1 reaches
    // the middle frame, and a second 0.1 uses up the 0.2 seconds and ends it.
    EXPECT_EQ(s.instance->UpdateAnimation(0), Model2DInstance::kStatusPlaying);
    EXPECT_EQ(s.instance->QueryFrameSlot(), 12);
    EXPECT_EQ(s.instance->UpdateAnimation(0.1f), Model2DInstance::kStatusPlaying);
    EXPECT_EQ(s.instance->QueryFrameSlot(), 11);
    EXPECT_EQ(s.instance->UpdateAnimation(0.1f), Model2DInstance::kStatusEnded);
}

// kContinue keeps the time reached, while a plain play call sets it back to 0. Both still make the
// next update spend no time, which is why steps of 0.5 change nothing here.
TEST(Model2DInstanceTest, ContinuingKeepsThePlaceAndPlayingAgainRestarts) {
    Spinner s;
    ASSERT_EQ(s.instance->PlayAnimation("Spin", Model2DInstance::kLoop), 0);
    s.instance->UpdateAnimation(0);
    s.instance->UpdateAnimation(0.1f);
    // 0.1 * 15 = 1.5, frame 1 of slots 10 to 12.
    EXPECT_EQ(s.instance->QueryFrameSlot(), 11);
    ASSERT_EQ(s.instance->PlayAnimation("Spin", Model2DInstance::kLoop | Model2DInstance::kContinue), 0);
    EXPECT_EQ(s.instance->QueryFrameSlot(), 11);
    EXPECT_EQ(s.instance->UpdateAnimation(0.5f), Model2DInstance::kStatusPlaying); // the restart: no time
    EXPECT_NEAR(s.instance->QueryTime(), 0.1f, 1e-6f);
    ASSERT_EQ(s.instance->PlayAnimation("Spin", Model2DInstance::kLoop), 0);
    // The first frame shows before any update has run.
    EXPECT_EQ(s.instance->QueryFrameSlot(), 10);
    EXPECT_EQ(s.instance->UpdateAnimation(0.5f), Model2DInstance::kStatusPlaying);
    EXPECT_EQ(s.instance->QueryTime(), 0.0f);
    EXPECT_TRUE(s.instance->QueryFlags() & Model2DInstance::kLoop);
}

// The count says 4 frames but the list has 2 nodes, so the time can point past the list before the
// animation's length is used up. With kLoop this goes back to the first node and reports
// kStatusWrapped; with kHold the last node stays.
TEST(Model2DInstanceTest, FrameListsShorterThanTheAnimationWrapOrHold) {
    // Four frames long by its count, two nodes in its list.
    Model2D* model = new Model2D("Odd");
    Model2DAnimation* a = model->AddAnimation("Blink", "Book");
    a->AddFrame(1, 0);
    a->AddFrame(2, 0);
    // Comes after the AddFrame calls because they raise the count themselves.
    a->SetFrameCount(4);
    Model2DManager manager(nullptr);
    // The manager owns the model from here on, so the test does not delete it.
    manager.AddModels(model);
    Model2DInstance* odd = manager.CreateInstance("Odd");
    ASSERT_EQ(odd->PlayAnimation("Blink", Model2DInstance::kLoop), 0);
    odd->UpdateAnimation(0);
    // 0.14 * 15 = 2.1 gives index 2, while the nodes are 0 and 1.
    EXPECT_EQ(odd->UpdateAnimation(0.14f), Model2DInstance::kStatusWrapped); // index 2: past the list
    EXPECT_EQ(odd->QueryFrameSlot(), 1);
    ASSERT_EQ(odd->PlayAnimation("Blink", Model2DInstance::kHold), 0);
    odd->UpdateAnimation(0);
    EXPECT_EQ(odd->UpdateAnimation(0.07f), Model2DInstance::kStatusPlaying);
    // 0.07 twice reaches the same index 2. The status is kStatusEnded at that moment and
    // kStatusHeld on later updates, with slot 2 shown throughout.
    EXPECT_EQ(odd->UpdateAnimation(0.07f), Model2DInstance::kStatusEnded); // the list ran out: held
    EXPECT_EQ(odd->QueryFrameSlot(), 2);
    EXPECT_EQ(odd->UpdateAnimation(0.07f), Model2DInstance::kStatusHeld);
    EXPECT_EQ(odd->QueryFrameSlot(), 2);
    // A new start is not held by the old one.
    ASSERT_EQ(odd->PlayAnimation("Blink", 0), 0);
    EXPECT_EQ(odd->UpdateAnimation(0), Model2DInstance::kStatusPlaying);
    EXPECT_EQ(odd->QueryFrameSlot(), 1);
}

// Playing succeeds because the name exists, but the updates must report that nothing plays. A
// length of 0 has no remainder to wrap by, so kLoop must not reach that division.
TEST(Model2DInstanceTest, AnAnimationWithoutLengthIsNotPlaying) {
    Model2D* model = new Model2D("Empty");
    Model2DAnimation* a = model->AddAnimation("Nothing", "Book");
    a->AddFrame(3, 0);
    a->SetFrameCount(0); // a node but no length, as a block may say
    model->AddAnimation("None", "Book");
    Model2DManager manager(nullptr);
    manager.AddModels(model);
    Model2DInstance* instance = manager.CreateInstance("Empty");
    for (const char* name : {"Nothing", "None"}) {
        ASSERT_EQ(instance->PlayAnimation(name, Model2DInstance::kLoop), 0);
        EXPECT_EQ(instance->UpdateAnimation(0.1f), Model2DInstance::kStatusNothing) << name;
        // Asked twice, so that the answer does not depend on the restart update.
        EXPECT_EQ(instance->UpdateAnimation(0.1f), Model2DInstance::kStatusNothing) << name;
        EXPECT_EQ(instance->QueryFrameSlot(), 0xFFFF);
    }
}

// Fly has slots 0 to 3, Wait has 4 and 5 with a first value of 3, and Go01 and Go02 have one slot
// each.
TEST(Model2DInstanceTest, FramesByIndexLastFrameAndFinish) {
    Fixture f(TagList{{"Ship_Fly", 0}, {"Ship_Wait_AV3", 4}, {"Ship_Go01", 6}, {"Ship_Go02", 7}, {"Ship_End", 8}});
    Model2DInstance* ship = f.manager.CreateInstance("Ship");
    ScopedLog log;
    // Shows a frame by index without a play call before it; 2 is counted from 0 within Fly.
    EXPECT_EQ(ship->SetFrame("Fly", 2), 0);
    EXPECT_EQ(ship->QueryFrameSlot(), 2);
    EXPECT_EQ(ship->SetFrame("Fly", 9), 1);
    EXPECT_TRUE(log.Contains("Could not find frame 9 in animation Fly for model Ship"));
    // A frame that does not exist also drops the current animation, so the successful SetFrame
    // before it is undone.
    EXPECT_EQ(ship->QueryAnimation(), nullptr);
    EXPECT_EQ(ship->SetFrame("Nope", 0), 1);
    ASSERT_EQ(ship->PlayAnimation("Fly", 0), 0);
    ship->GoToLastFrame();
    EXPECT_EQ(ship->QueryFrameSlot(), 3);
    // Finish stops an animation whose first value is 0. Wait carries V3, so the same call further
    // down leaves its slot 4 showing.
    ship->Finish();
    EXPECT_EQ(ship->QueryFrameSlot(), 0xFFFF);
    ASSERT_EQ(ship->PlayAnimation("Wait", 0), 0);
    ship->Finish(); // a value keeps it
    EXPECT_EQ(ship->QueryFrameSlot(), 4);
    // Counts Go01 and Go02. Fly exists but without a number, so it counts 0, and 30 letters are
    // longer than the 19 an animation name can keep.
    EXPECT_EQ(ship->CountNumberedAnimations("Go"), 2u);
    EXPECT_EQ(ship->CountNumberedAnimations("Fly"), 0u);
    EXPECT_EQ(ship->CountNumberedAnimations(std::string(30, 'G').c_str()), 0u);
    EXPECT_STREQ(ship->QueryModelName(), "Ship");
}

// New instances go to the end of the list, so the first one made is its head until it is released.
TEST(Model2DManagerTest, InstancesComeAndGoThroughTheManager) {
    Fixture f(TagList{{"Ship_Fly", 0}, {"Ship_End", 4}});
    EXPECT_EQ(f.manager.CreateInstance("Nope"), nullptr);
    EXPECT_EQ(f.manager.CreateInstanceOfModel(nullptr), nullptr);
    Model2DInstance* a = f.manager.CreateInstance("Ship");
    Model2DInstance* b = f.manager.CreateInstance("Ship");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(f.manager.QueryInstances(), a);
    EXPECT_EQ(a->QueryNext(), b);
    // Opened after the instances are made, so the count of two lines covers just the refused
    // releases.
    ScopedLog log;
    // Built on the stack and in no list. ReleaseInstance must turn it away, since deleting it
    // would be undefined behaviour.
    Model2DInstance stray(f.manager.FindModel("Ship"));
    f.manager.ReleaseInstance(&stray);
    f.manager.ReleaseInstance(nullptr);
    EXPECT_EQ(log.Lines().size(), 2u); // two assertions, nothing changed
    EXPECT_EQ(f.manager.QueryInstances(), a);
    f.manager.ReleaseInstance(a);
    EXPECT_EQ(f.manager.QueryInstances(), b);
    // Takes the remaining instance and the model with it, so b must not be used after this line.
    f.manager.Clear();
    EXPECT_EQ(f.manager.QueryInstances(), nullptr);
    EXPECT_EQ(f.manager.FindModel("Ship"), nullptr);
}

// ---- "MDL2" blocks

Model2D* SampleModel() {
    // The caller owns the result. Move fills both frame lists, the flags and a negative value; its
    // 8 facings, rate of 12 and book name differ from the defaults, so the round trip can show
    // that the block leaves them out.
    Model2D* model = new Model2D("Cruiser");
    Model2DAnimation* move = model->AddAnimation("Move", "Ships");
    for (uint16_t slot : {4, 5, 6})
        move->AddFrame(slot, 0);
    move->AddFrame(40, Model2DAnimation::kSecondaryList);
    move->SetFlags(Model2DAnimation::kHasFacings | Model2DAnimation::kEverySecondSlot);
    move->SetFacings(8);
    move->SetValues(7, -2, 0x12345678);
    move->SetFrameRate(12);
    Model2DAnimation* die = model->AddAnimation("Die", "Ships");
    // The highest slot below 0xFFFF, the value used for no slot.
    die->AddFrame(0xFFFE, 0);
    // Has no frames, so its record ends in two counts of 0.
    model->AddAnimation("Idle", "Ships");
    return model;
}

// Copies the block into a vector so that the buffer from ToBlock can be released here. EXPECT is
// used because a gtest ASSERT needs a function returning void.
std::vector<uint8_t> BlockOf(const Model2D& model) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(model.ToBlock(&data, &size), 0);
    std::vector<uint8_t> bytes(data, data + size);
    Model2D::ReleaseBlock(&data);
    EXPECT_EQ(data, nullptr);
    return bytes;
}

// Writes the sample, reads it into an empty model and writes that again; equal bytes show that
// nothing the block carries was lost or changed.
TEST(Model2DBlockTest, ARoundTripIsByteExactAndKeepsEverythingTheBlockCarries) {
    std::unique_ptr<Model2D> model(SampleModel());
    const std::vector<uint8_t> block = BlockOf(*model);
    // Header, then Move (40 + 4 + 6 + 4 + 2), Die (40 + 4 + 2 + 4), Idle (40 + 8).
    ASSERT_EQ(block.size(), 44u + 56 + 50 + 48);
    // The magic is at 0, the version at 4, the name in 32 bytes at 8, the animation count at 40
    // and the first record at 44. Numbers are low byte first, so 256 puts its 1 at offset 5.
    EXPECT_EQ(std::string(block.begin(), block.begin() + 4), "MDL2");
    EXPECT_EQ(block[5], 1); // version 256
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[8])), "Cruiser");
    EXPECT_EQ(block[40], 3);
    EXPECT_EQ(block[44 + 20], 4); // Move's frameCount: every frame added counts

    Model2D read;
    ASSERT_EQ(read.FromBlock(block.data(), uint32_t(block.size())), 0);
    EXPECT_EQ(BlockOf(read), block);
    EXPECT_STREQ(read.QueryName(), "Cruiser");
    // Fatal on purpose: the loop below walks both lists in step and relies on them having the same
    // length.
    ASSERT_EQ(read.QueryAnimationCount(), 3u);
    const Model2DAnimation* original = model->QueryAnimations();
    for (const Model2DAnimation* a = read.QueryAnimations(); a; a = a->QueryNext(), original = original->QueryNext()) {
        EXPECT_STREQ(a->QueryName(), original->QueryName());
        EXPECT_EQ(a->QueryFrameCount(), original->QueryFrameCount());
        EXPECT_EQ(a->QueryFlags(), original->QueryFlags());
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(a->QueryValue(v), original->QueryValue(v));
        EXPECT_EQ(Slots(a->QueryFrames()), Slots(original->QueryFrames()));
        EXPECT_EQ(Slots(a->QueryBackFrames()), Slots(original->QueryBackFrames()));
        // What the block does not carry comes back as the defaults.
        EXPECT_STREQ(a->QueryBookName(), "");
        EXPECT_EQ(a->QueryFacings(), 1u);
        EXPECT_EQ(a->QuerySpriteBook(), 0xFFFF);
        EXPECT_FLOAT_EQ(a->QueryFrameTime(), 1.0f / 15);
        EXPECT_FLOAT_EQ(a->QueryDuration(), a->QueryFrameCount() / 15.0f);
    }
    Model2DManager manager(nullptr);
    ASSERT_EQ(manager.LoadModelFromBlock(block.data(), uint32_t(block.size())), 0);
    EXPECT_NE(manager.FindModel("Cruiser"), nullptr);
}

// Overwrites four existing bytes, lowest first: 200 becomes C8 00 00 00.
void PutU32(std::vector<uint8_t>& block, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        block[at + i] = uint8_t(value >> (8 * i));
}

// Each case breaks one thing in a good block. FromBlock must return 1, log the reason and leave no
// trace of either the old or the half-read model.
TEST(Model2DBlockTest, DamagedBlocksAreRefusedAndLeaveTheModelEmpty) {
    std::unique_ptr<Model2D> model(SampleModel());
    const std::vector<uint8_t> good = BlockOf(*model);
    // Byte offsets: Move's record at 44, its primary count at 84, and its secondary count at 94,
    // after that 4-byte count and three 2-byte slots.
    const size_t move = 44, moveFrames = move + 40, moveBack = moveFrames + 4 + 6;
    struct Case {
        const char* title;
        std::vector<uint8_t> block;
        const char* logged;
    };
    std::vector<Case> cases;
    // Edits a copy, so the cases do not build on one another.
    auto edited = [&](auto edit) {
        std::vector<uint8_t> block = good;
        edit(block);
        return block;
    };
    cases.push_back({"wrong magic", edited([](auto& b) { b[3] = '3'; }), "is not an MDL2 block"});
    // 43 bytes is one short of the 44-byte header.
    cases.push_back({"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 43), "not an MDL2 block"});
    // 0x40000000 times a record size of 40 is a multiple of 2^32, so a 32-bit product would be 0
    // and seem to fit.
    cases.push_back({"more animations than bytes", edited([](auto& b) { PutU32(b, 40, 0x40000000); }),
                     "claims 1073741824 animations"});
    // A record takes at least 48 bytes, as Idle's does, so four need 192, but 154 follow the
    // header.
    cases.push_back({"an animation too many", edited([](auto& b) { PutU32(b, 40, 4); }), "claims 4 animations"});
    cases.push_back({"frames past the end", edited([&](auto& b) { PutU32(b, moveFrames, 0xFFFFFFFF); }),
                     "claims 4294967295 frames"});
    // 200 slots need 400 bytes, more than the whole 198-byte block.
    cases.push_back(
        {"secondary list past the end", edited([&](auto& b) { PutU32(b, moveBack, 200); }), "claims 200 frames"});
    // Ends at byte 96, two bytes into the secondary count.
    std::vector<uint8_t> cut(good.begin(), good.begin() + moveBack + 2);
    // With the count still at 3 the block would be refused for its animations. One record needs 48
    // of the 52 bytes left, so parsing gets as far as the cut.
    PutU32(cut, 40, 1);
    cases.push_back({"cut inside a frame list", cut, "ends before its frame list"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ScopedLog log;
        Model2D read("Old");
        // Old contents that a failed read has to remove as well.
        read.AddAnimation("Stale", "Book");
        EXPECT_EQ(read.FromBlock(c.block.data(), uint32_t(c.block.size())), 1);
        EXPECT_EQ(read.QueryAnimationCount(), 0u);
        EXPECT_EQ(read.QueryAnimations(), nullptr);
        EXPECT_STREQ(read.QueryName(), "");
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        Model2DManager manager(nullptr);
        EXPECT_EQ(manager.LoadModelFromBlock(c.block.data(), uint32_t(c.block.size())), 1);
        // The manager drops a model whose block is refused, so its list stays empty.
        EXPECT_EQ(manager.QueryModels(), nullptr);
    }
    Model2D read;
    // A null pointer is refused even when the size claims bytes.
    EXPECT_EQ(read.FromBlock(nullptr, 100), 1);
}

// Fills the 32-byte model name and the first 20-byte animation name to the brim. Reading them as
// plain C strings would run into the fields behind, so the last byte of each gives way to a
// terminator.
TEST(Model2DBlockTest, NamesWithoutTerminatorsAreCutToTheirFields) {
    std::unique_ptr<Model2D> model(SampleModel());
    std::vector<uint8_t> block = BlockOf(*model);
    std::fill(block.begin() + 8, block.begin() + 40, 'N');
    std::fill(block.begin() + 44, block.begin() + 64, 'a');
    Model2D read;
    ASSERT_EQ(read.FromBlock(block.data(), uint32_t(block.size())), 0);
    EXPECT_EQ(std::string(read.QueryName()), std::string(31, 'N'));
    EXPECT_EQ(std::string(read.QueryAnimations()->QueryName()), std::string(19, 'a'));
}

} // namespace
