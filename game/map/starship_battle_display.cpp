// A ship's side of the battle display: its weapon's model and sound, its damage sprite, and the
// entry from combat into the display.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/text_formatter.h"
#include "engine/render/model2d_instance.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/map/battle_display.h"
#include "game/map/battle_options.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace {

// The number is already part of this name, while QueryWeaponSound appends 01 to a bare "Phasor";
// both defaults come out as Phasor01.
constexpr const char* kDefaultWeapon = "Phasor01";
constexpr const char* kDamageModel = "Damage";

} // namespace

// Packs the fight into a request and hands it to the battle display, whose answer is returned. The
// aftermath callback is moved along with it, so the display decides when the losses are settled;
// the target is woken before that, whatever `show` says.
int classStarship::ShowBattle(classStarship* target, classStar* star, int show, int32_t /*result*/,
                              std::function<void()> aftermath) {
    // An attacked ship wakes up.
    if (target) {
        if (target->QuerySentry())
            target->SetSentry(0);
        else
            target->SetGuard(0);
    }
    BattleDisplay::Request request;
    request.attacker = this;
    request.target = target;
    request.star = star;
    request.show = show;
    request.aftermath = std::move(aftermath);
    return QueryBattleDisplay().Begin(std::move(request));
}

// Builds the name in weaponText_, which QueryWeaponSound writes too, so the text lasts until the
// next call of either. A weapon "Laser" gives "Laser01"; a null or empty name gives the default.
const char* classStarship::QueryWeaponModel() {
    const char* weapon = shipType_ ? shipType_->QueryWeapon() : nullptr;
    if (weapon && *weapon)
        std::snprintf(weaponText_, sizeof weaponText_, "%s%02lu", weapon, 1ul);
    else
        std::snprintf(weaponText_, sizeof weaponText_, "%s", kDefaultWeapon);
    return weaponText_;
}

const char* classStarship::QueryWeaponSound() {
    const char* weapon = shipType_ ? shipType_->QueryWeapon() : nullptr;
    std::snprintf(weaponText_, sizeof weaponText_, "%s01", weapon && *weapon ? weapon : "Phasor");
    return weaponText_;
}

// Gives 1 when the right animation already runs or the sprite is released, 0 when damage is hidden
// or Dam01 had to stand in, and otherwise what PlayAnimation returned.
int classStarship::UpdateDamageSprite() {
    // Scaled before the division, so that 3 of 10 is exactly 30.
    const float percent = float(hitPoints_) * 100.0f / float(QueryMaxHitPoints());
    if (!QueryBattleOptions().showShipDamage)
        return 0;
    // Slot 1 is taken when slot 0 has a paired sprite, so the damage then moves up to slot 2.
    const int32_t slot = QueryPairedSprite(0) ? 2 : 1;
    if (percent >= 80.0f) {
        ReleaseSprite(slot);
        return 1;
    }
    // Both limits belong to the worse state: exactly 70 gives Dam02 and exactly 30 gives Dam03.
    const char* animation = percent > 70.0f ? "Dam01" : percent > 30.0f ? "Dam02" : "Dam03";
    // A loop that is already playing is left alone, so repeated calls do not restart it.
    if (const Model2DInstance* sprite = QuerySprite(slot))
        if (sprite->QueryModelName() && std::strcmp(sprite->QueryModelName(), kDamageModel) == 0 &&
            sprite->QueryAnimationName() && std::strcmp(sprite->QueryAnimationName(), animation) == 0)
            return 1;
    SetModel(kDamageModel, slot);
    SetFacing(QuerySpriteFacing(0), slot);
    const int played = PlayAnimation(animation, Model2DInstance::kLoop, slot);
    if (played == 1) {
        PlayAnimation("Dam01", Model2DInstance::kLoop, slot);
        return 0;
    }
    return played;
}

void classStarship::ResetAnimations() {
    PlayAnimation("Default", Model2DInstance::kLoop, 0);
    if (QueryPairedSprite(0))
        PlayAnimation("Default", Model2DInstance::kLoop, 1);
}

// The tie is tested first, so one loss on each side reads as a tie. The argument order follows
// each text: losses of 4 and 1 pass 4, attacker, target, and leave the single loss to the wording.
void classStarship::PostGroupBattleMessage(const classCivilization* attacker, int32_t attackersLost,
                                           const classCivilization* target, int32_t defendersLost, int32_t x,
                                           int32_t y) {
    const char* a = attacker ? attacker->QueryName() : "";
    const char* c = target ? target->QueryName() : "";
    const int b = int(attackersLost), d = int(defendersLost);
    std::string text;
    if (b == d)
        text = FormatText(QueryGameText("Dialog", "GroupShipBattleTie"), {b, a, d, c});
    else if (b == 1)
        text = FormatText(QueryGameText("Dialog", "GroupShipPlayer1Lost1"), {a, d, c});
    else if (d == 1)
        text = FormatText(QueryGameText("Dialog", "GroupShipPlayer2Lost1"), {b, a, c});
    else
        text = FormatText(QueryGameText("Dialog", "GroupShipBattle"), {a, b, c, d});
    PostEventMessage("Gfx/conquered.pcx", text.c_str(), "Invasion", x, y, 0, -1);
}
