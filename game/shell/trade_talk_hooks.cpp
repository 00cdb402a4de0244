/*
 * Keeps the trade screen's callbacks and the other screens' listeners in two process-wide objects,
 * and opens a talk only with a living civilization that the player's SpeakTo accepts.
 */
#include "game/shell/trade_talk_hooks.h"

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"

namespace {

TradeTalkHooks g_hooks;

} // namespace

void RegisterTradeTalks(const TradeTalkHooks& hooks) {
    g_hooks = hooks;
}

const TradeTalkHooks& QueryTradeTalks() {
    return g_hooks;
}

TradeTalkListeners& QueryTradeTalkListeners() {
    static TradeTalkListeners listeners;
    return listeners;
}

int TalkToCivilization(int32_t civilization) {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    const classCivilization* other = galaxy ? galaxy->FindCivilization(civilization) : nullptr;
    if (!g_hooks.talkTo || !player || civilization <= 0 || !IsLivingCivilization(other))
        return 0;
    {
        GalaxyLock hold(*galaxy);
        if (!player->SpeakTo(civilization))
            return 0;
    }
    // Called after the lock's block has ended, so this function no longer holds the galaxy while
    // the talk opens.
    g_hooks.talkTo(civilization);
    return 1;
}
