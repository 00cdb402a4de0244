/*
 * Builds a page of two scrolling lists from a fixed field table and redraws it whole from a few
 * members: mode, governor, two scroll positions and two selected rows. HandleMessage turns keys
 * and clicks into calls that change those members and then call Refresh, so what is on screen
 * follows from them. Edits to a build order go straight into the galaxy's improvement lists
 * through SetEntry, while changed_ remembers which governors' colonies still need new projects.
 * ApplyGovernors later reads those marks, hands out the projects, clears the marks and hides the
 * page. In military mode nothing reaches the colonies until ApplyMilitarySwap runs.
 */
#include "game/screens/domestic/domestic_governors_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/windows/event_codes.h"
#include "engine/windows/ft_display_window.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/screens/domestic/domestic_policy_screen.h"
#include "game/screens/empire/player_change.h"
#include "game/screens/main/game_screen.h"
#include "game/shell/field_row.h"
#include "game/shell/game_options.h"
#include "game/shell/ui_layer.h"

namespace {

using V = DomesticGovernorsScreen;
// The page built last, or null. The constructor sets it and the destructor clears it, so other
// screens must test it before use.
DomesticGovernorsScreen* g_governors = nullptr;

constexpr uint32_t kLabel = kFieldAddress | kFieldAlignLeft, kCentred = kFieldAddress | kFieldAlignCentre,
                   kRight = kFieldAddress | kFieldAlignRight;
constexpr uint32_t kSelectedColour = 0x3A2709;

// List rows get consecutive keys, so HandleMessage can recover a row by subtracting the first key.
// The ranges leave no room to grow: 10 upper rows use keys 2 to 11 and the lower title is 12; 19
// lower rows use 13 to 31 and the priority title is 32; the numbers use 51 to 69 and the apply
// button is 70. Raising a row count means moving keys as well.
std::vector<MWinFieldDef> MakeTable() {
    std::vector<MWinFieldDef> rows;
    const struct {
        const char* graphic;
        uint16_t key;
    } buttons[] = {{"TopListUp", V::kKeyUpperUp},     {"TopListDown", V::kKeyUpperDown},
                   {"BotListUp", V::kKeyLowerUp},     {"BotListDown", V::kKeyLowerDown},
                   {"PriorityUp", V::kKeyPriorityUp}, {"PriorityDown", V::kKeyPriorityDown},
                   {"ModeToggle", V::kKeyMode},       {"ApplyBtn", V::kKeyApply}};
    for (const auto& b : buttons)
        rows.push_back(FieldRow(kFieldButton, b.graphic, b.key));
    rows.push_back(FieldRow(kFieldLabel, "TopListTitle", V::kKeyUpperTitle, "", kLabel, 0, 0, 60));
    rows.push_back(FieldRow(kFieldLabel, "BotListTitle", V::kKeyLowerTitle, "", kLabel, 0, 0, 60));
    rows.push_back(FieldRow(kFieldLabel, "GovernorTitle", V::kKeyGovernorTitle, "", kCentred, 0, 0, 60));
    rows.push_back(FieldRow(kFieldLabel, "PriorityTitle", V::kKeyPriorityTitle, "", kLabel, 0, 0, 60));
    char graphic[32];
    for (int i = 0; i < V::kUpperRows; ++i) {
        std::snprintf(graphic, sizeof graphic, "TopList%02d", i);
        rows.push_back(
            FieldRow(kFieldLabel, graphic, static_cast<uint16_t>(V::kKeyFirstUpper + i), "", kLabel, 0, 0, 60));
    }
    for (int i = 0; i < V::kLowerRows; ++i) {
        std::snprintf(graphic, sizeof graphic, "BotListSlot%02d", i);
        rows.push_back(
            FieldRow(kFieldLabel, graphic, static_cast<uint16_t>(V::kKeyFirstLower + i), "", kLabel, 0, 0, 60));
    }
    for (int i = 0; i < V::kLowerRows; ++i) {
        std::snprintf(graphic, sizeof graphic, "BotListNum%02d", i);
        rows.push_back(
            FieldRow(kFieldLabel, graphic, static_cast<uint16_t>(V::kKeyFirstNumber + i), "", kRight, 0, 0, 60));
    }
    // Graphics count from 1 but keys from 0, so governor 3 is drawn by "GovernorList03" and
    // answers to key 36 + 2 = 38.
    for (int i = 0; i < 4; ++i) {
        std::snprintf(graphic, sizeof graphic, "GovernorList%02d", i + 1);
        rows.push_back(
            FieldRow(kFieldLabel, graphic, static_cast<uint16_t>(V::kKeyFirstGovernor + i), "", kLabel, 0, 0, 60));
    }
    rows.push_back(FieldRow(kFieldFormattedText, "SwapBox", V::kKeySwap, "", kFieldAddress, 0, 0, 256));
    // A group row opens a nested level, and the kFieldEndNested row after it must close that level
    // before the next row of the page.
    rows.push_back(FieldRow(kFieldGroup, "GovernorImage", V::kKeyPicture, "Frame", kFieldParent));
    rows.push_back(FieldRow(kFieldEndNested, "", 0));
    rows.push_back(FieldRow(kFieldGroup, "Background", 49, "Frame", kFieldParent));
    rows.push_back(FieldRow(kFieldEndNested, "", 0));
    rows.push_back(FieldRow(kFieldEnd, "", 0));
    return rows;
}

// Built on the first call and kept until the program ends, so the pointer the constructor passes
// to Build stays valid for each page made from it.
const std::vector<MWinFieldDef>& Table() {
    static const std::vector<MWinFieldDef> table = MakeTable();
    return table;
}

MWin* Create(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id, const int16_t* states,
             MWinFieldDef*, int16_t*) {
    auto* screen = new DomesticGovernorsScreen(parent, states, sprites, book);
    screen->SetID(id);
    return screen;
}

// Values above 200 mark an empty slot in a build order; 200 itself still counts as an improvement
// id.
bool IsFree(uint16_t entry) {
    return entry > 200;
}

} // namespace

DomesticGovernorsScreen* QueryDomesticGovernorsScreen() {
    return g_governors;
}

// Has to run before the hub is constructed, because the hub adds a row for a page only if its type
// is already provided.
void RegisterDomesticGovernorsScreen() {
    ProvideDomesticSubScreen(kTypeDomesticGovernors, Create);
}

// Build comes first, since the font, text and label calls after it address controls by key. Both
// selections start at row 0, and the closing Refresh drops either one whose row turns out to be
// blank.
DomesticGovernorsScreen::DomesticGovernorsScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites,
                                                 uint16_t rowBook)
    : FieldScreen(parent, "Domestic Governors") {
    Build(Table().data(), kLayout, "Background", "VerdanaLtBlue11", states, rowSprites, rowBook,
          "Domestic Governors Screen", kFirstControlId);
    for (uint16_t key : {kKeyUpperTitle, kKeyLowerTitle, kKeyGovernorTitle})
        SetFont(key, "VerdanaOrange12B");
    SetText(kKeyPriorityTitle, QueryUIString(kBook, "Priority"));
    SetText(kKeySwap, QueryUIString(kBook, "SwapExplanation"));
    if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(kKeySwap))) {
        text->SetDefaultColour("OV_GOLD");
        text->SetDefaultFont("VerdanaLtBlue11");
    }
    SetButtonLabel(kKeyApply, QueryUIString(kBook, "Apply"), "ArialLtBlue14", -10, 3);
    g_governors = this;
    Refresh();
}

// The pointer is cleared only if it still names this page, so destroying an older page does not
// unhook a newer one.
DomesticGovernorsScreen::~DomesticGovernorsScreen() {
    if (g_governors == this)
        g_governors = nullptr;
}

// Without a galaxy each slot reads as free, so callers see an empty order and need no test of
// their own.
uint16_t DomesticGovernorsScreen::Entry(int32_t index) const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QueryImprovementListEntry(governor_, index) : kFreeImprovementEntry;
}

// Writes at once into the galaxy's list for the selected governor and ignores an index outside 0
// to 199. Marking the governor as changed is a separate step, done by MarkChanged.
void DomesticGovernorsScreen::SetEntry(int32_t index, uint16_t type) {
    if (classGalaxy* galaxy = QueryGalaxy(); galaxy && index >= 0 && index < kOrderLength) {
        PlayerChange change;
        galaxy->SetImprovementListEntry(governor_, index, type);
    }
}

// The range test keeps the index inside changed_, whose slots 1 to 4 belong to the governors. Slot
// 0 belongs to none of them.
void DomesticGovernorsScreen::MarkChanged() {
    if (governor_ > 0 && governor_ < 5)
        changed_[governor_] = 1;
}

// ApplyGovernors ends by hiding the page, so MWin::Show has to come last. The upper list returns
// to its top, while the governor, the mode and the lower scroll stay as they were.
void DomesticGovernorsScreen::Show() {
    // Edits of the last showing reach the colonies before their marks are cleared.
    ApplyGovernors();
    upperScroll_ = 0;
    changed_[0] = 1;
    for (int g = 1; g < 5; ++g)
        changed_[g] = 0;
    Refresh();
    MWin::Show();
}

// Walks the player's colonies and asks each one under a marked governor for its next project. A
// colony with no current project takes it whatever the options say; one already building an
// ordinary improvement switches only when govOverridesProject is set. With only governor 2 marked,
// colonies whose build list is 1, 3 or 4 are passed over.
void DomesticGovernorsScreen::ApplyGovernors() {
    classGalaxy* galaxy = QueryGalaxy();
    bool changedAny = false;
    if (galaxy) {
        PlayerChange change;
        const int overrides = QueryGameOptions().govOverridesProject;
        for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
            classColony* colony = galaxy->QueryColony(slot);
            if (!colony || colony->QueryOwner() != 0)
                continue;
            // The build list number doubles as the governor number. Values outside 1 to 4 mean
            // none of the four governors, and rejecting them first also keeps the changed_ lookup
            // in bounds.
            const int32_t governor = colony->QueryBuildList();
            if (governor <= 0 || governor >= 5 || !changed_[governor])
                continue;
            // Null here means the colony's project id names no improvement; the else branch below
            // then fills the gap without asking for the override option.
            const classImprovementType* current = galaxy->QueryImprovement(colony->QuerySocialProject());
            if (current) {
                if (current->kind != kImprovementNormal)
                    continue; // achievements, wonders and trade goods are never replaced
                // A result of -1 means the order offers this colony nothing, so the current
                // project stays.
                const int32_t next = colony->FindNextSocialProject();
                if (next == -1 || !overrides)
                    continue;
                // Setting the same project again is skipped, so changedAny reports real
                // replacements and the planet list is not redrawn for nothing.
                if (next != colony->QuerySocialProject()) {
                    colony->SetSocialProject(next);
                    changedAny = true;
                }
            } else if (const int32_t next = colony->FindNextSocialProject(); next != -1) {
                colony->SetSocialProject(next);
            }
        }
    }
    // Runs even without a galaxy, so marks never outlive a call. Slot 0 stays at 1, but the loop
    // above rejects governor 0 before it could read that slot.
    changed_[0] = 1;
    for (int g = 1; g < 5; ++g)
        changed_[g] = 0;
    if (changedAny)
        if (classGameScreen* screen = QueryGameScreen())
            if (MWin* list = screen->QueryControl(GameScreenKey::kPlanetListWin); list && !list->QueryHidden())
                screen->Refresh();
    // Applying also takes the page off the screen; Show makes it visible again afterwards.
    Hide(0);
}

// Works in two passes: the first flags the improvements named in the governor's order, the second
// walks the improvement types by id and either counts a flagged one or offers it as a candidate.
// lowerCount_ therefore counts different improvements and not slots: an order of 5, 9, 5 gives 2.
void DomesticGovernorsScreen::BuildSocialCandidates() {
    socialCandidates_.clear();
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = QueryDomesticPlayer();
    lowerCount_ = 0;
    if (!galaxy || !player)
        return;
    // One flag for each type id plus a spare; a negative count is treated as 0. An entry beyond
    // the flags is skipped, so with 60 types an entry of 75 cannot write outside the vector.
    std::vector<bool> inOrder(size_t(std::max(galaxy->QueryImprovementTypeCount(), 0)) + 1, false);
    for (int32_t i = 0; i < kOrderLength; ++i) {
        const uint16_t entry = Entry(i);
        if (!IsFree(entry) && entry < inOrder.size())
            inOrder[entry] = true;
    }
    for (int32_t id = 0; id < galaxy->QueryImprovementTypeCount(); ++id) {
        const classImprovementType* type = galaxy->QueryImprovement(id);
        if (!type)
            continue;
        // Tested before the candidate limit, so lowerCount_ stays complete even after the
        // candidate list has filled up.
        if (inOrder[size_t(id)]) {
            ++lowerCount_;
            continue;
        }
        // A candidate must be of the normal kind and have its required technology known to the
        // player, and the list stops growing at 200.
        if (int32_t(socialCandidates_.size()) < kCandidates && type->kind == kImprovementNormal &&
            player->HasTech(type->QueryTechRequirement()))
            socialCandidates_.push_back(id);
    }
    upperCount_ = static_cast<int32_t>(socialCandidates_.size());
}

// Follows the galaxy's chain of ship types and keeps the designs the player has the technology
// for, leaving out the one named "Decoration". Both lists show this same vector.
void DomesticGovernorsScreen::BuildShipCandidates() {
    shipCandidates_.clear();
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = QueryDomesticPlayer();
    if (galaxy && player)
        for (const classShipType* ship = galaxy->QueryFirstShipType();
             ship && int32_t(shipCandidates_.size()) < kCandidates; ship = ship->QueryNext())
            if (player->HasTech(ship->QueryTechRequirement()) && std::strcmp(ship->QueryName(), "Decoration") != 0)
                shipCandidates_.push_back(ship);
    // The extra row at the end is the BuildNothing row. With 7 designs the count is 8, and index 7
    // stands for building nothing.
    upperCount_ = lowerCount_ = static_cast<int32_t>(shipCandidates_.size()) + 1;
}

// The index one past the last design is still a row. With 3 designs, 0 to 2 give a design, 3 gives
// null with inside true, and 4 gives null with inside false.
const classShipType* DomesticGovernorsScreen::RowDesign(int32_t index, bool* inside) const {
    *inside = index >= 0 && index <= int32_t(shipCandidates_.size());
    return index >= 0 && index < int32_t(shipCandidates_.size()) ? shipCandidates_[size_t(index)] : nullptr;
}

// Redraws the page from its members in an order that matters: blank the rows, clamp the scrolls,
// rebuild the candidates, write the texts, then check the selections against those texts and set
// highlights and buttons. Without a player or a galaxy it returns at once and leaves the controls
// as they were.
void DomesticGovernorsScreen::Refresh() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!QueryDomesticPlayer() || !galaxy)
        return;
    // The fill loops below leave rows past the end of a list untouched, so old texts must go
    // first. An id of -1 marks a row with no improvement, which is the state of each upper row in
    // military mode.
    for (int i = 0; i < kUpperRows; ++i) {
        SetText(static_cast<uint16_t>(kKeyFirstUpper + i), "");
        upperIds_[i] = -1;
    }
    for (int i = 0; i < kLowerRows; ++i) {
        SetText(static_cast<uint16_t>(kKeyFirstLower + i), "");
        SetText(static_cast<uint16_t>(kKeyFirstNumber + i), "");
    }
    upperScroll_ = std::clamp(upperScroll_, 0, kCandidates);
    // The lower limit is 200 - 19 = 181, where the last visible row shows slot index 199.
    lowerScroll_ = std::clamp(lowerScroll_, 0, kOrderLength - kLowerRows);
    for (int g = 1; g < 5; ++g)
        SetText(static_cast<uint16_t>(kKeyFirstGovernor + g - 1), galaxy->QueryGovernorName(g));
    const bool social = mode_ == kSocial;
    for (uint16_t key :
         {kKeyPriorityUp, kKeyPriorityDown, kKeyPriorityTitle, uint16_t(kKeyFirstGovernor),
          uint16_t(kKeyFirstGovernor + 1), uint16_t(kKeyFirstGovernor + 2), uint16_t(kKeyFirstGovernor + 3)})
        ShowControl(key, social ? 1 : 0);
    ShowControl(kKeySwap, social ? 0 : 1);
    ShowPicture(social ? kGovernorPicture : kSwapPicture);
    if (social) {
        // Must precede the row loops: it fills the vector they read and the counts that decide the
        // scroll buttons at the end.
        BuildSocialCandidates();
        SetButtonLabel(kKeyMode, QueryUIString(kBook, "Military"), "ArialLtBlue14", 0, 3);
        SetText(kKeyUpperTitle, QueryUIString(kBook, "SocialProjects"));
        SetText(kKeyLowerTitle, QueryUIString(kBook, "BuildOrder"));
        SetText(kKeyGovernorTitle, QueryUIString(kBook, "PleasePick"));
        // Order edits take effect in the list as they are made, so the apply button belongs to the
        // military mode alone.
        ShowControl(kKeyApply, 0);
        for (int g = 1; g < 5; ++g)
            SetFilled(static_cast<uint16_t>(kKeyFirstGovernor + g - 1), g == governor_, kSelectedColour);
        // Row i shows candidate upperScroll_ + i, so with a scroll of 3, row 2 shows candidate 5.
        // The id is kept in upperIds_ for the second click on that row.
        for (int i = 0; i < kUpperRows; ++i) {
            const int32_t index = upperScroll_ + i;
            if (index >= upperCount_)
                break;
            const classImprovementType* type = galaxy->QueryImprovement(socialCandidates_[size_t(index)]);
            upperIds_[i] = socialCandidates_[size_t(index)];
            SetText(static_cast<uint16_t>(kKeyFirstUpper + i), type ? type->QueryName() : "");
        }
        // Numbers appear on all 19 rows, filled or not, and count from 1: with a scroll of 4 the
        // first row reads "5.". A name is written only where the slot holds a known improvement.
        for (int i = 0; i < kLowerRows; ++i) {
            const int32_t index = lowerScroll_ + i;
            char number[16];
            std::snprintf(number, sizeof number, "%ld.   ", static_cast<long>(index + 1));
            SetText(static_cast<uint16_t>(kKeyFirstNumber + i), number);
            const uint16_t entry = Entry(index);
            if (const classImprovementType* type = IsFree(entry) ? nullptr : galaxy->QueryImprovement(entry))
                SetText(static_cast<uint16_t>(kKeyFirstLower + i), type->QueryName());
        }
    } else {
        BuildShipCandidates();
        SetButtonLabel(kKeyMode, QueryUIString(kBook, "Social"), "ArialLtBlue14", 0, 3);
        SetText(kKeyUpperTitle, QueryUIString(kBook, "PlanetsBuilding"));
        SetText(kKeyLowerTitle, QueryUIString(kBook, "ShouldNowBuild"));
        SetText(kKeyGovernorTitle, QueryUIString(kBook, "MilitarySwap"));
        // Shared by both lists. A row past the BuildNothing row gets no text here and keeps the
        // blank set at the top of Refresh.
        auto fill = [&](uint16_t firstKey, int rows, int32_t scroll) {
            for (int i = 0; i < rows; ++i) {
                bool inside = false;
                const classShipType* design = RowDesign(scroll + i, &inside);
                if (design)
                    SetText(static_cast<uint16_t>(firstKey + i), design->QueryName());
                else if (inside)
                    SetText(static_cast<uint16_t>(firstKey + i), QueryUIString("GameScrStrings", "BuildNothing"));
            }
        };
        fill(kKeyFirstUpper, kUpperRows, upperScroll_);
        fill(kKeyFirstLower, kLowerRows, lowerScroll_);
    }
    // A selection is a row position, not an item, so it has to be checked after the texts are
    // written; one on a blank row is dropped. The bounds test comes before QueryText, which would
    // otherwise be asked for a key that is not a row.
    if (upperSelection_ != kNone &&
        (upperSelection_ >= kUpperRows || !QueryText(static_cast<uint16_t>(kKeyFirstUpper + upperSelection_))[0]))
        upperSelection_ = kNone;
    if (lowerSelection_ != kNone &&
        (lowerSelection_ >= kLowerRows || !QueryText(static_cast<uint16_t>(kKeyFirstLower + lowerSelection_))[0]))
        lowerSelection_ = kNone;
    if (!social) {
        bool a = false, b = false;
        // Both lists share one vector, so comparing pointers is enough. Two BuildNothing rows are
        // both null, count as the same choice and keep the apply button hidden.
        const classShipType* upper = upperSelection_ == kNone ? nullptr : RowDesign(upperScroll_ + upperSelection_, &a);
        const classShipType* lower = lowerSelection_ == kNone ? nullptr : RowDesign(lowerScroll_ + lowerSelection_, &b);
        ShowControl(kKeyApply, upperSelection_ != kNone && lowerSelection_ != kNone && upper != lower ? 1 : 0);
    }
    for (int i = 0; i < kUpperRows; ++i)
        SetFilled(static_cast<uint16_t>(kKeyFirstUpper + i), i == upperSelection_, kSelectedColour);
    for (int i = 0; i < kLowerRows; ++i) {
        SetFilled(static_cast<uint16_t>(kKeyFirstLower + i), i == lowerSelection_, kSelectedColour);
        SetFilled(static_cast<uint16_t>(kKeyFirstNumber + i), i == lowerSelection_, kSelectedColour);
    }
    ShowControl(kKeyUpperUp, upperScroll_ > 0);
    ShowControl(kKeyLowerUp, lowerScroll_ > 0);
    // The down button shows while at least one row lies below the visible ones: 11 upper rows at
    // scroll 0 give 11 >= 11, and at scroll 1 they give 10, which hides it.
    ShowControl(kKeyUpperDown, upperCount_ - upperScroll_ >= kUpperRows + 1);
    ShowControl(kKeyLowerDown, lowerCount_ - lowerScroll_ >= kLowerRows + 1);
    UpdateFields();
}

// After a failed load picture_ is empty and the frame hidden. An empty picture_ matches no path,
// so the next Refresh tries the file again.
void DomesticGovernorsScreen::ShowPicture(const char* path) {
    MWin* frame = QueryControl(kKeyPicture);
    // The file is read only when the mode changes it.
    if (!frame || picture_ == path)
        return;
    picture_ = frame->SetBitmap(path) == ERRORSTATUS_OK ? path : "";
    if (picture_.empty())
        frame->Hide(0);
    else
        frame->Show();
}

// Nothing needs saving on the switch, as edits are already in the former governor's order and its
// mark is kept. Row selections carry over unless the new order leaves that row blank.
void DomesticGovernorsScreen::SelectGovernor(int governor) {
    if (governor < 1 || governor > 4)
        return;
    governor_ = governor;
    Refresh();
}

// A value other than kMilitary selects the social mode. Scrolls return to 0 because the two modes
// list different things.
void DomesticGovernorsScreen::SetMode(int mode) {
    mode_ = mode == kMilitary ? kMilitary : kSocial;
    upperScroll_ = lowerScroll_ = 0;
    Refresh();
}

// A click on a blank row selects it only until Refresh drops it again, so an empty row never gets
// a second click.
void DomesticGovernorsScreen::ClickUpperRow(int row) {
    if (row < 0 || row >= kUpperRows)
        return;
    if (upperSelection_ != row) {
        upperSelection_ = static_cast<uint16_t>(row);
    } else {
        // Military rows carry no improvement: their second click fills no entry but still marks
        // the governor changed, so the next apply sets its colonies' projects again.
        const bool military = mode_ != kSocial;
        if (military || upperIds_[row] >= 0) {
            // The improvement goes into the first free slot: with slots 0 to 4 filled it lands in
            // slot 5. A full order takes nothing and sets no mark, and the selection is cleared
            // all the same.
            for (int32_t i = 0; i < kOrderLength; ++i)
                if (IsFree(Entry(i))) {
                    if (!military)
                        SetEntry(i, static_cast<uint16_t>(upperIds_[row]));
                    MarkChanged();
                    break;
                }
        }
        upperSelection_ = kNone;
    }
    Refresh();
}

// The second click removes an entry only in social mode; in military mode it just clears the
// selection.
void DomesticGovernorsScreen::ClickLowerRow(int row) {
    if (row < 0 || row >= kLowerRows)
        return;
    if (lowerSelection_ != row) {
        lowerSelection_ = static_cast<uint16_t>(row);
    } else {
        if (mode_ == kSocial) {
            const int32_t index = lowerScroll_ + row;
            if (index < kOrderLength) {
                // Closes the gap by moving each later entry up one slot. Removing index 3 copies 4
                // to 3, 5 to 4 and so on up to 199 to 198, and the last slot then becomes free.
                for (int32_t i = index; i + 1 < kOrderLength; ++i)
                    SetEntry(i, Entry(i + 1));
                SetEntry(kOrderLength - 1, kFreeImprovementEntry);
            }
        }
        lowerSelection_ = kNone;
    }
    Refresh();
}

// Swaps the selected entry with its neighbour; a negative direction means up, and other values
// mean down.
void DomesticGovernorsScreen::MovePriority(int direction) {
    if (mode_ != kSocial || lowerSelection_ == kNone)
        return;
    const int32_t index = lowerScroll_ + lowerSelection_;
    const int32_t other = index + (direction < 0 ? -1 : 1);
    // An upward move stops at the first visible row, even when the list is scrolled. That also
    // keeps the unsigned selection from dropping below 0 and wrapping around.
    if ((direction < 0 && lowerSelection_ == 0) || other < 0 || other >= kOrderLength)
        return;
    // Both entries are read before either is written, or the first write would lose one of them.
    const uint16_t a = Entry(index), b = Entry(other);
    SetEntry(index, b);
    SetEntry(other, a);
    MarkChanged();
    // The selection follows the moved entry, so pressing the button again moves the same
    // improvement further.
    lowerSelection_ = static_cast<uint16_t>(lowerSelection_ + (direction < 0 ? -1 : 1));
    // A selection moved below the visible rows scrolls the list with it.
    if (lowerSelection_ >= kLowerRows) {
        // From the last row, 18, a move down gives 19: the scroll grows by 19 - 18 = 1 and the
        // selection returns to 18, still on the moved entry.
        lowerScroll_ += lowerSelection_ - (kLowerRows - 1);
        lowerSelection_ = kLowerRows - 1;
    }
    Refresh();
}

// Moves one row at a time; only the sign of step counts. Downward it stops once the remaining rows
// fit: 15 candidates stop at scroll 5, since 15 - 5 is not above 10. The selected row stays put
// and so comes to stand for another item.
void DomesticGovernorsScreen::ScrollUpper(int step) {
    if (step < 0 && upperScroll_ > 0)
        --upperScroll_;
    else if (step > 0 && upperScroll_ < kCandidates - 1 && upperCount_ - upperScroll_ > kUpperRows)
        ++upperScroll_;
    Refresh();
}

// The downward limit comes from the order's full length and not from how many slots are filled, so
// empty slots can be scrolled into view.
void DomesticGovernorsScreen::ScrollLower(int step) {
    if (step < 0 && lowerScroll_ > 0)
        --lowerScroll_;
    else if (step > 0 && lowerScroll_ < kOrderLength - kLowerRows)
        ++lowerScroll_;
    Refresh();
}

// Takes the upper row as the design to replace and the lower row as the new one, then visits each
// of the player's colonies. Does nothing outside the military mode or while either list has no
// selection.
void DomesticGovernorsScreen::ApplyMilitarySwap() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || mode_ != kMilitary || upperSelection_ == kNone || lowerSelection_ == kNone)
        return;
    bool upperInside = false, lowerInside = false;
    const classShipType* from = RowDesign(upperScroll_ + upperSelection_, &upperInside);
    const classShipType* to = RowDesign(lowerScroll_ + lowerSelection_, &lowerInside);
    // Null alone cannot tell the BuildNothing row from a row past the list, so the inside flags
    // decide. A stale row clears both selections and changes no colony.
    if (!upperInside || !lowerInside) {
        upperSelection_ = lowerSelection_ = kNone;
        Refresh();
        return;
    }
    {
        // The enclosing block ends this object before the screens below are refreshed.
        PlayerChange change;
        for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
            classColony* colony = galaxy->QueryColony(slot);
            if (!colony || colony->QueryOwner() != 0)
                continue;
            // With a design chosen, a colony matches if its project carries either the design's
            // name or its record name. The BuildNothing row, a null design, matches colonies with
            // no military project.
            const bool matches = from
                                     ? std::strcmp(colony->QueryMilitaryProjectName(), from->QueryName()) == 0 ||
                                           std::strcmp(colony->QueryMilitaryProjectName(), from->QueryRecordName()) == 0
                                     : !colony->HasMilitaryProject();
            if (!matches)
                continue;
            // The colony refuses a design it cannot build there and keeps its own.
            if (to)
                colony->SetMilitaryProject(to->QueryName(), 0);
        }
    }
    if (classGameScreen* screen = QueryGameScreen())
        if (MWin* list = screen->QueryControl(GameScreenKey::kPlanetListWin); list && !list->QueryHidden())
            screen->Refresh();
    // With no selections left, Refresh hides the apply button until a new pair is picked.
    upperSelection_ = lowerSelection_ = kNone;
    Refresh();
}

// Offers the message to the child fields first, then to the focus and arrow handling, and acts
// only on what both leave. The low 16 bits carry the control's key, and a nonzero result tells the
// caller that the message was used.
uint32_t DomesticGovernorsScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (uint32_t used = OfferToFields(&message, &value, &value2))
        return used;
    int handled = 0;
    const uint32_t result = HandleFocusAndArrows(message, value, value2, &handled);
    if (handled)
        return result;
    const uint16_t code = MessageCode(message);
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (code) {
    case kEventActivated:
        switch (key) {
        case kKeyUpperUp:
        case kKeyUpperDown:
            ScrollUpper(key == kKeyUpperUp ? -1 : 1);
            return 1;
        case kKeyLowerUp:
        case kKeyLowerDown:
            ScrollLower(key == kKeyLowerUp ? -1 : 1);
            return 1;
        case kKeyPriorityUp:
        case kKeyPriorityDown:
            MovePriority(key == kKeyPriorityUp ? -1 : 1);
            return 1;
        case kKeyMode:
            SetMode(mode_ == kSocial ? kMilitary : kSocial);
            return 1;
        case kKeyApply:
            ApplyMilitarySwap();
            return 1;
        default:
            return 0;
        }
    case kEventControlClicked:
        // Key ranges become 0-based rows: key 15 is lower row 15 - 13 = 2, and key 38 is governor
        // 38 - 36 + 1 = 3. The number column has no range here, so a click on it changes nothing.
        if (key >= kKeyFirstUpper && key < kKeyFirstUpper + kUpperRows)
            ClickUpperRow(key - kKeyFirstUpper);
        else if (key >= kKeyFirstLower && key < kKeyFirstLower + kLowerRows)
            ClickLowerRow(key - kKeyFirstLower);
        else if (key >= kKeyFirstGovernor && key < kKeyFirstGovernor + 4)
            SelectGovernor(key - kKeyFirstGovernor + 1);
        return 1;
    case kEventFieldChanged:
        if (MWin* control = QueryControl(key))
            current_ = control;
        Refresh();
        return 1;
    default:
        return 0;
    }
}
