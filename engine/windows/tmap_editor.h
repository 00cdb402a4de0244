#pragma once
// The map editor: a 160-pixel panel on the right of a tile-map window's parent that paints its
// maps with their brushes, erases squares, sets and clears the solid marks, and saves the map
// list as a block of a library file or loads it back through the window's list owner.
#include <cstdint>
#include <string>

#include "engine/windows/mwin.h"
#include "engine/windows/tmap.h"

class TileMap;
class TMOutlineList;

// The data the panel's controls show and edit.
struct TMapEditorRecord {
    static constexpr uint32_t kModeBrush = 1, kModeFlags = 2, kModeObjects = 4, kModeMap = 8;
    static constexpr uint32_t kSetSolid = 1, kVisible = 2, kDraw = 4, kErase = 8, kSolidOn = 16, kSolidOff = 32;

    uint32_t mode = kModeBrush;
    uint32_t options = kDraw;
    uint32_t scale = 0;
    char name[40] = {};
    uint32_t width = 0, height = 0;
    uint32_t baseWidth = 0, baseHeight = 0;
    char brushName[32] = {};
    uint32_t pixelX = 0, pixelY = 0, tileX = 0, tileY = 0;
    char bookName[20] = {};
    char libraryName[256] = {};
};

class TMapEditor : public MWin, public TMapEditorLink {
public:
    static constexpr int16_t kPanelWidth = 160;
    static constexpr uint16_t kLoadButton = 26, kSaveButton = 27;
    static constexpr uint16_t kEventPopupAccepted = 0x8204;
    static constexpr uint32_t kEraseCode = 0x27FFFFFF;
    static constexpr uint32_t kSolidMarks = 0x07800000;

    TMapEditor(MWin* parent, uint32_t windowFlags, SpriteManager* sprites, TMap* mapWindow, uint16_t controlId);
    ~TMapEditor() override;

    virtual void ShowEditor(int on);
    void ArrangeWithEditor(int on);

    TileMap* QuerySelectedMap() override { return selected_; }
    // Makes a map of the window's list the one edited (null: none).
    void SelectMap(TileMap* map);
    void MapSelected();
    void PaintAt(int16_t x, int16_t y) override;
    void UpdateReadout(int16_t x, int16_t y) override;
    TMOutlineList* QueryEditorOutlines() override { return outlines_; }
    void AddEditorOutline();
    void SaveMaps();
    void LoadMaps();
    uint32_t HandleMessage(uint32_t message, MWinValue p1, uint32_t p2);

    TMapEditorRecord& Record() { return record_; }
    // The last message shown, and the value a confirmation answers with (0: none pending).
    const std::string& QueryMessageTitle() const { return messageTitle_; }
    const std::string& QueryMessageText() const { return messageText_; }
    uint32_t QueryPendingConfirmation() const { return pending_; }

private:
    void ShowMessage(const char* title, const std::string& text, uint32_t confirmation);
    // A name the user typed is a file of the game folder: relative, plain parts, no "..".
    static bool IsSafeLibraryName(const char* name);

    TMap* mapWindow_ = nullptr;
    MWin* mapParent_ = nullptr;
    int16_t savedX_ = 0, savedY_ = 0, savedWidth_ = 0, savedHeight_ = 0;
    TMOutlineList* outlines_ = nullptr;
    TileMap* selected_ = nullptr;
    TMapEditorRecord record_;
    std::string messageTitle_, messageText_;
    uint32_t pending_ = 0;
};

void TMapEditorPaintCallback(MWin* window);
uint32_t TMapEditorCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
