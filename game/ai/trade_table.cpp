/*
 * Holds the state of the bargaining between the player and one partner, with the small lookups the
 * rest of the class builds on. Choosing a partner clears the lock and the flags, then empties both
 * offers and refills the category lists, so anything offered earlier is lost. Pending talks are
 * passed through to a separate table instead of being kept in members here.
 */
#include "game/ai/trade_table.h"

#include <algorithm>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/pending_talks.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"

TradeTable::TradeTable() : random_(GameRandom()) {}

int32_t TradeTable::Draw(int64_t n) {
    // A range of 0 or below, or one past the generator's, gives the draw itself.
    const int32_t value = random_();
    return n > 0 ? int32_t(value % n) : value;
}

classCivilization* TradeTable::QueryPartner() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy && partnerIndex_ > 0 ? galaxy->FindCivilization(partnerIndex_) : nullptr;
}

classCivilization* TradeTable::QueryPlayer() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(0) : nullptr;
}

classCivilization* TradeTable::QuerySide(int32_t side) const {
    return side == kPartnerSide ? QueryPartner() : QueryPlayer();
}

void TradeTable::SetPartner(int32_t index) {
    // Slot 0 and indexes outside the table become -1, after which QueryPartner returns null.
    partnerIndex_ = index > 0 && index < kCivSlots ? index : -1;
    proposalLocked_ = 0;
    talkFlags_ = 0;
    Refresh();
}

// The pending talks live in the locked table the computer players post to.
void TradeTable::SetPendingTalk(int32_t civilization, int32_t mode) {
    PostPendingTalk(civilization, mode);
}

int32_t TradeTable::QueryPendingTalk(int32_t civilization) const {
    return QueryPendingTalkMode(civilization);
}

void TradeTable::ClearPendingTalks() {
    ClearAllPendingTalks();
}

int32_t TradeTable::FindPendingTalk() const {
    return FindPendingTalkSlot();
}

int32_t TradeTable::HasPendingTalk() const {
    return FindPendingTalk() >= 0 ? 1 : 0;
}

classStarship* TradeTable::QueryTalkSubject() const {
    if (talkSubject_)
        return talkSubject_;
    // A starbase talk names its object by serial; it is looked up when the talk needs it.
    const int32_t serial = QueryPendingTalkSubject(partnerIndex_);
    // A negative serial or a missing map gives null, so callers must check the result.
    const OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    return serial >= 0 && map ? map->FindShip(serial) : nullptr;
}

std::vector<TradeCategoryRow>& TradeTable::QueryCategoryList(int32_t side, int32_t kind) {
    // Kinds count from 1 and the array from 0. A kind outside 1..6 falls back to the money list,
    // which keeps the index in bounds.
    const int32_t k = kind >= 1 && kind <= kTradeKinds ? kind - 1 : 0;
    return lists_[side == kPartnerSide][k];
}

const std::vector<TradeCategoryRow>& TradeTable::QueryCategoryList(int32_t side, int32_t kind) const {
    const int32_t k = kind >= 1 && kind <= kTradeKinds ? kind - 1 : 0;
    return lists_[side == kPartnerSide][k];
}

void TradeTable::ClearOffers() {
    offers_[0].clear();
    offers_[1].clear();
}

void TradeTable::Refresh() {
    // Items taken into an offer leave their list, so the offers must go when the lists are filled
    // afresh, or an item would stand in both.
    ClearOffers();
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t kind = 1; kind <= kTradeKinds; ++kind)
            FillCategoryList(side, kind);
}

SpokenLine TradeTable::DiplomacyLine(const std::string& key, std::initializer_list<FormatArg> args) {
    return {key, FormatText(QueryGameText("Diplomacy", key.c_str()), args)};
}

std::string TradeTable::TreatyText(int32_t code) {
    switch (code) {
    case kTreatyPeace:
        return QueryGameText("Diplomacy", "Diplomacy_PeaceTreaty");
    case kTreatyAttack:
        return QueryGameText("Diplomacy", "Diplomacy_Attack");
    case kTreatyAlliance:
        return QueryGameText("Diplomacy", "Diplomacy_Alliance");
    case kTreatyMakePeace:
        return QueryGameText("Diplomacy", "Diplomacy_MakePeace");
    case kTreatySurrender:
        return QueryGameText("Diplomacy", "Diplomacy_Surrender");
    default:
        return QueryGameText("ErrorMsgs", "StringNotFound");
    }
}

std::string TradeTable::OfferText(int32_t side) const {
    std::string text;
    for (const TradeOfferEntry& entry : QueryOffer(side)) {
        if (!text.empty())
            text += ", ";
        text += entry.text;
    }
    return text;
}

int32_t ReadTypedAmount(const std::string& text, int32_t limit) {
    const int64_t most = std::max(limit, 0);
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // Capping after each digit keeps value within a 32-bit limit, so the next multiplication
        // fits in 64 bits however long the text is. With a limit of 1000, "1234" runs 1, 12, 123,
        // 1000.
        value = std::min<int64_t>(value * 10 + (c - '0'), most);
    }
    return int32_t(value);
}

TradeTable& QueryTradeTable() {
    // Built on the first call, which is also when the constructor asks for the game's generator;
    // later calls return the same table.
    static TradeTable table;
    return table;
}
