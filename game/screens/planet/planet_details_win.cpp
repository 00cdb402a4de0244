/*
 * Shows the details of one colony and carries out the orders given there: the governor and his
 * build priorities, the prop level, scrapping an improvement and giving up the colony. The window
 * keeps a planet slot and looks the colony up from it at each use, so a colony that is gone simply
 * reads as null. LoadColony sets the slot and has the other methods fill text buffers that are
 * bound to the controls; UpdateFields then brings them to the screen. HandleMessage lets the field
 * set turn control ids into field keys before it picks the method to run. Work on the galaxy runs
 * under a GalaxyLock, which the methods take again when they call each other.
 */
#include "game/screens/planet/planet_details_win.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/star.h"
#include "game/rules/art_catalogue.h"
#include "game/rules/improvement_type.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/events/generic_dialog.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/planet/planet_data_win.h"
#include "game/screens/planet/planet_window_fields.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/screens/widgets/list_box_entry.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using W = CPlanetDetailsWin;
// The window made last. The constructor sets it and the destructor clears it; the static
// DestroyColonyConfirmed reaches its window through it.
CPlanetDetailsWin* g_window = nullptr;

constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
constexpr uint32_t kLabel = kFieldAddress | kFieldAlignLeft, kCentred = kFieldAddress | kFieldAlignCentre;

// Labels differ in alignment and in the text length they are given, with 35 for the governor rows
// in place of the default.
MWinFieldDef Label(const char* graphic, uint16_t key, uint32_t flags = kLabel, uint32_t size = W::kLabelSize) {
    return FieldRow(kFieldLabel, graphic, key, "", flags, 0, 0, size);
}
MWinFieldDef Text(const char* graphic, uint16_t key) {
    return FieldRow(kFieldFormattedText, graphic, key, "", kFieldAddress, 0, 0, W::kTextSize);
}

// The rows between the group row and kFieldEndNested belong to the Background frame, and kFieldEnd
// closes the table, so both end rows have to stay last. The governor rows use five keys in a row
// because the code reaches governor g as kKeyGovernor + g.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldGroup, "Background", W::kKeyFrame, "Frame", kFieldParent),
    FieldRow(kFieldButton, "BackBtn", W::kKeyBack),
    FieldRow(kFieldButton, "DoneBtn", W::kKeyDone),
    FieldRow(kFieldButton, "DestroyColonyBtn", W::kKeyDestroy),
    FieldRow(kFieldButton, "KillProjectBtn", W::kKeyKill),
    FieldRow(kFieldButton, "PlanetRightBtn", W::kKeyNext),
    FieldRow(kFieldButton, "PlanetLeftBtn", W::kKeyPrevious),
    FieldRow(kFieldButton, "PlanetToggle", W::kKeyToggle),
    FieldRow(kFieldButton, "PriorityTopBtn", W::kKeyPriorityUp),
    FieldRow(kFieldButton, "PriorityBotBtn", W::kKeyPriorityDown),
    Label("PlanetName", W::kKeyPlanetName, kCentred),
    Label("GovTitle", W::kKeyGovTitle, kCentred),
    Label("BuildListTitle", W::kKeyBuildListTitle, kCentred),
    Label("PlanetDetailsTitle", W::kKeyTitle, kCentred),
    Label("PriorityTitle", W::kKeyPriorityTitle, kCentred),
    Label("ProjectTitle", W::kKeyProjectTitle, kCentred),
    Label("ProjectName", W::kKeyProjectName, kCentred),
    Text("StatsListBox", W::kKeyStats),
    Text("ParagraphBox", W::kKeyParagraph),
    Text("ProjectTitlesBox", W::kKeyProjectTitles),
    Text("ProjectValuesBox", W::kKeyProjectValues),
    Label("GovernorSlotUp00", W::kKeyGovernor, kCentred, 35),
    Label("GovernorSlotUp01", W::kKeyGovernor + 1, kCentred, 35),
    Label("GovernorSlotUp02", W::kKeyGovernor + 2, kCentred, 35),
    Label("GovernorSlotUp03", W::kKeyGovernor + 3, kCentred, 35),
    Label("GovernorSlotUp04", W::kKeyGovernor + 4, kCentred, 35),
    FieldRow(kModel, "PlanetImage", W::kKeyPlanetModel),
    FieldRow(kBinkWindowFieldType, "ProjectImage", W::kKeyProjectMovie),
    FieldRow(kTypeEFListBox, "GovernorList", W::kKeyGovernorList, "PDGovernorList"),
    FieldRow(kTypeEFListBox, "ProjectList", W::kKeyBuiltList, "PDBuiltList"),
    FieldRow(kFieldSlider, "PropSlider", W::kKeyPropSlider, "", kFieldAddress, 0, 0, W::kMostProp),
    FieldRow(kFieldButton, "PropLeftBtn", W::kKeyPropLeft),
    FieldRow(kFieldButton, "PropRightBtn", W::kKeyPropRight),
    Label("PropTitle", W::kKeyPropTitle, kCentred),
    Label("PropPercent", W::kKeyPropPercent, kCentred),
    Label("PropValue", W::kKeyPropValue),
    Text("PropDescriptionBox", W::kKeyPropDescription),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// The maker that the window type table calls. The unnamed parameters are there for its signature;
// the window is made with new and passes to the caller.
MWin* CreatePlanetDetailsWin(MWin* parent, SpriteManager* sprites, uint16_t, MemManager*, uint16_t id, const int16_t*,
                             MWinFieldDef*, int16_t*) {
    auto* window = new CPlanetDetailsWin(parent, QueryMainCanvas(), sprites, &QueryFontManager());
    window->SetID(id);
    return window;
}

// Orders rows by strcmp, so upper case comes before lower case, and brings the result down to -1,
// 0 or 1.
int CompareByText(classListBoxEntry* a, classListBoxEntry* b) {
    const int order = std::strcmp(a->QueryText(), b->QueryText());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

const char* T(const char* key) {
    return QueryUIString(W::kBook, key);
}

// A null type counts as not special, so a colony without a project is treated like one with an
// ordinary project.
bool IsSpecial(const classImprovementType* type) {
    return type && type->kind != kImprovementNormal;
}

int32_t CountColonies(const classGalaxy& galaxy, int32_t owner) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < kMaxColonies; ++slot)
        if (const classColony* c = galaxy.QueryColony(slot); c && c->QueryOwner() == owner)
            ++count;
    return count;
}

// The next (step +1) or previous (-1) planet slot, wrapping, whose colony has that owner.
int32_t FindOwnedPlanet(const classGalaxy& galaxy, int32_t from, int32_t owner, int step) {
    // The count runs to kMaxColonies inclusive, so the last slot tried is the starting one. An
    // owner with a single colony therefore gets that colony back and not -1.
    for (int32_t n = 1; n <= kMaxColonies; ++n) {
        // The remainder of a negative number is negative in C++, so the size is added and the
        // remainder taken again. From slot 0 with step -1 this gives -1, then kMaxColonies - 1,
        // the last slot.
        const int32_t slot = ((from + step * n) % kMaxColonies + kMaxColonies) % kMaxColonies;
        if (const classColony* c = galaxy.QueryColony(slot); c && c->QueryOwner() == owner && galaxy.QueryPlanet(slot))
            return slot;
    }
    return -1;
}

} // namespace

CPlanetDetailsWin* QueryPlanetDetailsWin() {
    return g_window;
}

void RegisterPlanetDetailsWinType() {
    ProvideGameWindowType(kTypePlanetDetailsWin, CreatePlanetDetailsWin);
}

// The limits are inclusive: 12 is still low quality, 13 is middle. FillParagraph repeats the same
// limits, because each text takes its arguments in a different order, so the two have to be
// changed together.
const char* CPlanetDetailsWin::WorldKey(uint32_t q) {
    return q <= 6    ? "ParaVeryLowQuality"
           : q <= 12 ? "ParaLowQuality"
           : q <= 16 ? "ParaMidQuality"
           : q <= 25 ? "ParaHighQuality"
                     : "ParaVeryHighQuality";
}

CPlanetDetailsWin::CPlanetDetailsWin(MWin* parent, Canvas* canvas, SpriteManager* layoutSprites, FTDataManager* fonts)
    : MWin(parent), layoutSprites_(layoutSprites), fields_(QueryUISpriteManager()) {
    SetCanvas(canvas);
    SetMessageCallback(Callback);
    SetPostPaintCallback(Paint);
    SetRGBColours(1);
    SetName("PlanetDetails");
    if (SpriteManager* sprites = QueryUISpriteManager()) {
        uint16_t book = 0xFFFF;
        // 0xFFFF means that the layout has no such sprite. The window then keeps the size it has
        // and a debug message is written.
        if (const uint16_t sprite = FindLayoutSprite(sprites, kLayout, "Background_BG", &book); sprite != 0xFFFF)
            SizeToSprite(book, sprite, sprites, 1);
        else
            DebugMessage("CPlanetDetailsWin - Unable to find sprite sizing graphic");
    }
    // When this reports failure, QueryControl gives null for each key. The code below and the
    // methods check for that, so the window still keeps its data without controls.
    haveControls_ = BuildPlanetWindowControls(this, fields_, group_, kTable, nullptr, kLayout, kFirstControlId, fonts,
                                              "VerdanaOrange12");
    // The field set keeps the addresses of these members. A text is changed by writing to its
    // buffer and calling UpdateFields, and the buffers have to live as long as the bindings.
    fields_.BindField(kKeyPlanetName, planetName_, &group_);
    fields_.BindField(kKeyProjectName, projectName_, &group_);
    fields_.BindField(kKeyStats, stats_, &group_);
    fields_.BindField(kKeyParagraph, paragraph_, &group_);
    fields_.BindField(kKeyProjectTitles, projectTitles_, &group_);
    fields_.BindField(kKeyProjectValues, projectValues_, &group_);
    for (int32_t g = 0; g < kGovernors; ++g)
        fields_.BindField(static_cast<uint16_t>(kKeyGovernor + g), governorNames_[g], &group_);
    // Bound as a number and in both directions: the window sets the slider through it, and moving
    // the slider writes the new level into propLevel_ before the change message arrives.
    fields_.BindField(kKeyPropSlider, &propLevel_, &group_);
    fields_.BindField(kKeyPropTitle, propTitle_, &group_);
    fields_.BindField(kKeyPropPercent, propPercent_, &group_);
    fields_.BindField(kKeyPropValue, propValue_, &group_);
    fields_.BindField(kKeyPropDescription, propDescription_, &group_);
    // These two texts do not depend on the colony, so they are filled once here and not in
    // LoadColony.
    SafeStrNCpy(propTitle_, T("PropTitle"));
    SafeStrNCpy(propDescription_, T("PropDescription"));
    SetLabelFont(kKeyPropPercent, "VerdanaLtBlue11");
    SetLabelFont(kKeyPropValue, "Verdana02Race11");
    const struct {
        uint16_t key;
        const char* text;
    } labels[] = {{kKeyGovTitle, "GovTitle"},
                  {kKeyBuildListTitle, "BuildListTitle"},
                  {kKeyTitle, "PlanetDetailsTitle"},
                  {kKeyPriorityTitle, "Priority"},
                  {kKeyProjectTitle, "ProjectTitle"}};
    // Label i keeps its text in titles_[i], so titles_ needs at least as many buffers as this
    // table has rows.
    for (size_t i = 0; i < std::size(labels); ++i) {
        SafeStrNCpy(titles_[i], T(labels[i].text));
        fields_.BindField(labels[i].key, titles_[i], &group_);
    }
    SetLabelFont(kKeyTitle, "VerdanaOrange12B");
    SetLabelFont(kKeyPriorityTitle, "VerdanaLtBlue11");
    const struct {
        uint16_t key;
        const char* text;
    } buttons[] = {{kKeyBack, "Back"}, {kKeyDone, "Done"}, {kKeyDestroy, "DestroyColony"}, {kKeyKill, "KillProject"}};
    for (const auto& b : buttons)
        if (auto* button = dynamic_cast<MWinButton*>(QueryControl(b.key))) {
            button->SetText(T(b.text));
            button->SetFontByName("ArialLtBlue14");
            button->SetTextOffsets(0, 3);
        }
    if (auto* toggle = dynamic_cast<MWinButton*>(QueryControl(kKeyToggle)))
        toggle->SetHoverHighlight(0);
    for (uint16_t key : {kKeyStats, kKeyParagraph, kKeyProjectTitles, kKeyProjectValues, kKeyPropDescription})
        if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(key))) {
            text->SetDefaultColour("OV_CYAN");
            text->SetDefaultFont(key == kKeyParagraph ? "VerdanaLtBlue12" : "VerdanaLtBlue11");
        }
    for (uint16_t key : {kKeyGovernorList, kKeyBuiltList})
        if (EFListBox* list = QueryList(key))
            list->SetEntryFonts("VerdanaLtBlue11", "Verdana02Race11", "LIGHT_BLUE", "LT_BLUE_SELECT");
    // There is nothing to scrap until a built improvement is chosen; ShowBuiltImprovement brings
    // the button out.
    ShowControl(kKeyKill, 0);
    g_window = this;
}

CPlanetDetailsWin::~CPlanetDetailsWin() {
    // A newer window may have taken the pointer over by now, and then it has to stay.
    if (g_window == this)
        g_window = nullptr;
    // The controls are deleted while the buffers and the field set they are bound to still exist;
    // members are destroyed after this body has run.
    DeleteAllChildren();
}

uint32_t CPlanetDetailsWin::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The pointer is turned back into MWin first and then into the derived class, since a void
    // pointer has to return to the type it was made from.
    return static_cast<CPlanetDetailsWin*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

// Runs after the window has been painted and marks it for painting again.
void CPlanetDetailsWin::Paint(MWin* window) {
    window->InvalidateAll(1);
}

MWin* CPlanetDetailsWin::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

// Null for a missing control and also for a key whose control is not a list.
EFListBox* CPlanetDetailsWin::QueryList(uint16_t key) {
    return dynamic_cast<EFListBox*>(QueryControl(key));
}

// Reads the buffer and not the control, so it gives the current text even before UpdateFields or
// when the controls could not be made. A key without a buffer gives an empty string.
const char* CPlanetDetailsWin::QueryText(uint16_t key) const {
    switch (key) {
    case kKeyPlanetName:
        return planetName_;
    case kKeyProjectName:
        return projectName_;
    case kKeyStats:
        return stats_;
    case kKeyParagraph:
        return paragraph_;
    case kKeyProjectTitles:
        return projectTitles_;
    case kKeyProjectValues:
        return projectValues_;
    case kKeyPropTitle:
        return propTitle_;
    case kKeyPropPercent:
        return propPercent_;
    case kKeyPropValue:
        return propValue_;
    case kKeyPropDescription:
        return propDescription_;
    default:
        if (key >= kKeyGovernor && key < kKeyGovernor + kGovernors)
            return governorNames_[key - kKeyGovernor];
        return "";
    }
}

void CPlanetDetailsWin::SetLabelFont(uint16_t key, const char* font) {
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(key)))
        label->SetFontByName(font);
}

void CPlanetDetailsWin::ShowControl(uint16_t key, int shown) {
    ShowPlanetWindowControl(QueryControl(key), shown);
}

// Has to follow a change to the buffers; until then the controls may show the old texts.
void CPlanetDetailsWin::UpdateFields() {
    if (haveControls_)
        fields_.Update(&group_);
    Invalidate();
}

classColony* CPlanetDetailsWin::QueryColony() const {
    classGalaxy* galaxy = QueryGalaxy();
    // A slot of -1 stands for a window that shows no colony.
    return galaxy && planetIndex_ >= 0 ? galaxy->QueryColony(planetIndex_) : nullptr;
}

classPlanet* CPlanetDetailsWin::QueryPlanet() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy && planetIndex_ >= 0 ? galaxy->QueryPlanet(planetIndex_) : nullptr;
}

// Loads the colony and opens the window. LoadColony does the first part alone, for a change of
// colony in a window whose visibility should stay as it is. A null colony changes nothing.
void CPlanetDetailsWin::SetColony(classColony* colony) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!colony || !galaxy)
        return;
    GalaxyLock hold(*galaxy);
    LoadColony(colony);
    LoadGovernorNames();
    UpdateFields();
    Show();
}

void CPlanetDetailsWin::LoadGovernorNames() {
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t g = 0; g < kGovernors; ++g)
        SafeStrNCpy(governorNames_[g], galaxy ? galaxy->QueryGovernorName(g) : "");
}

void CPlanetDetailsWin::LoadColony(classColony* colony) {
    classGalaxy* galaxy = QueryGalaxy();
    // A colony without a planet is refused before anything is changed, so the window keeps what it
    // showed.
    if (!galaxy || !colony || !colony->QueryPlanet())
        return;
    GalaxyLock hold(*galaxy);
    // Set before the fill methods run, since they take no colony and look it up from this slot.
    planetIndex_ = colony->QueryPlanetIndex();
    // Chosen in the list of the colony shown before, so it must not remain the target of the kill
    // button.
    shown_ = nullptr;
    SafeStrNCpy(planetName_, colony->QueryPlanet()->QueryName());
    // The ranks are taken afresh for every colony shown, not only when the planet screen opens the
    // window: the planet list, the star-system window and the arrows show colonies founded or
    // grown since, which would otherwise read a rank of 0 or one months old.
    galaxy->UpdateColonyRankValues();
    // Ranks are made from the values updated just above, and FillStats prints the result: the rank
    // in the galaxy from the galaxy, the rank in the empire from the owner. These calls therefore
    // have to stay in this order and ahead of FillStats.
    galaxy->RankAllColonies();
    galaxy->RankColoniesOf(colony->QueryOwner());
    FillStats();
    FillParagraph();
    FillBuiltList();
    // Handing the colony's own build list back marks its governor and fills the priority list. The
    // step that picks the next social project runs here as well.
    SelectGovernor(colony->QueryBuildList());
    propLevel_ = colony->QueryPropLevel();
    UpdatePropTexts();
    // Clears the project part and hides the kill button. It ends with UpdateFields, which also
    // brings the texts filled above to the screen.
    ShowBuiltImprovement(-1);
    UpdatePicture();
}

// Takes any number and holds it within 0 and kMostProp, so the buttons and the slider need no
// checks of their own: 3 - 5 = -2 becomes 0. Without a colony the level changes in the window
// alone.
void CPlanetDetailsWin::SetPropLevel(int32_t level) {
    classGalaxy* galaxy = QueryGalaxy();
    propLevel_ = std::clamp(level, 0, kMostProp);
    if (classColony* colony = galaxy ? QueryColony() : nullptr) {
        GalaxyLock hold(*galaxy);
        colony->SetPropLevel(propLevel_);
        // Filled again after the colony has its new level, so that the figures shown are those
        // that go with it.
        FillStats();
    }
    UpdatePropTexts();
    UpdateFields();
}

void CPlanetDetailsWin::UpdatePropTexts() {
    classColony* colony = QueryColony();
    // The percent comes from the window's level but the worth from the colony, so SetPropLevel
    // stores the level in the colony before it calls this.
    FormatText(propPercent_, sizeof propPercent_, "%lu%%", {static_cast<unsigned long>(propLevel_)});
    if (colony)
        FormatText(propValue_, sizeof propValue_, T("PropValue"), {static_cast<int>(colony->QueryPropValue())});
    else
        propValue_[0] = '\0';
}

void CPlanetDetailsWin::FillStats() {
    stats_[0] = '\0';
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    // The owner is looked up again further down and used there without a check, so a colony whose
    // owner cannot be found has to leave here, with empty statistics.
    if (!galaxy || !colony || !galaxy->FindCivilization(colony->QueryOwner()))
        return;
    std::string text;
    // Appends one line from the string book. Each ends with a space and a line break.
    auto line = [&](const char* key, std::initializer_list<FormatArg> args) {
        text += FormatText(T(key), args) + " \n";
    };
    char population[32];
    classGalaxy::FormatPopulation(colony->QueryPopulation(), population, sizeof population);
    line("Population", {population});
    const int32_t approval = colony->CalcApproval();
    // An approval of 9999 or more is not printed; the line is left out.
    if (approval < 9999)
        line("Approval", {int(approval)});
    classStar* star = colony->QueryStar();
    // A colony without a star shows the sector -1, -1.
    line("Location", {int(star ? star->QuerySectorX() : -1), int(star ? star->QuerySectorY() : -1)});
    line("PlanetQuality", {int(colony->QueryPlanetQuality())});
    line("Maint", {int(colony->CalcUpkeep())});
    line("Revenue", {int(colony->QueryTaxIncome())});
    line("TotalDefense", {int(star ? star->QueryOrbitDefense() : 0)});
    // Only the first thousand slots are ranked; a colony beyond them has no rank to show.
    const int32_t slot = colony->QueryPlanetIndex();
    const classCivilization* owner = galaxy->FindCivilization(colony->QueryOwner());
    // The ranks are read by slot number, so this limit has to be checked before either of them is
    // asked for.
    if (slot < kRankedColonies) {
        text += " \n";
        line("DomesticRating", {int(owner->QueryColonyRating(slot))});
        line("GalacticRating", {int(galaxy->QueryColonyRank(slot))});
    } else {
        text += " \n";
        line("Unranked", {});
    }
    // A text longer than the buffer is cut to fit it.
    SafeStrNCpy(stats_, text.c_str(), sizeof stats_);
}

// Builds the world text in two steps, first the sentence on how the colony was gained, then the
// text of the planet's class with that sentence in it. A list of bonuses goes in front when there
// are any.
void CPlanetDetailsWin::FillParagraph() {
    paragraph_[0] = '\0';
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    classPlanet* planet = QueryPlanet();
    if (!galaxy || !colony || !planet)
        return;
    const classCivilization* owner = galaxy->FindCivilization(colony->QueryOwner());
    const char* ownerName = owner ? owner->QueryName() : "";
    // Value 0 of the acquisition is its date; value 1 names the civilization that the colony came
    // from.
    const int32_t date = colony->QueryAcquisitionValue(0);
    const classCivilization* from = galaxy->FindCivilization(colony->QueryAcquisitionValue(1));
    const char* fromName = from ? from->QueryName() : "";
    std::string acquisition;
    const int16_t kind = colony->QueryAcquisitionKind();
    // Kind 1, colonized, has no earlier owner and needs none. Any other kind needs a civilization
    // that can be found; without one the sentence stays empty.
    if (from || kind == 1) {
        switch (kind) {
        case 1:
            acquisition = FormatText(T("AcquireColonized"), {int(date)});
            break;
        case 2:
            acquisition = FormatText(T("AcquireAttack"), {fromName, int(date)});
            break;
        case 3:
            acquisition = FormatText(T("AcquireTrade"), {fromName, int(date)});
            break;
        case 4:
            // The arguments follow the order in which the text uses them, so here the date comes
            // before the name.
            acquisition = FormatText(T("AcquireSurrender"), {int(date), fromName});
            break;
        case 7:
            acquisition = FormatText(T("AcquireRevolt"), {fromName, int(date)});
            break;
        default:
            acquisition = FormatText(T("AcquireDefault"), {ownerName});
            break;
        }
    }
    const char* name = planet->QueryName();
    classStar* star = colony->QueryStar();
    std::string world;
    const uint32_t q = planet->QueryQuality();
    // The order decides: the name Earth wins over a revolt, and a revolt wins over the planet's
    // class.
    if (std::strcmp(name, "Earth") == 0) {
        world = T("ParaEarth");
    } else if (star && star->IsInRevolt()) {
        world = FormatText(T("ParaRevolt"), {name, ownerName});
    } else if (q <= 6) {
        // Each class text expects its own arguments in its own order, and the middle one takes the
        // name twice. A change to a text in the string book has to be matched here.
        world = FormatText(T(WorldKey(q)), {name, acquisition, ownerName});
    } else if (q <= 12) {
        world = FormatText(T(WorldKey(q)), {acquisition, name});
    } else if (q <= 16) {
        world = FormatText(T(WorldKey(q)), {name, acquisition, name});
    } else if (q <= 25) {
        world = FormatText(T(WorldKey(q)), {acquisition, name, ownerName});
    } else {
        world = FormatText(T(WorldKey(q)), {name, acquisition, ownerName});
    }
    const struct {
        const char* key;
        int32_t bonus;
    } bonuses[] = {{"BonusProduction", colony->QueryProductionDisplayBonus()},
                   {"BonusMorale", colony->QueryApprovalDisplayBonus()},
                   {"BonusResearch", colony->QueryResearchDisplayBonus()},
                   {"BonusEconomic", colony->QueryTaxDisplayBonus()},
                   {"BonusPlanetQuality", colony->QueryQualityDisplayBonus()},
                   {"BonusPopulation", colony->QueryPlanetExtraModifier()},
                   {"BonusStarship", colony->QueryStarshipDisplayBonus()}};
    std::string lines;
    for (const auto& b : bonuses) {
        // Bonuses of 0 are left out, so a planet without any gets no bonus heading either.
        if (b.bonus == 0)
            continue;
        // A negative number brings its own sign, so the plus is added just for positive ones: 10
        // gives +10 and -5 gives -5, each followed by the word for percent.
        const std::string value = FormatText(b.bonus > 0 ? "+%d %s" : "%d %s", {int(b.bonus), T("Percent")});
        lines += FormatText(" \n %s  %s", {T(b.key), value});
    }
    // Without bonus lines the world text stands alone; otherwise it follows them under a heading
    // of its own.
    const std::string text =
        lines.empty() ? world : FormatText("%s %s \n \n %s \n %s", {T("Bonuses"), lines, T("Overview"), world});
    SafeStrNCpy(paragraph_, text.c_str(), sizeof paragraph_);
}

void CPlanetDetailsWin::FillBuiltList() {
    EFListBox* list = QueryList(kKeyBuiltList);
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    if (!list)
        return;
    // Emptied first, so without a galaxy or a colony the list ends up with no rows.
    list->Clear();
    if (galaxy && colony)
        for (int32_t i = 0; i < kColonyImprovementSlots; ++i) {
            const classImprovementType* type = galaxy->QueryImprovement(i);
            // A progress of -1 marks an improvement as built; 0 and above is work not finished.
            if (!type || colony->QueryImprovementProgress(i) != -1)
                continue;
            const std::string text = FormatText("%s (%d)", {type->QueryName(), int(type->QueryMaintenance())});
            // The row's key is the type's id, which ShowBuiltImprovement gets back when the row is
            // chosen.
            list->AddEntry(text.c_str(), static_cast<uint32_t>(type->QueryID()), 0);
        }
    // Sorted once all rows are in, then laid out and the scroll bar brought up to date, since the
    // last two depend on the final rows.
    list->Sort(CompareByText, 1);
    list->LayOutEntries();
    list->UpdateScrollBar();
}

// The rows keep the order of the build list, because that order is the priority, so this list is
// not sorted.
void CPlanetDetailsWin::FillGovernorList() {
    EFListBox* list = QueryList(kKeyGovernorList);
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    if (!list)
        return;
    list->Clear();
    if (galaxy && colony)
        for (int32_t entry = 0; entry < kImprovementListLength; ++entry) {
            const int32_t type = galaxy->QueryImprovementListEntry(colony->QueryBuildList(), entry);
            // Free entries hold 0xFFFF and fall out here, as do ids without a type below. Row
            // numbers can therefore differ from entry numbers, which MovePriority has to allow
            // for.
            if (type >= kColonyImprovementSlots)
                continue;
            if (const classImprovementType* improvement = galaxy->QueryImprovement(type))
                list->AddEntry(improvement->QueryName(), static_cast<uint32_t>(improvement->QueryID()), 0);
        }
    list->LayOutEntries();
    list->UpdateScrollBar();
}

void CPlanetDetailsWin::SelectGovernor(int32_t governor) {
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    // A governor outside the range is ignored, and the colony keeps its build list.
    if (!galaxy || !colony || governor < 0 || governor >= kGovernors)
        return;
    GalaxyLock hold(*galaxy);
    for (int32_t g = 0; g < kGovernors; ++g)
        SetLabelFont(static_cast<uint16_t>(kKeyGovernor + g), g == governor ? "Verdana02Race11" : "VerdanaLtBlue11");
    // Noted before the build list changes. A wonder, achievement or trade good under way is not
    // replaced by the new governor's choice; an ordinary project is.
    const bool special = IsSpecial(galaxy->QueryImprovement(colony->QuerySocialProject()));
    colony->SetBuildList(governor);
    // Asked after SetBuildList, so that the new list is in place. A negative answer means nothing
    // was found, and the present project stays.
    if (const int32_t next = colony->FindNextSocialProject(); next >= 0 && !special)
        colony->SetSocialProject(next);
    FillGovernorList();
    UpdateFields();
}

// Moves the selected type past its nearest listed neighbour, with -1 towards the top and 1 towards
// the bottom. Other steps are ignored, as is a call without a selected row.
void CPlanetDetailsWin::MovePriority(int step) {
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    EFListBox* list = QueryList(kKeyGovernorList);
    classListBoxEntry* row = list ? list->QuerySelectedEntry() : nullptr;
    if (!galaxy || !colony || !row || (step != -1 && step != 1))
        return;
    GalaxyLock hold(*galaxy);
    // The entry is found in the build list by what it holds, never by its row on screen: a
    // scrolled list, or a build list with entries the list leaves out, would move another one.
    const int32_t governor = colony->QueryBuildList();
    const uint16_t type = static_cast<uint16_t>(row->QueryKey());
    // The same test that FillGovernorList uses to decide whether an entry gets a row; the two have
    // to agree.
    auto listed = [&](int32_t entry) {
        const int32_t t = galaxy->QueryImprovementListEntry(governor, entry);
        return t < kColonyImprovementSlots && galaxy->QueryImprovement(t) != nullptr;
    };
    int32_t at = -1;
    // The search stops at the first match, so if a type stands in the list twice, its upper entry
    // is moved.
    for (int32_t entry = 0; entry < kImprovementListLength && at < 0; ++entry)
        if (galaxy->QueryImprovementListEntry(governor, entry) == type && listed(entry))
            at = entry;
    if (at < 0)
        return;
    int32_t other = at + step;
    // Entries without a row are jumped over, so that one press changes the order on screen. With
    // A, a free entry and B, moving B up goes from entry 2 past 1 to 0, giving B, the free entry
    // and A.
    while (other >= 0 && other < kImprovementListLength && !listed(other))
        other += step;
    // Running off either end means that there is no neighbour, so the first row cannot go up nor
    // the last one down.
    if (other < 0 || other >= kImprovementListLength)
        return;
    // The neighbour's type is copied into the old place before its own entry is overwritten; the
    // moved type is still held in the local variable.
    galaxy->SetImprovementListEntry(governor, at, galaxy->QueryImprovementListEntry(governor, other));
    galaxy->SetImprovementListEntry(governor, other, type);
    // Refilling clears the rows, so the row pointer from above must not be used after this. The
    // key kept in type finds the new row, which is selected and scrolled into view to allow
    // another press.
    FillGovernorList();
    list->SelectEntryByKey(type);
    if (classListBoxEntry* moved = list->FindEntry(type))
        list->ScrollToEntry(moved);
    UpdateFields();
}

// Fills the project part for a built improvement. An id of -1, or one without a type, clears it
// instead, which is how other methods reset it.
void CPlanetDetailsWin::ShowBuiltImprovement(int32_t id) {
    classGalaxy* galaxy = QueryGalaxy();
    const classImprovementType* type = galaxy && id >= 0 ? galaxy->QueryImprovement(id) : nullptr;
    auto* video = dynamic_cast<BinkWindow*>(QueryControl(kKeyProjectMovie));
    // KillProject acts on this pointer, so it has to match the name on screen.
    shown_ = type;
    if (!type) {
        projectTitles_[0] = projectValues_[0] = projectName_[0] = '\0';
        if (video) {
            video->CloseAndRestore();
            video->Hide(0);
        }
        ShowControl(kKeyKill, 0);
        UpdateFields();
        return;
    }
    SafeStrNCpy(projectName_, type->QueryName());
    // Titles and values are two separate boxes that are read side by side, so each line added to
    // one needs a line added to the other at the same place.
    std::string titles = std::string(QueryUIString("GameScrStrings", "string_cost")) + "\n";
    std::string values = std::to_string(type->QueryCost()) + "\n";
    if (type->QueryMaintenance() > 0) {
        values += std::to_string(type->QueryMaintenance()) + "\n";
        titles += std::string(QueryUIString("GameScrStrings", "Maintenance")) + "\n";
    }
    // The position in this array picks the title: research stands at index 6 and takes
    // string_imp6. A bonus that is moved here would appear under another one's title.
    const int32_t bonuses[9] = {type->manufacturingBonus, type->moraleBonus,           type->economicBonus,
                                type->prestigeBonus,      type->planetaryDefenseBonus, type->starshipQualityBonus,
                                type->researchBonus,      type->planetaryQualityBonus, type->influenceResistance};
    for (int i = 0; i < 9; ++i) {
        if (bonuses[i] == 0)
            continue;
        const std::string key = "string_imp" + std::to_string(i);
        titles += std::string(QueryUIString("GameScrStrings", key.c_str())) + "\n";
        values += '+';
        values += std::to_string(bonuses[i]);
        values += "%\n";
    }
    SafeStrNCpy(projectTitles_, titles.c_str());
    SafeStrNCpy(projectValues_, values.c_str());
    if (video) {
        const std::string name = art::Name(art::kImprovementMovie, type->model);
        const char* movie = name.c_str();
        video->Show();
        video->Close();
        // Open gives 0 on success. If the improvement's own movie fails, a common one is tried,
        // and if that fails too the video control is closed and hidden.
        if (video->Open(movie, 30, 1, 0) != 0 && video->Open("movies//imps//Terraforming.bik", 30, 1, 0) != 0) {
            video->CloseAndRestore();
            video->Hide(0);
        }
    }
    ShowControl(kKeyKill, 1);
    UpdateFields();
}

// Scraps the improvement shown and undoes what finishing it gave to its owner or to the galaxy.
void CPlanetDetailsWin::KillProject() {
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    if (!galaxy || !colony || !shown_)
        return;
    GalaxyLock hold(*galaxy);
    const classImprovementType* type = shown_;
    // Checked again at this point, because the colony may have changed since the improvement was
    // chosen. If it is no longer built, nothing is taken back and just the display is refreshed.
    if (colony->QueryImprovementProgress(type->QueryID()) == -1) {
        colony->ClearImprovement(type->QueryID());
        // A unique improvement scrapped is free to be built again: its mark goes, and so does the
        // ability it gave, which building it again would give a second time.
        classCivilization* owner = galaxy->FindCivilization(colony->QueryOwner());
        switch (type->kind) {
        case kImprovementAchievement:
            // The mark of an achievement belongs to the civilization, so without an owner there is
            // none to clear. Adding the negative amount takes the ability back: one of 10 is
            // undone by -10.
            if (owner) {
                owner->SetAchievement(type->wonderIndex, 0);
                owner->AddBaseAbility(type->abilityType, -type->abilityAmount);
            }
            break;
        case kImprovementWonder:
            // The mark of a wonder belongs to the galaxy and is cleared even when no owner can be
            // found.
            galaxy->SetWonderFlag(type->wonderIndex, 0);
            if (owner)
                owner->AddBaseAbility(type->abilityType, -type->abilityAmount);
            break;
        case kImprovementTradeGood:
            galaxy->SetTradeGoodFlag(type->wonderIndex, 0);
            // A trade good leaves a record with its owner, which is set back to its empty state
            // along with the mark in the galaxy.
            if (TradeGoodRecord* good = owner ? owner->QueryTradeGood(type->wonderIndex) : nullptr)
                *good = TradeGoodRecord{};
            break;
        default:
            break;
        }
    }
    // The project part is cleared as well as the list, so the kill button does not stay out for an
    // improvement that is gone.
    ShowBuiltImprovement(-1);
    FillBuiltList();
    UpdateFields();
}

// Puts the question and returns at once. The colony is destroyed later, in DestroyColonyConfirmed,
// if the answer is yes.
void CPlanetDetailsWin::AskDestroyColony() {
    classGenericDialog* dialog = QueryGenericDialog();
    classPlanet* planet = QueryPlanet();
    if (!planet || !QueryColony())
        return;
    // Without a dialog nobody can answer, and the colony is kept.
    if (!dialog) {
        DebugMessage("Destroy colony: no dialog to ask, the colony stays.");
        return;
    }
    const std::string text = FormatText(T("DestroyColonyQuestion"), {planet->QueryName()});
    dialog->SetMessage("Gfx\\error_outofrange.pcx", text.c_str());
    dialog->SetAction(classGenericDialog::kCallback);
    dialog->SetQuestion(1);
    dialog->SetAnswer(0);
    // The callback gets the planet's index and not the colony's address, so a colony that has gone
    // before the answer is looked up as null and does no harm.
    dialog->SetCallback(planet->QueryIndex(), DestroyColonyConfirmed);
    dialog->Show();
    dialog->LayOut();
}

// Static because the dialog calls it with an index and an answer. The window is optional: without
// one the colony is destroyed all the same.
void CPlanetDetailsWin::DestroyColonyConfirmed(int32_t planetIndex, int32_t yes) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!yes || !galaxy)
        return;
    GalaxyLock hold(*galaxy);
    classColony* colony = galaxy->QueryColony(planetIndex);
    if (!colony)
        return;
    CPlanetDetailsWin* window = g_window;
    // The count still includes this colony, so fewer than 2 means that it is the owner's last.
    // There is no other one to show, so the game goes to the main map, and victory is checked
    // because the owner has no colonies left.
    if (CountColonies(*galaxy, colony->QueryOwner()) < 2) {
        ::DestroyColony(*galaxy, planetIndex);
        if (classGameScreen* screen = QueryGameScreen())
            screen->SetScreenMode(GameScreenMode::kMainMap, 0, 1);
        galaxy->CheckVictory();
        return;
    }
    // The window moves on before the colony is destroyed, since Step takes the owner from the
    // colony shown and would do nothing once it is gone.
    if (window && window->planetIndex_ == planetIndex)
        window->Step(1);
    ::DestroyColony(*galaxy, planetIndex);
    // Step can end on the same colony. When stepping by star with both colonies at one star, for
    // example, the search comes back to that star and takes its first colony. The slot is then
    // cleared.
    if (window && window->planetIndex_ == planetIndex)
        window->planetIndex_ = -1;
}

// Shows the owner's next or previous colony, in the order that the toggle has chosen: by planet
// slot or by star.
void CPlanetDetailsWin::Step(int step) {
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    if (!galaxy || !colony)
        return;
    GalaxyLock hold(*galaxy);
    const int32_t owner = colony->QueryOwner();
    int32_t slot = -1;
    if (toggleMode_ == 1) {
        // By star: the next star of the owner, and its first colony.
        const classPlanet* planet = QueryPlanet();
        const int32_t start = planet ? planet->QueryStarIndex() : 0;
        // Goes once around the stars, wrapping at both ends, and tries the starting star last. An
        // owner with a single star therefore gets that star's first colony.
        for (int32_t n = 1; n <= kMaxStars && slot < 0; ++n) {
            classStar* star = galaxy->QueryStar(((start + step * n) % kMaxStars + kMaxStars) % kMaxStars);
            if (!star || star->QueryOwner() != owner)
                continue;
            // Stars can hold colonies of several owners, so each colony's owner is checked as well
            // as the star's.
            for (int32_t p = 0; p < star->QueryPlanetCount() && slot < 0; ++p)
                if (const classColony* c = galaxy->QueryColony(star->QueryPlanetSlot(p)); c && c->QueryOwner() == owner)
                    slot = star->QueryPlanetSlot(p);
        }
    } else {
        slot = FindOwnedPlanet(*galaxy, planetIndex_, owner, step);
    }
    classColony* next = slot >= 0 ? galaxy->QueryColony(slot) : nullptr;
    if (!next)
        return;
    LoadColony(next);
    if (classStar* star = next->QueryStar())
        if (classGameScreen* screen = QueryGameScreen())
            screen->BringIntoView(star->QueryStarX(), star->QueryStarY());
    // The planet screen is taken along to the same colony, so that going back shows the one seen
    // here.
    if (CPlanetDataWin* planetScreen = QueryPlanetDataWin())
        planetScreen->SetColony(next, next->QueryPlanet());
    UpdateFields();
}

// Mode 0 steps through planet slots beside the planet list; mode 1 steps from star to star beside
// the star-system view. Step reads the same mode, so the frame and the arrows stay in agreement.
void CPlanetDetailsWin::Toggle() {
    toggleMode_ = toggleMode_ ? 0 : 1;
    if (auto* toggle = dynamic_cast<MWinButton*>(QueryControl(kKeyToggle)))
        toggle->SetSelected(toggleMode_);
    if (classGameScreen* screen = QueryGameScreen()) {
        if (toggleMode_ == 0) {
            screen->SetFrameMode(GameScreenMode::kFramePlanetList);
        } else {
            screen->SetFrameMode(GameScreenMode::kFrameContext);
            screen->SetContextMode(GameScreenMode::kContextStarSystem);
        }
    }
}

void CPlanetDetailsWin::UpdatePicture() {
    auto* model = dynamic_cast<ModelMWin*>(QueryControl(kKeyPlanetModel));
    classPlanet* planet = QueryPlanet();
    if (!model)
        return;
    if (!planet) {
        model->Hide(0);
        return;
    }
    const uint32_t q = planet->QueryQuality();
    char name[16];
    // Qualities below 20 have a model each, 20 to 25 share one, and those above share another: 7
    // gives Planet07, 23 gives Planet20 and 30 gives Planet26.
    std::snprintf(name, sizeof name, "Planet%02u", q < 20 ? q : q <= 25 ? 20u : 26u);
    // Both calls give 0 on success. If the model or its animation cannot be had, the control is
    // hidden so that the last planet's picture does not remain.
    if (model->SetModel(name) != 0 || model->PlayAnimation("Default", 34) != 0) {
        model->Hide(0);
        return;
    }
    model->Show();
}

uint32_t CPlanetDetailsWin::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // A hidden window ignores its messages, so it has to be shown before a press has any effect.
    if (QueryHidden())
        return 0;
    if (haveControls_) {
        // The message is passed by address because the field set may rewrite it, turning a
        // control's id into its field key. The code and key are therefore read after this call. A
        // result other than 0 means that the message is dealt with.
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return 0;
    GalaxyLock hold(*galaxy);
    const uint16_t code = MessageCode(message);
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    classGameScreen* screen = QueryGameScreen();
    switch (code) {
    case kEventControlClicked:
        // Governor names are labels, so their clicks are handled here. A click on any other
        // control falls through and is treated like a pressed button.
        if (key >= kKeyGovernor && key < kKeyGovernor + kGovernors) {
            SelectGovernor(key - kKeyGovernor);
            return 1;
        }
        [[fallthrough]];
    case kEventActivated:
        switch (key) {
        case kKeyDone:
            if (screen)
                screen->SetScreenMode(GameScreenMode::kMainMap, 0, 1);
            break;
        case kKeyBack:
            if (CPlanetDataWin* planetScreen = QueryPlanetDataWin())
                planetScreen->UpdatePlanetMovie();
            if (screen)
                screen->SetScreenMode(GameScreenMode::kPlanetData, 0, 1);
            break;
        case kKeyDestroy:
            AskDestroyColony();
            break;
        case kKeyNext:
        case kKeyPrevious:
            Step(key == kKeyNext ? 1 : -1);
            break;
        case kKeyKill:
            KillProject();
            break;
        case kKeyToggle:
            Toggle();
            break;
        case kKeyPriorityUp:
        case kKeyPriorityDown:
            MovePriority(key == kKeyPriorityUp ? -1 : 1);
            break;
        case kKeyPropLeft:
        case kKeyPropRight:
            // The sum may leave the range, since SetPropLevel brings it back.
            SetPropLevel(propLevel_ + (key == kKeyPropRight ? kPropStep : -kPropStep));
            break;
        default:
            break;
        }
        return 1;
    case kEventFieldChanged:
        // The slider was moved: its bound value is the new level.
        if (classColony* colony = QueryColony(); colony && colony->QueryPropLevel() != propLevel_)
            SetPropLevel(propLevel_);
        return 0;
    case kEventRowChosen:
        if (key == kKeyBuiltList)
            if (EFListBox* list = QueryList(kKeyBuiltList); list && list->QuerySelectedEntry())
                ShowBuiltImprovement(static_cast<int32_t>(list->QuerySelectedEntry()->QueryKey()));
        return 1;
    case kEventListRowChosen:
        // A game list tells its row's id, not its own key.
        if (EFListBox* list = QueryList(kKeyBuiltList);
            list && list->QuerySelectedEntry() && list->QuerySelectedEntry()->QueryID() == key) {
            ShowBuiltImprovement(static_cast<int32_t>(list->QuerySelectedEntry()->QueryKey()));
            return 1;
        }
        return 0;
    case kEventKeyPress:
    case kEventKeyDown:
        // Key messages go to the control noted below as focused, which lets the arrow keys move
        // the slider.
        return PassArrowKeyToFocused(focused_, message, value, value2);
    case kEventFocusGained:
    case kEventFocusLost:
    case kEventChildFocusGained:
    case kEventChildFocusLost:
    case kEventGameTimer:
        // The last message that named one of the window's controls decides which one counts as
        // focused; a key without a control leaves it unchanged.
        if (MWin* control = QueryControl(key))
            focused_ = control;
        return 1;
    default:
        return 0;
    }
}
