#pragma once
// Asks against or with whom a war (56) or peace (58) treaty put into an offer on the trade screen
// applies: the civilizations the treaty may name, one of which the player picks.
#include <cstdint>
#include <vector>

#include "game/screens/setup/setup_screen.h"

class TradeRacesDialog : public SetupScreen {
public:
    enum Key : uint16_t { kBackground = 1, kCancel = 3, kHeader = 4, kRaces = 5 };
    static constexpr const char* kLayout = "TradeRacesDialog";
    static constexpr size_t kHeaderSize = 100;

    TradeRacesDialog(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts);
    ~TradeRacesDialog() override;

    // Opens for side 0 (an offer) or 1 (a request) and a treaty code.
    void Open(int32_t side, int32_t code);
    // The civilization chosen: its treaty goes into the side's offer and the dialog closes.
    void Choose(int32_t civilization);
    const std::vector<int32_t>& QueryRaces() const { return races_; }
    const char* QueryHeader() const { return header_; }

    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);

    int32_t side_ = 0;
    int32_t code_ = 0;
    std::vector<int32_t> races_;
    char header_[kHeaderSize] = {};
};

TradeRacesDialog* QueryTradeRacesDialog();
