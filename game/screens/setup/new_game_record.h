#pragma once
// Fills the record of a new game from the setup screens' choices: the player's part when the
// player setup is done, the opponents' part and the advantage level just before the game starts.
#include <cstdint>

#include "game/screens/setup/ability_points.h"
#include "game/screens/setup/setup_choices.h"
#include "game/world/new_game_setup.h"

// The one record that the setup screens fill and the new game is made from.
NewGameSetup& QueryNewGameSetup();

// `party` is the id of the party chosen in the list.
void ApplyPlayerChoices(const PlayerChoices& choices, const AbilityTable& abilities, int32_t party,
                        NewGameSetup* setup);

// 1 (five opponents at the top level) to 10 (no or only the simplest opponents).
int32_t AdvantageLevel(const OpponentChoices& choices);
// The weight of an intelligence level 0..7 (a level above 7 counts as 7).
int32_t IntelligenceWeight(uint32_t level);
// The alignment value 0..99 drawn for an alignment choice 0 (good) to 4 (evil); `draw` gives a
// non-negative random number.
int32_t DrawAlignment(uint32_t choice, int32_t (*draw)());
// Writes every opponent slot (an opponent switched off keeps its names and values with present 0)
// and the advantage level; the alignments are drawn with `draw`.
void ApplyOpponentChoices(const OpponentChoices& choices, int32_t (*draw)(), NewGameSetup* setup);
