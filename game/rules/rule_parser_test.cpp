/*
 * Runs rule files through the parser and compares what comes out at its two ends: the records and
 * values a recording factory receives, and the lines written to the log. The fixture gives the
 * parser a temporary game root holding a copy of the test data and attaches the factory and the
 * include source to it. A test then loads a fixture file or text of its own, and small helpers
 * flatten the records and filter the log into string lists that compare in one step. Records and
 * log lines pile up across loads, so a test that loads again clears both first.
 */
#include "game/rules/rule_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/library.h"
#include "game/rules/recording_factory.h"
#include "game/rules/rule_include.h"
#include "game/rules/stat_name.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

// The enum's value is the index, so the names must stay in the order of RuleKind and a new kind
// needs its entry here.
const char* KindName(RuleKind kind) {
    static const char* const names[] = {"SHIP",    "IMPROVEMENT", "TECH",  "ANOMOLY",  "EVENT",
                                        "UPISSUE", "INVTACTIC",   "SBMOD", "RESOURCE", "POLITICALPARTY"};
    return names[static_cast<int>(kind)];
}

// One line per record ("TECH Laser 12") and one per value handed to it ("  U4 250", "  T0 Scout").
std::vector<std::string> Describe(const RecordingFactory& factory) {
    std::vector<std::string> lines;
    for (const auto& record : factory.records) {
        lines.push_back(std::string(KindName(record->kind)) + " " + record->name + " " + std::to_string(record->id));
        for (const auto& set : record->sets) {
            std::string line = "  " + std::string(1, set.form) + std::to_string(set.code) + " ";
            // The form letter tells which member of the set holds the value: T the text, R the
            // reals, and the signed and unsigned forms share the integers.
            if (set.form == 'T') {
                line += set.text;
            } else if (set.form == 'R') {
                for (size_t i = 0; i < set.reals.size(); ++i) {
                    char real[32];
                    // "%g" drops trailing zeros, so 2.5 prints as "2.5" and not "2.500000", which
                    // keeps the expected lines short.
                    std::snprintf(real, sizeof(real), "%g", static_cast<double>(set.reals[i]));
                    line.append(i ? "," : "").append(real);
                }
            } else {
                for (size_t i = 0; i < set.integers.size(); ++i)
                    line.append(i ? "," : "").append(std::to_string(set.integers[i]));
            }
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> ScriptErrors(const testing_support::ScopedLog& log) {
    std::vector<std::string> errors;
    for (const std::string& line : log.Lines()) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. Messages without the prefix, such as the one for an include that is not
        // found, are left out; tests look for those with Contains.
        if (line.rfind("**** Script Error **** : ", 0) == 0)
            errors.push_back(line);
    }
    return errors;
}

class RuleParserTest : public ::testing::Test {
protected:
    // The old root is read in the initialiser list, before the body sets the new one, so the
    // destructor can put it back.
    RuleParserTest() : previous_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        const std::filesystem::path fixtures = std::filesystem::path(ORVANE_SOURCE_DIR) / "game/rules/testdata";
        // The fixtures are copied so that a test can write files beside them without touching the
        // source tree. They land under Data, the folder the loaded paths begin with.
        std::filesystem::copy(fixtures, dir_.Path() / "Data", std::filesystem::copy_options::recursive);
        DPInitParser();
        RegisterAllStats();
        DPSetRecordFactory(&factory_);
        DPSetIncludeSource(&includes_);
    }
    ~RuleParserTest() override {
        // The parser was given pointers to members of this fixture. The destructor's body runs
        // before those members are destroyed, so detaching them here leaves the parser no pointer
        // to a dead object, and the root is restored while the temporary directory object still
        // exists.
        DPSetIncludeSource(nullptr);
        DPSetRecordFactory(nullptr);
        DPShutdownParser();
        platform::GameFiles().SetRoot(previous_);
    }

    // Writes a rule file of the test's own under Data\ and loads it.
    void LoadText(const std::string& text, const std::string& name = "Inline.rules") {
        // The default name is the same for each call, so a second LoadText in a test loads the new
        // text from the same path.
        dir_.Write("Data/" + name, text);
        DPLoadDefinitionFiles(("Data\\" + name).c_str());
    }

    testing_support::TempDir dir_;
    std::filesystem::path previous_;
    testing_support::ScopedLog log_;
    RecordingFactory factory_;
    GameFolderIncludes includes_;
};

TEST_F(RuleParserTest, EveryKindReachesItsSettersWithCodesAndValues) {
    DPLoadDefinitionFiles("Data\\AllKinds.rules");
    // A header line is kind, name and id. The id is -1 for the kinds whose factory call takes
    // none; only TECH, SBMOD and RESOURCE carry one. Events and issues have no name either, which
    // leaves the two spaces in "EVENT  -1".
    const std::vector<std::string> expected = {
        "TECH Laser 12",
        "  T0 Laser Beams",
        "  U4 250",
        "  U7 3",
        "SHIP Scout -1",
        "  T0 Scout",
        "  S2 10",
        "  S3 3",
        "  U13 3",
        "  T8 Survey",
        "IMPROVEMENT Factory -1",
        "  S2 -5",
        "  U12 1,2,3,4,7,7",
        "  T13 Surface",
        "ANOMOLY Nebula -1",
        "  T0 Nebula",
        "  R6 2.5",
        "  U5 17",
        "EVENT  -1",
        "  U12 10,9,8,7",
        "  S9 1,1,2,2",
        "UPISSUE  -1",
        "  U17 6",
        "  T0 Tax?",
        "INVTACTIC Swarm -1",
        "  T1 Swarm",
        "  U22 255",
        "SBMOD Dock 4",
        "  T0 Dock",
        "  S13 1",
        "RESOURCE Crystals 2",
        "  T5 Crystals",
        "  U3 0",
        "POLITICALPARTY Greens -1",
        "  U11 255",
        "  T4 Reds",
    };
    EXPECT_EQ(Describe(factory_), expected);
    EXPECT_EQ(ScriptErrors(log_), std::vector<std::string>{});
}

TEST_F(RuleParserTest, CommentsAndDeclarationsAreSkippedAndLinesStillCount) {
    // Column 8 in the expected error is the place after the seven letters of ENDSHIP, counting
    // from column 1: an error carries the scanner's position, not that of the word it names.
    DPLoadDefinitionFiles("Data\\Comments.rules");
    EXPECT_EQ(Describe(factory_), (std::vector<std::string>{"SHIP Commented -1", "  S2 7"}));
    // The unknown stat's value is followed by ENDSHIP on line 11, which the parser has read.
    EXPECT_EQ(ScriptErrors(log_),
              std::vector<std::string>{
                  "**** Script Error **** : Data\\Comments.rules (L:11 C:8) - Unable to find integer ship type "
                  "stat named Bogus"});
}

// One fixture under Data\errors, named without folder or extension, with what loading it must log
// and record. The error strings begin at the line number because the test puts the prefix and file
// name in front.
struct ErrorCase {
    const char* file;
    std::vector<std::string> errors; // the script errors, after "(L:"
    std::vector<std::string> records;
};

TEST_F(RuleParserTest, EachErrorIsReportedWithItsLineAndColumn) {
    // Where a stat is refused after its number, the position is the end of the token that follows:
    // column 8 after ENDSHIP, column 11 after the ten letters of ENDANOMOLY. A record appears as
    // soon as its header is accepted, so "SHIP A -1" stays when the body fails. A refused negative
    // id makes no record, yet parsing goes on and takes the next one, whose id 0 is valid.
    const ErrorCase cases[] = {
        {"UnknownStat", {"3 C:8) - Unable to find integer ship type stat named hitpoints"}, {"SHIP A -1"}},
        {"IntegerForReal", {"3 C:11) - Unable to find integer anomoly stat named Power"}, {"ANOMOLY A -1"}},
        {"IntegerForText", {"3 C:8) - Unable to find integer ship type stat named Name"}, {"SHIP A -1"}},
        {"TechWithoutId", {"1 C:11) - parse error, expecting `NUMBER'"}, {}},
        {"UnterminatedRecord",
         {"3 C:1) - parse error, expecting `STRING' or `QM_SHIPDEFEND' or `QM_MODEL'"},
         {"SHIP A -1", "  T0 x"}},
        {"NoDefinitions", {"2 C:1) - parse error"}, {}},
        {"StatWithoutValue",
         {"3 C:8) - parse error, expecting `STRING_LITERAL' or `NUMBER' or `FLOATNUM' or `'(''"},
         {"SHIP A -1"}},
        {"UnclosedList", {"3 C:8) - parse error, expecting `')'' or `',''"}, {"SHIP A -1"}},
        {"TimesWithoutTo", {"2 C:26) - parse error, expecting `TO'"}, {"SHIP A -1"}},
        {"UnterminatedString",
         {"2 C:10) - Unterminated string literal; its opening quote is skipped",
          "2 C:22) - parse error, expecting `STRING_LITERAL' or `NUMBER' or `FLOATNUM' or `'(''"},
         {"SHIP A -1"}},
        {"EmptyRecord", {"2 C:8) - parse error, expecting `STRING' or `QM_MODEL'"}, {"SHIP A -1"}},
        {"Redefined", {"2 C:10) - parse error, expecting `STRING'"}, {}},
        {"EmptyList", {"3 C:8) - No values left for stat named HitPoints"}, {"SHIP A -1"}},
        {"NegativeId", {"1 C:15) - Negative id -1 refused for Broken"}, {"TECH Fine 0", "  U4 6"}},
        {"IncludeEscape",
         {"1 C:28) - Include refused, its path leaves the game folder: ..\\..\\ETC\\PASSWD"},
         {"SHIP A -1", "  S2 1"}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.file);
        // The cases share one parser, so each also checks that the file before it left nothing
        // behind that changes the result. Only the log and the records need clearing by hand.
        log_.Clear();
        factory_.records.clear();
        const std::string name = std::string("Data\\errors\\") + c.file + ".rules";
        DPLoadDefinitionFiles(name.c_str());
        std::vector<std::string> expected;
        for (const std::string& error : c.errors)
            expected.push_back("**** Script Error **** : " + name + " (L:" + error);
        EXPECT_EQ(ScriptErrors(log_), expected);
        EXPECT_EQ(Describe(factory_), c.records);
    }
}

TEST_F(RuleParserTest, AFullNumberListHandsOverOnlyWhatItHolds) {
    DPLoadDefinitionFiles("Data\\errors\\TooManyNumbers.rules");
    EXPECT_EQ(ScriptErrors(log_),
              std::vector<std::string>{"**** Script Error **** : Data\\errors\\TooManyNumbers.rules "
                                       "(L:3 C:8) - Too many numbers in number list."});
    // These two are assertions because the lines below index into the vectors; with an expectation
    // the test would go on and read past their end.
    ASSERT_EQ(factory_.records.size(), 1u);
    ASSERT_EQ(factory_.records[0]->sets.size(), 1u);
    const auto& values = factory_.records[0]->sets[0].integers;
    // The list stops at 400 values and keeps the first ones, 0 to 399. The overflow is reported,
    // but the stat is still set.
    ASSERT_EQ(values.size(), 400u);
    EXPECT_EQ(values.front(), 0);
    EXPECT_EQ(values.back(), 399);
}

TEST_F(RuleParserTest, RefusedCodesAndRealsForOtherStatsAreReported) {
    // Code 0 is Name and 2 is HitPoints, so the record turns down both while Attack, code 3, goes
    // through.
    factory_.refused = {0, 2};
    LoadText("SHIP A\n Name 5.0\n HitPoints 3\n Name \"x\"\n Attack 1.5\nENDSHIP\n");
    const std::string prefix = "**** Script Error **** : Data\\Inline.rules (L:";
    EXPECT_EQ(ScriptErrors(log_), (std::vector<std::string>{
                                      prefix + "3 C:11) - Unable to find float ship stat stat named Name",
                                      prefix + "4 C:6) - Unable to find integer ship type stat named HitPoints",
                                      prefix + "4 C:10) - Unable to find string ship stat stat named Name",
                                  }));
    // A real for an integer stat still goes to the real setter, which this record takes.
    EXPECT_EQ(Describe(factory_), (std::vector<std::string>{"SHIP A -1", "  R3 1.5"}));
}

TEST_F(RuleParserTest, IncludesNestAndEndInTheFileThatNamedThem) {
    DPLoadDefinitionFiles("Data\\Include\\Main.rules");
    // Records arrive in reading order: an include's definitions come at the point where it is
    // named, and After shows that the outer file resumes behind it.
    EXPECT_EQ(Describe(factory_), (std::vector<std::string>{"SHIP Before -1", "  S2 1", "SHIP Middle -1", "  S2 2",
                                                            "SHIP Inner -1", "  S2 22", "SHIP After -1", "  S2 3"}));
    EXPECT_EQ(ScriptErrors(log_), std::vector<std::string>{});
}

TEST_F(RuleParserTest, ErrorsInsideAnIncludeNameTheIncludeAndItsLine) {
    dir_.Write("Data/Part.h", "SHIP Inside\n  Nothing 1\n  HitPoints 4\nENDSHIP\n");
    LoadText("#include \"Data\\Part.h\"\nSHIP Outside\n  Bogus 2\nENDSHIP\n");
    EXPECT_EQ(ScriptErrors(log_),
              (std::vector<std::string>{
                  "**** Script Error **** : DATA\\PART.H (L:3 C:12) - Unable to find integer ship type stat named "
                  "Nothing",
                  "**** Script Error **** : Data\\Inline.rules (L:4 C:8) - Unable to find integer ship type stat "
                  "named Bogus"}));
    EXPECT_EQ(Describe(factory_), (std::vector<std::string>{"SHIP Inside -1", "  S2 4", "SHIP Outside -1"}));
}

TEST_F(RuleParserTest, IncludesComeFromTheIncludeLibraryByEntryName) {
    // "inner.h" is written in another case than the file Inner.h, so finding it shows that entry
    // names are matched without regard to case.
    dir_.Write("Data/Lib/Outer.h", "SHIP Outer\n HitPoints 1\nENDSHIP\n#include \"inner.h\"\n");
    dir_.Write("Data/Lib/Inner.h", "SHIP Inner\n HitPoints 2\nENDSHIP\n");
    Library library;
    DPSetIncludeLibrary(&library);
    DPRegisterIncludeFiles("Data\\Lib\\*.h");
    LoadText("#include \"Outer.h\"\n#include \"Absent.h\"\nSHIP Last\n HitPoints 3\nENDSHIP\n");
    // The library is a local of this test and must be detached before it goes out of scope. This
    // leaves the parser without an include source; it does not bring back the one the fixture set.
    DPSetIncludeLibrary(nullptr);
    EXPECT_EQ(Describe(factory_), (std::vector<std::string>{"SHIP Outer -1", "  S2 1", "SHIP Inner -1", "  S2 2",
                                                            "SHIP Last -1", "  S2 3"}));
    EXPECT_TRUE(log_.Contains("Error!  Unable to find script: ABSENT.H")) << log_.Text();
    EXPECT_EQ(ScriptErrors(log_), std::vector<std::string>{});

    // With no include source at all every include fails the same way, and parsing goes on.
    log_.Clear();
    factory_.records.clear();
    LoadText("#include \"x.h\"\nSHIP A\n HitPoints 1\nENDSHIP\n");
    EXPECT_TRUE(log_.Contains("Error!  Unable to find script: X.H")) << log_.Text();
    EXPECT_EQ(Describe(factory_), (std::vector<std::string>{"SHIP A -1", "  S2 1"}));
}

TEST_F(RuleParserTest, MissingCyclicAndTooDeepIncludesAreRefusedAndParsingGoesOn) {
    DPLoadDefinitionFiles("Data\\errors\\MissingInclude.rules");
    EXPECT_TRUE(log_.Contains("Error!  Unable to find script: DATA\\MISSING.H")) << log_.Text();
    EXPECT_EQ(Describe(factory_), (std::vector<std::string>{"SHIP A -1", "  S2 1", "SHIP B -1", "  S2 2"}));

    log_.Clear();
    factory_.records.clear();
    // Cycle.h is loaded directly here, so the check against files being read must cover the
    // outermost file as well as the includes.
    DPLoadDefinitionFiles("Data\\Include\\Cycle.h");
    EXPECT_TRUE(log_.Contains("Include refused, DATA\\INCLUDE\\CYCLE.H is already being read")) << log_.Text();
    EXPECT_EQ(Describe(factory_),
              (std::vector<std::string>{"SHIP Looping -1", "  S2 5", "SHIP AfterLoop -1", "  S2 6"}));

    // The same file named with the other slash is the same file.
    log_.Clear();
    factory_.records.clear();
    dir_.Write("Data/Include/Spelled.h", "SHIP Spelled\n HitPoints 7\nENDSHIP\n#include \"Data/Include/Spelled.h\"\n");
    DPLoadDefinitionFiles("Data\\Include\\Spelled.h");
    EXPECT_TRUE(log_.Contains("is already being read")) << log_.Text();
    EXPECT_EQ(Describe(factory_), (std::vector<std::string>{"SHIP Spelled -1", "  S2 7"}));

    // A chain of different names stops at the depth limit.
    log_.Clear();
    factory_.records.clear();
    // With a limit of 16 this writes Deep0 to Deep19, each naming the next one before its own
    // record. Deep0 to Deep15 are read and Deep16 is refused, so the missing Deep20 is not
    // reached.
    for (int i = 0; i < kMaxIncludeDepth + 4; ++i) {
        dir_.Write("Data/Deep" + std::to_string(i) + ".h", "#include \"Data\\Deep" + std::to_string(i + 1) +
                                                               ".h\"\nSHIP D" + std::to_string(i) +
                                                               "\n HitPoints 1\nENDSHIP\n");
    }
    LoadText("#include \"Data\\Deep0.h\"\nSHIP Top\n HitPoints 1\nENDSHIP\n");
    EXPECT_TRUE(log_.Contains("Include refused, nested more than 16 deep: DATA\\DEEP16.H")) << log_.Text();
    // Sixteen includes and the outer file give 17 records. An include stands ahead of its file's
    // own record, so the innermost, D15, comes first and Top last. The names and the message spell
    // out the limit, so they must change along with it.
    ASSERT_EQ(factory_.records.size(), static_cast<size_t>(kMaxIncludeDepth + 1));
    EXPECT_EQ(factory_.records.front()->name, "D15");
    EXPECT_EQ(factory_.records.back()->name, "Top");
}

TEST_F(RuleParserTest, EachFileStartsAfreshWhateverTheLastOneLeftOpen) {
    // The first file ends inside a record and stops inside an include at a syntax error; the next
    // starts outside any record, with no include open and no defines.
    dir_.Write("Data/Carry/Broken.h", "SHIP InInclude\n  HitPoints )\n");
    dir_.Write("Data/Carry/A.rules", "#define TEN 10\n#include \"Data\\Carry\\Broken.h\"\n");
    dir_.Write("Data/Carry/B.rules", "SHIP Open\n  HitPoints TEN\n");
    dir_.Write("Data/Carry/C.rules", "SHIP Fresh\n  HitPoints 2\nENDSHIP\n");
    DPLoadDefinitionFiles("Data\\Carry\\*.rules");
    // All three headers made a record, but only Fresh got its value. Had the mode or the open
    // include survived a file, SHIP in the next one would not have been read as a header.
    EXPECT_EQ(Describe(factory_),
              (std::vector<std::string>{"SHIP InInclude -1", "SHIP Open -1", "SHIP Fresh -1", "  S2 2"}));
    const std::vector<std::string> errors = ScriptErrors(log_);
    // Exactly two errors: one for the parenthesis in the include, one for TEN in B.rules. C.rules
    // adds none.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("DATA\\CARRY\\BROKEN.H (L:2 C:14) - parse error"), std::string::npos) << errors[0];
    // TEN is an identifier again in the next file.
    EXPECT_NE(errors[1].find("B.rules (L:2 C:16) - parse error, expecting `STRING_LITERAL'"), std::string::npos)
        << errors[1];
}

TEST_F(RuleParserTest, AbsurdInputIsReportedNotFollowed) {
    // A token longer than the scanner buffer, then a chain of operators deeper than the parser's stack.
    LoadText("SHIP A\n  " + std::string(20000, 'w') + "\n  HitPoints 5\nENDSHIP\n");
    // Column 3 is where the long word begins, because the message is logged before the word is
    // skipped. The parser sees nothing of it and goes on with HitPoints on the next line.
    EXPECT_TRUE(log_.Contains("(L:2 C:3) - Token longer than 16384 characters skipped")) << log_.Text();
    EXPECT_EQ(Describe(factory_), (std::vector<std::string>{"SHIP A -1", "  S2 5"}));

    log_.Clear();
    factory_.records.clear();
    std::string chain = "SHIP B\n  HitPoints 1";
    for (int i = 0; i < kParserStackLimit; ++i)
        chain += "|1";
    LoadText(chain + "\nENDSHIP\n");
    EXPECT_TRUE(log_.Contains("parser stack overflow")) << ScriptErrors(log_).size();
    // The record exists from its header, but the expression was not completed, so no value reached
    // it.
    EXPECT_EQ(Describe(factory_), (std::vector<std::string>{"SHIP B -1"}));
}

TEST_F(RuleParserTest, FilesOfAPatternAreReadInNameOrderAndMissingOnesLogged) {
    // The second file is written first, so reading in order of creation would fail the test. The
    // pattern's upper-case extension also has to match the lower-case ones on disk.
    dir_.Write("Data/Order/b.ship", "SHIP Second\n HitPoints 2\nENDSHIP\n");
    dir_.Write("Data/Order/A.ship", "SHIP First\n HitPoints 1\nENDSHIP\n");
    DPLoadDefinitionFiles("Data\\Order\\*.SHIP");
    EXPECT_EQ(Describe(factory_), (std::vector<std::string>{"SHIP First -1", "  S2 1", "SHIP Second -1", "  S2 2"}));
    DPLoadDefinitionFiles("Data\\Order\\*.none");
    EXPECT_TRUE(log_.Contains("No data definition files at path Data\\Order\\*.none"));
}

} // namespace
