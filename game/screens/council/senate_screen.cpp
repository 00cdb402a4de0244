#include "game/screens/council/senate_screen.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/core/text_formatter.h"
#include "engine/shell/shell.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/empire/senate.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starbase.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "engine/graphics/bitmap_painter.h"
#include "game/rules/political_party_type.h"
#include "game/rules/ship_type.h"
#include "game/screens/domestic/domestic_government_screen.h"
#include "game/screens/empire/player_change.h"
#include "game/screens/empire/senate_vote.h"
#include "game/screens/events/dialog_links.h"
#include "game/screens/events/game_dialog_links.h"
#include "game/screens/events/modal_windows.h"
#include "game/shell/event_screen_hooks.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using S = SenateScreen;
SenateScreen* g_senate = nullptr;

constexpr uint32_t kText = kFieldAddress, kCentred = kFieldAddress | kFieldAlignCentre,
                   kLabel = kFieldAddress | kFieldAlignLeft;
constexpr int32_t kTerrorStar = 100;
// The election's leftover points are drawn among party ids below this.
constexpr int32_t kLeftoverIds = 9;

#define PARTY_ROW(n)                                                                                                   \
    FieldRow(kFieldLabel, "PartyLogo0" #n, S::kKeyFirstLogo + n - 1, "", kLabel, 0, 0, 4),                             \
        FieldRow(kFieldLabel, "PartyName0" #n, S::kKeyFirstName + n - 1, "", kLabel, 0, 0, 50),                        \
        FieldRow(kFieldLabel, "Votes0" #n, S::kKeyFirstVotes + n - 1, "", kLabel, 0, 0, 50),                           \
        FieldRow(kFieldSlider, "PartySlider0" #n, S::kKeyFirstSlider + n - 1, "", kFieldAddress, 0, 0, 100)

const MWinFieldDef kTable[] = {
    FieldRow(kFieldFormattedText, "HeadOfSenateBox", S::kKeyHeadText, "", kText, 0, 0, S::kTextSize),
    FieldRow(kFieldFormattedText, "YourPartyBox", S::kKeyOwnText, "", kText, 0, 0, S::kTextSize),
    FieldRow(kFieldFormattedText, "ContextTitleBox", S::kKeyContext, "", kText, 0, 0, S::kTextSize),
    FieldRow(kFieldFormattedText, "ParagraphTitleBox", S::kKeyPageTitle, "", kText, 0, 0, S::kTextSize),
    FieldRow(kFieldFormattedText, "ParagraphBox", S::kKeyParagraph, "", kText, 0, 0, S::kTextSize),
    FieldRow(kFieldLabel, "SenateTitle", S::kKeyTitle, "", kCentred, 0, 0, 50),
    PARTY_ROW(1),
    PARTY_ROW(2),
    PARTY_ROW(3),
    PARTY_ROW(4),
    PARTY_ROW(5),
    PARTY_ROW(6),
    PARTY_ROW(7),
    PARTY_ROW(8),
    PARTY_ROW(9),
    FieldRow(kFieldButton, "DoneBtn", S::kKeyDone),
    FieldRow(kFieldButton, "PartyUpBtn", S::kKeyUp),
    FieldRow(kFieldButton, "PartyDownBtn", S::kKeyDown),
    FieldRow(kFieldLabel, "HeadPartyLogo", S::kKeyHeadLogo, "", kLabel, 0, 0, 4),
    FieldRow(kFieldLabel, "YourPartyLogo", S::kKeyOwnLogo, "", kLabel, 0, 0, 4),
    FieldRow(kFieldGroup, "Background", 1, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

#undef PARTY_ROW

const char* Text(const char* key) {
    return QueryUIString(S::kBook, key);
}

GalaxyMapLinks& Map() {
    return classGalaxy::QueryMapLinks();
}

// A refused attack stops the whole fleet the ship sails in, or the ship alone.
void CallOffAttack(classStarship* ship) {
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    if (ship->QueryFleet() != -1 && map)
        map->CancelFleetDestination(ship->QueryFleet());
    else
        Map().CancelShipDestination(ship);
}

std::string DateTitle(const char* key) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return "";
    return FormatText(Text(key), {galaxy->QueryMonthName(0), int(galaxy->QueryYear())});
}

void CreateSenateScreen() {
    if (!g_senate)
        new SenateScreen(&ShellRootWindow);
}

void DestroySenateScreen() {
    delete g_senate;
}

void OpenGovernmentVoteOnScreen(int32_t type) {
    if (!g_senate)
        return;
    g_senate->SetProposedGovernment(type);
    g_senate->Open(S::kGovernmentVote);
}

void OpenWarVoteOnScreen(int32_t attacker, int32_t targetShip, int32_t targetStar) {
    if (g_senate)
        g_senate->Open(S::kWarVote, attacker, targetShip, targetStar);
}

void OpenElectionOnScreen() {
    if (g_senate)
        g_senate->Open(S::kElection);
}

} // namespace

SenateScreen* QuerySenateScreen() {
    return g_senate;
}

void InstallSenateScreen() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    EventScreenHooks hooks = QueryEventScreenHooks();
    hooks.senateScreen = [] { return static_cast<MWin*>(g_senate); };
    SetEventScreenHooks(hooks);
    AddOtherScreenMaker(CreateSenateScreen);
    AddScreenRemover(DestroySenateScreen);
}

SenateScreen::SenateScreen(MWin* parent) : FieldScreen(parent, "SenateScreen") {
    FrontWindows::Enrol(this);
    SetPosition(0, 0);
    Build(kTable, kLayout, "Background", "VerdanaLtBlue12", nullptr, nullptr, 0, "Senate Screen", kFirstControlId);
    for (int row = 0; row < kRows; ++row) {
        fields_.BindField(static_cast<uint16_t>(kKeyFirstSlider + row), &sliders_[row], &group_);
        fields_.SetFieldRange(static_cast<uint16_t>(kKeyFirstSlider + row), 100);
        SetFont(static_cast<uint16_t>(kKeyFirstName + row), "VerdanaLtBlue11");
        SetFont(static_cast<uint16_t>(kKeyFirstVotes + row), "VerdanaLtBlue11");
    }
    SetFont(kKeyTitle, "VerdanaOrange12");
    const struct {
        uint16_t key;
        const char* font;
    } boxes[] = {{kKeyHeadText, "Arial10"},
                 {kKeyOwnText, "Arial10"},
                 {kKeyContext, "Arial10"},
                 {kKeyPageTitle, "VerdanaOrange12"},
                 {kKeyParagraph, "VerdanaLtBlue12"}};
    for (const auto& box : boxes)
        if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(box.key))) {
            text->SetDefaultColour("OV_CYAN");
            text->SetDefaultFont(box.font);
            text->SetTextMargins(0, 5);
        }
    SetButtonLabel(kKeyDone, Text("Next"), "ArialLtBlue14", 0, 3);
    g_senate = this;
    SetGovernmentVoteOpener(OpenGovernmentVoteOnScreen);
    SetWarVoteOpener(OpenWarVoteOnScreen);
    SetElectionWindow(OpenElectionOnScreen);
    classCivilization::SetPlayerElectionsShown(1);
    SetModalTest(ModalRow::Senate, [] { return g_senate && !g_senate->QueryHidden() ? 1 : 0; });
    // Shown over the game screen, whose sector map repaints on every frame beneath it: painted
    // only when it changed, the window would be painted over.
    SetAlwaysRedraw(1);
    MWin::Hide(0);
}

SenateScreen::~SenateScreen() {
    if (g_senate != this)
        return;
    SetModalTest(ModalRow::Senate, nullptr);
    classCivilization::SetPlayerElectionsShown(0);
    SetElectionWindow(nullptr);
    SetWarVoteOpener(nullptr);
    SetGovernmentVoteOpener(nullptr);
    g_senate = nullptr;
}

classCivilization* SenateScreen::Player() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(0) : nullptr;
}

int32_t SenateScreen::QueryPartyValue(int32_t party) const {
    return party >= 0 && party < kSenatePartySlots ? values_[party] : 0;
}

void SenateScreen::Open(int page, int32_t attacker, int32_t targetShip, int32_t targetStar) {
    classCivilization* player = Player();
    if (!player || page < kElection || page > kGovernmentResult)
        return;
    page_ = page;
    passed_ = 0;
    attacker_ = attacker;
    targetShip_ = targetShip;
    targetStar_ = targetStar;
    if (page_ == kWarVote && QueryWarTarget() < 0) {
        // Nobody to go to war with: the attack is called off instead of voted on.
        if (classStarship* ship = GameDialogLinks::FindShip(attacker_))
            CallOffAttack(ship);
        return;
    }
    SetText(kKeyTitle, FormatText(Text("SenateTitle"), {player->QueryName()}).c_str());
    SetText(kKeyContext, "");
    LoadSeats();
    ShowPartyRows();
    SetupPage();
    Show();
}

int32_t SenateScreen::QueryWarTarget() const {
    if (classStarship* ship = GameDialogLinks::FindShip(targetShip_))
        return Map().QueryShipOwner(ship);
    classGalaxy* galaxy = QueryGalaxy();
    if (classStar* star = galaxy && targetStar_ >= 0 ? galaxy->QueryStar(targetStar_) : nullptr)
        return Map().QueryStarOwner(star);
    return -1;
}

void SenateScreen::LoadSeats() {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = Player();
    const classSenate* senate = player ? player->QuerySenate() : nullptr;
    for (int32_t id = 0; id < kSenatePartySlots; ++id)
        values_[id] = senate && galaxy && galaxy->FindPoliticalParty(id) ? std::max(0, senate->QuerySeats(id)) : 0;
    ShowPartyBoxes();
}

void SenateScreen::ShowPartyBoxes() {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = Player();
    if (!galaxy || !player)
        return;
    const classSenate* senate = player->QuerySenate();
    const classPoliticalPartyType* own = galaxy->FindPoliticalParty(player->QueryParty());
    const classPoliticalPartyType* ruling = senate ? galaxy->FindPoliticalParty(senate->QueryRulingParty()) : nullptr;
    SetText(kKeyOwnText, own ? FormatText(Text("YourParty"), {own->QueryName()}).c_str() : "");
    SetText(kKeyHeadText, ruling ? FormatText(Text("HeadParty"), {ruling->QueryName()}).c_str() : "");
    ShowLogo(kKeyOwnLogo, own, "Large");
    ShowLogo(kKeyHeadLogo, ruling, "Large");
    ShowControl(kKeyOwnLogo, own ? 1 : 0);
    ShowControl(kKeyHeadLogo, ruling ? 1 : 0);
}

void SenateScreen::ShowLogo(uint16_t key, const classPoliticalPartyType* party, const char* size) {
    MWin* logo = QueryControl(key);
    if (!logo || !party)
        return;
    // A party whose emblem cannot be shown keeps a square of its colour.
    const std::string path = classPoliticalPartyType::LogoPath(party->QueryModel(), size);
    if (path.empty() || logo->SetBitmap(path.c_str()) != ERRORSTATUS_OK || !logo->QueryPicture()) {
        SetFilled(key, 1, party->QueryColor());
        return;
    }
    logo->QueryPicture()->ReadPalette();
    logo->Invalidate();
}

void SenateScreen::ShowPartyRows() {
    classGalaxy* galaxy = QueryGalaxy();
    for (int row = 0; row < kRows; ++row) {
        const int32_t id = scroll_ + row;
        const classPoliticalPartyType* party = galaxy ? galaxy->FindPoliticalParty(id) : nullptr;
        const auto name = static_cast<uint16_t>(kKeyFirstName + row),
                   votes = static_cast<uint16_t>(kKeyFirstVotes + row),
                   slider = static_cast<uint16_t>(kKeyFirstSlider + row),
                   logo = static_cast<uint16_t>(kKeyFirstLogo + row);
        if (!party) {
            SetText(name, "");
            SetText(votes, "");
            sliders_[row] = 0;
            ShowControl(slider, 0);
            ShowControl(logo, 0);
            continue;
        }
        SetText(name, party->QueryName());
        SetText(votes, FormatText(Text("Votes"), {int(QueryPartyValue(id))}).c_str());
        sliders_[row] = static_cast<uint32_t>(std::clamp(QueryPartyValue(id), 0, 100));
        ShowControl(slider, 1);
        ShowLogo(logo, party, "Small");
        ShowControl(logo, 1);
    }
}

void SenateScreen::SetupPage() {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = Player();
    switch (page_) {
    case kElection:
        SetText(kKeyPageTitle, DateTitle("ElectionTitle").c_str());
        SetText(kKeyParagraph, Text("PreElectionParagraph"));
        break;
    case kWarVote: {
        const classCivilization* target = galaxy ? galaxy->FindCivilization(QueryWarTarget()) : nullptr;
        SetText(kKeyPageTitle, DateTitle("WarVoteTitle").c_str());
        SetText(kKeyParagraph, FormatText(Text("PreWarVoteParagraph"), {target ? target->QueryName() : ""}).c_str());
        break;
    }
    case kGovernmentVote: {
        // The names are read one at a time: the galaxy gives each in the same buffer.
        const std::string now = galaxy && player ? galaxy->QueryGovernmentName(player->QueryGovernment()) : "";
        const std::string next = galaxy ? galaxy->QueryGovernmentName(proposed_) : "";
        SetText(kKeyPageTitle, DateTitle("GovVoteTitle").c_str());
        SetText(kKeyParagraph, FormatText(Text("GovVoteParagraph"), {now.c_str(), next.c_str()}).c_str());
        break;
    }
    default:
        break;
    }
    const bool announcement = page_ == kElection || page_ == kWarVote || page_ == kGovernmentVote;
    SetButtonLabel(kKeyDone, Text(announcement ? "Next" : "Done"), "ArialLtBlue14", 0, 3);
    UpdateFields();
}

void SenateScreen::Advance() {
    std::optional<GalaxyLock> hold;
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    switch (page_) {
    case kElection: {
        page_ = kElectionResult;
        classCivilization* player = Player();
        const classSenate* senate = player ? player->QuerySenate() : nullptr;
        const int ruledBefore = senate && senate->QueryRulingParty() == player->QueryParty() ? 1 : 0;
        {
            PlayerChange change;
            ElectSenate(player);
        }
        LoadSeats();
        SetText(kKeyParagraph, ElectionReport(player, ruledBefore).c_str());
        break;
    }
    case kWarVote:
        page_ = kWarResult;
        RunWarVote();
        break;
    case kGovernmentVote:
        page_ = kGovernmentResult;
        RunGovernmentVote();
        break;
    case kWarResult:
        Close();
        CarryOutWar();
        break;
    case kGovernmentResult:
        if (passed_)
            if (classCivilization* player = Player()) {
                PlayerChange change;
                player->ChangeGovernment(proposed_);
            }
        Close();
        break;
    default:
        Close();
        break;
    }
    ShowPartyRows();
    SetupPage();
}

void SenateScreen::Close() {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = Player();
    if ((page_ == kElection || page_ == kElectionResult) && galaxy && player) {
        PlayerChange change;
        player->SetNextElection(galaxy->QueryElapsedMonths() + 25);
    }
    if (page_ == kGovernmentResult)
        if (DomesticGovernmentScreen* government = QueryDomesticGovernmentScreen())
            government->Refresh();
    ShellState().betweenTurns.electionDue = 0;
    Hide(0);
}

void SenateScreen::Scroll(int step) {
    const int32_t next = scroll_ + step;
    if (next < 0 || next > kLastScroll)
        return;
    scroll_ = next;
    ShowPartyRows();
    SetupPage();
}

void SenateScreen::RunWarVote() {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = Player();
    const classSenate* senate = player ? player->QuerySenate() : nullptr;
    const int32_t target = QueryWarTarget();
    const classCivilization* enemy = galaxy ? galaxy->FindCivilization(target) : nullptr;
    int32_t yes = 100;
    if (senate) {
        std::fill(std::begin(values_), std::end(values_), 0);
        yes = senate->CalcVotes(values_, kVoteWar, target);
        passed_ = yes > (senate->QueryRulingParty() == player->QueryParty() ? 49 : 50) ? 1 : 0;
    } else {
        passed_ = 1;
    }
    const char* name = enemy ? enemy->QueryName() : "";
    DebugMessageF("Senate: the vote on war with the %s: %d for, %d against; %s.", name, int(yes), int(100 - yes),
                  passed_ ? "war" : "no war");
    std::string paragraph = FormatText(Text("ForAgainst"), {int(yes), int(100 - yes)});
    paragraph += ' ';
    paragraph += FormatText(Text(passed_ ? "GoToWar" : "NoWar"), {name});
    SetText(kKeyParagraph, paragraph.c_str());
}

void SenateScreen::RunGovernmentVote() {
    classCivilization* player = Player();
    const SenateVoteResult vote = CountGovernmentVote(player, proposed_, values_);
    passed_ = vote.passed;
    SetText(kKeyParagraph, vote.report.c_str());
}

void SenateScreen::CarryOutWar() {
    classGalaxy* galaxy = QueryGalaxy();
    classStarship* ship = GameDialogLinks::FindShip(attacker_);
    if (!galaxy || !ship)
        return;
    GalaxyLock hold(*galaxy);
    if (!passed_) {
        CallOffAttack(ship);
        return;
    }
    // The senate's yes sends the whole fleet the ship sails in, not the one ship that asked.
    OVTileMap* map = ship->QueryOwnerMap();
    const int32_t fleet = map ? ship->QueryFleet() : -1;
    if (classStarship* target = GameDialogLinks::FindShip(targetShip_)) {
        if (fleet != -1)
            map->SetFleetDestination(fleet, target->QueryPosition());
        ship->MeetShip(target);
        return;
    }
    classStar* star = targetStar_ >= 0 ? galaxy->QueryStar(targetStar_) : nullptr;
    if (!star)
        return;
    if (ship->QueryStarbase() && ship->QueryStarbase()->SumAbility("TerrorStar") == kTerrorStar) {
        star->Destroy(Map().QueryShipOwner(ship));
    } else if (ship->HasAbility(kShipTroops)) {
        ship->InvadeStar(star);
    } else {
        if (fleet != -1)
            map->SetFleetDestination(fleet, star->QueryPosition());
        ship->MeetStar(star);
    }
}

void SenateScreen::ElectSenate(classCivilization* civilization) {
    classGalaxy* galaxy = QueryGalaxy();
    classSenate* senate = civilization ? civilization->QuerySenate() : nullptr;
    if (!galaxy || !senate)
        return;
    const int32_t approval = civilization->QueryAverageApproval();
    int32_t seats[kSenatePartySlots];
    std::fill(std::begin(seats), std::end(seats), -1);
    int32_t left = kSenateSeats;
    auto serve = [&](int32_t id) {
        if (id < 0 || id >= kSenatePartySlots || seats[id] >= 0 || !galaxy->FindPoliticalParty(id))
            return;
        seats[id] = std::clamp(senate->QueryPartySupport(id, left, approval), 0, left);
        left -= seats[id];
    };
    const classPoliticalPartyType* own = galaxy->FindPoliticalParty(civilization->QueryParty());
    serve(civilization->QueryParty());
    if (own)
        serve(own->QueryOpposingParty());
    for (int32_t id = 0; id < kSenatePartySlots; ++id)
        serve(id);
    // The leftover goes in random lumps to parties drawn among ids 0..8; a draw of an id no party
    // has is drawn again. Without any party 0..8 that would never end: then the lumps go to the
    // existing parties.
    bool firstNine = false;
    for (int32_t id = 0; id < kLeftoverIds; ++id)
        firstNine = firstNine || seats[id] >= 0;
    std::vector<int32_t> takers;
    for (int32_t id = kLeftoverIds; !firstNine && id < kSenatePartySlots; ++id)
        if (seats[id] >= 0)
            takers.push_back(id);
    while (left > 0 && (firstNine || !takers.empty())) {
        const int32_t id = firstNine ? Random() % kLeftoverIds : takers[static_cast<size_t>(Random()) % takers.size()];
        if (seats[id] < 0)
            continue;
        const int32_t more = Random() % left + 1;
        seats[id] += more;
        left -= more;
    }
    for (int32_t id = 0; id < kSenatePartySlots; ++id)
        senate->SetSeats(id, seats[id]);
    senate->UpdateMajorityParty();
    senate->CalcPartyBonuses();
}

std::string SenateScreen::ElectionReport(const classCivilization* civilization, int ruledBefore) {
    const classSenate* senate = civilization ? civilization->QuerySenate() : nullptr;
    if (!senate)
        return "";
    const bool rulesNow = senate->QueryRulingParty() == civilization->QueryParty();
    const char* key =
        rulesNow ? (ruledBefore ? "KeptControl" : "GainedControl") : (ruledBefore ? "LostControl" : "ContinueLack");
    std::string paragraph = Text(key);
    paragraph += " \n";
    for (int32_t ability = 0; ability < kSenateAbilityCount; ++ability) {
        const int32_t modifier = senate->QueryAbilityModifier(ability);
        if (modifier == 0)
            continue;
        const std::string name =
            QueryUIString("Abilities", FormatText("Ability%lu", {static_cast<unsigned long>(ability)}).c_str());
        paragraph += FormatText(modifier > 0 ? " %s:  +%d \n" : " %s:  %d \n", {name.c_str(), int(modifier)});
    }
    if (paragraph.size() >= kTextSize)
        paragraph.resize(kTextSize - 1);
    return paragraph;
}

uint32_t SenateScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (uint32_t used = OfferToFields(&message, &value, &value2))
        return used;
    const uint16_t code = MessageCode(message);
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (code) {
    case kEventGameTimer:
        return 0;
    case kEventLeftClick:
        return 1;
    case kEventActivated:
        switch (key) {
        case kKeyDone:
            QueryDialogLinks().PlaySound("click5");
            Advance();
            return 1;
        case kKeyUp:
            QueryDialogLinks().PlaySound("click5");
            Scroll(-1);
            return 1;
        case kKeyDown:
            QueryDialogLinks().PlaySound("click5");
            Scroll(1);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}
