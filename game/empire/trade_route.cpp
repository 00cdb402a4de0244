/*
 * Runs a freighter's shuttle between two stars: sets it up, launches or resumes it, measures its
 * progress, ends it, and writes or reads its save record. The route holds plain pointers and
 * reaches the ship through the galaxy's map links. Start stores the freighter and home star, the
 * partner is set separately, and CalcLength has to run once both ends stand, since CalcProgress
 * builds on the stored length. Ending a route leads to Clear, which acts on a freighter still set,
 * so code that has given the ship away nulls freighter_ first.
 */
#include "game/empire/trade_route.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_record.h"

namespace {

// A freighter this close to an end star (Chebyshev, pixels) is moved off it when its route ends.
constexpr float kNudgeDistance = 64.0f;

float ChebyshevPixels(const Vector3& a, const Vector3& b) {
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

// The fraction is cut off, not rounded: offsets of 10 and 5 give sqrt(125) = 11.18, so 11. z plays
// no part.
int32_t EuclideanPixels(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}

// Map-object index of a star (its slot + 1), -1 when the galaxy does not hold it.
int32_t StarObjectIndex(const classStar* star) {
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t slot = 0; star && galaxy && slot < kMaxStars; ++slot) {
        if (galaxy->QueryStar(slot) == star)
            return slot + 1;
    }
    return -1;
}

} // namespace

classTradeRoute::classTradeRoute() {
    Clear();
}

classTradeRoute::~classTradeRoute() {
    if (freighter_)
        classGalaxy::QueryMapLinks().ReturnShipToMap(freighter_);
    // Nulled before Clear, which would otherwise detach and nudge a ship just handed back to the
    // map.
    freighter_ = nullptr;
    Clear();
}

int32_t classTradeRoute::Start(classStarship* freighter, classStar* home) {
    freighter_ = freighter;
    homeStar_ = home;
    return CalcLength();
}

int classTradeRoute::IsActive() const {
    return homeStar_ && partnerStar_ && freighter_ ? 1 : 0;
}

void classTradeRoute::Clear() {
    ClearWaypoints();
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    // A ship without hit points is left alone; only the route's own fields are reset.
    if (freighter_ && links.QueryShipHitPoints(freighter_) > 0) {
        links.SetFreighterRoute(freighter_, -1);
        links.CancelShipDestination(freighter_);
        const Vector3 at = links.QueryShipPosition(freighter_);
        const Vector3& step = QueryDirectionVector(0);
        // The home star is tested first and the loop stops at the first end within reach, so the
        // ship moves at most once. Its new place is measured from the star, not from where the
        // ship was.
        for (const classStar* end : {homeStar_, partnerStar_}) {
            if (!end)
                continue;
            const Vector3 star = links.QueryStarPosition(end);
            if (ChebyshevPixels(at, star) < kNudgeDistance) {
                links.MoveShip(freighter_,
                               Vector3{star.x + kNudgeDistance * step.x, star.y + kNudgeDistance * step.y, star.z});
                break;
            }
        }
    }
    freighter_ = nullptr;
    homeStar_ = nullptr;
    partnerStar_ = nullptr;
    currentEnd_ = nullptr;
    value_ = 0;
}

void classTradeRoute::Cancel() {
    if (freighter_) {
        GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
        links.SetFreighterRoute(freighter_, -1);
        links.DestroyFreighter(freighter_);
        // A destroyed freighter is no longer touched by the clearing.
        freighter_ = nullptr;
    }
    Clear();
}

void classTradeRoute::TakeOver(classTradeRoute& other, int32_t newOwner, int32_t slot) {
    if (&other == this)
        return;
    // A slot without a freighter passes nothing on: this route keeps what it has, yet the other is
    // still cleared.
    if (other.freighter_) {
        homeStar_ = other.homeStar_;
        partnerStar_ = other.partnerStar_;
        freighter_ = other.freighter_;
        currentEnd_ = other.currentEnd_;
        value_ = other.value_;
        CalcLength();
        GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
        links.SetFreighterRoute(freighter_, slot);
        links.ChangeFreighterOwner(freighter_, newOwner);
    }
    // Clear on the other route must not find the ship, or it would undo the slot number just set.
    other.freighter_ = nullptr;
    other.Clear();
}

int classTradeRoute::LaunchFreighter() {
    if (!freighter_ || !homeStar_ || !partnerStar_) {
        Clear();
        return 0;
    }
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* home = galaxy ? galaxy->FindCivilization(links.QueryStarOwner(homeStar_)) : nullptr;
    if (!home)
        return 0;
    // Parking comes first in either case. At war (relation 1) the ship stays parked and
    // currentEnd_ keeps its former value.
    links.ParkFreighter(freighter_, homeStar_);
    if (home->QueryRelation(links.QueryStarOwner(partnerStar_)) != 1) {
        currentEnd_ = partnerStar_;
        links.StartFreighterTowards(freighter_, partnerStar_);
    }
    return 1;
}

int classTradeRoute::Resume() {
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    if (!freighter_ || !currentEnd_) {
        // Kept aside because Clear nulls freighter_; the ship leaves the route first and only then
        // goes back to the map.
        classStarship* former = freighter_;
        Clear();
        if (former)
            links.ReturnShipToMap(former);
        return 0;
    }
    links.ResumeFreighter(freighter_, currentEnd_);
    return 1;
}

int32_t classTradeRoute::CalcLength() {
    if (!homeStar_ || !partnerStar_) {
        length_ = -1;
        return length_;
    }
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    // Doubled after truncation, so half the length is again the one-way distance that CalcProgress
    // needs.
    length_ = 2 * EuclideanPixels(links.QueryStarPosition(homeStar_), links.QueryStarPosition(partnerStar_));
    return length_;
}

int32_t classTradeRoute::CalcProgress() {
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    classStar* target = freighter_ ? links.QueryShipTargetStar(freighter_) : nullptr;
    if (!target)
        return 0;
    // Distance still to go. With a length of 600, a ship 100 pixels short of the partner has
    // covered 600 / 2 - 100 = 200; on the way back, 100 pixels short of home, 600 - 100 = 500.
    const int32_t d = EuclideanPixels(links.QueryShipPosition(freighter_), links.QueryStarPosition(target));
    if (target == homeStar_) {
        progress_ = length_ - d;
    } else if (target == partnerStar_) {
        progress_ = length_ / 2 - d;
    } else {
        // The target is neither end: the distance is stored for QueryProgress while the caller
        // gets 0.
        progress_ = d;
        return 0;
    }
    return progress_;
}

int classTradeRoute::ToRecord(uint8_t* record, uint32_t size, int32_t slot) const {
    if (!record || size < kRecordSize)
        return 0;
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    RecordWriter out(record, size);
    // FromRecord reads the fields in this same order, and QueryRecordSlot expects the slot as the
    // fifth.
    out.PutInt32(StarObjectIndex(homeStar_));
    out.PutInt32(partnerStar_ ? StarObjectIndex(partnerStar_) : -1);
    out.PutInt32(freighter_ ? links.QueryShipSerial(freighter_) : -1);
    out.PutInt32(value_);
    out.PutInt32(slot);
    uint8_t* ship = record + out.QueryOffset();
    // Zeroed first, so that the ship part has defined contents even without a freighter.
    std::fill(ship, ship + kFreighterRecordSize, uint8_t{0});
    if (freighter_)
        links.WriteShipRecord(freighter_, ship, kFreighterRecordSize);
    out.Skip(kFreighterRecordSize);
    return out.IsGood();
}

int32_t classTradeRoute::QueryRecordSlot(const uint8_t* record, uint32_t size) {
    if (!record || size < 20)
        return -1;
    RecordReader in(record, size);
    in.Skip(16);
    const int32_t slot = in.GetInt32();
    return slot >= 0 && slot < kCivTradeRoutes ? slot : -1;
}

uint32_t classTradeRoute::QueryRecordSizeDelta(int32_t saveVersion) {
    return classGalaxy::QueryMapLinks().QueryShipRecordSizeDelta(saveVersion);
}

int classTradeRoute::FromRecord(const uint8_t* record, uint32_t size, int32_t saveVersion) {
    // The cap keeps the subtractions below from wrapping around: at most the whole ship part may
    // be missing, which leaves a minimum of 772 - 752 = 20 bytes.
    const uint32_t delta = std::min(QueryRecordSizeDelta(saveVersion), kFreighterRecordSize);
    classGalaxy* galaxy = QueryGalaxy();
    if (!record || size < kRecordSize - delta || !galaxy) {
        DebugMessage("Trade route record is too short; the route is left empty.");
        return 0;
    }
    RecordReader in(record, size);
    const int32_t homeIndex = in.GetInt32();
    const int32_t partnerIndex = in.GetInt32();
    const int32_t serial = in.GetInt32();
    const int32_t value = in.GetInt32();
    in.Skip(4);
    classStar* home = homeIndex >= 1 && homeIndex <= kMaxStars ? galaxy->QueryStar(homeIndex - 1) : nullptr;
    classStar* partner = partnerIndex >= 1 && partnerIndex <= kMaxStars ? galaxy->QueryStar(partnerIndex - 1) : nullptr;
    // A partner of -1 means a route without one and is accepted; a home star is required.
    if (!home || (partnerIndex != -1 && !partner)) {
        DebugMessageF("Trade route record names star %d and %d, which this galaxy lacks; the route is left empty.",
                      static_cast<int>(homeIndex), static_cast<int>(partnerIndex));
        return 0;
    }
    // The old route is touched only after the record has passed its checks.
    Clear();
    homeStar_ = home;
    partnerStar_ = partner;
    if (serial != -1)
        freighter_ = classGalaxy::QueryMapLinks().RestoreFreighter(record + in.QueryOffset(),
                                                                   kFreighterRecordSize - delta, saveVersion);
    value_ = value;
    CalcLength();
    return 1;
}
