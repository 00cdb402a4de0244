#pragma once
// The bargaining table between the human player (civilization 0) and one other civilization, the
// partner: what each side could give sorted into six kinds of item, the two offers, the partner's
// price of a deal and its answer, the talk mode that says what a talk is about, the lines both
// sides speak, and the execution of an accepted deal on both civilizations at once. It holds no
// window: the trade screen draws it and feeds it the player's choices, and the galaxy tool prices
// deals with it headless. The computer players leave the talks they want in its pending table.
//
// Amounts live in the entries as checked numbers: money is kept within 0..the giver's treasury,
// months within 0..50 and influence within 0..the giver's points; nothing is read back from a
// row's text.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/text_formatter.h"
#include "game/empire/random_draw.h"

class classCivilization;
class classGalaxy;
class classStar;
class classStarship;

// Item kinds, the same in the category lists and the offers.
enum TradeKind : uint16_t {
    kTradeMoney = 1, // money (item 0) and influence (item 1)
    kTradeGoods = 2,
    kTradeTreaty = 3,
    kTradeStar = 4,
    kTradeTech = 5,
    kTradeShip = 6,
};
inline constexpr int32_t kTradeKinds = 6;
inline constexpr int32_t kTradeItemMoney = 0;
inline constexpr int32_t kTradeItemInfluence = 1;

// Treaty codes; an offer's treaty item is (code << 16) | the civilization it names.
enum TreatyCode : int32_t {
    kTreatyPeace = 55,
    kTreatyAttack = 56,
    kTreatyAlliance = 57,
    kTreatyMakePeace = 58,
    kTreatySurrender = 59,
};

// What a talk is about.
enum TalkMode : int32_t {
    kTalkGreeting = 1,
    kTalkNegotiation = 2,
    kTalkPlayerDemand = 4,
    kTalkDemandAccepted = 5,
    kTalkPlayerGift = 6,
    kTalkPeaceProposal = 8,
    kTalkTributeDemand = 9,
    kTalkTributeRefused = 10,
    kTalkTechExchange = 11,
    kTalkWarning = 12,
    kTalkGift = 13,
    kTalkCannotMakePeace = 14,
    kTalkStarbaseDemand = 15,
    kTalkStarbaseConcern = 17,
    kTalkCallForHelp = 18,
    kTalkStarbaseRefused = 19,
    kTalkStarbaseDemand2 = 20,
};

// The partner's answers to a priced deal.
enum DealResult : int32_t {
    kDealReject = 5,
    kDealAccept = 6,
    kDealEmpty = 7,
};

inline constexpr int32_t kTradeMaxMonths = 50;
inline constexpr uint32_t kTalkPeaceOnTable = 0x10;

struct TradeCategoryRow {
    int32_t key = 0;
    std::string text;
    // Money and influence rows carry their numbers.
    int32_t amount = 0;
    uint32_t months = 0;
    bool selected = false;
};

struct TradeOfferEntry {
    uint16_t kind = 0;
    int32_t itemId = 0;
    // Money or influence: the amount; other kinds count how often the item was taken.
    int32_t amount = 1;
    // Money: further monthly payments after the first.
    uint32_t months = 1;
    std::string text;
    bool selected = false;
};

// A line and the string-table key it came from ("" for a text not from the table).
struct SpokenLine {
    std::string key;
    std::string text;
};

// What a chosen money or influence row asks of the screen: the amount pop-up for that side.
struct AmountRequest {
    int32_t side = -1; // 0 player, 1 partner; -1 none
    int32_t mode = 0;  // 1 money, 2 influence
    int32_t amount = 0;
    uint32_t months = 0;
};

// A number typed into a field of the amount pop-up: its leading digits, at most `limit` (0 for a
// limit below 0), 0 when it does not start with a digit.
int32_t ReadTypedAmount(const std::string& text, int32_t limit);

// The star of an object index and the ship of a serial, as the offers name them; null when gone.
classStar* FindTradeStar(int32_t objectIndex);
classStarship* FindTradeShip(int32_t serial);

class TradeTable {
public:
    static constexpr int32_t kPlayerSide = 0;
    static constexpr int32_t kPartnerSide = 1;

    TradeTable();
    // Draws for the lines and the relation steps; the game's generator by default.
    void SetRandom(RandomDraw draw) { random_ = std::move(draw); }

    // --- The talk ----------------------------------------------------------------------------
    int32_t QueryPartnerIndex() const { return partnerIndex_; }
    // A new partner: lists rebuilt, offers empty, the proposal unlocked.
    void SetPartner(int32_t index);
    classCivilization* QueryPartner() const;
    classCivilization* QueryPlayer() const;
    // The civilization of side 0 or 1.
    classCivilization* QuerySide(int32_t side) const;
    int32_t QueryTalkMode() const { return talkMode_; }
    void SetTalkMode(int32_t mode) { talkMode_ = mode; }
    uint32_t QueryTalkFlags() const { return talkFlags_; }
    void SetTalkFlags(uint32_t flags) { talkFlags_ = flags; }
    int32_t QueryPeacePrice() const { return peacePrice_; }
    void SetPeacePrice(int32_t price) { peacePrice_ = price; }
    uint64_t QueryLastGain() const { return lastGain_; }
    uint64_t QueryLastCost() const { return lastCost_; }
    int32_t IsProposalLocked() const { return proposalLocked_; }
    void LockProposal() { proposalLocked_ = 1; }
    void UnlockProposal() { proposalLocked_ = 0; }
    // The ship or starbase a starbase talk is about: the one set here, else the one the partner's
    // pending talk names (null when it is gone).
    classStarship* QueryTalkSubject() const;
    void SetTalkSubject(classStarship* ship) { talkSubject_ = ship; }

    // --- Talks the computer players asked for --------------------------------------------------
    void SetPendingTalk(int32_t civilization, int32_t mode);
    int32_t QueryPendingTalk(int32_t civilization) const;
    void ClearPendingTalks();
    // 1 when one of civilizations 1..35 waits to talk (the player's own entry is never read).
    int32_t HasPendingTalk() const;
    // The first of civilizations 1..35 that waits, or -1.
    int32_t FindPendingTalk() const;

    // --- Lists and offers ----------------------------------------------------------------------
    std::vector<TradeCategoryRow>& QueryCategoryList(int32_t side, int32_t kind);
    const std::vector<TradeCategoryRow>& QueryCategoryList(int32_t side, int32_t kind) const;
    std::vector<TradeOfferEntry>& QueryOffer(int32_t side) { return offers_[side == kPartnerSide]; }
    const std::vector<TradeOfferEntry>& QueryOffer(int32_t side) const { return offers_[side == kPartnerSide]; }
    // The category lists of both sides filled again and both offers emptied.
    void Refresh();
    void FillCategoryList(int32_t side, int32_t kind);
    void ClearOffers();
    // Takes the selected rows of one category list into the side's offer; a chosen money or
    // influence row is not taken but asks for the amount pop-up (the first such row is given).
    AmountRequest TakeRows(int32_t side, int32_t kind);
    // Every selected row of the side's lists taken once; money and influence rows stay.
    void AddSelectedRows(int32_t side);
    // Moves one row into the offer (another take of the same item counts it up).
    void TakeRow(int32_t side, int32_t kind, const TradeCategoryRow& row);
    // A new entry unless one of that item and kind exists; 1 when one was added.
    int AddOfferEntry(int32_t side, uint16_t kind, int32_t itemId, const std::string& text);
    TradeOfferEntry* FindOfferEntry(int32_t side, uint16_t kind, int32_t itemId);
    // The item goes back into its category list; a peace or alliance leaves both offers.
    void RemoveOfferEntry(int32_t side, size_t entry);
    void RemoveSelectedEntries(int32_t side);
    void AddPeaceBothSides() { AddTreatyBothSides(kTreatyPeace); }
    void AddAllianceBothSides() { AddTreatyBothSides(kTreatyAlliance); }
    // The side's money entry with these numbers, the amount kept within 0..the side's treasury
    // and the months within 0..50; nothing for a negative amount.
    void AddMoneyOffer(int32_t amount, int32_t months, int32_t side);
    // Influence kept within 0..the side's points.
    void AddInfluenceOffer(int32_t amount, int32_t side);
    void RemoveMoneyOffer(int32_t side);
    void RemoveInfluenceOffer(int32_t side);
    // The row of that object taken from its owner's list; nothing when it is not listed.
    void AddStarOffer(const classStar* star);
    void AddShipOffer(const classStarship* ship);
    void AddTechOffer(int32_t tech, int32_t side);
    // The civilizations a side's war (56) or peace (58) treaty may name: living, neither the
    // player nor the partner nor slots 13 and 17; for a war those at a relation of 2..5 towards
    // the side, for a peace those at war with it.
    std::vector<int32_t> ListTreatyTargets(int32_t side, int32_t code) const;
    // A treaty of code 56 or 58 against or with civilization `target`.
    int AddTargetedTreaty(int32_t side, int32_t code, int32_t target);
    // The entries' texts joined by ", ".
    std::string OfferText(int32_t side) const;
    // The text of a treaty code.
    static std::string TreatyText(int32_t code);

    // --- Valuation, execution and lines ----------------------------------------------------------
    // The partner prices both offers: kDealReject, kDealAccept (the totals kept), or kDealEmpty.
    int32_t EvaluateDeal();
    // The totals of the last valuation, accepted or not.
    uint64_t QueryEvaluatedGain() const { return evaluatedGain_; }
    uint64_t QueryEvaluatedCost() const { return evaluatedCost_; }
    // Executes both offers on the two civilizations; the offers are emptied.
    void CarryOutDeal();
    // The partner's line for the talk mode (it may put items on the table and change the mode).
    const SpokenLine& SpeakPartnerLine();
    // The player's line from the offers (it may set the mode to 2, 4, 6 or 1).
    const SpokenLine& ComposePlayerLine();
    const SpokenLine& QueryPartnerLine() const { return partnerLine_; }
    const SpokenLine& QueryPlayerLine() const { return playerLine_; }
    void SetPartnerLine(SpokenLine line) { partnerLine_ = std::move(line); }
    void SetPlayerLine(SpokenLine line) { playerLine_ = std::move(line); }
    // A line of the "Diplomacy" book by key, filled with the arguments.
    static SpokenLine DiplomacyLine(const std::string& key, std::initializer_list<FormatArg> args = {});

private:
    int32_t Draw(int64_t n);
    int32_t SideIndex(int32_t side) const { return side == kPartnerSide ? partnerIndex_ : 0; }
    void AddTreatyBothSides(int32_t code);
    // The listed row of that key taken into the offer and removed from its list.
    void TakeListedRow(int32_t side, int32_t kind, int32_t key);
    void ReturnToCategoryList(int32_t side, const TradeOfferEntry& entry);
    void ExecuteOffer(int32_t side, bool* mapChanged, bool* surrendered);
    // The lines of the talk modes (trade_talk.cpp).
    SpokenLine GreetingLine();
    SpokenLine NegotiationLine();
    SpokenLine PlayerDemandLine();
    SpokenLine PlayerGiftLine();
    SpokenLine PeaceProposalLine();
    SpokenLine TributeDemandLine();
    SpokenLine TributeRefusedLine();
    SpokenLine TechExchangeLine();
    SpokenLine StarbaseDemandLine(int32_t firstKey, bool withRace);
    std::string RejectionKey(int32_t relation, int32_t threshold);

    RandomDraw random_;
    int32_t partnerIndex_ = -1;
    int32_t talkMode_ = kTalkGreeting;
    uint32_t talkFlags_ = 0;
    int32_t peacePrice_ = 0;
    uint64_t lastGain_ = 0;
    uint64_t lastCost_ = 0;
    uint64_t evaluatedGain_ = 0;
    uint64_t evaluatedCost_ = 0;
    int32_t proposalLocked_ = 0;
    classStarship* talkSubject_ = nullptr;
    std::vector<TradeCategoryRow> lists_[2][kTradeKinds];
    std::vector<TradeOfferEntry> offers_[2];
    SpokenLine partnerLine_;
    SpokenLine playerLine_;
};

// The game's one bargaining table: the computer players leave their talks in it and the trade
// screen holds its talks at it.
TradeTable& QueryTradeTable();
