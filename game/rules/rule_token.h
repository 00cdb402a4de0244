#pragma once
// The tokens of the definition language, with the codes the parser works with, and the value a
// token carries.
#include <cstdint>
#include <string>

enum class DPToken : int32_t {
    END_OF_INPUT = 0,
    LPAREN = '(',
    RPAREN = ')',
    COMMA = ',',
    BAR = '|',
    PLUS = '+',
    MINUS = '-',
    STRING = 258,
    STRING_LITERAL = 259,
    NUMBER = 260,
    DEFINE = 261,
    INCLUDE = 262,
    FLOATNUM = 263,
    QM_SHIPDEF = 264,
    QM_SHIPDEFEND = 265,
    QM_MODEL = 266,
    IMP_IMPDEF = 267,
    IMP_IMPDEFEND = 268,
    TECH_TECHDEF = 269,
    TECH_TECHDEFEND = 270,
    ANOM_ANOMDEF = 271,
    ANOM_ANOMDEFEND = 272,
    EVENT_EVENTDEF = 273,
    EVENT_EVENTDEFEND = 274,
    UPISSUE_UPISSUEDEF = 275,
    UPISSUE_UPISSUEDEFEND = 276,
    INVTACTIC_INVTACTICDEF = 277,
    INVTACTIC_INVTACTICDEFEND = 278,
    SBMOD_SBMODDEF = 279,
    SBMOD_SBMODDEFEND = 280,
    RESOURCE_RESOURCEDEF = 281,
    RESOURCE_RESOURCEDEFEND = 282,
    POLITICALPARTY_POLITICALPARTYDEF = 283,
    POLITICALPARTY_POLITICALPARTYDEFEND = 284,
    TO = 285,
    DUP = 286,
    TIMES = 287,
};

// The value of the last token: the text of STRING and STRING_LITERAL, the integer of NUMBER, the
// real of FLOATNUM.
struct DPTokenValue {
    std::string text;
    int32_t number = 0;
    float real = 0.0f;
};

// The name the parser's messages print for a token: "`STRING'", "`'(''", "$".
const char* DPTokenName(DPToken token);
