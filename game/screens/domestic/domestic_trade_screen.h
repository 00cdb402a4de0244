#pragma once
// The trade page of the domestic hub: the empire's trade-route slots as a table (rank, origin,
// destination, the freighter's progress on its round trip, the route's value), the details of the
// selected route with the empire it trades with, a button that ends the selected route at once,
// and the trade mini map, which shows the player's routes or every empire's routes that touch a
// star of the player. A sub-screen type of the hub's field set (0x80000021).
#include <cstdint>
#include <string>

#include "game/screens/empire/field_screen.h"

class TradeMiniMap;

class DomesticTradeScreen : public FieldScreen {
public:
    static constexpr const char* kLayout = "DomesticTrade";
    static constexpr const char* kBook = "DomesticTradeScreen";
    static constexpr uint16_t kFirstControlId = 600;
    static constexpr uint16_t kKeyKillRoute = 1, kKeyShowAll = 2, kKeyStatsTitles = 3, kKeyStatsValues = 4,
                              kKeyDetailsTitle = 5, kKeyEmpireTitle = 6, kKeyValueTitle = 7, kKeyEmpireValue = 8,
                              kKeyTotalValue = 9, kFirstColumnTitle = 10, kFirstRank = 11, kFirstEstablished = 22,
                              kFirstOrigin = 33, kFirstDestination = 44, kFirstTurns = 55, kFirstValue = 66,
                              kFirstRowLight = 76, kFirstRowArea = 86, kKeyMiniMap = 100, kKeyBackground = 0;
    static constexpr int kRows = 10, kColumns = 6;
    static constexpr size_t kTextSize = 50, kStatsSize = 250;

    DomesticTradeScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites, uint16_t rowBook);
    ~DomesticTradeScreen() override;

    void Show() override;
    // Every text and highlight from the player's routes.
    void Refresh();
    void SelectRoute(int32_t slot);
    // Ends the selected route at once: its freighter is destroyed and its income stops.
    void KillRoute();
    void ToggleShowAll();
    int32_t QuerySelectedRoute() const { return selected_; }
    // The text of row i (0..9) in column c (0 rank .. 5 value).
    const char* QueryCell(int row, int column) const;
    TradeMiniMap* QueryMiniMap();
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2) override;

private:
    void FillRow(int row);
    void BuildStatsTitles();

    int32_t selected_ = 0;
};

DomesticTradeScreen* QueryDomesticTradeScreen();
// Provides the trade page to the domestic hub.
void RegisterDomesticTradeScreen();
