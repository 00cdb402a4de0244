/*
 * Runs the panel that moves people from a star's colonies aboard a ship in its orbit. SetTransport
 * fixes the ship, the star and the most that can board, and starts the amount at half of it; the
 * slider and the arrow buttons change the amount, and Launch carries it out, closes the panel and
 * calls the hook. The ship is remembered by serial number and looked up again at each use, while
 * the star is kept as a pointer until the panel closes. The callback holds the galaxy lock for the
 * whole of each message.
 */
#include "game/screens/main/troop_loading_win.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/shell/shell.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_slider.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using T = classTroopLoadingWin;

classTroopLoadingWin* g_panel = nullptr;
// Optional: while it is null, Launch ends without telling anyone.
void (*g_launched)(classStarship*, int) = nullptr;

constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
// The game screen's lower panel: 1 the event list, 2 this panel.
constexpr int32_t kEventListPanel = 1, kTroopPanel = T::kPanelMode;

const MWinFieldDef kRows[] = {
    FieldRow(kFieldButton, "Launch", T::kLaunchKey),
    FieldRow(kFieldLabel, "HeaderText", T::kHeaderKey, "", kFieldAddress | kFieldAlignLeft, 0, 0, 50),
    FieldRow(kFieldLabel, "TroopsText", T::kAmountTextKey, "", kFieldAddress | kFieldAlignCentre, 0, 0, 255),
    FieldRow(kFieldButton, "AmountLeft", T::kLeftKey),
    FieldRow(kFieldButton, "AmountRight", T::kRightKey),
    FieldRow(kFieldSlider, "AmountSlider", T::kSliderKey, "", kFieldAddress, 0, 0, 100),
    FieldRow(kModel, "Arrows", T::kArrowsKey),
    FieldRow(kModel, "ShipImage", T::kShipImageKey),
    FieldRow(kFieldGroup, "Background", 0, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

void PlaceFromStates(MWin* window, SpriteManager* sprites, uint16_t book, const int16_t* states) {
    // The sizing sprite comes first and the background sprite stands in when it is negative. With
    // neither, or without states, the window is not resized and a line goes to the log.
    const int16_t sizing = states ? (states[kStateSizePos] >= 0 ? states[kStateSizePos] : states[kStateBG]) : -1;
    if (sizing < 0 || window->SizeToSprite(book, static_cast<uint16_t>(sizing), sprites, 1) != 0)
        DebugMessage("classTroopLoadingWin - Unable to find sprite sizing graphic");
}

template <size_t N> void Caption(char (&to)[N], const char* section, const char* key) {
    // The text goes through "%s" so that percent signs in it are copied as they are, which the
    // format strings loaded this way need. Text longer than the array is cut and still terminated.
    std::snprintf(to, N, "%s", QueryUIString(section, key));
}

} // namespace

classTroopLoadingWin* QueryTroopLoadingWin() {
    return g_panel;
}

void SetTroopsLaunchedHook(void (*hook)(classStarship* ship, int sentAway)) {
    g_launched = hook;
}

// The free room, limited by the people available. Capacity 100 with 30 aboard and a population of
// 50 gives min(70, 50) = 50; with 120 aboard the room is negative and the result is 0. Negative
// inputs count as 0.
uint32_t classTroopLoadingWin::LoadableAmount(int32_t capacity, int32_t aboard, uint32_t population) {
    const int32_t room = std::max(0, capacity) - std::max(0, aboard);
    return room > 0 ? std::min(static_cast<uint32_t>(room), population) : 0;
}

// Takes from each colony in proportion to its population, lowers the array in place and returns
// the number taken. For 7, 3, 1 and an amount of 5 the shares round down to 3, 1, 0; the missing
// one comes from the first colony, leaving 3, 2, 1.
uint32_t classTroopLoadingWin::TakeFromColonies(uint32_t* populations, int count, uint32_t amount) {
    uint64_t total = 0;
    for (int i = 0; i < count; ++i)
        total += populations[i];
    if (total == 0 || amount == 0)
        return 0;
    // With the amount no larger than the total, no share exceeds its colony's population and the
    // subtraction below can't wrap. The product is formed in 64 bits because two 32-bit factors
    // can overflow 32.
    amount = static_cast<uint32_t>(std::min<uint64_t>(amount, total));
    uint32_t taken = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t share = static_cast<uint32_t>(uint64_t(populations[i]) * amount / total);
        populations[i] -= share;
        taken += share;
    }
    // Rounding down loses less than one per colony, so fewer than count people are missing here.
    // They come from the earliest colonies that still have anyone, and the total is large enough
    // for the loop to reach the amount.
    for (int i = 0; i < count && taken < amount; ++i)
        while (populations[i] > 0 && taken < amount) {
            --populations[i];
            ++taken;
        }
    return taken;
}

classTroopLoadingWin::classTroopLoadingWin(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites,
                                           FTDataManager* fonts, MWinLink** timerList, uint16_t book,
                                           const int16_t* states)
    : MWin(parent), pool_(pool), timerList_(timerList), link_(this), fields_(sprites) {
    fields_.SetDataManager(fonts);
    SetCanvas(canvas);
    SetMessageCallback(Callback);
    SetSpriteManager(sprites);
    // On this list the panel gets the game timer that moves the arrows; the destructor must take
    // the link off again.
    if (timerList_)
        link_.AddToList(timerList_);
    PlaceFromStates(this, sprites, book, states);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kRows;
    // Both registrations come before Create, because kRows uses button, label, slider and model
    // fields.
    RegisterGameWindowTypes(&fields_);
    RegisterModelMWinType(&fields_);
    SetName("TroopLoadingWin");
    int16_t y = 0, next = 1;
    fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0);
    g_panel = this;
    fields_.SetFieldFont(kLaunchKey, "ArialGreenB12");
    fields_.SetFieldFont(kHeaderKey, "VerdanaOrange12");
    fields_.SetFieldFont(kAmountTextKey, "ArialLtBlueB12");
    Caption(header_, "TroopLoadingWin", "Header");
    Caption(launch_, "TroopLoadingWin", "Launch");
    Caption(troopsFormat_, "TroopLoadingWin", "MilTroops");
    Caption(colonistsFormat_, "ShipDataWin", "MilColonists");
    // The fields are bound to the members themselves, so the slider works on amount_ directly and
    // does not pass through SetAmount. Changed text shows once fields_.Update has run.
    fields_.BindField(kSliderKey, &amount_, &group_);
    fields_.BindField(kAmountTextKey, amountText_, &group_);
    fields_.BindField(kHeaderKey, header_, &group_);
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(kLaunchKey)))
        button->SetText(launch_);
    if (auto* arrows = dynamic_cast<ModelMWin*>(QueryControl(kArrowsKey))) {
        arrows->SetBroadcastList(timerList_);
        // SetModel returns 0 on success; without the model there is nothing to animate.
        if (arrows->SetModel("GreenArrows01") == 0)
            arrows->PlayAnimation("Default", 2);
    }
    UpdateText();
}

classTroopLoadingWin::~classTroopLoadingWin() {
    if (g_panel == this)
        g_panel = nullptr;
    // A link left on the list would point into a destroyed panel at the next timer message.
    if (timerList_)
        link_.RemoveFromList(timerList_);
    DeleteAllChildren();
}

MWin* classTroopLoadingWin::QueryControl(uint16_t key) {
    return fields_.QueryFieldWindow(key, &group_);
}

// A missing ship, ship type or star gives a maximum of 0, so nothing can be loaded. The serial and
// the star are stored before UpdateText, which finds the ship through the serial.
void classTroopLoadingWin::SetTransport(classStarship* ship, classStar* star) {
    const classShipType* type = ship ? ship->QueryShipType() : nullptr;
    maximum_ =
        type && star ? LoadableAmount(type->QueryMaxCapacity(), ship->QueryTroops(), star->QueryPopulation()) : 0;
    shipSerial_ = ship ? ship->QuerySerial() : -1;
    star_ = star;
    if (auto* slider = dynamic_cast<MWinSlider*>(QueryControl(kSliderKey)))
        slider->SetRange(static_cast<int32_t>(maximum_));
    // Starts at half, rounded down: a maximum of 41 gives 20.
    amount_ = static_cast<int32_t>(maximum_ / 2);
    UpdateText();
}

void classTroopLoadingWin::Open(classStarship* ship, classStar* star) {
    // Must come first, since Show reads the ship and the star set here.
    SetTransport(ship, star);
    if (ship && star)
        DebugMessageF("Troop loading: %s can take up to %u aboard at %s.", ship->QueryName(), unsigned(maximum_),
                      star->QueryName());
    if (classGameScreen* screen = QueryGameScreen())
        screen->SetPanelMode(kTroopPanel);
    Show();
}

void classTroopLoadingWin::SetAmount(int32_t amount) {
    // Keeps the amount within 0 and the maximum, so the arrow buttons can step past neither end.
    amount_ = std::clamp(amount, 0, static_cast<int32_t>(maximum_));
    UpdateText();
}

// Looks the ship up by serial, so one that has left the map since gives null and not a stale
// pointer. A dead or destroyed ship counts as none, and -1 means no ship was set.
classStarship* classTroopLoadingWin::Ship() const {
    OVTileMap* map = shipSerial_ != -1 ? GameScreenMap() : nullptr;
    classStarship* ship = map ? map->FindShip(shipSerial_) : nullptr;
    return ship && !ship->IsDead() && !ship->IsDestroyed() ? ship : nullptr;
}

void classTroopLoadingWin::UpdateText() {
    if (classStarship* ship = Ship()) {
        const uint32_t abilities = ship->QueryAbilities();
        // A ship that can colonize gets the colonists' wording even if it also has the troops
        // ability. With neither ability, or no ship, the old text stays.
        if ((abilities & kShipTroops) && !(abilities & kShipColonize))
            std::snprintf(amountText_, sizeof amountText_, troopsFormat_, int(amount_));
        else if (abilities & kShipColonize)
            std::snprintf(amountText_, sizeof amountText_, colonistsFormat_, int(amount_));
    }
    fields_.Update(&group_);
    Invalidate();
}

void classTroopLoadingWin::Show() {
    if (classStarship* ship = Ship()) {
        if (auto* image = dynamic_cast<ModelMWin*>(QueryControl(kShipImageKey)))
            if (image->SetModel(ship->QueryModelName()) == 0)
                image->PlayAnimation("Default", 10);
        // Brings the sector map to the star where the loading takes place.
        if (SectorMap* map = QuerySectorMap(); map && star_)
            map->ScrollTo(int32_t(star_->QueryX()), int32_t(star_->QueryY()));
    }
    MWin::Show();
}

// Carries out the loading. Without a living ship or a star it just closes the panel, and the hook
// is not called.
void classTroopLoadingWin::Launch(int leave) {
    classStarship* ship = Ship();
    if (!ship || !star_) {
        ClosePanel();
        return;
    }
    // Exactly the people taken from the colonies go aboard.
    uint32_t populations[classStar::kPlanetSlots] = {};
    // Entry i of both arrays belongs to the same colony. Slots without a colony are skipped, so i
    // is not the planet slot.
    classColony* colonies[classStar::kPlanetSlots] = {};
    int count = 0;
    for (int32_t slot = 0; slot < classStar::kPlanetSlots; ++slot)
        if (classColony* colony = star_->QueryColony(slot)) {
            colonies[count] = colony;
            populations[count++] = colony->QueryPopulation();
        }
    // Clamped again because the slider writes amount_ without going through SetAmount.
    const uint32_t wanted = static_cast<uint32_t>(std::clamp(amount_, 0, static_cast<int32_t>(maximum_)));
    const uint32_t taken = TakeFromColonies(populations, count, wanted);
    // TakeFromColonies worked on copies; the colonies change only here, by as many people in total
    // as board the ship below.
    for (int i = 0; i < count; ++i)
        colonies[i]->SetPopulation(populations[i]);
    ship->SetTroops(ship->QueryTroops() + static_cast<int32_t>(taken));
    DebugMessageF("Troop loading: %u go aboard %s at %s, %u stay.", unsigned(taken), ship->QueryName(),
                  star_->QueryName(), unsigned(star_->QueryPopulation()));
    // A ship that took nobody aboard stays in orbit even when asked to leave.
    const bool sent = taken > 0 && leave;
    if (sent)
        star_->LeaveOrbit(ship);
    // Comes after LeaveOrbit and the log line, which need star_, and before the hook, so a hook
    // that opens the panel for another ship doesn't have its choice wiped. The local ship pointer
    // outlives the reset.
    ClosePanel();
    if (g_launched)
        g_launched(ship, sent ? 1 : 0);
}

void classTroopLoadingWin::Cancel() {
    // Nothing has been taken from the colonies before Launch, so there is nothing to give back.
    ClosePanel();
}

void classTroopLoadingWin::ClosePanel() {
    // With the serial at -1 Ship() returns null, so a late Launch finds no ship and moves nobody.
    shipSerial_ = -1;
    star_ = nullptr;
    maximum_ = 0;
    amount_ = 0;
    if (classGameScreen* screen = QueryGameScreen())
        screen->SetPanelMode(kEventListPanel);
}

uint32_t classTroopLoadingWin::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    auto* panel = static_cast<classTroopLoadingWin*>(static_cast<MWin*>(window));
    // Its buttons come straight from the mouse: the amount and the launch read and change the
    // ship, its star and the colony.
    std::optional<GalaxyLock> hold;
    // The optional lets the lock be taken only when a galaxy exists and still last to the end of
    // the function, over both the fields' handling and HandleMessage.
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    if (uint32_t result = panel->fields_.ProcessMessage(&panel->group_, &message, &value, &value2))
        return result;
    return panel->HandleMessage(message, value);
}

uint32_t classTroopLoadingWin::HandleMessage(uint32_t message, MWinValue value) {
    const uint16_t code = MessageCode(message);
    // The low 16 bits of the message carry the key of the control that sent it.
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    if (code == kEventGameTimer || code == ModelMWin::kClicked) {
        // The value is divided by 1000 for Advance, so 50 becomes 0.05. A timer message returns 0
        // and a click on a model returns 1, though both move the arrows.
        if (auto* arrows = dynamic_cast<ModelMWin*>(QueryControl(kArrowsKey)))
            arrows->Advance(static_cast<float>(static_cast<uint32_t>(value)) / 1000.0f);
        return code == ModelMWin::kClicked ? 1 : 0;
    }
    if (code != kEventActivated)
        return 0;
    switch (key) {
    case kLaunchKey:
        Launch(1);
        return 1;
    case kLeftKey:
        SetAmount(amount_ - 1);
        return 1;
    case kRightKey:
        SetAmount(amount_ + 1);
        return 1;
    default:
        return 0;
    }
}

MWin* CreateTroopLoadingWin(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                            const int16_t* states, MWinFieldDef*, int16_t*) {
    // Without a parent, or with one that has no canvas, the panel draws on the main canvas.
    auto* panel =
        new classTroopLoadingWin(parent, parent && parent->QueryCanvas() ? parent->QueryCanvas() : QueryMainCanvas(),
                                 pool, sprites, MWinQueryDataManager(), &ShellState().timerBroadcastList, book, states);
    panel->SetID(id);
    return panel;
}
