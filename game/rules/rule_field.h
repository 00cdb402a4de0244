#pragma once
// Checked filling of record fields from rule files: texts are cut to their field, numbers are
// held to the range their users index with, and every refusal or cut is reported as a script
// error at the parser's position, so a rule set's author sees where the bad value is.
#include <cstddef>
#include <cstdint>

// Copies the text into a field of `size` characters (at most size - 1 kept); a longer text is
// cut and reported with the field's label.
void CopyRuleText(char* field, size_t size, const char* text, const char* label);
template <size_t N> void CopyRuleText(char (&field)[N], const char* text, const char* label) {
    CopyRuleText(field, N, text, label);
}

// 1 when minimum <= value <= maximum; otherwise reports the value as refused and gives 0.
int RuleValueInRange(const char* label, int64_t value, int64_t minimum, int64_t maximum);

// Logs an unknown field code as an error and gives the setter's failure result.
int32_t RefuseRuleStat(const char* message);
// The same through the plain log, for the kinds whose rejections are not errors.
int32_t RefuseRuleStatQuietly(const char* message);
