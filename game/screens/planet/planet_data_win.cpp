/*
 * Builds the planet screen from a table of controls and moves it from one of the player's colonies
 * to another. planetIndex_ names the colony shown, and the colony and planet are looked up from it
 * whenever they are needed. Show and SetColony refill the text buffers that the constructor bound
 * to the labels, in a fixed order: colony figures, military project, social project, then the
 * information area. HandleMessage turns clicks into project choices, lease steps and moves, while
 * returnMode_ decides whether a move goes by star, by colony slot or by news item. The three
 * opened-from flags make the screen block the map.
 */
#include "game/screens/planet/planet_data_win.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/media/sound_system.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_slider.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/star.h"
#include "game/rules/art_catalogue.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/events/news_screen.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/planet/planet_details_win.h"
#include "game/screens/planet/planet_window_fields.h"
#include "game/screens/planet/sys_planet_select.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/screens/widgets/planet_picture.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using W = CPlanetDataWin;
// Set at the end of the constructor and cleared by the destructor of the same window;
// QueryPlanetDataWin and the modal test read it, so both must expect null.
CPlanetDataWin* g_window = nullptr;

constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
// kFieldAddress goes with the labels whose text comes from a buffer bound by key in the
// constructor.
constexpr uint32_t kLabel = kFieldAddress | kFieldAlignLeft, kCentred = kFieldAddress | kFieldAlignCentre;
// Shown while the view word AND the row's mask is not 0.
constexpr uint32_t kShownByView = kFieldHidden | kFieldParent;

// The size given here is the room for the label's text and has to agree with the buffer bound to
// the same key, which is why the captions pass kCaptionSize.
MWinFieldDef Label(const char* graphic, uint16_t key, uint32_t flags = kLabel, uint32_t size = W::kLabelSize) {
    return FieldRow(kFieldLabel, graphic, key, "", flags, 0, 0, size);
}
// Opens a nested group; the rows that follow belong to it until the matching End().
MWinFieldDef Frame(const char* graphic, uint16_t key) {
    return FieldRow(kFieldGroup, graphic, key, "Frame", kFieldParent);
}
MWinFieldDef End() {
    return FieldRow(kFieldEndNested, "", 0);
}

// The order of the rows sets the nesting: each Frame or group row needs its End(), and the last
// End() closes PlanetData itself. The project and lease groups share kKeyViewFrames and differ in
// their mask, so the view word shows one or the other. The building's model and movie, in the same
// way as the planet's, are two rows for one place on the screen, and the code hides one when it
// shows the other.
const MWinFieldDef kTable[] = {
    Frame("PlanetData", 0),
    Frame("MilitaryTitle", W::kKeyMilitaryArea),
    End(),
    Frame("SocialTitle", W::kKeySocialArea),
    End(),
    Label("MilitaryTitle", 120, kCentred | kFieldTransparent),
    Label("SocialTitle", 121, kCentred | kFieldTransparent),
    Label("AutoLaunchText", W::kKeyAutoLaunchText),
    Label("Name", W::kKeyName),
    Label("Rating", W::kKeyRating),
    Label("Morale", W::kKeyMorale),
    Label("Population", W::kKeyPopulation),
    Label("Income", W::kKeyIncome),
    Label("Expenses", W::kKeyExpenses),
    Label("PlanetNameTitle", 53),
    Label("QualityTitle", 54),
    Label("MoraleTitle", 55),
    Label("PopulationTitle", 56),
    Label("IncomeTitle", 57),
    Label("ExpensesTitle", 58),
    FieldRow(kTypeEFListBox, "MilitaryLB", W::kKeyMilitaryList, "PDMilitaryList"),
    FieldRow(kTypeEFListBox, "SocialLB", W::kKeySocialList, "PDSocialList"),
    Label("MilitaryCurrent", W::kKeyMilitaryStatus),
    Label("MilitaryBuilding", W::kKeyMilitaryName),
    Label("MilitaryMonthsLeft", W::kKeyMilitaryMonths, kFieldAddress | kFieldAlignRight),
    Label("SocialCurrent", W::kKeySocialStatus),
    Label("SocialBuilding", W::kKeySocialName),
    Label("SocialMonthsLeft", W::kKeySocialMonths, kFieldAddress | kFieldAlignRight),
    FieldRow(kFieldButton, "Details", W::kKeyDetails),
    FieldRow(kFieldButton, "Done", W::kKeyDone),
    FieldRow(kFieldButton, "AutoLaunchBtn", W::kKeyAutoLaunch),
    FieldRow(kFieldGroup, "PDProjects", W::kKeyViewFrames, "ProjectFrame", kShownByView, 0, W::kProjectView),
    FieldRow(kFieldButton, "Purchase", W::kKeyPurchase),
    FieldRow(kFieldButton, "DescBtn", W::kKeyDescription),
    Label("ProjectCaption", W::kKeyProjectCaption, kCentred, W::kCaptionSize),
    Label("BuildingText", W::kKeyBuildingText, kCentred),
    FieldRow(kFieldFormattedText, "BuildingInfo", W::kKeyBuildingInfo, "", kFieldAddress, 0, 0, W::kInfoSize),
    FieldRow(kFieldFormattedText, "BuildingInfoNumber", W::kKeyBuildingNumbers, "", kFieldAddress, 0, 0, W::kInfoSize),
    FieldRow(kFieldFormattedText, "TextWindow", W::kKeyTextWindow, "", kFieldAddress, 0, 0, W::kInfoSize),
    FieldRow(kModel, "BuildingImage", W::kKeyBuildingModel),
    FieldRow(kBinkWindowFieldType, "BuildingImage", W::kKeyBuildingMovie),
    End(),
    FieldRow(kFieldGroup, "PDLease", W::kKeyViewFrames, "LeaseFrame", kShownByView, 0, W::kLeaseView),
    Label("LeaseTitle", W::kKeyLeaseTitle, kCentred),
    Label("LeaseTreasury", W::kKeyLeaseTreasury, kCentred, W::kCaptionSize),
    Label("CName1", W::kKeyLenderName),
    Label("CName2", W::kKeyLenderName + 1),
    Label("CName3", W::kKeyLenderName + 2),
    Label("CName4", W::kKeyLenderName + 3),
    Label("CPrice1", W::kKeyLenderPrice),
    Label("CPrice2", W::kKeyLenderPrice + 1),
    Label("CPrice3", W::kKeyLenderPrice + 2),
    Label("CPrice4", W::kKeyLenderPrice + 3),
    FieldRow(kFieldButton, "LeaseAcceptBtn", W::kKeyLeaseAccept),
    FieldRow(kFieldButton, "LeaseCancelBtn", W::kKeyLeaseCancel),
    FieldRow(kFieldButton, "LeaseOption1Btn", W::kKeyLeaseOption),
    FieldRow(kFieldButton, "LeaseOption2Btn", W::kKeyLeaseOption + 1),
    FieldRow(kFieldButton, "LeaseOption3Btn", W::kKeyLeaseOption + 2),
    FieldRow(kFieldButton, "LeaseOption4Btn", W::kKeyLeaseOption + 3),
    End(),
    FieldRow(kFieldButton, "PlanetLeft", W::kKeyPlanetLeft),
    FieldRow(kFieldButton, "PlanetRight", W::kKeyPlanetRight),
    FieldRow(kFieldButton, "PlanetToggle", W::kKeyPlanetToggle),
    FieldRow(kBinkWindowFieldType, "PlanetBink", W::kKeyPlanetMovie),
    FieldRow(kModel, "Planet", W::kKeyPlanetModel),
    Label("MilitaryNum", W::kKeyMilitaryNum),
    Label("SocialNum", W::kKeySocialNum),
    Label("ResearchNum", W::kKeyResearchNum),
    FieldRow(kFieldSlider, "MilitaryProgress", W::kKeyMilitaryProgress, "", kFieldDisabled, 0, 0, 100),
    FieldRow(kFieldSlider, "SocialProgress", W::kKeySocialProgress, "", kFieldDisabled, 0, 0, 100),
    Frame("MilitaryProduction", W::kKeyMilitaryPicture),
    End(),
    Frame("SocialProduction", W::kKeySocialPicture),
    End(),
    Frame("ResearchProduction", W::kKeyResearchPicture),
    End(),
    End(),
    FieldRow(kFieldEnd, "", 0),
};

// The order is that of the lender index: entry i is shown beside the offer FillLeaseOffers asks
// for with lender i.
constexpr const char* kLenderNames[W::kLenders] = {"Galactic Manufacturing Corp.", "Terran Manf.",
                                                   "United Builders, Inc.", "Brokwell"};

// The factory given out by RegisterPlanetDataWinType. It uses only the parent, the sprites and the
// id; canvas and fonts are the shared ones, and the new window makes itself the current one in its
// constructor.
MWin* CreatePlanetDataWin(MWin* parent, SpriteManager* sprites, uint16_t, MemManager*, uint16_t id, const int16_t*,
                          MWinFieldDef*, int16_t*) {
    auto* window = new CPlanetDataWin(parent, QueryMainCanvas(), sprites, &QueryFontManager());
    window->SetID(id);
    return window;
}

classGalaxy* Galaxy() {
    return QueryGalaxy();
}

void PlaySound(const char* name) {
    if (SoundSystem* sound = ShellState().sound)
        sound->PlaySound(name, 0);
}

} // namespace

// Null until a window has been built and again after it is destroyed.
CPlanetDataWin* QueryPlanetDataWin() {
    return g_window;
}

void RegisterPlanetDataWinType() {
    ProvideGameWindowType(kTypePlanetDataWin, CreatePlanetDataWin);
}

// An index outside the lenders gives an empty string, so the caller doesn't have to test for null.
const char* CPlanetDataWin::LenderName(int i) {
    return i >= 0 && i < kLenders ? kLenderNames[i] : "";
}

// Rounds down and stays within 0 to 100, the range set on the progress bars: 45 of 120 gives 37,
// and 60 of 40 gives 100. The cost is tested first, so a project without a cost shows 0 even when
// its progress is negative.
int32_t CPlanetDataWin::ProgressPercent(int32_t progress, int32_t cost) {
    if (cost <= 0)
        return 0;
    if (progress < 0)
        return 100; // the built mark
    // The product is made in 64 bits, since progress above 21,474,836 times 100 would not fit in
    // 32.
    const int64_t percent = int64_t(progress) * 100 / cost;
    return percent > 100 ? 100 : static_cast<int32_t>(percent);
}

// Works in an order that later steps rely on: size, controls, bound texts, fonts, pictures, and
// last the global pointer. If the controls can't be built the window still exists, but
// QueryControl then gives null and the helpers that go through it do nothing.
CPlanetDataWin::CPlanetDataWin(MWin* parent, Canvas* canvas, SpriteManager* layoutSprites, FTDataManager* fonts)
    : MWin(parent), layoutSprites_(layoutSprites), fields_(QueryUISpriteManager()) {
    SetCanvas(canvas);
    SetMessageCallback(Callback);
    SetPostPaintCallback(Paint);
    SetRGBColours(1);
    SetName("PlanetDataScreen");
    if (SpriteManager* sprites = QueryUISpriteManager()) {
        uint16_t book = 0xFFFF;
        // 0xFFFF means the background sprite was not found; the window then keeps the size it has
        // and a message is logged.
        if (const uint16_t sprite = FindLayoutSprite(sprites, kLayout, "PlanetData_BG", &book); sprite != 0xFFFF)
            SizeToSprite(book, sprite, sprites, 1);
        else
            DebugMessage("CPlanetDataWin - Unable to find sprite sizing graphic");
    }
    // Has to come before the bindings, fonts and button texts below, which find their controls by
    // key. The result guards QueryControl, UpdateFields and the message handling.
    haveControls_ = BuildPlanetWindowControls(this, fields_, group_, kTable, &bound_, kLayout, kFirstControlId, fonts,
                                              "Arial12B");

    struct Binding {
        uint16_t key;
        char* text;
    };
    // The fields work on these member buffers: the rest of the class writes a buffer and then
    // calls UpdateFields to bring the change to the screen. A new text needs a row in kTable, an
    // entry here and a case in QueryText.
    const Binding bindings[] = {
        {kKeyName, name_},
        {kKeyRating, rating_},
        {kKeyMorale, morale_},
        {kKeyPopulation, population_},
        {kKeyIncome, income_},
        {kKeyExpenses, expenses_},
        {kKeyMilitaryStatus, militaryStatus_},
        {kKeyMilitaryName, militaryName_},
        {kKeyMilitaryMonths, militaryMonths_},
        {kKeySocialStatus, socialStatus_},
        {kKeySocialName, socialName_},
        {kKeySocialMonths, socialMonths_},
        {kKeyMilitaryNum, militaryNum_},
        {kKeySocialNum, socialNum_},
        {kKeyResearchNum, researchNum_},
        {kKeyProjectCaption, caption_},
        {kKeyBuildingText, buildingText_},
        {kKeyBuildingInfo, buildingInfo_},
        {kKeyBuildingNumbers, buildingNumbers_},
        {kKeyTextWindow, description_},
        {kKeyLeaseTitle, leaseTitle_},
        {kKeyLeaseTreasury, leaseTreasury_},
    };
    for (const Binding& b : bindings)
        fields_.BindField(b.key, b.text, &group_);
    // Names are fixed and copied once; the price buffers are bound now but filled by
    // FillLeaseOffers.
    for (int i = 0; i < kLenders; ++i) {
        SafeStrNCpy(lenderNames_[i], kLenderNames[i]);
        fields_.BindField(static_cast<uint16_t>(kKeyLenderName + i), lenderNames_[i], &group_);
        fields_.BindField(static_cast<uint16_t>(kKeyLenderPrice + i), lenderPrices_[i], &group_);
    }
    // The titles go with keys 53 to 58 in the table, in this order, so entry 1, "Quality", lands
    // on key 54.
    const char* titleKeys[6] = {"Name", "Quality", "Morale", "Population", "Income", "Expenses"};
    for (int i = 0; i < 6; ++i) {
        FormatText(titles_[i], kLabelSize, " %s", {QueryUIString(kBook, titleKeys[i])});
        fields_.BindField(static_cast<uint16_t>(53 + i), titles_[i], &group_);
        SetLabelFont(static_cast<uint16_t>(53 + i), "VerdanaOrange12B");
    }
    const struct {
        uint16_t key;
        const char* text;
        char* buffer;
    } fixed[] = {{120, "MilProjects", militaryTitle_},
                 {121, "SocProjects", socialTitle_},
                 {kKeyAutoLaunchText, "AutoLaunch", autoLaunchText_}};
    for (const auto& f : fixed) {
        SafeStrNCpy(f.buffer, QueryUIString(kBook, f.text), kLabelSize);
        fields_.BindField(f.key, f.buffer, &group_);
    }
    for (uint16_t key : {uint16_t(120), uint16_t(121), kKeyBuildingText, kKeyLeaseTitle})
        SetLabelFont(key, "VerdanaOrange12B");
    // Walks the keys by number, so the value labels from name to expenses must keep consecutive
    // keys with no other control among them.
    for (uint16_t key = kKeyName; key <= kKeyExpenses; ++key)
        SetLabelFont(key, "VerdanaLtBlue12");
    for (uint16_t key :
         {kKeyMilitaryNum, kKeySocialNum, kKeyResearchNum, kKeyAutoLaunchText, kKeyProjectCaption, kKeyLeaseTreasury})
        SetLabelFont(key, "VerdanaLtBlue11");
    for (uint16_t key : {kKeyMilitaryName, kKeySocialName})
        SetLabelFont(key, "VerdanaLtBlue12B");
    for (uint16_t key : {kKeyMilitaryStatus, kKeyMilitaryMonths, kKeySocialStatus, kKeySocialMonths})
        SetLabelFont(key, "Verdana02Race11");
    for (int i = 0; i < kLenders; ++i) {
        SetLabelFont(static_cast<uint16_t>(kKeyLenderName + i), "VerdanaLtBlue11");
        SetLabelFont(static_cast<uint16_t>(kKeyLenderPrice + i), "Verdana02Race11");
    }
    for (uint16_t key : {kKeyMilitaryList, kKeySocialList})
        if (EFListBox* list = QueryList(key))
            list->SetEntryFonts("VerdanaLtBlue11", "Verdana02Race11", "LIGHT_BLUE", "LT_BLUE_SELECT");
    const struct {
        uint16_t key;
        const char* text;
    } buttons[] = {{kKeyDone, "Done"},          {kKeyPurchase, "Purchase"},  {kKeyDetails, "Details"},
                   {kKeyLeaseAccept, "Accept"}, {kKeyLeaseCancel, "Cancel"}, {kKeyDescription, "Description"}};
    for (const auto& b : buttons)
        SetButtonText(b.key, kBook, b.text);
    // These buttons show a lasting choice through SetSelected: automatic launch, the stepping
    // toggle and the four lease options.
    for (uint16_t key : {kKeyAutoLaunch, kKeyPlanetToggle, uint16_t(kKeyLeaseOption), uint16_t(kKeyLeaseOption + 1),
                         uint16_t(kKeyLeaseOption + 2), uint16_t(kKeyLeaseOption + 3)})
        if (auto* button = dynamic_cast<MWinButton*>(QueryControl(key)))
            button->SetHoverHighlight(0);
    for (uint16_t key : {kKeyBuildingInfo, kKeyBuildingNumbers, kKeyTextWindow})
        if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(key))) {
            text->SetDefaultColour("OV_GOLD");
            text->SetDefaultFont("VerdanaLtBlue11");
        }
    for (uint16_t key : {kKeyMilitaryProgress, kKeySocialProgress})
        if (auto* bar = dynamic_cast<MWinSlider*>(QueryControl(key))) {
            // The range matches the percentages from ProgressPercent.
            bar->SetRange(100);
            bar->SetPosition(0);
        }
    // Military, social, research: UpdateProductionValues fills its totals in the same order and
    // uses the same index, so the two must change together.
    const char* iconNames[3] = {"Military", "Social", "Research"};
    const uint16_t pictureKeys[3] = {kKeyMilitaryPicture, kKeySocialPicture, kKeyResearchPicture};
    for (int i = 0; i < 3; ++i)
        if (MWin* frame = QueryControl(pictureKeys[i])) {
            // The frame comes from the table and gives the picture its size. The pointer stays
            // null when the frame is missing, which is why UpdateProductionValues tests it.
            production_[i] = new classPlanetPicture(frame, &QueryUIGamePool(), QueryUISpriteManager());
            production_[i]->SetSize(frame->QueryWidth(), frame->QueryHeight());
            production_[i]->SetPlanetName(iconNames[i]);
            production_[i]->SetMargins(5, 7);
            // The icon books are found by their tags, which a book not yet drawn has not read.
            SpriteManager* sprites = QueryUISpriteManager();
            uint8_t* tags[2] = {};
            uint32_t sizes[2] = {};
            const std::string books[2] = {std::string(iconNames[i]) + "Large", std::string(iconNames[i]) + "Small"};
            // The tags of both books are loaded before LoadPictures runs and released after it, so
            // they are there while the pictures are looked up. A book that can't be requested or
            // read leaves a null entry, and the release loop skips it.
            for (int b = 0; b < 2; ++b) {
                uint16_t slot = 0xFFFF;
                if (!sprites || sprites->RequestBook(books[b].c_str(), &slot, 0) != ERRORSTATUS_OK ||
                    sprites->LoadBookTags(books[b].c_str(), &tags[b], &sizes[b]) != ERRORSTATUS_OK)
                    tags[b] = nullptr;
            }
            production_[i]->LoadPictures();
            for (int b = 0; b < 2; ++b)
                if (tags[b])
                    sprites->ReleaseTagBlock(&tags[b]);
        }
    // The description window takes turns with the two number columns, so it starts hidden.
    ShowControl(kKeyTextWindow, 0);
    // The first lender is chosen from the start, so leaseOption_ is 1 and an accepted lease has a
    // lender even if no option was clicked.
    SelectLeaseOption(kKeyLeaseOption);
    g_window = this;
    // Opened by the news walk, the star-system window or an event, the planet screen blocks the map
    // while it shows.
    SetModalTest(ModalRow::PlanetScreenByEvent, [] {
        // The test captures nothing and goes through g_window, so it copes with a window that is
        // gone or hidden.
        if (!g_window || g_window->QueryHidden())
            return 0;
        return g_window->newsWalkActive || g_window->openedFromStarSystem || g_window->openedFromEvent ? 1 : 0;
    });
}

CPlanetDataWin::~CPlanetDataWin() {
    // Another window may have become the current one since; its pointer and modal test are then
    // left in place.
    if (g_window == this) {
        g_window = nullptr;
        SetModalTest(ModalRow::PlanetScreenByEvent, nullptr);
    }
    // Done here, while the text buffers and fields_ still exist: members are destroyed only after
    // this body ends, and the controls are bound to those buffers.
    DeleteAllChildren();
}

uint32_t CPlanetDataWin::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The pointer goes back through MWin before the derived class, because a void pointer must be
    // cast to the type it was made from.
    return static_cast<CPlanetDataWin*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

void CPlanetDataWin::Paint(MWin* window) {
    // The models and movies run in the children: they are drawn again every frame.
    window->InvalidateAll(1);
}

// Gives null when the controls were not built. Callers cast the result with dynamic_cast, which
// passes null on, so a single test covers a missing control and one of the wrong class.
MWin* CPlanetDataWin::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

EFListBox* CPlanetDataWin::QueryList(uint16_t key) {
    return dynamic_cast<EFListBox*>(QueryControl(key));
}

// Reads back the text now in the buffer of a control, without going through the control. An
// unknown key gives an empty string.
const char* CPlanetDataWin::QueryText(uint16_t key) const {
    switch (key) {
    case kKeyName:
        return name_;
    case kKeyRating:
        return rating_;
    case kKeyMorale:
        return morale_;
    case kKeyPopulation:
        return population_;
    case kKeyIncome:
        return income_;
    case kKeyExpenses:
        return expenses_;
    case kKeyMilitaryStatus:
        return militaryStatus_;
    case kKeyMilitaryName:
        return militaryName_;
    case kKeyMilitaryMonths:
        return militaryMonths_;
    case kKeySocialStatus:
        return socialStatus_;
    case kKeySocialName:
        return socialName_;
    case kKeySocialMonths:
        return socialMonths_;
    case kKeyMilitaryNum:
        return militaryNum_;
    case kKeySocialNum:
        return socialNum_;
    case kKeyResearchNum:
        return researchNum_;
    case kKeyProjectCaption:
        return caption_;
    case kKeyBuildingText:
        return buildingText_;
    case kKeyBuildingInfo:
        return buildingInfo_;
    case kKeyBuildingNumbers:
        return buildingNumbers_;
    case kKeyTextWindow:
        return description_;
    case kKeyLeaseTitle:
        return leaseTitle_;
    case kKeyLeaseTreasury:
        return leaseTreasury_;
    default:
        // Lender keys are a base plus an index, so they are matched as ranges: kKeyLenderPrice + 2
        // gives the third lender's price.
        if (key >= kKeyLenderPrice && key < kKeyLenderPrice + kLenders)
            return lenderPrices_[key - kKeyLenderPrice];
        if (key >= kKeyLenderName && key < kKeyLenderName + kLenders)
            return lenderNames_[key - kKeyLenderName];
        return "";
    }
}

void CPlanetDataWin::ShowControl(uint16_t key, int shown) {
    ShowPlanetWindowControl(QueryControl(key), shown);
}

void CPlanetDataWin::SetLabelFont(uint16_t key, const char* font) {
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(key)))
        label->SetFontByName(font);
}

void CPlanetDataWin::SetButtonText(uint16_t key, const char* book, const char* text) {
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(key))) {
        button->SetText(QueryUIString(book, text));
        button->SetFontByName("ArialLtBlue14");
        button->SetTextOffsets(0, 3);
    }
}

void CPlanetDataWin::UpdateFields() {
    if (haveControls_)
        fields_.Update(&group_);
}

// One index serves for both, as a colony sits in the slot of its planet. The lookup is repeated on
// every call, so a colony that has left its slot gives null here and no old pointer is kept.
classColony* CPlanetDataWin::QueryColony() const {
    classGalaxy* galaxy = Galaxy();
    return galaxy && planetIndex_ >= 0 ? galaxy->QueryColony(planetIndex_) : nullptr;
}

classPlanet* CPlanetDataWin::QueryPlanet() const {
    classGalaxy* galaxy = Galaxy();
    return galaxy && planetIndex_ >= 0 ? galaxy->QueryPlanet(planetIndex_) : nullptr;
}

// Prepares everything before the window becomes visible. If the player has no colony at all it
// returns early and the window is not shown.
void CPlanetDataWin::Show() {
    classGalaxy* galaxy = Galaxy();
    if (!galaxy)
        return;
    GalaxyLock hold(*galaxy);
    classColony* colony = QueryColony();
    if (!colony) {
        // Opened without a colony (the screen key, an event of a planet that is gone): the
        // player's first colony, else nothing.
        planetIndex_ = -1;
        // The loop ends at the first colony that belongs to the player and has a planet;
        // planetIndex_ then names it, and the rest of the screen follows that index.
        for (int32_t slot = 0; slot < kMaxColonies && !colony; ++slot)
            if (classColony* c = galaxy->QueryColony(slot); c && c->QueryOwner() == 0 && c->QueryPlanet())
                colony = c, planetIndex_ = c->QueryPlanetIndex();
        if (!colony)
            return;
    }
    UpdateAutoLaunch();
    // Both pointers start from the colony's own project. UpdateProjectInfo reads them, so they
    // must be set before it runs or the screen would describe the previous colony's choice.
    socialProject_ = selectedImprovement_ = galaxy->QueryImprovement(colony->QuerySocialProject());
    selectedShip_ =
        colony->HasMilitaryProject() ? galaxy->FindShipTypeByName(colony->QueryMilitaryProjectName()) : nullptr;
    UpdatePlanetMovie();
    // Empties the building texts that UpdateProjectInfo fills, so it has to come first. The
    // military update comes before the social one, which may correct the project kind.
    UpdateColonyInfo();
    UpdateMilitaryProject(0);
    UpdateSocialProject(0);
    UpdateProjectInfo();
    FillMilitaryList(0);
    FillSocialList(0);
    Refresh();
    MWin::Show();
    if (const classPlanet* planet = QueryPlanet())
        DebugMessageF("Planet screen: the colony on %s.", planet->QueryName());
}

void CPlanetDataWin::SetColony(classColony* colony, classPlanet* planet) {
    classGalaxy* galaxy = Galaxy();
    // A missing argument empties the screen's selection, including the cached rule pointers;
    // QueryColony gives null from then on.
    if (!galaxy || !colony || !planet) {
        planetIndex_ = -1;
        socialProject_ = selectedImprovement_ = nullptr;
        selectedShip_ = nullptr;
        return;
    }
    GalaxyLock hold(*galaxy);
    // A colony that is no longer the one in its planet's slot is gone: nothing changes.
    if (galaxy->QueryColony(planet->QueryIndex()) != colony)
        return;
    // Stored before the visibility test: a hidden screen only remembers the colony, and Show does
    // the full refill later. The same holds while the details screen is up.
    planetIndex_ = planet->QueryIndex();
    classGameScreen* screen = QueryGameScreen();
    if (QueryHidden() || (screen && screen->QueryModes().screen == GameScreenMode::kPlanetDetails))
        return;
    FillMilitaryList(0);
    FillSocialList(0);
    UpdatePlanetMovie();
    socialProject_ = selectedImprovement_ = galaxy->QueryImprovement(colony->QuerySocialProject());
    selectedShip_ =
        colony->HasMilitaryProject() ? galaxy->FindShipTypeByName(colony->QueryMilitaryProjectName()) : nullptr;
    UpdateColonyInfo();
    UpdateMilitaryProject(0);
    UpdateSocialProject(0);
    UpdateProjectInfo();
    UpdateAutoLaunch();
    Refresh();
}

// The last step of an update: the other methods have filled buffers and hidden or shown controls,
// and this brings the bound texts to the screen. The description button shows only when there is a
// project kind to describe.
void CPlanetDataWin::Refresh() {
    ShowControl(kKeyDescription, projectKind_ == kMilitary || projectKind_ == kSocial);
    UpdateFields();
    Invalidate();
}

void CPlanetDataWin::UpdateAutoLaunch() {
    classGalaxy* galaxy = Galaxy();
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(kKeyAutoLaunch)))
        button->SetSelected(galaxy && galaxy->QueryAutoBuild() ? 1 : 0);
}

// Setting the current view again does nothing, so the lease offers aren't worked out anew.
void CPlanetDataWin::SetViewMode(int32_t mode) {
    if (mode == viewMode_)
        return;
    viewMode_ = mode;
    // Runs after the new view is stored, since it chooses between information and offers by it.
    // When the colony has no project at all it puts the view back to the project view, so a
    // request for the lease view may not last.
    UpdateProjectInfo();
    UpdateFields();
    if (classGameScreen* screen = QueryGameScreen())
        screen->Refresh();
}

void CPlanetDataWin::LeaveScreen() {
    // The modal test reads these flags, so clearing them ends the blocking of the map.
    newsWalkActive = openedFromStarSystem = openedFromEvent = 0;
    SetViewMode(kProjectView);
    purchaseAllowed_ = 0;
}

// Sets how the arrows and Done behave and arranges the game screen's panels to suit. The Done text
// is put back first because a news walk may have changed it to "Next".
void CPlanetDataWin::SetReturnMode(int32_t mode) {
    const int32_t previous = returnMode_;
    returnMode_ = mode;
    SetButtonText(kKeyDone, kGameBook, "Done");
    auto* toggle = dynamic_cast<MWinButton*>(QueryControl(kKeyPlanetToggle));
    classGameScreen* screen = QueryGameScreen();
    switch (mode) {
    case kFromStarSystem:
        if (toggle)
            toggle->SetSelected(1);
        if (classPlanet* planet = QueryPlanet())
            SelectStar(planet->QueryStarIndex());
        if (screen && planetIndex_ >= 0) {
            screen->SetFrameMode(GameScreenMode::kFrameContext);
            screen->SetContextMode(GameScreenMode::kContextStarSystem);
        }
        break;
    case kFromPlanetList:
        if (toggle)
            toggle->SetSelected(0);
        // The frame is switched only when the mode really changes to the planet list, so setting
        // the same mode again leaves the player's panel as it is.
        if (previous != kFromPlanetList && screen)
            screen->SetFrameMode(GameScreenMode::kFramePlanetList);
        break;
    case kNewsWalk:
        if (screen) {
            screen->SetFrameMode(GameScreenMode::kFrameContext);
            screen->SetContextMode(GameScreenMode::kContextStarSystem);
        }
        // The text must change before StepColony: a walk with one item or none ends inside that
        // call, and EndNewsWalk then puts "Done" back. returnMode_ is already set above, so
        // StepColony takes the news branch and shows the first item at once.
        SetButtonText(kKeyDone, kGameBook, "Next");
        walkPosition_ = 0;
        StepColony(1);
        break;
    default:
        if (toggle)
            toggle->SetSelected(0);
        break;
    }
    if (screen)
        screen->UpdateStatusTexts();
}

// Any mode but kFromStarSystem goes back to the planet list.
void CPlanetDataWin::RestoreCallerPanel() {
    if (classGameScreen* screen = QueryGameScreen()) {
        if (returnMode_ == kFromStarSystem)
            screen->SetContextMode(GameScreenMode::kContextStarSystem);
        else
            screen->SetFrameMode(GameScreenMode::kFramePlanetList);
    }
}

// Prefers a movie and falls back to a still model. Both stand in the same place, so each way out
// that shows one hides the other or leaves it hidden.
void CPlanetDataWin::UpdatePlanetMovie() {
    classPlanet* planet = QueryPlanet();
    if (!planet)
        return;
    const uint32_t q = planet->QueryQuality();
    // Movies go by quality: up to 20 each value has its own, 21 to 25 share number 20, and
    // anything higher uses 26. So 23 plays number 20.
    const std::string name = art::Name(art::kPlanetMovie, q <= 20 ? q : q <= 25 ? 20 : 26);
    const char* movie = name.c_str();
    auto* video = dynamic_cast<BinkWindow*>(QueryControl(kKeyPlanetMovie));
    auto* model = dynamic_cast<ModelMWin*>(QueryControl(kKeyPlanetModel));
    // The right movie is left running, so a refresh of the same planet doesn't start it over.
    if (video && video->IsPlaying(movie)) {
        if (video->QueryHidden()) {
            video->Rewind();
            video->Show();
        }
        if (model && !model->QueryHidden())
            model->Hide(0);
        return;
    }
    if (video) {
        video->Show();
        video->Close();
        if (video->Open(movie, 20, 1, 0) == 0) {
            if (model)
                model->Hide(0);
            return;
        }
        video->CloseAndRestore();
        video->Hide(0);
    }
    // No movie: the planet's still.
    std::snprintf(planetModel_, sizeof planetModel_, "Planet%02u", q <= 25 ? q : 26u);
    if (!model)
        return;
    model->Show();
    // The still keeps the real quality up to 25, so 7 asks for "Planet07" and 23 for "Planet23".
    // If the model or its animation fails, qualities above 20 try "Planet26"; lower ones have no
    // second choice.
    if (model->SetModel(planetModel_) != 0 || model->PlayAnimation("Large", 34) != 0) {
        if (q > 20) {
            SafeStrNCpy(planetModel_, "Planet26");
            if (model->SetModel(planetModel_) == 0)
                model->PlayAnimation("Large", 34);
        }
    }
}

// Recalculates the colony and writes its figures into the label buffers without drawing them; the
// caller's Refresh does that. With the colony or planet missing, the old texts stay.
void CPlanetDataWin::UpdateColonyInfo() {
    classColony* colony = QueryColony();
    classPlanet* planet = QueryPlanet();
    if (!colony || !planet)
        return;
    // The outputs are shares of the production: it is computed first, so a colony that has not
    // seen its first month yet shows what it will make.
    colony->CalcProduction();
    colony->CalcSocialOutput();
    colony->CalcMilitaryOutput();
    colony->CalcApproval();
    colony->CalcProduction();
    FormatText(name_, sizeof name_, "  %s", {planet->QueryListName()});
    char population[32];
    classGalaxy::FormatPopulation(colony->QueryPopulation(), population, sizeof population);
    FormatText(population_, sizeof population_, "  %s", {population});
    FormatText(rating_, sizeof rating_, "  %s %d", {QueryUIString(kBook, "Class"), int(colony->QueryPlanetQuality())});
    FormatText(morale_, sizeof morale_, "  %d%%", {int(colony->QueryApproval())});
    // Money is signed: a colony in the red shows its minus.
    FormatText(income_, sizeof income_, "  %d %s", {int(colony->CalcTaxIncome()), QueryUIString(kBook, "bc")});
    FormatText(expenses_, sizeof expenses_, "  %d %s", {int(colony->CalcUpkeep()), QueryUIString(kBook, "bc")});
    // Clears what was said about the last colony's project. UpdateProjectInfo has to run after
    // this, or the area would stay blank.
    buildingText_[0] = buildingInfo_[0] = buildingNumbers_[0] = description_[0] = '\0';
    UpdateProductionValues(colony);
}

// Shows each output as the colony's own production plus a second part: for military and social a
// share of manufacturing, for research a bonus. The pictures show the sum.
void CPlanetDataWin::UpdateProductionValues(classColony* colony) {
    classGalaxy* galaxy = Galaxy();
    const classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    const uint32_t manufacturing = static_cast<uint32_t>(colony->CalcManufacturing());
    auto share = [&](int32_t category) {
        const int32_t d = player ? player->QueryDistribution(category) : 0;
        // The player's distribution is a percentage, and the result is rounded down: 35 percent of
        // 48 is 1680 / 100, so 16. A negative distribution counts as 0 because the sum is done
        // unsigned.
        return static_cast<int32_t>(static_cast<uint32_t>(d < 0 ? 0 : d) * manufacturing / 100u);
    };
    // Category 1 is military and 0 is social, the reverse of the order in which they are
    // displayed.
    const int32_t militaryShare = share(1), socialShare = share(0);
    const int32_t research = colony->QueryResearchProduction(), bonus = colony->CalcResearchBonus();
    FormatText(militaryNum_, sizeof militaryNum_, "%s  (%d + %d)",
               {QueryUIString(kBook, "Military"), int(colony->QueryMilitaryProduction()), int(militaryShare)});
    FormatText(socialNum_, sizeof socialNum_, "%s  (%d +%d)",
               {QueryUIString(kBook, "Social"), int(colony->QuerySocialProduction()), int(socialShare)});
    FormatText(researchNum_, sizeof researchNum_, "%s  (%d +%d)",
               {QueryUIString(kBook, "Research"), int(research), int(bonus)});
    const int32_t totals[3] = {colony->QueryMilitaryProduction() + militaryShare,
                               colony->QuerySocialProduction() + socialShare, research + bonus};
    for (int i = 0; i < 3; ++i)
        if (production_[i]) {
            const int32_t total = totals[i] < 0 ? 0 : totals[i];
            // The picture gets tens and ones: a total of 37 becomes 3 and 7. The total was held at
            // 0 or above, so neither part can be negative.
            production_[i]->SetCounts(total / 10, total % 10);
            production_[i]->Invalidate();
        }
}

// Moves the map to the star and selects it there and in the system panel. An index without a star
// changes nothing, and each of the two windows is skipped if absent.
void CPlanetDataWin::SelectStar(int32_t starIndex) {
    classGalaxy* galaxy = Galaxy();
    classStar* star = galaxy ? galaxy->QueryStar(starIndex) : nullptr;
    if (!star)
        return;
    if (classGameScreen* screen = QueryGameScreen()) {
        screen->BringIntoView(star->QueryStarX(), star->QueryStarY());
        screen->SelectObject(star, 0);
    }
    if (classSysPlanetSelect* system = QuerySysPlanetSelect())
        system->SetStar(star);
}

// Goes to the next or previous star owned by the player and shows the first of the player's
// colonies there, so a star with several colonies is one stop.
void CPlanetDataWin::StepByStars(int step) {
    classGalaxy* galaxy = Galaxy();
    classPlanet* planet = QueryPlanet();
    if (!galaxy || !planet)
        return;
    const int32_t start = planet->QueryStarIndex();
    // Starts at 1 and ends before a full circle, so the current star isn't tried again; when no
    // other star fits, the screen stays where it is.
    for (int32_t n = 1; n < kMaxStars; ++n) {
        // The second addition handles steps to the left, because % keeps the sign in C++: with 100
        // stars, 2 - 5 gives -3, then 97.
        const int32_t slot = ((start + step * n) % kMaxStars + kMaxStars) % kMaxStars;
        classStar* star = galaxy->QueryStar(slot);
        if (!star || star->QueryOwner() != 0)
            continue;
        for (int32_t p = 0; p < star->QueryPlanetCount() && p < 5; ++p) {
            const int32_t index = star->QueryPlanetSlot(p);
            classColony* colony = galaxy->QueryColony(index);
            if (colony && colony->QueryOwner() == 0) {
                SetColony(colony, galaxy->QueryPlanet(index));
                SelectStar(slot);
                return;
            }
        }
    }
}

// Walks the colony slots with the same wrap-around as StepByStars, but stops at each colony of the
// player, even when several share a star.
void CPlanetDataWin::StepByColonies(int step) {
    classGalaxy* galaxy = Galaxy();
    if (!galaxy || planetIndex_ < 0)
        return;
    for (int32_t n = 1; n < kMaxColonies; ++n) {
        const int32_t slot = ((planetIndex_ + step * n) % kMaxColonies + kMaxColonies) % kMaxColonies;
        classColony* colony = galaxy->QueryColony(slot);
        classPlanet* planet = galaxy->QueryPlanet(slot);
        if (colony && planet && colony->QueryOwner() == 0) {
            SetColony(colony, planet);
            SelectStar(planet->QueryStarIndex());
            return;
        }
    }
}

// Sets the mode directly and not through SetReturnMode, so the panels and the toggle stay as they
// are. The next press of Done then leaves for the main map.
void CPlanetDataWin::EndNewsWalk() {
    returnMode_ = kFromStarSystem;
    walkPosition_ = 0;
    SetButtonText(kKeyDone, kGameBook, "Done");
}

// The planet of the news item at the walk's position, then the position moves on past the items
// about the same planet; after the last one Done leaves for the map.
void CPlanetDataWin::StepNews() {
    const NewsScreen* news = QueryNewsScreen();
    const int32_t count = news ? news->QueryItemCount() : 0;
    classGalaxy* galaxy = Galaxy();
    // Also covers an empty news list, where the walk ends before anything is shown.
    if (!news || !galaxy || walkPosition_ >= count) {
        EndNewsWalk();
        return;
    }
    const int32_t shown = news->QueryItemPlanet(walkPosition_);
    if (classPlanet* planet = galaxy->QueryPlanet(shown)) {
        // A planet without a colony still moves the map: SetColony clears the selection, and the
        // star is selected all the same.
        SetColony(galaxy->QueryColony(shown), planet);
        SelectStar(planet->QueryStarIndex());
    }
    if (walkPosition_ + 1 >= count) {
        EndNewsWalk();
        return;
    }
    ++walkPosition_;
    // One following item about the same planet is skipped. For planets 4, 4, 9 the first call
    // shows 4 and moves to position 2, and the second shows 9 and ends the walk.
    if (news->QueryItemPlanet(walkPosition_) != shown)
        return;
    if (walkPosition_ + 1 < count)
        ++walkPosition_;
    else
        EndNewsWalk();
}

void CPlanetDataWin::StepColony(int step) {
    // Leaves the lease view first, so offers worked out for one colony aren't on screen when the
    // next appears.
    SetViewMode(kProjectView);
    switch (returnMode_) {
    case kFromStarSystem:
        StepByStars(step);
        break;
    case kNewsWalk:
        StepNews();
        break;
    default:
        StepByColonies(step);
        break;
    }
}

// Handles a message in two stages. The first switch deals with the kind of event and returns for
// most of them; a mouse press or an activated control goes on to the second switch, which acts on
// the control's key. The result is 0 when the message is not used here.
uint32_t CPlanetDataWin::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // A hidden parent hides this window too, so the whole chain is checked before anything reacts.
    for (MWin* window = this; window; window = window->QueryParent())
        if (window->QueryHidden())
            return 0;
    if (haveControls_) {
        // The controls come first. They get pointers to the message and its values and may change
        // them, so the code and key are taken out only afterwards.
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    classGalaxy* galaxy = Galaxy();
    if (!galaxy)
        return 0;
    GalaxyLock hold(*galaxy);
    const uint16_t code = MessageCode(message);
    uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (code) {
    case kEventGameTimer:
        if (auto* model = dynamic_cast<ModelMWin*>(QueryControl(kKeyBuildingModel))) {
            // The timer value is divided by 1000, so 50 advances the animation by 0.05. Returning
            // 0 leaves the timer message unused.
            model->Advance(static_cast<float>(value) / 1000.0f);
            model->Invalidate();
        }
        return 0;
    case kEventLeftDown:
        // A mouse press carries a control id, which is turned into the key used in the table
        // before it is compared.
        key = haveControls_ ? fields_.QueryFieldKey(key, &group_) : key;
        if (key == kKeyMilitaryArea || key == kKeySocialArea) {
            // Clicking an area chooses the kind to describe, but the updates that follow can
            // change it back when the colony has no project of that kind.
            projectKind_ = key == kKeyMilitaryArea ? kMilitary : kSocial;
            UpdateMilitaryProject(0);
            UpdateSocialProject(0);
            UpdateProjectInfo();
            Refresh();
        }
        break;
    case kEventActivated:
        break;
    case kEventKeyPress:
    case kEventKeyDown:
        // Arrow keys go to the control that last took part in a focus message, which focused_
        // remembers.
        return PassArrowKeyToFocused(focused_, message, value, value2);
    case kEventRowChosen:
        OnProjectChosen(key);
        return 1;
    case kEventListRowChosen:
        // A game list tells its row's id: the list holding that row is the one chosen from.
        for (uint16_t listKey : {kKeyMilitaryList, kKeySocialList})
            if (EFListBox* list = QueryList(listKey);
                list && list->QuerySelectedEntry() && list->QuerySelectedEntry()->QueryID() == key) {
                // Returns at the first match, so the military list wins if both lists have a
                // selected row with this id.
                OnProjectChosen(listKey);
                return 1;
            }
        return 0;
    case kEventFocusGained:
    case kEventFocusLost:
    case kEventChildFocusGained:
    case kEventChildFocusLost:
    case 0x8301:
        // An unknown key leaves the remembered control as it was.
        if (MWin* control = QueryControl(key))
            focused_ = control;
        return 1;
    default:
        return 0;
    }
    classColony* colony = QueryColony();
    switch (key) {
    case kKeyPurchase:
        // The lease view opens only for the player's own colony with something to buy; SetViewMode
        // then has the offers filled in.
        if (colony && colony->QueryOwner() == 0 && (colony->HasMilitaryProject() || colony->QuerySocialProject() >= 0))
            SetViewMode(kLeaseView);
        break;
    case kKeyDetails:
        if (CPlanetDetailsWin* details = QueryPlanetDetailsWin(); details && colony) {
            details->SetColony(colony);
            if (classGameScreen* screen = QueryGameScreen())
                screen->SetScreenMode(GameScreenMode::kPlanetDetails, 0, 1);
        }
        break;
    case kKeyDone:
        // During a news walk this button is "Next" and shows the following item; once EndNewsWalk
        // has changed the mode it leaves for the map.
        if (returnMode_ == kNewsWalk)
            StepColony(1);
        else if (classGameScreen* screen = QueryGameScreen())
            screen->SetScreenMode(GameScreenMode::kMainMap, 0, 1);
        break;
    case kKeyPlanetLeft:
    case kKeyPlanetRight:
        StepColony(key == kKeyPlanetLeft ? -1 : 1);
        break;
    case kKeyLeaseAccept:
        // The sound answers the click, before PurchaseProject has decided whether the lease goes
        // through.
        PlaySound("Purchase");
        PurchaseProject();
        break;
    case kKeyLeaseCancel:
        SetViewMode(kProjectView);
        break;
    case kKeyLeaseOption:
    case kKeyLeaseOption + 1:
    case kKeyLeaseOption + 2:
    case kKeyLeaseOption + 3:
        SelectLeaseOption(key);
        break;
    case kKeyPlanetToggle:
        // Switches between stepping by star and by planet list; during a news walk the button does
        // nothing.
        if (returnMode_ == kFromStarSystem || returnMode_ == kFromPlanetList)
            SetReturnMode(returnMode_ == kFromStarSystem ? kFromPlanetList : kFromStarSystem);
        break;
    case kKeyDescription: {
        // At most one of the two names is set, since each needs its own project kind. The later
        // choice of description relies on that.
        const char* ship = projectKind_ == kMilitary && selectedShip_ ? selectedShip_->QueryName() : nullptr;
        const char* improvement =
            projectKind_ == kSocial && selectedImprovement_ ? selectedImprovement_->QueryName() : nullptr;
        if (ship || improvement) {
            SafeStrNCpy(description_, ship ? selectedShip_->QueryDescription() : selectedImprovement_->description);
            // The description takes the place of the two columns until the information area is
            // next filled, which sets these controls again.
            ShowControl(kKeyTextWindow, 1);
            ShowControl(kKeyBuildingInfo, 0);
            ShowControl(kKeyBuildingNumbers, 0);
            UpdateFields();
        }
        break;
    }
    case kKeyAutoLaunch:
        galaxy->SetAutoBuild(galaxy->QueryAutoBuild() ? 0 : 1);
        UpdateAutoLaunch();
        break;
    default:
        break;
    }
    return 1;
}
