// The game screen's field table: where each control, panel and action window of the screen is
// made, and which word of the mode block shows it. The layout book "Gamescr01" places the rows.
#include <cstdint>

#include "engine/core/library_format.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"

namespace {

// Row type of the ship slots, built from four characters and cast to the signed type number that a
// row holds.
constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
// A row with this flag follows its mode word. The troop loading row has mask 2 in the panel word,
// so it shows for a word of 2 and hides for 1 or 4.
constexpr uint32_t kShown = kFieldHidden; // shown while (word & mask) != 0
constexpr uint32_t kFrame = kFieldParent;
constexpr uint32_t kCentredText = kFieldAddress | kFieldAlignCentre;
constexpr uint32_t kStatusText = kFieldTransparent | kCentredText;

// Byte offsets of the mode words in the mode block.
constexpr uintptr_t kScreenWord = 0, kLayerWord = 4, kContextWord = 8, kPanelWord = 12, kShipPanelWord = 16,
                    kFrameWord = 20;

// Adds the tooltip key to what FieldRow makes. For a row that follows a mode, data is the byte
// offset of its word, mask the bit that stands for the row, and max has all the bits used for that
// word: the context rows have masks 1 and 2 with max 3, the frame rows 1, 2 and 4 with max 7.
MWinFieldDef Row(int32_t type, const char* graphic, uint16_t key, const char* text = "", uint32_t flags = 0,
                 uintptr_t data = 0, uint32_t mask = 0, uint32_t max = 0, const char* tip = "") {
    MWinFieldDef row = FieldRow(type, graphic, key, text, flags, data, mask, max);
    // A key longer than the row's array is cut and still ends in a zero.
    std::snprintf(row.tipKey, sizeof row.tipKey, "%s", tip);
    return row;
}
// A button without text or flags. The tip comes third here but last in Row, so the arguments of
// the two can't be swapped over unchanged. Left out, data is 0, which is also the offset of the
// screen word; the main buttons pass that 0 themselves to reach their mask.
MWinFieldDef Button(const char* graphic, uint16_t key, const char* tip = "", uintptr_t data = 0, uint32_t mask = 0,
                    uint32_t max = 0) {
    return Row(kFieldButton, graphic, key, "", 0, data, mask, max, tip);
}
// Opens a group: the rows that follow belong to it until its EndFrame. Each Frame therefore needs
// one EndFrame, even when nothing lies between them.
MWinFieldDef Frame(const char* graphic, uint16_t key, const char* text = "Frame", const char* tip = "") {
    return Row(kFieldGroup, graphic, key, text, kFrame, 0, 0, 0, tip);
}
// Closes the innermost open group, including one opened by a plain Row of the group type, such as
// the control frame. It has key 0, as no control is looked up by it.
MWinFieldDef EndFrame(const char* text = "") {
    return Row(kFieldEndNested, "", 0, text);
}
// Takes n from 1, like the graphics: Slot(1) is ShipBG1 with the first slot key, Slot(16) is
// ShipBG16 fifteen keys later.
MWinFieldDef Slot(int n) {
    // The name lives in a local buffer, so this relies on FieldRow storing the characters and not
    // the pointer.
    char graphic[16];
    std::snprintf(graphic, sizeof graphic, "ShipBG%d", n);
    return Row(kModel, graphic, static_cast<uint16_t>(GameScreenKey::kFirstStackSlot + n - 1));
}

using K = GameScreenKey;

// Order is structure here: a row moved across a Frame or EndFrame changes its parent. Windows that
// share a place use one graphic and different bits of one word; the event list, troop loading and
// planet surface all lie on EventLB with bits 1, 2 and 4 of the panel word. The control frame
// holds the mini map, star system and panel rows, so when the frame word turns to 2 or 4 they go
// with it and a list takes the place. The rows are built by function calls at program start, so
// another file's static initializers must not read them.
const MWinFieldDef kRows[] = {
    Row(kTypeShipDataWindow, "ShipDataOpen", K::kShipData, "", kShown, kShipPanelWord, 1, 3),
    Row(kTypeAdvisorWin, "ShipDataClosed", K::kAdvisor, "", kShown, kShipPanelWord, 2, 3),
    Button("NextTrack", K::kNextTrack),
    Button("PrevTrack", K::kPrevTrack),
    Row(kFieldLabel, "MP3Text", K::kSongTitle, "", kCentredText, 0, 0, 100),
    Frame("MP3Background", K::kMusicFrame),
    EndFrame(),
    Button("InfluenceBtn", K::kInfluence, "SectorInfluence"),
    Button("Options", K::kOptions),
    Frame("EmpireData", K::kEmpireDataFrame),
    Row(kFieldLabel, "EmpireDataDate", K::kDateText, "", kStatusText, 0, 0, 255),
    Row(kFieldLabel, "EmpireDataSector", K::kSectorText, "", kStatusText, 0, 0, 255),
    EndFrame(),
    Frame("PieOverlay", K::kPieOverlay, "PiechartOverlay", "PieChart"),
    EndFrame("EndOverlay"),
    Frame("Pie", K::kPie, "GalaxyOwnership", "PieChart"),
    EndFrame("EndGalaxyPie"),
    Button("MiniMapZoomIn", K::kZoomIn),
    Button("MiniMapZoomOut", K::kZoomOut),
    Row(kFieldLabel, "MiniMapText", K::kCaptionText, "", kCentredText, 0, 0, 255, "ZoomFactor"),
    Frame("ButtonBar", K::kButtonBar),
    Row(kFieldLabel, "EmpireMoneyText", K::kMoneyCaption, "", kFieldTransparent | kFieldAddress | kFieldAlignLeft, 0, 0,
        255),
    Row(kFieldLabel, "EmpirePopText", K::kPopulationCaption, "", kFieldTransparent | kFieldAddress | kFieldAlignLeft, 0,
        0, 255),
    Button("MainBtn01", K::kMainMap, "SectorMap", 0, 1, 255),
    Button("MainBtn02", K::kPlanetList, "PlanetList", 0, 2, 255),
    Button("MainBtn03", K::kShipList, "Fleet", 0, 4, 255),
    Button("MainBtn04", K::kDomestic, "DomesticPolicy", 0, 8, 255),
    Button("MainBtn05", K::kForeign, "ForeignPolicy", 0, 16, 255),
    Button("MainBtn06", K::kResearch, "Research", 0, 32, 255),
    Row(kFieldLabel, "EmpireDataMoney", K::kTreasuryText, "", kFieldTransparent | kFieldAddress | kFieldAlignRight, 0,
        0, 255),
    Row(kFieldLabel, "EmpireDataPop", K::kPopulationText, "", kFieldTransparent | kFieldAddress | kFieldAlignRight, 0,
        0, 255),
    EndFrame(),
    Frame("ActionLeft", K::kActionLeft),
    EndFrame(),
    Frame("LeftBox", K::kLeftBox),
    EndFrame(),
    Frame("LeftBar", K::kLeftBar),
    EndFrame(),
    Frame("ContextLeft", K::kContextLeft),
    EndFrame(),
    Frame("ContextTop", K::kContextTop),
    EndFrame(),
    Row(kFieldGroup, "ControlFrame", K::kControlFrame, "Frame", kFrame | kShown, kFrameWord, 1, 7),
    Frame("ContextWin", K::kContextWin),
    Row(kFieldGroup, "MMG", K::kMiniMapGroup, "CtxMiniMap", kFrame | kShown, kContextWord, 1, 3),
    Button("FormUpBtn", K::kFormFleet, "FormUpBtn"),
    Button("FormBreakBtn", K::kBreakFleet, "FormBreakBtn"),
    Button("ShipUpBtn", K::kShipsUp),
    Button("ShipDownBtn", K::kShipsDown),
    Row(kFieldLabel, "StackedShipTitle", K::kStackTitle, "", kStatusText, 0, 0, 255),
    Slot(1),
    Slot(2),
    Slot(3),
    Slot(4),
    Slot(5),
    Slot(6),
    Slot(7),
    Slot(8),
    Slot(9),
    Slot(10),
    Slot(11),
    Slot(12),
    Slot(13),
    Slot(14),
    Slot(15),
    Slot(16),
    Button("MiniMapBtn01", K::kStarsLayer, "StarsMMap", kLayerWord, 1, 63),
    Button("MiniMapBtn02", K::kOwnershipLayer, "SectorOwnershipMMap", kLayerWord, 2, 63),
    Button("MiniMapBtn03", K::kShipsLayer, "ShipsMMap", kLayerWord, 4, 63),
    Button("MiniMapBtn04", K::kAutoPilotLayer, "AutoPilotMMap", kLayerWord, 8, 63),
    Button("MiniMapBtn05", K::kPopulationLayer, "PopulationMMap", kLayerWord, 16, 63),
    Button("MiniMapBtn06", K::kProductionLayer, "ProductionMMap", kLayerWord, 32, 63),
    Button("GraphsBtn01", K::kPopulationGraph, "PopulationGraph"),
    Button("GraphsBtn02", K::kMilitaryGraph, "MilitaryGraph"),
    Button("GraphsBtn03", K::kEconomyGraph, "EconomicGraph"),
    Button("GraphsBtn04", K::kTechnologyGraph, "TechGraph"),
    Button("GraphsBtn05", K::kInfluenceGraph, "InfluenceGraph"),
    Button("GraphsBtn06", K::kManufacturingGraph, "ManufacturingGraph"),
    Row(kTypeMiniMap, "MiniMap", K::kMiniMap, "MMap"),
    Frame("Graphs", K::kGraphs, "Graphs"),
    EndFrame(),
    EndFrame("EndCTXMiniMap"),
    Row(kTypeSysPlanetSelect, "MMG", K::kStarSystem, "CtxSysPlanetSelect", kFieldFocusOnShow | kShown, kContextWord, 2,
        3),
    EndFrame("EndContextWin"),
    Row(kTypeEFListBox, "EventLB", K::kEventList, "EventLB", kShown, kPanelWord, 1, 7),
    Row(kTypeTroopLoadingWin, "EventLB", K::kTroopLoading, "TroopLoading", kShown, kPanelWord, 2, 7),
    Row(kTypePlanetSurfaceWin, "EventLB", K::kPlanetSurface, "PlanetSurfaceWin", kShown, kPanelWord, 4, 7),
    Frame("EventLB", 0),
    EndFrame(),
    EndFrame("EndControlFrame"),
    Row(kTypeShipList, "ControlFrame", K::kShipListWin, "ShipList", kShown, kFrameWord, 4, 7),
    Row(kTypePlanetList, "ControlFrame", K::kPlanetListWin, "PList", kShown, kFrameWord, 2, 7),
    Frame("ControlFrame", 0),
    EndFrame(),
    Frame("ContextRight", K::kContextRight),
    EndFrame(),
    Frame("TurnControl", K::kTurnControl),
    Button("FindBtn", K::kFind),
    Button("TurnBtn", K::kTurn),
    Button("SkipBtn", K::kSkip),
    EndFrame(),
    Frame("ActionWin", K::kActionWin, "ActionFrame"),
    Row(kTypeSectorMap, "ActionFull", K::kSectorMap, "", kShown, kScreenWord, 1, 255),
    Row(kTypePlanetDataWin, "ActionFull", K::kPlanetData, "", kShown, kScreenWord, 2, 255),
    Row(kTypeDomesticPolicyScreen, "ActionFull", K::kDomesticScreen, "", kFieldFocusOnShow | kShown, kScreenWord, 8,
        255),
    Row(kTypeForeignPolicyScreen, "ActionFull", K::kForeignScreen, "", kShown, kScreenWord, 16, 255),
    Row(kTypeResearchWin, "ActionFull", K::kResearchWin, "", kShown, kScreenWord, 32, 255),
    Row(kTypePlanetDetailsWin, "ActionFull", K::kPlanetDetails, "", kShown, kScreenWord, 64, 255),
    Row(kTypeTacticalMapWin, "ActionFull", K::kTacticalMap, "", kShown, kScreenWord, 128, 255),
    EndFrame("EndActionWin"),
    Row(kFieldEnd, "", 0),
};

} // namespace

// The table lives as long as the program and is not to be freed. It ends with a kFieldEnd row,
// which a reader can use as its stop mark.
const MWinFieldDef* GameScreenTable() {
    return kRows;
}

// The count includes the closing kFieldEnd row. It has to be taken here, where kRows is still an
// array; through the pointer of GameScreenTable the division would give nonsense.
size_t GameScreenTableSize() {
    return sizeof kRows / sizeof kRows[0];
}
