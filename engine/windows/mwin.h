#pragma once
// The engine's window: a rectangle in a tree of windows, painted onto a canvas by its paint
// callback, told about input and events by its message callback, and hit-tested through the hot
// spot it keeps in its parent's hot-spot list. Windows are created once by their owner and then
// shown and hidden; input routing, the keyboard focus and the modal lock are in mwin_input.cpp.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/error_status.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/hot_spot_list.h"

class BitmapPainter;
class Canvas;
class DigiMix;
class FTDataManager;
class MWin;
class SpriteManager;
struct _FontDef;

using MWinPaintCallback = void (*)(MWin* window);

class MWin {
public:
    // Window flags (the bits from 0x10000 up belong to the subclasses).
    static constexpr uint32_t kDirty = 0x2, kHidden = 0x8, kChildrenDirty = 0x10, kHasFocus = 0x20, kInPass = 0x40,
                              kAlwaysRedraw = 0x80, kRepaintChildren = 0x100, kOpaqueToParent = 0x200,
                              kRgbColours = 0x400, kOwnsPicture = 0x800, kSelfCentred = 0x1000, kNeverFocus = 0x2000;
    // Focus flags.
    static constexpr uint32_t kFocusOnShow = 1, kFocusable = 2, kDrawFocusCursor = 4, kAlignmentMask = 0xF8;
    // Draw style bits.
    static constexpr uint16_t kStyleFill = 1, kStyleTile = 2, kStylePicture = 4, kStyleSprite = 8,
                              kStyleSpriteCentred = 16;
    static constexpr uint16_t kNoSprite = 0xFFFF;
    static constexpr size_t kNameSize = 256;

    explicit MWin(MWin* parent = nullptr);
    MWin(const MWin&) = delete;
    MWin& operator=(const MWin&) = delete;
    virtual ~MWin();

    // Slots in their fixed order.
    virtual void SetPosition(int16_t x, int16_t y);
    virtual void SetSize(int16_t width, int16_t height);
    virtual void Invalidate();
    virtual void InvalidateAll(int childrenOnly);
    virtual int QueryAcceptsWheel() { return 0; }
    virtual void SetBackgroundSprite(uint16_t book, uint16_t sprite);
    virtual void SetSpriteCentred(int on);
    // Fonts: the text controls override these; the base only reports that it was called.
    virtual void SetFont(const _FontDef* font);
    virtual void SetFontByName(const char* name);
    virtual void SetHLFont(const char* name);
    virtual void Hide(int redrawParent);
    virtual void Show();
    // Draws the focus cursor sprite while the window has the focus.
    virtual void DrawCursor();
    virtual void SetCursorSprite(uint16_t book, uint16_t sprite);

    // The tree.
    void AddChild(MWin* child, int position);
    void RemoveChild(MWin* child);
    void SetZOrder(int position);
    MWin* FindChild(uint16_t id);
    void DeleteAllChildren();
    MWin* QueryParent() const { return parent_; }
    MWin* QueryFirstChild() const { return firstChild_; }
    MWin* QueryNextSibling() const { return nextSibling_; }
    MWin* QueryRoot();

    // Identity and notifications.
    void SetName(const char* name);
    const char* QueryName() const { return name_; }
    void SetID(uint16_t id) { hotSpot_.id = id; }
    uint16_t QueryID() const { return hotSpot_.id; }
    int16_t QueryX() const { return x_; }
    int16_t QueryY() const { return y_; }
    int16_t QueryWidth() const { return width_; }
    int16_t QueryHeight() const { return height_; }
    void SetNotifyWindow(MWin* window) { notify_ = window ? window : parent_; }
    MWin* QueryNotifyWindow() const { return notify_; }
    uint32_t SendToParent(uint16_t code, MWinValue p1, uint32_t p2);
    uint32_t SendToOwner(uint32_t message, MWinValue p1, uint32_t p2);
    uint32_t SendMessage(uint32_t message, MWinValue p1, uint32_t p2);

    // Callbacks.
    void SetMessageCallback(MWinMessageCallback callback) { messageCallback_ = callback; }
    MWinMessageCallback QueryMessageCallback() const { return messageCallback_; }
    void SetPaintCallback(MWinPaintCallback callback) { paint_ = callback; }
    void SetPostPaintCallback(MWinPaintCallback callback) { postPaint_ = callback; }
    void SetCallbackRecord(uintptr_t record) { callbackRecord_ = record; }
    uintptr_t QueryCallbackRecord() const { return callbackRecord_; }

    void SetToolTipText(const char* text);
    const char* QueryToolTipText() const { return toolTip_.empty() ? nullptr : toolTip_.c_str(); }

    // Showing and hiding.
    int QueryHidden() const;
    // Set by FrontWindows::Enrol: Show puts the window on the stack of windows in front, Hide and
    // the destructor take it off (front_windows.h).
    void SetFrontWindow(bool on) { frontWindow_ = on; }
    bool QueryFrontWindow() const { return frontWindow_; }
    // Moves the window to the end of its parent's child list, where it is drawn last and hit first,
    // keeping its notify window and canvas.
    void RaiseOverSiblings();

    // Drawing.
    void Draw(uint32_t passFlags);
    void SetDrawStyle(uint16_t style) { drawStyle_ = style; }
    uint16_t QueryDrawStyle() const { return drawStyle_; }
    void SetBackColour(uint32_t colour) { backColour_ = colour; }
    uint32_t QueryBackColour() const { return backColour_; }
    void SetForeColour(uint32_t colour) { foreColour_ = colour; }
    uint32_t QueryForeColour() const { return foreColour_; }
    void SetRGBColours(int on);
    // Makes a colour word the canvas's current colour (RGB with kRgbColours, else a palette index).
    void SetDrawColour(uint32_t colour);
    void SetSelfCentred(int on);
    void SetAlwaysRedraw(int on);
    void SetCanvas(Canvas* canvas);
    void ReplaceCanvas(Canvas* from, Canvas* to);
    Canvas* QueryCanvas() const { return canvas_; }

    void SetFillSprite(uint16_t book, uint16_t sprite);
    // Loads a PCX or TGA picture the window owns and draws at its origin; the draw style becomes
    // exactly 4. The result of the load.
    ERRORSTATUS SetBitmap(const char* path);
    void DrawPicture();
    BitmapPainter* QueryPicture() const { return picture_; }
    void SetSpriteManager(SpriteManager* sprites) { sprites_ = sprites; }
    SpriteManager* QuerySpriteManager() const { return sprites_; }
    // Sizes the window to a sprite (null: the window's own sprite manager) and keeps its hot spot
    // as the sizing hot spot; with centre 1 the hot spot goes to the parent's centre. 1 when the
    // sprite does not exist.
    int SizeToSprite(uint16_t book, uint16_t sprite, SpriteManager* sprites, int centre);
    // Nine sprites placed by their hot spots on the corners, edge midpoints and centre.
    void SetFrameSprites(uint16_t book, const uint16_t* sprites);
    void DrawFrame();
    // Screens call it once their controls are built; nothing is registered.
    void RegisterLayout(const char*, SpriteManager*) {}
    // Draws the module's sprite mouse cursor onto this window's canvas.
    void DrawMouseSprite();
    // Set on the controls a field table builds; the slider's painter places its fill by it.
    void SetBuiltFromTable(uint32_t mark) { builtFromTable_ = mark; }
    uint32_t QueryBuiltFromTable() const { return builtFromTable_; }
    uint16_t QueryCursorBook() const { return cursorBook_; }
    uint16_t QueryCursorSprite() const { return cursorSprite_; }
    uint16_t QueryBackgroundBook() const { return backgroundBook_; }
    uint16_t QueryBackgroundSprite() const { return backgroundSprite_; }
    uint16_t QueryFillBook() const { return fillBook_; }
    uint16_t QueryFillSprite() const { return fillSprite_; }

    // Coordinates.
    void QueryScreenPosition(int16_t x, int16_t y, int16_t* sx, int16_t* sy) const;
    void QueryLocalPosition(int16_t sx, int16_t sy, int16_t* x, int16_t* y) const;
    int QueryPointInRange(int16_t x, int16_t y) const;
    // The point that centred sprites are placed on: the parent's centre in the coordinates of the
    // ancestor whose id is stopId (0: the screen), moved onto this window with kSelfCentred.
    void CalcCentre(int16_t* cx, int16_t* cy, uint16_t stopId) const;
    void SetSizingHotSpot(int16_t x, int16_t y) {
        sizingHotX_ = x;
        sizingHotY_ = y;
    }

    // The focus cursor: its alignment (one of 8 left, 16 right, 32 top, 64 bottom, 128 centre).
    void SetCursorAlignment(uint32_t alignment);
    void SetFocusCursorVisible(int on);
    void CalcCursorAlignment(int16_t* dx, int16_t* dy, int16_t width, int16_t height) const;

    // Keyboard focus and the modal lock (mwin_input.cpp).
    MWin* SetFocus();
    void KillFocus();
    void RestoreFocus();
    void DropFocus();
    void SetFocusable(int on);
    void SetFocusOnShow(int on);
    void SetNextFocusID(uint16_t id, int direction);
    void SetFocusSearchDepth(uint32_t depth) { focusDepth_ = depth; }
    void MoveFocus(int direction);
    MWin* LockFocus();
    void LockParentLists();
    void UnlockFocus();
    void SetFocusedChild(MWin* child) { focusedChild_ = child; }
    MWin* QueryFocusedChild() const { return focusedChild_; }

    uint32_t QueryFlags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }
    uint32_t QueryFocusFlags() const { return focusFlags_; }
    uint8_t QueryDirtyCount() const { return dirtyCount_; }
    uint32_t QueryRepaintAfterShow() const { return repaintAfterShow_; }
    void SetRepaintAfterShow(uint32_t value) { repaintAfterShow_ = value; }
    _HotSpot* QueryHotSpot() { return &hotSpot_; }
    HotSpotList* QueryChildList() { return &childList_; }

private:
    void PaintOnOwnCanvas();
    void DeletePicture();
    void UpdateSpotRectangle();
    void RelinkChildSpots();

    char name_[kNameSize] = {};
    _HotSpot hotSpot_;
    HotSpotList childList_;
    MWin* firstChild_ = nullptr;
    MWin* nextSibling_ = nullptr;
    MWin* parent_ = nullptr;
    MWin* notify_ = nullptr;
    uint16_t drawStyle_ = 0;
    uint32_t foreColour_ = 0, backColour_ = 0;
    uint16_t backgroundBook_ = kNoSprite, backgroundSprite_ = kNoSprite;
    uint16_t fillBook_ = kNoSprite, fillSprite_ = kNoSprite;
    uint16_t cursorBook_ = kNoSprite, cursorSprite_ = kNoSprite;
    int16_t sizingHotX_ = 0, sizingHotY_ = 0;
    SpriteManager* sprites_ = nullptr;
    BitmapPainter* picture_ = nullptr; // owned, flag kOwnsPicture
    uint32_t builtFromTable_ = 0;
    uint16_t frameBook_ = kNoSprite;
    uint16_t frameSprites_[9] = {};
    bool hasFrameSprites_ = false;
    std::string toolTip_;
    uint32_t flags_ = 0;
    uint32_t focusFlags_ = 0;
    uint8_t dirtyCount_ = 0, childrenDirtyCount_ = 0;
    MWinPaintCallback paint_ = nullptr;
    MWinPaintCallback postPaint_ = nullptr;
    MWinMessageCallback messageCallback_ = nullptr;
    Canvas* canvas_ = nullptr;
    int16_t x_ = 0, y_ = 0, width_ = 2, height_ = 2;
    uintptr_t callbackRecord_ = 0;
    uint32_t focusDepth_ = 0;
    uint16_t nextFocus_[5] = {};
    MWin* focusedChild_ = nullptr;
    uint32_t repaintAfterShow_ = 1;
    bool frontWindow_ = false;
};

// The standard painter: fills, pictures and sprites by the draw style; marks children for repaint.
void DefaultPaint(MWin* window);

// The router of raw mouse and application messages (mwin_input.cpp).
uint32_t MWinInputCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);

// Module settings.
void MWinSetMousePosition(int16_t x, int16_t y);
void MWinQueryMousePosition(int16_t* x, int16_t* y);
// Number of display buffers in the flip chain (1 to 3); each change is painted that many times + 1.
void MWinSetDisplayBufferCount(int count);
int MWinQueryDisplayBufferCount();
void MWinSetControlDefaults(uint32_t text, uint32_t shadow, uint32_t face, uint32_t light, uint32_t hot,
                            uint32_t flags);
void MWinSetRGBDefault(int on);
// The control colours given to MWinSetControlDefaults, for the control constructors.
struct MWinControlColours {
    uint32_t text, shadow, face, light, hot;
};
MWinControlColours MWinQueryControlDefaults();
uint32_t MWinQueryDefaultFlags();
MWin* MWinQueryModalWindow();
MWin* MWinQueryFocusWindow();
void MWinReleaseFocus();
int MWinQueryScreenChanged();
void MWinSetScreenChanged(int changed);
// The sprite mouse cursor: its sprite (book 0xFFFF: none) and the sprite manager that draws it.
void MWinSetMouseSprite(uint16_t book, uint16_t sprite);
uint16_t MWinQueryMouseSprite();
void MWinSetMouseSpriteManager(SpriteManager* sprites);
// The mixer buttons play their click sounds through (null: silent buttons).
void MWinSetSoundMixer(DigiMix* mixer);
DigiMix* MWinQuerySoundMixer();
// The font manager that MWin::SetFontByName looks names up in.
void MWinSetDataManager(FTDataManager* fonts);
FTDataManager* MWinQueryDataManager();
