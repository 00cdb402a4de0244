#pragma once
// The United Planets page of the foreign policy screen: how the influence points of the empires
// the player knows are shared out (a pie and six name and share rows), every law in force with the
// year it runs through, what membership means for the player, the Leave button that asks whether
// to leave, and the quick bar of race logos. It only reads the law table and the influence; the
// council writes them.
#include <cstdint>
#include <string>

#include "game/screens/foreign/foreign_sub_screen.h"

class classCivilization;
class classPieChart;

class ForeignUPScreen : public ForeignSubScreen {
public:
    static constexpr uint16_t kKeyLeave = 40, kKeyLaws = 32, kKeyInfo = 31, kKeyLeaveBox = 30, kKeyVoteTitle = 10,
                              kKeyLawsTitle = 11, kKeyNoLaws = 24, kKeyFirstName = 12, kKeyFirstShare = 18,
                              kKeyQuickBar = 200, kKeyMarker = 205, kKeyPie = 2, kKeyPieOverlay = 3, kKeyBackground = 1;
    static constexpr const char* kLayout = "ForeignUP";
    static constexpr const char* kBook = "ForeignUP";
    static constexpr int kSlots = 6;
    // The law kinds the table can hold (kind 0 is never written).
    static constexpr int32_t kFirstLaw = 1, kLastLaw = 109;
    static constexpr size_t kSlotTextSize = 50, kLawsSize = 5000, kInfoSize = 500;

    ForeignUPScreen(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states);
    ~ForeignUPScreen() override;

    void Show() override;
    // The laws and the shares again from the model, then the quick bar.
    void Refresh();
    void BuildLawsText();
    void BuildDistribution();
    // The logos of the hub's races, and the Leave button and the description by membership.
    void RefreshQuickBar();
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    // One law's line as the laws box shows it (without the hyphen), "" when it is not in force.
    static std::string LawLine(int32_t kind);

    const char* QueryLaws() const { return laws_; }
    const char* QueryInfo() const { return info_; }
    const char* QuerySlotName(int slot) const { return slot >= 0 && slot < kSlots ? names_[slot] : ""; }
    const char* QuerySlotShare(int slot) const { return slot >= 0 && slot < kSlots ? shares_[slot] : ""; }
    // The civilization index in the slot, -1 for an empty one.
    int32_t QuerySlotCivilization(int slot) const { return slot >= 0 && slot < kSlots ? slots_[slot] : -1; }
    const classPieChart* QueryPie() const { return pie_; }

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    void SetUpPie();

    char laws_[kLawsSize] = {};
    char info_[kInfoSize] = {};
    char leaveText_[kInfoSize] = {};
    char voteTitle_[kSlotTextSize] = {};
    char lawsTitle_[kSlotTextSize] = {};
    char names_[kSlots][kSlotTextSize] = {};
    char shares_[kSlots][kSlotTextSize] = {};
    int32_t slots_[kSlots] = {-1, -1, -1, -1, -1, -1};
    classPieChart* pie_ = nullptr;
};

ForeignUPScreen* QueryForeignUPScreen();
MWin* CreateForeignUPScreen(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                            const int16_t* states, MWinFieldDef* row, int16_t* nextId);
