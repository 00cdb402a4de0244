/*
 * Tests the fixed-text checks on small layouts, with a fake font measure and a fake string table,
 * so that the expected pixel counts can be worked out by hand. Parse turns control lines into a
 * Layout through the real ParseLayout, StringFaults runs CheckStringTexts on the result with
 * LookUp and Measure, and the tests compare the messages that come back. The caption test calls
 * CheckCaptions directly with the same measure.
 */
#include "tools/forge/fixed_text_check.h"

#include <gtest/gtest.h>

#include <map>

namespace {

const std::vector<std::string> kFonts = {"Tiny10", "Big20"};

// Every character of "Tiny10" is 6 px wide and its lines 10 px tall; "Big20" twice that.
bool Measure(const std::string& font, const std::string& text, forge::TextSize* size) {
    // An unknown font gets scale 0 and returns false. "Ok" in Big20 comes to 2 * 6 * 2 = 24 px
    // wide and 20 px tall.
    const int scale = font == "Tiny10" ? 1 : font == "Big20" ? 2 : 0;
    if (!scale)
        return false;
    *size = {static_cast<int>(text.size()) * 6 * scale, 10 * scale};
    return true;
}

bool LookUp(const std::string& book, const std::string& key, std::string* text) {
    static const std::map<std::string, std::string> table = {
        {"Screen/Ten", "0123456789"}, {"Screen/Short", "Ok"}, {"Screen/Months", "for 0 months"}};
    const auto found = table.find(book + "/" + key);
    if (found == table.end())
        return false;
    *text = found->second;
    return true;
}

forge::Layout Parse(const std::string& controls) {
    forge::Layout layout;
    std::vector<std::string> errors;
    EXPECT_TRUE(forge::ParseLayout("layout Screen 400 300\n" + controls, "screen.txt", kFonts, &layout, &errors))
        << (errors.empty() ? "" : errors[0]);
    return layout;
}

std::vector<std::string> StringFaults(const std::string& controls) {
    std::vector<std::string> errors;
    forge::CheckStringTexts(Parse(controls), "screen.txt", LookUp, Measure, &errors);
    return errors;
}

// Several cases sit on either side of the limit: a button 62 wide has room 60 and fits, 61 leaves
// 59 and does not. The button with two strings gives one fault, since the 12 px of "Ok" fit in 38
// and the 60 px of the other do not.
TEST(FixedTextCheck, AStringTableTextIsMeasuredAgainstTheRoomTheGameGivesItsControl) {
    // "0123456789" is 60 px in Tiny10: a button has its width less two, a label its width less eight.
    const struct {
        const char* control;
        const char* fault; // "" when the text fits
    } cases[] = {
        {"button Go 10 10 62 20 font=Tiny10 string=Screen/Ten", ""},
        {"button Go 10 10 61 20 font=Tiny10 string=Screen/Ten",
         "screen.txt:2: layout Screen, Go: \"0123456789\" is 60 px wide, its box 59 px"},
        {"label Title 10 10 68 20 font=Tiny10 string=Screen/Ten", ""},
        {"label Title 10 10 67 20 font=Tiny10 string=Screen/Ten",
         "screen.txt:2: layout Screen, Title: \"0123456789\" is 60 px wide, its box 59 px"},
        {"toggle Lamp 10 10 40 20 font=Big20 string=Screen/Short", ""},
        {"label Title 10 10 100 19 font=Big20 string=Screen/Short",
         "screen.txt:2: layout Screen, Title: \"Ok\" is 20 px tall, its box 19 px"},
        // The lenders' terms cut short on the planet screen: the sizes say by how much to widen the box.
        {"label Terms 10 10 60 16 font=Tiny10 string=Screen/Months",
         "screen.txt:2: layout Screen, Terms: \"for 0 months\" is 72 px wide, its box 52 px"},
        // A button whose word changes with what it does ("Rename" or "Speak to") fits each of them.
        {"button Speak 10 10 40 20 font=Tiny10 string=Screen/Short,Screen/Ten",
         "screen.txt:2: layout Screen, Speak: \"0123456789\" is 60 px wide, its box 38 px"},
        {"label Gone 10 10 60 16 font=Tiny10 string=Screen/Missing",
         "screen.txt:2: layout Screen, Gone: the string table has no [Missing] in Screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const std::vector<std::string> faults = StringFaults(std::string(c.control) + "\n");
        if (c.fault[0] == '\0') {
            // The message after << is evaluated only when the expectation fails, and then faults
            // has a first entry to show.
            EXPECT_TRUE(faults.empty()) << faults[0];
        } else {
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_EQ(faults[0], c.fault);
        }
    }
}

TEST(FixedTextCheck, EveryFaultOfEveryLayoutIsReportedNotOnlyTheFirst) {
    const std::vector<std::string> faults = StringFaults("label A 0 0 20 12 font=Tiny10 string=Screen/Ten\n"
                                                         "label B 0 20 100 16 font=Tiny10 string=Screen/Ten\n"
                                                         "button C 0 40 20 12 font=Big20 string=Screen/Ten\n");
    // A has room 12 for 60 px; B has 92 and fits; C needs 120 by 20 px in a room of 18 by 12. The
    // width fault of C comes before its height fault.
    ASSERT_EQ(faults.size(), 3u); // A too wide; C too wide and too tall
    EXPECT_NE(faults[0].find(", A: "), std::string::npos);
    EXPECT_NE(faults[1].find(", C: "), std::string::npos);
    EXPECT_NE(faults[2].find("px tall"), std::string::npos);
}

TEST(FixedTextCheck, AFontTheGameDoesNotHaveIsAFault) {
    forge::Layout layout = Parse("label A 0 0 200 20 font=Tiny10 string=Screen/Ten\n");
    std::vector<std::string> errors;
    // ParseLayout accepts the font because Tiny10 is in kFonts; this measure, which refuses every
    // font, then brings out the fault in CheckStringTexts.
    const auto noFonts = [](const std::string&, const std::string&, forge::TextSize*) { return false; };
    forge::CheckStringTexts(layout, "screen.txt", LookUp, noFonts, &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "screen.txt:2: layout Screen, A: the game has no font Tiny10");
}

TEST(FixedTextCheck, AStringNeedsTheFontItIsShownInAndAControlThatShowsText) {
    // The first two lines fail on the control as a whole, for a missing font= and for the kind
    // list. The last two fail earlier, as bad options, because string= needs a slash with a book
    // before it.
    for (const char* control : {"label A 0 0 200 20 string=Screen/Ten", "list A 0 0 200 60 font=Tiny10 string=Screen/Ten",
                                "label A 0 0 200 20 font=Tiny10 string=Ten", "label A 0 0 200 20 font=Tiny10 string=/Ten"}) {
        SCOPED_TRACE(control);
        forge::Layout layout;
        std::vector<std::string> errors;
        EXPECT_FALSE(forge::ParseLayout(std::string("layout Screen 400 300\n") + control + "\n", "screen.txt", kFonts,
                                        &layout, &errors));
    }
}

TEST(FixedTextCheck, ACaptionTheForgeDrawsIsMeasuredAgainstItsFace) {
    // A panel's title has its width less 28, a button's its width less two pixels each side; a
    // toggle's caption starts after its lamp.
    const struct {
        const char* control;
        bool fits;
    } cases[] = {
        {"panel P 0 0 88 40 font=Tiny10 caption=\"0123456789\"", true},
        {"panel P 0 0 87 40 font=Tiny10 caption=\"0123456789\"", false},
        {"button B 0 0 64 20 font=Tiny10 caption=\"0123456789\"", true},
        {"button B 0 0 63 20 font=Tiny10 caption=\"0123456789\"", false},
        {"toggle T 0 0 60 20 font=Tiny10 caption=\"0123456789\"", false},
        {"label L 0 0 10 20 font=Tiny10", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        std::vector<std::string> errors;
        forge::CheckCaptions(Parse(std::string(c.control) + "\n"), "screen.txt", Measure, &errors);
        // The toggle does not fit whatever its lamp takes, as 60 less the margin of 2 is already
        // below 60. The label has no caption and is passed over.
        EXPECT_EQ(errors.empty(), c.fits) << (errors.empty() ? "" : errors[0]);
        if (!errors.empty()) {
            EXPECT_NE(errors[0].find("\"0123456789\" is 60 px wide, its box"), std::string::npos) << errors[0];
        }
    }
}

} // namespace
