// What a tactic costs the conquered star: planet quality, improvements and influence, and the
// report of it when the player took part.
#include <algorithm>
#include <string>

#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/planet.h"
#include "game/map/ground_combat.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/inv_tactic_type.h"

namespace {

constexpr int32_t kPlayer = 0;
constexpr const char* kBook = "InvasionScreen";
constexpr const char* kReportPicture = "Gfx\\Msg_Graveyard.pcx";

void AppendLine(std::string* text, const std::string& line) {
    *text += " \n- ";
    *text += line;
}

} // namespace

// Applies up to three independent penalties, each switched on by a maximum above 0, and then
// reports them if the player was involved. The star is changed whoever fights; only the message
// depends on the player.
void GroundCombat::ApplyTacticPenalties() {
    if (!tactic_ || !star_)
        return;
    bool ran = false;
    uint32_t qualityPercent = 0, influencePercent = 0;
    int64_t qualityTally = 0, influenceRemoved = 0;
    int32_t destroyed = 0;

    if (tactic_->qualityPenaltyMax > 0) {
        ran = true;
        // Drawn once, so all planets of the star lose the same percentage.
        qualityPercent = DrawPercent(tactic_->qualityPenaltyMin, tactic_->qualityPenaltyMax);
        for (int32_t i = 0; i < classStar::kPlanetSlots; ++i) {
            classPlanet* planet = star_->QueryPlanet(i);
            if (!planet)
                continue;
            const uint32_t quality = static_cast<uint32_t>(std::max(planet->QueryBaseQuality(), 0));
            // The loss is rounded down: quality 17 at 20 percent loses 3 and keeps 14, while
            // quality 4 loses nothing. The 64-bit product cannot overflow.
            const uint32_t reduced = quality - static_cast<uint32_t>(uint64_t(quality) * qualityPercent / 100);
            // A planet never drops below 1, not even at 100 percent.
            planet->SetQuality(reduced < 1 ? 1 : static_cast<int32_t>(reduced));
            qualityTally += uint64_t(reduced) * qualityPercent / 100;
        }
    }
    if (tactic_->improvementPenaltyMax > 0) {
        ran = true;
        // One draw serves all planets and is capped at 100 when passed on.
        const uint32_t q = DrawPercent(tactic_->improvementPenaltyMin, tactic_->improvementPenaltyMax);
        for (int32_t i = 0; i < classStar::kPlanetSlots; ++i)
            if (classPlanet* planet = star_->QueryPlanet(i))
                destroyed += planet->DestroyImprovements(static_cast<int32_t>(std::min<uint32_t>(q, 100)));
    }
    if (tactic_->influencePenaltyMax > 0) {
        ran = true;
        // Capped at 99 so that a positive influence is never wiped out completely: 1000 at 25
        // percent leaves 750, and at the cap 10.
        influencePercent =
            std::min<uint32_t>(DrawPercent(tactic_->influencePenaltyMin, tactic_->influencePenaltyMax), 99);
        // Held in 64 bits because influence times percent could exceed int32.
        const int64_t influence = star_->QueryInfluenceBase();
        influenceRemoved = influence * influencePercent / 100;
        star_->SetInfluenceBase(static_cast<int32_t>(influence - influenceRemoved));
    }

    const int32_t attacker = ship_ ? ship_->QueryOwner() : -1;
    const int32_t defender = defendingCiv_ ? defendingCiv_->QueryIndex() : -1;
    // Fights between computer players end here, with the penalties already in place but no
    // message.
    if (attacker != kPlayer && defender != kPlayer)
        return;
    // A penalty can run and still change nothing, for instance on a star without improvements; no
    // message is posted then.
    if (!ran || (qualityTally == 0 && destroyed == 0 && influenceRemoved == 0))
        return;
    // Only the player's own attack names the star as well as the tactic.
    std::string text =
        attacker == kPlayer
            ? FormatText(QueryGameText(kBook, "OurTacticsSummary"), {tactic_->displayName, star_->QueryName()})
            : FormatText(QueryGameText(kBook, "TheirTacticsSummary"), {tactic_->displayName});
    // Shows the percentage drawn; the tally only decides whether the line appears.
    if (qualityTally != 0)
        AppendLine(&text, FormatText(QueryGameText(kBook, "PlanetQualOverview"), {int32_t(qualityPercent)}));
    if (destroyed != 0)
        AppendLine(&text, FormatText(QueryGameText(kBook, "ImprovementsOverview"), {destroyed}));
    if (influenceRemoved != 0)
        AppendLine(&text,
                   FormatText(QueryGameText("InfluenceScreen", "PlanetQualOverview"), {int32_t(influencePercent)}));
    PostEventMessage(kReportPicture, text.c_str(), nullptr, -1, -1, 1, -1);
}
