#pragma once
// The empire's ability points before a game: 28 abilities with up to four options each (a text, a
// bonus and a cost), at most one option chosen per ability, and 10 points to spend.
#include <cstdint>

#include "game/screens/setup/setup_choices.h"

inline constexpr int32_t kAbilityPointBudget = 10;
inline constexpr int32_t kAbilityOptionTextSize = 50;

struct AbilityOption {
    char text[kAbilityOptionTextSize] = {};
    uint32_t bonus = 0;
    uint32_t cost = 0;
};

struct AbilityTable {
    AbilityOption options[kSetupAbilities][kAbilityOptions];

    // A string of the table's book by key, or null when it has none.
    using Lookup = const char* (*)(const char* key);
    // Fills the table from "A<a>_Option<o>Text", "...Bonus" and "...Cost"; numbers are decimal and
    // a negative one counts as 0. Options without a text stay empty.
    void Load(Lookup lookup);
    // True when the ability's first option has a text (only those are offered).
    bool Offered(int32_t ability) const;
    const AbilityOption* Find(int32_t ability, int32_t option) const;
};

// The budget less the costs of the chosen options (may be below 0 for choices read from a file).
int32_t RemainingPoints(const AbilityTable& table, const int32_t choices[kSetupAbilities]);
// Clears every choice when the chosen options cost more than the budget; true when it did.
bool ClearWhenOverspent(const AbilityTable& table, int32_t choices[kSetupAbilities]);

enum class ChoiceResult { kRefused, kChosen, kUnchosen };
// Chooses option `option` of `ability`, the cost of the ability's current option refunded first;
// choosing the current option again unchooses it. Refused when the points do not reach, or the
// option does not exist.
ChoiceResult ChooseAbilityOption(const AbilityTable& table, int32_t choices[kSetupAbilities], int32_t ability,
                                 int32_t option);
