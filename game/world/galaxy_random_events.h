#pragma once
// The scripted galaxy events rolled at the end of every turn: abilities drift, empires quarrel,
// discoveries are made once a game, the economy and the public mood swing on and off. Most
// events, once they fire, end the roll for that turn.
#include <cstdint>

#include "game/empire/random_draw.h"

class classGalaxy;

inline constexpr int32_t kRandomEventRows = 35;
// Most ships one event hands out.
inline constexpr int32_t kMostEventShips = 20;

void RunRandomEvents(classGalaxy& galaxy, const RandomDraw& draw = GameRandom());
// Catalogue row 1..35 alone; 1 when it ends the roll. Rows that are not scripted go on (0).
int RunRandomEventRow(classGalaxy& galaxy, int32_t row, const RandomDraw& draw);
