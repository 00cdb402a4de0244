#pragma once
// The domestic policy hub: the game screen's domestic mode. Six page buttons switch between the
// sub-screens that live inside it (economics, governors, government, trade routes, statistics,
// history graphs); the left column shows the player's senate (its parties with their seats, the
// seat picture, the months to the next election) and a button that reports what the senate's
// parties give or take from the empire's abilities. Done goes back to the map.
//
// One instance, made by the game screen's field set through window type 0x80000007, which
// RegisterDomesticPolicyScreen provides. The sub-screens are window types of the hub's own field
// set: each sub-screen's file provides its type with ProvideDomesticSubScreen, and the hub builds
// the page rows of the types provided.
#include <cstdint>
#include <vector>

#include "engine/windows/mwin_edit_fields.h"
#include "game/screens/empire/field_screen.h"

class EFListBox;
class GalacticSenateOverlay;

// The sub-screens' window types.
enum DomesticSubScreenType : int32_t {
    kTypeDomesticEconomics = static_cast<int32_t>(0x8000001E),
    kTypeDomesticGovernors = static_cast<int32_t>(0x8000001F),
    kTypeDomesticGovernment = static_cast<int32_t>(0x80000020),
    kTypeDomesticTrade = static_cast<int32_t>(0x80000021),
    kTypeDomesticStats = static_cast<int32_t>(0x80000022),
    kTypeDomesticGraphs = static_cast<int32_t>(0x80000023),
};

// Names the create callback of a sub-screen type (null withdraws it); before the hub is made.
void ProvideDomesticSubScreen(int32_t type, MWinFieldCreate create);
MWinFieldCreate QueryDomesticSubScreen(int32_t type);

class DomesticPolicyScreen : public FieldScreen {
public:
    static constexpr const char* kLayout = "DomesticPolicy";
    static constexpr const char* kBook = "DomesticPolicyScrn";
    static constexpr uint16_t kFirstControlId = 3000;
    // The sub-screen words.
    static constexpr uint32_t kEconomics = 1, kGovernors = 2, kGovernment = 4, kTrade = 8, kStats = 16, kGraphs = 32;
    static constexpr uint16_t kKeyEconomic = 1, kKeyGovernment = 2, kKeyGovernor = 3, kKeyTrade = 4, kKeyStats = 5,
                              kKeyGraphs = 6, kKeyDone = 7, kKeyPartyBonus = 8, kKeyTitle = 20, kKeySenateTitle = 21,
                              kKeyFirstParty = 40, kKeyElectionTitle = 50, kKeyElectionValue = 51, kKeyPartyList = 60,
                              kKeyLogo = 65, kKeyOverlay = 70, kKeyLeftHalf = 71, kKeyRightHalf = 72, kKeyTop = 73,
                              kKeyBackground = 80;
    // The page rows' keys: each its own (the trade page has a key of its own rather than sharing
    // the sixth party row's).
    static constexpr uint16_t kKeyEconomicsPage = 95, kKeyGovernorsPage = 96, kKeyGovernmentPage = 97,
                              kKeyStatsPage = 98, kKeyTradePage = 99, kKeyGraphsPage = 100;
    static constexpr int kPartyRows = 7;
    // The party list's own layout book: seven rows beside the seven seat values.
    static constexpr const char* kPartyListLayout = "PartyLB";

    DomesticPolicyScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites, uint16_t rowBook);
    ~DomesticPolicyScreen() override;

    void Show() override;
    // Leaving the hub hands the governors' edits to the colonies first.
    void Hide(int redrawParent) override;

    void SetSubScreen(uint32_t mask);
    uint32_t QuerySubScreen() const { return data_.subScreen; }
    void RefreshSenate() { UpdateSenateTexts(); }
    void RebuildPartyList();
    void UpdatePartyRows();
    void UpdateSenateTexts();
    // Trade, government and graphs buttons by what the player knows and how long the game runs.
    void UpdateButtonStates();
    // The report of the senate's bonuses, as a message to the player; also given back.
    std::string ShowSenateBonuses();
    GalacticSenateOverlay* QueryOverlay() const { return overlay_; }
    // The party list moves by a row, within the parties there are.
    void ScrollParties(int step);
    // The first party shown (0 without the list).
    int32_t QueryPartyScroll();
    EFListBox* QueryPartyList();
    const std::vector<MWinFieldDef>& QueryTable() const { return table_; }
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2) override;

private:
    struct Data {
        uint32_t subScreen = 0;
    };
    void BuildTable();
    void SetUpOverlay();
    void ShowLogo();
    static uint16_t ButtonOf(uint32_t mask);

    Data data_;
    std::vector<MWinFieldDef> table_;
    GalacticSenateOverlay* overlay_ = nullptr;
};

DomesticPolicyScreen* QueryDomesticPolicyScreen();
// Provides the window type 0x80000007 to the game screen's field set.
void RegisterDomesticPolicyScreen();
// The player's civilization (slot 0) of the running galaxy, or null.
class classCivilization;
classCivilization* QueryDomesticPlayer();
