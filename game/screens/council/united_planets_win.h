#pragma once
// The United Planets council's window: the seats of the empires the player has met (their movie,
// or their still picture), the question and its answers, the pie of the influence each member
// brought with its vote, and the verdict. The player picks an answer (as often as he likes) and
// submits; the computer members' votes show with the verdict, and Done applies it. Leave asks
// whether the player leaves the United Planets, which ends the meeting undecided. The meeting
// itself is the council model's (game/world/united_planets_council.h).
#include <cstdint>

#include "game/screens/empire/field_screen.h"
#include "game/world/united_planets_council.h"

class classPieChart;

class UnitedPlanetsWin : public FieldScreen {
public:
    static constexpr const char* kLayout = "UnitedPlanets";
    static constexpr const char* kBook = "UnitedPlanetsWin";
    static constexpr uint16_t kFirstControlId = 4700;
    static constexpr int kSeats = 5;
    static constexpr int kSlots = UnitedPlanetsCouncil::kSlots;
    static constexpr uint16_t kKeyBackground = 1, kKeyFirstMovie = 2, kKeyPie = 12, kKeyFirstBorder = 13,
                              kKeyFirstAbove = 17, kKeyFirstBelow = 22, kKeyFirstPillar = 27, kKeyFirstStill = 33,
                              kKeyInfluenceTitle = 38, kKeyTotalTitle = 39, kKeyVerdictTitle = 40, kKeyVerdict = 41,
                              kKeyFirstAnswer = 42, kKeyFirstRaceAnswer = 48, kKeyFirstRaceInfluence = 54,
                              kKeyFirstAnswerButton = 80, kKeyDone = 86, kKeyLeave = 87, kKeyQuestion = 90,
                              kKeyPieOverlay = 999;
    static constexpr size_t kQuestionSize = 500, kNameShown = 10;

    explicit UnitedPlanetsWin(MWin* parent);
    ~UnitedPlanetsWin() override;

    // Opens the meeting; 1 when the window shows (none while the player has nobody to meet).
    int Open();
    // The player's answer 0..5 (an answer not offered, or after the verdict, changes nothing).
    void SelectAnswer(int option);
    // Submit: the verdict with every member's vote.
    void ShowVerdict();
    // Done after the verdict: the resolution is applied and the game screen comes back.
    void Close();
    // The player left the United Planets while the meeting was open: nothing is decided.
    void Abandon();

    const UnitedPlanetsCouncil& QueryCouncil() const { return council_; }
    // "%lu (%s)" of the influence and the name, a name of 10 or more characters cut to 10 and "..".
    static std::string InfluenceText(uint32_t influence, const char* name);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2) override;

private:
    void ShowSeats();
    void ShowMembers();
    void ShowQuestion();
    void ShowAnswers();
    // The window goes and the game screen comes back.
    void Leave();
    // The keys: an answer's letter chooses it, Return is Submit and then Done, and Escape is Done
    // once the verdict stands (a meeting in session waits for the player's vote).
    void PressKey(uint16_t pressed);

    UnitedPlanetsCouncil council_;
    classPieChart* pie_ = nullptr;
};

UnitedPlanetsWin* QueryUnitedPlanetsWin();
// Makes the window with the other game windows and has the between-turns sequence hold the
// council's meetings in it.
void InstallUnitedPlanetsWin();
