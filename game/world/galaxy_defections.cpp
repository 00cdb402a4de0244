/*
 * Compares, star by star, the owner's hold on a sector with the influence of the civilization that
 * dominates it, and lets stars slip away in two stages. CheckDefections walks the star slots,
 * CheckStar weighs OwnHold against the rival and draws on the gap between them, and Post queues
 * the news. The warned mark on the star is the only state carried between runs: one run sets it,
 * and a later run may then change the owner. Changes that touch the player are collected so that
 * the fog is rebuilt once, after the loop.
 */
#include "game/world/galaxy_defections.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/map/star.h"

namespace {

constexpr int32_t kPlayer = 0;
constexpr int32_t kFirstDefectionYear = 2180;
constexpr int32_t kMajorEmpires = 6;
constexpr int32_t kInfluenceAbility = 9;
constexpr int32_t kWarningGap = 250;
constexpr int32_t kDefectionGap = 400;
constexpr const char* kPicture = "gfx/Message_RobotNeutral.pcx";

// The message dialog's action that, on closing, shows the planet screen on a star that joined
// the player.
constexpr int32_t kShowDefectedStarAction = 15;

void Post(std::string text, const char* picture, const char* sound, const classStar& star, int32_t slot = -1) {
    EventMessage message;
    // The default slot of -1 leaves the message's action and star at their initial values, so
    // closing it opens nothing.
    if (slot >= 0) {
        message.action = kShowDefectedStarAction;
        message.star = slot;
    }
    message.text = std::move(text);
    message.picture = picture;
    message.sound = sound;
    message.x = star.QueryStarX() / 64;
    message.y = star.QueryStarY() / 64;
    PostEventMessage(std::move(message));
}

// The owner's hold on the sector; a major empire's is scaled by how its influence ability
// compares with the rival's.
int32_t OwnHold(const classGalaxy& galaxy, classStar& star, int32_t owner, int32_t rival) {
    const int32_t x = star.QuerySectorX();
    const int32_t y = star.QuerySectorY();
    int32_t own = int32_t(galaxy.QuerySectorInfluence(x, y, owner)) + star.CalcInfluence() + star.CalcLoyalty();
    const classCivilization* o = galaxy.FindCivilization(owner);
    const classCivilization* d = galaxy.FindCivilization(rival);
    if (owner < kMajorEmpires && o && d) {
        // The 10 added on both sides keeps the divisor above zero for a rival with ability 0.
        // Abilities of 1000 and 0 give 1010 / 10 = 101, which the clamp cuts to 1.2.
        double ratio = double(o->QueryAbility(kInfluenceAbility) + 10) / double(d->QueryAbility(kInfluenceAbility) + 10);
        ratio = std::clamp(ratio, 0.95, 1.2);
        // The ratio is an exponent, so a hold of 511 becomes about 1778 at 1.2 and about 374 at
        // 0.95. Negative holds are raised to 0 first, since pow of a negative base with a
        // fractional exponent is not a number.
        own = int32_t(std::pow(double(std::max(own, 0)), ratio));
    }
    return own;
}

// 1 when the star went over to the rival.
int CheckStar(classGalaxy& galaxy, classStar& star, int32_t slot, const RandomDraw& draw) {
    const int32_t owner = star.QueryOwner();
    const int32_t rival = galaxy.QuerySectorOwner(star.QuerySectorX(), star.QuerySectorY());
    if (owner < 0 || owner == rival || rival < 0 || rival >= kMaxCivilizations)
        return 0;
    const int32_t other = int32_t(galaxy.QuerySectorInfluence(star.QuerySectorX(), star.QuerySectorY(), rival));
    const int32_t own = OwnHold(galaxy, star, owner, rival);
    if (own >= other)
        return 0;
    // The early return above makes the gap at least 1, so the modulo below never divides by zero.
    const int32_t gap = other - own;
    const classCivilization* o = galaxy.FindCivilization(owner);
    const classCivilization* d = galaxy.FindCivilization(rival);
    const char* ownerName = o ? o->QueryName() : "";
    const char* rivalName = d ? d->QueryName() : "";
    if (star.QueryWarned()) {
        // A remainder above 400 needs a gap of at least 402, so a narrower lead cannot take the
        // star. The second draw, one in six, is made only when the first passes, which matters to
        // callers that script the draws.
        if (draw() % gap <= kDefectionGap || draw() % 6 != 3)
            return 0;
        std::string text = owner != kPlayer
                               ? FormatText(QueryGameText("SocialNews", "Defection_Alien"),
                                            {star.QueryName(), ownerName, rivalName})
                               : FormatText(QueryGameText("SocialNews", "Defection"), {star.QueryName(), rivalName});
        if (rival != kPlayer)
            Post(std::move(text), kPicture, "invasion", star);
        else
            Post(std::move(text), "", "", star, slot);
        DebugTrace("%s defects to %s\n", star.QueryName(), rivalName);
        star.ChangeOwner(rival, 0, 1, 7);
        // A star passing between two computer players returns 0 even though it changed hands,
        // because the result only tells the caller whether to rebuild the fog.
        return owner == kPlayer || rival == kPlayer ? 1 : 0;
    }
    if (draw() % gap <= kWarningGap)
        return 0;
    // The player's star is marked only together with the message. When the one in ten roll fails
    // it stays unwarned, and the next run starts again at the warning stage.
    if (owner == kPlayer) {
        if (draw() % 10 == 4) {
            const classCivilization* player = galaxy.FindCivilization(kPlayer);
            Post(FormatText(QueryGameText("SocialNews", "Defection_Warning"),
                            {star.QueryName(), rivalName, player ? player->QueryName() : ""}),
                 kPicture, "spy", star);
            star.SetWarned(1);
        }
    } else {
        star.SetWarned(1);
    }
    star.UpdateIcons();
    return 0;
}

} // namespace

void CheckDefections(classGalaxy& galaxy, const RandomDraw& draw) {
    DebugTrace("Begin Defection Check\n");
    if (galaxy.QueryYear() < kFirstDefectionYear)
        return;
    int playerChanged = 0;
    for (int32_t slot = 0; slot < kMaxStars; ++slot)
        if (classStar* star = galaxy.QueryStar(slot); star && !star->IsDestroyed())
            playerChanged |= CheckStar(galaxy, *star, slot, draw);
    if (playerChanged)
        classGalaxy::QueryMapLinks().RebuildFog();
    DebugTrace("End Defection Check\n");
}
