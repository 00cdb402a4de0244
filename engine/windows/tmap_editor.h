#pragma once
// The map editor: a 160-pixel panel on the right of a tile-map window's parent that paints its
// maps with their brushes, erases squares, sets and clears the solid marks, and saves the map
// list as a block of a library file or loads it back through the window's list owner. Its
// controls come from a field table in the flow layout; messages and confirmations go through the
// module's message box (TMapEditorStartup).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/tmap.h"

class Canvas;
class FTDataManager;
class MWinListBox;
class TileMap;
class TMOutlineList;
class classMessageBox;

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
    // Field keys of the built-in table.
    enum Key : uint16_t {
        kKeyBrushPage = 1,
        kKeyFlagsPage = 2,
        kKeyObjectsPage = 3,
        kKeyMapPage = 4,
        kKeyGroupList = 5,
        kKeyBrushList = 6,
        kKeySetSolid = 7,
        kKeyMapList = 8,
        kKeyScale = 9,
        kKeyWidth = 10,
        kKeyHeight = 11,
        kKeyVisible = 12,
        kKeyName = 13,
        kKeyBaseWidth = 14,
        kKeyBaseHeight = 15,
        kKeyDraw = 16,
        kKeyErase = 17,
        kKeySolidOn = 18,
        kKeySolidOff = 19,
        kKeyPixelX = 20,
        kKeyPixelY = 21,
        kKeyTileX = 22,
        kKeyTileY = 23,
        kKeyBook = 24,
        kKeyLibrary = 25,
        kLoadButton = 26,
        kSaveButton = 27,
    };
    static constexpr uint32_t kEraseCode = 0x27FFFFFF;
    static constexpr uint32_t kSolidMarks = 0x07800000;
    // The panel's controls take ids from here, above every key, so a message already renamed to
    // its key never matches a control again.
    static constexpr int16_t kFirstControlId = 100;

    // table: null for the built-in one; record: null for the editor's own, else bound (and freed
    // with the editor when ownsRecord is 1).
    TMapEditor(MWin* parent, uint32_t windowFlags, SpriteManager* sprites, FTDataManager* fonts, TMap* mapWindow,
               uint16_t controlId, const MWinFieldDef* table = nullptr, TMapEditorRecord* record = nullptr,
               int ownsRecord = 0);
    ~TMapEditor() override;
    TMapEditor(const TMapEditor&) = delete;
    TMapEditor& operator=(const TMapEditor&) = delete;

    virtual void ShowEditor(int on);
    void ArrangeWithEditor(int on);

    // The map at the position keyed by the selection of the map list, or null.
    TileMap* QuerySelectedMap() override;
    // Selects a map of the window's list (null: the first) and takes it into the record.
    void SelectMap(TileMap* map);
    void FillMapList();
    void MapSelected();
    void FillGroupList();
    void FillBrushList();
    void PaintAt(int16_t x, int16_t y) override;
    void UpdateReadout(int16_t x, int16_t y) override;
    TMOutlineList* QueryEditorOutlines() override { return outlines_; }
    void MapListChanged() override;
    void AddEditorOutline();
    void SaveMaps();
    void LoadMaps();
    uint32_t HandleMessage(uint32_t message, MWinValue p1, uint32_t p2);

    TMapEditorRecord& Record() { return *record_; }
    MWinEditFields& Fields() { return *fields_; }
    MWinFieldGroup& Group() { return group_; }
    // The control of a field key, or null.
    MWin* QueryField(uint16_t key) { return fields_->QueryFieldWindow(key, &group_); }
    // The last message shown, and the value its confirmation answers with (0: none pending).
    const std::string& QueryMessageTitle() const { return messageTitle_; }
    const std::string& QueryMessageText() const { return messageText_; }
    uint32_t QueryPendingConfirmation() const { return pending_; }

private:
    MWinListBox* List(uint16_t key);
    void GiveButtonsTheirLook();
    void UpdateFields(std::initializer_list<uint16_t> keys);
    // mode: classMessageBox::kModeOk or kModeOkCancel; value: what the box's acceptance answers.
    void ShowMessage(const char* title, const std::string& text, uint16_t mode, uint32_t value);
    uint32_t HandleFieldMessage(uint16_t code, uint16_t key, MWinValue p1);
    // A name the user typed is a file of the game folder: relative, plain parts, no "..".
    static bool IsSafeLibraryName(const char* name);

    std::unique_ptr<MWinEditFields> fields_;
    MWinFieldGroup group_;
    TMapEditorRecord* record_ = nullptr;
    bool ownsRecord_ = false;
    TMap* mapWindow_ = nullptr;
    MWin* mapParent_ = nullptr;
    int16_t savedX_ = 0, savedY_ = 0, savedWidth_ = 0, savedHeight_ = 0;
    TMOutlineList* outlines_ = nullptr;
    int routeThroughFields_ = 1;
    std::string messageTitle_, messageText_;
    uint32_t pending_ = 0;
};

void TMapEditorPaintCallback(MWin* window);
uint32_t TMapEditorCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);

// The module's message box, shared by every editor; Shutdown deletes it.
void TMapEditorStartup(MWin* parent, SpriteManager* sprites, Canvas* canvas, FTDataManager* fonts);
void TMapEditorShutdown();
classMessageBox* TMapEditorQueryMessageBox();
