#pragma once
// The tile-map window: draws every map of a list onto a sub-canvas of its own, in list order,
// scrolled together through one view position. In edit mode a right drag scrolls the view and a
// left drag paints through the attached map editor.
#include <cstdint>
#include <memory>

#include "engine/render/tile_cover.h"
#include "engine/windows/mwin.h"

class Canvas;
class Library;
class SpriteManager;
class TileMap;
class TMOutlineList;

// What the window needs of the map editor attached to it.
class TMapEditorLink {
public:
    virtual ~TMapEditorLink() = default;
    virtual void PaintAt(int16_t x, int16_t y) = 0;
    virtual void UpdateReadout(int16_t x, int16_t y) = 0;
    virtual TileMap* QuerySelectedMap() = 0;
    virtual TMOutlineList* QueryEditorOutlines() = 0;
    // The window's list was replaced; the old maps are freed right after.
    virtual void MapListChanged() {}
};

// The owner of the shown map list: it compiles the maps into a block and reads them back.
// Results are 0 for success and 1 for failure.
class TMapListOwner {
public:
    virtual ~TMapListOwner() = default;
    virtual void EndEdit() = 0;
    // No data: the editor opens.
    virtual int ReadMaps(const uint8_t* data, uint32_t size) = 0;
    // The position of the focus object; 0 when there is none.
    virtual int QueryFocusPosition(float* x, float* y) = 0;
    // The block stays the owner's.
    virtual int CompileMaps(const uint8_t** data, uint32_t* size) = 0;
    virtual uint32_t QueryBlockType() = 0;
    virtual Library* QueryLibrary() = 0;
};

class TMap : public MWin {
public:
    static constexpr uint32_t kEditMode = 0x1, kDragging = 0x2, kPaintDrag = 0x4, kScrollDrag = 0x8,
                              kDragsAllowed = 0x10, kCullCovered = 0x20, kLogCounts = 0x40, kOwnOutlines = 0x80;
    static constexpr uint32_t kEmptyColour = 0x2020FF;
    // SetView starts again at most this many times when the 1:1 layers keep reporting clamping.
    static constexpr int kMaxViewRestarts = 8;

    TMap(MWin* parent, uint32_t windowFlags, int ignored);
    ~TMap() override;

    void SetPosition(int16_t x, int16_t y) override;
    void SetSize(int16_t width, int16_t height) override;

    void SetMapList(TileMap* first);
    TileMap* QueryMapList() const { return maps_; }
    TileMap* FindMap(const char* name) const;
    void SetView(int32_t x, int32_t y);
    int32_t QueryViewX() const { return viewX_; }
    int32_t QueryViewY() const { return viewY_; }
    void SetEditor(TMapEditorLink* editor) { editor_ = editor; }
    TMapEditorLink* QueryEditor() const { return editor_; }
    void SetEditMode(int on) { SetMapFlag(kEditMode, on); }
    int QueryEditMode() const { return (mapFlags_ & kEditMode) ? 1 : 0; }
    int QueryCullCovered() const { return (mapFlags_ & kCullCovered) ? 1 : 0; }
    int QueryUseOwnOutlines() const { return (mapFlags_ & kOwnOutlines) ? 1 : 0; }
    int QueryDragsAllowed() const { return (mapFlags_ & kDragsAllowed) ? 1 : 0; }
    void SetMapFlags(uint32_t flags) { mapFlags_ = flags; }
    uint32_t QueryMapFlags() const { return mapFlags_; }
    int32_t QueryMode() const { return mode_; }
    void SetMode(int32_t mode) { mode_ = mode; }
    void SetListOwner(TMapListOwner* owner) { listOwner_ = owner; }
    TMapListOwner* QueryListOwner() const { return listOwner_; }
    TMOutlineList* QueryOwnOutlines() const { return outlines_; }
    Canvas* QuerySubCanvas() const { return subCanvas_.get(); }
    void CentreOnTarget();

    void Paint();
    uint32_t HandleMessage(uint32_t message, uint32_t p2);
    int StartDrag(int16_t x, int16_t y);
    void EndDrag();
    void MouseMove(int16_t x, int16_t y);

private:
    void SetMapFlag(uint32_t flag, int on) { mapFlags_ = on ? mapFlags_ | flag : mapFlags_ & ~flag; }
    // The sub-canvas follows the window's canvas, which a window may get after it is made.
    Canvas* SubCanvas();
    void PlaceSubCanvas();

    TileMap* maps_ = nullptr;
    std::unique_ptr<Canvas> subCanvas_;
    // The canvas size the sub-canvas was last placed in.
    int32_t parentWidth_ = 0, parentHeight_ = 0;
    int32_t viewX_ = 0, viewY_ = 0;
    TMapEditorLink* editor_ = nullptr;
    uint32_t mapFlags_ = kDragsAllowed;
    int32_t mode_ = 1;
    MWin* previousModal_ = nullptr;
    int16_t lastMouseX_ = -1, lastMouseY_ = -1;
    TMapListOwner* listOwner_ = nullptr;
    TMOutlineList* outlines_ = nullptr;
    // What each layer's upper layers paint over, built again for every paint.
    TileCover cover_;
};

void TMapPaintCallback(MWin* window);
uint32_t TMapCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);

// The field-table factory: sized to the first of the two sizing sprites that is not −1.
MWin* CreateTMap(MWin* parent, SpriteManager* sprites, uint16_t book, int ignored, uint16_t controlId,
                 const int32_t* sizingSprites, const char* fieldName);
