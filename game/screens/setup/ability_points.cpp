/*
 * Holds the rules for spending a fixed budget of points on abilities. Load fills the table from a
 * string lookup, and Find is the checked way into it that the other functions use. The choices
 * array belongs to the caller and holds one option index per ability, with -1 for none. No running
 * total is stored: the remainder is worked out afresh from the choices on each call.
 */
#include "game/screens/setup/ability_points.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/text_formatter.h"

namespace {

// Null or non-numeric text gives 0, and larger values stop at 1000, so "-3" reads as 0 and "5000"
// as 1000. The cap keeps the sum of costs in RemainingPoints far inside int32_t.
uint32_t ReadCount(const char* text) {
    if (!text)
        return 0;
    const long value = std::strtol(text, nullptr, 10);
    return value < 0 ? 0 : value > 1000 ? 1000 : static_cast<uint32_t>(value);
}

} // namespace

void AbilityTable::Load(Lookup lookup) {
    for (int32_t a = 0; a < kSetupAbilities; ++a) {
        for (int32_t o = 0; o < kAbilityOptions; ++o) {
            AbilityOption& option = options[a][o];
            // Emptied before the lookup, so loading a second time leaves nothing behind from the
            // earlier strings.
            option = AbilityOption{};
            const unsigned long ua = static_cast<unsigned long>(a), uo = static_cast<unsigned long>(o);
            const char* text = lookup(FormatText("A%lu_Option%luText", {ua, uo}).c_str());
            if (!text || !*text)
                continue;
            std::snprintf(option.text, sizeof option.text, "%s", text);
            option.bonus = ReadCount(lookup(FormatText("A%lu_Option%luBonus", {ua, uo}).c_str()));
            option.cost = ReadCount(lookup(FormatText("A%lu_Option%luCost", {ua, uo}).c_str()));
        }
    }
}

bool AbilityTable::Offered(int32_t ability) const {
    return ability >= 0 && ability < kSetupAbilities && options[ability][0].text[0] != '\0';
}

// Out-of-range indices give null just as an empty option does, so a choice of -1 can be passed in
// directly and costs nothing.
const AbilityOption* AbilityTable::Find(int32_t ability, int32_t option) const {
    if (ability < 0 || ability >= kSetupAbilities || option < 0 || option >= kAbilityOptions)
        return nullptr;
    const AbilityOption& found = options[ability][option];
    return found.text[0] ? &found : nullptr;
}

int32_t RemainingPoints(const AbilityTable& table, const int32_t choices[kSetupAbilities]) {
    int32_t remaining = kAbilityPointBudget;
    for (int32_t a = 0; a < kSetupAbilities; ++a)
        if (const AbilityOption* option = table.Find(a, choices[a]))
            remaining -= static_cast<int32_t>(option->cost);
    return remaining;
}

bool ClearWhenOverspent(const AbilityTable& table, int32_t choices[kSetupAbilities]) {
    if (RemainingPoints(table, choices) >= 0)
        return false;
    for (int32_t a = 0; a < kSetupAbilities; ++a)
        choices[a] = -1;
    return true;
}

ChoiceResult ChooseAbilityOption(const AbilityTable& table, int32_t choices[kSetupAbilities], int32_t ability,
                                 int32_t option) {
    const AbilityOption* wanted = table.Find(ability, option);
    if (!wanted)
        return ChoiceResult::kRefused;
    // Reading choices[ability] is within bounds here only because Find has already accepted the
    // ability above.
    const AbilityOption* current = table.Find(ability, choices[ability]);
    // With 3 points left and a current option costing 4, 7 are available: an option costing 6 can
    // replace it, one costing 8 is refused.
    const int32_t available = RemainingPoints(table, choices) + (current ? static_cast<int32_t>(current->cost) : 0);
    if (available < static_cast<int32_t>(wanted->cost))
        return ChoiceResult::kRefused;
    if (choices[ability] == option) {
        choices[ability] = -1;
        return ChoiceResult::kUnchosen;
    }
    choices[ability] = option;
    return ChoiceResult::kChosen;
}
