// Relations between empires: contact, talks, war and peace, alliances and the end of an empire.
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/trade_route.h"
#include "game/rules/art_catalogue.h"
#include "game/rules/tech_type.h"

namespace {

constexpr const char* kTranslator = "UniversalTranslator";

// Tells whether the tech list contains a translator at all, by record name or shown name. Ids
// start at 1 and the highest is included; ids without a tech are skipped. A game without one has
// no greetings and no "cannot speak" messages.
int TranslatorExists() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return 0;
    for (int32_t i = 1; i <= galaxy->QueryHighestTechID(); ++i) {
        const classTechType* tech = galaxy->QueryTech(i);
        if (tech && (std::strcmp(tech->QueryRecordName(), kTranslator) == 0 ||
                     std::strcmp(tech->QueryName(), kTranslator) == 0))
            return 1;
    }
    return 0;
}

classCivilization* Find(int32_t index) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(index) : nullptr;
}

// The race number picks both picture and voice, padded to two digits: race 8 plays "Race08".
// Messages that belong to no place on the map pass -1 for x and y.
void PostRaceMessage(std::string text, int32_t race, int32_t x, int32_t y, int32_t forced) {
    EventMessage message;
    message.text = std::move(text);
    message.picture = art::Name(art::kMessageRaceImage, race);
    message.sound = FormatText("Race%02lu", {static_cast<unsigned long>(race)});
    message.x = x;
    message.y = y;
    message.forced = forced;
    PostEventMessage(std::move(message));
}

// Slots 13 and 17 are kept out of the minor-race contact tests.
bool IsCountedMinor(int32_t i) {
    return i >= 6 && i < kCivSlots && i != 13 && i != 17;
}

} // namespace

// Returns 1 when this empire knows the translator. The refusal message shows the other race's
// picture, and is left out when the tech list has no translator to find.
int32_t classCivilization::SpeakTo(int32_t civilization) {
    if (!TranslatorExists())
        return 0;
    if (HasTechNamed(kTranslator))
        return 1;
    PostRaceMessage(QueryGameText("Diplomacy", "CannotSpeak"), civilization, -1, -1, 0);
    return 0;
}

void classCivilization::MeetCivilization(int32_t civilization, int32_t x, int32_t y) {
    classCivilization* other = Find(civilization);
    if (civilization == index_ || civilization < 0 || civilization >= kCivSlots)
        return;
    // Both sides are set to 5 before any text is chosen, so the contact counts even when one of
    // the returns below leaves without a greeting.
    SetRelation(civilization, 5);
    if (other)
        other->SetRelation(index_, 5);
    if (!TranslatorExists())
        return;
    // A computer empire greets just the player. The player's own translator decides whether the
    // text is readable, while name and picture are those of this empire.
    if (index_ != 0) {
        if (civilization != 0 || !other)
            return;
        const char* key = other->HasTechNamed(kTranslator) ? "WelcomeMessage" : "WelcomeGarbled";
        PostRaceMessage(FormatText(QueryGameText("Diplomacy", key), {name_}), index_, x, y, 1);
        return;
    }
    if (!other)
        return;
    std::string text;
    if (!HasTechNamed(kTranslator)) {
        text = QueryGameText("Diplomacy", "WelcomeGarbled");
    } else if (civilization <= 5) {
        // Slots up to 5 have greetings by mood. The integer division groups alignments in steps of
        // 40: slot 1 with alignment 85 gives 85 / 40 = 2 and the key "1_WelcomeMessage_2".
        const std::string key = FormatText("%d_WelcomeMessage_%d",
                                           {static_cast<int>(civilization), static_cast<int>(other->alignment_ / 40)});
        text = FormatText(QueryGameText("Diplomacy", key.c_str()), {other->name_});
    } else {
        text = FormatText(QueryGameText("Diplomacy", "WelcomeMessage"), {other->name_});
    }
    PostRaceMessage(std::move(text), civilization, x, y, 1);
}

int32_t classCivilization::HasMinorContact() const {
    for (int32_t i = 6; i < kCivSlots; ++i) {
        if (IsCountedMinor(i) && relation_[i] != 0)
            return 1;
    }
    return 0;
}

// Not a plain query: CheckEliminated runs before the relation is looked at, so a minor race
// without people is eliminated here even if this empire never met it. A living race that was not
// met does not hold the answer at 0. The scan stops at the first living race in contact, leaving
// later slots unchecked.
int32_t classCivilization::AllMinorsGone() {
    for (int32_t i = 6; i < kCivSlots; ++i) {
        classCivilization* minor = IsCountedMinor(i) ? Find(i) : nullptr;
        if (minor && !minor->CheckEliminated() && relation_[i] != 0)
            return 0;
    }
    return 1;
}

// Acts when this side's code is 9 and then sets both sides to 7, whatever the other side held.
void classCivilization::BreakAlliance(int32_t civilization) {
    classCivilization* other = Find(civilization);
    if (!other || other->eliminated_ || relation_[civilization] != 9)
        return;
    SetRelation(civilization, 7);
    other->SetRelation(index_, 7);
}

namespace {
// The message dialog's action for the alliance question.
constexpr int32_t kHonorAllianceAction = 13;
} // namespace

// Returns 1 when a war begins. A war already running is refused, since a repeat would raise the
// victim's grudge again and overwrite the war months.
int32_t classCivilization::DeclareWar(int32_t civilization) {
    classCivilization* victim = Find(civilization);
    if (!victim || victim == this || victim->eliminated_ || relation_[civilization] == 1)
        return 0;
    classCivilization* player = Find(0);
    // The question is raised when a computer empire allied to the player attacks another computer
    // empire that the player is neither allied to nor fighting. The war below starts without
    // waiting for the answer.
    if (index_ != 0 && civilization != 0 && relation_[0] == 9 && player && player->relation_[civilization] < 9 &&
        player->relation_[civilization] != 1) {
        // The player is asked to honour the alliance: the question waits its turn with the
        // turn's other messages, and its answer declares the war or ends the alliance.
        allianceCallPending_ = civilization;
        EventMessage question;
        question.text = FormatText(QueryGameText("Diplomacy", "HumanHonorAlliance"), {name_, victim->name_});
        question.picture = art::Name(art::kMessageRaceImage, index_);
        question.action = kHonorAllianceAction;
        question.isQuestion = 1;
        question.ally = index_;
        question.enemy = civilization;
        QueueEventMessage(std::move(question));
    }
    classGalaxy* galaxy = QueryGalaxy();
    const int32_t elapsed = galaxy ? galaxy->QueryElapsedMonths() : 0;
    // The grudge must be worked out before the war months are overwritten below. A negative month
    // means the victim was the attacked side last time, which adds 0.25. Victims with intelligence
    // of 40 or less gain no grudge.
    if (victim->intelligence_ > 40) {
        if (victim->warMonth_[index_] < 0)
            victim->grudge_[index_] += 0.25f;
        if (std::abs(elapsed - victim->warMonth_[index_]) < 24)
            victim->grudge_[index_] += static_cast<float>(victim->intelligence_) / 100.0f;
    }
    // The sign records who started it: a war declared in month 12 is stored as 12 by the attacker
    // and -12 by the victim.
    warMonth_[civilization] = elapsed;
    victim->warMonth_[index_] = -elapsed;
    SetRelation(civilization, kRelationWar);
    victim->SetRelation(index_, kRelationWar);
    // Each empire holds its own routes, so both lists have to be cleared of the other side.
    CancelRoutesTouching(civilization, kCivTradeRoutes, 0);
    victim->CancelRoutesTouching(index_, kCivTradeRoutes, 0);
    return 1;
}

void classCivilization::MakePeace(int32_t civilization) {
    classCivilization* other = Find(civilization);
    if (civilization < 0 || civilization >= kCivSlots || civilization == index_)
        return;
    // This side's relation becomes 4 even when the other slot is empty. Ships and routes need both
    // empires and are handled in both directions.
    SetRelation(civilization, 4);
    if (!other)
        return;
    other->SetRelation(index_, 4);
    CancelShipsAimedAt(civilization);
    other->CancelShipsAimedAt(index_);
    ResumeRoutesTo(civilization);
    other->ResumeRoutesTo(index_);
}

void classCivilization::Eliminate() {
    if (civClass_ == kCivMonster)
        return;
    // Set before the clean-up, so that CheckEliminated answers from the flag and does not start a
    // second elimination.
    eliminated_ = 1;
    for (int32_t i = 0; i < QueryMaxTradeRoutes(); ++i)
        tradeRoutes_[i]->Cancel();
    classGalaxy* galaxy = QueryGalaxy();
    // Routes of the surviving empires that touch this one end as well, each list searched up to
    // its owner's own maximum.
    for (int32_t c = 0; galaxy && c < kCivSlots; ++c) {
        classCivilization* other = galaxy->FindCivilization(c);
        if (other && other != this && !other->eliminated_)
            other->CancelRoutesTouching(index_, other->QueryMaxTradeRoutes(), 1);
    }
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    // The loop asks for the successor of a ship just destroyed, so DestroyShip has to leave that
    // ship's place in the list readable.
    for (classStarship* ship = links.QueryFirstShip(); ship; ship = links.QueryNextShip(ship)) {
        if (links.QueryShipOwner(ship) == index_ && !links.IsShipDestroyed(ship))
            links.DestroyShip(ship, -1);
    }
}

// Asking can change the game: an empire whose population is 0 is eliminated on the spot. A monster
// without people also gets 1, but Eliminate turns it away, so its flag stays 0.
int32_t classCivilization::CheckEliminated() {
    if (eliminated_)
        return 1;
    if (population_ != 0)
        return 0;
    Eliminate();
    return 1;
}
