/*
 * Checks the filler against a small galaxy with two civilizations, two map objects and a fixed
 * source of choice values. The fixture sets all of these up before each of its tests, and Fill
 * turns a short list of codes into the five the filler expects. The last test does without the
 * fixture and checks the length limits.
 */
#include "game/screens/widgets/paragraph_helper.h"

#include <gtest/gtest.h>

#include "game/empire/civilization.h"
#include "game/empire/test_galaxy.h"
#include "game/map/ov_object.h"

namespace {

// Gives 100, 200 and 300 for choices 0, 1 and 2, so a mixed-up mapping from code to choice shows
// in the text.
bool Choices(int choice, int32_t* value) {
    *value = 100 * (choice + 1);
    return true;
}

struct ParagraphFillTest : ::testing::Test {
    testing_support::TestGalaxy galaxy;
    OVObject first, second;
    ParagraphSources sources;

    // The player's names hold "%s", "%n" and "% U" on purpose: they would be changed if an
    // inserted text were read as a template again.
    void SetUp() override {
        classCivilization* player = galaxy->CreatePlainCivilization("Terran 100% Union", 0, nullptr);
        player->SetLeaderName("Vela %s%n");
        galaxy->CreatePlainCivilization("Kessari Hegemony", 3, nullptr);
        first.SetName("Orvane Prime");
        second.SetName("USS Discovery");
        sources = {3, "a passed %d text", &first, &second};
        SetParagraphChoiceSource(Choices);
    }
    // The source is shared by the whole program, so it is taken back here to keep it from reaching
    // later tests.
    void TearDown() override { SetParagraphChoiceSource(nullptr); }

    // The list may hold at most five codes, since the copy has no check of its own. Places not
    // given stay 0, which is kItemNone.
    std::string Fill(const char* format, std::initializer_list<uint32_t> list) {
        uint32_t codes[5] = {};
        int i = 0;
        for (uint32_t c : list)
            codes[i++] = c;
        return ParagraphFill(format, codes, sources);
    }
};

// Codes 4, 8 and 12 have no item. They still count as non-zero, so their conversion is filled with
// an empty text.
TEST_F(ParagraphFillTest, EachCodeGivesItsText) {
    const struct {
        uint32_t code;
        const char* text;
    } cases[] = {
        {kItemPlayerLeader, "Vela %s%n"},
        {kItemPlayerEmpire, "Terran 100% Union"},
        {kItemSecondObject, "USS Discovery"},
        {4, ""},
        {kItemCivilizationEmpire, "Kessari Hegemony"},
        {kItemFirstObject, "Orvane Prime"},
        {kItemText, "a passed %d text"},
        {8, ""},
        {kItemThirdChoiceValue, "300"},
        {kItemSecondChoiceValue, "200"},
        {kItemFirstChoiceValue, "100"},
        {12, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fill("[%s]", {c.code}), std::string("[") + c.text + "]") << "code " << c.code;
}

TEST_F(ParagraphFillTest, CountsNonZeroCodesAndCopiesPercentSignsOfNamesUnchanged) {
    // (3, 0, 7, 0, 0) counts 2: items 1 and 2 are passed, the second being empty.
    EXPECT_EQ(Fill("%s|%s|%s", {3, 0, 7, 0, 0}), "USS Discovery||");
    EXPECT_EQ(Fill("Rate 50%% of %s", {}), "Rate 50% of ");
    EXPECT_EQ(Fill("No items, 10%%", {0, 0, 0, 0, 0}), "No items, 10%");
    EXPECT_EQ(Fill("%s hails %s", {1, 2}), "Vela %s%n hails Terran 100% Union");
    // Conversions other than %s from the data never read missing arguments.
    EXPECT_EQ(Fill("%d ships %n at %s", {6}), "%d ships %n at Orvane Prime");
    // The first text is longer than 6, so the width adds nothing. The second is cut to "Or" and
    // padded on the left to 3.
    EXPECT_EQ(Fill("[%-6s][%3.2s]", {7, 6}), "[a passed %d text][ Or]");
}

TEST_F(ParagraphFillTest, MissingSourcesGiveEmptyTexts) {
    // Back to the defaults: civilization -1 and null for the text and both objects.
    sources = {};
    SetParagraphChoiceSource(nullptr);
    EXPECT_EQ(Fill("%s%s%s%s%s", {3, 5, 6, 7, 9}), "");
    sources.civilization = 9; // no civilization of that index
    EXPECT_EQ(Fill("<%s>", {5}), "<>");
}

TEST(ParagraphFill, WithoutAGalaxyAndWithOverlongTextsStaysBounded) {
    ParagraphSources sources;
    const std::string longText(400, 'x');
    sources.text = longText.c_str();
    uint32_t codes[5] = {1, 7, 0, 0, 0};
    EXPECT_EQ(ParagraphFill("%s%s", codes, sources), std::string(kParagraphItemSize - 1, 'x'));
    const std::string longFormat(20000, 'y');
    EXPECT_EQ(ParagraphFill(longFormat.c_str(), codes, sources).size(), kParagraphSize - 1);
    // The leader's text is empty here, so the first conversion gives 5000 spaces. The second gives
    // 4751 spaces and 249 letters, which reaches 10000 and ends the loop before the third; the
    // final cut leaves 9999.
    EXPECT_EQ(ParagraphFill("%5000s%5000s%5000s", codes, sources).size(), kParagraphSize - 1);
}

} // namespace
