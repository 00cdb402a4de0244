// The category lists of both sides and the moves of items between them and the offers.
#include <algorithm>

#include "engine/core/text_formatter.h"
#include "game/ai/trade_table.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/tech_type.h"

namespace {

constexpr uint32_t kConstructorAbility = 0x40;

std::string MoneyText(int32_t amount, uint32_t months) {
    return FormatText(QueryGameText("TradeScreen", "Money"), {amount, months});
}

std::string InfluenceText(int32_t amount) {
    return FormatText(QueryGameText("TradeScreen", "Influence"), {amount});
}

// A treaty's item id holds the treaty code in the upper 16 bits and a civilization index in the
// lower 16. Code 3 with index 5 is 0x30005, and the shift gives back 3.
int32_t TreatyCodeOf(int32_t itemId) {
    return itemId >> 16;
}

} // namespace

// Rebuilds one list from the present state of the game. It is cleared first, so a missing galaxy
// or side leaves it empty. The offers are not consulted: an item already offered is listed again
// as long as it still meets the conditions here.
void TradeTable::FillCategoryList(int32_t side, int32_t kind) {
    std::vector<TradeCategoryRow>& list = QueryCategoryList(side, kind);
    list.clear();
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* owner = QuerySide(side);
    classCivilization* other = QuerySide(side == kPlayerSide ? kPartnerSide : kPlayerSide);
    if (!galaxy || !owner || !other)
        return;
    const int32_t ownerIndex = owner->QueryIndex();
    switch (kind) {
    case kTradeMoney: {
        // The listed sum is only a proposal: a treasury of 250 lists 100, one of 40 lists 40, and
        // a debt lists 0. The influence row starts at 1 whatever the owner has.
        const int32_t amount = std::clamp(owner->QueryTreasury(), 0, 100);
        list.push_back({kTradeItemMoney, MoneyText(amount, 0), amount, 0, false});
        list.push_back({kTradeItemInfluence, InfluenceText(1), 1, 0, false});
        break;
    }
    case kTradeGoods:
        for (int32_t k = 0; k < kCivTradeGoods; ++k) {
            const TradeGoodRecord* own = owner->QueryTradeGood(k);
            const TradeGoodRecord* theirs = other->QueryTradeGood(k);
            // A good counts only if the owner holds it and is also its origin, so one held from
            // another civilization cannot be passed on. A good the other side already holds is
            // left out.
            if (own && theirs && own->kind == TradeGoodRecord::kHeld && own->origin == ownerIndex &&
                theirs->kind != TradeGoodRecord::kHeld)
                list.push_back({k, own->name, 0, 0, false});
        }
        break;
    case kTradeTreaty: {
        const int32_t relation = owner->QueryRelation(other->QueryIndex());
        if (relation == kRelationWar)
            list.push_back({kTreatyPeace, TreatyText(kTreatyPeace), 0, 0, false});
        const classCivilization* player = QueryPlayer();
        // The relation must be exactly 8, and the technology asked for is the player's even when
        // the partner's list is being filled.
        if (relation == 8 && player && player->HasTechNamed("Alliances"))
            list.push_back({kTreatyAlliance, TreatyText(kTreatyAlliance), 0, 0, false});
        list.push_back({kTreatyAttack, TreatyText(kTreatyAttack), 0, 0, false});
        if (side == kPlayerSide)
            list.push_back({kTreatySurrender, TreatyText(kTreatySurrender), 0, 0, false});
        else
            list.push_back({kTreatyMakePeace, TreatyText(kTreatyMakePeace), 0, 0, false});
        break;
    }
    case kTradeStar:
        for (int32_t i = 0; i < galaxy->QueryStarCount(); ++i) {
            const classStar* star = galaxy->QueryStar(i);
            if (star && star->QueryOwner() == ownerIndex)
                list.push_back({star->QueryIndex(), star->QueryName(), 0, 0, false});
        }
        break;
    case kTradeTech:
        // The bound is the highest id and not a count, hence `<=`. An id without a technology is
        // passed over.
        for (int32_t id = 0; id <= galaxy->QueryHighestTechID(); ++id) {
            const classTechType* tech = galaxy->QueryTech(id);
            if (tech && owner->HasTech(id) && !other->HasTech(id))
                list.push_back({id, tech->QueryName(), 0, 0, false});
        }
        break;
    case kTradeShip: {
        const classCivilization* player = QueryPlayer();
        // Leaves the list empty unless the owner is a major empire and, when there is a player,
        // not at war with civilization 0.
        if (owner->QueryClass() != kCivMajorEmpire || (player && owner->IsAtWarWith(0)))
            break;
        GalaxyMapLinks& map = classGalaxy::QueryMapLinks();
        for (classStarship* ship = map.QueryFirstShip(); ship; ship = map.QueryNextShip(ship)) {
            if (ship->QueryOwner() == ownerIndex && !ship->IsDestroyed() && !map.IsDecorationShip(ship) &&
                !ship->HasAbility(kConstructorAbility))
                list.push_back({ship->QuerySerial(), ship->QueryName(), 0, 0, false});
        }
        break;
    }
    default:
        break;
    }
}

// The pointer leads into the offer's vector, so it is good only until an entry is added to or
// erased from that offer.
TradeOfferEntry* TradeTable::FindOfferEntry(int32_t side, uint16_t kind, int32_t itemId) {
    for (TradeOfferEntry& entry : QueryOffer(side))
        if (entry.kind == kind && entry.itemId == itemId)
            return &entry;
    return nullptr;
}

// Refuses an entry with the same kind and item id and returns 0, leaving the first one as it was.
// TakeRow instead updates the entry it finds.
int TradeTable::AddOfferEntry(int32_t side, uint16_t kind, int32_t itemId, const std::string& text) {
    if (FindOfferEntry(side, kind, itemId))
        return 0;
    TradeOfferEntry entry;
    entry.kind = kind;
    entry.itemId = itemId;
    entry.text = text;
    QueryOffer(side).push_back(std::move(entry));
    return 1;
}

// Puts a row into the offer but leaves the category list alone; removing the row there is the
// caller's part. A repeated money or influence row replaces the old figures: 50 and then 80 leaves
// one entry of 80, not 130. For the other kinds a repeat raises the entry's amount by one,
// stopping at INT32_MAX.
void TradeTable::TakeRow(int32_t side, int32_t kind, const TradeCategoryRow& row) {
    if (kind < 1 || kind > kTradeKinds)
        return;
    if (TradeOfferEntry* entry = FindOfferEntry(side, uint16_t(kind), row.key)) {
        entry->text = row.text;
        if (kind == kTradeMoney) {
            entry->amount = row.amount;
            entry->months = row.months;
        } else if (entry->amount < INT32_MAX) {
            ++entry->amount;
        }
        return;
    }
    TradeOfferEntry entry;
    entry.kind = uint16_t(kind);
    entry.itemId = row.key;
    entry.text = row.text;
    if (kind == kTradeMoney) {
        entry.amount = row.amount;
        entry.months = row.months;
    }
    QueryOffer(side).push_back(std::move(entry));
}

void TradeTable::AddTreatyBothSides(int32_t code) {
    const std::string text = TreatyText(code);
    // Each side's entry names the opposite party. With partner 5 and code c, side 0 gets (c << 16)
    // | 5 and side 1 gets c << 16. RemoveOfferEntry builds the same two ids to find the pair, so
    // both places must change together.
    const int32_t targets[2] = {partnerIndex_, 0};
    for (int32_t side = 0; side < 2; ++side) {
        std::vector<TradeCategoryRow>& list = QueryCategoryList(side, kTradeTreaty);
        auto row = std::find_if(list.begin(), list.end(), [code](const TradeCategoryRow& r) { return r.key == code; });
        if (row == list.end())
            continue;
        AddOfferEntry(side, kTradeTreaty, (code << 16) | targets[side], text);
        list.erase(row);
    }
}

// Adds a treaty aimed at a third, living civilization. The target is part of the item id, so the
// same code can stand in one offer against several targets, but only once against each. The
// category row is not removed, which leaves it free for a further target.
int TradeTable::AddTargetedTreaty(int32_t side, int32_t code, int32_t target) {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* civilization = galaxy ? galaxy->FindCivilization(target) : nullptr;
    if (!IsLivingCivilization(civilization) || (code != kTreatyAttack && code != kTreatyMakePeace))
        return 0;
    return AddOfferEntry(side, kTradeTreaty, (code << 16) | target,
                         FormatText("%s %s", {TreatyText(code), civilization->QueryName()}));
}

std::vector<int32_t> TradeTable::ListTreatyTargets(int32_t side, int32_t code) const {
    std::vector<int32_t> targets;
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* owner = QuerySide(side);
    if (!galaxy || !IsLivingCivilization(owner))
        return targets;
    // Starting at 1 leaves out the player, and the partner is skipped below, so neither party at
    // the table can be a target.
    for (int32_t i = 1; i < kCivSlots; ++i) {
        const classCivilization* c = galaxy->FindCivilization(i);
        if (!IsLivingCivilization(c) || i == partnerIndex_ || i == 13 || i == 17)
            continue;
        // This is the candidate's relation toward the owner, not the reverse. An attack is
        // possible at 2 to 5, so a candidate already at war or at 6 and above is not listed. A
        // peace needs war, and any other code takes every candidate that got this far.
        const int32_t a = c->QueryRelation(owner->QueryIndex());
        if ((code == kTreatyAttack && a >= 2 && a <= 5) || (code == kTreatyMakePeace && a == kRelationWar) ||
            (code != kTreatyAttack && code != kTreatyMakePeace))
            targets.push_back(i);
    }
    return targets;
}

// Moves the selected rows into the offer, except money and influence. Those need an amount first,
// so they stay listed and the first one selected comes back as the request, with 1 for money and 2
// for influence. The selection is cleared on all of them, including those that did not make it
// into the request.
AmountRequest TradeTable::TakeRows(int32_t side, int32_t kind) {
    AmountRequest request;
    std::vector<TradeCategoryRow>& list = QueryCategoryList(side, kind);
    // Taking a row changes the list, so the chosen rows are copied first.
    std::vector<TradeCategoryRow> chosen;
    for (TradeCategoryRow& row : list)
        if (row.selected) {
            chosen.push_back(row);
            row.selected = false;
        }
    for (const TradeCategoryRow& row : chosen) {
        // Looks the row up again by its key, because earlier rounds may have erased rows and moved
        // the positions. `row` refers to the copy in `chosen`, so erasing from the list does not
        // disturb it.
        auto remove = [&list, &row]() {
            auto at =
                std::find_if(list.begin(), list.end(), [&row](const TradeCategoryRow& r) { return r.key == row.key; });
            if (at != list.end())
                list.erase(at);
        };
        if (kind == kTradeMoney) {
            if (request.side < 0)
                request = {side, row.key == kTradeItemMoney ? 1 : 2, row.amount, row.months};
        } else if (kind == kTradeTreaty) {
            if (row.key == kTreatyPeace) {
                AddPeaceBothSides();
            } else if (row.key == kTreatyAlliance) {
                AddAllianceBothSides();
            } else {
                AddOfferEntry(side, kTradeTreaty, (row.key << 16) | SideIndex(side), TreatyText(row.key));
                remove();
            }
        } else {
            TakeRow(side, kind, row);
            remove();
        }
    }
    return request;
}

// Money and influence go into the offer with the amounts listed, without asking for an amount as
// TakeRows does, and their rows stay in the list. Looping over the list while taking is possible
// because TakeRow changes only the offer.
void TradeTable::AddSelectedRows(int32_t side) {
    for (int32_t kind = 1; kind <= kTradeKinds; ++kind) {
        if (kind == kTradeMoney) {
            for (TradeCategoryRow& row : QueryCategoryList(side, kind))
                if (row.selected) {
                    row.selected = false;
                    TakeRow(side, kind, row);
                }
            continue;
        }
        // A war or a peace with a third civilization needs its target: those rows stay chosen
        // for the race choice.
        if (kind == kTradeTreaty)
            for (TradeCategoryRow& row : QueryCategoryList(side, kind))
                if (row.key == kTreatyAttack || row.key == kTreatyMakePeace)
                    row.selected = false;
        // The returned request can be dropped: it is filled only for money, which was dealt with
        // above.
        TakeRows(side, kind);
    }
}

void TradeTable::ReturnToCategoryList(int32_t side, const TradeOfferEntry& entry) {
    std::vector<TradeCategoryRow>& list = QueryCategoryList(side, entry.kind);
    // A treaty goes back by its code alone, without its target. Two attack entries against 3 and 5
    // therefore share one row, and the second to return finds it already there.
    const int32_t key = entry.kind == kTradeTreaty ? TreatyCodeOf(entry.itemId) : entry.itemId;
    if (std::any_of(list.begin(), list.end(), [key](const TradeCategoryRow& r) { return r.key == key; }))
        return;
    TradeCategoryRow row;
    row.key = key;
    row.text = entry.kind == kTradeTreaty ? TreatyText(key) : entry.text;
    list.push_back(std::move(row));
}

// Takes an entry off the table and puts its row back in the category list. Peace and alliance bind
// both parties, so removing either half removes the matching entry from the other offer too. An
// index past the end does nothing.
void TradeTable::RemoveOfferEntry(int32_t side, size_t index) {
    std::vector<TradeOfferEntry>& offer = QueryOffer(side);
    if (index >= offer.size())
        return;
    const TradeOfferEntry entry = offer[index];
    const int32_t code = TreatyCodeOf(entry.itemId);
    if (entry.kind == kTradeTreaty && (code == kTreatyPeace || code == kTreatyAlliance)) {
        const int32_t items[2] = {(code << 16) | partnerIndex_, code << 16};
        for (int32_t s = 0; s < 2; ++s) {
            std::vector<TradeOfferEntry>& list = QueryOffer(s);
            auto at = std::find_if(list.begin(), list.end(), [&](const TradeOfferEntry& e) {
                return e.kind == kTradeTreaty && e.itemId == items[s];
            });
            if (at == list.end())
                continue;
            // The row goes back before the erase, because `at` is no longer valid afterwards.
            ReturnToCategoryList(s, *at);
            list.erase(at);
        }
        return;
    }
    ReturnToCategoryList(side, entry);
    offer.erase(offer.begin() + std::ptrdiff_t(index));
}

void TradeTable::RemoveSelectedEntries(int32_t side) {
    std::vector<TradeOfferEntry>& offer = QueryOffer(side);
    // Runs from the end so that an erase moves only entries already visited. The test comes before
    // the decrement, so the unsigned index stops at 0 and an empty offer is never entered.
    for (size_t i = offer.size(); i-- > 0;) {
        if (i < offer.size() && offer[i].selected)
            RemoveOfferEntry(side, i);
    }
}

void TradeTable::AddMoneyOffer(int32_t amount, int32_t months, int32_t side) {
    const classCivilization* giver = QuerySide(side);
    if (amount < 0 || !giver)
        return;
    TradeCategoryRow row;
    row.key = kTradeItemMoney;
    // The offer is cut to what the giver has: 500 from a treasury of 300 becomes 300. The inner
    // max turns a debt into 0, since std::clamp needs an upper bound no lower than the lower one.
    row.amount = std::clamp(amount, 0, std::max(giver->QueryTreasury(), 0));
    row.months = uint32_t(std::clamp(months, 0, kTradeMaxMonths));
    row.text = MoneyText(row.amount, row.months);
    std::vector<TradeCategoryRow>& list = QueryCategoryList(side, kTradeMoney);
    // The old money row is replaced, not joined by a second one, and the new one goes to the
    // front, where FillCategoryList puts it. TakeRow then overwrites any money entry already in
    // the offer.
    std::erase_if(list, [](const TradeCategoryRow& r) { return r.key == kTradeItemMoney; });
    list.insert(list.begin(), row);
    TakeRow(side, kTradeMoney, row);
}

void TradeTable::AddInfluenceOffer(int32_t amount, int32_t side) {
    const classCivilization* giver = QuerySide(side);
    if (amount < 0 || !giver)
        return;
    TradeCategoryRow row;
    row.key = kTradeItemInfluence;
    // Same limits as for money, with the influence total as the ceiling. No months are set, as
    // influence is given at once or not at all in this row's text.
    row.amount = std::clamp(amount, 0, std::max(giver->QueryInfluenceTotal(), 0));
    row.text = InfluenceText(row.amount);
    std::vector<TradeCategoryRow>& list = QueryCategoryList(side, kTradeMoney);
    std::erase_if(list, [](const TradeCategoryRow& r) { return r.key == kTradeItemInfluence; });
    list.push_back(row);
    TakeRow(side, kTradeMoney, row);
}

void TradeTable::RemoveMoneyOffer(int32_t side) {
    std::vector<TradeOfferEntry>& offer = QueryOffer(side);
    for (size_t i = 0; i < offer.size(); ++i)
        if (offer[i].kind == kTradeMoney && offer[i].itemId == kTradeItemMoney)
            return RemoveOfferEntry(side, i);
}

void TradeTable::RemoveInfluenceOffer(int32_t side) {
    std::vector<TradeOfferEntry>& offer = QueryOffer(side);
    for (size_t i = 0; i < offer.size(); ++i)
        if (offer[i].kind == kTradeMoney && offer[i].itemId == kTradeItemInfluence)
            return RemoveOfferEntry(side, i);
}

namespace {

// The side whose lists hold an object of that owner, or -1.
int32_t SideOfOwner(int32_t owner, int32_t partner) {
    if (owner == 0)
        return TradeTable::kPlayerSide;
    // The `owner > 0` test keeps an object with a negative owner from matching a negative partner
    // index: -1 and -1 give -1, no side.
    return owner == partner && owner > 0 ? TradeTable::kPartnerSide : -1;
}

} // namespace

// The category list decides what may be offered: a key that is not listed is ignored. Taking an
// item erases its row, so a second call for it does not raise the entry's amount.
void TradeTable::TakeListedRow(int32_t side, int32_t kind, int32_t key) {
    std::vector<TradeCategoryRow>& list = QueryCategoryList(side, kind);
    auto row = std::find_if(list.begin(), list.end(), [key](const TradeCategoryRow& r) { return r.key == key; });
    if (row == list.end())
        return;
    // The entry is made before the erase because TakeRow reads the row in place.
    TakeRow(side, kind, *row);
    list.erase(row);
}

void TradeTable::AddStarOffer(const classStar* star) {
    const int32_t side = star ? SideOfOwner(star->QueryOwner(), partnerIndex_) : -1;
    // The key must be the one FillCategoryList stores: the star's index here, the serial number
    // for ships.
    if (side >= 0)
        TakeListedRow(side, kTradeStar, star->QueryIndex());
}

void TradeTable::AddShipOffer(const classStarship* ship) {
    const int32_t side = ship ? SideOfOwner(ship->QueryOwner(), partnerIndex_) : -1;
    if (side >= 0)
        TakeListedRow(side, kTradeShip, ship->QuerySerial());
}

// A technology has no single owner to tell the side from, so the caller names it. The list it is
// looked up in holds what that side knew and the other lacked when it was last filled.
void TradeTable::AddTechOffer(int32_t tech, int32_t side) {
    TakeListedRow(side, kTradeTech, tech);
}
