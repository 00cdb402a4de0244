/*
 * Shows one ship's name, figures and order buttons in a panel that an animated background model
 * opens and closes. The ship is remembered by serial; UpdateShipInfo finds it again, writes the
 * member buffers bound to the controls and then has fields_ update them. SetPanelState starts an
 * animation, timer messages advance it, and FinishAnimation moves on to the state it leads to.
 * Messages go through Callback to the fields first and reach HandleMessage only if those leave
 * them. Without a game screen, updates and state changes return early.
 */
#include "game/screens/main/ship_data_window.h"

#include <optional>
#include <cstdio>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/render/model2d_instance.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using W = classShipDataWindow;

// The panel made last. The destructor clears it only if it still points to the panel being
// destroyed, so an older panel going away does not wipe out a newer one.
classShipDataWindow* g_panel = nullptr;

constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
constexpr uint32_t kTransparent = kFieldTransparent;
constexpr uint32_t kCentredText = kFieldTransparent | kFieldAddress | kFieldAlignCentre;
constexpr uint32_t kLeftText = kFieldTransparent | kFieldAddress | kFieldAlignLeft;
constexpr uint32_t kRightText = kFieldTransparent | kFieldAddress | kFieldAlignRight;
// The model's animation modes: played once and held at the end, or looped.
constexpr uint32_t kOnce = 36, kLooped = 34;

// The controls stand on the panel's frame; the background model lies under the frame and shows
// through it, opening and closing the panel.
const MWinFieldDef kRows[] = {
    FieldRow(kFieldGroup, "Frame", W::kFrameKey, "", kFieldParent | kFieldTransparent),
    FieldRow(kFieldButton, "ConstructBtn", W::kConstructKey, "", 0, 0, 0, 0),
    FieldRow(kFieldButton, "Sentry01", W::kSentryKey, "", 0, 0, 0, 0),
    FieldRow(kFieldButton, "Guard01", W::kGuardKey, "", 0, 0, 0, 0),
    FieldRow(kFieldButton, "Disband01", W::kDisbandKey, "", 0, 0, 0, 0),
    FieldRow(kFieldButton, "InfoBtn", W::kInfoKey, "", 0, 0, 0, 0),
    FieldRow(kModel, "RaceImage01", W::kLogoKey, "", kTransparent),
    FieldRow(kFieldLabel, "Name01", W::kNameKey, "", kCentredText, 0, 0, W::kTextSize),
    FieldRow(kFieldLabel, "Level01", W::kLevelKey, "", kLeftText, 0, 0, W::kTextSize),
    FieldRow(kFieldLabel, "HP01", W::kHitPointsKey, "", kRightText, 0, 0, W::kTextSize),
    FieldRow(kFieldLabel, "STR01", W::kAttackKey, "", kRightText, 0, 0, W::kTextSize),
    FieldRow(kFieldLabel, "DEF01", W::kDefenceKey, "", kRightText, 0, 0, W::kTextSize),
    FieldRow(kFieldLabel, "CLS01", W::kClassKey, "", kRightText, 0, 0, W::kTextSize),
    FieldRow(kFieldLabel, "Moves01", W::kMovesKey, "", kLeftText, 0, 0, W::kTextSize),
    FieldRow(kFieldLabel, "MovesText", W::kMovesCaptionKey, "", kLeftText, 0, 0, W::kTextSize),
    FieldRow(kFieldSlider, "ExpBar", W::kExperienceKey, "", kFieldDisabled | kFieldAddress, 0, 0, 100),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kModel, "BG01", W::kBackgroundKey),
    FieldRow(kFieldEnd, "", 0),
};

// The labels ShowContents switches together. The logo, the experience bar and the buttons are not
// here because whether they appear depends on the ship.
constexpr uint16_t kTextKeys[] = {W::kMovesKey,  W::kNameKey,    W::kLevelKey, W::kHitPointsKey,
                                  W::kAttackKey, W::kDefenceKey, W::kClassKey, W::kMovesCaptionKey};

// The sizing sprite is the kStateSizePos entry, or kStateBG when that one is negative: entries of
// -1 and 7 size the window to sprite 7. A null table or two negative entries give -1, which skips
// the sizing and only logs a message.
void PlaceFromStates(MWin* window, SpriteManager* sprites, uint16_t book, const int16_t* states) {
    const int16_t sizing = states ? (states[kStateSizePos] >= 0 ? states[kStateSizePos] : states[kStateBG]) : -1;
    if (sizing < 0 || window->SizeToSprite(book, static_cast<uint16_t>(sizing), sprites, 1) != 0)
        DebugMessage("classShipDataWindow - Unable to find sprite sizing graphic");
}

// Takes the array by reference so that N is its real size; a caption that is too long is cut to N
// - 1 characters.
template <size_t N> void Caption(char (&to)[N], const char* key) {
    std::snprintf(to, N, "%s", QueryUIString("ShipDataWin", key));
}

// "STR 4" becomes "STR 4 + 2".
template <size_t N> void AppendBonus(char (&text)[N], int32_t bonus) {
    // Joined in a separate string first, because snprintf must not read from the buffer it is
    // writing to.
    const std::string joined = std::string(text) + " + " + std::to_string(bonus);
    std::snprintf(text, N, "%s", joined.c_str());
}

OVTileMap* GameMap() {
    return QueryGalaxyMap().QueryGameMap();
}

} // namespace

classShipDataWindow* QueryShipDataWindow() {
    return g_panel;
}

// Measures experience against the threshold, or against the higher one when it has exactly reached
// the first. 50 of 200 gives 25; 200 with thresholds 200 and 400 gives 50 instead of a full bar.
// The result is rounded down and not capped, so 250 of 200 gives 125. A threshold of zero or less
// gives 0, which also keeps the division from dividing by zero.
int32_t classShipDataWindow::ExperiencePercent(int32_t experience, int32_t threshold, int32_t higherThreshold) {
    if (threshold <= 0)
        return 0;
    const int32_t against = experience == threshold ? higherThreshold : threshold;
    if (against <= 0)
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(experience) * 100u / static_cast<uint32_t>(against));
}

// The order matters: the table goes into group_ before Create reads it, the controls must exist
// before QueryControl can find them for the skin, fonts and offsets, and the captions are filled
// before UpdateShipInfo puts them into its texts.
classShipDataWindow::classShipDataWindow(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites,
                                         FTDataManager* fonts, MWinLink** timerList, uint16_t book,
                                         const int16_t* states)
    : MWin(parent), pool_(pool), timerList_(timerList), link_(this), fields_(sprites) {
    fields_.SetDataManager(fonts);
    SetCanvas(canvas);
    SetMessageCallback(Callback);
    SetSpriteManager(sprites);
    if (timerList_)
        link_.AddToList(timerList_);
    PlaceFromStates(this, sprites, book, states);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kRows;
    RegisterGameWindowTypes(&fields_);
    SetName("ShipDataWindow");
    int16_t y = 0, next = 1;
    fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0);
    g_panel = this;
    if (auto* background = dynamic_cast<ModelMWin*>(QueryControl(kBackgroundKey))) {
        background->SetDrawStyle(0);
        background->SetBroadcastList(timerList_);
    }
    // With no book given only the background model is set; the buttons keep the faces they were
    // created with.
    ApplySkin("ShipData01", nullptr);
    for (uint16_t key : {kNameKey, kMovesKey, kLevelKey})
        fields_.SetFieldFont(key, "VerdanaYellow11");
    for (uint16_t key : {kDefenceKey, kHitPointsKey, kClassKey, kAttackKey})
        fields_.SetFieldFont(key, "VerdanaLtBlue11");
    fields_.SetFieldFont(kMovesCaptionKey, "BabylonBlue10B");
    for (uint16_t key : {kMovesKey, kNameKey, kLevelKey, kHitPointsKey, kAttackKey, kDefenceKey, kClassKey})
        if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(key)))
            label->SetTextOffsets(2, 1);
    Caption(captionHP_, "HP");
    Caption(captionAttack_, "STR");
    Caption(captionDefence_, "DEF");
    Caption(captionLevel_, "Level");
    Caption(captionMoves_, "Moves");
    Caption(captionClass_, "Class");
    Caption(troopsFormat_, "MilTroops");
    Caption(colonistsFormat_, "MilColonists");
    // The controls are bound to the members' addresses, so later code changes the text by writing
    // the buffer and calling fields_.Update. The buffers must therefore stay in place while the
    // fields are in use.
    fields_.BindField(kExperienceKey, &experience_, &group_);
    fields_.BindField(kMovesCaptionKey, captionMoves_, &group_);
    fields_.BindField(kMovesKey, moves_, &group_);
    fields_.BindField(kNameKey, name_, &group_);
    fields_.BindField(kHitPointsKey, hitPoints_, &group_);
    fields_.BindField(kDefenceKey, defence_, &group_);
    fields_.BindField(kAttackKey, attack_, &group_);
    fields_.BindField(kLevelKey, level_, &group_);
    fields_.BindField(kClassKey, class_, &group_);
    // Open from the start; the game screen, not made yet, sets the state it wants.
    state_ = kOpen;
    // SetPanelState would return early without a game screen, so the state is set directly and the
    // labels are shown by hand. UpdateShipInfo returns early in that case too, and the texts are
    // filled by a later call.
    ShowContents(1);
    UpdateShipInfo();
}

// The link has to leave the timer list here, or the list would go on pointing into a destroyed
// window.
classShipDataWindow::~classShipDataWindow() {
    if (g_panel == this)
        g_panel = nullptr;
    if (timerList_)
        link_.RemoveFromList(timerList_);
    DeleteAllChildren();
}

// Finds a control by its key within this panel's group. Callers test the result, or the
// dynamic_cast of it, for null before they use it.
MWin* classShipDataWindow::QueryControl(uint16_t key) {
    return fields_.QueryFieldWindow(key, &group_);
}

// Returns the live buffer, not a copy: the text changes with the next UpdateShipInfo and the
// pointer is good only as long as the panel. An unknown key gives an empty string, not null.
const char* classShipDataWindow::QueryText(uint16_t key) const {
    switch (key) {
    case kNameKey:
        return name_;
    case kMovesKey:
        return moves_;
    case kAttackKey:
        return attack_;
    case kDefenceKey:
        return defence_;
    case kHitPointsKey:
        return hitPoints_;
    case kLevelKey:
        return level_;
    case kClassKey:
        return class_;
    case kMovesCaptionKey:
        return captionMoves_;
    default:
        return "";
    }
}

// Looks the ship up by serial at each call instead of keeping a pointer, so a ship that has died
// or left the map since the last update gives null. A negative serial means that no ship is shown.
classStarship* classShipDataWindow::QueryShownShip() const {
    OVTileMap* map = shownSerial_ >= 0 ? GameMap() : nullptr;
    classStarship* ship = map ? map->FindShip(shownSerial_) : nullptr;
    return ship && !ship->IsDead() ? ship : nullptr;
}

void classShipDataWindow::SetShip(classStarship* ship) {
    if (!QueryGameScreen())
        return;
    if (ship) {
        // A ship selected ends a choice in the star-system window.
        orbitSerial_ = -1;
        shownSerial_ = ship->QuerySerial();
        UpdateShipInfo();
    } else if (shownSerial_ >= 0) {
        // The orbit choice is left alone here. UpdateShipInfo tries it first, and without one
        // falls back to the ship selected on the game screen, so passing null does not have to
        // leave the panel empty.
        shownSerial_ = -1;
        UpdateShipInfo();
    }
}

// Clearing the shown serial leaves the decision to UpdateShipInfo: it takes the orbit ship if that
// one is valid, otherwise the selected ship. A null ship ends the orbit choice.
void classShipDataWindow::SetOrbitShip(classStarship* ship) {
    orbitSerial_ = ship ? ship->QuerySerial() : -1;
    shownSerial_ = -1;
    UpdateShipInfo();
}

void classShipDataWindow::Show(uint16_t key, int show) {
    MWin* control = QueryControl(key);
    if (!control)
        return;
    if (show)
        control->Show();
    else
        control->Hide(0);
}

void classShipDataWindow::ShowButtons(int sentry, int guard, int construct, int disband) {
    Show(kSentryKey, sentry);
    Show(kGuardKey, guard);
    Show(kConstructKey, construct);
    Show(kDisbandKey, disband);
}

// Picks the ship in a fixed order: the one chosen in orbit, then the one shown before, then the
// game screen's selection. Everything on the panel is then rebuilt from that ship, so callers only
// set the serials and call this.
void classShipDataWindow::UpdateShipInfo() {
    classGameScreen* screen = QueryGameScreen();
    if (!screen)
        return;
    OVTileMap* map = orbitSerial_ >= 0 ? GameMap() : nullptr;
    classStarship* ship = map ? map->FindShip(orbitSerial_) : nullptr;
    if (ship && !ship->IsDead() && ship->IsInOrbit()) {
        // Makes QueryShownShip, which the Construct and Info buttons use, return the orbit ship as
        // well.
        shownSerial_ = orbitSerial_;
    } else {
        // An orbit choice that no longer holds takes the shown serial with it. That serial was
        // copied from it, so otherwise a ship that had just left orbit would stay on the panel
        // through QueryShownShip.
        if (orbitSerial_ >= 0)
            shownSerial_ = -1;
        orbitSerial_ = -1;
        ship = QueryShownShip();
    }
    if (!ship) {
        ship = screen->QuerySelectedShip();
        if (ship && ship->IsDead())
            ship = nullptr;
        // Records the fallback ship, or -1 for none, so that QueryShownShip agrees with what the
        // panel displays.
        shownSerial_ = ship ? ship->QuerySerial() : -1;
    }
    if (ship) {
        // ShowContents hides this button for every state but kOpen, and an update during an
        // animation must not bring it back.
        Show(kInfoKey, state_ == kOpen);
        std::snprintf(name_, sizeof name_, "%s", ship->QueryName());
        std::snprintf(moves_, sizeof moves_, "%d/%d", int(ship->QueryMovesLeft()), int(ship->QuerySpeed()));
        std::snprintf(attack_, sizeof attack_, "%s %d", captionAttack_, int(ship->QueryAttack()));
        std::snprintf(defence_, sizeof defence_, "%s %d", captionDefence_, int(ship->QueryDefense()));
        std::snprintf(hitPoints_, sizeof hitPoints_, "%s %d/%d", captionHP_, int(ship->QueryHitPoints()),
                      int(ship->QueryMaxHitPoints()));
        const classShipType* type = ship->QueryShipType();
        std::snprintf(class_, sizeof class_, "%s %s", captionClass_, type ? type->QueryName() : "");
        // A starbase takes its defence bonus from its base data and gets no attack bonus; other
        // ships use their assist values. Only a bonus above zero is added to the text, so a
        // defence of 4 with a bonus of 0 stays "DEF 4".
        int32_t defenceBonus = 0;
        if (ship->IsStarbase()) {
            defenceBonus = ship->QueryStarbase() ? ship->QueryStarbase()->QueryStarbaseDefense() : 0;
        } else {
            if (const int32_t assist = ship->QueryAttackAssist(); assist > 0)
                AppendBonus(attack_, assist);
            defenceBonus = ship->QueryDefenseAssist();
        }
        if (defenceBonus > 0)
            AppendBonus(defence_, defenceBonus);
        const uint32_t abilities = ship->QueryAbilities();
        // Colonising wins over troops: a ship with both abilities gets the colonist text. In both
        // cases the troop count replaces the experience level, so the bar is hidden.
        if ((abilities & kShipTroops) && !(abilities & kShipColonize)) {
            // The interface text itself is the format string here, so it must contain exactly one
            // conversion, and that for an int. The same holds for the colonist text below.
            std::snprintf(level_, sizeof level_, troopsFormat_, int(ship->QueryTroops()));
            Show(kExperienceKey, 0);
        } else if (abilities & kShipColonize) {
            std::snprintf(level_, sizeof level_, colonistsFormat_, int(ship->QueryTroops()));
            Show(kExperienceKey, 0);
        } else {
            std::snprintf(level_, sizeof level_, "%s %d", captionLevel_, int(ship->QueryExperienceLevel()));
            Show(kExperienceKey, state_ == kOpen);
        }
        const int32_t level = ship->QueryExperienceLevel();
        // At level 2 this passes the thresholds of levels 3 and 4; the second counts only when the
        // points equal the first.
        experience_ = ExperiencePercent(ship->QueryExperiencePoints(), ship->QueryExperienceThreshold(level + 1),
                                        ship->QueryExperienceThreshold(level + 2));
        // Only ships of owner 0 get order buttons. The arguments are sentry, guard, construct,
        // disband: a starbase or a ship in orbit can only be disbanded, a ship able to build a
        // starbase gets Construct as well, and the others get Sentry, Guard and Disband. The test
        // for starbase and orbit comes first, so a builder in orbit has no Construct button.
        if (ship->QueryOwner() != 0)
            ShowButtons(0, 0, 0, 0);
        else if (ship->IsStarbase() || ship->IsInOrbit())
            ShowButtons(0, 0, 0, 1);
        else if (abilities & kShipStarbase)
            ShowButtons(0, 0, 1, 1);
        else
            ShowButtons(1, 1, 0, 1);
        if (state_ == kOpen)
            if (auto* logo = dynamic_cast<ModelMWin*>(QueryControl(kLogoKey))) {
                char model[16];
                // The owner's number is padded to two digits: owner 3 uses "Logo03".
                std::snprintf(model, sizeof model, "Logo%02d", int(ship->QueryOwner()));
                if (logo->SetModel(model) == 0) {
                    logo->Show();
                    logo->PlayAnimation("Star", kOnce);
                } else {
                    // Hidden when the model cannot be set, so that the logo of the ship shown
                    // before does not stay beside the new one.
                    logo->Hide(0);
                }
            }
    } else {
        // The loop sees plain pointers, where sizeof would give the size of a pointer, so
        // kTextSize is used; each buffer in the list must be at least that long.
        for (char* text : {name_, moves_, attack_, defence_, hitPoints_, level_, class_})
            std::snprintf(text, kTextSize, "N/A");
        experience_ = 0;
        Show(kLogoKey, 0);
        ShowButtons(0, 0, 0, 0);
    }
    // Takes back the buttons chosen above while the background is opening or closing. This has to
    // come after the choice, since the ship may change in the middle of an animation.
    if (state_ == kOpening || state_ == kClosing)
        ShowButtons(0, 0, 0, 0);
    // Comes last, when all the bound buffers hold their new values.
    fields_.Update(&group_);
    Invalidate();
}

// Not symmetric: hiding covers all the contents, but showing brings back only the labels.
// UpdateShipInfo must follow to show the logo, bar and buttons that suit the ship, as it does in
// the constructor and in kOpen.
void classShipDataWindow::ShowContents(int show) {
    for (uint16_t key : kTextKeys)
        Show(key, show);
    if (!show) {
        for (uint16_t key : {kLogoKey, kExperienceKey, kSentryKey, kGuardKey, kDisbandKey, kConstructKey, kInfoKey})
            Show(key, 0);
    }
}

// Plays an animation of the background; without the model or the animation the state it leads
// to follows at once.
void classShipDataWindow::PlayBackground(const char* animation, uint32_t flags, int32_t ended) {
    // PlayAnimation returns 0 when the animation has started; the timer then carries the panel on.
    // Otherwise the next state is entered from inside this call, so SetPanelState has to store
    // state_ before it comes here. A negative ended means nothing follows, as with the looped
    // "Open01", and this also ends the nesting.
    auto* background = dynamic_cast<ModelMWin*>(QueryControl(kBackgroundKey));
    if (background && background->QueryModel() && background->PlayAnimation(animation, flags) == 0)
        return;
    if (ended >= 0)
        SetPanelState(ended, 0);
}

// A pending mode is the screen mode to switch to once the panel has closed. Zero leaves one stored
// earlier untouched, so the follow-up calls from FinishAnimation and PlayBackground do not lose
// it.
void classShipDataWindow::SetPanelState(int32_t state, int32_t pendingMode) {
    if (pendingMode)
        pendingMode_ = pendingMode;
    classGameScreen* screen = QueryGameScreen();
    if (!screen)
        return;
    switch (state) {
    case kOpening:
        // The qualified call shows the panel window itself, not one of its controls as Show(key,
        // show) does.
        MWin::Show();
        // A panel already open is not animated again; it is only made visible. kClosing treats a
        // closed panel the same way.
        if (state_ == kOpen)
            break;
        state_ = kOpening;
        // The screen is switched to the ship panel before the opening animation starts, whereas
        // closing hands over to the advisor only in kClosed, after the animation has ended.
        screen->SetShipPanelMode(GameScreenMode::kShipPanelOpen);
        ShowContents(0);
        PlayBackground("Opening01", kOnce, kOpen);
        break;
    case kOpen:
        MWin::Show();
        state_ = kOpen;
        screen->SetShipPanelMode(GameScreenMode::kShipPanelOpen);
        ShowContents(1);
        // Must run after state_ is kOpen, because the info button, the logo and the experience bar
        // are shown only in that state.
        UpdateShipInfo();
        PlayBackground("Open01", kLooped, -1);
        break;
    case kClosing:
        MWin::Show();
        if (state_ == kClosed)
            break;
        state_ = kClosing;
        ShowContents(0);
        PlayBackground("Closing01", kOnce, kClosed);
        break;
    case kClosed: {
        state_ = kClosed;
        ShowContents(0);
        screen->SetShipPanelMode(GameScreenMode::kShipPanelAdvisor);
        // Copied and cleared before the call, so that if changing the screen mode closes the panel
        // again, the old mode is not applied a second time.
        const int32_t pending = pendingMode_;
        pendingMode_ = 0;
        if (pending)
            screen->SetScreenMode(pending, 0, 1);
        else
            screen->Refresh();
        break;
    }
    default:
        break;
    }
}

// Only the two moving states have a successor, so an end reported while the panel is open or
// closed changes nothing.
void classShipDataWindow::FinishAnimation() {
    if (state_ == kOpening)
        SetPanelState(kOpen, 0);
    else if (state_ == kClosing)
        SetPanelState(kClosed, 0);
}

// Sets the background model and, if a book is given, the button faces. The two are independent:
// when the book cannot be loaded, the model has already changed and the buttons keep their old
// faces.
void classShipDataWindow::ApplySkin(const char* model, const char* book) {
    if (auto* background = dynamic_cast<ModelMWin*>(QueryControl(kBackgroundKey)))
        if (background->SetModel(model) == 0)
            background->SetFacing(30.0f);
    skinModel_ = model;
    if (!book)
        return;
    SpriteManager* sprites = QuerySpriteManager();
    uint16_t id = 0xFFFF;
    if (!sprites || sprites->RequestBook(book, &id, 0) != ERRORSTATUS_OK) {
        DebugMessageF("classShipDataWindow - the skin \"%s\" is missing.", book);
        return;
    }
    const struct {
        uint16_t key;
        const char* name;
    } kButtons[] = {{kConstructKey, "ConstructBtn"},
                    {kDisbandKey, "Disband01"},
                    {kGuardKey, "Guard01"},
                    {kSentryKey, "Sentry01"},
                    {kInfoKey, "InfoBtn"}};
    // Each button needs both faces, for example "Guard01_BGUp" and "Guard01_BGDown". If either tag
    // is missing the button is skipped whole, so it never mixes faces from two skins.
    for (const auto& skinned : kButtons) {
        auto* button = dynamic_cast<MWinButton*>(QueryControl(skinned.key));
        uint16_t up = 0, down = 0;
        if (!button || sprites->FindTag(id, (std::string(skinned.name) + "_BGUp").c_str(), &up, 0) != ERRORSTATUS_OK ||
            sprites->FindTag(id, (std::string(skinned.name) + "_BGDown").c_str(), &down, 0) != ERRORSTATUS_OK)
            continue;
        // The pressed face doubles as the highlight.
        button->SetBGSprites(id, up, down);
        button->SetFGSprites(id, 0xFFFF, 0xFFFF, down, down);
        button->SetFlags(button->QueryFlags() & ~MWinButton::kHoverHighlight);
        button->Invalidate();
    }
}

void classShipDataWindow::SetGoodSkin() {
    ApplySkin("ShipDataGood", "ShipdataGood");
    UpdateShipInfo();
    // Entering the current state again starts its animation on the new model: an open panel loops
    // "Open01" again, and one caught opening or closing starts that movement from the beginning.
    // The pending mode is kept, since 0 is passed.
    SetPanelState(state_, 0);
}

void classShipDataWindow::SetStandardSkin() {
    // Unlike the constructor, this names the layout's own book, because the buttons may still wear
    // the faces of the other skin.
    ApplySkin("ShipData01", kLayout);
    UpdateShipInfo();
    SetPanelState(state_, 0);
}

uint32_t classShipDataWindow::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // Goes through MWin because a void pointer must first be cast back to the type it was made
    // from; the second cast then adjusts to the derived class.
    auto* panel = static_cast<classShipDataWindow*>(static_cast<MWin*>(window));
    // The fields get the message, value and value2 by address and may change them; HandleMessage
    // then works with the changed message and value. A result other than zero means the message is
    // finished.
    if (uint32_t result = panel->fields_.ProcessMessage(&panel->group_, &message, &value, &value2))
        return result;
    return panel->HandleMessage(message, value);
}

uint32_t classShipDataWindow::HandleMessage(uint32_t message, MWinValue value) {
    // Its input reads and changes the game, which the workers' steps change too.
    std::optional<GalaxyLock> hold;
    // The lock is held until the function returns, dialogs and screen calls included. Without a
    // galaxy the message is handled with no lock.
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    const uint16_t code = MessageCode(message);
    // The low 16 bits of the message carry the key of the control it came from.
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    classGameScreen* screen = QueryGameScreen();
    // Handled before the test for a game screen, so the background keeps moving without one. The
    // value is scaled down by 1000, so 250 advances the model by 0.25. The status is a set of
    // bits, hence the test with a mask.
    if (code == kEventGameTimer) {
        if (auto* background = dynamic_cast<ModelMWin*>(QueryControl(kBackgroundKey)))
            if (background->Advance(static_cast<float>(static_cast<uint32_t>(value)) / 1000.0f) &
                Model2DInstance::kStatusEnded)
                FinishAnimation();
        return 0;
    }
    if (!screen)
        return 0;
    // A click on any control closes the other panels and may centre the map; only the name goes
    // further and opens the naming dialog. The dialog needs its own null test, since there may be
    // no selected ship.
    if (code == kEventControlClicked || code == ModelMWin::kClicked) {
        screen->ClosePanels();
        if (screen->IsSelectedShipReady())
            screen->CentreOnSelectedShip();
        if (key == kNameKey)
            if (classStarship* ship = screen->QuerySelectedShip())
                DialogNameShip(ship);
        return 1;
    }
    if (code != kEventActivated)
        return 0;
    switch (key) {
    // Sentry and Guard share one call and differ only in its argument, 0 or 1.
    case kSentryKey:
        screen->SentrySelectedShip(0);
        break;
    case kGuardKey:
        screen->SentrySelectedShip(1);
        break;
    case kDisbandKey:
        screen->CentreOnSelectedShip();
        if (classStarship* ship = screen->QuerySelectedShip())
            DialogDeleteShip(ship);
        break;
    case kConstructKey:
        // The conditions are tested again at the click: the ship is looked up anew and may have
        // died, or become a starbase, since the buttons were last set.
        if (classStarship* ship = QueryShownShip(); ship && ship->QueryOwner() == 0 && !ship->IsStarbase())
            screen->BuildOrUpgradeStarbase();
        break;
    case kInfoKey:
        if (classStarship* ship = QueryShownShip(); ship && !IsTradeShip(ship))
            screen->ShowShipData(ship);
        break;
    default:
        // 0 tells the caller that the message was not handled; the known buttons return 1 even
        // when there was no ship to act on.
        return 0;
    }
    return 1;
}

MWin* CreateShipDataWindow(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                           const int16_t* states, MWinFieldDef*, int16_t*) {
    // Draws on the parent's canvas if there is one, otherwise on the main canvas. The panel links
    // itself into the shell's timer list, so that list must outlive it.
    auto* panel =
        new classShipDataWindow(parent, parent && parent->QueryCanvas() ? parent->QueryCanvas() : QueryMainCanvas(),
                                pool, sprites, MWinQueryDataManager(), &ShellState().timerBroadcastList, book, states);
    panel->SetID(id);
    return panel;
}
