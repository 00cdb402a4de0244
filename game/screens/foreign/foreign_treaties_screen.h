#pragma once
// The treaties page of the foreign policy screen: the six major empires' logos at the corners of a
// hexagon, joined by coloured lines where two are allied, at war or trading (the treaty diagram
// draws them). The legend's boxes switch each kind of line, a logo click takes its empire out of
// the picture or back, and the quick bar chooses the current race. The trade screen has the web
// rebuilt when it closes.
#include <cstdint>

#include "game/screens/foreign/foreign_sub_screen.h"

class classTreatyDiagram;

class ForeignTreatiesScreen : public ForeignSubScreen {
public:
    static constexpr int kEmpires = 6, kKinds = 4;
    static constexpr uint16_t kKeyLogo = 12, kKeyLines = 112, kKeyAlliancesBox = 18, kKeyWarBox = 19,
                              kKeyTradeBox = 110, kKeyPeaceBox = 111, kKeyLegend = 117, kKeyAlliancesText = 113,
                              kKeyWarText = 114, kKeyTradeText = 115, kKeyPeaceText = 116, kKeyQuickBar = 200,
                              kKeyMarker = 205, kKeyBackground = 11;
    enum Kind : int { kAlliance = 0, kWar = 1, kTrade = 2, kPeace = 3 };
    static constexpr const char* kLayout = "ForeignTreaties";
    static constexpr size_t kTextSize = 50;

    ForeignTreatiesScreen(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states);
    ~ForeignTreatiesScreen() override;

    void Show() override;
    // The matrix of treaties from the relations and trade routes, the logos and the quick bar.
    void BuildTreatyMatrix();
    void ToggleRace(int empire);
    void ToggleKind(int kind);
    void SetKindShown(int kind, int shown);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    int QueryTreaty(int i, int j, int kind) const { return treaties_[i][j][kind]; }
    int QueryRaceShown(int i) const { return raceShown_[i]; }
    int QueryKindShown(int k) const { return kindShown_[k]; }
    classTreatyDiagram* QueryDiagram() const { return diagram_; }

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    void SetRaceShown(int empire, int shown);
    void SetAnchors();

    classTreatyDiagram* diagram_ = nullptr;
    uint8_t treaties_[kEmpires][kEmpires][kKinds] = {};
    int raceShown_[kEmpires] = {1, 1, 1, 1, 1, 1};
    int kindShown_[kKinds] = {1, 1, 1, 1};
    char texts_[5][kTextSize] = {};
};

ForeignTreatiesScreen* QueryForeignTreatiesScreen();
MWin* CreateForeignTreatiesScreen(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                                  const int16_t* states, MWinFieldDef* row, int16_t* nextId);
