#pragma once
// The result of a finished game as the ranking service receives it: ten comma-separated fields.
// Texts are encoded so that no text can add, split or end a field: a comma, a percent sign and
// every control byte become %XX (two upper-case hex digits); other bytes pass unchanged.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qmnet {

struct ScoreRecord {
    std::string productCode = "OV";
    int32_t gameValue = 0;
    float version = 1.035f;
    std::string alias;
    std::string email;
    int32_t clean = 1;
    std::string summary;
    int32_t endType = 0;
    std::string label;
    int32_t score = 0;
};

// product code, game value, version (six decimals), alias, e-mail address, clean flag, summary,
// end type, result label, score.
std::string FormatScoreLine(const ScoreRecord& record);

std::string EncodeScoreField(std::string_view text);
// False for a malformed escape.
bool DecodeScoreField(std::string_view field, std::string& out);
// The fields of a line, still encoded.
std::vector<std::string> SplitScoreLine(std::string_view line);

} // namespace qmnet
