#pragma once
// The amount pop-up of the trade screen: how much money a side gives each month and for how many
// months, or how many influence points. It keeps that side's money or influence entry in step
// with its fields while it is open. Each figure has a scroll bar beside it: the amount and the
// influence as a share of what the side holds, the months as a share of 50. Typed amounts are
// read as checked numbers: digits only, never more than the side holds, months 0..50.
#include <cstdint>

#include "game/ai/trade_table.h"
#include "game/screens/setup/setup_screen.h"

class TradePopup : public SetupScreen {
public:
    enum Key : uint16_t {
        kMoneyFrame = 1,
        kMoneyPrompt = 2,
        kAmount = 3,
        kAmountLabel = 4,
        kMonths = 5,
        kMonthsLabel = 6,
        kMonthsBar = 7,
        kAmountBar = 10,
        kInfluenceFrame = 20,
        kInfluencePrompt = 21,
        kInfluence = 22,
        kInfluenceLabel = 23,
        kInfluenceBar = 24,
        kDone = 50,
        kCancel = 51,
    };
    static constexpr const char* kLayout = "TradePopup";
    static constexpr size_t kPromptSize = 500, kNumberSize = 100;

    TradePopup(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts);
    ~TradePopup() override;

    // Starts editing a side's money (mode 1) or influence (mode 2) from the chosen row's numbers.
    void Open(const AmountRequest& request);
    // The panel of the mode open, for placing the pop-up at its side's anchor.
    uint16_t QueryPanel() const { return mode_ == 1 ? kMoneyFrame : kInfluenceFrame; }
    // Puts the fields' numbers into the side's offer (an amount above what the side holds is not
    // applied).
    void Apply();
    // As Apply, but an amount of 0 removes the entry; then the dialog closes.
    void Commit();
    // Closes and takes the side's money and influence out of its offer.
    void Cancel();
    // What the player types into a field.
    void SetFieldText(uint16_t key, const char* text);
    int32_t QuerySide() const { return side_; }
    int32_t QueryMode() const { return mode_; }
    int32_t QueryAmount() const;
    int32_t QueryMonths() const;
    // The scroll bars' shares, 0..100.
    int32_t QueryAmountPercent() const { return texts_.amountPercent; }
    int32_t QueryMonthsPercent() const { return texts_.monthsPercent; }
    int32_t QueryInfluencePercent() const { return texts_.influencePercent; }

    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    struct Texts {
        char moneyPrompt[kPromptSize];
        char amount[kNumberSize];
        char monthly[kNumberSize];
        char months[kNumberSize];
        char monthsLabel[kNumberSize];
        char influencePrompt[kPromptSize];
        char influence[kNumberSize];
        char points[kNumberSize];
        int32_t amountPercent;
        int32_t monthsPercent;
        int32_t influencePercent;
    };

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    void UpdatePrompt();
    // A scroll bar moved: its figure becomes that share and goes into the offer.
    void FollowBar(uint16_t bar);
    void Close();
    // The amount, months or influence entry that has the focus, null for none.
    MWin* FocusedEntry();
    int32_t Holding() const;
    void UpdateTradeScreen();

    Texts texts_{};
    int32_t side_ = TradeTable::kPlayerSide;
    int32_t mode_ = 1;
};

TradePopup* QueryTradePopup();
