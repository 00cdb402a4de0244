#pragma once
// One of a civilization's ten trade-route slots: a home star, the partner star the route was
// opened with, the freighter that shuttles between them and the route's monthly value. The
// civilization owns the slots and values the routes; the freighter lives in the map's ship lists
// and is reached, like the stars' positions, through the galaxy's map links.
#include <cstdint>

class classStar;
class classStarship;

class classTradeRoute {
public:
    // A route's save record: five 32-bit fields and the freighter's ship record.
    static constexpr uint32_t kRecordSize = 772;
    static constexpr uint32_t kFreighterRecordSize = 752;

    classTradeRoute();
    classTradeRoute(const classTradeRoute&) = delete;
    classTradeRoute& operator=(const classTradeRoute&) = delete;
    // A freighter the map no longer holds goes back to it, so that the map frees it.
    ~classTradeRoute();

    // The freighter and its home star; gives the length (-1 while the partner is unset).
    int32_t Start(classStarship* freighter, classStar* home);
    // Home star, partner star and freighter all set.
    int IsActive() const;
    // Back to empty. A freighter still afloat leaves the route and is nudged off an end star.
    void Clear();
    void ClearWaypoints() { waypointCount_ = 0; }
    // Ends the route for good: its freighter is destroyed, then the route is cleared.
    void Cancel();
    // Takes `other`'s ends, freighter and value as slot `slot` of civilization `newOwner`; the
    // freighter changes hands and `other` is cleared.
    void TakeOver(classTradeRoute& other, int32_t newOwner, int32_t slot);
    // Sets the freighter off from the home star; 0 without both ends and a freighter (the route
    // is cleared) or without a living home empire. No destination while the home empire is at
    // war with the partner's owner.
    int LaunchFreighter();
    // After a peace: the freighter goes on towards the end it headed for; 0 (and cleared) when it
    // has none.
    int Resume();
    // Twice the truncated distance between the ends in pixels, -1 without both.
    int32_t CalcLength();
    // Pixels of the round trip covered by the freighter; 0 without a target star.
    int32_t CalcProgress();

    classStar* QueryHomeStar() const { return homeStar_; }
    classStar* QueryPartnerStar() const { return partnerStar_; }
    void SetPartnerStar(classStar* star) { partnerStar_ = star; }
    classStarship* QueryFreighter() const { return freighter_; }
    void SetFreighter(classStarship* ship) { freighter_ = ship; }
    classStar* QueryCurrentEnd() const { return currentEnd_; }
    void SetCurrentEnd(classStar* star) { currentEnd_ = star; }
    int32_t QueryValue() const { return value_; }
    void SetValue(int32_t value) { value_ = value; }
    int32_t QueryLength() const { return length_; }
    int32_t QueryProgress() const { return progress_; }
    int32_t QueryWaypointCount() const { return waypointCount_; }

    // The save record of slot `slot` into kRecordSize bytes; 1 when written.
    int ToRecord(uint8_t* record, uint32_t size, int32_t slot) const;
    // The slot a record names, -1 when the record is short or the slot is outside 0..9.
    static int32_t QueryRecordSlot(const uint8_t* record, uint32_t size);
    // Restores the route from a record of `saveVersion`; a record naming a star outside the
    // galaxy's slots is refused (logged, 0) and leaves the route as it was.
    int FromRecord(const uint8_t* record, uint32_t size, int32_t saveVersion);
    // Bytes a record of an older save version lacks (those of its ship record).
    static uint32_t QueryRecordSizeDelta(int32_t saveVersion);

private:
    classStar* homeStar_ = nullptr;
    classStar* partnerStar_ = nullptr;
    classStarship* freighter_ = nullptr;
    classStar* currentEnd_ = nullptr;
    int32_t value_ = 0;
    int32_t length_ = -1;
    int32_t progress_ = 0;
    int32_t waypointCount_ = 0;
};
