/*
 * Fills and drives a page on which the player sets tax, spending and the split between military,
 * social and research. Screen and civilization meet in five members: the sliders are bound to
 * them, the arrow buttons step them, and LoadFromPlayer fills them from the player. Recalculate
 * goes the other way: it writes rates and shares to the player, then reads the resulting income
 * and expenses back into the labels. The three share positions are held upside down, as 100 minus
 * the share. The player has to be loaded once before anything is written, which initialised_ sees
 * to.
 */
#include "game/screens/domestic/domestic_economics_screen.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/debug_log.h"

#include "engine/core/string_utils.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/ft_display_window.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/screens/domestic/domestic_policy_screen.h"
#include "game/screens/empire/player_change.h"
#include "game/screens/main/game_screen.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using E = DomesticEconomicsScreen;
// The page constructed last, or null; the constructor sets it and the destructor clears it.
DomesticEconomicsScreen* g_economics = nullptr;

constexpr uint32_t kLabel = kFieldAddress | kFieldAlignLeft, kCentred = kFieldAddress | kFieldAlignCentre,
                   kRight = kFieldAddress | kFieldAlignRight;

// The distribution's categories in the civilization.
constexpr int32_t kSocial = 0, kMilitary = 1, kResearch = 2;

// The bare numbers 3 to 11, 13 and 15 to 17 are used again in the constructor and have to agree
// with it. Each group row needs its kFieldEndNested, even with nothing nested inside, and
// kFieldEnd closes the table.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldButton, "TaxRateLeft", E::kKeyTaxLeft),
    FieldRow(kFieldButton, "TaxRateRight", E::kKeyTaxRight),
    FieldRow(kFieldButton, "SpendRateLeft", E::kKeySpendLeft),
    FieldRow(kFieldButton, "SpendRateRight", E::kKeySpendRight),
    FieldRow(kFieldButton, "MilitaryRateDown", E::kKeyMilitaryDown),
    FieldRow(kFieldButton, "MilitaryRateUp", E::kKeyMilitaryUp),
    FieldRow(kFieldButton, "SocialRateDown", E::kKeySocialDown),
    FieldRow(kFieldButton, "SocialRateUp", E::kKeySocialUp),
    FieldRow(kFieldButton, "ResearchRateDown", E::kKeyResearchDown),
    FieldRow(kFieldButton, "ResearchRateUp", E::kKeyResearchUp),
    FieldRow(kFieldSlider, "TaxRateSlider", E::kKeyTaxSlider, "", kFieldAddress, 0, 0, 100),
    FieldRow(kFieldSlider, "SpendRateSlider", E::kKeySpendSlider, "", kFieldAddress, 0, 0, 100),
    FieldRow(kFieldSlider, "MilitaryRateSlider", E::kKeyMilitarySlider, "", kFieldAddress, 0, 0, 100),
    FieldRow(kFieldSlider, "SocialRateSlider", E::kKeySocialSlider, "", kFieldAddress, 0, 0, 100),
    FieldRow(kFieldSlider, "ResearchRateSlider", E::kKeyResearchSlider, "", kFieldAddress, 0, 0, 100),
    FieldRow(kFieldLabel, "DistributionTitle", 3, "", kCentred, 0, 0, 60),
    FieldRow(kFieldLabel, "MilitaryTitle", 4, "", kCentred, 0, 0, 60),
    FieldRow(kFieldLabel, "SocialTitle", 5, "", kCentred, 0, 0, 60),
    FieldRow(kFieldLabel, "ResearchTitle", 6, "", kCentred, 0, 0, 60),
    FieldRow(kFieldLabel, "TaxRateTitle", 7, "", kLabel, 0, 0, 60),
    FieldRow(kFieldLabel, "TaxRateSubTitle", 8, "", kLabel, 0, 0, 60),
    FieldRow(kFieldLabel, "SpendRateTitle", 9, "", kLabel, 0, 0, 60),
    FieldRow(kFieldLabel, "SpendRateSubTitle", 10, "", kLabel, 0, 0, 60),
    FieldRow(kFieldLabel, "TaxRatePer", E::kKeyTaxText, "", kLabel, 0, 0, 60),
    FieldRow(kFieldLabel, "SpendRatePer", E::kKeySpendText, "", kLabel, 0, 0, 60),
    FieldRow(kFieldLabel, "MilitaryRatePer", E::kKeyMilitaryShare, "", kCentred, 0, 0, 60),
    FieldRow(kFieldLabel, "SocialRatePer", E::kKeySocialShare, "", kCentred, 0, 0, 60),
    FieldRow(kFieldLabel, "ResearchRatePer", E::kKeyResearchShare, "", kCentred, 0, 0, 60),
    FieldRow(kFieldLabel, "NetIncome", E::kKeyNetTitle, "", kLabel, 0, 0, 60),
    FieldRow(kFieldLabel, "NetIncomeInfo", E::kKeyNetValue, "", kLabel, 0, 0, 60),
    FieldRow(kFieldLabel, "ApprovalValue", E::kKeyApproval, "", kLabel, 0, 0, 60),
    FieldRow(kFieldLabel, "ApprovalTitle", 17, "", kRight, 0, 0, 60),
    FieldRow(kFieldLabel, "IncomeTitle", 15, "", kCentred, 0, 0, 60),
    FieldRow(kFieldLabel, "ExpensesTitle", 16, "", kCentred, 0, 0, 60),
    FieldRow(kFieldLabel, "TotalRevenueValue", E::kKeyRevenue, "", kCentred, 0, 0, 60),
    FieldRow(kFieldLabel, "TotalSpendingValue", E::kKeySpending, "", kCentred, 0, 0, 60),
    FieldRow(kFieldFormattedText, "TotalExpenseInfo", E::kKeyExpenseValues, "", kFieldAddress, 0, 0, 256),
    FieldRow(kFieldFormattedText, "TotalExpense", E::kKeyExpenseLabels, "", kFieldAddress, 0, 0, 256),
    FieldRow(kFieldFormattedText, "TotalIncomeInfo", E::kKeyIncomeValues, "", kFieldAddress, 0, 0, 256),
    FieldRow(kFieldFormattedText, "TotalIncome", E::kKeyIncomeLabels, "", kFieldAddress, 0, 0, 256),
    FieldRow(kFieldFormattedText, "TotalRevenueTitle", 11, "", kFieldAddress, 0, 0, 256),
    FieldRow(kFieldFormattedText, "TotalSpendingTitle", 13, "", kFieldAddress, 0, 0, 256),
    FieldRow(kFieldGroup, "MilitaryIcon", E::kKeyMilitaryIcon, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "SocialIcon", E::kKeySocialIcon, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "ResearchIcon", E::kKeyResearchIcon, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "Background", 61, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// The factory handed to the hub. The constructor takes no id, so it is set afterwards; the unnamed
// parameters belong to the signature and are not used.
MWin* Create(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id, const int16_t* states,
             MWinFieldDef*, int16_t*) {
    auto* screen = new DomesticEconomicsScreen(parent, states, sprites, book);
    screen->SetID(id);
    return screen;
}

// Each digit in separators is the number of line breaks after the text at the same place. With
// "114" the first two texts end their line with one break, and the third is followed by four,
// which leaves three blank lines before the total.
std::string Join(std::initializer_list<const char*> keys, const char* separators) {
    // The labels' column: the texts one a line, with the blank lines the separators give.
    std::string text;
    size_t i = 0;
    for (const char* key : keys) {
        text += QueryUIString(DomesticEconomicsScreen::kBook, key);
        // A text beyond the end of separators gets no break, so a string one shorter than the list
        // leaves the last line open.
        if (i < std::char_traits<char>::length(separators))
            for (int n = 0; n < separators[i] - '0'; ++n)
                text += '\n';
        ++i;
    }
    return text;
}

} // namespace

DomesticEconomicsScreen* QueryDomesticEconomicsScreen() {
    return g_economics;
}

void RegisterDomesticEconomicsScreen() {
    ProvideDomesticSubScreen(kTypeDomesticEconomics, Create);
}

// Build comes first because the bindings, texts and fonts below address controls by the keys of
// kTable. Refresh comes last, when there is something to fill.
DomesticEconomicsScreen::DomesticEconomicsScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites,
                                                 uint16_t rowBook)
    : FieldScreen(parent, "Domestic Economics") {
    Build(kTable, kLayout, "Background", "ArialLtBlue14", states, rowSprites, rowBook, "Domestic Economics Screen",
          kFirstControlId);
    // The fields get the addresses of the members, so these must live as long as the bindings do.
    // A slider and its arrow buttons thereby work on one value.
    fields_.BindField(kKeyMilitarySlider, &rawMilitary_, &group_);
    fields_.BindField(kKeySocialSlider, &rawSocial_, &group_);
    fields_.BindField(kKeyResearchSlider, &rawResearch_, &group_);
    fields_.BindField(kKeyTaxSlider, &tax_, &group_);
    fields_.BindField(kKeySpendSlider, &spend_, &group_);
    // The same upper limit of 100 is kept by Step, SetRawPositions and LoadFromPlayer.
    for (uint16_t key : {kKeyTaxSlider, kKeySpendSlider, kKeyMilitarySlider, kKeySocialSlider, kKeyResearchSlider})
        fields_.SetFieldRange(key, 100);
    // The middle column holds lookup keys, not text to show, so its spelling has to agree with the
    // string book.
    const struct {
        uint16_t key;
        const char* text;
        const char* font;
    } titles[] = {{3, "Distribution", "VerdanaOrange12B"},
                  {4, "Military", "VerdanaLtBlue11"},
                  {5, "Social", "VerdanaLtBlue11"},
                  {6, "Research", "VerdanaLtBlue11"},
                  {7, "TaxRate", "VerdanaOrange12B"},
                  {8, "GovernmentIncome", "VerdanaLtBlue11"},
                  {9, "SpendRate", "VerdanaOrange12B"},
                  {10, "GovernmentExpendatures", "VerdanaLtBlue11"},
                  {kKeyNetTitle, "NetIncome", "VerdanaOrange12B"},
                  {17, "Approval", "VerdanaOrange12B"},
                  {15, "Income", "VerdanaOrange12B"},
                  {16, "Expenses", "VerdanaOrange12B"}};
    for (const auto& t : titles) {
        SetText(t.key, QueryUIString(kBook, t.text));
        SetFont(t.key, t.font);
    }
    for (uint16_t key : {kKeyRevenue, kKeySpending})
        SetFont(key, "VerdanaLtBlue11");
    SetText(11, QueryUIString(kBook, "TotalRevenue"));
    SetText(13, QueryUIString(kBook, "TotalSpending"));
    // The breaks must match the format of the income values in Recalculate, or the labels and
    // their numbers no longer stand side by side. The same goes for the ten expense lines below.
    SetText(kKeyIncomeLabels, Join({"Taxes", "Trade", "Tourism", "IncomeTotal"}, "114").c_str());
    SetText(kKeyExpenseLabels, Join({"MilitaryListing", "SocialListing", "ResearchListing", "Maintainence", "Leases",
                                     "GIA", "Espionage", "Destabilization", "Tribute", "ExpensesTotal"},
                                    "111111111")
                                   .c_str());
    // The explicit uint16_t on 11 and 13 is needed: a braced list of mixed int and uint16_t has no
    // single element type to loop over. A control that is not an FTDisplayWindow is passed over.
    for (uint16_t key :
         {kKeyExpenseValues, kKeyExpenseLabels, kKeyIncomeValues, kKeyIncomeLabels, uint16_t{11}, uint16_t{13}})
        if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(key))) {
            text->SetDefaultColour("OV_GOLD");
            text->SetDefaultFont("VerdanaLtBlue11");
        }
    g_economics = this;
    Refresh();
}

DomesticEconomicsScreen::~DomesticEconomicsScreen() {
    // If a newer page has already registered itself, destroying the older one must not clear its
    // pointer.
    if (g_economics == this)
        g_economics = nullptr;
}

// Uses Recalculate and not Refresh: once the page is initialised, the positions it holds are
// written to the player again, not reloaded from there.
void DomesticEconomicsScreen::Show() {
    Recalculate();
    MWin::Show();
}

// Without a player the members stay as they are. Changing them here does not redraw anything;
// Refresh and Recalculate do that.
void DomesticEconomicsScreen::LoadFromPlayer() {
    const classCivilization* player = QueryDomesticPlayer();
    if (!player)
        return;
    // Turns a share into its upside-down position: a share of 40 gives 60, and Recalculate gets 40
    // back as 100 - 60. The clamp keeps the unsigned result from wrapping for shares above 100.
    auto raw = [](int32_t share) { return static_cast<uint32_t>(100 - std::clamp(share, 0, 100)); };
    rawMilitary_ = raw(player->QueryDistribution(kMilitary));
    rawSocial_ = raw(player->QueryDistribution(kSocial));
    rawResearch_ = raw(player->QueryDistribution(kResearch));
    tax_ = static_cast<uint32_t>(std::clamp(player->QueryTaxRate(), 0, 100));
    spend_ = static_cast<uint32_t>(std::clamp(player->QuerySpendingRate(), 0, 100));
}

void DomesticEconomicsScreen::Refresh() {
    // Held across both calls, so the values read and those written back belong to one state of the
    // player.
    PlayerChange change;
    LoadFromPlayer();
    Recalculate();
}

// Takes positions, not shares: 100 for all three means that all shares are 0. Nothing is written
// to the player until Recalculate runs, and if the page is not yet initialised that call loads the
// player's values over these.
void DomesticEconomicsScreen::SetRawPositions(uint32_t military, uint32_t social, uint32_t research) {
    rawMilitary_ = std::min<uint32_t>(military, 100);
    rawSocial_ = std::min<uint32_t>(social, 100);
    rawResearch_ = std::min<uint32_t>(research, 100);
}

bool DomesticEconomicsScreen::NormaliseShares(int32_t military, int32_t social, int32_t research, int32_t out[3]) {
    const int32_t parts[3] = {std::clamp(military, 0, 100), std::clamp(social, 0, 100), std::clamp(research, 0, 100)};
    const int32_t total = parts[0] + parts[1] + parts[2];
    // Guards the division below. The caller then leaves the player's distribution unchanged.
    if (total == 0)
        return false;
    // Rounding each part by itself can miss 100 by one. Parts 1, 1, 1 give 33, 33, 33, a sum of
    // 99; parts 20, 20, 30 give 29, 29, 43, a sum of 101.
    for (int i = 0; i < 3; ++i)
        out[i] = RoundToInt(100.0 * parts[i] / total);
    auto sum = [&] { return out[0] + out[1] + out[2]; };
    // Takes the surplus from military first: 29, 29, 43 becomes 28, 29, 43. A part at 0 is skipped
    // so that none turns negative, and the loop ends because a sum above 100 has a part above 0.
    while (sum() > 100)
        for (int i = 0; i < 3 && sum() > 100; ++i)
            if (out[i] > 0)
                --out[i];
    // Gives the shortfall to military first: 33, 33, 33 becomes 34, 33, 33.
    while (sum() < 100)
        for (int i = 0; i < 3 && sum() < 100; ++i)
            ++out[i];
    return true;
}

void DomesticEconomicsScreen::Recalculate() {
    // The income and expenses are computed from the player's colonies under the lock as well.
    PlayerChange whole;
    classCivilization* player = QueryDomesticPlayer();
    if (!player)
        return;
    // The members start at 0, so without this first load the page would set the player's tax and
    // spending to 0. The flag is set only once a player exists, so a page built without one loads
    // later.
    if (!initialised_) {
        LoadFromPlayer();
        initialised_ = true;
    }
    char text[256];
    std::snprintf(text, sizeof text, "%lu%%", static_cast<unsigned long>(spend_));
    SetText(kKeySpendText, text);
    std::snprintf(text, sizeof text, "%lu%%", static_cast<unsigned long>(tax_));
    SetText(kKeyTaxText, text);
    // The casts to int32_t come before the subtraction, so a position above 100 would give a
    // negative share, which NormaliseShares clamps to 0, and not a huge unsigned number. The
    // positions themselves are not replaced by the normalised shares, so repeated small steps add
    // up.
    int32_t shares[3] = {};
    const bool normalised =
        NormaliseShares(100 - int32_t(rawMilitary_), 100 - int32_t(rawSocial_), 100 - int32_t(rawResearch_), shares);
    {
        // Taken while whole is still held, so PlayerChange has to allow nesting.
        PlayerChange change;
        player->SetSpendingRate(static_cast<int32_t>(spend_));
        player->SetTaxRate(static_cast<int32_t>(tax_));
        // With all three shares at 0 there is nothing to divide: the player keeps the old
        // distribution and the percentage labels keep their old text.
        if (normalised) {
            player->SetDistribution(kMilitary, shares[0]);
            player->SetDistribution(kSocial, shares[1]);
            player->SetDistribution(kResearch, shares[2]);
        }
    }
    // Read back from the player, so the log shows what the civilization holds after the setters.
    // Comparing with written_ keeps a redraw without changes from logging again.
    const int32_t now[5] = {player->QueryTaxRate(), player->QuerySpendingRate(), player->QueryDistribution(kMilitary),
                            player->QueryDistribution(kSocial), player->QueryDistribution(kResearch)};
    if (!std::equal(std::begin(now), std::end(now), std::begin(written_))) {
        std::copy(std::begin(now), std::end(now), std::begin(written_));
        DebugMessageF("Domestic economics: tax %ld%%, spending %ld%%, military %ld%%, social %ld%%, research %ld%%",
                      static_cast<long>(now[0]), static_cast<long>(now[1]), static_cast<long>(now[2]),
                      static_cast<long>(now[3]), static_cast<long>(now[4]));
    }
    // These come after the setters so that the statement reflects the rates just chosen.
    const long income = player->CalcIncome();
    const long expenses = player->CalcExpenses();
    const long maintenance = classGalaxy::QueryMapLinks().CalcShipMaintenance(player->QueryIndex());
    // The four breaks before the total match the "114" given to Join for the labels.
    std::snprintf(text, sizeof text, "%ld bc\n%ld bc\n%ld bc\n\n\n\n%ld bc",
                  static_cast<long>(player->QueryColonyIncome()), static_cast<long>(player->QueryTradeIncome()),
                  static_cast<long>(player->QueryOtherIncome()), income);
    SetText(kKeyIncomeValues, text);
    // The order is that of the expense labels in the constructor. Ship maintenance is added to the
    // military line, while the upkeep of colonies has a line of its own. Ten lines of the longest
    // 64-bit numbers need 239 characters, so the buffer does not cut them.
    std::snprintf(text, sizeof text, "%ld bc\n%ld bc\n%ld bc\n%ld bc\n%ld bc\n%ld bc\n%ld bc\n%ld bc\n%ld bc\n%ld bc",
                  static_cast<long>(player->QueryMilitaryOutput()) + maintenance,
                  static_cast<long>(player->QuerySocialOutput()), static_cast<long>(player->QueryResearchSpending()),
                  static_cast<long>(player->QueryColonyUpkeep()), static_cast<long>(player->QueryLeasePayments()), 0L,
                  static_cast<long>(player->EspionageSpendingOn(kAllCivilizations)),
                  static_cast<long>(player->DestabilizeSpendingOn(kAllCivilizations)),
                  static_cast<long>(player->QueryPayments()), expenses);
    SetText(kKeyExpenseValues, text);
    std::snprintf(text, sizeof text, "%ld%%", static_cast<long>(player->QueryAverageApproval()));
    SetText(kKeyApproval, text);
    if (normalised) {
        for (int i = 0; i < 3; ++i)
            shares_[i] = shares[i];
        const uint16_t keys[3] = {kKeyMilitaryShare, kKeySocialShare, kKeyResearchShare};
        for (int i = 0; i < 3; ++i) {
            std::snprintf(text, sizeof text, "%ld%%", static_cast<long>(shares[i]));
            SetText(keys[i], text);
        }
    }
    // Negative when expenses are higher: 120 against 150 shows "-30 bc".
    std::snprintf(text, sizeof text, "%ld bc", income - expenses);
    SetText(kKeyNetValue, text);
    std::snprintf(text, sizeof text, "%ld bc", static_cast<long>(player->QueryColonyIncome()));
    SetText(kKeyRevenue, text);
    std::snprintf(text, sizeof text, "%ld bc", expenses);
    SetText(kKeySpending, text);
    SetIcon(kKeyMilitaryIcon, "DEMilIcons", normalised ? shares[0] : 0);
    SetIcon(kKeySocialIcon, "DESocIcons", normalised ? shares[1] : 0);
    SetIcon(kKeyResearchIcon, "DEResIcons", normalised ? shares[2] : 0);
    // Step and LoadFromPlayer change just the members, so the fields are updated here for both.
    UpdateFields();
    if (classGameScreen* screen = QueryGameScreen())
        screen->UpdateTreasuryText(1);
}

// Picks one of three sprites by the size of the share: 0 to 32 gives sprite 0, 33 to 65 sprite 1,
// and 66 or more sprite 2. Shares of 50, 30 and 20 thus show 1, 0 and 0. If the control, a manager
// or the book can't be had, the icon stays as it was.
void DomesticEconomicsScreen::SetIcon(uint16_t key, const char* bookName, int32_t share) {
    MWin* icon = QueryControl(key);
    // The icon draws with the manager that holds its book: its own (the layout's), else the game's.
    SpriteManager* sprites = icon && icon->QuerySpriteManager() ? icon->QuerySpriteManager() : QueryUISpriteManager();
    if (!icon || !sprites)
        return;
    uint16_t book = 0xFFFF;
    if (sprites->RequestBook(bookName, &book, 0) != ERRORSTATUS_OK)
        return;
    icon->SetSpriteManager(sprites);
    icon->SetBackgroundSprite(book, static_cast<uint16_t>(share < 33 ? 0 : share < 66 ? 1 : 2));
    icon->SetDrawStyle(kStyleSpriteCentred);
    // The icon's hot spot is its own middle, not a place in the layout.
    icon->SetSelfCentred(1);
}

// Testing the limits before the step matters at the lower end, where an unsigned 0 would wrap to
// 4294967295.
void DomesticEconomicsScreen::Step(uint32_t* position, int direction) {
    if (direction > 0 && *position < 100)
        ++*position;
    else if (direction < 0 && *position > 0)
        --*position;
}

uint32_t DomesticEconomicsScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // The fields get the message first and may alter it through the pointers, so code and key are
    // taken from it only afterwards.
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
        case kKeyMilitaryDown:
        case kKeyMilitaryUp:
            // Down adds to the position because positions are upside down: from 50 to 51 lowers
            // the military part from 50 to 49. Tax and spending are held directly, so there the
            // right button adds.
            Step(&rawMilitary_, key == kKeyMilitaryDown ? 1 : -1);
            break;
        case kKeySocialDown:
        case kKeySocialUp:
            Step(&rawSocial_, key == kKeySocialDown ? 1 : -1);
            break;
        case kKeyResearchDown:
        case kKeyResearchUp:
            Step(&rawResearch_, key == kKeyResearchDown ? 1 : -1);
            break;
        case kKeyTaxLeft:
        case kKeyTaxRight:
            Step(&tax_, key == kKeyTaxRight ? 1 : -1);
            break;
        case kKeySpendLeft:
        case kKeySpendRight:
            Step(&spend_, key == kKeySpendRight ? 1 : -1);
            break;
        default:
            // Leaves before Recalculate, so a button that is not one of the page's arrows writes
            // nothing to the player.
            return 0;
        }
        Recalculate();
        return 1;
    case kEventFieldChanged:
        if (MWin* control = QueryControl(key))
            current_ = control;
        // The moved slider shares its value with a bound member, so recalculating is enough to
        // carry it to the player.
        Recalculate();
        return 1;
    default:
        return 0;
    }
}
