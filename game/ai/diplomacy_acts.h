#pragma once
// The deeds the computer players' diplomacy steps share: relation steps on both sides, wars,
// peace, alliances, talks asked of the player and the messages that tell the player. Each deed is
// written to the diplomacy trace.
#include <cstdint>
#include <string>

#include "game/ai/trade_table.h"
#include "game/empire/pending_talks.h"

class classCivilization;
class classGalaxy;

namespace diplomacy {

inline constexpr int32_t kPlayer = 0;
inline constexpr const char* kTranslator = "UniversalTranslator";

// Alignment classes: evil (1) up to 34, neutral (50) up to 65, good (99) from 66.
int32_t AlignmentClass(int32_t alignment);
classCivilization* Player();
int PlayerKnowsTranslator();
int IsPlayer(const classCivilization& civ);

// `self`'s relation toward `other` moves by `steps`; when the other is the player, the player's
// toward `self` moves with it.
void StepOwn(classCivilization& self, classCivilization& other, int32_t steps);
// Both relations move by `steps`.
void StepBoth(classCivilization& self, classCivilization& other, int32_t steps);
// Both relations set to `code`.
void SetBoth(classCivilization& self, classCivilization& other, int32_t code);

// War declared by `self` on `other` (traced with the reason); 1 when it was declared.
int DeclareWar(classCivilization& self, classCivilization& other, const char* why);
// The common ending of the war decisions: the relation falls by one step (the player's with it)
// and, when it reaches 1, war is declared from 2 so the declaration counts. 1 on war.
int MoveTowardWar(classCivilization& self, classCivilization& other, const char* why);
void MakePeace(classCivilization& self, classCivilization& other, const char* why);
void FormAlliance(classCivilization& self, classCivilization& other, const char* why);
// Leaves a talk for the player in the pending-talk table (a talk mode of the bargaining table) and
// logs it.
void AskPlayerToTalk(classCivilization& self, int32_t mode, const char* about, int32_t subjectSerial = -1);

// A message for the player, queued: a text of the "Diplomacy" book (already formatted).
void PostMessage(const std::string& picture, const std::string& text, const std::string& sound);
// "gfx/Message_RaceImage%02lu.pcx" and "Race%02lu" of a civilization index.
std::string RacePicture(int32_t index);
std::string RaceSound(int32_t index);
// A "Diplomacy" text with the names (or numbers) filled in through the checked formatter.
std::string DiplomacyText(const char* key);
// The declaring empire's war message ("WarMessage_Header" and the race's text), the "good"
// variants of the alignment step when `good` is set.
std::string WarMessageText(const classCivilization& declarer, int good);
std::string WarMessagePicture(int32_t index);
// The player's espionage on `spied` shows him what happens between computer empires.
int PlayerSpiesOn(int32_t spied);
// "Espionage_WarStart", "Espionage_WarEnd", "Espionage_WarEnd2" with both names, when the
// player's spies watch `self`.
void PostEspionageNews(const classCivilization& self, const classCivilization& other, const char* key,
                       const char* sound);

} // namespace diplomacy
