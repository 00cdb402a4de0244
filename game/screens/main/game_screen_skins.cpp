// The game screen's skins: the player's alignment picks one of three sprite books, whose button
// faces and frame backgrounds replace those of the layout.
#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_button.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/ship_data_window.h"

namespace {

using K = GameScreenKey;

// Pairs a control's key with the stem of its sprite tags. The skinning methods add the suffixes,
// so the stem "FindBtn" is looked up as "FindBtn_BGUp", "FindBtn_BGDown", "FindBtn_HLUp" and
// "FindBtn_HLDown".
struct Named {
    uint16_t key;
    const char* name;
};

constexpr Named kButtons[] = {
    {K::kMainMap, "MainBtn01"},
    {K::kPlanetList, "MainBtn02"},
    {K::kShipList, "MainBtn03"},
    {K::kDomestic, "MainBtn04"},
    {K::kForeign, "MainBtn05"},
    {K::kResearch, "MainBtn06"},
    {K::kStarsLayer, "MiniMapBtn01"},
    {K::kOwnershipLayer, "MiniMapBtn02"},
    {K::kShipsLayer, "MiniMapBtn03"},
    {K::kAutoPilotLayer, "MiniMapBtn04"},
    {K::kPopulationLayer, "MiniMapBtn05"},
    {K::kProductionLayer, "MiniMapBtn06"},
    {K::kPopulationGraph, "GraphsBtn01"},
    {K::kMilitaryGraph, "GraphsBtn02"},
    {K::kEconomyGraph, "GraphsBtn03"},
    {K::kTechnologyGraph, "GraphsBtn04"},
    {K::kInfluenceGraph, "GraphsBtn05"},
    {K::kManufacturingGraph, "GraphsBtn06"},
    {K::kFind, "FindBtn"},
    {K::kTurn, "TurnBtn"},
    {K::kSkip, "SkipBtn"},
    {K::kOptions, "Options"},
};
// These stand apart from kButtons so that ApplySkin can pass over them for one of the books.
constexpr Named kZoomButtons[] = {{K::kZoomIn, "MiniMapZoomIn"}, {K::kZoomOut, "MiniMapZoomOut"}};
constexpr Named kFrames[] = {
    {K::kActionLeft, "ActionLeft"},
    {K::kLeftBox, "LeftBox"},
    {K::kLeftBar, "LeftBar"},
    {K::kContextLeft, "ContextLeft"},
    {K::kMiniMapGroup, "MMG"},
    {K::kEmpireDataFrame, "EmpireData"},
    {K::kDateText, "EmpireDataDate"},
    {K::kSectorText, "EmpireDataSector"},
    {K::kControlFrame, "ControlFrame"},
    {K::kPieOverlay, "PieOverlay"},
    {K::kPie, "Pie"},
    {K::kCaptionText, "MiniMapText"},
    {K::kButtonBar, "ButtonBar"},
    {K::kContextTop, "ContextTop"},
    {K::kContextRight, "ContextRight"},
    {K::kTurnControl, "TurnControl"},
};

} // namespace

// Both bounds belong to the lower band: 71 gives the good book, 70 and 31 the layout's own, 30 the
// evil one. ApplySkin compares these names as text, so a book renamed here must be renamed there
// too.
const char* GameScreenSkinForAlignment(int32_t alignment) {
    if (alignment > 70)
        return "GamescrGood";
    if (alignment <= 30)
        return "GamescrEvil";
    return classGameScreen::kLayout;
}

// Without a galaxy, or without civilization 0 in it, the alignment counts as 50, which falls in
// the middle band and gives the layout's own book.
void classGameScreen::ApplyAlignmentSkin() {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    ApplySkin(GameScreenSkinForAlignment(player ? player->QueryAlignment() : 50));
}

// The lookups come before the first change to the button, so a book that lacks the up or the down
// face leaves the button entirely as it was. The highlights are optional. Uses sprites_ unchecked:
// ApplySkin has tested it before calling.
void classGameScreen::SkinButton(uint16_t book, uint16_t key, const char* name) {
    auto* button = dynamic_cast<MWinButton*>(QueryControl(key));
    if (!button)
        return;
    // The longest button tag, "MiniMapZoomOut_BGDown", takes 22 bytes with its terminator; a much
    // longer stem would be cut and then not found.
    char tag[64];
    uint16_t up = 0, down = 0, hlUp = 0xFFFF, hlDown = 0xFFFF;
    std::snprintf(tag, sizeof tag, "%s_BGUp", name);
    if (sprites_->FindTag(book, tag, &up, 0) != ERRORSTATUS_OK)
        return;
    std::snprintf(tag, sizeof tag, "%s_BGDown", name);
    if (sprites_->FindTag(book, tag, &down, 0) != ERRORSTATUS_OK)
        return;
    std::snprintf(tag, sizeof tag, "%s_HLUp", name);
    if (sprites_->FindTag(book, tag, &hlUp, 0) != ERRORSTATUS_OK)
        hlUp = 0xFFFF;
    std::snprintf(tag, sizeof tag, "%s_HLDown", name);
    if (sprites_->FindTag(book, tag, &hlDown, 0) != ERRORSTATUS_OK)
        hlDown = 0xFFFF;
    button->SetBGSprites(book, up, down);
    button->SetFGSprites(book, 0xFFFF, 0xFFFF, hlUp, hlDown);
    button->Invalidate();
}

// A frame has one face, under the stem plus "_BG". When the book lacks it, the frame keeps its
// present background.
void classGameScreen::SkinFrame(uint16_t book, uint16_t key, const char* name) {
    MWin* frame = QueryControl(key);
    if (!frame)
        return;
    char tag[64];
    uint16_t sprite = 0;
    std::snprintf(tag, sizeof tag, "%s_BG", name);
    if (sprites_->FindTag(book, tag, &sprite, 0) == ERRORSTATUS_OK) {
        frame->SetBackgroundSprite(book, sprite);
        frame->Invalidate();
    }
}

void classGameScreen::ApplySkin(const char* name) {
    if (!sprites_ || !name)
        return;
    uint16_t book = 0xFFFF;
    // The book is requested before any control is touched, so a failure leaves the faces, skin_
    // and the ship data panel unchanged.
    if (sprites_->RequestBook(name, &book, 0) != ERRORSTATUS_OK) {
        DebugMessageF("Game screen: the skin \"%s\" is missing; the screen keeps its look.", name);
        return;
    }
    // A control missing from the layout or a face missing from the book skips that entry alone, so
    // after a change of skin such a control still shows its earlier face.
    for (const Named& button : kButtons)
        SkinButton(book, button.key, button.name);
    // The evil skin has no zoom buttons of its own: they keep the faces they have.
    if (std::strcmp(name, "GamescrEvil") != 0)
        for (const Named& button : kZoomButtons)
            SkinButton(book, button.key, button.name);
    for (const Named& frame : kFrames)
        SkinFrame(book, frame.key, frame.name);
    std::snprintf(skin_, sizeof skin_, "%s", name);
    // The ship data panel has a look of its own for a good alignment only.
    if (classShipDataWindow* panel = QueryShipDataWindow()) {
        if (std::strcmp(name, "GamescrGood") == 0)
            panel->SetGoodSkin();
        else
            panel->SetStandardSkin();
    }
    SetButtonTexts();
    Refresh();
}

// The graph button, currentGraph_ and ShowGraph must agree: graph 0 goes with kPopulationGraph.
// The skin is picked afresh on each call, from the alignment the player has at that moment.
void classGameScreen::ShowForGame() {
    shownForGame_ = 1;
    Show();
    SetButtonGroup(K::kPopulationGraph, K::kInfluenceGraph, K::kPopulationGraph, 1);
    currentGraph_ = 0;
    modes_.shipPanel = GameScreenMode::kShipPanelAdvisor;
    Refresh();
    ShowGraph(0);
    InvalidateAll(0);
    SetScreenMode(GameScreenMode::kMainMap, 0, 1);
    ApplyAlignmentSkin();
    UpdateSectorText();
}
