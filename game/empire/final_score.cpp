// The final score of a civilization: ranking points for a long-lived, populous, economically
// strong empire in a galaxy of strong opponents, scaled by how the game ended and how late it is.
// The formula computes in single precision and keeps the unsigned integer after each truncation.
#include <cmath>
#include <string>

#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"

namespace {

// Converting a float outside the range of uint32_t is undefined in C++, so both ends are clamped
// first. The negated comparison also sends NaN to 0, which a plain test for value <= 0 would let
// through.
uint32_t Truncate(float value) {
    if (!(value > 0.0f))
        return 0;
    if (value >= 4294967296.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(value);
}

// Outcomes 3 and 5 share the default 0.5 with unknown codes such as -1.
float OutcomeFactor(int32_t outcome) {
    switch (outcome) {
    case 0:
        return 1.0f;
    case 1:
    case 4:
        return 10.0f;
    case 2:
        return 4.0f;
    case 6:
        return 7.0f;
    default:
        return 0.5f;
    }
}

} // namespace

// Intelligences 40, 60 and 50 give 150 / 3 = 50. The count test avoids dividing by zero when none
// of the six exists.
uint32_t classGalaxy::QueryAverageIntelligence() const {
    uint64_t sum = 0;
    uint32_t count = 0;
    for (int32_t index = 1; index <= 6; ++index) {
        if (const classCivilization* civilization = FindCivilization(index)) {
            sum += static_cast<uint32_t>(civilization->QueryIntelligence());
            ++count;
        }
    }
    return count ? static_cast<uint32_t>(sum / count) : 0;
}

uint32_t classGalaxy::CalcFinalScore(int32_t civilization, int32_t outcome, std::string* report) const {
    classCivilization* scored = FindCivilization(civilization);
    uint32_t a = Truncate(std::sqrt(static_cast<float>(QueryAverageIntelligence()) + 1.0f));

    uint32_t strength = 0;
    // Opponents are 0 to 5 without the scored one, so civilization 6 counts in the average but not
    // here. Intelligence 40 gives 4^1.1 + 1 = 5.59, kept as 5; 60 then gives 5 + 7.18 + 1 = 13.18,
    // kept as 13.
    for (int32_t index = 0; index <= 5; ++index) {
        if (index == civilization)
            continue;
        if (const classCivilization* other = FindCivilization(index)) {
            const uint32_t tenth = static_cast<uint32_t>(other->QueryIntelligence()) / 10u;
            strength = Truncate(static_cast<float>(strength) + std::pow(static_cast<float>(tenth), 1.1f) + 1.0f);
        }
    }
    a = Truncate(std::sqrt(static_cast<float>(sectorsPerSide_)) * static_cast<float>(a));
    // Without opponents strength is 0, and only the economy term below can still bring points.
    a *= strength;

    uint32_t history = 0;
    const int32_t months = QueryElapsedMonths();
    if (scored) {
        // Month 0 is not counted, and each month is cut to whole thousands before it is added.
        for (int32_t month = 1; month <= months; ++month)
            history += static_cast<uint32_t>(scored->QueryPopulationHistory(month)) / 1000u;
    }
    // The added 1 keeps the divisor at 1 or more, also before any month has passed.
    const float n = static_cast<float>(months > 0 ? months : 0) + 1.0f;
    history = Truncate(static_cast<float>(history) / std::pow(n, 0.6f));

    a = Truncate((std::sqrt(static_cast<float>(history)) + 1.0f) * static_cast<float>(a));
    a = Truncate(static_cast<float>(a) * OutcomeFactor(outcome));
    const int32_t economy = scored ? scored->CalcEconomicStrength() : 0;
    // A negative base with a fractional exponent would give NaN, so debt contributes 0 instead.
    const float economyTerm = economy + 1 > 0 ? std::pow(static_cast<float>(economy + 1), 0.9f) : 0.0f;
    a = Truncate(economyTerm / static_cast<float>(sectorsPerSide_) + static_cast<float>(a));
    // The larger exponent makes the score drop sharply at 2300: 62797 points end as 150 in 2299
    // but as 69 a year later.
    const float exponent = year_ >= 2300 ? 1.2f : 1.1f;
    a = Truncate(static_cast<float>(a) / (std::pow(static_cast<float>(year_), exponent) / 10.0f));
    a = Truncate(static_cast<float>(a) * 1.2f);

    // The history figure is the one already scaled by the months, not the raw sum. Missing
    // opponents keep their place as NA, so the field positions stay fixed.
    if (report) {
        *report += FormatText("%lu&", {static_cast<unsigned long>(history)});
        *report += FormatText("%lu&", {static_cast<unsigned long>(year_)});
        for (int32_t index = 1; index <= 5; ++index) {
            if (const classCivilization* other = FindCivilization(index))
                *report += FormatText("%lu&", {static_cast<unsigned long>(other->QueryIntelligence())});
            else
                *report += "NA&";
        }
    }
    return a;
}
