// Trade: how many routes an empire may run, what each is worth and the income they bring.
#include <algorithm>
#include <cmath>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/trade_route.h"

namespace {

// The abilities that bear on trade.
constexpr int32_t kTradeValueAbility = 10;
constexpr int32_t kTradeRoutesAbility = 19;
// Laws: the levy on trade income, and the route cap for empires of low alignment.
constexpr int32_t kTradeLevyLaw = 7;
constexpr int32_t kRouteCapLaw = 14;
constexpr int32_t kRouteCapAlignment = 32;

// A null star counts as owned by -1, so the end of an empty route can be compared with an empire's
// index without a separate test.
int32_t StarOwner(const classStar* star) {
    return star ? classGalaxy::QueryMapLinks().QueryStarOwner(star) : -1;
}

int32_t NumSectors() {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QueryNumSectors() : 0;
}

// trunc(pow(people of both ends / 100, 0.3)), the people counted in millions.
int32_t EndsPeople(const classTradeRoute& route) {
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    // The division by 100 is in whole numbers and comes before the power: 100000 people at both
    // ends give 1000, whose power of 0.3 is 7.9, cut to 7. Fewer than 100 give 0.
    const uint32_t people =
        links.QueryStarPopulation(route.QueryHomeStar()) + links.QueryStarPopulation(route.QueryPartnerStar());
    return static_cast<int32_t>(std::pow(static_cast<float>(people / 100), 0.3f));
}

// Stored values of a civilization's routes (within its limit) whose partner star `owner` holds.
int32_t ValueOfRoutesTo(const classCivilization& civilization, int32_t owner) {
    // Adds values as last stored by CalcRouteValue and recomputes none, but looks up the owner of
    // each partner star now. A star that changed hands therefore counts for its new owner at once.
    int32_t sum = 0;
    const int32_t limit = civilization.QueryMaxTradeRoutes();
    for (int32_t i = 0; i < limit; ++i) {
        const classTradeRoute& route = *civilization.QueryTradeRoute(i);
        if (route.QueryValue() != 0 && route.QueryPartnerStar() && StarOwner(route.QueryPartnerStar()) == owner)
            sum += route.QueryValue();
    }
    return sum;
}

} // namespace

// Every loop over tradeRoutes_ here takes its bound from this, so the result has to stay within 0
// and kCivTradeRoutes. An allowance of 3 and a routes ability of 2 give 5; with the cap law at 4
// and an alignment of 32 or less, that becomes 4. A negative ability does not cut the allowance.
int32_t classCivilization::QueryMaxTradeRoutes() const {
    if (!tradeEnabled_)
        return 0;
    classGalaxy* galaxy = QueryGalaxy();
    const int32_t base = galaxy ? galaxy->QueryTradeRouteAllowance() : 0;
    int32_t limit = std::min(base + std::max(ability_[kTradeRoutesAbility], 0), kCivTradeRoutes);
    if (const UPResolution* law = LawInForce(kRouteCapLaw); law && alignment_ <= kRouteCapAlignment)
        limit = std::min(limit, law->parameter);
    // Clamped once more because the allowance or the law's parameter could be negative.
    return std::clamp(limit, 0, kCivTradeRoutes);
}

// A slot is free when it has no home star, which is a different test from the IsActive that
// AssignTradeRoute uses. Only slots within the current limit are offered.
int32_t classCivilization::FindFreeRouteSlot() const {
    const int32_t limit = QueryMaxTradeRoutes();
    for (int32_t i = 0; i < limit; ++i) {
        if (!tradeRoutes_[i]->QueryHomeStar())
            return i;
    }
    return -1;
}

int32_t classCivilization::StartFreeRouteSlot(classStarship* freighter, classStar* star) {
    const int32_t slot = FindFreeRouteSlot();
    if (slot >= 0)
        tradeRoutes_[slot]->Start(freighter, star);
    return slot;
}

// Returns the first route touching the star and sets *end to 0 for its home end or 1 for its
// partner end. When nothing is found, *end is left untouched.
classTradeRoute* classCivilization::FindRouteAtStar(const classStar* star, int32_t* end) const {
    const int32_t limit = QueryMaxTradeRoutes();
    // The star test matters: a null star would otherwise match a free slot, whose home star is
    // null.
    for (int32_t i = 0; star && i < limit; ++i) {
        const int32_t at = tradeRoutes_[i]->QueryHomeStar() == star      ? 0
                           : tradeRoutes_[i]->QueryPartnerStar() == star ? 1
                                                                         : -1;
        if (at < 0)
            continue;
        if (end)
            *end = at;
        return tradeRoutes_[i];
    }
    return nullptr;
}

classTradeRoute* classCivilization::FindRouteOfFreighter(const classStarship* ship) const {
    const int32_t limit = QueryMaxTradeRoutes();
    // A null ship is turned away here, as it would otherwise match a route that has no freighter.
    for (int32_t i = 0; ship && i < limit; ++i) {
        if (tradeRoutes_[i]->QueryFreighter() == ship)
            return tradeRoutes_[i];
    }
    return nullptr;
}

// The star serves only to find the owner who may ban trade with the freighter's empire; the route
// itself starts at the freighter's home star. Returns -1 both for a ban and when no inactive slot
// is left.
int32_t classCivilization::AssignTradeRoute(classStarship* freighter, const classStar* star) {
    classGalaxy* galaxy = QueryGalaxy();
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    const classCivilization* owner = galaxy ? galaxy->FindCivilization(StarOwner(star)) : nullptr;
    if (owner && owner->QueryTradeBan(links.QueryShipOwner(freighter)))
        return -1;
    const int32_t limit = QueryMaxTradeRoutes();
    for (int32_t i = 0; i < limit; ++i) {
        if (tradeRoutes_[i]->IsActive())
            continue;
        tradeRoutes_[i]->Start(freighter, links.QueryShipHomeStar(freighter));
        return i;
    }
    return -1;
}

// Returns 1 only for an active route whose freighter has a destination. Both outputs receive the
// same stored value, or 0 otherwise, and either pointer may be null.
int32_t classCivilization::QueryRouteValue(int32_t route, int32_t* value, int32_t* value2) const {
    const classTradeRoute* r = QueryTradeRoute(route);
    const int established = r && r->IsActive() && classGalaxy::QueryMapLinks().ShipHasDestination(r->QueryFreighter());
    const int32_t v = established ? r->QueryValue() : 0;
    if (value)
        *value = v;
    if (value2)
        *value2 = v;
    return established ? 1 : 0;
}

// Counts routes by their stored value, so the figure follows the last CalcRouteValue of each
// route. An active route worth 0 is not counted.
int32_t classCivilization::CountTradeRoutes() {
    if (!tradeEnabled_)
        return 0;
    tradeRouteCount_ = 0;
    const int32_t limit = QueryMaxTradeRoutes();
    for (int32_t i = 0; i < limit; ++i) {
        if (tradeRoutes_[i]->QueryValue() != 0)
            ++tradeRouteCount_;
    }
    return tradeRouteCount_;
}

// Overwrites tradeIncome_ with this partial sum. Code that needs the full income afterwards has to
// call CalcTradeIncome again.
int32_t classCivilization::QueryTradeTo(int32_t civilization) {
    tradeIncome_ = ValueOfRoutesTo(*this, civilization);
    return tradeIncome_;
}

int32_t classCivilization::QueryTradeWith(int32_t civilization) {
    int32_t sum = ValueOfRoutesTo(*this, civilization);
    classGalaxy* galaxy = QueryGalaxy();
    // Asking about the empire itself skips the second sum, which would otherwise count its own
    // routes twice.
    if (const classCivilization* other = galaxy ? galaxy->FindCivilization(civilization) : nullptr;
        other && other != this)
        sum += ValueOfRoutesTo(*other, index_);
    tradeIncome_ = sum;
    return sum;
}

// Sums the stored values of the routes that other living empires run to this one's stars. This too
// replaces tradeIncome_.
int32_t classCivilization::QueryIncomingTrade() {
    int32_t sum = 0;
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t c = 0; galaxy && c < kCivSlots; ++c) {
        const classCivilization* other = galaxy->FindCivilization(c);
        if (other && other != this && !other->eliminated_)
            sum += ValueOfRoutesTo(*other, index_);
    }
    tradeIncome_ = sum;
    return sum;
}

int32_t classCivilization::QueryTradeShare() {
    classGalaxy* galaxy = QueryGalaxy();
    const int32_t own = CalcTradeIncome();
    const int32_t total = galaxy ? galaxy->SumTradeIncome() : own;
    // The galaxy's sum recomputed this empire's income too, as the same value.
    tradeIncome_ = own;
    // The added 1 keeps a total of zero from dividing by zero, and 64 bits hold the product. An
    // income of 50 in a total of 199 gives 5000 / 200 = 25.
    return static_cast<int32_t>(static_cast<int64_t>(own) * 100 / (static_cast<int64_t>(total) + 1));
}

// Judges a route by its full length, set against the root of the sector count, so the same
// distance is worth less in a larger galaxy. With 100 sectors and a length of 1024, c is sqrt(8 +
// 1) = 3, which doubles the people figure: 7 becomes 14, and the result is 14 / 2 + 1 = 8.
uint32_t classCivilization::QueryRoutePotential(int32_t route) const {
    classTradeRoute* r = QueryTradeRoute(route);
    if (!r)
        return 0;
    const float sectors = static_cast<float>(NumSectors());
    const float length = static_cast<float>(r->CalcLength());
    const float c = std::sqrt(length * 5.0f / std::sqrt(sectors) / 64.0f + 1.0f);
    int32_t e = EndsPeople(*r);
    if (c > 6.0f)
        e *= 4;
    else if (c > 4.0f)
        e *= 3;
    else if (c > 2.0f)
        e *= 2;
    return static_cast<uint32_t>(e) / 2u + 1u;
}

int32_t classCivilization::CalcRouteValue(int32_t route) {
    classTradeRoute* r = QueryTradeRoute(route);
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    if (!r || !r->QueryFreighter() || !links.ShipHasDestination(r->QueryFreighter()))
        return 0;
    const int32_t sectors = NumSectors();
    const float progress = static_cast<float>(r->CalcProgress());
    const float c = std::sqrt(4.0f * progress / std::pow(static_cast<float>(sectors), 0.4f) / 64.0f + 1.0f);
    const int32_t e = EndsPeople(*r);
    int64_t v = static_cast<int64_t>(std::pow(static_cast<float>(sectors / 2), 0.375f) * static_cast<float>(e));
    // A trade ability below -100 takes the value to 0 rather than wrapping round.
    v = v * std::max<int64_t>(ability_[kTradeValueAbility] + 100, 0) / 100;
    const float f = static_cast<float>(v);
    // The steps run from the highest down, so the first match wins. Between 2 and 3 no branch
    // applies and the value stays; at 2 or below it is halved.
    if (c > 10.0f)
        v = static_cast<int64_t>(2.5f * f + 1.0f);
    else if (c > 7.0f)
        v = 2 * v + 1;
    else if (c > 6.0f)
        v = static_cast<int64_t>(1.75f * f + 1.0f);
    else if (c > 5.0f)
        v = static_cast<int64_t>(1.5f * f + 1.0f);
    else if (c > 4.0f)
        v = static_cast<int64_t>(1.2f * f + 1.0f);
    else if (c > 3.0f)
        v = static_cast<int64_t>(1.1f * f);
    else if (c <= 2.0f)
        v = static_cast<int64_t>(0.5f * f);
    // A rich empire's routes are damped, the larger ones more: 1000 becomes 501. The treasury is
    // that of the empire running the route, even when another empire is adding up its income.
    if (treasury_ > 10000)
        v = static_cast<int64_t>(std::pow(static_cast<float>(v), 0.9f));
    // The assist is worked out from the value after all scaling. The argument is narrowed to 32
    // bits, so it is clamped first.
    v += links.QueryShipTradeAssist(r->QueryFreighter(), static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX)));
    const int32_t value = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    r->SetValue(value);
    return value;
}

// Income is the empire's own active routes plus the routes of other living empires with either end
// at one of its stars, so a route between two empires earns for both. Every route counted is
// revalued on the way, which also refreshes the values stored in other empires' routes.
int32_t classCivilization::CalcTradeIncome() {
    int64_t sum = 0;
    const int32_t limit = QueryMaxTradeRoutes();
    for (int32_t i = 0; i < limit; ++i) {
        if (tradeRoutes_[i]->IsActive())
            sum += CalcRouteValue(i);
    }
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t c = 0; galaxy && c < kCivSlots; ++c) {
        classCivilization* other = galaxy->FindCivilization(c);
        if (!other || other == this || other->eliminated_)
            continue;
        const int32_t otherLimit = other->QueryMaxTradeRoutes();
        for (int32_t i = 0; i < otherLimit; ++i) {
            const classTradeRoute& route = *other->tradeRoutes_[i];
            // The call goes through other, so the route is valued with that empire's trade ability
            // and treasury.
            if (route.IsActive() &&
                (StarOwner(route.QueryHomeStar()) == index_ || StarOwner(route.QueryPartnerStar()) == index_))
                sum += other->CalcRouteValue(i);
        }
    }
    // The levy takes at least 1 from a small income: at 10 percent, 250 loses 25, while 5 loses 1
    // although its tenth truncates to 0. Without income nothing is taken.
    if (const UPResolution* law = LawInForce(kTradeLevyLaw); law && sum != 0)
        sum -= std::max<int64_t>(1, sum * law->parameter / 100);
    tradeIncome_ = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    return tradeIncome_;
}
