/*
 * Draws the web of alliances, wars and trade among the six major empires and lets the player
 * switch parts of it off. The constructor builds the controls from a static field table, hangs the
 * diagram on the Lines window and gives it its end points. After that, BuildTreatyMatrix does the
 * recurring work: it reads relations and trade routes from the galaxy, fills treaties_ and hands
 * each flag on to the diagram. Show, the toggles and the message handler all end up there.
 * raceShown_ and kindShown_ are mirrored in the diagram, so change them through SetRaceShown and
 * SetKindShown.
 */
#include "game/screens/foreign/foreign_treaties_screen.h"

#include <vector>

#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/shell/shell.h"
#include "engine/windows/model_mwin.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/trade_route.h"
#include "game/map/star.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/foreign/foreign_policy_screen.h"
#include "game/screens/widgets/treaty_diagram.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using T = ForeignTreatiesScreen;
// Set at the end of construction and cleared by the destructor if it still points to that screen,
// so destroying an older page does not drop a newer one.
ForeignTreatiesScreen* g_screen = nullptr;
constexpr const char* kBook = "ForeignTreaties";
constexpr const char* kKindNames[T::kKinds] = {"Alliances", "War", "Trade", "Peace"};
constexpr uint16_t kBoxes[T::kKinds] = {T::kKeyAlliancesBox, T::kKeyWarBox, T::kKeyTradeBox, T::kKeyPeaceBox};

std::vector<MWinFieldDef> BuildTable() {
    std::vector<MWinFieldDef> t;
    // Each group row needs its own end row, so the two are pushed together here.
    auto frame = [&t](const std::string& graphic, uint16_t key, uint32_t flags = kFieldParent) {
        t.push_back(FieldRow(kFieldGroup, graphic.c_str(), key, "Frame", flags));
        t.push_back(FieldRow(kFieldEndNested, "", 0));
    };
    for (int i = 0; i < T::kEmpires; ++i)
        frame(FormatText("Logo%02d", {i}), static_cast<uint16_t>(T::kKeyLogo + i));
    t.push_back(FieldRow(kFieldGroup, "Lines", T::kKeyLines, "", kFieldTransparent | kFieldParent));
    t.push_back(FieldRow(kFieldEndNested, "", 0));
    for (int k = 0; k < T::kKinds; ++k)
        frame(std::string(kKindNames[k]) + "Box", kBoxes[k]);
    const uint32_t label = kFieldAddress | kFieldAlignLeft;
    t.push_back(
        FieldRow(kFieldLabel, "LegendText", T::kKeyLegend, "", kFieldAddress | kFieldAlignCentre, 0, 0, T::kTextSize));
    const uint16_t texts[T::kKinds] = {T::kKeyAlliancesText, T::kKeyWarText, T::kKeyTradeText, T::kKeyPeaceText};
    for (int k = 0; k < T::kKinds; ++k)
        t.push_back(FieldRow(kFieldLabel, (std::string(kKindNames[k]) + "Text").c_str(), texts[k], "", label, 0, 0,
                             T::kTextSize));
    // Both sets of rows use the graphics QuickBar01 to QuickBar05, so a marker shares the layout
    // entry of its logo; the keys run 200 to 204 for the logos and 205 to 209 for the markers.
    for (uint16_t base : {T::kKeyQuickBar, T::kKeyMarker})
        for (int p = 0; p < 5; ++p)
            frame(FormatText("QuickBar%02d", {p + 1}), static_cast<uint16_t>(base + p));
    frame("Background", T::kKeyBackground);
    t.push_back(FieldRow(kFieldEnd, "", 0));
    return t;
}

// Built on first use and kept for the life of the program, so the pointer the constructor passes
// to Build stays valid.
const std::vector<MWinFieldDef>& Table() {
    static const std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

// The end points of the lines at each empire's logo, towards each other empire: (from, to, x, y,
// the way the four kinds spread from the first).
struct Anchor {
    int from, to;
    int16_t x, y;
    int spread;
};
// One row for each ordered pair, 30 in all. The spread is the same in both rows of a pair, for
// example 4 for (0, 2) and (2, 0), so that the kinds are offset alike at both ends; change such
// rows together.
constexpr Anchor kAnchors[] = {
    {0, 1, 232, 59, 1},  {0, 2, 235, 59, 4},  {0, 3, 235, 59, 2},  {0, 4, 235, 59, 4},  {0, 5, 235, 59, 1},
    {1, 0, 232, 409, 1}, {1, 2, 235, 409, 1}, {1, 3, 235, 409, 3}, {1, 4, 235, 409, 1}, {1, 5, 235, 409, 3},
    {2, 0, 66, 145, 4},  {2, 1, 66, 145, 1},  {2, 3, 66, 145, 4},  {2, 4, 66, 145, 4},  {2, 5, 66, 145, 1},
    {3, 0, 395, 333, 2}, {3, 1, 395, 333, 3}, {3, 2, 395, 333, 4}, {3, 4, 395, 333, 2}, {3, 5, 395, 333, 4},
    {4, 0, 395, 145, 4}, {4, 1, 395, 145, 1}, {4, 2, 395, 145, 4}, {4, 3, 395, 145, 2}, {4, 5, 395, 145, 4},
    {5, 0, 66, 333, 1},  {5, 1, 66, 333, 3},  {5, 2, 66, 333, 1},  {5, 3, 66, 333, 4},  {5, 4, 66, 333, 4},
};

} // namespace

ForeignTreatiesScreen* QueryForeignTreatiesScreen() {
    return g_screen;
}

MWin* CreateForeignTreatiesScreen(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                                  const int16_t* states, MWinFieldDef*, int16_t*) {
    auto* screen = new ForeignTreatiesScreen(parent, sprites, book, states);
    screen->SetID(id);
    return screen;
}

// The order matters: Build must run before any QueryControl, and the diagram must exist before the
// shown flags and anchors are set, because those setters skip a null diagram.
ForeignTreatiesScreen::ForeignTreatiesScreen(MWin* parent, SpriteManager* sprites, uint16_t book, const int16_t* states)
    : ForeignSubScreen(parent, sprites, book, states, "Foreign policy") {
    SetMessageCallback(Callback);
    Build(Table().data(), nullptr, kLayout, "VerdanaLtBlue12B", "Foreign Treaties Screen");
    // Slot 0 holds the legend's title and slot k + 1 the name of kind k; the binding below uses
    // the same shift.
    SafeStrNCpy(texts_[0], QueryUIString(kBook, "Legend"), kTextSize);
    for (int k = 0; k < kKinds; ++k)
        SafeStrNCpy(texts_[k + 1], QueryUIString(kBook, kKindNames[k]), kTextSize);
    if (HaveControls()) {
        fields_.BindField(kKeyLegend, texts_[0], &group_);
        const uint16_t keys[kKinds] = {kKeyAlliancesText, kKeyWarText, kKeyTradeText, kKeyPeaceText};
        for (int k = 0; k < kKinds; ++k)
            fields_.BindField(keys[k], texts_[k + 1], &group_);
    }
    if (MWin* legend = QueryControl(kKeyLegend))
        legend->SetFontByName("VerdanaOrange12B");
    for (int i = 0; i < kEmpires; ++i)
        ShowLogo(static_cast<uint16_t>(kKeyLogo + i), i, 0);
    // Without a Lines window diagram_ stays null, and the later uses of it check for that.
    if (MWin* lines = QueryControl(kKeyLines)) {
        lines->SetDrawStyle(0);
        diagram_ = new classTreatyDiagram(lines, QueryMainCanvas(), QueryUISpriteManager());
    }
    // Passes the starting state on to the new diagram; for the kinds it also sets the background
    // of each legend box.
    for (int i = 0; i < kEmpires; ++i)
        SetRaceShown(i, 1);
    for (int k = 0; k < kKinds; ++k)
        SetKindShown(k, 1);
    SetAnchors();
    g_screen = this;
    BuildTreatyMatrix();
}

ForeignTreatiesScreen::~ForeignTreatiesScreen() {
    if (g_screen == this)
        g_screen = nullptr;
    // The diagram is a child of the Lines window and goes with the screen's children.
}

void ForeignTreatiesScreen::SetAnchors() {
    if (!diagram_)
        return;
    for (const Anchor& a : kAnchors)
        diagram_->SetLinePoints(a.from, a.to, 0, a.x, a.y, a.spread);
}

// Does no range check, so callers must pass 0 to 5; ToggleRace checks before it calls.
void ForeignTreatiesScreen::SetRaceShown(int empire, int shown) {
    raceShown_[empire] = shown;
    if (diagram_)
        diagram_->SetEmpireShown(empire, shown);
}

void ForeignTreatiesScreen::SetKindShown(int kind, int shown) {
    if (kind < 0 || kind >= kKinds)
        return;
    kindShown_[kind] = shown;
    if (diagram_)
        diagram_->SetKindShown(kind, shown);
    // Kind 1 gives "WarBox_BG" when shown and "WarEmpty_BG" when switched off.
    const std::string tag = FormatText(shown ? "%sBox_BG" : "%sEmpty_BG", {kKindNames[kind]});
    uint16_t book = 0xFFFF;
    MWin* box = QueryControl(kBoxes[kind]);
    // 0xFFFF stands for a missing box or sprite; the box then keeps the background it had.
    if (const uint16_t sprite = box ? FindLayoutSprite(QueryLayoutSprites(), kLayout, tag.c_str(), &book) : 0xFFFF;
        sprite != 0xFFFF)
        box->SetBackgroundSprite(book, sprite);
}

// Relations and routes may have changed while the page was hidden, so the matrix is rebuilt before
// it appears.
void ForeignTreatiesScreen::Show() {
    BuildTreatyMatrix();
    MWin::Show();
}

void ForeignTreatiesScreen::BuildTreatyMatrix() {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    // Starts at 1 because empire 0 is the player, whose logo is not subject to having been met.
    if (player)
        for (int i = 1; i < kEmpires; ++i) {
            const classCivilization* civ = galaxy->FindCivilization(i);
            MWin* logo = QueryControl(static_cast<uint16_t>(kKeyLogo + i));
            // A relation of 0 means the player has not met the empire. Such an empire, or an
            // eliminated one, loses its logo and its lines.
            if (player->QueryRelation(i) == 0 || (civ && civ->QueryEliminated())) {
                if (logo)
                    logo->Hide(0);
                SetRaceShown(i, 0);
            } else if (logo && (logo->QueryFlags() & MWin::kHidden)) {
                // The logo's own flag: while the page itself is hidden every logo reads as hidden,
                // and a logo the player switched off would come back on each time the page shows.
                logo->Show();
                SetRaceShown(i, 1);
            }
        }
    for (int i = 0; galaxy && i < kEmpires; ++i) {
        const classCivilization* civ = galaxy->FindCivilization(i);
        if (!civ)
            continue;
        for (int j = 0; j < kEmpires; ++j) {
            // Read from i's side, so [i][j] and [j][i] are filled separately. A relation of 9 from
            // empire 1 to empire 2 sets treaties_[1][2][kAlliance] to 1.
            const int32_t r = civ->QueryRelation(j);
            int trading = 0;
            // Looks for a route whose partner star belongs to j and stops at the first. At war the
            // loop does not start, so a route still in place draws no trade line.
            for (int slot = 0; r != kRelationWar && slot < kCivTradeRoutes && !trading; ++slot) {
                const classTradeRoute* route = civ->QueryTradeRoute(slot);
                const classStar* far = route ? route->QueryPartnerStar() : nullptr;
                trading = far && far->QueryOwner() == j ? 1 : 0;
            }
            // The order must follow the Kind enum, since k indexes this array, treaties_ and the
            // diagram alike.
            const int flags[kKinds] = {r == kRelationAlliance, r == kRelationWar, trading, 0};
            for (int k = 0; k < kKinds; ++k) {
                treaties_[i][j][k] = static_cast<uint8_t>(flags[k]);
                if (diagram_)
                    diagram_->SetTreaty(i, j, k, flags[k]);
            }
        }
    }
    ShowQuickBar(kKeyQuickBar, kKeyMarker);
    UpdateFields();
    if (diagram_)
        diagram_->Invalidate();
}

// The rebuild at the end has the last word: an empire not met or eliminated is hidden again even
// if this switched it on.
void ForeignTreatiesScreen::ToggleRace(int empire) {
    if (empire < 0 || empire >= kEmpires)
        return;
    const int shown = raceShown_[empire] ? 0 : 1;
    SetRaceShown(empire, shown);
    // The last argument is the reverse of shown: 1 marks the logo as switched off.
    ShowLogo(static_cast<uint16_t>(kKeyLogo + empire), empire, shown ? 0 : 1);
    BuildTreatyMatrix();
}

void ForeignTreatiesScreen::ToggleKind(int kind) {
    if (kind < 0 || kind >= kKinds)
        return;
    SetKindShown(kind, kindShown_[kind] ? 0 : 1);
    BuildTreatyMatrix();
}

// The void pointer is taken as an MWin first and then cast down, which stays right even if the
// base does not lie at the start of the derived object.
uint32_t ForeignTreatiesScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<ForeignTreatiesScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t ForeignTreatiesScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // The bound fields see the message first and get it by address, so the switch below works on
    // whatever they leave in it.
    if (HaveControls()) {
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    switch (MessageCode(message)) {
    case kEventLeftDown: {
        const uint16_t key = QueryFieldKey(message);
        // Logo keys run from 12 to 17, so key 14 toggles empire 2. Key 18 is already the alliances
        // box, which leaves no room for a seventh logo.
        if (key >= kKeyLogo && key < kKeyLogo + kEmpires) {
            ToggleRace(key - kKeyLogo);
            return 1;
        }
        for (int k = 0; k < kKinds; ++k)
            if (key == kBoxes[k]) {
                ToggleKind(k);
                return 1;
            }
        // The key gives a position on the bar, not a race; the hub translates it. The rebuild that
        // follows redraws the bar and its marker.
        if (key >= kKeyQuickBar && key < kKeyQuickBar + 5) {
            if (ForeignPolicyScreen* hub = QueryForeignPolicyScreen())
                hub->SelectRace(hub->QueryRaceAt(key - kKeyQuickBar));
            BuildTreatyMatrix();
            return 1;
        }
        return 0;
    }
    case ModelMWin::kClicked:
        return 1;
    case kEventFieldChanged:
        BuildTreatyMatrix();
        return 1;
    default:
        return 0;
    }
}
