#pragma once
// The relations page of the foreign policy screen: a row for each of the first five races of the
// race order with its logo, name, how its economy and military compare with the empires the
// player knows, and how it feels about the player (a text and a slider). Clicking a row makes
// its race the current race. The trade screen has the rows refreshed when a talk ends.
#include <cstdint>

#include "game/screens/foreign/foreign_sub_screen.h"

class ForeignRelationsScreen : public ForeignSubScreen {
public:
    static constexpr int kRows = 5;
    static constexpr uint16_t kKeyClickArea = 441, kKeySlider = 1, kKeyEconomyText = 21, kKeyEconomyValue = 206,
                              kKeyMilitaryText = 26, kKeyMilitaryValue = 11, kKeyRelationsText = 31,
                              kKeyRelationsValue = 16, kKeyRaceName = 331, kKeyLogo = 136, kKeyRowBackground = 41,
                              kKeyBackground = 0;
    static constexpr const char* kLayout = "ForeignRelations";
    static constexpr size_t kTextSize = 50, kNameSize = 500;

    ForeignRelationsScreen(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states);
    ~ForeignRelationsScreen() override;

    void Show() override;
    void UpdateRaceRows();
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    struct Row {
        int32_t relation = 0;
        char name[kNameSize] = {};
        char military[kTextSize] = {};
        char economy[kTextSize] = {};
        char relationText[kTextSize] = {};
    };
    const Row& QueryRow(int r) const { return rows_[r]; }
    // The font a relation text is drawn in.
    static const char* RelationFont(int32_t level);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    void FillRow(int r, class classCivilization* race);
    void ClearRow(int r);
    void WriteClasses();

    Row rows_[kRows];
    char captions_[3][kTextSize] = {};
};

ForeignRelationsScreen* QueryForeignRelationsScreen();
MWin* CreateForeignRelationsScreen(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                                   const int16_t* states, MWinFieldDef* row, int16_t* nextId);
