/*
 * Keeps the panel of one star up to date and carries out the player's launches and colonising
 * there. Input reaches HandleMessage through Callback; the field set sees it first, and what is
 * left goes to LaunchShip, EndLaunch or a dialog. A planet choice enters at ChoosePlanet, which
 * leads on to ColonizePlanet, LandColonists or a change of screen. A launch lives across messages
 * in two members, mode_ and launchSerial_, which must be set for the right star, since SetStar
 * drops them. Refresh turns the state into what is seen: it refills the text buffers bound to the
 * labels, then the tiles and the orbit pictures.
 */
#include "game/screens/planet/sys_planet_select.h"

#include <optional>
#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/events/game_dialog_links.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/ship_data_window.h"
#include "game/screens/main/troop_loading_win.h"
#include "game/screens/planet/mini_planet_data.h"
#include "game/screens/planet/planet_data_win.h"
#include "game/screens/planet/planet_details_win.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/trade_talk_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

using S = classSysPlanetSelect;
// Set by the constructor and cleared by the destructor, so it is null before the game screen has
// made the window and after it is gone; callers test for that.
classSysPlanetSelect* g_window = nullptr;
constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
// Labels with the address flag read their text from a buffer of the window, attached with
// BindField after the fields are created.
constexpr uint32_t kText = kFieldAddress | kFieldAlignLeft;

// Tile 0 is graphic "PSel01" under key 44, tile 4 is "PSel05" under key 48. The zero is part of
// the format, so this naming holds for one digit only.
MWinFieldDef Tile(int i) {
    char graphic[32];
    std::snprintf(graphic, sizeof graphic, "PSel0%d", i + 1);
    return FieldRow(kTypeMiniPlanetData, graphic, static_cast<uint16_t>(S::kKeyFirstTile + i));
}
// Orbit 0 is graphic "ShipBG1" under key 60, orbit 15 is "ShipBG16" under key 75. RefreshShips
// builds its background names from the same slot + 1.
MWinFieldDef Orbit(int i) {
    char graphic[32];
    std::snprintf(graphic, sizeof graphic, "ShipBG%d", i + 1);
    return FieldRow(kModel, graphic, static_cast<uint16_t>(S::kKeyFirstOrbit + i));
}

// The last number of a label row is the size of the buffer bound to it: 100 for raceTitle_, 32 for
// starName_, kTextSize for the lines and the orbit caption. Change both together. The tile and
// orbit rows must cover kPlanetSlots and kOrbitSlots, since the code finds them by first key plus
// slot.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldGroup, "SPSS", 0, "Frame", kFieldParent),
    FieldRow(kFieldButton, "SpeakToBtn", S::kKeySpeakTo),
    FieldRow(kFieldLabel, "RaceTitle", S::kKeyRaceTitle, "", kFieldAddress | kFieldAlignRight | kFieldTransparent, 0, 0,
             100),
    FieldRow(kFieldLabel, "StarName", S::kKeyStarName, "", kText, 0, 0, 32),
    FieldRow(kFieldLabel, "StarUnknown", S::kKeyPopulation, "", kText, 0, 0, S::kTextSize),
    FieldRow(kFieldLabel, "StarPop", S::kKeyInfluence, "", kText, 0, 0, S::kTextSize),
    FieldRow(kFieldLabel, "StarPrestige", S::kKeyPrestige, "", kText, 0, 0, S::kTextSize),
    FieldRow(kFieldLabel, "StarProd", S::kKeyProduction, "", kText, 0, 0, S::kTextSize),
    FieldRow(kModel, "Logo", S::kKeyLogo),
    FieldRow(kFieldLabel, "ShipsInOrbit", S::kKeyShipsInOrbit, "",
             kFieldAddress | kFieldAlignCentre | kFieldTransparent, 0, 0, S::kTextSize),
    FieldRow(kFieldButton, "LaunchBtn", S::kKeyLaunch),
    Tile(0),
    Tile(1),
    Tile(2),
    Tile(3),
    Tile(4),
    Orbit(0),
    Orbit(1),
    Orbit(2),
    Orbit(3),
    Orbit(4),
    Orbit(5),
    Orbit(6),
    Orbit(7),
    Orbit(8),
    Orbit(9),
    Orbit(10),
    Orbit(11),
    Orbit(12),
    Orbit(13),
    Orbit(14),
    Orbit(15),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// The constructor does all the building, so the window is already filled and registered in
// g_window before it gets its id here.
MWin* CreateSysPlanetSelect(MWin* parent, SpriteManager* sprites, uint16_t, MemManager*, uint16_t id, const int16_t*,
                            MWinFieldDef*, int16_t*) {
    auto* window = new classSysPlanetSelect(parent, QueryMainCanvas(), sprites, &QueryFontManager());
    window->SetID(id);
    return window;
}

// A serial of -1 stands for "no ship" in both launchSerial_ and clickedSerial_, and is answered
// with null without asking the map. Null also comes back when there is no map.
classStarship* ShipOfSerial(int32_t serial) {
    OVTileMap* map = serial >= 0 ? QueryGalaxyMap().QueryGameMap() : nullptr;
    classStarship* ship = map ? map->FindShip(serial) : nullptr;
    // A ship used up or killed stays listed until the month's clean-up: it is gone for the window.
    return ship && !ship->IsDestroyed() ? ship : nullptr;
}

// Owner 0 is the player. Null is accepted and answered with false, so a fresh lookup can be passed
// straight in.
bool IsOwnColonyShip(const classStarship* ship) {
    return ship && ship->QueryOwner() == 0 && !ship->IsDead() && !ship->IsDestroyed() && ship->QueryHitPoints() > 0 &&
           (ship->QueryAbilities() & kShipColonize) != 0;
}

} // namespace

classSysPlanetSelect* QuerySysPlanetSelect() {
    return g_window;
}

void RegisterSysPlanetSelectType() {
    ProvideGameWindowType(kTypeSysPlanetSelect, CreateSysPlanetSelect);
    ProvideGameWindowType(kTypeMiniPlanetData, CreateMiniPlanetData);
}

// The order matters. SetStar ends a launch under way, which clears the ship and the mode, so the
// new ship must come after it; SetMode comes last of the three because it refreshes with both in
// place.
void ChooseColonyPlanet(classStarship* ship, classStar* star) {
    classSysPlanetSelect* window = QuerySysPlanetSelect();
    if (!window || !ship || !star)
        return;
    window->SetStar(star);
    window->SetSelectedShip(ship);
    window->SetMode(classSysPlanetSelect::kLaunch);
    // The panel is brought up after the mode is set: Show follows the star selected on the game
    // screen unless the mode is kLaunch, and would otherwise replace the star of the arriving
    // ship.
    if (classGameScreen* screen = QueryGameScreen()) {
        screen->SetFrameMode(GameScreenMode::kFrameContext);
        screen->SetContextMode(GameScreenMode::kContextStarSystem);
    }
    DebugMessageF("Star system: a colony ship waits at %s for its planet.", star->QueryName());
}

// Fonts and field types are set up first, then the fields are created from kTable, then buffers
// and fonts are attached to them. If the creation fails, haveControls_ stays false, QueryControl
// answers null and the steps on single controls fall through.
classSysPlanetSelect::classSysPlanetSelect(MWin* parent, Canvas* canvas, SpriteManager* layoutSprites,
                                           FTDataManager* fonts)
    : MWin(parent), layoutSprites_(layoutSprites), fields_(QueryUISpriteManager()) {
    SetCanvas(canvas);
    SetMessageCallback(Callback);
    SetPostPaintCallback(Paint);
    SetRGBColours(1);
    SetName("Starsystem");
    if (SpriteManager* sprites = QueryUISpriteManager()) {
        uint16_t book = 0xFFFF;
        if (const uint16_t sprite = FindLayoutSprite(sprites, kLayout, "SPSS_BG", &book); sprite != 0xFFFF)
            SizeToSprite(book, sprite, sprites, 1);
        else
            DebugMessage("classSysPlanetSelect - Unable to find sprite sizing graphic");
    }
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaLtBlue11", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    // kTable has rows of the model type and of the tile type, so both are made known to the field
    // set before Create goes through the table.
    RegisterModelMWinType(&fields_);
    fields_.RegisterFieldType(kTypeMiniPlanetData, CreateMiniPlanetData, GameWindowUpdate, GameWindowMessage);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kTable;
    g_window = this;
    // While a colony ship waits on the shown window for its planet, the map is held up: a second
    // arriving colony ship waits its turn instead of taking the window over.
    SetModalTest(ModalRow::ShipLaunch, [] {
        // The ship is looked up again at each test, so a launch ship that has been destroyed stops
        // holding up the map even while mode_ still says kLaunch.
        return g_window && !g_window->QueryHidden() && g_window->QueryMode() == kLaunch && g_window->QueryLaunchShip()
                   ? 1
                   : 0;
    });
    int16_t y = 0, next = kFirstControlId;
    // Create answers 0 on success and is not tried without the UI sprites. The ids of the controls
    // count up from kFirstControlId.
    haveControls_ = QueryUISpriteManager() && fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    fields_.BindField(kKeyStarName, starName_, &group_);
    // The four lines go to consecutive keys: lines_[0] to 39 (population), lines_[1] to 40
    // (influence), up to lines_[3] at 42. QueryText relies on the same order.
    for (uint16_t i = 0; i < 4; ++i)
        fields_.BindField(static_cast<uint16_t>(kKeyPopulation + i), lines_[i], &group_);
    fields_.BindField(kKeyRaceTitle, raceTitle_, &group_);
    // This caption is set once; Refresh empties the names and the lines but leaves it alone.
    SafeStrNCpy(shipsInOrbit_, QueryUIString("GameScrStrings", "ShipsInOrbit"));
    fields_.BindField(kKeyShipsInOrbit, shipsInOrbit_, &group_);
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyStarName)))
        label->SetFontByName("VerdanaOrange12B");
    for (uint16_t key = kKeyPopulation; key <= kKeyProduction; ++key)
        if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(key)))
            label->SetFontByName("VerdanaLtBlue12B");
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyShipsInOrbit)))
        label->SetFontByName("Arial10");
    for (uint16_t key : {kKeySpeakTo, kKeyLaunch})
        if (auto* button = dynamic_cast<MWinButton*>(QueryControl(key))) {
            button->SetFontByName("VerdanaLtBlue11");
            // The buttons are 18 pixels tall: a word set lower would lose its descenders to the bevel.
            button->SetTextOffsets(0, 1);
        }
    if (auto* launch = dynamic_cast<MWinButton*>(QueryControl(kKeyLaunch)))
        launch->SetText(QueryUIString("GameScrStrings", "Launch"));
    // No star is set yet, so this first refresh empties the tiles and hides the logo and the speak
    // button.
    Refresh();
}

// The global and the modal test are cleared only if they still belong to this window, so a newer
// instance keeps its own. The children are deleted here, while fields_ and the text buffers bound
// to the labels still exist; the members are destroyed before the base class destructor runs.
classSysPlanetSelect::~classSysPlanetSelect() {
    if (g_window == this) {
        g_window = nullptr;
        SetModalTest(ModalRow::ShipLaunch, nullptr);
    }
    DeleteAllChildren();
}

// The untyped pointer is taken back to MWin first and only then down to this class, as it was
// handed over as an MWin.
uint32_t classSysPlanetSelect::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<classSysPlanetSelect*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

void classSysPlanetSelect::Paint(MWin* window) {
    window->InvalidateAll(1);
}

// Null when the fields were not created or the key is unknown to them; callers put the result
// through a dynamic_cast or a test, both of which take null.
MWin* classSysPlanetSelect::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

classMiniPlanetData* classSysPlanetSelect::QueryTile(int32_t slot) {
    return slot >= 0 && slot < classStar::kPlanetSlots
               ? dynamic_cast<classMiniPlanetData*>(QueryControl(static_cast<uint16_t>(kKeyFirstTile + slot)))
               : nullptr;
}

// The pointer leads into the window's own buffer, so its text changes with the next Refresh. Key
// 40 gives lines_[1]; a key outside the names and the four lines gives an empty text.
const char* classSysPlanetSelect::QueryText(uint16_t key) const {
    if (key == kKeyStarName)
        return starName_;
    if (key == kKeyRaceTitle)
        return raceTitle_;
    if (key >= kKeyPopulation && key <= kKeyProduction)
        return lines_[key - kKeyPopulation];
    return "";
}

void classSysPlanetSelect::ShowControl(uint16_t key, int shown) {
    if (MWin* control = QueryControl(key)) {
        if (shown)
            control->Show();
        else
            control->Hide(0);
    }
}

// The star is held as an index and looked up at each use. Null means no galaxy or no star chosen,
// and callers must allow for both.
classStar* classSysPlanetSelect::QueryStar() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy && starIndex_ >= 0 ? galaxy->QueryStar(starIndex_) : nullptr;
}

classStarship* classSysPlanetSelect::QueryLaunchShip() const {
    return ShipOfSerial(launchSerial_);
}

// If the selected object is not a star, the window keeps the one it has. The refresh comes before
// the base Show, so the window does not appear with old contents.
void classSysPlanetSelect::Show() {
    // Outside a launch the window follows the star selected on the game screen.
    if (classGameScreen* screen = QueryGameScreen(); screen && mode_ != kLaunch)
        if (auto* star = dynamic_cast<classStar*>(screen->QuerySelectedObject()); star && star != QueryStar())
            SetStar(star);
    Refresh();
    MWin::Show();
}

// The launch is ended before starIndex_ changes, because EndLaunch still names the star the ship
// waits at. The pointer is then turned into its index by a search of the galaxy's slots; a null or
// unknown star leaves -1, which Refresh shows as an empty panel.
void classSysPlanetSelect::SetStar(classStar* star) {
    if (mode_ == kLaunch)
        EndLaunch();
    starIndex_ = -1;
    if (classGalaxy* galaxy = QueryGalaxy(); galaxy && star)
        for (int32_t slot = 0; slot < kMaxStars && starIndex_ < 0; ++slot)
            if (galaxy->QueryStar(slot) == star)
                starIndex_ = slot;
    // shownStar_ remembers the last real star, apart from starIndex_. After star 7, null and star
    // 7 again, the two are equal and the clicked ship is kept; going from 7 to 9 forgets it and
    // takes it off the ship data panel.
    if (starIndex_ >= 0 && starIndex_ != shownStar_) {
        if (classShipDataWindow* panel = QueryShipDataWindow(); panel && clickedSerial_ >= 0)
            panel->SetOrbitShip(nullptr);
        clickedSerial_ = -1;
        shownStar_ = starIndex_;
        DebugMessageF("Star system: the window shows %s.", star->QueryName());
    }
    Refresh();
}

// Anything but kLaunch counts as kNormal. The launch ship is not touched here; EndLaunch is what
// drops both.
void classSysPlanetSelect::SetMode(int32_t mode) {
    mode_ = mode == kLaunch ? kLaunch : kNormal;
    Refresh();
}

// This does not refresh; ChooseColonyPlanet follows it with SetMode, which does.
void classSysPlanetSelect::SetSelectedShip(classStarship* ship) {
    launchSerial_ = ship ? ship->QuerySerial() : -1;
}

classStarship* classSysPlanetSelect::FindColonyShipInOrbit() const {
    classStar* star = QueryStar();
    for (int32_t slot = 0; star && slot < classStar::kOrbitSlots; ++slot)
        if (classStarship* ship = star->QueryOrbitingShip(slot); IsOwnColonyShip(ship))
            return ship;
    return nullptr;
}

// Everything is emptied or hidden first and then filled from the star, so a part that does not
// apply, such as the race title of an unowned star, stays blank.
void classSysPlanetSelect::Refresh() {
    classGalaxy* galaxy = QueryGalaxy();
    classStar* star = QueryStar();
    starName_[0] = raceTitle_[0] = '\0';
    for (char* line : lines_)
        line[0] = '\0';
    ShowControl(kKeyLogo, 0);
    if (!galaxy || !star) {
        ShowControl(kKeySpeakTo, 0);
        for (int32_t i = 0; i < classStar::kPlanetSlots; ++i)
            if (classMiniPlanetData* tile = QueryTile(i))
                tile->SetPlanet(-1);
    } else {
        // HandleMessage may already hold this lock when it gets here, and other methods that take
        // it call Refresh too, so the lock has to allow nesting on one thread.
        GalaxyLock hold(*galaxy);
        SafeStrNCpy(starName_, star->QueryListName());
        char population[32];
        classGalaxy::FormatPopulation(star->QueryPopulation(), population, sizeof population);
        FormatText(lines_[0], kTextSize, "%s %s", {QueryUIString("GameScrStrings", "SPSSPopText"), population});
        FormatText(lines_[1], kTextSize, "%s %d",
                   {QueryUIString("GameScrStrings", "SPSSPresText"), int(star->CalcInfluence())});
        const int32_t owner = star->QueryOwner();
        auto* button = dynamic_cast<MWinButton*>(QueryControl(kKeySpeakTo));
        // An owner below 0 means nobody owns the star, so there is no one to speak to. For owner 0
        // the button renames the star, above 0 it opens talks; HandleMessage splits on the same
        // values.
        if (owner < 0) {
            ShowControl(kKeySpeakTo, 0);
        } else {
            if (button) {
                button->SetText(QueryUIString("GameScrStrings", owner == 0 ? "Rename" : "SpeakTo"));
                button->Show();
            }
            if (auto* logo = dynamic_cast<ModelMWin*>(QueryControl(kKeyLogo))) {
                char model[32];
                std::snprintf(model, sizeof model, "Logo%02d", static_cast<int>(owner));
                // The logo was hidden above and returns only if both the model and its animation
                // load; each answers 0 on success.
                if (logo->SetModel(model) == 0 && logo->PlayAnimation("Star", 2) == 0)
                    logo->Show();
            }
            if (const classCivilization* civ = galaxy->FindCivilization(owner))
                SafeStrNCpy(raceTitle_, civ->QueryName());
            char font[32];
            std::snprintf(font, sizeof font, "Verdana%02dRace11", static_cast<int>(owner));
            _FontDef known;
            // Owner 3 asks for "Verdana03Race11". The font is looked up first, so that a race
            // without one of its own gets the plain blue font.
            if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyRaceTitle)))
                label->SetFontByName(QueryFontManager().FindFont(font, &known, FTFont::kNameSize) == ERRORSTATUS_OK
                                         ? font
                                         : "VerdanaLtBlue12B");
        }
        for (int32_t i = 0; i < classStar::kPlanetSlots; ++i)
            if (classMiniPlanetData* tile = QueryTile(i)) {
                // With 3 planets, tiles 0 to 2 get a planet and tiles 3 and 4 get -1, which
                // empties them. The tile is given the planet's own index, not its slot at the
                // star.
                classPlanet* planet = i < star->QueryPlanetCount() ? star->QueryPlanet(i) : nullptr;
                tile->SetPlanet(planet ? planet->QueryIndex() : -1);
            }
        RefreshShips();
    }
    // The labels take up the bound buffers here, so this must follow the last write to them.
    if (haveControls_)
        fields_.Update(&group_);
    Invalidate();
}

// Takes no lock of its own: Refresh calls it while holding the galaxy.
void classSysPlanetSelect::RefreshShips() {
    classStar* star = QueryStar();
    if (!star)
        return;
    SpriteManager* sprites = QueryUISpriteManager();
    for (int32_t slot = 0; slot < classStar::kOrbitSlots; ++slot) {
        auto* picture = dynamic_cast<ModelMWin*>(QueryControl(static_cast<uint16_t>(kKeyFirstOrbit + slot)));
        if (!picture)
            continue;
        classStarship* ship = star->QueryOrbitingShip(slot);
        // An empty slot gives up its model and its tooltip, so a ship that has left does not
        // linger in the picture.
        if (!ship) {
            picture->ReleaseModel();
            picture->SetToolTipText("");
            continue;
        }
        picture->SetToolTipText(ship->QueryName());
        char model[64];
        SafeStrNCpy(model, ship->QueryModelName(), sizeof model);
        // For a starbase the last two characters of the model name are cut, so a name of 10
        // characters keeps 8. The length test keeps the unsigned subtraction from wrapping on a
        // shorter name.
        if (std::strcmp(ship->QueryTypeName(), "Starbase") == 0 && std::strlen(model) >= 2)
            model[std::strlen(model) - 2] = '\0';
        // "Default" is played only when the model loaded but has no playable "Icon24Trans"; if the
        // model itself fails, neither is tried.
        if (picture->SetModel(model) == 0 && picture->PlayAnimation("Icon24Trans", 2) != 0)
            picture->PlayAnimation("Default", 2);
        char background[32];
        // Slot 2 uses "ShipBG3_BG", or "ShipDown3_BG" when it is the clicked one. highlighted_
        // starts at 999, which matches no slot.
        std::snprintf(background, sizeof background, slot == highlighted_ ? "ShipDown%d_BG" : "ShipBG%d_BG", slot + 1);
        uint16_t book = 0xFFFF;
        if (const uint16_t sprite = FindLayoutSprite(sprites, kLayout, background, &book); sprite != 0xFFFF)
            picture->SetBackgroundSprite(book, sprite);
        picture->Show();
    }
}

// The ship is looked up before launchSerial_ is cleared, as it is needed to the end. A ship still
// in orbit stays there and just stops waiting; one that came in from the map goes back to it. The
// launch state is cleared before the game screen is called, so whatever it asks this window then,
// the launch is over.
void classSysPlanetSelect::EndLaunch() {
    classStarship* ship = QueryLaunchShip();
    if (classGalaxy* galaxy = QueryGalaxy(); galaxy && ship && !ship->IsInOrbit()) {
        // A colony ship that arrived and was not used sails on under the player's orders again:
        // on the map, held with its fleet, and active, so it can be selected and moved.
        GalaxyLock hold(*galaxy);
        ship->ReturnToMap();
        OVTileMap* map = ship->QueryOwnerMap();
        // A ship in a fleet has the destination of the whole fleet cancelled, so it is not carried
        // off by it; a ship alone cancels its own.
        if (ship->QueryFleet() >= 0 && map)
            map->CancelFleetDestination(ship->QueryFleet());
        else
            ship->CancelDestination();
        ship->SetActive(1);
        DebugMessageF("Star system: %s waits at %s for the player's orders.", ship->QueryName(),
                      QueryStar() ? QueryStar()->QueryName() : "its star");
    }
    launchSerial_ = -1;
    mode_ = kNormal;
    Refresh();
    if (classGameScreen* screen = QueryGameScreen(); screen && ship) {
        screen->SelectShip(ship, 1);
        screen->SetPanelMode(GameScreenMode::kPanelEvents);
    }
}

// With sentAway 0 the ship is still in orbit and nothing changes. Otherwise the clicked ship is
// forgotten, because it still exists on the map and the Launch button would find it by its serial.
void classSysPlanetSelect::TroopsLaunched(classStarship* ship, int sentAway) {
    if (!ship || !sentAway)
        return;
    if (ship->QuerySerial() == clickedSerial_)
        clickedSerial_ = -1;
    // EndLaunch refreshes by itself, so the other branch alone needs to do it.
    if (ship->QuerySerial() == launchSerial_ && mode_ == kLaunch)
        EndLaunch();
    else
        Refresh();
}

// Returns 0 and changes nothing unless the launch ship is a living colony ship of the player's and
// the planet has no colony yet.
int classSysPlanetSelect::ColonizePlanet(classPlanet* planet) {
    classGalaxy* galaxy = QueryGalaxy();
    classStarship* ship = QueryLaunchShip();
    classStar* star = QueryStar();
    if (!galaxy || !planet || !star || !IsOwnColonyShip(ship) || galaxy->QueryColony(planet->QueryIndex()))
        return 0;
    GalaxyLock hold(*galaxy);
    // Read now, because founding uses the ship up and the search for the next ship still needs its
    // fleet.
    const int32_t fleet = ship->QueryFleet();
    if (CPlanetDataWin* planetScreen = QueryPlanetDataWin())
        planetScreen->openedFromStarSystem = 1;
    // Out of orbit in the model first: founding the colony uses the ship up.
    if (ship->IsInOrbit())
        star->LeaveOrbit(ship);
    classColony* colony = FoundColonyFromShip(*galaxy, planet, ship);
    launchSerial_ = -1;
    // The count is taken after the founding. At a star with 3 planets, 2 colonies leave one free
    // and the search goes on; with 3 there is nothing left to wait for.
    if (fleet >= 0 && star->QueryNumColonies() < star->QueryPlanetCount()) {
        // The fleet's next colony ship waits for its planet in turn.
        for (int32_t slot = 0; slot < classStar::kOrbitSlots && launchSerial_ < 0; ++slot)
            if (classStarship* next = star->QueryOrbitingShip(slot);
                IsOwnColonyShip(next) && next->QueryFleet() == fleet)
                launchSerial_ = next->QuerySerial();
    }
    // A next ship leaves the mode as it was. In the launch mode it goes on waiting; in the normal
    // mode its serial is kept, and ChoosePlanet takes it first for the next free planet.
    if (launchSerial_ < 0)
        mode_ = kNormal;
    if (!colony)
        return 0;
    colony->CalcApproval();
    DebugMessageF("Star system: a colony is founded on %s.", planet->QueryName());
    if (CPlanetDataWin* planetScreen = QueryPlanetDataWin())
        planetScreen->SetColony(colony, planet);
    if (classGameScreen* screen = QueryGameScreen()) {
        screen->SetPanelMode(GameScreenMode::kPanelEvents);
        // While another ship waits in the launch mode the screen stays here, so that the player
        // can choose its planet.
        if (mode_ == kNormal)
            screen->SetScreenMode(GameScreenMode::kPlanetData, 0, 1);
    }
    Refresh();
    return 1;
}

// The settlers join a colony the player already has on the chosen planet; at another owner's
// colony nothing happens and the ship goes on waiting. The people are counted and the orbit slot
// is freed before Destroy, after which the ship must not be used. No further ship of the fleet is
// looked for.
void classSysPlanetSelect::LandColonists(classColony* colony) {
    classStarship* ship = QueryLaunchShip();
    classStar* star = QueryStar();
    if (!colony || !IsOwnColonyShip(ship) || colony->QueryOwner() != 0)
        return;
    colony->AddPopulation(ship->QueryTroops() > 0 ? ship->QueryTroops() : 0);
    if (star && ship->IsInOrbit())
        star->LeaveOrbit(ship);
    QueryStarShipLinks().Destroy(ship);
    launchSerial_ = -1;
    mode_ = kNormal;
    colony->CalcApproval();
    Refresh();
}

// Works at the player's own and at unowned stars only. In the normal mode a null planet leads back
// to the main map; in the launch mode it gives the launch up.
void classSysPlanetSelect::ChoosePlanet(classPlanet* planet, classColony* colony) {
    classGalaxy* galaxy = QueryGalaxy();
    classStar* star = QueryStar();
    if (!galaxy || !star || (star->QueryOwner() != 0 && star->QueryOwner() != -1))
        return;
    GalaxyLock hold(*galaxy);
    classGameScreen* screen = QueryGameScreen();
    if (mode_ == kNormal) {
        if (!planet) {
            if (screen)
                screen->SetScreenMode(GameScreenMode::kMainMap, 0, 1);
            return;
        }
        if (!colony) {
            // A ship already waiting comes before the first one found in orbit. Without either
            // there is nothing to colonise with, and the main map is shown.
            classStarship* ship = QueryLaunchShip();
            if (!IsOwnColonyShip(ship))
                ship = FindColonyShipInOrbit();
            if (!ship) {
                if (screen)
                    screen->SetScreenMode(GameScreenMode::kMainMap, 0, 1);
                return;
            }
            launchSerial_ = ship->QuerySerial();
            if (ship->QueryTroops() <= 0) {
                // An empty colony ship takes half the star's people along.
                const uint32_t settlers = star->QueryPopulation() / 2;
                // The same figure goes aboard and leaves the star, so the division loses nobody:
                // of 7 people 3 go and 4 stay.
                ship->SetTroops(static_cast<int32_t>(settlers));
                star->RemovePopulation(settlers);
            }
            ColonizePlanet(planet);
            return;
        }
        // The planet screen gets its colony before it is switched to. If the details screen is
        // open it stays open and loads the colony instead.
        if (CPlanetDataWin* planetScreen = QueryPlanetDataWin())
            planetScreen->SetColony(colony, planet);
        const int32_t mode = screen ? screen->QueryModes().screen : 0;
        if (mode == GameScreenMode::kPlanetDetails) {
            if (CPlanetDetailsWin* details = QueryPlanetDetailsWin())
                details->LoadColony(colony);
        } else if (screen && mode != GameScreenMode::kPlanetData) {
            screen->SetScreenMode(GameScreenMode::kPlanetData, 0, 1);
        }
        return;
    }
    classStarship* ship = QueryLaunchShip();
    if (ship && planet) {
        // Still in orbit, the ship takes aboard the settlers chosen on the troop-loading panel.
        if (classTroopLoadingWin* troops = QueryTroopLoadingWin(); troops && ship->IsInOrbit() && troops->QueryShip() == ship)
            troops->Launch(0);
        // The settlers have to be aboard by now: LandColonists adds exactly the troops the ship
        // carries.
        if (!colony)
            ColonizePlanet(planet);
        else
            LandColonists(colony);
    } else if (ship && !ship->IsInOrbit()) {
        EndLaunch();
    } else {
        // The ship is in orbit or gone. The mode ends but launchSerial_ is kept, so a ship still
        // in orbit is the first choice when a free planet is picked later.
        mode_ = kNormal;
        if (screen)
            screen->SetPanelMode(GameScreenMode::kPanelEvents);
        Refresh();
    }
}

// Ends in one of three ways: the troop panel opens, a colony ship stays waiting for its planet, or
// the ship leaves orbit at once, as a warship or a full transport does. A null ship is allowed,
// since the Launch button may be pressed with none clicked.
void classSysPlanetSelect::LaunchShip(classStarship* ship) {
    classStar* star = QueryStar();
    if (!ship || !star || ship->QueryOwner() != 0)
        return;
    // The galaxy is there: QueryStar above answers null without one.
    GalaxyLock hold(*QueryGalaxy());
    // A transport or a colony ship with room aboard at one of the player's stars takes its troops
    // or settlers on first; a colony ship then waits for a planet of this star or for Launch.
    const classShipType* type = ship->QueryShipType();
    const uint32_t room = type ? classTroopLoadingWin::LoadableAmount(type->QueryMaxCapacity(), ship->QueryTroops(),
                                                                      star->QueryPopulation())
                               : 0;
    const bool colonist = (ship->QueryAbilities() & kShipColonize) != 0;
    // Null when the star is not the player's, when there is no room aboard or when the panel does
    // not exist; in each case loading is skipped.
    classTroopLoadingWin* troops = star->QueryOwner() == 0 && room > 0 ? QueryTroopLoadingWin() : nullptr;
    // The launch state is set before the panel opens, because TroopsLaunched compares the ship
    // with launchSerial_ and mode_ to know that a launch has ended.
    if (colonist) {
        launchSerial_ = ship->QuerySerial();
        mode_ = kLaunch;
        Refresh();
    }
    if ((colonist || (ship->QueryAbilities() & kShipTroops)) && troops) {
        troops->Open(ship, star);
        return;
    }
    if (colonist)
        return;
    star->LeaveOrbit(ship);
    Refresh();
}

// Answers 1 when the message is used up and 0 to pass it on. The lock is optional because there
// may be no galaxy; when taken, it is held to the end, over the controls' own handling too.
uint32_t classSysPlanetSelect::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // Its input reads and changes the game, which the workers' steps change too.
    std::optional<GalaxyLock> hold;
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    if (haveControls_) {
        // The controls go first and take the message by address, so its parts are read only after
        // this call.
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    classGalaxy* galaxy = QueryGalaxy();
    classStar* star = QueryStar();
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventKeyPress:
        // Escape gives up a launch; at other times it is passed on.
        if (value == kKeyEscape && mode_ == kLaunch) {
            EndLaunch();
            return 1;
        }
        return 0;
    case kEventActivated:
        if (key == kKeyLaunch) {
            // The button works on the ship last clicked, looked up again by its serial.
            LaunchShip(ShipOfSerial(clickedSerial_));
        } else if (key == kKeySpeakTo && star && star->QueryOwner() == 0) {
            DialogRenameStar(star);
        } else if (key == kKeySpeakTo && star && star->QueryOwner() > 0) {
            // The owner is spoken to as from the foreign policy screen: the talks open, or the
            // player is told why they cannot.
            const int32_t owner = star->QueryOwner();
            DebugMessageF("Star system: the player speaks to the owner of %s.", star->QueryName());
            TalkToCivilization(owner);
        }
        return 0;
    case ModelMWin::kClicked:
    case ModelMWin::kDoubleClicked: {
        // For a click on a picture the low half of the message is turned into the field key first:
        // key 63 is slot 3. Other controls fall outside 0 to 15 and find no ship.
        const int32_t slot = fields_.QueryFieldKey(key, &group_) - kKeyFirstOrbit;
        classStarship* ship =
            star && slot >= 0 && slot < classStar::kOrbitSlots ? star->QueryOrbitingShip(slot) : nullptr;
        if (!ship || !galaxy)
            return 0;
        // The serial is what the Launch button uses later; the slot is what RefreshShips draws as
        // pressed.
        clickedSerial_ = ship->QuerySerial();
        highlighted_ = slot;
        // The ship data panel shows the ship chosen in orbit.
        if (classShipDataWindow* panel = QueryShipDataWindow())
            panel->SetOrbitShip(ship);
        // A double click launches at the player's own stars only, while the Launch button asks
        // just that the ship is the player's. The ship may have left orbit after this, so the
        // refresh below reads the slots anew.
        if (MessageCode(message) == ModelMWin::kDoubleClicked && star->QueryOwner() == 0)
            LaunchShip(ship);
        Refresh();
        return 1;
    }
    default:
        return 0;
    }
}
