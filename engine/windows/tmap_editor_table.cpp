/*
 * Describes the map editor's panel as constant data: each row of the table is one control, caption
 * or layout mark, read from top to bottom. The mouse readout and the page toggles come first,
 * followed by four nested groups that take turns on screen. Rows that hold data name a member of
 * TMapEditorRecord by its offset, and the toggles work as bits within the record's mode and
 * options words. The keys tie the rows to TMapEditor, which looks its controls up by them.
 */
#include "engine/windows/tmap_editor_table.h"

#include <cstddef>

#include "engine/windows/tmap_editor.h"

namespace {

using K = TMapEditor;
using R = TMapEditorRecord;

// Creation writes the control ids; until it reaches a row, the row names no control.
constexpr uint16_t kNoControl = 0xFFFF;
constexpr uint32_t kPair = kFieldTwoColumns;
// The radio rows of one choice carry the same set of bits in max, so pressing one can clear the
// others; the page toggles all use 15, which is 1 + 2 + 4 + 8.
constexpr uint32_t kChoice = kFieldTwoColumns | kFieldTextToggle | kFieldRadio;
// Each frame starts hidden and carries its page's bit of mode, so a record whose mode is
// kModeBrush brings up the brush frame alone.
constexpr uint32_t kFrame = kFieldParent | kFieldHidden;
// Two-thirds of the row for the typed text, the rest for its caption.
constexpr uint32_t kTextShare = 70;

// An offset instead of an address lets the one constant table serve whichever record the editor is
// bound to. The meaning of mask and max depends on the type: Draw has its own bit 4 and the
// choice's bits 12, while Name has the text share 70 and the array size 40.
#define ROW(text, type, flags, field, mask, max, key) \
    MWinFieldDef { text, "", type, flags, offsetof(R, field), mask, max, kNoControl, key, "", {} }
// For rows without data. Their offset of 0 is also that of mode, so a type that reads or writes
// the record needs ROW instead.
#define PLAIN(text, type, flags, key) \
    MWinFieldDef { text, "", type, flags, 0, 0, 0, kNoControl, key, "", {} }

// Keys 30-33 are the four pages' frames, 40-42 the list captions.
const MWinFieldDef kTable[] = {
    ROW("Pixel X:", kFieldUInt32, kPair, pixelX, 0, 99999, K::kKeyPixelX),
    ROW("Pixel Y:", kFieldUInt32, kPair, pixelY, 0, 99999, K::kKeyPixelY),
    ROW("Tile  X:", kFieldUInt32, kPair, tileX, 0, 99999, K::kKeyTileX),
    ROW("Tile  Y:", kFieldUInt32, kPair, tileY, 0, 99999, K::kKeyTileY),
    PLAIN("", kFieldEndRow, 0, 0),
    // The page toggles share one mask over the mode.
    ROW("Brush", kFieldToggle32, kChoice, mode, R::kModeBrush, 15, K::kKeyBrushPage),
    ROW("Flags", kFieldToggle32, kChoice, mode, R::kModeFlags, 15, K::kKeyFlagsPage),
    ROW("Objects", kFieldToggle32, kChoice, mode, R::kModeObjects, 15, K::kKeyObjectsPage),
    ROW("Map", kFieldToggle32, kChoice, mode, R::kModeMap, 15, K::kKeyMapPage),
    // Frame 1: brushes.
    ROW("", kFieldGroup, kFrame, mode, R::kModeBrush, 0, 30),
    ROW("Set Solid Flag", kFieldToggle32, kFieldTextToggle, options, R::kSetSolid, R::kSetSolid, K::kKeySetSolid),
    ROW("Draw", kFieldToggle32, kChoice, options, R::kDraw, R::kDraw | R::kErase, K::kKeyDraw),
    ROW("Erase", kFieldToggle32, kChoice, options, R::kErase, R::kDraw | R::kErase, K::kKeyErase),
    PLAIN("Group:", kFieldLabel, kFieldStaticText, 40),
    MWinFieldDef{"", "", kFieldList, 0, 1, 0, 6, kNoControl, K::kKeyGroupList, "", {}},
    PLAIN("Brush:", kFieldLabel, kFieldStaticText, 41),
    MWinFieldDef{"", "", kFieldList, 0, 1, 0, 16, kNoControl, K::kKeyBrushList, "", {}},
    PLAIN("", kFieldEndNested, 0, 0),
    // Frame 2: the solid marks.
    ROW("", kFieldGroup, kFrame, mode, R::kModeFlags, 0, 31),
    ROW("Solid Flag ON", kFieldToggle32, kFieldTextToggle | kFieldRadio, options, R::kSolidOn,
        R::kSolidOn | R::kSolidOff, K::kKeySolidOn),
    ROW("Solid Flag OFF", kFieldToggle32, kFieldTextToggle | kFieldRadio, options, R::kSolidOff,
        R::kSolidOn | R::kSolidOff, K::kKeySolidOff),
    PLAIN("", kFieldEndNested, 0, 0),
    // Frame 3: objects (empty).
    ROW("", kFieldGroup, kFrame, mode, R::kModeObjects, 0, 32),
    PLAIN("", kFieldEndNested, 0, 0),
    // Frame 4: the map list and the selected map.
    ROW("", kFieldGroup, kFrame, mode, R::kModeMap, 0, 33),
    PLAIN("Select Map Level:", kFieldLabel, kFieldStaticText, 42),
    MWinFieldDef{"", "", kFieldList, 0, 1, 0, 6, kNoControl, K::kKeyMapList, "", {}},
    ROW("Name:", kFieldString, kFieldCaption, name, kTextShare, sizeof(R::name), K::kKeyName),
    ROW("Book: ", kFieldString, kFieldCaption, bookName, kTextShare, sizeof(R::bookName), K::kKeyBook),
    ROW("Lib: ", kFieldString, kFieldCaption, libraryName, kTextShare, sizeof(R::libraryName), K::kKeyLibrary),
    ROW("Scale:", kFieldUInt32, kPair, scale, 0, 999, K::kKeyScale),
    ROW("Visible", kFieldToggle32, kPair | kFieldTextToggle, options, R::kVisible, R::kVisible, K::kKeyVisible),
    PLAIN("", kFieldEndRow, 0, 0),
    ROW("Width:", kFieldUInt32, 0, width, 0, 9999, K::kKeyWidth),
    ROW("Height:", kFieldUInt32, 0, height, 0, 9999, K::kKeyHeight),
    ROW("Base Width:", kFieldUInt32, 0, baseWidth, 0, 9999, K::kKeyBaseWidth),
    ROW("Base Height:", kFieldUInt32, 0, baseHeight, 0, 9999, K::kKeyBaseHeight),
    PLAIN("Load", kFieldButton, kPair, K::kLoadButton),
    PLAIN("Save", kFieldButton, kPair, K::kSaveButton),
    PLAIN("", kFieldEndNested, 0, 0),
    PLAIN("", kFieldEnd, 0, 0),
};

#undef ROW
#undef PLAIN

} // namespace

const MWinFieldDef* TMapEditorFieldTable() {
    // The pointer carries no count, so kFieldEnd has to stay the last row.
    return kTable;
}
