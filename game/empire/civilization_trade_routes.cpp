// The life of trade routes: opening at a partner star, the sectors they cross, and the routes that
// end or change hands when stars change owners, wars break out or an empire leaves trade.
#include <algorithm>

#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/trade_route.h"

namespace {

constexpr const char* kRoutePicture = "Gfx\\TradeRouteEstablished.pcx";

int32_t StarOwner(const classStar* star) {
    return star ? classGalaxy::QueryMapLinks().QueryStarOwner(star) : -1;
}

int32_t TileOf(float pixels) {
    return static_cast<int32_t>(pixels) / kPixelsPerSquare;
}

// Only text and picture are filled in; the message's other fields keep the defaults of
// EventMessage.
void PostRouteMessage(std::string text) {
    EventMessage message;
    message.text = std::move(text);
    message.picture = kRoutePicture;
    PostEventMessage(std::move(message));
}

bool Within(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

} // namespace

// An index outside 0 to kCivSlots - 1 is ignored, so the array is never written out of bounds.
void classCivilization::SetTradeBan(int32_t civilization, int32_t ban) {
    if (civilization >= 0 && civilization < kCivSlots)
        tradeBan_[civilization] = ban;
}

// The partner star tells the two uses apart. While it is unset, the arrival opens the route:
// partner, length, value, message, then the freighter. Once it is set, the freighter is only sent
// back to the other end, and neither value nor message changes.
void classCivilization::RouteArrival(int32_t route, classStar* star) {
    classTradeRoute* r = QueryTradeRoute(route);
    if (!r || !star)
        return;
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    if (r->QueryPartnerStar()) {
        // A star that is neither end gives nullptr, and the freighter then keeps its course.
        classStar* next = star == r->QueryPartnerStar() ? r->QueryHomeStar()
                          : star == r->QueryHomeStar()  ? r->QueryPartnerStar()
                                                        : nullptr;
        if (next && r->QueryFreighter()) {
            links.TurnFreighterTowards(r->QueryFreighter(), next);
            r->SetCurrentEnd(next);
        }
        return;
    }
    r->SetPartnerStar(star);
    r->CalcLength();
    // Partner and length are stored first because the potential depends on how far apart the ends
    // are. The result becomes the route's starting value.
    const uint32_t potential = QueryRoutePotential(route);
    r->SetValue(static_cast<int32_t>(potential));
    if (index_ == 0) {
        PostRouteMessage(FormatText(QueryGameText("Trade", "RouteEstablished"),
                                    {links.QueryStarName(r->QueryHomeStar()), links.QueryStarName(star),
                                     static_cast<unsigned long>(potential)}));
    } else if (StarOwner(star) == 0) {
        PostRouteMessage(
            FormatText(QueryGameText("Trade", "AlienTradeRoute"), {name_, static_cast<unsigned long>(potential)}));
    }
    // The arriving trade ship gives way to a freighter of this empire. If none comes back, the
    // route keeps its partner and value but nothing is launched.
    classStarship* freighter = links.ReplaceFreighter(r->QueryFreighter(), index_, r->QueryHomeStar(), route);
    r->SetFreighter(freighter);
    if (!freighter)
        return;
    links.SetFreighterRoute(freighter, route);
    r->LaunchFreighter();
}

// A route counts if its straight line between the two star tiles passes through sector (x, y);
// a..b are the sector's tile columns and v..w its tile rows. Routes to empires with relation 1
// (war) are passed over.
int32_t classCivilization::IsTradeRouteInSector(int32_t x, int32_t y) const {
    const int32_t a = kSquaresPerSector * x, b = a + kSquaresPerSector - 1;
    const int32_t v = kSquaresPerSector * y, w = v + kSquaresPerSector - 1;
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    const int32_t limit = QueryMaxTradeRoutes();
    for (int32_t i = 0; i < limit; ++i) {
        const classTradeRoute& route = *tradeRoutes_[i];
        if (!route.IsActive() || QueryRelation(StarOwner(route.QueryPartnerStar())) == 1)
            continue;
        const Vector3 home = links.QueryStarPosition(route.QueryHomeStar());
        const Vector3 partner = links.QueryStarPosition(route.QueryPartnerStar());
        const int32_t x1 = TileOf(home.x), y1 = TileOf(home.y);
        const int32_t x2 = TileOf(partner.x), y2 = TileOf(partner.y);
        // The sector must lie in the box spanned by the end sectors. The slope test below works on
        // the endless line, so without this check sectors beyond either star would count too.
        if (!Within(x, std::min(x1, x2) / kSquaresPerSector, std::max(x1, x2) / kSquaresPerSector) ||
            !Within(y, std::min(y1, y2) / kSquaresPerSector, std::max(y1, y2) / kSquaresPerSector))
            continue;
        const int32_t dx = x2 - x1, dy = y2 - y1;
        bool crosses = false;
        if (dx != 0 && dy != 0) {
            // Row at which the line meets column 0, in whole numbers. Ends (2,1) and (6,4) give 1
            // - 3 * 2 / 4 = 0, where the exact figure is -0.5.
            const int32_t c0 = y1 - dy * x1 / dx;
            // Checks where the line meets the sector's first and last row, then its first and last
            // column; one hit is enough. For the diagonal (0,0) to (47,47), sector (1,1) is
            // entered at its corner, while in sector (1,0) all four points fall outside.
            crosses = Within((v - c0) * dx / dy, a, b) || Within((w - c0) * dx / dy, a, b) ||
                      Within((dy * a + dx * c0) / dx, v, w) || Within((dy * b + dx * c0) / dx, v, w);
        } else if (dy == 0) {
            // A route along a row or column must span the sector from border to border, so the
            // sectors in which it starts or stops midway do not count. Two stars on one tile also
            // land here and cross nothing.
            crosses = Within(y1, v, w) && std::min(x1, x2) <= a && std::max(x1, x2) >= b;
        } else {
            crosses = Within(x1, a, b) && std::min(y1, y2) <= v && std::max(y1, y2) >= w;
        }
        if (crosses)
            return 1;
    }
    return 0;
}

// `slots` is cut to the array size, and `bothEnds` adds routes that start at a star of `owner`.
// The null checks matter because StarOwner gives -1 for no star, which would match an `owner` of
// -1.
void classCivilization::CancelRoutesTouching(int32_t owner, int32_t slots, int bothEnds) {
    for (int32_t i = 0; i < std::min(slots, kCivTradeRoutes); ++i) {
        classTradeRoute& route = *tradeRoutes_[i];
        const bool partner = route.QueryPartnerStar() && StarOwner(route.QueryPartnerStar()) == owner;
        const bool home = bothEnds && route.QueryHomeStar() && StarOwner(route.QueryHomeStar()) == owner;
        if (partner || home)
            route.Cancel();
    }
}

void classCivilization::ResumeRoutesTo(int32_t owner) {
    const int32_t limit = QueryMaxTradeRoutes();
    for (int32_t i = 0; i < limit; ++i) {
        classTradeRoute& route = *tradeRoutes_[i];
        if (route.QueryPartnerStar() && StarOwner(route.QueryPartnerStar()) == owner)
            route.Resume();
    }
}

// `newOwner` is taken from the argument, so the result does not depend on whether the map already
// shows the star's new owner.
void classCivilization::TransferRoutesFromStar(const classStar* star, int32_t newOwner) {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* taker = galaxy ? galaxy->FindCivilization(newOwner) : nullptr;
    if (!star || !taker)
        return;
    // The new owner's routes to this star would now join two of its own stars, so they end. Doing
    // this first also frees their slots for the routes taken over below.
    const int32_t takerLimit = taker->QueryMaxTradeRoutes();
    for (int32_t i = 0; i < takerLimit; ++i) {
        if (taker->tradeRoutes_[i]->QueryPartnerStar() == star)
            taker->tradeRoutes_[i]->Cancel();
    }
    if (taker == this)
        return;
    const int32_t limit = QueryMaxTradeRoutes();
    for (int32_t i = 0; i < limit; ++i) {
        classTradeRoute& route = *tradeRoutes_[i];
        if (route.QueryHomeStar() != star)
            continue;
        const int32_t partnerOwner = StarOwner(route.QueryPartnerStar());
        // Looked up again for each route, since every takeover fills a slot.
        const int32_t slot = taker->FindFreeRouteSlot();
        // A route is lost if it would end at the new owner's own star, at a star of its enemy, or
        // if no slot is left. An unowned partner star, owner -1, skips the war check.
        if (partnerOwner == newOwner || (partnerOwner >= 0 && taker->QueryRelation(partnerOwner) == 1) || slot < 0)
            route.Cancel();
        else
            taker->tradeRoutes_[slot]->TakeOver(route, newOwner, slot);
    }
}

// Ends this empire's own routes to the star and those of living empires it is at war with. The war
// test reads this empire's relation_, not the other side's.
void classCivilization::EndTradeRoutesAtStar(const classStar* star) {
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t c = 0; star && galaxy && c < kCivSlots; ++c) {
        classCivilization* civ = galaxy->FindCivilization(c);
        if (!civ || (civ != this && (civ->eliminated_ || relation_[c] != 1)))
            continue;
        const int32_t limit = civ->QueryMaxTradeRoutes();
        for (int32_t i = 0; i < limit; ++i) {
            if (civ->tradeRoutes_[i]->QueryPartnerStar() == star)
                civ->tradeRoutes_[i]->Cancel();
        }
    }
}

void classCivilization::EndOwnRoutesFromStar(const classStar* star) {
    const int32_t limit = QueryMaxTradeRoutes();
    for (int32_t i = 0; star && i < limit; ++i) {
        if (tradeRoutes_[i]->QueryHomeStar() == star)
            tradeRoutes_[i]->Cancel();
    }
}

void classCivilization::EndRoutesWith(int32_t civilization) {
    CancelRoutesTouching(civilization, QueryMaxTradeRoutes(), 1);
}

// The routes are cancelled through the whole array rather than up to QueryMaxTradeRoutes, because
// that limit is 0 once trade is switched off.
void classCivilization::EndAllTrade() {
    tradeEnabled_ = 0;
    for (classTradeRoute* route : tradeRoutes_)
        route->Cancel();
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t c = 0; galaxy && c < kCivSlots; ++c) {
        classCivilization* other = galaxy->FindCivilization(c);
        // Others lose only routes whose partner star belongs to this empire, in all their slots,
        // even those above their current limit.
        if (other && other != this && !other->eliminated_)
            other->CancelRoutesTouching(index_, kCivTradeRoutes, 0);
    }
    if (index_ != 0 || !galaxy)
        return;
    // When the player (index 0) leaves, every law slot goes back to its default state, in force or
    // not.
    for (int32_t kind = 0; kind < kLawSlotCount; ++kind) {
        if (UPResolution* law = galaxy->QueryLaw(kind))
            *law = UPResolution{};
    }
}
