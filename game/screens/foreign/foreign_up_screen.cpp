/*
 * Shows the council's laws in force, each empire's share of the influence as a pie chart with
 * names and percentages, and a way for a member to leave. The constructor builds the controls and
 * binds them to the screen's text buffers, but the laws and shares are filled when Show calls
 * Refresh. Refresh writes the laws, then the distribution, then the quick bar, whose UpdateFields
 * brings the buffers to the controls and so has to come last. Messages reach HandleMessage through
 * Callback; choosing a race refreshes just the quick bar and the membership texts.
 */
#include "game/screens/foreign/foreign_up_screen.h"

#include <vector>

#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/shell/shell.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/screens/foreign/foreign_policy_screen.h"
#include "game/screens/widgets/pie_chart.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using U = ForeignUPScreen;
// Set once the constructor is done and cleared by the destructor if it still points to that
// screen.
ForeignUPScreen* g_screen = nullptr;

// The laws that name a planet by its index, and the two that name an empire by its flag.
constexpr int32_t kLawAid = 6, kLawGovernment = 18, kLawSanctions = 31;
// For these kinds the law's parameter is a planet index to look up, not a number to print.
bool NamesPlanet(int32_t kind) {
    return kind == 13 || kind == 20 || kind == 21;
}

std::vector<MWinFieldDef> BuildTable() {
    std::vector<MWinFieldDef> t;
    const uint32_t left = kFieldAddress | kFieldAlignLeft;
    t.push_back(FieldRow(kFieldButton, "LeaveUPBtn", U::kKeyLeave));
    // The formatted texts are given one character less than their buffers, which leaves room for
    // the terminating null.
    t.push_back(
        FieldRow(kFieldFormattedText, "EnforcedLawsBox", U::kKeyLaws, "", kFieldAddress, 0, 0, U::kLawsSize - 1));
    t.push_back(FieldRow(kFieldFormattedText, "UPInfoBox", U::kKeyInfo, "", kFieldAddress, 0, 0, U::kInfoSize - 1));
    t.push_back(
        FieldRow(kFieldFormattedText, "LeaveUPBox", U::kKeyLeaveBox, "", kFieldAddress, 0, 0, U::kInfoSize - 1));
    t.push_back(FieldRow(kFieldLabel, "VoteDistributionTitle", U::kKeyVoteTitle, "", left, 0, 0, U::kSlotTextSize));
    t.push_back(FieldRow(kFieldLabel, "EnforcedLawsTitle", U::kKeyLawsTitle, "", left, 0, 0, U::kSlotTextSize));
    t.push_back(FieldRow(kFieldLabel, "NoLawsTitle", U::kKeyNoLaws, "", left, 0, 0, U::kSlotTextSize));
    // Names and shares take kSlots consecutive keys each, matched by position: slot i uses
    // kKeyFirstName + i and kKeyFirstShare + i.
    for (int i = 0; i < U::kSlots; ++i)
        t.push_back(FieldRow(kFieldLabel, FormatText("RaceSlotTitle%02d", {i}).c_str(),
                             static_cast<uint16_t>(U::kKeyFirstName + i), "", left, 0, 0, U::kSlotTextSize));
    for (int i = 0; i < U::kSlots; ++i)
        t.push_back(FieldRow(kFieldLabel, FormatText("RaceSlotValue%02d", {i}).c_str(),
                             static_cast<uint16_t>(U::kKeyFirstShare + i), "", left, 0, 0, U::kSlotTextSize));
    for (uint16_t base : {U::kKeyQuickBar, U::kKeyMarker})
        for (int p = 0; p < ForeignPolicyScreen::kShownRaces; ++p) {
            t.push_back(FieldRow(kFieldGroup, FormatText("QuickBar%02d", {p + 1}).c_str(),
                                 static_cast<uint16_t>(base + p), "Frame", kFieldParent));
            t.push_back(FieldRow(kFieldEndNested, "", 0));
        }
    // The first entry has to spell out std::pair: the list's type is deduced from it, and the bare
    // braces after it give none.
    for (const auto& [graphic, key] : {std::pair<const char*, uint16_t>{"PieChart", U::kKeyPie},
                                       {"PieOverlay", U::kKeyPieOverlay},
                                       {"Background", U::kKeyBackground}}) {
        t.push_back(FieldRow(kFieldGroup, graphic, key, "Frame", kFieldParent));
        t.push_back(FieldRow(kFieldEndNested, "", 0));
    }
    t.push_back(FieldRow(kFieldEnd, "", 0));
    return t;
}

const std::vector<MWinFieldDef>& Table() {
    static const std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

// Empire 0 is the player. The result is null without a galaxy or without that civilization, so
// callers must check.
classCivilization* Player() {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(0) : nullptr;
}

// The name of the first major empire the law names, "" when it names none that exists.
const char* FlaggedEmpire(const UPResolution& law) {
    // The lowest index wins: with flags on 1 and 4 the name of empire 1 is returned. A flagged
    // empire that does not exist is passed over and the search goes on.
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t c = 0; galaxy && c < 6; ++c)
        if (law.empireFlag[c])
            if (const classCivilization* civ = galaxy->FindCivilization(c))
                return civ->QueryName();
    return "";
}

// An unknown planet gives an empty string, so the formatting in LawLine gets no null pointer.
const char* PlanetName(int32_t index) {
    classGalaxy* galaxy = QueryGalaxy();
    const classPlanet* planet = galaxy ? galaxy->QueryPlanet(index) : nullptr;
    return planet ? planet->QueryName() : "";
}

bool Counted(const classCivilization* civ) {
    return civ && !civ->QueryEliminated();
}

// The accumulated influence points, which the council's next meeting weighs (not the last
// month's gain).
unsigned long Points(const classCivilization* civ) {
    // A total below zero counts as 0; cast to unsigned as it is, it would turn into a huge share.
    return civ->QueryInfluenceTotal() > 0 ? static_cast<unsigned long>(civ->QueryInfluenceTotal()) : 0;
}

} // namespace

ForeignUPScreen* QueryForeignUPScreen() {
    return g_screen;
}

MWin* CreateForeignUPScreen(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                            const int16_t* states, MWinFieldDef*, int16_t*) {
    auto* screen = new ForeignUPScreen(parent, sprites, book, states);
    screen->SetID(id);
    return screen;
}

// Controls must be built before they are bound, styled or given the pie, so Build comes first.
ForeignUPScreen::ForeignUPScreen(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states)
    : ForeignSubScreen(parent, sprites, book, states, "Foreign policy") {
    SetMessageCallback(Callback);
    Build(Table().data(), nullptr, kLayout, "VerdanaLtBlue12B", "Foreign UP Screen");
    SafeStrNCpy(laws_, "\n", kLawsSize);
    SafeStrNCpy(leaveText_, QueryUIString(kBook, "LeaveTitle"), kInfoSize);
    SafeStrNCpy(voteTitle_, QueryUIString(kBook, "VoteDistribution"), kSlotTextSize);
    SafeStrNCpy(lawsTitle_, QueryUIString(kBook, "EnforcedLawsTitle"), kSlotTextSize);
    if (HaveControls()) {
        // The fields are bound to the member buffers, so later code just rewrites the buffers and
        // calls UpdateFields; it need not bind again.
        fields_.BindField(kKeyLaws, laws_, &group_);
        fields_.BindField(kKeyInfo, info_, &group_);
        fields_.BindField(kKeyLeaveBox, leaveText_, &group_);
        fields_.BindField(kKeyVoteTitle, voteTitle_, &group_);
        fields_.BindField(kKeyLawsTitle, lawsTitle_, &group_);
        for (int i = 0; i < kSlots; ++i) {
            fields_.BindField(static_cast<uint16_t>(kKeyFirstName + i), names_[i], &group_);
            fields_.BindField(static_cast<uint16_t>(kKeyFirstShare + i), shares_[i], &group_);
        }
    }
    // The casts here and below give null when the control is missing or of another type, and its
    // styling is then skipped.
    if (auto* leave = dynamic_cast<MWinButton*>(QueryControl(kKeyLeave))) {
        leave->SetFontByName("ArialLtBlue14");
        leave->SetTextOffsets(0, 3);
        leave->SetText(QueryUIString(kBook, "Leave"));
    }
    const struct {
        uint16_t key;
        const char* font;
    } boxes[] = {{kKeyLaws, "VerdanaOrange12B"}, {kKeyInfo, "VerdanaLtBlue12B"}, {kKeyLeaveBox, "VerdanaOrange12B"}};
    for (const auto& b : boxes)
        if (auto* box = dynamic_cast<FTDisplayWindow*>(QueryControl(b.key))) {
            box->SetDefaultColour("DARK_GREEN");
            box->SetDefaultFont(b.font);
            box->SetTextMargins(6, 6);
        }
    for (uint16_t key : {kKeyVoteTitle, kKeyLawsTitle})
        if (MWin* title = QueryControl(key))
            title->SetFontByName("VerdanaOrange12B");
    SetUpPie();
    g_screen = this;
}

ForeignUPScreen::~ForeignUPScreen() {
    if (g_screen == this)
        g_screen = nullptr;
}

// Leaves pie_ null when the layout has no frame for it; BuildDistribution checks before each use.
void ForeignUPScreen::SetUpPie() {
    MWin* frame = QueryControl(kKeyPie);
    if (!frame)
        return;
    pie_ = new classPieChart(frame, QueryMainCanvas(), QueryUISpriteManager());
    // Half the frame's width plus one: a frame 100 wide gives a radius of 51.
    pie_->SetRadius(frame->QueryWidth() / 2 + 1);
    pie_->Show();
}

void ForeignUPScreen::Show() {
    Refresh();
    MWin::Show();
}

void ForeignUPScreen::Refresh() {
    BuildLawsText();
    BuildDistribution();
    RefreshQuickBar();
}

// Returns an empty string for a kind out of range, a law not in force or a missing galaxy, which
// BuildLawsText takes as nothing to list.
std::string ForeignUPScreen::LawLine(int32_t kind) {
    classGalaxy* galaxy = QueryGalaxy();
    const UPResolution* law = galaxy && kind >= kFirstLaw && kind <= kLastLaw ? galaxy->QueryLaw(kind) : nullptr;
    if (!law || !law->inForce)
        return "";
    // Kind 18 looks up "Description18". The text found serves as a format string, so its
    // placeholders must fit the values passed for that kind below, in number, type and order.
    const std::string key = FormatText("Description%lu", {static_cast<unsigned long>(kind)});
    const char* text = QueryUIString("UPLaws", key.c_str());
    // The parameter and the year are signed in the law; anything below zero becomes 0 before the
    // unsigned conversion.
    const unsigned long value = law->parameter > 0 ? static_cast<unsigned long>(law->parameter) : 0;
    const unsigned long year = law->expiryYear > 0 ? static_cast<unsigned long>(law->expiryYear) : 0;
    std::string line;
    // This text takes the year itself, ahead of the empire's name, so it returns before the common
    // year prefix is added.
    if (kind == kLawAid)
        return FormatText(text, {year, FlaggedEmpire(*law)});
    // Picks the arguments by kind. Planets and governments use the raw parameter as an index,
    // sanctions take the empire and then the value, and for the rest a value of 0 means the text
    // is used as it stands, without formatting.
    if (NamesPlanet(kind))
        line = FormatText(text, {PlanetName(law->parameter)});
    else if (kind == kLawGovernment)
        line = FormatText(text, {galaxy->QueryGovernmentName(law->parameter)});
    else if (kind == kLawSanctions)
        line = FormatText(text, {FlaggedEmpire(*law), value});
    else if (value == 0)
        line = text;
    else
        line = FormatText(text, {value});
    // Year 0 means there is no end date to show. Otherwise the line becomes the "EffectiveThrough"
    // text, the year, a comma and the law.
    if (year == 0)
        return line;
    return FormatText("%s %lu, %s", {QueryUIString(kBook, "EffectiveThrough"), year, line});
}

void ForeignUPScreen::BuildLawsText() {
    // The loop only appends, so the previous text has to be cleared first; with no law in force
    // the box stays empty.
    laws_[0] = '\0';
    for (int32_t kind = kFirstLaw; kind <= kLastLaw; ++kind) {
        const std::string line = LawLine(kind);
        if (line.empty())
            continue;
        // Each piece is appended within the text's size, so many long laws are cut, never overrun.
        StrNCatSafe(laws_, " -", kLawsSize);
        StrNCatSafe(laws_, line.c_str(), kLawsSize);
        StrNCatSafe(laws_, " \n \n ", kLawsSize);
    }
}

// Chooses the empires to show, sums their points, then fills names, percentages and slices by
// slot. slots_ keeps the empire behind each slot, or -1 for an unused one.
void ForeignUPScreen::BuildDistribution() {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = Player();
    int count = 0;
    for (int32_t& slot : slots_)
        slot = -1;
    if (galaxy && player) {
        // A member takes slot 0 directly, and the loop then starts at 1 so that it is not listed
        // twice. Outside the council the loop starts at 0 and the player goes through the same
        // test as the others.
        const bool member = player->QueryUPMember() != 0;
        if (member)
            slots_[count++] = 0;
        for (int32_t c = member ? 1 : 0; c < 6 && count < kSlots; ++c) {
            const classCivilization* civ = galaxy->FindCivilization(c);
            // The player's relation to itself is 5, so outside the council it counts itself as met.
            if (Counted(civ) && player->QueryRelation(c) != 0)
                slots_[count++] = c;
        }
    }
    // The points are summed and scaled in 64 bits: a hundred times a large influence overflows 32.
    uint64_t total = 0;
    // Slots below count hold empires found to exist above, so the lookups here and in the next
    // loop need no null check.
    for (int i = 0; i < count; ++i)
        total += Points(galaxy->FindCivilization(slots_[i]));
    if (pie_)
        pie_->SetSliceCount(count);
    for (int i = 0; i < kSlots; ++i) {
        const uint16_t nameKey = static_cast<uint16_t>(kKeyFirstName + i),
                       shareKey = static_cast<uint16_t>(kKeyFirstShare + i);
        // Clears slots not in use, or a name from an earlier, longer list would stay on the page.
        if (i >= count) {
            names_[i][0] = shares_[i][0] = '\0';
            continue;
        }
        const classCivilization* civ = galaxy->FindCivilization(slots_[i]);
        const uint64_t points = Points(civ);
        SafeStrNCpy(names_[i], civ->QueryName(), kSlotTextSize);
        // Whole-number division rounds down, so the shares may add up to less than 100: three
        // empires with 100 points each show 33%. A total of 0 shows 0% for each instead of
        // dividing by zero.
        FormatText(shares_[i], kSlotTextSize, "%lu%%", {static_cast<unsigned long>(total ? points * 100 / total : 0)});
        if (pie_) {
            pie_->SetSliceColour(i, civ->QueryColour(1));
            pie_->SetSliceEdgeColour(i, civ->QueryColour(2));
            pie_->SetSliceSideColour(i, civ->QueryColour(2));
            // The chart takes a signed 32-bit value, so larger points are capped at its maximum;
            // the percentage above uses the uncapped number.
            pie_->SetSliceValue(i, static_cast<int32_t>(points > 0x7FFFFFFF ? 0x7FFFFFFF : points));
        }
        // Each race has a font of its own, with a two-digit number: race 3 uses "Verdana03Race11"
        // for both its name and its share.
        const std::string font = FormatText("Verdana%02luRace11", {static_cast<unsigned long>(slots_[i])});
        for (uint16_t key : {nameKey, shareKey})
            if (MWin* label = QueryControl(key))
                label->SetFontByName(font.c_str());
    }
    if (pie_)
        pie_->InvalidateAll(0);
}

// Also called on its own from HandleMessage, so it ends with UpdateFields itself.
void ForeignUPScreen::RefreshQuickBar() {
    ShowQuickBar(kKeyQuickBar, kKeyMarker);
    const classCivilization* player = Player();
    // Without a player this is false, which hides the button and its box and picks the text for
    // those outside the council.
    const bool member = player && player->QueryUPMember();
    ShowControl(kKeyLeave, member);
    ShowControl(kKeyLeaveBox, member);
    SafeStrNCpy(info_, QueryUIString(kBook, member ? "UPDescription_Normal" : "UPDescription_NotInUP"), kInfoSize);
    UpdateFields();
}

uint32_t ForeignUPScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<ForeignUPScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t ForeignUPScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // The bound fields go first and may use up the message; it is passed by address, so the switch
    // sees any change they make.
    if (HaveControls()) {
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    switch (MessageCode(message)) {
    case kEventActivated:
        // The low 16 bits of the message carry the control's key; other buttons are left to the
        // caller by returning 0.
        if ((message & 0xFFFF) != kKeyLeave)
            return 0;
        DialogLeaveUP();
        return 1;
    case kEventLeftDown: {
        const uint16_t key = QueryFieldKey(message);
        ForeignPolicyScreen* hub = QueryForeignPolicyScreen();
        // Accepts just the bar's own positions, and needs the hub to turn a position into a race.
        if (key < kKeyQuickBar || key >= kKeyQuickBar + ForeignPolicyScreen::kShownRaces || !hub)
            return 0;
        hub->SelectRace(hub->QueryRaceAt(key - kKeyQuickBar));
        // The laws and shares do not depend on the chosen race, so they are not rebuilt here.
        RefreshQuickBar();
        return 1;
    }
    case ModelMWin::kClicked:
        return 1;
    case kEventFieldChanged:
        RefreshQuickBar();
        return 1;
    default:
        return 0;
    }
}
