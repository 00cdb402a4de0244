#pragma once
// Where ship battles draw their random numbers, and who hears what happened in them. Battles draw
// from the game's generator unless a caller (a test, the headless tool) hands in a source of its
// own; a watcher, when set, gets one line of text for every roll, loss and tally.
#include <cstdint>
#include <functional>
#include <string>

#include "game/empire/random_draw.h"

// An empty source puts the game's generator back.
void SetBattleDraw(RandomDraw draw);
// 0..kRandomMax.
int32_t DrawForBattle();

using BattleWatcher = std::function<void(const std::string& line)>;
// An empty watcher stops the lines.
void SetBattleWatcher(BattleWatcher watcher);
int IsBattleWatched();
// Formats one line for the watcher; nothing when there is none.
void TellBattle(const char* format, ...) __attribute__((format(printf, 1, 2)));
