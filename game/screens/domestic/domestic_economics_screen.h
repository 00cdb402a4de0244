#pragma once
// The economics page of the domestic hub: how the empire's production is shared between social
// projects, military projects and research (three sliders whose shares are always brought to a
// sum of exactly 100), the tax and spending rates, the income and expense statement with the net
// income, and the average approval. Every change is written to the player's civilization at once.
#include <cstdint>

#include "game/screens/empire/field_screen.h"

class DomesticEconomicsScreen : public FieldScreen {
public:
    static constexpr const char* kLayout = "DomesticEconom";
    static constexpr const char* kBook = "DomesticPolicyScrn";
    static constexpr uint16_t kFirstControlId = 3200;
    static constexpr uint16_t kKeyApproval = 1, kKeyRevenue = 12, kKeySpending = 14, kKeyMilitaryIcon = 18,
                              kKeySocialIcon = 19, kKeyResearchIcon = 20, kKeyMilitaryShare = 30,
                              kKeyMilitarySlider = 31, kKeyResearchShare = 32, kKeyResearchSlider = 33,
                              kKeySocialShare = 34, kKeySocialSlider = 35, kKeySpendText = 36, kKeySpendSlider = 37,
                              kKeyTaxText = 39, kKeyTaxSlider = 40, kKeyExpenseValues = 41, kKeyIncomeValues = 42,
                              kKeyExpenseLabels = 43, kKeyIncomeLabels = 44, kKeyMilitaryDown = 49,
                              kKeyMilitaryUp = 50, kKeySocialDown = 51, kKeySocialUp = 52, kKeyResearchDown = 53,
                              kKeyResearchUp = 54, kKeyTaxLeft = 55, kKeyTaxRight = 56, kKeySpendLeft = 57,
                              kKeySpendRight = 58, kKeyNetTitle = 59, kKeyNetValue = 60;

    DomesticEconomicsScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites, uint16_t rowBook);
    ~DomesticEconomicsScreen() override;

    void Show() override;
    // Reads the sliders and rates back from the player's civilization (written to it again when
    // the page shows).
    void LoadFromPlayer();
    // LoadFromPlayer, then Recalculate.
    void Refresh();
    // Writes the rates and the normalised shares to the player's civilization and fills the page.
    void Recalculate();

    // Shares in percent (military, social, research) brought to a sum of exactly 100: each rounded
    // from its part of the total, then one taken or given in that order until the sum is 100.
    // False (nothing written) when all three are 0.
    static bool NormaliseShares(int32_t military, int32_t social, int32_t research, int32_t out[3]);

    uint32_t QueryRawMilitary() const { return rawMilitary_; }
    uint32_t QueryRawSocial() const { return rawSocial_; }
    uint32_t QueryRawResearch() const { return rawResearch_; }
    uint32_t QueryTaxPosition() const { return tax_; }
    uint32_t QuerySpendPosition() const { return spend_; }
    void SetRawPositions(uint32_t military, uint32_t social, uint32_t research);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2) override;

private:
    void SetIcon(uint16_t key, const char* book, int32_t share);
    static void Step(uint32_t* position, int direction);

    uint32_t rawMilitary_ = 0, rawSocial_ = 0, rawResearch_ = 0, spend_ = 0, tax_ = 0;
    int32_t shares_[3] = {}; // military, social, research as last written
    bool initialised_ = false;
    // The player's figures as last logged.
    int32_t written_[5] = {-1, -1, -1, -1, -1};
};

DomesticEconomicsScreen* QueryDomesticEconomicsScreen();
void RegisterDomesticEconomicsScreen();
