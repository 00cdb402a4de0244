// A ship reaching an anomaly: a surveyor surveys it (unless a law of the United Planets keeps it
// out of another empire's sector); any other ship stops before it.
#include "engine/core/book_string_table.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/map/anomaly.h"
#include "game/map/arrival_hooks.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace {

// Messages are shown for ships of this owner only; the other owners act without them.
constexpr int32_t kPlayer = 0;
// The law that keeps surveyors out of sectors owned by other empires.
constexpr int32_t kLawAnomalyOwnership = 2;

void ShowAtShip(const classStarship* ship, const char* picture, const char* section, const char* key) {
    if (ship->QueryOwner() == kPlayer)
        ShowMessageAt(ship, picture, QueryGameText(section, key));
}

// True only when the law is in force and the sector belongs to a third party. With sector owner 2,
// a ship of owner 0 is kept out and a ship of owner 2 is not; -1 means nobody owns the sector.
bool OwnedElsewhere(const classStarship* ship, const classAnomaly* anomaly) {
    const classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !LawInForce(kLawAnomalyOwnership))
        return false;
    const int32_t owner = galaxy->QuerySectorOwner(anomaly->QuerySectorX(), anomaly->QuerySectorY());
    return owner != -1 && owner != ship->QueryOwner();
}

} // namespace

int classStarship::ArriveAtAnomaly(classAnomaly* anomaly) {
    if (!anomaly)
        return 0;
    if (IsTradeShip()) {
        Block();
        return 0;
    }
    const bool surveyor = HasAbility(kShipSurvey);
    const bool markerOn = IsMarkerOn(anomaly);
    switch (probeMode_) {
    // Neither ability nor law is checked again here; the calls for the start of the step, handled
    // below, have already blocked ships that fail them.
    case kProbeAnimationEnd:
        anomaly->Survey(this);
        return 1;
    case kProbeTeleport:
        if (!surveyor || OwnedElsewhere(this, anomaly)) {
            Block();
            if (markerOn)
                CancelDestination();
            return 0;
        }
        // Distance 0 means the last probed square is the anomaly's own square, so passing beside
        // it surveys nothing.
        if (anomaly->QueryTileDistanceTo(lastProbe_, kChebyshev) == 0) {
            anomaly->Survey(this);
            return 1;
        }
        return 0;
    case kProbeQuickMove:
        if (!surveyor) {
            Block();
            if (targetAnomaly_ == anomaly || markerOn)
                ReleaseDestination();
            return 0;
        }
        if (OwnedElsewhere(this, anomaly)) {
            Block();
            if (markerOn) {
                ShowAtShip(this, "gfx/UnitedPlanets_small.pcx", "UPLaws", "AnomalyOwnership");
                ReleaseDestination();
            }
            return 0;
        }
        // A ship on autopilot with its marker on another square passes over the anomaly without
        // surveying or being blocked.
        if (!markerOn && IsMarkerOnMap() && autoPilot_)
            return 1;
        anomaly->Survey(this);
        return 1;
    default:
        break;
    }
    // Planning, and the start of an animated step: nothing is surveyed yet.
    if (!surveyor) {
        Block();
        if (probeMode_ == kProbeAnimationStart && markerOn) {
            ShowAtShip(this, "Gfx\\error_outofrange.pcx", "Dialog", "AnomalyBlocked");
            ReleaseDestination();
        }
        return 0;
    }
    if (OwnedElsewhere(this, anomaly)) {
        Block();
        // Planning blocks silently; the message and the loss of the destination wait for the real
        // step.
        if (probeMode_ == kProbeAnimationStart) {
            ShowAtShip(this, "gfx/UnitedPlanets_small.pcx", "UPLaws", "AnomalyOwnership");
            ReleaseDestination();
        }
    }
    // markerOn was read at the top, so it still holds the state from before any ReleaseDestination
    // above.
    if (!markerOn && (autoPilot_ || owner_ != kPlayer))
        Block();
    return 0;
}
