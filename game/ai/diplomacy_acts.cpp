/*
 * Shared steps for diplomacy between civilizations: changing relations, starting and ending wars,
 * and telling the player about it. The acts change the civilizations first and then write a trace
 * with the reason given by the caller. The message helpers choose texts, pictures and sounds by
 * civilization index, with a fallback for those without their own. News gained by espionage is
 * posted only if the player spies on the civilization concerned.
 */
#include "game/ai/diplomacy_acts.h"

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "game/ai/diplomacy_trace.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/rules/art_catalogue.h"

namespace diplomacy {

namespace {

// key is a base name: WarMessageText looks it up as it stands or with "_good" appended.
struct RaceWar {
    const char* key;
    const char* picture;
};
// The five major races' own war texts and portraits, by civilization index 1..5.
constexpr RaceWar kRaceWars[] = {
    {"WarMessage_vorlash", "gfx/race_vorlash.pcx"},   {"WarMessage_selvarin", "gfx/race_selvarin.pcx"},
    {"WarMessage_quorin", "gfx/race_quorin.pcx"},     {"WarMessage_brelith", "gfx/race_brelith.pcx"},
    {"WarMessage_zek", "gfx/race_zek.pcx"},
};

std::string Names(const classCivilization& a, const classCivilization& b) {
    return std::string(a.QueryName()) + " and " + b.QueryName();
}

} // namespace

// Sorts an alignment into three classes: up to 34 gives 1, 35 to 65 gives 50, and 66 or more gives
// 99.
int32_t AlignmentClass(int32_t alignment) {
    return alignment <= 34 ? 1 : alignment <= 65 ? 50 : 99;
}

// Null when there is no galaxy or no player in it, so callers check the result.
classCivilization* Player() {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(kPlayer) : nullptr;
}

int PlayerKnowsTranslator() {
    const classCivilization* player = Player();
    return player && player->HasTechNamed(kTranslator) ? 1 : 0;
}

int IsPlayer(const classCivilization& civ) {
    return civ.QueryIndex() == kPlayer ? 1 : 0;
}

// Changes self's view of the other and leaves the other's view alone, unless the other is the
// player, whose relation moves along by the same steps. StepBoth moves both in any case.
void StepOwn(classCivilization& self, classCivilization& other, int32_t steps) {
    self.StepRelation(other.QueryIndex(), steps);
    if (IsPlayer(other))
        other.StepRelation(self.QueryIndex(), steps);
}

void StepBoth(classCivilization& self, classCivilization& other, int32_t steps) {
    self.StepRelation(other.QueryIndex(), steps);
    other.StepRelation(self.QueryIndex(), steps);
}

void SetBoth(classCivilization& self, classCivilization& other, int32_t code) {
    self.SetRelation(other.QueryIndex(), code);
    other.SetRelation(self.QueryIndex(), code);
}

// Returns 1 and writes the trace only if the civilization accepts the declaration, so a refused
// war leaves no entry.
int DeclareWar(classCivilization& self, classCivilization& other, const char* why) {
    if (!self.DeclareWar(other.QueryIndex()))
        return 0;
    TraceDiplomacy(std::string(self.QueryName()) + " declares war on " + other.QueryName() + " (" + why + ")");
    return 1;
}

// Returns 1 only if this step ended in a declared war. When the step reaches war, both relations
// are first set to 2, so the declaration starts from the same code on both sides instead of from a
// war already entered on one.
int MoveTowardWar(classCivilization& self, classCivilization& other, const char* why) {
    StepOwn(self, other, -1);
    if (self.QueryRelation(other.QueryIndex()) != kRelationWar)
        return 0;
    SetBoth(self, other, 2);
    return DeclareWar(self, other, why);
}

void MakePeace(classCivilization& self, classCivilization& other, const char* why) {
    self.MakePeace(other.QueryIndex());
    TraceDiplomacy(Names(self, other) + " make peace (" + why + ")");
}

void FormAlliance(classCivilization& self, classCivilization& other, const char* why) {
    SetBoth(self, other, kRelationAlliance);
    TraceDiplomacy(Names(self, other) + " form an alliance (" + why + ")");
}

// The request is posted first; if it is not taken, nothing is logged or traced.
void AskPlayerToTalk(classCivilization& self, int32_t mode, const char* about, int32_t subjectSerial) {
    if (!PostPendingTalk(self.QueryIndex(), mode, subjectSerial))
        return;
    DebugMessageF("Talks: the %s wait to talk with the player about %s (talk mode %d)", self.QueryName(), about,
                  static_cast<int>(mode));
    TraceDiplomacy(std::string(self.QueryName()) + " asks the player to talk: " + about);
}

void PostMessage(const std::string& picture, const std::string& text, const std::string& sound) {
    PostEventMessage(picture.c_str(), text.c_str(), sound.c_str(), -1, -1, 1, 0);
}

std::string RacePicture(int32_t index) {
    return art::Name(art::kMessageRaceImage, index);
}

// Pads the index to two digits: 3 gives "Race03".
std::string RaceSound(int32_t index) {
    return FormatText("Race%02lu", {static_cast<unsigned long>(index)});
}

std::string DiplomacyText(const char* key) {
    return QueryGameText("Diplomacy", key);
}

// Indexes 1 to 5 have their own texts, found at index - 1: index 3 with good set uses
// "WarMessage_quorin_good". For other indexes the general text is used and good has no effect.
std::string WarMessageText(const classCivilization& declarer, int good) {
    const int32_t index = declarer.QueryIndex();
    std::string race;
    if (index >= 1 && index <= 5)
        race = DiplomacyText((std::string(kRaceWars[index - 1].key) + (good ? "_good" : "")).c_str());
    else
        race = DiplomacyText("WarMessage");
    const std::string header = FormatText(DiplomacyText("WarMessage_Header").c_str(), {declarer.QueryName()});
    return header + ": \n" + race;
}

std::string WarMessagePicture(int32_t index) {
    return index >= 1 && index <= 5 ? std::string(kRaceWars[index - 1].picture) : RacePicture(index);
}

// Any espionage points other than 0 count as spying.
int PlayerSpiesOn(int32_t spied) {
    const classCivilization* player = Player();
    return player && player->QueryEspionagePoints(spied) != 0 ? 1 : 0;
}

// What matters is whether the player spies on self; spying on the other alone brings no news, so
// the order of the two arguments counts.
void PostEspionageNews(const classCivilization& self, const classCivilization& other, const char* key,
                       const char* sound) {
    if (!PlayerSpiesOn(self.QueryIndex()))
        return;
    PostMessage("gfx/intel.pcx", FormatText(DiplomacyText(key).c_str(), {self.QueryName(), other.QueryName()}), sound);
}

} // namespace diplomacy
