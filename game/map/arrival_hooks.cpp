/*
 * Keeps the program's one set of arrival hooks and connects the ships' arrival methods to the
 * map's probe handlers. It also posts messages that point at a map object.
 */
#include "game/map/arrival_hooks.h"

#include "game/empire/event_message.h"
#include "game/map/anomaly.h"
#include "game/map/ship_probe_handlers.h"
#include "game/map/star.h"
#include "game/map/starship.h"

namespace {

ArrivalHooks g_hooks;

// The cast is unchecked, so this handler may be registered only for probes that pass a star.
int ArriveAtStar(classStarship* ship, OVObject* star) {
    return ship->ArriveAtStar(static_cast<classStar*>(star));
}

int ArriveAtAnomaly(classStarship* ship, OVObject* anomaly) {
    return ship->ArriveAtAnomaly(static_cast<classAnomaly*>(anomaly));
}

} // namespace

void SetArrivalHooks(const ArrivalHooks& hooks) {
    g_hooks = hooks;
}

const ArrivalHooks& QueryArrivalHooks() {
    return g_hooks;
}

void InstallArrivalHandlers() {
    // Starting from the current table keeps the handlers not assigned here.
    ShipProbeHandlers handlers = QueryShipProbeHandlers();
    handlers.arriveAtStar = ArriveAtStar;
    handlers.arriveAtAnomaly = ArriveAtAnomaly;
    // Until the fleet rules pick the member that acts, a fleet arrives as its moving ship.
    if (!handlers.reachStar)
        handlers.reachStar = ArriveAtStar;
    if (!handlers.reachAnomaly)
        handlers.reachAnomaly = ArriveAtAnomaly;
    SetShipProbeHandlers(handlers);
}

void ShowMessageAt(const OVObject* at, const char* picture, std::string text) {
    EventMessage message;
    message.text = std::move(text);
    message.picture = picture;
    // Without an object both coordinates are -1, so the message carries no square.
    message.x = at ? at->QueryTileX() : -1;
    message.y = at ? at->QueryTileY() : -1;
    PostEventMessage(std::move(message));
}
