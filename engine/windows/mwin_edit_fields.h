#pragma once
// Screens built from field tables. A table of MWinFieldDef rows names, per field, the control kind,
// its layout graphic (the prefix of its state sprites in a layout sprite book), the bound value's
// place in a data block, its key and its tool-tip key. MWinEditFields::Create makes the controls,
// Update copies the bound values into them and ProcessMessage writes what the player changed back
// and renames the controls' messages by field key.
//
// The tables are static per screen, so creation never writes into them: each MWinFieldGroup keeps
// its own copy of the rows, and the control ids and bound addresses go into that copy. Two windows
// built from one table therefore never clash.
#include <cstdint>
#include <vector>

#include "engine/render/font.h"
#include "engine/windows/mwin.h"

class BookStringTable;
class FTDataManager;
class MemManager;
class MWinEditFields;
class MWinListBox;
class MWinScrollBar;
class MWinTextLabel;

// One table row.
struct MWinFieldDef {
    char text[50];
    char graphic[50];
    int32_t type;
    uint32_t flags;
    // Byte offset of the value in the group's data block; with kFieldAddress, its address.
    uintptr_t data;
    uint32_t mask;
    uint32_t max;
    uint16_t controlId;
    uint16_t key;
    char tipKey[50];
    uint16_t nextFocus[5];
};

// Field types.
enum : int32_t {
    kFieldNone = 0,
    kFieldInt32 = 1,
    kFieldUInt32 = 2,
    kFieldInt16 = 3,
    kFieldUInt16 = 4,
    kFieldInt8 = 5,
    kFieldUInt8 = 6,
    kFieldFloat = 7,
    kFieldToggle32 = 8,
    kFieldToggle16 = 9,
    kFieldToggle8 = 10,
    kFieldString = 11,
    kFieldLabel = 12,
    kFieldButton = 13,
    kFieldList = 14,
    kFieldListEntry = 15,
    kFieldGroup = 16,
    kFieldSlider = 17,
    kFieldScrollBar = 18,
    kFieldFormattedText = 19,
    kFieldEnd = -1,
    kFieldEndNested = -2,
    kFieldEndRow = -3,
};

// Types above 20 are a field table's own, registered with RegisterFieldType; so are the high ids
// from 0x80000001 up, which read as negative in the table's 32-bit type column. -1 to -3 end
// tables and rows.
inline bool IsCustomFieldType(int32_t type) {
    return type > 20 || type < kFieldEndRow;
}

// Field flags.
enum : uint32_t {
    kFieldTwoColumns = 0x1,
    kFieldThreeColumns = 0x2,
    kFieldCaption = 0x4,
    kFieldStaticText = 0x8,
    kFieldHLFont = 0x10,
    kFieldTextToggle = 0x20,
    kFieldParent = 0x40,
    kFieldHidden = 0x80,
    kFieldRefreshAgain = 0x100,
    kFieldRadio = 0x400,
    kFieldShowSelected = 0x800,
    kFieldAlignLeft = 0x1000,
    kFieldAlignRight = 0x2000,
    kFieldAlignCentre = 0x4000,
    kFieldReadOnly = 0x8000,
    kFieldDisabled = 0x10000,
    kFieldZeroThumb = 0x20000,
    kFieldAddress = 0x40000,
    kFieldSelfCentred = 0x80000,
    kFieldNoScrollBar = 0x100000,
    kFieldEntryHidden = 0x200000,
    kFieldHoverTracking = 0x400000,
    kFieldFocusOnShow = 0x800000,
    kFieldFocusable = 0x1000000,
    kFieldNoSelectMark = 0x2000000,
    kFieldTransparent = 0x4000000,
};

// The message a field reports when its bound value changed; p1 is the field's key.
inline constexpr uint16_t kEventFieldChanged = 0x8301;
// A list box asks its screen to refill it; p1 is the field's key.
inline constexpr uint16_t kEventFieldRefill = 0x8300;

// The 28 state sprites of a row with a graphic, in this order.
enum : int {
    kStateSizePos,
    kStateBG,
    kStateFG,
    kStateBGUp,
    kStateBGDown,
    kStateFGUp,
    kStateFGDown,
    kStateHLUp,
    kStateHLDown,
    kStateTopBGUp,
    kStateTopBGDown,
    kStateTopFGUp,
    kStateTopFGDown,
    kStateTopHLUp,
    kStateTopHLDown,
    kStateBotBGUp,
    kStateBotBGDown,
    kStateBotFGUp,
    kStateBotFGDown,
    kStateBotHLUp,
    kStateBotHLDown,
    kStateTab,
    kStateSBBG,
    kStateSBSizePos,
    kStateLBLineSize,
    kStateFont,
    kStateHLFont,
    kStateCursor,
    kStateCount
};
// The suffix of each state's tag ("<graphic>_<suffix>").
const char* MWinFieldStateName(int state);

// One table bound to one parent window.
struct MWinFieldGroup {
    void* block = nullptr; // data block; null: only rows with kFieldAddress are bound
    uint32_t offset = 0;   // added to the block before each row's offset
    MWin* parent = nullptr;
    uint16_t firstId = 0;                // written by creation
    const MWinFieldDef* table = nullptr; // the screen's static table, ended by a type -1 row
    std::vector<MWinFieldDef> rows;      // this group's own copy, with its ids and addresses
};

// Custom field types, registered per MWinEditFields.
using MWinFieldCreate = MWin* (*)(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                                  const int16_t* states, MWinFieldDef* row, int16_t* nextId);
using MWinFieldUpdate = void (*)(MWin* control, void* value, MWinFieldDef* row);
using MWinFieldMessage = void (*)(MWin* control, uint32_t* message, MWinValue* p1, uint32_t* p2, void* value,
                                  MWinFieldDef* row, int* changed, uint32_t* result);
struct MWinFieldType {
    int32_t type = -1;
    MWinFieldCreate create = nullptr;
    MWinFieldUpdate update = nullptr;
    MWinFieldMessage message = nullptr;
};

// The window of type-16 rows; the children it parents are translated before they reach its parent.
class MWinGroup : public MWin {
public:
    MWinGroup(MWin* parent, uint16_t id);
    ~MWinGroup() override;
    // Routes the group's messages through the fields object that built it (MWinGroupCallback).
    void AttachFields(MWinFieldGroup* group, MWinEditFields* fields);
};
uint32_t MWinGroupCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);

class MWinEditFields {
public:
    MWinEditFields();
    explicit MWinEditFields(SpriteManager* sprites);
    ~MWinEditFields();
    MWinEditFields(const MWinEditFields&) = delete;
    MWinEditFields& operator=(const MWinEditFields&) = delete;

    void Reset();
    void SetFonts(const _FontDef* font, const _FontDef* hlFont);
    void SetHighlightColour(uint32_t colour) { highlight_ = colour; }
    void SetDataManager(FTDataManager* data) { data_ = data; }
    void SetSpriteManager(SpriteManager* sprites) { sprites_ = sprites; }
    int RegisterFieldType(int32_t type, MWinFieldCreate create, MWinFieldUpdate update, MWinFieldMessage message);

    // 0, or 1 when the book, its tags or the table is missing.
    int Create(MWinFieldGroup* group, uint16_t x, int16_t* y, uint16_t width, uint16_t bottom, int16_t* nextId,
               const char* book, uint16_t gap);
    int Update(MWinFieldGroup* group, uint16_t key = 0xFFFF);
    // 1 when the message is consumed; the message and its values may be rewritten.
    uint32_t ProcessMessage(MWinFieldGroup* group, uint32_t* message, MWinValue* p1, uint32_t* p2);

    // Lookups in a group (default: the group of the last Create). Type-15 rows are skipped.
    uint16_t QueryFieldID(uint16_t key, MWinFieldGroup* group = nullptr);
    uint16_t QueryFieldKey(uint16_t id, MWinFieldGroup* group = nullptr);
    MWin* QueryFieldWindow(uint16_t key, MWinFieldGroup* group = nullptr);
    MWinFieldDef* FindFieldByKey(uint16_t key, MWinFieldGroup* group = nullptr);
    MWinFieldDef* FindFieldByID(uint16_t id, MWinFieldGroup* group = nullptr);
    // 0, or 1 for an unknown key; the row must carry kFieldAddress for the address to be used.
    int BindField(uint16_t key, void* address, MWinFieldGroup* group = nullptr);
    int SetFieldForeColour(uint16_t key, uint32_t colour);
    int SetFieldFont(uint16_t key, const char* name);
    int SetFieldRange(uint16_t key, int32_t range);
    int SetFieldFocus(uint16_t key);
    // The value address of a row, or null when it has none.
    void* QueryValue(MWinFieldGroup* group, const MWinFieldDef& row) const;

    MWinFieldGroup* QueryGroup() const { return group_; }

private:
    static uint16_t Sprite(int16_t state) { return state < 0 ? MWin::kNoSprite : static_cast<uint16_t>(state); }
    void CloseRow();
    void Place(MWin* first, MWin* second, uint32_t flags, uint16_t valueWidth, uint16_t height);
    MWin* CreateRow(MWinFieldDef& row, int16_t* nextId);
    void LookUpStates(const char* graphic);
    void SizeControl(MWin* control, const MWinFieldDef& row, int fallback);
    void ScrollBarSprites(MWinScrollBar* bar);
    void Common(MWin* control, MWinFieldDef& row, MWin* parent);
    MWinFieldType* FindType(int32_t type);
    void TranslateNextFocusIDs(MWinFieldGroup* group);
    void Refresh(MWinFieldGroup* group, MWinFieldDef& row);
    MWin* Control(MWinFieldGroup* group, uint16_t id) const;
    // The first row before the end whose field holds the value; list entries are skipped.
    MWinFieldDef* FindField(MWinFieldGroup* group, uint16_t MWinFieldDef::*field, uint16_t value);

    uint32_t highlight_ = 0;
    _FontDef font_, hlFont_;
    bool hasFont_ = false, hasHLFont_ = false;
    SpriteManager* sprites_ = nullptr;
    FTDataManager* data_ = nullptr;
    uint16_t x_ = 0, y_ = 0, width_ = 0, bottom_ = 0, half_ = 0, third_ = 0, rest_ = 0;
    uint32_t column_ = 0;
    uint16_t tallest_ = 0;
    MWinListBox* list_ = nullptr;
    std::vector<MWinFieldType> types_;
    MWinFieldGroup* group_ = nullptr;
    // Per creation.
    uint16_t book_ = 0xFFFF;
    const char* bookName_ = nullptr;
    int16_t states_[kStateCount] = {};
    char fontTag_[100] = {}, hlFontTag_[100] = {}, cursorTag_[100] = {};
    uint32_t align_ = 0;
    MWin* parent_ = nullptr;
    uint16_t gap_ = 0;
    struct Nesting {
        MWin* parent;
        uint16_t y, bottom;
    };
    std::vector<Nesting> nesting_;
    MWinTextLabel* Label(const MWinFieldDef& row, int16_t* nextId, const char* text);
    void SetLayout(uint16_t x, uint16_t width);
};

// The string table tool tips are looked up in (books named "<layout book>Tips").
void MWinSetToolTipStrings(BookStringTable* strings);
BookStringTable* MWinQueryToolTipStrings();
// The pool of the field tables' records, "EditFields".
MemManager* MWinEditFieldsPool();
