// The setters of every record kind, field by field, with their defaults, their refusals and the
// values derived from them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/rules/rule_parser.h"
#include "game/rules/type_database.h"
#include "tests/support/scoped_log.h"

namespace {

// One call of one setter on a new record: which setter, with what, what it must return and what
// the record must then hold.
struct SetterCase {
    const char* what;
    char form; // 'S' signed, 'U' unsigned, 'R' real, 'T' text
    // A code has meaning only together with the form: for ships, 13 is the range as an unsigned
    // stat and unknown as a signed one.
    int32_t code;
    // Wide enough for the full signed and unsigned 32-bit ranges, so one column serves the three
    // numeric forms.
    int64_t number;
    // Read by text rows only; numeric rows pass an empty string. The pointer is not copied, so the
    // text must outlive the table.
    const char* text;
    // 0 when the setter knows the code, even if it then refuses the value, and 1 when it does not
    // take the code.
    int32_t result;
    // Null when the return value is the whole check, as in most rows for unknown codes.
    std::function<bool(RuleRecord*)> holds;
};

// Converts the number to all three numeric types and passes on the one the form asks for, as an
// array of one element.
int32_t Apply(RuleRecord* record, const SetterCase& c) {
    const auto i = static_cast<int32_t>(c.number);
    const auto u = static_cast<uint32_t>(c.number);
    const auto f = static_cast<float>(c.number);
    switch (c.form) {
    case 'S':
        return record->SetSignedStat(c.code, &i, 1);
    case 'U':
        return record->SetUnsignedStat(c.code, &u, 1);
    case 'R':
        return record->SetRealStat(c.code, &f, 1);
    // Every letter other than S, U and R ends up here, so a mistyped form would be tested as text.
    default:
        return record->SetTextStat(c.code, c.text);
    }
}

// Wraps a test on a concrete record type so that rows of all kinds fit one table type. The cast is
// unchecked: T must be the type that the table's factory makes, or the behaviour is undefined.
template <class T> std::function<bool(RuleRecord*)> Check(std::function<bool(T&)> test) {
    return [test](RuleRecord* record) { return test(*static_cast<T*>(record)); };
}

// Runs a table row by row, giving each row a record of its own, so nothing set by one row can help
// or disturb the next. The ship row with attack 0 depends on this, as it follows one that sets the
// attack bit.
void RunCases(const std::function<RuleRecord*()>& make, const std::vector<SetterCase>& cases) {
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer is borrowed from the factory and is not freed here.
        RuleRecord* record = make();
        EXPECT_EQ(Apply(record, c), c.result);
        // Calling an empty std::function throws, so rows without a check must be skipped.
        if (c.holds) {
            EXPECT_TRUE(c.holds(record));
        }
    }
}

// Records are made through the database's Add calls and changed by stat code, with no script file
// involved. The parser is still started and stopped around each test.
class TypeRecordTest : public ::testing::Test {
protected:
    TypeRecordTest() { DPInitParser(); }
    ~TypeRecordTest() override { DPShutdownParser(); }
    testing_support::ScopedLog log_;
    TypeDatabase database_;
};

using Ship = classShipType;
TEST_F(TypeRecordTest, ShipSettersReachEveryField) {
    // Must exist before the table runs, because the row that names "Lasers" expects its id 7 at
    // once.
    database_.AddTechType("Lasers", 7);
    // Kept in a named variable because the table stores only its c_str pointer.
    const std::string longText(2000, 'x');
    // Refusals come in two sorts. An unknown code returns 1; a known code with a bad value returns
    // 0 and leaves a neutral value, as with the ability "Flying" or the tech id 0x7FFFFFFF, which
    // becomes -1. A tech given by name is looked up, but one given by id is stored without a
    // lookup: 5 is kept although only tech 7 exists.
    RunCases(
        [&] { return database_.AddShipType("Hull"); },
        {
            {"name", 'T', 0, 0, "Scout", 0, Check<Ship>([](Ship& s) { return !std::strcmp(s.name, "Scout"); })},
            {"model", 'T', 1, 0, "m1", 0, Check<Ship>([](Ship& s) { return !std::strcmp(s.model, "m1"); })},
            {"hit points", 'S', 2, 12, "", 0, Check<Ship>([](Ship& s) { return s.hitPoints == 12; })},
            {"attack sets its bit", 'S', 3, 2, "", 0,
             Check<Ship>([](Ship& s) { return s.attack == 2 && s.abilities == kShipAttack; })},
            {"attack 0 leaves the bit", 'S', 3, 0, "", 0, Check<Ship>([](Ship& s) { return s.abilities == 0; })},
            {"defense", 'S', 4, 3, "", 0, Check<Ship>([](Ship& s) { return s.defense == 3; })},
            {"speed", 'S', 5, 4, "", 0, Check<Ship>([](Ship& s) { return s.speed == 4; })},
            {"cost", 'S', 6, 90, "", 0, Check<Ship>([](Ship& s) { return s.cost == 90; })},
            {"sensors", 'S', 7, 2, "", 0, Check<Ship>([](Ship& s) { return s.sensorRange == 2; })},
            {"ability", 'T', 8, 0, "Survey", 0, Check<Ship>([](Ship& s) { return s.abilities == kShipSurvey; })},
            {"alignment", 'T', 8, 0, "EvilOnly", 0,
             Check<Ship>([](Ship& s) { return s.alignmentFlags == kShipEvilOnly && s.abilities == 0; })},
            {"unknown ability", 'T', 8, 0, "Flying", 0, Check<Ship>([](Ship& s) { return s.abilities == 0; })},
            {"capacity", 'S', 9, 200, "", 0, Check<Ship>([](Ship& s) { return s.maxCapacity == 200; })},
            {"tech by name", 'T', 10, 0, "Lasers", 0, Check<Ship>([](Ship& s) { return s.techRequirement == 7; })},
            {"tech by a name of nothing", 'T', 10, 0, "Nothing", 0,
             Check<Ship>([](Ship& s) { return s.techRequirement == -1; })},
            {"tech by id", 'U', 11, 5, "", 0, Check<Ship>([](Ship& s) { return s.techRequirement == 5; })},
            {"tech id too large", 'U', 11, 0x7FFFFFFF, "", 0,
             Check<Ship>([](Ship& s) { return s.techRequirement == -1; })},
            {"maintenance", 'S', 12, 3, "", 0, Check<Ship>([](Ship& s) { return s.maintenance == 3; })},
            {"range", 'U', 13, 3, "", 0, Check<Ship>([](Ship& s) { return s.QueryRange(24) == 5; })},
            {"weapon", 'T', 14, 0, "Laser", 0, Check<Ship>([](Ship& s) { return !std::strcmp(s.weapon, "Laser"); })},
            {"description cut", 'T', 15, 0, longText.c_str(), 0,
             Check<Ship>([](Ship& s) { return std::strlen(s.description) == Ship::kDescriptionSize - 1u; })},
            {"detonate", 'U', 16, 2, "", 0, Check<Ship>([](Ship& s) { return s.detonateRadius == 2; })},
            {"real taken, nothing stored", 'R', 5, 3, "", 0, Check<Ship>([](Ship& s) { return s.speed == 0; })},
            {"unknown signed", 'S', 13, 1, "", 1, nullptr},
            {"unknown unsigned", 'U', 2, 1, "", 1, nullptr},
            {"unknown text", 'T', 2, 0, "x", 1, nullptr},
        });
    // A ship built outside the database shows the defaults that a script leaves in place when it
    // omits a stat; -1 stands in both fields where 0 would be an ordinary value.
    const Ship fresh;
    EXPECT_STREQ(fresh.weapon, "Phasor");
    EXPECT_EQ(fresh.range, 1u);
    EXPECT_EQ(fresh.maxCapacity, -1);
    EXPECT_EQ(fresh.techRequirement, -1);
    // The buffer keeps one place for the terminator, so 998 is kDescriptionSize - 1 and agrees
    // with the length tested in the table.
    EXPECT_TRUE(log_.Contains("Text of Description is 2000 characters long; cut to 998"));
    EXPECT_TRUE(log_.Contains("Unable to find required tech Nothing for ship type Hull."));
    // Comes from the row that sends code 13 through the signed setter.
    EXPECT_TRUE(log_.Contains("Unknown signed integer ship type stat"));
}

using Tech = classTechType;
TEST_F(TypeRecordTest, TechSettersReachEveryField) {
    // Id 0 is chosen on purpose: a requirement on it must read as 0, distinct from the -1 of an
    // empty slot.
    database_.AddTechType("Root", 0);
    // Tech ids must be unique, so each row takes the next one above the highest: 1 for the first
    // row after Root, then 2, and so on.
    RunCases([&] { return database_.AddTechType("T", database_.QueryHighestTechID() + 1); },
             {
                 {"name", 'T', 0, 0, "Lasers", 0, Check<Tech>([](Tech& t) { return !std::strcmp(t.name, "Lasers"); })},
                 {"model", 'T', 1, 0, "m", 0, Check<Tech>([](Tech& t) { return !std::strcmp(t.model, "m"); })},
                 {"requirement by name", 'T', 2, 0, "Root", 0,
                  Check<Tech>([](Tech& t) { return t.requirements[0] == 0 && t.requirements[1] == -1; })},
                 {"requirement by id", 'U', 3, 4, "", 0, Check<Tech>([](Tech& t) { return t.HasRequirement(4); })},
                 {"cost", 'U', 4, 250, "", 0, Check<Tech>([](Tech& t) { return t.researchCost == 250; })},
                 {"description", 'T', 5, 0, "long story", 0,
                  Check<Tech>([](Tech& t) { return t.description == "long story"; })},
                 {"category", 'U', 7, 3, "", 0, Check<Tech>([](Tech& t) {
                      // The icon name is built from the category with two digits, so 3 gives
                      // "ResearchS03". That is 11 characters and a terminator, which fits the 16
                      // bytes.
                      char icon[16];
                      t.QueryIconName(icon, sizeof(icon));
                      return t.category == 3 && !std::strcmp(icon, "ResearchS03");
                  })},
                 {"category out of range", 'U', 7, 1000, "", 0, Check<Tech>([](Tech& t) { return t.category == 0; })},
                 {"ability", 'T', 10, 0, "TradeRoute", 0,
                  Check<Tech>([](Tech& t) { return t.abilities[kAbilityTradeRoute] == 1; })},
                 {"ability of no code", 'T', 10, 0, "Luck", 0, Check<Tech>([](Tech& t) {
                      // An unknown ability name must leave every slot at zero, so the whole table
                      // is scanned rather than one entry.
                      for (int32_t v : t.abilities)
                          if (v)
                              return false;
                      return true;
                  })},
                 {"overview", 'T', 11, 0, "short", 0, Check<Tech>([](Tech& t) { return t.overview == "short"; })},
                 {"alignment", 'U', 12, 20, "", 0, Check<Tech>([](Tech& t) { return t.alignmentCategory == 20; })},
                 {"AI", 'U', 13, 9, "", 0, Check<Tech>([](Tech& t) { return t.aiValue == 9; })},
                 {"Bink refused", 'T', 8, 0, "movie", 1, nullptr},
                 {"signed taken, nothing stored", 'S', 4, 9, "", 0,
                  Check<Tech>([](Tech& t) { return t.researchCost == 0; })},
                 {"unknown unsigned", 'U', 5, 1, "", 1, nullptr},
             });
    // Defaults of a tech that no script has filled. The id of -1 marks it as not numbered, since 0
    // is a valid tech id.
    const Tech fresh;
    EXPECT_EQ(fresh.aiValue, 3);
    EXPECT_EQ(fresh.alignmentCategory, 50);
    EXPECT_EQ(fresh.id, -1);
}

// A tech has room for ten requirements. Overflow must be reported by return value and log, without
// pushing out one already stored.
TEST_F(TypeRecordTest, AnEleventhRequirementIsRefusedAndTheTenStay) {
    Tech tech;
    // The return value is the slot used, so id 1 goes to slot 0 and id 10 to slot 9.
    for (int32_t id = 1; id <= 10; ++id)
        EXPECT_EQ(tech.AddRequirement(id), id - 1);
    EXPECT_EQ(tech.AddRequirement(11), -1);
    // The last slot is the one an overflow would most likely overwrite, so id 10 is the one
    // checked.
    EXPECT_TRUE(tech.HasRequirement(10));
    EXPECT_FALSE(tech.HasRequirement(11));
    // This tech was built without a name, which is why the message has nothing between "tech" and
    // the full stop.
    EXPECT_TRUE(log_.Contains("Too many tech requirements for tech .  Unable add ID 11."));
}

// Columns are base cost, sectors, techs already researched and expected cost. With 5 sectors a
// cost of 100 drops to two thirds, 66 after rounding down; from 8 sectors on it stays whole. Ten
// researched techs add 15 percent: 100 becomes 115, and 66 becomes 75 because 9.9 is cut to 9. The
// ceiling is twice the full cost, not twice the reduced one: 5 sectors with 1000 techs give 200,
// not 132.
TEST(ResearchCost, ShrinksInSmallGalaxiesAndRisesWithProgressToTwiceTheCost) {
    const struct {
        int32_t cost, sectors, researched, expected;
    } cases[] = {
        {100, 4, 0, 66},      {100, 5, 0, 66},  {100, 8, 0, 100},   {100, 24, 0, 100},
        {100, 8, 10, 115},    {100, 5, 10, 75}, {100, 8, 200, 200}, {100, 5, 1000, 200},
        {1000, 12, 30, 1450}, {0, 8, 50, 0},    {333, 5, 3, 228},
    };
    for (const auto& c : cases) {
        // The rows have no names, so the three inputs are joined to identify a failing one.
        SCOPED_TRACE(std::to_string(c.cost) + " " + std::to_string(c.sectors) + " " + std::to_string(c.researched));
        EXPECT_EQ(classTechType::ResearchCost(c.cost, c.sectors, c.researched), c.expected);
    }
}

using Imp = classImprovementType;
TEST_F(TypeRecordTest, ImprovementSettersReachEveryField) {
    // The row that requires "Mining" by name needs this tech and its id 3 to be there already.
    database_.AddTechType("Mining", 3);
    // The limits are tested from both sides: ability type 27 and wonder index 99 are kept, while
    // 28 and 100 leave the field at 0. A refused value still returns 0, so only the field shows
    // the refusal.
    RunCases(
        [&] { return database_.AddImprovementType("Mine"); },
        {
            {"name", 'T', 0, 0, "Deep Mine", 0, Check<Imp>([](Imp& m) { return !std::strcmp(m.name, "Deep Mine"); })},
            {"model", 'T', 1, 0, "Mine", 0, Check<Imp>([](Imp& m) { return !std::strcmp(m.model, "Mine"); })},
            {"manufacturing", 'S', 2, 1, "", 0, Check<Imp>([](Imp& m) { return m.manufacturingBonus == 1; })},
            {"morale", 'S', 3, 2, "", 0, Check<Imp>([](Imp& m) { return m.moraleBonus == 2; })},
            {"economic", 'S', 4, 3, "", 0, Check<Imp>([](Imp& m) { return m.economicBonus == 3; })},
            {"prestige", 'S', 5, 4, "", 0, Check<Imp>([](Imp& m) { return m.prestigeBonus == 4; })},
            {"defense", 'S', 6, 5, "", 0, Check<Imp>([](Imp& m) { return m.planetaryDefenseBonus == 5; })},
            {"starship", 'S', 7, 6, "", 0, Check<Imp>([](Imp& m) { return m.starshipQualityBonus == 6; })},
            {"research", 'S', 8, 7, "", 0, Check<Imp>([](Imp& m) { return m.researchBonus == 7; })},
            {"kind", 'T', 9, 0, "TradeGood", 0, Check<Imp>([](Imp& m) { return m.kind == kImprovementTradeGood; })},
            {"unknown kind", 'T', 9, 0, "Palace", 0, Check<Imp>([](Imp& m) { return m.kind == kImprovementNormal; })},
            {"tech by name", 'T', 10, 0, "Mining", 0, Check<Imp>([](Imp& m) { return m.techRequirement == 3; })},
            {"tech by id", 'U', 11, 9, "", 0, Check<Imp>([](Imp& m) { return m.techRequirement == 9; })},
            {"cost", 'U', 12, 40, "", 0, Check<Imp>([](Imp& m) { return m.cost == 40; })},
            {"omega", 'T', 13, 0, "Omega", 0, Check<Imp>([](Imp& m) { return m.flags == kImprovementOmega; })},
            {"other flag", 'T', 13, 0, "Surface", 0, Check<Imp>([](Imp& m) { return m.flags == 0; })},
            {"maintenance", 'S', 14, 2, "", 0, Check<Imp>([](Imp& m) { return m.maintenance == 2; })},
            {"quality", 'S', 15, 3, "", 0, Check<Imp>([](Imp& m) { return m.planetaryQualityBonus == 3; })},
            {"ability type", 'S', 16, 27, "", 0, Check<Imp>([](Imp& m) { return m.abilityType == 27; })},
            {"ability type out of range", 'S', 16, 28, "", 0, Check<Imp>([](Imp& m) { return m.abilityType == 0; })},
            {"ability amount", 'S', 17, 9, "", 0, Check<Imp>([](Imp& m) { return m.abilityAmount == 9; })},
            {"wonder index", 'S', 18, 99, "", 0, Check<Imp>([](Imp& m) { return m.wonderIndex == 99; })},
            {"wonder index past the flags", 'S', 18, 100, "", 0, Check<Imp>([](Imp& m) { return m.wonderIndex == 0; })},
            {"description", 'T', 19, 0, "Digs", 0,
             Check<Imp>([](Imp& m) { return !std::strcmp(m.description, "Digs"); })},
            {"resistance", 'S', 20, 5, "", 0, Check<Imp>([](Imp& m) { return m.influenceResistance == 5; })},
            {"AI", 'S', 21, 8, "", 0, Check<Imp>([](Imp& m) { return m.aiValue == 8; })},
            {"unknown signed", 'S', 9, 1, "", 1, nullptr},
            {"unknown unsigned", 'U', 2, 1, "", 1, nullptr},
            {"unknown text", 'T', 2, 0, "x", 1, nullptr},
        });
    // A trade good's index reaches only the 50 trade-good flags, whichever stat comes first.
    auto* good = static_cast<Imp*>(database_.AddImprovementType("Silk"));
    // 70 lies between the two limits: fine for an ordinary improvement, which may go up to 99, but
    // too high for a trade good.
    const int32_t index = 70;
    good->SetSignedStat(18, &index, 1);
    // Changing the kind must check the index again. 70 was accepted while the improvement was
    // still normal, and here it has to fall back to 0.
    good->SetTextStat(9, "TradeGood");
    EXPECT_EQ(good->wonderIndex, 0);
    EXPECT_EQ(good->kind, kImprovementTradeGood);
    // The opposite order: the kind is already set, so the index is turned down on arrival. The
    // code is known, hence the result 0.
    EXPECT_EQ(good->SetSignedStat(18, &index, 1), 0);
    EXPECT_EQ(good->wonderIndex, 0);
    // An improvement whose script gives no amount has 3, not 0.
    EXPECT_EQ(Imp().abilityAmount, 3);
}

using Event = classEventType;
// Covers the fixed stats by table and the ten item codes by a loop that adds its rows to the same
// table.
TEST_F(TypeRecordTest, EventSettersReachEveryField) {
    // Values may be negative for the good value and the population changes, which is why those use
    // the signed setter. An item keeps just the low byte, read as signed: 0x1FF becomes 0xFF,
    // which is -1.
    std::vector<SetterCase> cases = {
        {"title", 'T', 0, 0, "Flood", 0, Check<Event>([](Event& e) { return !std::strcmp(e.title, "Flood"); })},
        {"description", 'T', 1, 0, "d", 0, Check<Event>([](Event& e) { return !std::strcmp(e.description, "d"); })},
        {"image", 'T', 2, 0, "i", 0, Check<Event>([](Event& e) { return !std::strcmp(e.image, "i"); })},
        {"good option", 'T', 3, 0, "g", 0, Check<Event>([](Event& e) { return !std::strcmp(e.goodOption, "g"); })},
        {"neutral option", 'T', 4, 0, "n", 0,
         Check<Event>([](Event& e) { return !std::strcmp(e.neutralOption, "n"); })},
        {"evil option", 'T', 5, 0, "e", 0, Check<Event>([](Event& e) { return !std::strcmp(e.evilOption, "e"); })},
        {"good attribute", 'U', 6, 200, "", 0, Check<Event>([](Event& e) { return e.goodAttribute == 200; })},
        {"neutral attribute", 'U', 7, 5, "", 0, Check<Event>([](Event& e) { return e.neutralAttribute == 5; })},
        {"evil attribute", 'U', 8, 8, "", 0, Check<Event>([](Event& e) { return e.evilAttribute == 8; })},
        {"good value", 'S', 9, -50, "", 0, Check<Event>([](Event& e) { return e.goodValue == -50; })},
        {"neutral value", 'S', 10, 4, "", 0, Check<Event>([](Event& e) { return e.neutralValue == 4; })},
        {"evil value", 'S', 11, 20, "", 0, Check<Event>([](Event& e) { return e.evilValue == 20; })},
        {"probability", 'U', 12, 10, "", 0, Check<Event>([](Event& e) { return e.probability == 10; })},
        {"morality", 'U', 23, 6, "", 0, Check<Event>([](Event& e) { return e.moralityWeight == 6; })},
        {"kind", 'U', 25, 1, "", 0, Check<Event>([](Event& e) { return e.eventKind == 1; })},
        {"good population", 'S', 30, 10, "", 0, Check<Event>([](Event& e) { return e.goodPopChange == 10; })},
        {"neutral population", 'S', 31, -5, "", 0, Check<Event>([](Event& e) { return e.neutralPopChange == -5; })},
        {"evil population", 'S', 32, 7, "", 0, Check<Event>([](Event& e) { return e.evilPopChange == 7; })},
        {"item low byte, signed", 'U', 13, 0x1FF, "", 0,
         Check<Event>([](Event& e) { return e.descriptionItems[0] == -1; })},
        {"real refused", 'R', 9, 1, "", 1, nullptr},
        {"unknown unsigned", 'U', 24, 1, "", 1, nullptr},
        {"unknown signed", 'S', 6, 1, "", 1, nullptr},
        {"unknown text", 'T', 6, 0, "x", 1, nullptr},
    };
    // The ten item codes, each into its own place.
    for (int32_t code = 13; code <= 22; ++code) {
        // The lambda copies code because it runs after the loop has ended. The code is also the
        // value stored, so an item written to a wrong place shows up as a wrong number.
        cases.push_back({"item", 'U', code, code, "", 0, Check<Event>([code](Event& e) {
                             // Order of the item codes: 13 to 16 for the description, 17 and 18
                             // for the good option, 19 and 20 for the neutral one, 21 and 22 for
                             // the evil one. Code 17 is thus entry 4, the first good item.
                             const int8_t* items[] = {&e.descriptionItems[0],   &e.descriptionItems[1],
                                                      &e.descriptionItems[2],   &e.descriptionItems[3],
                                                      &e.goodOptionItems[0],    &e.goodOptionItems[1],
                                                      &e.neutralOptionItems[0], &e.neutralOptionItems[1],
                                                      &e.evilOptionItems[0],    &e.evilOptionItems[1]};
                             return *items[code - 13] == code;
                         })});
    }
    RunCases([&] { return database_.AddEventType(); }, cases);
    // Events have no real stats at all; the row that tries one must leave this line in the log.
    EXPECT_TRUE(log_.Contains("Unknown float event stat"));
}

// Rolls on an event built by hand, without database or parser. The seed makes the sequence
// repeatable, so a failure comes back on the next run.
TEST(EventRolls, StayInTheirRangesAndNeverLoop) {
    SeedRandom(11);
    Event event;
    event.goodValue = 0;
    event.evilValue = 20;
    // Set above the evil value on purpose, so that the evil roll and not this number is the limit
    // in the loop below.
    event.neutralValue = 30;
    for (int32_t i = 0; i < 200; ++i) {
        // A value of 0 means no effect, so the roll is exactly 0.
        EXPECT_EQ(event.RollGood(), 0);
        const int32_t evil = event.RollEvil();
        EXPECT_GE(evil, 1);
        EXPECT_LE(evil, 20);
        // The neutral roll stays at or below the evil one, even in the tightest case: with an evil
        // roll of 1 the only allowed result is 1.
        const int32_t neutral = event.RollNeutral(evil);
        EXPECT_GE(neutral, 1);
        EXPECT_LE(neutral, evil);
    }
    event.goodValue = 5;
    // The sign turns round for a positive good value: 5 gives a roll from -5 to -1, and 0 is not
    // among the results.
    const int32_t good = event.RollGood();
    EXPECT_TRUE(good <= -1 && good >= -5);
    event.neutralValue = -3;
    // A negative neutral value needs no evil roll above it: -3 gives -3 to -1 even though 0 is
    // passed.
    const int32_t neutral = event.RollNeutral(0);
    EXPECT_TRUE(neutral <= -1 && neutral >= -3);
    // A positive neutral value with nothing to stay under is worth nothing and draws nothing.
    event.neutralValue = 4;
    SeedRandom(3);
    // Remembers the first number after seed 3. The same seed is set again and the neutral roll
    // placed in between; if that roll used up a random number, the next one would differ from
    // this.
    const int32_t first = Random();
    SeedRandom(3);
    EXPECT_EQ(event.RollNeutral(0), 0);
    EXPECT_EQ(Random(), first);
}

using Issue = classUPIssueType;
// Stats with a single code are listed in the table; options, values and question items have runs
// of codes and are added by loops.
TEST_F(TypeRecordTest, IssueSettersReachEveryField) {
    // A vote rule above 7 is turned down by the setter itself and leaves 0, unlike the kind, which
    // is kept even when too high.
    std::vector<SetterCase> cases = {
        {"question", 'T', 0, 0, "Tax?", 0, Check<Issue>([](Issue& i) { return !std::strcmp(i.question, "Tax?"); })},
        {"sub-question", 'T', 1, 0, "s", 0, Check<Issue>([](Issue& i) { return !std::strcmp(i.subQuestion, "s"); })},
        {"kind", 'U', 8, 31, "", 0, Check<Issue>([](Issue& i) { return i.kind == 31; })},
        // Kept to be refused with its value once the issue is read (the type database's check).
        {"kind past the law slots", 'U', 8, 110, "", 0, Check<Issue>([](Issue& i) { return i.kind == 110; })},
        {"applies to", 'U', 9, 2, "", 0, Check<Issue>([](Issue& i) { return i.appliesTo == 2; })},
        {"prerequisite", 'U', 10, 3, "", 0, Check<Issue>([](Issue& i) { return i.prerequisite == 3; })},
        {"probability", 'U', 11, 4, "", 0, Check<Issue>([](Issue& i) { return i.probability == 4; })},
        {"years", 'U', 22, 8, "", 0, Check<Issue>([](Issue& i) { return i.yearsInEffect == 8; })},
        {"vote rule", 'U', 30, 7, "", 0, Check<Issue>([](Issue& i) { return i.aiVoteRule == 7; })},
        {"vote rule out of range", 'U', 30, 8, "", 0, Check<Issue>([](Issue& i) { return i.aiVoteRule == 0; })},
        {"signed refused", 'S', 8, 1, "", 1, nullptr},
        {"real refused", 'R', 8, 1, "", 1, nullptr},
        {"unknown unsigned", 'U', 27, 1, "", 1, nullptr},
        {"unknown text", 'T', 8, 0, "x", 1, nullptr},
    };
    // Two runs of six codes: option texts from 2 to 7 and their values from 12 to 17. The index k
    // is copied into each lambda, since the checks run later.
    for (int32_t k = 0; k < 6; ++k) {
        cases.push_back({"option", 'T', 2 + k, 0, "answer", 0,
                         Check<Issue>([k](Issue& i) { return !std::strcmp(i.options[k], "answer"); })});
        // The value grows with the index, so option 0 holds 3 and option 5 holds 8, and a store
        // into the neighbouring slot is noticed.
        cases.push_back({"option value", 'U', 12 + k, 3 + k, "", 0,
                         Check<Issue>([k](Issue& i) { return i.optionValues[k] == 3u + k; })});
    }
    // The four values use codes 18 to 21 and the question items 23 to 26. Code 22 between them is
    // the number of years, already in the table above.
    for (int32_t k = 0; k < 4; ++k) {
        cases.push_back(
            {"value", 'U', 18 + k, 5 + k, "", 0, Check<Issue>([k](Issue& i) { return i.values[k] == 5u + k; })});
        cases.push_back(
            {"question item", 'U', 23 + k, 2, "", 0, Check<Issue>([k](Issue& i) { return i.questionItems[k] == 2; })});
    }
    RunCases([&] { return database_.AddUPIssueType(); }, cases);
    EXPECT_TRUE(log_.Contains("Unknown long upissue stat"));
}

using Tactic = classInvTacticType;
// Checks the setters first and then the percentage roll, which is a static function and needs no
// tactic.
TEST_F(TypeRecordTest, TacticSettersReachEveryFieldAndRollsAreGuarded) {
    // Pairs each unsigned stat code with the field it must fill. The codes have gaps, so they are
    // listed rather than counted up; code 14, in one of the gaps, serves as the unknown code
    // below.
    const struct {
        int32_t code;
        // A pointer to member, so one generic check can read whichever field the row names.
        uint32_t Tactic::*field;
    } numbers[] = {{10, &Tactic::cost},
                   {11, &Tactic::luckFactor},
                   {12, &Tactic::prerequirement},
                   {13, &Tactic::prerequirementValue},
                   {20, &Tactic::bonusKind},
                   {21, &Tactic::bonusMin},
                   {22, &Tactic::bonusMax},
                   {25, &Tactic::qualityPenaltyMin},
                   {26, &Tactic::qualityPenaltyMax},
                   {27, &Tactic::influencePenaltyMin},
                   {28, &Tactic::influencePenaltyMax},
                   {29, &Tactic::improvementPenaltyMin},
                   {30, &Tactic::improvementPenaltyMax}};
    std::vector<SetterCase> cases = {
        {"name", 'T', 0, 0, "Swarm", 0, Check<Tactic>([](Tactic& t) { return !std::strcmp(t.name, "Swarm"); })},
        {"display", 'T', 1, 0, "d", 0, Check<Tactic>([](Tactic& t) { return !std::strcmp(t.displayName, "d"); })},
        {"description", 'T', 2, 0, "x", 0, Check<Tactic>([](Tactic& t) { return !std::strcmp(t.description, "x"); })},
        {"image", 'T', 3, 0, "i", 0, Check<Tactic>([](Tactic& t) { return !std::strcmp(t.image, "i"); })},
        {"tech", 'T', 4, 0, "t", 0, Check<Tactic>([](Tactic& t) { return !std::strcmp(t.techRequirement, "t"); })},
        {"signed refused", 'S', 10, 1, "", 1, nullptr},
        {"real refused", 'R', 10, 1, "", 1, nullptr},
        {"unknown unsigned", 'U', 14, 1, "", 1, nullptr},
        {"unknown text", 'T', 5, 0, "x", 1, nullptr},
    };
    for (const auto& number : numbers) {
        // Copied out so that the lambda carries its own member pointer when it runs after this
        // loop.
        const auto field = number.field;
        // Adding 40 to the code gives every field a different number, 50 for code 10 up to 70 for
        // code 30, so two swapped fields cannot pass.
        cases.push_back({"number", 'U', number.code, 40 + number.code, "", 0,
                         Check<Tactic>([field, number](Tactic& t) { return t.*field == 40u + number.code; })});
    }
    RunCases([&] { return database_.AddInvTacticType("Tactic"); }, cases);

    SeedRandom(1);
    for (int32_t i = 0; i < 100; ++i) {
        const uint32_t roll = Tactic::RollPercent(10, 20);
        EXPECT_GE(roll, 10u);
        // The maximum itself is excluded: a roll from 10 to 20 yields 10 to 19.
        EXPECT_LT(roll, 20u);
    }
    EXPECT_EQ(Tactic::RollPercent(30, 0), 0u);   // no maximum: no loss
    EXPECT_EQ(Tactic::RollPercent(30, 30), 30u); // no room to roll
    // A maximum below the minimum is handled like an equal one and gives the minimum, so no roll
    // is made over a negative span.
    EXPECT_EQ(Tactic::RollPercent(30, 10), 30u);
}

using Party = classPoliticalPartyType;
// Bonuses and penalties are set in two steps: a type stat selects an ability code, and the value
// stat after it is stored under that code.
TEST_F(TypeRecordTest, PartySettersReachEveryFieldAndHoldAbilityCodesToTheTable) {
    // Bonus type and penalty type both write currentAbility. Code 27 is the highest accepted; 28
    // leaves -1, meaning that nothing is selected. The three colour rows show one byte each, with
    // red lowest and blue highest.
    RunCases(
        [&] { return database_.AddPoliticalPartyType("Greens"); },
        {
            {"name", 'T', 0, 0, "G", 0, Check<Party>([](Party& p) { return !std::strcmp(p.name, "G"); })},
            {"display", 'T', 1, 0, "Green", 0,
             Check<Party>([](Party& p) { return !std::strcmp(p.QueryName(), "Green"); })},
            {"description", 'T', 2, 0, "d", 0, Check<Party>([](Party& p) { return !std::strcmp(p.description, "d"); })},
            {"model", 'T', 3, 0, "logo", 0,
             Check<Party>([](Party& p) { return !std::strcmp(p.QueryModel(), "logo"); })},
            {"opposing", 'T', 4, 0, "Reds", 0,
             Check<Party>([](Party& p) { return !std::strcmp(p.opposingPartyName, "Reds"); })},
            {"bonus type", 'U', 5, 3, "", 0, Check<Party>([](Party& p) { return p.currentAbility == 3; })},
            {"penalty type", 'U', 7, 27, "", 0, Check<Party>([](Party& p) { return p.currentAbility == 27; })},
            {"type out of range", 'U', 5, 28, "", 0, Check<Party>([](Party& p) { return p.currentAbility == -1; })},
            {"value before a type", 'S', 6, 10, "", 0, Check<Party>([](Party& p) {
                 // The value came with no ability selected, so it must not have reached any code.
                 // The setter still returns 0, so the table itself has to be searched.
                 for (int32_t code = 0; code < kAbilityCount; ++code)
                     if (p.QueryBonus(code))
                         return false;
                 return true;
             })},
            {"id", 'U', 9, 6, "", 0, Check<Party>([](Party& p) { return p.QueryID() == 6; })},
            {"huge id", 'U', 9, 100000, "", 0, Check<Party>([](Party& p) { return p.QueryID() < 100; })},
            {"red", 'U', 10, 255, "", 0, Check<Party>([](Party& p) { return p.QueryColor() == 0xFF; })},
            {"green", 'U', 11, 128, "", 0, Check<Party>([](Party& p) { return p.QueryColor() == 0x8000; })},
            {"blue", 'U', 12, 1, "", 0, Check<Party>([](Party& p) { return p.QueryColor() == 0x10000; })},
            {"unknown signed", 'S', 5, 1, "", 1, nullptr},
            {"unknown unsigned", 'U', 6, 1, "", 1, nullptr},
            {"real refused", 'R', 6, 1, "", 1, nullptr},
            {"unknown text", 'T', 5, 0, "x", 1, nullptr},
        });
    Party party;
    // Setters take their values by address, so every number needs a variable of its own.
    const uint32_t three = 3, five = 5, bad = 40;
    const int32_t ten = 10, minusTen = -10;
    party.SetUnsignedStat(5, &three, 1);
    party.SetSignedStat(6, &ten, 1);
    party.SetUnsignedStat(7, &five, 1);
    party.SetSignedStat(8, &minusTen, 1);
    // Code 40 is out of range. It must also drop the earlier choice of 5, or the next value would
    // replace that ability's penalty of -10.
    party.SetUnsignedStat(7, &bad, 1);
    party.SetSignedStat(8, &ten, 1); // no code chosen: not stored
    EXPECT_EQ(party.QueryBonus(3), 10);
    EXPECT_EQ(party.QueryPenalty(5), -10);
    // The two stored values, 10 and -10, cancel out. If the last value had been stored anywhere,
    // the sum would be above 0: 10 in a free slot, or 20 if it had replaced the penalty.
    int32_t sum = 0;
    for (int32_t code = 0; code < kAbilityCount; ++code)
        sum += party.QueryBonus(code) + party.QueryPenalty(code);
    EXPECT_EQ(sum, 0);
    // No opposing party has been worked out for a party on its own; 0 would be a real index, so -1
    // is used.
    EXPECT_EQ(party.QueryOpposingParty(), -1);
}

using Anomaly = classAnomalyType;
// This kind takes all four forms: the power is its real stat, and the row's whole number 3 is
// turned into 3.0 by Apply.
TEST_F(TypeRecordTest, AnomalySettersReachEveryField) {
    // The model is text but must name a graphic class of one digit: "7" gives class 7, while "12"
    // is refused and leaves the text empty. The refusal returns 0 because the code is known.
    RunCases(
        [&] { return database_.AddAnomalyType("Rift"); },
        {
            {"title", 'T', 0, 0, "Rift", 0, Check<Anomaly>([](Anomaly& a) { return !std::strcmp(a.title, "Rift"); })},
            {"description", 'T', 1, 0, "d", 0,
             Check<Anomaly>([](Anomaly& a) { return !std::strcmp(a.QueryDescription(), "d"); })},
            {"image", 'T', 2, 0, "i.pcx", 0,
             Check<Anomaly>([](Anomaly& a) { return !std::strcmp(a.QueryImage(), "i.pcx"); })},
            {"model", 'T', 3, 0, "7", 0, Check<Anomaly>([](Anomaly& a) { return a.QueryGraphicClass() == 7; })},
            {"model of no class", 'T', 3, 0, "12", 0, Check<Anomaly>([](Anomaly& a) { return a.model[0] == '\0'; })},
            {"quantity", 'S', 4, -5, "", 0, Check<Anomaly>([](Anomaly& a) { return a.quantity == -5; })},
            {"commonness", 'U', 5, 4, "", 0, Check<Anomaly>([](Anomaly& a) { return a.commonness == 4; })},
            {"power", 'R', 6, 3, "", 0, Check<Anomaly>([](Anomaly& a) { return a.power == 3.0f; })},
            {"class", 'U', 7, 2, "", 0, Check<Anomaly>([](Anomaly& a) { return a.anomalyClass == 2; })},
            {"type", 'U', 8, 11, "", 0, Check<Anomaly>([](Anomaly& a) { return a.QueryType() == 11; })},
            {"unknown signed", 'S', 5, 1, "", 1, nullptr},
            {"unknown unsigned", 'U', 4, 1, "", 1, nullptr},
            {"unknown real", 'R', 4, 1, "", 1, nullptr},
            {"unknown text", 'T', 4, 0, "x", 1, nullptr},
        });
    // Defaults for a script that leaves these stats out: quantity and power begin at 100, not at
    // 0.
    const Anomaly fresh;
    EXPECT_EQ(fresh.quantity, 100);
    EXPECT_EQ(fresh.commonness, 1u);
    EXPECT_EQ(fresh.power, 100.0f);
    EXPECT_EQ(fresh.small[0], -1);
    // The message ends with the code. Three of the unknown rows send code 4, and one matching line
    // is enough here.
    EXPECT_TRUE(log_.Contains("Unknown space anomoly type stat: 4"));
}

using Resource = classResourceType;
// The name is fixed when a resource is added: a row tries to change it by code 5, must get 1 back
// and must find "Ore" unchanged.
TEST_F(TypeRecordTest, ResourceSettersReachEveryField) {
    // Captured by reference and raised for each row, because a second resource with the same id
    // would be refused.
    int32_t next = 1;
    RunCases([&] { return database_.AddResourceType("Ore", next++); },
             {
                 {"model", 'T', 1, 0, "rock", 0,
                  Check<Resource>([](Resource& r) { return !std::strcmp(r.QueryModel(), "rock"); })},
                 {"description", 'T', 2, 0, "d", 0,
                  Check<Resource>([](Resource& r) { return !std::strcmp(r.QueryDescription(), "d"); })},
                 {"title", 'T', 6, 0, "Ore Belt", 0,
                  Check<Resource>([](Resource& r) { return !std::strcmp(r.title, "Ore Belt"); })},
                 {"image", 'T', 7, 0, "i", 0,
                  Check<Resource>([](Resource& r) { return !std::strcmp(r.QueryImage(), "i"); })},
                 {"kind", 'U', 4, 3, "", 0, Check<Resource>([](Resource& r) { return r.QueryKind() == 3; })},
                 {"value", 'U', 3, 9, "", 0, Check<Resource>([](Resource& r) { return r.value == 9; })},
                 {"name refused", 'T', 5, 0, "Other", 1,
                  Check<Resource>([](Resource& r) { return !std::strcmp(r.QueryName(), "Ore"); })},
                 {"signed refused", 'S', 4, 1, "", 1, nullptr},
                 {"real refused", 'R', 4, 1, "", 1, nullptr},
                 {"unknown unsigned", 'U', 5, 1, "", 1, nullptr},
             });
    EXPECT_TRUE(log_.Contains("Unknown string resource stat."));
}

using Module = classStarbaseModuleType;
// Besides the setters, this covers how a module's requirements decide whether it is available.
TEST_F(TypeRecordTest, ModuleSettersReachEveryField) {
    // Has to be added first, since the row naming "Docks" looks the tech up right away and expects
    // id 4.
    database_.AddTechType("Docks", 4);
    // Starts at 0, so the module of the first row has id 0. All the rows' modules are called
    // "Dock", and the row that requires "Dock" expects this first one.
    int32_t next = 0;
    // A module that does not exist yet leaves -1 with a result of 0, so the setter alone does not
    // treat it as a failure. The ability stats differ by code: the text of code 5 is accepted but
    // not stored, the value of code 6 is refused, and codes 12 and 13 are the pair that is kept.
    // Both id stats are refused, as the id is given on creation.
    RunCases(
        [&] { return database_.AddStarbaseModuleType("Dock", next++); },
        {
            {"name", 'T', 0, 0, "Dock", 0,
             Check<Module>([](Module& m) { return !std::strcmp(m.QueryName(), "Dock"); })},
            {"description", 'T', 1, 0, "d", 0,
             Check<Module>([](Module& m) { return !std::strcmp(m.QueryDescription(), "d"); })},
            {"model", 'T', 2, 0, "m", 0, Check<Module>([](Module& m) { return !std::strcmp(m.model, "m"); })},
            {"tech by name", 'T', 3, 0, "Docks", 0, Check<Module>([](Module& m) { return m.requiredTechs[0] == 4; })},
            {"module by name", 'T', 4, 0, "Dock", 0, Check<Module>([](Module& m) { return m.requiredModule == 0; })},
            {"module not read yet", 'T', 4, 0, "Later", 0,
             Check<Module>([](Module& m) { return m.requiredModule == -1; })},
            {"ability text accepted", 'T', 5, 0, "Mining", 0,
             Check<Module>([](Module& m) { return m.abilityText[0] == 0; })},
            {"ability value refused", 'S', 6, 5, "", 1, nullptr},
            {"size", 'U', 7, 2, "", 0, Check<Module>([](Module& m) { return m.moduleSize == 2; })},
            {"type", 'U', 8, 3, "", 0, Check<Module>([](Module& m) { return m.QueryType() == 3; })},
            {"tech by id", 'U', 9, 6, "", 0, Check<Module>([](Module& m) { return m.requiredTechs[0] == 6; })},
            {"id refused", 'U', 10, 6, "", 1, nullptr},
            {"module id refused", 'U', 11, 6, "", 1, nullptr},
            {"local ability", 'T', 12, 0, "Mining", 0,
             Check<Module>([](Module& m) { return !std::strcmp(m.QueryAbility(), "Mining"); })},
            {"local value", 'S', 13, 4, "", 0, Check<Module>([](Module& m) { return m.QueryAbilityValue() == 4; })},
            {"cost", 'S', 14, 80, "", 0, Check<Module>([](Module& m) { return m.QueryCost() == 80; })},
            {"real taken", 'R', 13, 1, "", 0, nullptr},
            {"unknown text", 'T', 6, 0, "x", 1, nullptr},
        });
    // Written although the module itself stays unchanged, so this line is the visible trace of an
    // ability that was not stored.
    EXPECT_TRUE(log_.Contains("Unknown ability for starbase module."));
    Module module("Mine", 30);
    // The callback answers for one tech at a time. It says no to all of them here, and the module
    // is still available because it asks for none.
    EXPECT_EQ(module.IsAvailableTo([](int32_t) { return 0; }), 1); // nothing required
    module.AddRequiredTech(4);
    module.AddRequiredTech(9);
    // Both techs are known, so the module is available. The next call leaves out tech 9 and must
    // give 0: every required tech counts, and one of them is not enough.
    EXPECT_EQ(module.IsAvailableTo([](int32_t tech) { return tech == 4 || tech == 9 ? 1 : 0; }), 1);
    EXPECT_EQ(module.IsAvailableTo([](int32_t tech) { return tech == 4 ? 1 : 0; }), 0);
    EXPECT_TRUE(log_.Contains("Unknown starbase module ulong stat."));
}

} // namespace
