/*
 * Carries the two sets of setup choices between their structs and the profile's setup section.
 * Reading goes field by field over what the struct already holds, and those values serve as the
 * fallbacks for missing keys, apart from the opponents' on switches. Limits are applied after the
 * query, so a fallback is held to them just like a stored value. Writing uses the same key names
 * as reading and fills only the profile object; putting it on disk takes a separate Save by the
 * caller.
 */
#include "game/screens/setup/setup_choices.h"

#include <string>

#include "engine/core/text_formatter.h"
#include "platform/profile.h"

namespace {

// The sign is tested before the cast: -3 as an unsigned number would be 4294967293 and end at the
// maximum instead of at 0. With a maximum of 5, a stored 99 gives 5.
uint32_t ReadClamped(const platform::Profile& profile, const char* key, uint32_t fallback, uint32_t maximum) {
    const int32_t value = profile.QueryInt(kSetupSection, key, static_cast<int32_t>(fallback));
    if (value < 0)
        return 0;
    return static_cast<uint32_t>(value) > maximum ? maximum : static_cast<uint32_t>(value);
}

void ReadName(const platform::Profile& profile, const char* key, char* name) {
    // The name is both the default and the buffer that gets written, so the default is copied out
    // first.
    const std::string fallback = name;
    profile.QueryString(kSetupSection, key, fallback, name, kSetupNameSize);
}

void WriteNumber(platform::Profile& profile, const std::string& key, uint32_t value) {
    profile.SetString(kSetupSection, key, std::to_string(value));
}

// The index is widened to unsigned long to match the %lu in the formats: "AbilityOption%lu" with 3
// gives "AbilityOption3".
std::string Key(const char* format, int32_t index) {
    return FormatText(format, {static_cast<unsigned long>(index)});
}

} // namespace

void ReadPlayerChoices(const platform::Profile& profile, PlayerChoices* choices) {
    ReadName(profile, "PlayerName", choices->leaderName);
    ReadName(profile, "PlayerEmpire", choices->empireName);
    choices->habitablePlanets =
        ReadClamped(profile, "HabitablePlanets", choices->habitablePlanets, kMaxHabitablePlanets);
    choices->galaxySize = ReadClamped(profile, "GalaxySize", choices->galaxySize, kMaxGalaxySize);
    choices->starDensity = ReadClamped(profile, "StarDensity", choices->starDensity, kMaxStarDensity);
    const int32_t party = profile.QueryInt(kSetupSection, "PoliticalParty", static_cast<int32_t>(choices->party));
    // A negative id becomes 0, but there is no upper limit here, so whoever uses the party must
    // cope with an id that no party has.
    choices->party = party < 0 ? 0 : static_cast<uint32_t>(party);
    for (int32_t a = 0; a < kSetupAbilities; ++a) {
        // -1 is written in its unsigned form, so only 0..3 count as a choice.
        const int32_t option = profile.QueryInt(kSetupSection, Key("AbilityOption%lu", a), choices->abilityOption[a]);
        choices->abilityOption[a] = option >= 0 && option < kAbilityOptions ? option : -1;
    }
    // The maximum of 1 turns any larger number into a plain "on". Entry 3 is neither read nor
    // written and keeps the value it had.
    choices->victory[0] = ReadClamped(profile, "AllowCulturalVictory", choices->victory[0], 1);
    choices->victory[2] = ReadClamped(profile, "AllowAllianceVictory", choices->victory[2], 1);
    choices->victory[1] = ReadClamped(profile, "AllowTechVictory", choices->victory[1], 1);
    choices->tutorial = ReadClamped(profile, "TutorialMode", choices->tutorial, 1);
}

void WritePlayerChoices(platform::Profile& profile, const PlayerChoices& choices) {
    profile.SetString(kSetupSection, "PlayerName", choices.leaderName);
    profile.SetString(kSetupSection, "PlayerEmpire", choices.empireName);
    WriteNumber(profile, "HabitablePlanets", choices.habitablePlanets);
    WriteNumber(profile, "GalaxySize", choices.galaxySize);
    WriteNumber(profile, "StarDensity", choices.starDensity);
    WriteNumber(profile, "PoliticalParty", choices.party);
    // An ability without a choice goes out as 4294967295; reading finds that outside 0..3 and
    // makes it -1 again.
    for (int32_t a = 0; a < kSetupAbilities; ++a)
        WriteNumber(profile, Key("AbilityOption%lu", a), static_cast<uint32_t>(choices.abilityOption[a]));
    WriteNumber(profile, "AllowCulturalVictory", choices.victory[0]);
    WriteNumber(profile, "AllowAllianceVictory", choices.victory[2]);
    WriteNumber(profile, "AllowTechVictory", choices.victory[1]);
    WriteNumber(profile, "TutorialMode", choices.tutorial);
}

void ReadOpponentChoices(const platform::Profile& profile, OpponentChoices* choices) {
    bool anyOn = false;
    for (int32_t n = 0; n < kSetupOpponents; ++n) {
        // The string made by Key lives until the end of the statement, which covers the call; its
        // pointer must not be kept longer.
        ReadName(profile, Key("EnemyLeader%lu", n).c_str(), choices->leaderName[n]);
        ReadName(profile, Key("EnemyEmpire%lu", n).c_str(), choices->empireName[n]);
        choices->intelligence[n] =
            ReadClamped(profile, Key("EnemyIntelligence%lu", n).c_str(), choices->intelligence[n], kMaxIntelligence);
        choices->alignment[n] =
            ReadClamped(profile, Key("EnemyAlignment%lu", n).c_str(), choices->alignment[n], kMaxAlignment);
        // The fallback is a fixed 1, not the struct's own value, and any number but 0 counts as
        // on, a negative one too.
        choices->enabled[n] = profile.QueryInt(kSetupSection, Key("EnableEnemy%lu", n), 1) == 0 ? 0 : 1;
        anyOn = anyOn || choices->enabled[n];
    }
    if (!anyOn)
        choices->enabled[0] = 1;
}

void WriteOpponentChoices(platform::Profile& profile, const OpponentChoices& choices) {
    for (int32_t n = 0; n < kSetupOpponents; ++n) {
        profile.SetString(kSetupSection, Key("EnemyLeader%lu", n), choices.leaderName[n]);
        profile.SetString(kSetupSection, Key("EnemyEmpire%lu", n), choices.empireName[n]);
        WriteNumber(profile, Key("EnemyIntelligence%lu", n), choices.intelligence[n]);
        WriteNumber(profile, Key("EnemyAlignment%lu", n), choices.alignment[n]);
        WriteNumber(profile, Key("EnableEnemy%lu", n), choices.enabled[n]);
    }
}
