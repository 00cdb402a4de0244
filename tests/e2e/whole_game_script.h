#pragma once
// The whole game as a player plays it, in the screens' own coordinates (the centres of the
// controls in the forged layouts): the opening menu, New Game with a small galaxy and one
// opponent, the game screen, a colony founded from the colony ship's orbit, a project and a
// research topic chosen, the game saved and loaded again; then the game played on to its end, the
// end screen and the opening menu again. Headless and on the real window alike.
#include "player_script.h"

namespace e2e {

// From the opening menu to the loaded game's screen (shots "01_menu" to "12_loaded").
PlayerScript WholeGameFirstHalf();
// The loaded game played on for `turns` turns: the survey ship sent to survey on its own (the
// key A), each turn ended with Enter and the messages of the turn closed with their Done button
// (shots "14_survey", "15_played").
PlayerScript PlayOn(int turns);
// From the opening menu: the save `name` (the newest) loaded through the load window, the turn
// ended, and the game's end followed through the end screen and the score window back to the
// opening menu (shots "20_won_loaded" to "23_menu_after_the_end").
PlayerScript LoadAndPlayToTheEnd(const std::string& name);
// From the game: the options menu's Main Menu, then the opening menu's Quit.
PlayerScript QuitThroughTheMenu();

// From the opening menu: the save `name` (the newest) loaded through the load window, until the
// game screen shows its date.
PlayerScript LoadThroughTheMenu(const std::string& name);
// `turns` turns ended with Enter, the messages they bring closed with their Done button.
PlayerScript EndTurns(int turns);
// The same with one Enter a turn: the ships on auto-pilot spend their moves before the turn ends
// (a second Enter while they move ends it at once).
PlayerScript EndTurnsAfterTheMoves(int turns);
// From the game: saved from the options menu as `name`, then the menu's Main Menu and the
// opening menu's Quit.
PlayerScript SaveAndQuit(const std::string& name);
// The focused entry cleared from its end and `word` typed into it.
void TypeOver(PlayerScript& s, const std::string& word);

// The game folder's `files` with a small game that the galaxy tool played for a turn and saved
// as "Won" with the player allied with every empire (its own option), listed by the load window
// as the newest save; empty when the tool made no game.
FolderFiles AlliedGameFiles(const FolderFiles& files);

} // namespace e2e
