/*
 * Checks the score line and its form body without any network. The record tests compare formatted
 * lines with literal text, then split and decode them to get the original texts back. The body
 * tests compare with values worked out by hand, run lines through both directions, and feed the
 * decoder damaged bodies.
 */
#include "netlib/score_record.h"

#include <gtest/gtest.h>

#include "netlib/score_body.h"

namespace {

// Leaves the product code and version at their defaults, so the expected lines also pin "OV" and
// 1.035000.
qmnet::ScoreRecord Sample() {
    qmnet::ScoreRecord record;
    record.gameValue = 7;
    record.alias = "Ann";
    record.email = "ann@example.org";
    record.clean = 1;
    record.summary = "Won in 2310";
    record.endType = 2;
    record.label = "Victory";
    record.score = 1234;
    return record;
}

TEST(ScoreRecord, TheLineHoldsTheTenFieldsInTheirOrder) {
    EXPECT_EQ(qmnet::FormatScoreLine(Sample()), "OV,7,1.035000,Ann,ann@example.org,1,Won in 2310,2,Victory,1234");
    // Empty texts must leave two commas side by side; dropping the field would shift those after
    // it.
    qmnet::ScoreRecord empty = Sample();
    empty.alias.clear();
    empty.label.clear();
    EXPECT_EQ(qmnet::FormatScoreLine(empty), "OV,7,1.035000,,ann@example.org,1,Won in 2310,2,,1234");
}

TEST(ScoreRecord, SeparatorsInATextStayInsideTheirField) {
    qmnet::ScoreRecord record = Sample();
    record.alias = "Ann,0,forged";
    record.summary = "line one\r\nline two, 100% done";
    // The first two bytes are control bytes and get escaped; 0xE9 passes unchanged.
    record.label = "\x7F\x1F\xE9";
    const std::string line = qmnet::FormatScoreLine(record);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    const auto fields = qmnet::SplitScoreLine(line);
    // Stops the test on a wrong count, since the indexes below would otherwise run past the
    // vector.
    ASSERT_EQ(fields.size(), 10u);
    std::string decoded;
    ASSERT_TRUE(qmnet::DecodeScoreField(fields[3], decoded));
    EXPECT_EQ(decoded, record.alias);
    EXPECT_EQ(fields[3], "Ann%2C0%2Cforged");
    ASSERT_TRUE(qmnet::DecodeScoreField(fields[6], decoded));
    EXPECT_EQ(decoded, record.summary);
    ASSERT_TRUE(qmnet::DecodeScoreField(fields[8], decoded));
    EXPECT_EQ(decoded, record.label);
    EXPECT_EQ(fields[9], "1234");
}

TEST(ScoreRecord, AMalformedEscapeIsRefused) {
    std::string out;
    // In turn: no digits, one digit, a character that is not hex, and a second percent sign with
    // too little text behind it.
    for (const char* field : {"%", "%4", "ab%G1", "%%"})
        EXPECT_FALSE(qmnet::DecodeScoreField(field, out)) << field;
    EXPECT_TRUE(qmnet::DecodeScoreField("a%25b", out));
    EXPECT_EQ(out, "a%b");
}

TEST(ScoreBody, AShortLineEncodesAsWorkedOutByHand) {
    // key = 1000 + 12345 mod 9000 = 4345; 'A' (65) -> 3*65+4345 = 4540; 0xE9 (-23) -> 4276;
    // check = 7 * (65 - 23) + 4345 = 4639.
    EXPECT_EQ(qmnet::EncodeScoreBody("A\xE9", 12345), "data=4345k4540x4276c4639z");
    // With no bytes the check mark follows the key directly, and the check equals the key.
    EXPECT_EQ(qmnet::EncodeScoreBody("", 0), "data=1000kc1000z");
}

TEST(ScoreBody, EveryLineComesBackAndTheBodyIsPlainAscii) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    for (const std::string& line : {std::string(), std::string("OV,7,1.035000,Ann"), all}) {
        // This time leaves 8000 after the modulo, so the key is 9000.
        const std::string body = qmnet::EncodeScoreBody(line, 1700000000);
        // Starts behind "data=", whose equals sign is neither a digit nor a letter.
        for (size_t i = 5; i < body.size(); ++i)
            ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(body[i])) || body[i] == '-' ||
                        std::isalpha(static_cast<unsigned char>(body[i])))
                << body[i];
        std::string back;
        ASSERT_TRUE(qmnet::DecodeScoreBody(body, back));
        EXPECT_EQ(back, line);
    }
}

TEST(ScoreBody, AlteredOrCutBodiesAreRefused) {
    std::string line;
    // Among these, 4541 - 4345 = 196 does not divide by 3, 4640 is one above the right check, "zz"
    // leaves text after the close, and 999 is below the smallest key.
    for (const char* body : {"", "data=", "data=4345k", "data=4345k4540x4276c4640z", "data=4345k4540x4276c4639",
                             "data=4345k4541x4276c4639z", "data=4345k4540x4276c4639zz", "x=4345k4540c4540z",
                             "data=999k1194c999z", "data=4345k99999x4276c4639z"})
        EXPECT_FALSE(qmnet::DecodeScoreBody(body, line)) << body;
}

} // namespace
