/*
 * Declares the page as a set of fixed text buffers with field keys to bind them to. Refresh fills
 * the buffers from the current race, and the query methods let callers read the result without
 * going through the controls.
 */
#pragma once
// The report page of the foreign policy screen: the current race's description and a quick bar
// of race logos to choose the race.
#include <cstdint>

#include "game/screens/foreign/foreign_sub_screen.h"

class ForeignReportScreen : public ForeignSubScreen {
public:
    // The quick bar takes five keys from 2 and the markers five from 22, so 3 to 6 and 23 to 26
    // are in use too.
    static constexpr uint16_t kKeyNotes = 7, kKeyReport = 8, kKeyNotesTitle = 10, kKeyStardate = 11, kKeyQuickBar = 2,
                              kKeyMarker = 22, kKeyBackground = 1;
    static constexpr const char* kLayout = "ForeignReport";
    static constexpr size_t kReportSize = 10000, kTitleSize = 250;

    ForeignReportScreen(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states);
    ~ForeignReportScreen() override;

    void Show() override;
    void Refresh();
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);
    const char* QueryReport() const { return report_; }
    const char* QueryNotes() const { return notes_; }

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);

    // These are bound by address to the controls and must keep their place while the screen lives.
    char report_[kReportSize] = {};
    char notes_[kReportSize] = {};
    char stardate_[kTitleSize] = {};
    char notesTitle_[kTitleSize] = {};
};

ForeignReportScreen* QueryForeignReportScreen();
MWin* CreateForeignReportScreen(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                                const int16_t* states, MWinFieldDef* row, int16_t* nextId);
