// The player's allies at war call him into their wars.
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"

namespace {

constexpr int32_t kPlayer = 0;
constexpr int32_t kShownMark = 37;
constexpr const char* kPicture = "gfx/event_alliancewar.pcx";

} // namespace

// Hands the text to the pop-up registered through SetRandomEventPopup when there is one; otherwise
// it is posted as an EventMessage for the player. A null picture or sound becomes an empty string
// on both paths.
void classGalaxy::ShowRandomEventMessage(const std::string& text, const char* picture, const char* sound,
                                         int32_t force) {
    if (RandomEventPopup popup = QueryRandomEventPopup()) {
        // The conditional binds last: the queue argument is 1 when force is set or a modal window
        // is open, and 0 when neither holds.
        popup(text.c_str(), picture ? picture : "", sound ? sound : "", force || IsModalWindowOpen() ? 1 : 0);
        return;
    }
    EventMessage message;
    message.text = text;
    message.picture = picture ? picture : "";
    message.sound = sound ? sound : "";
    message.forced = force;
    message.immediate = 1;
    PostEventMessage(std::move(message));
}

// An index outside the table answers 0, the same as a slot whose mark was cleared.
int32_t classGalaxy::QueryAlliesWarShown(int32_t civilization) const {
    return civilization >= 0 && civilization < kMaxCivilizations ? alliesWarShown_[civilization] : 0;
}

void classGalaxy::RunAllianceWarEvents(const RandomDraw& draw) {
    classCivilization* player = FindCivilization(kPlayer);
    if (!player)
        return;
    for (int32_t i = 1; i < kMaxCivilizations; ++i) {
        const classCivilization* ally = FindCivilization(i);
        if (!ally || ally->QueryEliminated() || ally->QueryRelation(kPlayer) != kRelationAlliance)
            continue;
        const int32_t e = ally->FindStrongestEnemy();
        const classCivilization* enemy = FindCivilization(e);
        // The draw stands last, so a random number is used up only when the enemy has passed the
        // other tests. A draw of 21 leaves 1 and goes on; 2 or 20 does not.
        if (!enemy || enemy->QueryClass() == kCivMonster || enemy->QueryRelation(kPlayer) == kRelationWar ||
            draw() % 20 != 1)
            continue;
        // War with the player was ruled out above, so this branch takes enemies that are neither
        // his foes nor his allies. The loop then goes on, and one call can bring several wars.
        if (enemy->QueryRelation(kPlayer) != kRelationAlliance) {
            ShowRandomEventMessage(FormatText(QueryGameText("EventScreen", "Allies_1"),
                                              {ally->QueryName(), enemy->QueryName(), ally->QueryName(),
                                               enemy->QueryName()}),
                                   kPicture, "", 0);
            player->DeclareWar(e);
        } else if (alliesWarShown_[e] != kShownMark) {
            ShowRandomEventMessage(
                FormatText(QueryGameText("EventScreen", "Allies_2"), {ally->QueryName(), enemy->QueryName()}),
                kPicture, "", 0);
            // The mark is filed under the enemy's index, not the ally's, so another ally fighting
            // the same enemy adds no second message.
            alliesWarShown_[e] = kShownMark;
        }
    }
}
