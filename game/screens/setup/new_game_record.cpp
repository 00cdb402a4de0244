/*
 * Turns the choices made on the setup screens into the plain numbers of the new game's record.
 * ApplyPlayerChoices has to run before ApplyOpponentChoices: it sets the advantage level to 0, and
 * the opponents' pass then computes the real one. Galaxy sizes and intelligence levels above their
 * maximum are capped, and unknown alignments get a fixed middle value.
 */
#include "game/screens/setup/new_game_record.h"

#include <cstdio>

namespace {

constexpr int32_t kIntelligenceWeights[kMaxIntelligence + 1] = {10, 20, 32, 46, 55, 61, 80, 120};
// The new game's habitable-planets value for each step of the setting.
constexpr int32_t kHabitableStep = 15;

// Cuts a longer name to kSetupNameSize - 1 characters plus the terminator; the "%s" keeps percent
// signs in a name literal.
void CopyName(char* to, const char* from) {
    std::snprintf(to, kSetupNameSize, "%s", from);
}

} // namespace

NewGameSetup& QueryNewGameSetup() {
    static NewGameSetup setup;
    return setup;
}

void ApplyPlayerChoices(const PlayerChoices& choices, const AbilityTable& abilities, int32_t party,
                        NewGameSetup* setup) {
    CopyName(setup->leaderName, choices.leaderName);
    CopyName(setup->empireName, choices.empireName);
    setup->politicalParty = party;
    setup->advantageLevel = 0;
    setup->galaxySize = static_cast<int32_t>(choices.galaxySize > kMaxGalaxySize ? kMaxGalaxySize : choices.galaxySize);
    setup->habitablePlanets = static_cast<int32_t>(choices.habitablePlanets) * kHabitableStep;
    setup->starDensity = static_cast<int32_t>(choices.starDensity);
    for (int32_t i = 0; i < 4; ++i)
        setup->victorySwitches[i] = static_cast<int32_t>(choices.victory[i]);
    setup->tutorialMode = static_cast<int32_t>(choices.tutorial);
    for (int32_t a = 0; a < kSetupAbilities; ++a) {
        // Find may return null, and the ability then gets bonus 0.
        const AbilityOption* option = abilities.Find(a, choices.abilityOption[a]);
        setup->abilities[a] = option ? static_cast<int32_t>(option->bonus) : 0;
    }
}

int32_t IntelligenceWeight(uint32_t level) {
    return kIntelligenceWeights[level > kMaxIntelligence ? kMaxIntelligence : level];
}

int32_t AdvantageLevel(const OpponentChoices& choices) {
    int32_t sum = 0;
    for (int32_t n = 0; n < kSetupOpponents; ++n)
        if (choices.enabled[n])
            sum += static_cast<int32_t>(choices.intelligence[n] > kMaxIntelligence ? kMaxIntelligence
                                                                                   : choices.intelligence[n]);
    // Integer division drops the remainder: a sum of 0 gives 10, a sum of 1 gives 390 / 40 = 9, a
    // sum of 35 gives 50 / 40 = 1.
    const int32_t level = (40 - sum) * 10 / 40;
    return level < 1 ? 1 : level;
}

// Choices 1 and 2 overlap from 50 to 59; a choice above 4 gives 50 without calling draw.
int32_t DrawAlignment(uint32_t choice, int32_t (*draw)()) {
    switch (choice) {
    case 0:
        return 90 + draw() % 10;
    case 1:
        return 50 + draw() % 40;
    case 2:
        return 40 + draw() % 20;
    case 3:
        return 10 + draw() % 30;
    case 4:
        return draw() % 10;
    default:
        return 50;
    }
}

void ApplyOpponentChoices(const OpponentChoices& choices, int32_t (*draw)(), NewGameSetup* setup) {
    for (int32_t n = 0; n < kSetupOpponents; ++n) {
        CopyName(setup->opponentEmpireNames[n], choices.empireName[n]);
        CopyName(setup->opponentLeaderNames[n], choices.leaderName[n]);
        setup->opponentPresent[n] = choices.enabled[n] ? 1 : 0;
        // Drawn for switched-off slots too, so enabling an opponent does not shift the later
        // slots' draws.
        setup->opponentAlignment[n] = DrawAlignment(choices.alignment[n], draw);
        setup->opponentIntelligence[n] = IntelligenceWeight(choices.intelligence[n]);
    }
    setup->advantageLevel = AdvantageLevel(choices);
}
