/*
 * Runs the research screen: one page lists what the player can research and shows the progress of
 * the current choice, the other lists what is already known. The constructor builds the controls
 * from a table and binds text buffers of the window to them. Messages arrive through Callback in
 * HandleMessage, which changes the page, the sort or the player's research under the galaxy lock.
 * Refresh then rewrites the buffers and one field update carries them to the controls. page_
 * decides which list is meant throughout, and Refresh does not normally refill that list, so
 * FillAvailableTechs has to run before it when the page changes.
 */
#include "game/screens/events/research_win.h"

#include "engine/core/string_utils.h"
#include "engine/shell/shell.h"

#include <optional>
#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_slider.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/starbase_module_type.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/screens/widgets/list_box_entry.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using R = CResearchWin;
// Set by the constructor and cleared by the destructor. CompareTechEntries also depends on it,
// being a plain function that finds the sort mode and direction through this pointer.
CResearchWin* g_window = nullptr;
// Null until SetTechTreeOpener is called; the tree button does nothing while it is.
void (*g_treeOpener)(int32_t) = nullptr;

// These labels lack the static mark, so a field update can bring them new words from their bound
// buffers.
constexpr uint32_t kLabel = kFieldAddress | kFieldAlignLeft, kCentred = kFieldAddress | kFieldAlignCentre;
// The titles keep the words the window gives them: the field updates leave them alone.
constexpr uint32_t kTitle = kFieldAlignCentre | kFieldStaticText;

// Each group row needs its own kFieldEndNested. The first pair closes Placement and ResAvailable,
// the second ResArchive and AvailableFull. The sort buttons and the five unlock lists sit directly
// in AvailableFull, so they stay when Refresh hides one page group and shows the other. The bare
// numbers 22 to 26 and 210 to 214 are used again in the constructor and in FillUnlocks and have to
// agree with them.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldGroup, "AvailableFull", 0, "Frame", kFieldParent),
    FieldRow(kFieldButton, "Next", R::kKeyNext),
    FieldRow(kFieldButton, "Done", R::kKeyDone),
    FieldRow(kFieldButton, "SortLeft", R::kKeySortLeft),
    FieldRow(kFieldButton, "SortRight", R::kKeySortRight),
    FieldRow(kFieldButton, "SortByText", R::kKeySortBy),
    FieldRow(kFieldLabel, "NewShipsTitle", 210, "", kTitle, 0, 0, R::kTextSize),
    FieldRow(kFieldLabel, "NewImpsTitle", 211, "", kTitle, 0, 0, R::kTextSize),
    FieldRow(kFieldLabel, "NewAbilitiesTitle", 212, "", kTitle, 0, 0, R::kTextSize),
    FieldRow(kFieldLabel, "NewResearchTitle", 213, "", kTitle, 0, 0, R::kTextSize),
    FieldRow(kFieldLabel, "NewModsTitle", 214, "", kTitle, 0, 0, R::kTextSize),
    FieldRow(kFieldLabel, "NewImprovementsText", 24, "", kTitle, 0, 0, R::kTextSize),
    FieldRow(kFieldLabel, "ScreenNameText", 22, "", kTitle, 0, 0, R::kTextSize),
    FieldRow(kFieldLabel, "TechSummaryLabel", 26, "", kTitle, 0, 0, R::kTextSize),
    FieldRow(kTypeEFListBox, "NewAbilitiesLB", R::kKeyAbilities, "GameList"),
    FieldRow(kTypeEFListBox, "NewImpsLB", R::kKeyImprovements, "GameList"),
    FieldRow(kTypeEFListBox, "NewShipsLB", R::kKeyShips, "GameList"),
    FieldRow(kTypeEFListBox, "NewResearchLB", R::kKeyResearch, "GameList"),
    FieldRow(kTypeEFListBox, "NewModsLB", R::kKeyModules, "GameList"),
    FieldRow(kFieldGroup, "ResAvailable", R::kKeyAvailable, "Frame", kFieldParent),
    FieldRow(kFieldButton, "ArchBtn", R::kKeyArchBtn),
    FieldRow(kFieldButton, "TreeBtn", R::kKeyTree),
    FieldRow(kFieldLabel, "NextMonth", R::kKeyNextMonth, "", kTitle, 0, 0, R::kTextSize),
    FieldRow(kFieldLabel, "Remaining", R::kKeyMonthWords, "", kLabel, 0, 0, R::kTextSize),
    FieldRow(kFieldLabel, "ResTimeLeft", R::kKeyMonths, "", kLabel, 0, 0, R::kTextSize),
    FieldRow(kFieldLabel, "Researching", 25, "", kTitle, 0, 0, R::kTextSize),
    FieldRow(kFieldLabel, "ResBarText", R::kKeyBarText, "", kCentred | kFieldTransparent, 0, 0, R::kTextSize),
    FieldRow(kFieldLabel, "CurrTechName", R::kKeyCurrentName, "", kLabel, 0, 0, R::kTextSize),
    FieldRow(kTypeEFListBox, "TechLB", R::kKeyTechList, "GameList"),
    FieldRow(kFieldFormattedText, "TechSummary", R::kKeySummary, "", kFieldAddress, 0, 0, 500),
    FieldRow(kFieldSlider, "ResBarGraph", R::kKeyBar, "", kFieldDisabled, 0, 0, 100),
    FieldRow(kFieldGroup, "Placement", R::kKeyPicture, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "ResArchive", R::kKeyArchives, "Frame", kFieldParent),
    FieldRow(kFieldButton, "AvailBtn", R::kKeyAvailBtn),
    FieldRow(kFieldButton, "ArchDone", R::kKeyArchDone),
    FieldRow(kTypeEFListBox, "KnownLB", R::kKeyKnownList, "GameList"),
    FieldRow(kFieldLabel, "ArchTechName", R::kKeyArchivedName, "", kLabel, 0, 0, R::kTextSize),
    FieldRow(kFieldFormattedText, "ArchSummary", R::kKeyArchiveSummary, "", kFieldAddress, 0, 0, 500),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// sortMode_ is the index here and also the case number in CompareTechEntries, so both have to be
// changed together.
constexpr const char* kSortKeys[R::kSortModes] = {"TechID", "Name", "Cost", "TurnsLeft", "Category", "PreReq"};
constexpr uint16_t kUnlockLists[] = {R::kKeyShips, R::kKeyImprovements, R::kKeyAbilities, R::kKeyResearch,
                                     R::kKeyModules};
// Runs parallel to kUnlockLists: Refresh walks both with one index, so title and list must keep
// the same position.
constexpr uint16_t kUnlockTitles[] = {210, 211, 212, 213, 214};

// The human player is always civilization 0 (generation puts the player there, a load reads it there).
constexpr int32_t kPlayer = 0;

// Null both without a galaxy and without civilization 0, so callers test the result.
classCivilization* Player() {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(kPlayer) : nullptr;
}

// A zero in requiredTechs counts as an empty slot, so no module is ever reported for technology 0.
bool ModuleNeeds(const classStarbaseModuleType* module, int32_t tech) {
    for (int32_t required : module->requiredTechs)
        if (required != 0 && required == tech)
            return true;
    return false;
}

// List rows carry the technology's id as their key, not a pointer, so each use looks the
// technology up afresh in the present galaxy. The result can be null and is tested by the callers.
classTechType* TechOfKey(uint32_t key) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QueryTech(static_cast<int32_t>(key)) : nullptr;
}

// The order of the PreReq sort: by the first prerequisite, the technologies without one first.
int32_t FirstPrerequisite(const classTechType* tech) {
    return tech->QueryPrerequisite(0);
}

// The technology the tree opens on: the chosen one, else the one being researched, else the first
// within reach.
int32_t TreeTechnology(classListBoxEntry* chosen) {
    const classCivilization* player = Player();
    classGalaxy* galaxy = QueryGalaxy();
    int32_t tech = chosen ? static_cast<int32_t>(chosen->QueryKey()) : player ? player->QueryCurrentResearch() : -1;
    // Runs only while no technology is settled, and its own condition ends it at the first hit. If
    // 0 is known and 1 and 2 can be researched, it gives 1. When nothing is found, tech stays
    // negative and the function falls back to 0.
    for (int32_t id = 0; tech < 0 && player && galaxy && id <= galaxy->QueryHighestTechID(); ++id)
        if (galaxy->QueryTech(id) && !player->HasTech(id) && player->CanResearchTech(id) == 1)
            tech = id;
    return tech < 0 ? 0 : tech;
}

// The creation function that RegisterResearchWinType hands to the layout system. The sprite
// manager passed in becomes the window's layoutSprites; the id is set afterwards because the
// constructor takes none.
MWin* CreateResearchWin(MWin* parent, SpriteManager* sprites, uint16_t, MemManager*, uint16_t id,
                        const int16_t* states, MWinFieldDef*, int16_t*) {
    auto* window = new CResearchWin(parent, QueryMainCanvas(), sprites, &QueryFontManager(), states);
    window->SetID(id);
    return window;
}

} // namespace

CResearchWin* QueryResearchWin() {
    return g_window;
}

void RegisterResearchWinType() {
    ProvideGameWindowType(kTypeResearchWin, CreateResearchWin);
}

void SetTechTreeOpener(void (*opener)(int32_t tech)) {
    g_treeOpener = opener;
}

// Two sprite managers are at work: the controls and the sizing graphic come from the shared UI
// sprites, while layoutSprites serves Refresh for the large category picture. The state words are
// not used.
CResearchWin::CResearchWin(MWin* parent, Canvas* canvas, SpriteManager* layoutSprites, FTDataManager* fonts,
                           const int16_t*)
    : MWin(parent), layoutSprites_(layoutSprites), fields_(QueryUISpriteManager()) {
    SetCanvas(canvas);
    SetMessageCallback(Callback);
    SetRGBColours(1);
    SetName("Research");
    if (SpriteManager* sprites = QueryUISpriteManager()) {
        // The window takes its size from the background graphic. 0xFFFF is the answer for "not
        // found"; the size is then left alone and only a debug message is written.
        uint16_t book = 0xFFFF;
        if (const uint16_t sprite = FindLayoutSprite(sprites, kLayout, "AvailableFull_BG", &book); sprite != 0xFFFF)
            SizeToSprite(book, sprite, sprites, 1);
        else
            DebugMessage("CResearchWin - Unable to find sprite sizing graphic");
    }
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaLtBlue12B", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    // The list type has to be known to fields_ before Create, since the table holds rows of
    // kTypeEFListBox.
    RegisterEFListBoxType(&fields_);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kTable;
    // The lists number their own rows from 1: the window's controls start well above them.
    int16_t y = 0, next = kFirstControlId;
    // Without sprites, or when Create reports anything but 0, this stays false. QueryControl then
    // gives null for each key, and the set-up below passes over the controls one by one.
    haveControls_ = QueryUISpriteManager() && fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    // The fields keep using these buffers: Refresh writes into them and fields_.Update shows the
    // result. A buffer that moves must therefore be bound again, as SetSummary does for the two
    // vectors.
    fields_.BindField(kKeyCurrentName, currentName_, &group_);
    fields_.BindField(kKeyArchivedName, archivedName_, &group_);
    fields_.BindField(kKeyBarText, barText_, &group_);
    fields_.BindField(kKeyMonths, monthsNumber_, &group_);
    fields_.BindField(kKeyMonthWords, monthsWords_, &group_);
    fields_.BindField(kKeySummary, summary_.data(), &group_);
    fields_.BindField(kKeyArchiveSummary, archiveSummary_.data(), &group_);
    const struct {
        uint16_t key;
        const char* text;
    } labels[] = {{210, "Military"},     {211, "Social"},           {212, "Ability"},  {213, "Research"},
                  {214, "Modules"},      {24, "ImpTitle"},          {22, "ScreenTitle"}, {26, "SummaryTitle"},
                  {25, "NowResearching"}, {kKeyNextMonth, "NextMonth"}};
    for (const auto& l : labels)
        if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(l.key)))
            label->SetText(QueryUIString(kBook, l.text));
    for (uint16_t key : kUnlockTitles)
        SetTitleFont(key, "VerdanaOrange12B");
    for (int i = 0; i < kSortModes; ++i)
        sortNames_[i] = QueryUIString(kBook, kSortKeys[i]);
    const struct {
        uint16_t key;
        const char* text;
    } buttons[] = {{kKeyNext, "Next"},      {kKeyDone, "Done"},         {kKeyArchDone, "Done"},
                   {kKeyArchBtn, "Archives"}, {kKeyAvailBtn, "Available"}, {kKeySortLeft, "SortLeft"},
                   {kKeySortRight, "SortRight"}, {kKeyTree, "TechTree"}};
    for (const auto& b : buttons)
        if (auto* button = static_cast<MWinButton*>(QueryControl(b.key))) {
            button->SetText(QueryUIString(kBook, b.text));
            button->SetFontByName("ArialLtBlue14");
            button->SetTextOffsets(0, 3);
        }
    if (auto* sort = static_cast<MWinButton*>(QueryControl(kKeySortBy))) {
        sort->SetText(sortNames_[0].c_str());
        sort->SetFontByName("VerdanaOrange12B");
    }
    if (auto* label = static_cast<MWinTextLabel*>(QueryControl(kKeyMonths)))
        label->SetFontByName("ArialGreen14");
    for (uint16_t key : {kKeySummary, kKeyArchiveSummary})
        if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(key))) {
            text->SetDefaultColour("OV_GOLD");
            text->SetDefaultFont("VerdanaLtBlue11");
        }
    for (uint16_t key : kUnlockLists)
        if (EFListBox* list = QueryList(key))
            list->SetEntryFonts("VerdanaLtBlue11", "VerdanaLtBlue11", "LIGHT_BLUE", "LIGHT_BLUE");
    for (uint16_t key : {kKeyTechList, kKeyKnownList})
        if (EFListBox* list = QueryList(key))
            list->SetEntryFonts("VerdanaLtBlue11", "Verdana02Race11", "LIGHT_BLUE", "LT_BLUE_SELECT");
    if (auto* bar = static_cast<MWinSlider*>(QueryControl(kKeyBar))) {
        bar->SetRange(100);
        bar->SetPosition(0);
    }
    // Hidden until wanted: the between-turns Next, the next-month label, the archive page.
    for (uint16_t key : {kKeyNext, kKeyNextMonth, kKeyArchives})
        ShowControl(key, 0);
    g_window = this;
}

// The test keeps a newer window's pointer from being cleared by an older one going away. The
// children are deleted in the body, while fields_ and the text buffers bound to them still exist.
CResearchWin::~CResearchWin() {
    if (g_window == this)
        g_window = nullptr;
    DeleteAllChildren();
}

// The one way to the controls. It gives null when they were never built, which is why each caller
// tests the result before using it.
MWin* CResearchWin::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

// The dynamic cast gives null for a missing control as well as for one of another type, so a
// single test covers both.
EFListBox* CResearchWin::QueryList(uint16_t key) {
    return dynamic_cast<EFListBox*>(QueryControl(key));
}

void CResearchWin::ShowControl(uint16_t key, int shown) {
    if (MWin* control = QueryControl(key)) {
        if (shown)
            control->Show();
        else
            control->Hide(0);
    }
}

void CResearchWin::SetTitleFont(uint16_t key, const char* font) {
    if (auto* label = static_cast<MWinTextLabel*>(QueryControl(key)))
        label->SetFontByName(font);
}

// Puts a text of any length into a bound buffer; null counts as empty. When text and terminator do
// not fit, the vector grows, which may move its storage, so the field is bound to the new address.
// A text of 600 characters with a buffer of 500 gives 601 > 500, and the buffer becomes 602. It is
// not shrunk again for shorter texts.
void CResearchWin::SetSummary(uint16_t key, std::vector<char>* buffer, const char* text) {
    const size_t length = std::strlen(text ? text : "");
    if (length + 1 > buffer->size()) {
        buffer->assign(length + 2, '\0');
        fields_.BindField(key, buffer->data(), &group_);
    }
    std::snprintf(buffer->data(), buffer->size(), "%s", text ? text : "");
}

// A page above 2 keeps the present page but still redraws, so such a value serves as a plain
// refresh. The technology list is not refilled for a new page here; that is the work of
// FillAvailableTechs.
void CResearchWin::RefreshCurrent(uint32_t page) {
    if (page <= 2)
        page_ = page;
    Refresh();
}

// Rebuilds the list of the present page for one civilization: on page 2 what it has, otherwise
// what it can research and its alignment allows. Without that civilization or the list control, it
// returns before anything is cleared.
void CResearchWin::FillAvailableTechs(int32_t index) {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* civ = galaxy ? galaxy->FindCivilization(index) : nullptr;
    if (!civ)
        return;
    const int32_t alignment = civ->QueryAlignment();
    EFListBox* list = QueryList(page_ == 2 ? kKeyKnownList : kKeyTechList);
    if (!list)
        return;
    list->Clear();
    for (int32_t id = 0; id <= galaxy->QueryHighestTechID(); ++id) {
        const classTechType* tech = galaxy->QueryTech(id);
        if (!tech)
            continue;
        if (page_ == 2) {
            if (!civ->HasTech(id))
                continue;
        } else {
            const uint32_t r = static_cast<uint32_t>(tech->alignmentCategory);
            // Above 50 the category is a lower limit for the alignment, below 50 an upper one, and
            // exactly 50 is open to all. With 70, an alignment of 69 is refused and 70 allowed;
            // with 30, 30 is allowed and 31 refused. The archive page skips this test, so a known
            // technology stays listed after the alignment has changed.
            if ((r > 50 && uint32_t(alignment) < r) || (r < 50 && uint32_t(alignment) > r))
                continue;
            if (civ->HasTech(id) || civ->CanResearchTech(id) != 1)
                continue;
        }
        list->AddEntry(tech->QueryName(), static_cast<uint32_t>(tech->QueryID()), 0);
        // The new row is fetched back by the key it was just given, to attach its icon. Category 3
        // gives the book ResearchS03 and the frame ResearchIconSmall03, and the same frame serves
        // both icon states.
        if (classListBoxEntry* entry = list->FindEntry(static_cast<uint32_t>(tech->QueryID()))) {
            char book[24], frame[32];
            std::snprintf(book, sizeof book, "ResearchS%02ld", static_cast<long>(tech->category));
            std::snprintf(frame, sizeof frame, "ResearchIconSmall%02ld", static_cast<long>(tech->category));
            entry->SetIcon(book, frame, frame);
        }
    }
    // Rows were added in id order, so the chosen sort has to be applied after each fill; the
    // scroll bar is brought up to date once the rows are laid out.
    SortTechList();
    list->UpdateScrollBar();
}

// Compares two rows by the technologies behind their keys. A technology that cannot be found, or
// no window to take the mode from, makes the rows equal.
int CResearchWin::CompareTechEntries(classListBoxEntry* a, classListBoxEntry* b) {
    const classTechType* x = TechOfKey(a->QueryKey());
    const classTechType* y = TechOfKey(b->QueryKey());
    if (!x || !y || !g_window)
        return 0;
    // Compares instead of subtracting, so large values cannot overflow: order(3, 7) is -1. Taking
    // 64 bits lets signed ids and unsigned month counts go through the same lambda unchanged.
    auto order = [](int64_t p, int64_t q) { return p < q ? -1 : p > q ? 1 : 0; };
    int result = 0;
    switch (g_window->sortMode_) {
    case 0:
        result = order(x->QueryID(), y->QueryID());
        break;
    case 1:
        result = std::strcmp(x->QueryName(), y->QueryName());
        // strcmp promises only the sign of its result. Cutting it to -1, 0 or 1 makes the negation
        // at the end safe for a descending sort.
        result = result < 0 ? -1 : result > 0 ? 1 : 0;
        break;
    case 2:
        result = order(x->researchCost, y->researchCost);
        break;
    case 3: {
        const classCivilization* player = QueryGalaxy() ? QueryGalaxy()->FindCivilization(0) : nullptr;
        // The time depends on who does the research, so the player's own figures are compared;
        // without a player all rows count as equal.
        result = player ? order(player->QueryTurnsToResearch(x->QueryID()), player->QueryTurnsToResearch(y->QueryID()))
                        : 0;
        break;
    }
    case 4:
        result = order(x->category, y->category);
        break;
    default:
        result = order(FirstPrerequisite(x), FirstPrerequisite(y));
        break;
    }
    return g_window->ascending_ ? result : -result;
}

void CResearchWin::SortTechList() {
    if (EFListBox* list = QueryList(page_ == 2 ? kKeyKnownList : kKeyTechList)) {
        list->Sort(CompareTechEntries, 1);
        // Sorting changes only the order of the entries; the rows are laid out afresh so that the
        // new order shows.
        list->LayOutEntries();
    }
}

void CResearchWin::ChangeSort(int step) {
    // Adding the count before the second remainder keeps the result from going negative, as a C++
    // remainder takes the sign of its left side. With six modes, a step of -1 from 0 gives -1,
    // then 5; a step of 1 from 5 gives 0.
    sortMode_ = ((sortMode_ + step) % kSortModes + kSortModes) % kSortModes;
    if (auto* sort = static_cast<MWinButton*>(QueryControl(kKeySortBy)))
        sort->SetText(sortNames_[sortMode_].c_str());
    SortTechList();
    if (haveControls_)
        fields_.Update(&group_);
}

// Makes the selected row the player's research. With no row selected it changes nothing.
// HandleMessage already holds a GalaxyLock when it gets here, so that lock must be one the same
// thread can take twice.
void CResearchWin::SetResearchFromSelection() {
    EFListBox* list = QueryList(kKeyTechList);
    classListBoxEntry* entry = list ? list->QuerySelectedEntry() : nullptr;
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !entry)
        return;
    // The month's research step reads and clears the current research on a worker.
    GalaxyLock hold(*galaxy);
    if (classCivilization* player = Player())
        player->SetResearch(static_cast<int32_t>(entry->QueryKey()));
}

// Adds to the five unlock lists everything technology id leads to. It does not clear them: Refresh
// does that first, and a second call without it would double the rows.
void CResearchWin::FillUnlocks(int32_t id) {
    classGalaxy* galaxy = QueryGalaxy();
    const classTechType* tech = galaxy ? galaxy->QueryTech(id) : nullptr;
    if (!tech)
        return;
    // A hit also changes the font of the list's title. Refresh has reset all five titles
    // beforehand, so a title in the other font marks a list with something in it.
    auto add = [this](uint16_t list, uint16_t title, const std::string& text, uint32_t key) {
        if (EFListBox* box = QueryList(list))
            box->AddEntry(("- " + text).c_str(), key, 0);
        SetTitleFont(title, "Verdana02Race12B");
    };
    for (const classShipType* ship = galaxy->QueryFirstShipType(); ship; ship = ship->QueryNext())
        if (ship->QueryTechRequirement() == id)
            add(kKeyShips, 210, ship->QueryName(), static_cast<uint32_t>(ship->QueryID()));
    for (int32_t i = 0; i < galaxy->QueryTypes().QueryImprovementCount(); ++i)
        if (const classImprovementType* type = galaxy->QueryImprovement(i); type && type->QueryTechRequirement() == id)
            add(kKeyImprovements, 211, type->QueryName(), static_cast<uint32_t>(type->QueryID()));
    for (int32_t j = 0; j < kCivAbilityCount; ++j)
        if (const int32_t bonus = tech->QueryAbility(j); bonus > 0) {
            const std::string key = "Ability" + std::to_string(j);
            add(kKeyAbilities, 212, std::string(QueryUIString("Abilities", key.c_str())) + " +" + std::to_string(bonus),
                static_cast<uint32_t>(j));
        }
    // Searched backwards: each technology is asked whether it requires this one, so the whole
    // range of ids is walked, gaps included.
    for (int32_t i = 0; i <= galaxy->QueryHighestTechID(); ++i)
        if (const classTechType* later = galaxy->QueryTech(i); later && later->HasRequirement(id))
            add(kKeyResearch, 213, later->QueryName(), static_cast<uint32_t>(i));
    // Module ids are tried from 0 to 99, and a module numbered higher would not be listed.
    for (int32_t m = 0; m < 100; ++m)
        if (const classStarbaseModuleType* module = galaxy->QueryTypes().FindStarbaseModule(m);
            module && ModuleNeeds(module, id))
            add(kKeyModules, 214, module->QueryName(), static_cast<uint32_t>(m));
}

// Rebuilds everything beside the technology list: texts, unlock lists, progress bar and picture.
// It first settles on one technology t, then derives the rest from it. It can also change the
// game, because a missing or finished research is replaced by the first row of the list.
void CResearchWin::Refresh() {
    currentName_[0] = archivedName_[0] = '\0';
    summary_[0] = archiveSummary_[0] = '\0';
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = Player();
    ShowControl(kKeyAvailable, page_ != 2);
    ShowControl(kKeyArchives, page_ == 2);
    // The texts were blanked above, so the update here empties the labels instead of leaving those
    // of an earlier game.
    if (!galaxy || !player) {
        if (haveControls_)
            fields_.Update(&group_);
        return;
    }
    for (size_t i = 0; i < std::size(kUnlockLists); ++i) {
        if (EFListBox* list = QueryList(kUnlockLists[i]))
            list->Clear();
        SetTitleFont(kUnlockTitles[i], "VerdanaLtBlue12B");
    }
    EFListBox* list = QueryList(page_ == 2 ? kKeyKnownList : kKeyTechList);
    const classTechType* t = nullptr;
    if (page_ != 2) {
        t = galaxy->QueryTech(player->QueryCurrentResearch());
        // Research is unset or already finished: the first row is selected and made the new
        // research, then read back from the player. With an empty list nothing is set, and t stays
        // as it was.
        if ((!t || player->HasTech(t->QueryID())) && list) {
            list->SelectFirst();
            SetResearchFromSelection();
            t = galaxy->QueryTech(player->QueryCurrentResearch());
        }
        // Marks the row of the current research, but only if no row is selected, so the player's
        // own selection is kept.
        if (list && !list->QuerySelectedEntry() && t)
            list->SelectEntryByKey(static_cast<uint32_t>(t->QueryID()));
    }
    // Reached on the archive page, or when there is still no current research. The selected row
    // decides, or the first one if none is selected.
    if (!t && list) {
        if (!list->QuerySelectedEntry())
            list->SelectFirst();
        if (classListBoxEntry* entry = list->QuerySelectedEntry())
            t = TechOfKey(entry->QueryKey());
    }
    if (t) {
        if (page_ != 2) {
            SafeStrNCpy(currentName_, t->QueryName());
            SetSummary(kKeySummary, &summary_, t->QueryOverview());
            // Category 3 names the book ResearchL03. The name is set only on this branch, and the
            // picture code below uses it under the same condition.
            char book[24];
            std::snprintf(book, sizeof book, "ResearchL%02ld", static_cast<long>(t->category));
            largeIconBook_ = book;
        } else {
            SafeStrNCpy(archivedName_, t->QueryName());
            SetSummary(kKeyArchiveSummary, &archiveSummary_, t->QueryDescription());
        }
        FillUnlocks(t->QueryID());
    }
    barText_[0] = monthsNumber_[0] = monthsWords_[0] = '\0';
    progress_ = 0;
    if (page_ != 2) {
        // Both month labels are shown again first, because an earlier refresh may have hidden them
        // in favour of the next-month label.
        ShowControl(kKeyMonthWords, 1);
        ShowControl(kKeyMonths, 1);
        ShowControl(kKeyNextMonth, 0);
        if (t) {
            // The bound of 40 is written out, so barText_ must hold at least that much; longer
            // names are cut to 39 characters.
            std::snprintf(barText_, 40, "%s", t->QueryName());
            const uint32_t months = player->QueryTurnsToResearch(t->QueryID());
            // A count of 1 gives the number padded to four places and the singular word. A count
            // of 0 hides both month labels and shows the next-month label in their place.
            if (months >= 1) {
                std::snprintf(monthsNumber_, sizeof monthsNumber_, "%4ld", static_cast<long>(months));
                std::snprintf(monthsWords_, sizeof monthsWords_, " %s %s",
                              QueryUIString(kBook, months == 1 ? "Month" : "Months"), QueryUIString(kBook, "Remaining"));
            } else {
                ShowControl(kKeyMonthWords, 0);
                ShowControl(kKeyMonths, 0);
                ShowControl(kKeyNextMonth, 1);
            }
            const int32_t percent = player->QueryResearchPercent(t->QueryID());
            // Held within the slider's range of 0 to 100: -5 becomes 0 and 120 becomes 100.
            progress_ = static_cast<uint32_t>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
            if (progress_ > 99) {
                // Complete: the list moves on and the page empties.
                FillAvailableTechs(kPlayer);
                barText_[0] = monthsNumber_[0] = monthsWords_[0] = '\0';
                currentName_[0] = archivedName_[0] = '\0';
                summary_[0] = archiveSummary_[0] = '\0';
                progress_ = 0;
            }
        }
        if (auto* bar = static_cast<MWinSlider*>(QueryControl(kKeyBar)))
            bar->SetPosition(static_cast<int32_t>(progress_));
    }
    if (MWin* picture = QueryControl(kKeyPicture)) {
        uint16_t book = 0xFFFF;
        // The tests run from left to right, so the book is requested only for a technology on the
        // research page. If any of them fails, the picture is hidden and no earlier technology's
        // image is left standing.
        if (t && page_ != 2 && layoutSprites_ && layoutSprites_->RequestBook(largeIconBook_.c_str(), &book, 0) == ERRORSTATUS_OK) {
            picture->SetBackgroundSprite(book, 0);
            picture->SetDrawStyle(kStyleSpriteCentred);
            // Centred on its own frame beside the current technology, not on the page's middle
            // under the lists of what it unlocks.
            picture->SetSelfCentred(1);
            picture->Show();
        } else {
            picture->Hide(0);
        }
    }
    // Comes after all the writing above, since this call is what carries the bound buffers to the
    // controls.
    if (haveControls_)
        fields_.Update(&group_);
    Invalidate();
}

// The pointer goes back to MWin first and only then to the derived class, so that the cast applies
// whatever offset the base has.
uint32_t CResearchWin::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<CResearchWin*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

// The controls see a message first, and whatever they use up ends here with their own answer.
// Activations return 1, handled or not; a chosen row and all other messages return 0.
uint32_t CResearchWin::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // Its input reads and changes the game, which the workers' steps change too.
    std::optional<GalaxyLock> hold;
    // Without a galaxy the optional stays empty and the message is handled unlocked. Otherwise the
    // lock covers the controls' work too and is released at whichever return is taken.
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    if (haveControls_) {
        // The message and its values are passed by address and may come back changed, so the code
        // and the key are taken apart only afterwards.
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    const uint16_t code = MessageCode(message);
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (code) {
    case kEventActivated:
        switch (key) {
        case kKeyAvailBtn:
        case kKeyArchBtn:
            // The page is set first because FillAvailableTechs and Refresh both choose their list
            // by it.
            page_ = key == kKeyAvailBtn ? 1 : 2;
            FillAvailableTechs(kPlayer);
            Refresh();
            break;
        case kKeyDone:
        case kKeyArchDone:
            QueryEventWindowLinks().ReturnToMap();
            break;
        case kKeyNext:
            // Only the between-turns mark is cleared; the window itself is neither hidden nor
            // changed here.
            ShellState().betweenTurns.researchChoicePending = 0;
            break;
        case kKeyTree:
            // The condition of this if is g_treeOpener alone. The list may be null, and
            // TreeTechnology then picks a technology without a selection.
            if (EFListBox* list = QueryList(page_ == 2 ? kKeyKnownList : kKeyTechList); g_treeOpener)
                g_treeOpener(TreeTechnology(list ? list->QuerySelectedEntry() : nullptr));
            break;
        case kKeySortLeft:
        case kKeySortRight:
            ChangeSort(key == kKeySortLeft ? -1 : 1);
            break;
        case kKeySortBy:
            // The sort button turns the direction round and keeps its label, as the sort key stays
            // the same.
            ascending_ = ascending_ ? 0 : 1;
            SortTechList();
            break;
        default:
            break;
        }
        return 1;
    case kEventListRowChosen:
        // On the archive page a row only changes what is shown. On the research page the choice
        // has to be stored before Refresh, which reads the player's current research and not the
        // selected row.
        if (page_ != 2)
            SetResearchFromSelection();
        Refresh();
        return 0;
    default:
        return 0;
    }
}
