#pragma once
// The senate's full-screen window: the periodic election, the vote on a war the player is about to
// start and the vote on a step back in government. Each shows the seats first and, after "Next",
// the outcome; "Done" closes the window and carries the decision out.
#include <cstdint>
#include <string>

#include "game/screens/empire/field_screen.h"

class classCivilization;
class classPoliticalPartyType;

class SenateScreen : public FieldScreen {
public:
    static constexpr const char* kLayout = "SenateScr";
    static constexpr const char* kBook = "SenateScreen";
    static constexpr uint16_t kFirstControlId = 3800;
    static constexpr int kRows = 9;
    static constexpr int32_t kLastScroll = 41;
    static constexpr size_t kTextSize = 500;
    static constexpr uint16_t kKeyHeadText = 40, kKeyOwnText = 41, kKeyContext = 42, kKeyPageTitle = 43,
                              kKeyParagraph = 44, kKeyTitle = 15, kKeyFirstName = 20, kKeyFirstVotes = 30,
                              kKeyFirstSlider = 60, kKeyDone = 50, kKeyUp = 51, kKeyDown = 52, kKeyHeadLogo = 2,
                              kKeyOwnLogo = 3, kKeyFirstLogo = 5;
    enum Page : int {
        kElection = 0,
        kElectionResult = 1,
        kWarVote = 2,
        kWarResult = 3,
        kGovernmentVote = 4,
        kGovernmentResult = 5,
    };

    explicit SenateScreen(MWin* parent);
    ~SenateScreen() override;

    // Opens on an announcement page with the senate's current seats. A war vote names its attacking
    // ship and either the ship (by serial) or the star (by slot) it would attack, the other -1.
    void Open(int page, int32_t attacker = -1, int32_t targetShip = -1, int32_t targetStar = -1);
    void SetProposedGovernment(int32_t type) { proposed_ = type; }
    // The Next/Done button.
    void Advance();
    void Close();
    void Scroll(int step);

    int QueryPage() const { return page_; }
    int32_t QueryScroll() const { return scroll_; }
    int32_t QueryPartyValue(int32_t party) const;
    int QueryPassed() const { return passed_; }
    uint32_t QuerySliderValue(int row) const { return row >= 0 && row < kRows ? sliders_[row] : 0; }
    // The civilization a war vote is about, -1 when the target names none.
    int32_t QueryWarTarget() const;

    // A new senate for the civilization: its own party, then the opposing party, then every other
    // existing party in id order take their support from the seats still free; whatever is left
    // goes in random lumps to existing parties (the first nine ids while one of them exists, else
    // any), so the seats always come to 100. The ruling party and the bonuses follow.
    static void ElectSenate(classCivilization* civilization);
    // The paragraph of an election's result: whether the own party kept, gained, lost or still
    // lacks control, then each ability the senate changes with its modifier.
    static std::string ElectionReport(const classCivilization* civilization, int ruledBefore);

    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2) override;

private:
    void LoadSeats();
    void ShowPartyBoxes();
    void ShowPartyRows();
    // Shows the party's emblem of the size ("Large", "Small") in the logo window `key`.
    void ShowLogo(uint16_t key, const classPoliticalPartyType* party, const char* size);
    void SetupPage();
    void RunWarVote();
    void RunGovernmentVote();
    void CarryOutWar();
    classCivilization* Player() const;

    int page_ = kElection;
    int passed_ = 0;
    int32_t attacker_ = -1, targetShip_ = -1, targetStar_ = -1;
    int32_t proposed_ = 0;
    int32_t scroll_ = 0;
    int32_t values_[50] = {};
    uint32_t sliders_[kRows] = {};
};

SenateScreen* QuerySenateScreen();
// Makes the window with the other game windows, opens it for the votes the government page and the
// message dialog put to the senate, and for the player's elections between turns.
void InstallSenateScreen();
