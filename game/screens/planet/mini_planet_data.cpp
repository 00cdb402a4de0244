/*
 * Builds a planet tile from a field table and keeps its texts and picture in step with the galaxy.
 * The tile stores only a planet index and looks the planet and colony up again at each use, so it
 * holds no pointer that could outlive them. SetPlanet changes the index and calls Refresh, which
 * rewrites the text buffers bound to the labels and then updates the fields. Input arrives through
 * Callback in HandleMessage, which runs under the galaxy lock, lets the child fields answer first
 * and passes clicks on to the star-system window.
 */
#include "game/screens/planet/mini_planet_data.h"

#include <optional>
#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/star.h"
#include "game/rules/ship_type.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/planet_surface_win.h"
#include "game/screens/planet/planet_data_win.h"
#include "game/screens/planet/sys_planet_select.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using T = classMiniPlanetData;
constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
constexpr uint32_t kText = kFieldAddress | kFieldAlignLeft | kFieldTransparent;

// The group row opens the body and the rows up to the nested end lie inside it. The last number of
// a label row is the size of the buffer bound to it in the constructor: 10 for quality_, kTextSize
// for the others. Change the two together.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldGroup, "PSel", T::kKeyBody, "Frame", kFieldParent),
    FieldRow(kFieldLabel, "PSelClass", T::kKeyClass, "", kText, 0, 0, 10),
    FieldRow(kModel, "PSelPlanet", T::kKeyPicture),
    FieldRow(kFieldLabel, "PSelName", T::kKeyName, "", kText, 0, 0, T::kTextSize),
    FieldRow(kFieldLabel, "PSelPop", T::kKeyPopulation, "", kText, 0, 0, T::kTextSize),
    FieldRow(kFieldLabel, "PSelMorale", T::kKeyMorale, "", kText, 0, 0, T::kTextSize),
    FieldRow(kFieldLabel, "PSelRevenue", T::kKeyRevenue, "", kText, 0, 0, T::kTextSize),
    FieldRow(kFieldLabel, "PSelOther", T::kKeySpending, "", kText, 0, 0, T::kTextSize),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

const char* Caption(const char* key) {
    return QueryUIString("GameScrStrings", key);
}

} // namespace

// The tile's own id comes from the caller, while its controls take theirs from nextId, which the
// constructor advances.
MWin* CreateMiniPlanetData(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                           const int16_t* states, MWinFieldDef*, int16_t* nextId) {
    auto* tile = new classMiniPlanetData(parent, sprites, book, states, nextId);
    tile->SetID(id);
    return tile;
}

classMiniPlanetData::classMiniPlanetData(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states,
                                         int16_t* nextId)
    : MWin(parent), fields_(QueryUISpriteManager()) {
    SetCanvas(parent ? parent->QueryCanvas() : nullptr);
    SetMessageCallback(Callback);
    SetRGBColours(1);
    SetName("MiniPlanetData");
    // The row's own sprite places the tile in its window; without one it takes the tile's size.
    bool sized = false;
    // A negative state means the row has no such sprite. The size-and-position sprite is tried
    // first and the background second; SizeToSprite returns 0 on success, which ends the tries.
    for (int state : {kStateSizePos, kStateBG})
        if (!sized && states && sprites && states[state] >= 0)
            sized = SizeToSprite(book, static_cast<uint16_t>(states[state]), sprites, 1) == 0;
    SpriteManager* ui = QueryUISpriteManager();
    if (!sized && ui) {
        uint16_t tileBook = 0xFFFF;
        if (const uint16_t sprite = FindLayoutSprite(ui, classSysPlanetSelect::kLayout, "PSel_BG", &tileBook);
            sprite != 0xFFFF)
            SizeToSprite(tileBook, sprite, ui, 0);
        else
            DebugMessage("classMiniPlanetData - Unable to find sprite sizing graphic");
    }
    fields_.SetDataManager(&QueryFontManager());
    // The table contains a model row, so its window type has to be registered before Create builds
    // the controls.
    RegisterModelMWinType(&fields_);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kTable;
    // Control ids continue from the caller's counter, or from 900 without one. The advanced value
    // is written back below, so that windows made later do not reuse these ids.
    int16_t y = 0, next = nextId ? *nextId : 900;
    haveControls_ =
        QueryUISpriteManager() && fields_.Create(&group_, 0, &y, 0, 0, &next, classSysPlanetSelect::kLayout, 0) == 0;
    if (nextId)
        *nextId = next;
    // The tile's parts lie in its body, which fills the tile. Its picture is drawn at its corner
    // only: centred, the layout's hot spot (the row's place in the star-system layout) would put a
    // second copy high over the screen, across the top bar's date box.
    if (MWin* body = QueryControl(kKeyBody)) {
        body->SetPosition(0, 0);
        body->SetSpriteCentred(0);
    }
    // The labels are tied to member buffers, so Refresh only has to rewrite the characters and
    // call Update. The buffers must keep their place for as long as the controls exist.
    fields_.BindField(kKeyClass, quality_, &group_);
    fields_.BindField(kKeyName, name_, &group_);
    // The four keys are consecutive, so key 52 + i belongs to lines_[i]: population, morale,
    // revenue, spending. Refresh and QueryText depend on the same order.
    for (uint16_t i = 0; i < 4; ++i)
        fields_.BindField(static_cast<uint16_t>(kKeyPopulation + i), lines_[i], &group_);
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyClass)))
        label->SetFontByName("Verdana01Race11");
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyName)))
        label->SetFontByName("VerdanaOrange12B");
    for (uint16_t i = 0; i < 4; ++i)
        if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(static_cast<uint16_t>(kKeyPopulation + i))))
            label->SetFontByName("VerdanaLtBlue11");
}

// The controls go first, while the buffers and field set they are tied to still exist; members are
// destroyed only after this body has run.
classMiniPlanetData::~classMiniPlanetData() {
    DeleteAllChildren();
}

uint32_t classMiniPlanetData::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<classMiniPlanetData*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

// Null when the controls could not be built. Callers test the result, and a dynamic_cast of null
// also gives null.
MWin* classMiniPlanetData::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

// Returns the tile's own buffer, which the next Refresh overwrites. Key 54 gives lines_[2], the
// revenue; an unknown key gives an empty string.
const char* classMiniPlanetData::QueryText(uint16_t key) const {
    if (key == kKeyClass)
        return quality_;
    if (key == kKeyName)
        return name_;
    if (key >= kKeyPopulation && key <= kKeySpending)
        return lines_[key - kKeyPopulation];
    return "";
}

classPlanet* classMiniPlanetData::QueryPlanet() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy && planetIndex_ >= 0 ? galaxy->QueryPlanet(planetIndex_) : nullptr;
}

// A colony is found under the same index as its planet. Null means no galaxy, no planet set, or a
// planet without a colony.
classColony* classMiniPlanetData::QueryColony() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy && planetIndex_ >= 0 ? galaxy->QueryColony(planetIndex_) : nullptr;
}

void classMiniPlanetData::SetPlanet(int32_t planetIndex) {
    planetIndex_ = planetIndex;
    Refresh();
}

// When the layout has no such sprite, the body keeps the background it had.
void classMiniPlanetData::SetBody(const char* sprite) {
    MWin* body = QueryControl(kKeyBody);
    SpriteManager* sprites = QueryUISpriteManager();
    uint16_t book = 0xFFFF;
    if (!body || !sprites)
        return;
    if (const uint16_t slot = FindLayoutSprite(sprites, classSysPlanetSelect::kLayout, sprite, &book); slot != 0xFFFF)
        body->SetBackgroundSprite(book, slot);
}

// Everything is cleared before anything is looked up, so a planet without a colony shows empty
// lines instead of those of the planet shown before.
void classMiniPlanetData::Refresh() {
    colonisable_ = 0;
    quality_[0] = name_[0] = '\0';
    for (char* line : lines_)
        line[0] = '\0';
    auto* picture = dynamic_cast<ModelMWin*>(QueryControl(kKeyPicture));
    classPlanet* planet = QueryPlanet();
    if (!planet) {
        if (picture)
            picture->ReleaseModel();
        // The labels are updated with the emptied buffers before the tile hides, so no old text is
        // left when it is shown again.
        if (haveControls_)
            fields_.Update(&group_);
        Hide(0);
        return;
    }
    Show();
    const uint32_t q = planet->QueryQuality();
    FormatText(quality_, sizeof quality_, "%d", {int(q)});
    FormatText(name_, sizeof name_, "%s", {planet->QueryListName()});
    classColony* colony = QueryColony();
    classSysPlanetSelect* window = QuerySysPlanetSelect();
    if (!colony && window && picture) {
        classStar* star = window->QueryStar();
        // Launch mode already implies a ship to settle with, so the orbit is searched only outside
        // it.
        const bool shipThere =
            window->QueryMode() == classSysPlanetSelect::kLaunch || window->FindColonyShipInOrbit() != nullptr;
        // Besides the ship, the star's owner must be -1 or 0, the player. A star held by another
        // empire leaves the planet unmarked even when it has no colony.
        colonisable_ = shipThere && star && (star->QueryOwner() == -1 || star->QueryOwner() == 0) ? 1 : 0;
    }
    if (picture) {
        char model[32];
        // Qualities 0 to 26 choose their own model, padded to two digits: 5 gives Planet05. Higher
        // values are held at 26, so 40 gives Planet26.
        std::snprintf(model, sizeof model, "Planet%02u", q < 27 ? q : 26u);
        // If either the model or its animation fails, Planet26 is tried instead, and its animation
        // starts only if that model loads.
        if (picture->SetModel(model) != 0 || picture->PlayAnimation("Small", 2) != 0)
            if (picture->SetModel("Planet26") == 0)
                picture->PlayAnimation("Small", 2);
        picture->SetSprite(0xFFFF, 0xFFFF);
    }
    // The share applies to revenue and spending only; population and approval are shown in full.
    // The cast drops the fraction, so an income of 25 in a foreign colony shows as 17 (25 * 0.7 =
    // 17.5).
    if (colony) {
        // Another empire's books are guessed at, not known.
        const double share = colony->QueryOwner() == 0 ? 1.0 : 0.7;
        char population[32];
        classGalaxy::FormatPopulation(colony->QueryPopulation(), population, sizeof population);
        FormatText(lines_[0], kTextSize, "%s %s", {Caption("MPDPopText"), population});
        FormatText(lines_[1], kTextSize, "%s %d", {Caption("MPDMoraleText"), int(colony->QueryApproval())});
        FormatText(lines_[2], kTextSize, "%s %dbc", {Caption("MPDRevenueText"), int(colony->QueryTaxIncome() * share)});
        FormatText(lines_[3], kTextSize, "%s %dbc", {Caption("MPDSpendingText"), int(colony->QueryUpkeep() * share)});
    }
    const CPlanetDataWin* planetScreen = QueryPlanetDataWin();
    // The planet open in the planet screen takes precedence over the colonisable mark, and the
    // plain background is used when neither holds.
    SetBody(planetScreen && planetScreen->QueryPlanetIndex() == planetIndex_ ? "PSelUp_BG"
            : colonisable_                                                   ? "PSelDown_BG"
                                                                             : "PSel_BG");
    if (haveControls_)
        fields_.Update(&group_);
    Invalidate();
}

// The pointer over the tile (its picture takes the focus): the lower panel shows the planet's
// surface, unless the troop-loading panel is up.
void classMiniPlanetData::ShowSurface() {
    classGameScreen* screen = QueryGameScreen();
    // Moving the pointer over a tile must not replace the troop panel while the player is choosing
    // an amount.
    if (!screen || screen->QueryModes().panel == GameScreenMode::kPanelTroops)
        return;
    const classPlanet* planet = QueryPlanet();
    classPlanetSurfaceWin* surface = QueryPlanetSurfaceWin();
    if (planet && surface) {
        // The surface class is set before the panel is switched, so the panel appears with this
        // planet's surface.
        surface->SetSurfaceClass(planet->QueryQuality());
        screen->SetPanelMode(GameScreenMode::kPanelSurface);
    } else {
        screen->SetPanelMode(GameScreenMode::kPanelEvents);
    }
}

uint32_t classMiniPlanetData::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // Its input reads and changes the game, which the workers' steps change too.
    std::optional<GalaxyLock> hold;
    // The lock is optional because there may be no galaxy. Once taken, it is held until the
    // function returns, so it also covers the calls into the star-system window.
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    const uint16_t code = MessageCode(message);
    // Focus is handled before the fields see the message, because they may consume it and return
    // early. The picture reports focus and clicks with codes of its own, so both kinds are
    // accepted here and in the switch below.
    if (code == kEventFocusGained || code == ModelMWin::kFocusGained)
        ShowSurface();
    if (haveControls_) {
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    classSysPlanetSelect* window = QuerySysPlanetSelect();
    // The code is read again because ProcessMessage receives the message by pointer and may have
    // changed it.
    switch (MessageCode(message)) {
    case kEventLeftClick:
    case ModelMWin::kClicked:
        // The colony passed on is null for an unsettled planet. The click counts as handled even
        // when there is no window to tell.
        if (window)
            window->ChoosePlanet(QueryPlanet(), QueryColony());
        return 1;
    case kEventRightClick:
    case ModelMWin::kRightClicked:
        // A right click ends the launch only in launch mode, but it is consumed in other modes
        // too.
        if (window && window->QueryMode() == classSysPlanetSelect::kLaunch)
            window->EndLaunch();
        return 1;
    default:
        return 0;
    }
}
