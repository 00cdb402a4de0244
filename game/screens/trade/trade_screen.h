#pragma once
// The diplomacy and trade window: the player talks to one other civilization at a time. It shows
// the partner's portrait (or race movie), both sides' lines, what each side could give in six
// lists and the two offers, and drives the game's bargaining table (TradeTable) with the player's
// choices. Send and Leave mean what the talk mode says: accept or answer a proposal, or close the
// talk. Talks the computer players asked for are shown one after another; a talk the player
// opened closes on Leave.
//
// Made hidden once at start-up; QueryTradeScreen gives the one instance.
#include <cstdint>
#include <optional>
#include <string>

#include "game/ai/trade_table.h"
#include "game/screens/setup/setup_screen.h"

class MWinListBox;
class TradePopup;
class TradeRacesDialog;

class TradeScreen : public SetupScreen {
public:
    enum Key : uint16_t {
        kBackground = 1,
        kLeave = 2,
        kDiplomacyButton = 3,
        kTradeButton = 4,
        kProfileButton = 5,
        kTheyAdd = 6,
        kYouAdd = 7,
        kSend = 8,
        kRaceName = 11,
        kMovie = 12,
        kWeHave = 13,
        kTheyHave = 14,
        kPlayerOffer = 15,
        kPlayerLine = 16,
        kPartnerOffer = 17,
        kPartnerLine = 18,
        kPlayerLists = 19,  // 19..24, kinds 1..6
        kPlayerTitles = 25, // 25..30
        kPlayerIcons = 31,  // 31..36
        kPartnerLists = 37, // 37..42
        kPartnerTitles = 43,
        kPartnerIcons = 49,
        kMoneyYou = 55,
        kMoneyThem = 56,
        kPicture = 300,
        kSummary = 400,
        kSummaryBackground = 401,
        kLogo = 402,
        kSummaryDone = 403,
        kRacesYou = 420,
        kRacesThem = 421,
    };
    static constexpr const char* kLayout = "Tradescreen";
    static constexpr size_t kLineSize = 5000, kSummarySize = 2000, kTitleSize = 50, kHeadingSize = 100;

    TradeScreen(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts);
    ~TradeScreen() override;

    // Shows the next talk a computer player asked for; nothing when none waits.
    void Show() override;
    // The player speaks to civilization i (a greeting).
    void OpenTalk(int32_t civilization);
    // Ends the talk: the next one asked for follows, or the screen closes.
    void CloseTalk();
    int32_t QueryOpenTalkCount() const { return openTalkCount_; }
    TradeTable& Table() { return table_; }
    // The lists and buttons drawn again from the table.
    void Refresh();
    // The partner's opening line, the player's line and the portrait.
    void StartTalk();
    // The player's line composed again and its colour chosen by the partner's price.
    void RecomposePlayerLine();
    // Rebuilds the list controls and texts from the table.
    void ShowTable();
    // The category list control of a side's kind, and the offer list control of a side.
    uint16_t CategoryListFor(int32_t kind, int32_t side) const;
    const char* QueryPlayerLineText() const { return texts_.playerLine; }
    const char* QueryPartnerLineText() const { return texts_.partnerLine; }
    const char* QueryPortrait() const { return portrait_.c_str(); }

    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    struct Texts {
        char kindTitle[12][kTitleSize];
        char raceName[kTitleSize];
        char weHave[kHeadingSize];
        char theyHave[kHeadingSize];
        char playerLine[kLineSize];
        char partnerLine[kLineSize];
        char summary[kSummarySize];
    };

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    void BeginTalk(int32_t civilization, int32_t mode);
    void PressSend();
    void PressLeave();
    void PressAdd(int32_t side);
    void ChooseRows(uint16_t list);
    void ChooseOfferEntry(int32_t side, uint32_t entry);
    void ShowSummary(int32_t mode);
    void ShowPortrait();
    // Each category list's title gets its kind's icon, the first sprite of "TradeIcons01".."06".
    // The books are in the game's pictures, scanned after the screen is made: the first talk
    // sets them.
    void ShowKindIcons();
    // An offer entry as a row of its list: its kind's icon (once the books are there) and its text.
    void AddOfferEntry(MWinListBox& box, const TradeOfferEntry& entry, uint32_t key) const;
    // The widgets' selections copied into the table.
    void ReadSelections();
    void SetLines();
    void SetButtonLabel(uint16_t key, const char* text);

    TradeTable& table_;
    Texts texts_{};
    int32_t openTalkCount_ = 0;
    int32_t summaryMode_ = 0;
    // The add buttons' states: true once an offer entry of that side was clicked (they remove).
    bool removing_[2] = {false, false};
    bool musicSuspended_ = false;
    bool kindIconsShown_ = false;
    uint16_t kindBooks_[kTradeKinds] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // Whether Send and Leave read Accept and Reject, for the log of each change.
    std::optional<bool> labelsAnswer_;
    std::string portrait_;
};

TradeScreen* QueryTradeScreen();
