/*
 * Shows four kinds of government, lets the player pick among those on offer and carries out the
 * change. A type is a number from 0 to 3 that serves as index into the name and sprite arrays and
 * as offset from the first title, background and choice keys. The selection, marked by a yellow
 * title, is separate from the actual government, marked by the down sprite. Select moves the
 * first; ChangeGovernment acts on the difference between the two. Refresh brings both back to the
 * player's state and decides which types are shown, which Select then relies on.
 */
#include "game/screens/domestic/domestic_government_screen.h"

#include <string>

#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/ft_display_window.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/screens/domestic/domestic_policy_screen.h"
#include "game/screens/empire/player_change.h"
#include "game/screens/empire/senate_vote.h"
#include "game/screens/events/event_window_links.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using G = DomesticGovernmentScreen;
DomesticGovernmentScreen* g_government = nullptr;

// The order is that of the types 0 to 3. These names also form the sprite names in the
// constructor, such as "RepublicUp_BG".
constexpr const char* kTypes[4] = {"Imperial", "Republic", "Democracy", "StarFed"};
constexpr const char* kTitleKeys[4] = {"Imperial", "Republic", "Democracy", "StarFed"};

// The layout names ending in Up occur twice: keys 11 to 14 are transparent areas whose clicks
// select a type, and keys 7 to 10 carry the background sprites. Titles, backgrounds and choices
// must each keep four consecutive keys in type order, since the code adds the type to the first
// one.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldGroup, "ImperialUp", 11, "Frame", kFieldParent | kFieldTransparent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "RepublicUp", 12, "Frame", kFieldParent | kFieldTransparent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "DemocracyUp", 13, "Frame", kFieldParent | kFieldTransparent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "StarFedUp", 14, "Frame", kFieldParent | kFieldTransparent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldButton, "ChangeGovBtn", G::kKeyChange),
    FieldRow(kFieldLabel, "ReformGovTitle", G::kKeyReformTitle, "", kFieldAddress | kFieldAlignLeft, 0, 0, 50),
    FieldRow(kFieldFormattedText, "ImperialTitle", 3, "", kFieldAddress | kFieldTransparent, 0, 0, 50),
    FieldRow(kFieldFormattedText, "RepublicTitle", 4, "", kFieldAddress | kFieldTransparent, 0, 0, 50),
    FieldRow(kFieldFormattedText, "DemocracyTitle", 5, "", kFieldAddress | kFieldTransparent, 0, 0, 50),
    FieldRow(kFieldFormattedText, "StarFedTitle", 6, "", kFieldAddress | kFieldTransparent, 0, 0, 50),
    FieldRow(kFieldFormattedText, "GovernmentBox", G::kKeyDescription, "", kFieldAddress, 0, 0, 999),
    FieldRow(kFieldGroup, "ImperialUp", 7, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "RepublicUp", 8, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "DemocracyUp", 9, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "StarFedUp", 10, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "Background", 99, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

MWin* Create(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id, const int16_t* states,
             MWinFieldDef*, int16_t*) {
    auto* screen = new DomesticGovernmentScreen(parent, states, sprites, book);
    screen->SetID(id);
    return screen;
}

// Null unless the law exists and is in force, so callers use the result both as a yes or no and to
// read the law's parameter.
const UPResolution* GovernmentLaw() {
    classGalaxy* galaxy = QueryGalaxy();
    const UPResolution* law = galaxy ? galaxy->QueryLaw(G::kGovernmentLaw) : nullptr;
    return law && law->inForce ? law : nullptr;
}

} // namespace

DomesticGovernmentScreen* QueryDomesticGovernmentScreen() {
    return g_government;
}

void RegisterDomesticGovernmentScreen() {
    ProvideDomesticSubScreen(kTypeDomesticGovernment, Create);
}

// Sets up sprites, texts and fonts but does not look at the player; that waits for Refresh, which
// Show calls.
DomesticGovernmentScreen::DomesticGovernmentScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites,
                                                   uint16_t rowBook)
    : FieldScreen(parent, "Domestic Government") {
    Build(kTable, kLayout, "Background", "ArialLtBlue14", states, rowSprites, rowBook, "Domestic Government Screen",
          kFirstControlId);
    if (SpriteManager* sprites = QueryUISpriteManager())
        for (int i = 0; i < 4; ++i) {
            const std::string type = kTypes[i];
            // All eight lookups write the same book_, so the up and down sprites have to lie in
            // one book. Without a sprite manager the numbers stay 0xFFFF.
            upSprites_[i] = FindLayoutSprite(sprites, kLayout, (type + "Up_BG").c_str(), &book_);
            downSprites_[i] = FindLayoutSprite(sprites, kLayout, (type + "Down_BG").c_str(), &book_);
        }
    SetButtonLabel(kKeyChange, QueryUIString(kBook, "ChangeGov"), "ArialLtBlue14", 0, 3);
    SetText(kKeyReformTitle, QueryUIString(kBook, "ReformGov"));
    SetFont(kKeyReformTitle, "VerdanaOrange12B");
    for (int i = 0; i < 4; ++i) {
        const uint16_t key = static_cast<uint16_t>(kKeyFirstTitle + i);
        SetText(key, QueryUIString(kBook, kTitleKeys[i]));
        if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(key))) {
            text->SetDefaultColour("OV_GOLD");
            text->SetDefaultFont("ArialLtBlue14");
        }
    }
    if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(kKeyDescription))) {
        text->SetDefaultColour("OV_GOLD");
        text->SetDefaultFont("VerdanaLtBlue11");
    }
    g_government = this;
}

DomesticGovernmentScreen::~DomesticGovernmentScreen() {
    if (g_government == this)
        g_government = nullptr;
}

void DomesticGovernmentScreen::Show() {
    // Technologies or the law may have changed while the page was hidden, so the offer is worked
    // out again. A selection not acted on is dropped.
    Refresh();
    MWin::Show();
}

// The civilization counts levels from 1 and the page from 0: level 3 becomes type 2, Democracy.
// The clamp keeps the result usable as an array index; without a player it is 0.
int32_t DomesticGovernmentScreen::QueryCurrentGovernment() const {
    const classCivilization* player = QueryDomesticPlayer();
    return player ? std::clamp(player->QueryGovernmentLevel() - 1, 0, 3) : 0;
}

// The limits 33 and 66 themselves count as neutral. For type 2, an alignment of 20 gives
// "Gov2Evil", 50 gives "Gov2" and 67 gives "Gov2Good".
std::string DomesticGovernmentScreen::DescriptionKey(int32_t type, int32_t alignment) {
    std::string key = "Gov" + std::to_string(type);
    if (alignment < 33)
        key += "Evil";
    else if (alignment > 66)
        key += "Good";
    return key;
}

void DomesticGovernmentScreen::UpdateDescription(int32_t type) {
    const classCivilization* player = QueryDomesticPlayer();
    SetText(kKeyDescription,
            QueryUIString(kBook, DescriptionKey(type, player ? player->QueryAlignment() : 50).c_str()));
}

// Resets all titles and backgrounds first, so no mark of an earlier selection is left when the
// current type is marked at the end.
void DomesticGovernmentScreen::Refresh() {
    selected_ = QueryCurrentGovernment();
    for (int i = 0; i < 4; ++i) {
        if (MWin* background = QueryControl(static_cast<uint16_t>(kKeyFirstBackground + i)))
            background->SetBackgroundSprite(book_, upSprites_[i]);
        SetFont(static_cast<uint16_t>(kKeyFirstTitle + i), "ArialLtBlue14");
    }
    const classCivilization* player = QueryDomesticPlayer();
    const UPResolution* law = GovernmentLaw();
    // Type 0 needs no technology; the loop starts at 1 and never hides it.
    const char* techs[4] = {nullptr, "Diplomacy", "StarDemocracy", "StarFederation"};
    for (int i = 1; i < 4; ++i) {
        // The law's parameter is a type number, so the type it names is offered even if the player
        // lacks the technology.
        const bool offered = (player && player->HasTechNamed(techs[i])) || (law && law->parameter == i);
        for (uint16_t key : {kKeyFirstBackground, kKeyFirstTitle, kKeyFirstChoice})
            ShowControl(static_cast<uint16_t>(key + i), offered ? 1 : 0);
    }
    SetFont(static_cast<uint16_t>(kKeyFirstTitle + selected_), "ArialYellow14");
    UpdateDescription(selected_);
    UpdateButtons();
}

// The down sprite follows the actual government and not selected_, so choosing another type
// changes its title but not its background.
void DomesticGovernmentScreen::UpdateButtons() {
    ShowControl(kKeyChange, GovernmentLaw() ? 0 : 1);
    const int32_t current = QueryCurrentGovernment();
    for (int i = 0; i < 4; ++i)
        if (MWin* background = QueryControl(static_cast<uint16_t>(kKeyFirstBackground + i)))
            background->SetBackgroundSprite(book_, i == current ? downSprites_[i] : upSprites_[i]);
    UpdateFields();
}

void DomesticGovernmentScreen::Select(int32_t type) {
    // The range test must come before IsControlShown, which is asked about a key built from the
    // type. A hidden choice area means that the type is not offered.
    if (type < 0 || type > 3 || type == selected_ || !IsControlShown(static_cast<uint16_t>(kKeyFirstChoice + type)))
        return;
    SetFont(static_cast<uint16_t>(kKeyFirstTitle + selected_), "ArialLtBlue14");
    selected_ = type;
    SetFont(static_cast<uint16_t>(kKeyFirstTitle + selected_), "ArialYellow14");
    UpdateDescription(selected_);
    UpdateFields();
}

void DomesticGovernmentScreen::ChangeGovernment() {
    classCivilization* player = QueryDomesticPlayer();
    // The button is hidden under the law, but the law is tested here too, since this method can be
    // called without it.
    if (!player || GovernmentLaw())
        return;
    const int32_t current = QueryCurrentGovernment();
    if (selected_ == current)
        return;
    // A higher type number is a step up: from 1 to 2 takes effect here, while from 2 to 1 goes to
    // the vote below.
    if (selected_ > current) {
        {
            // The inner block ends the change before the page is redrawn.
            PlayerChange change;
            player->ChangeGovernment(selected_);
        }
        UpdateDescription(selected_);
        UpdateButtons();
        return;
    }
    OpenGovernmentVote(selected_);
    // Puts the selection back to the government the player has at this point.
    Refresh();
}

uint32_t DomesticGovernmentScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (uint32_t used = OfferToFields(&message, &value, &value2))
        return used;
    int handled = 0;
    const uint32_t result = HandleFocusAndArrows(message, value, value2, &handled);
    if (handled)
        return result;
    const uint16_t code = MessageCode(message);
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (code) {
    case kEventLeftDown:
    case kEventLeftClick: {
        // Mouse messages carry a control's id, which has to be turned into a field key before it
        // can be compared with the choice keys.
        const uint16_t field = fields_.QueryFieldKey(key, &group_);
        // Both the press and the click arrive here; the second finds the type already selected,
        // and Select does nothing.
        if (field >= kKeyFirstChoice && field < kKeyFirstChoice + 4)
            Select(field - kKeyFirstChoice);
        return 0;
    }
    case kEventActivated:
        if (key != kKeyChange)
            return 0;
        ChangeGovernment();
        return 1;
    case kEventFieldChanged:
        if (MWin* control = QueryControl(key))
            current_ = control;
        UpdateButtons();
        return 1;
    default:
        return 0;
    }
}
