/*
 * Shows a planetary invasion as a window and steers a GroundCombat object, combat_, which holds
 * the figures and the state. Begin takes a ship and a star: a player who attacks first picks a
 * tactic, while a computer attacker's tactic is chosen for it and the fight starts at once. Timer
 * ticks then roll the strengths and fight the rounds, a key press hurries this along, and the
 * button leads to Finish, which applies the result and closes the window. The words on show live
 * in texts_, whose buffers the control table addresses by byte offset, so a change there needs
 * UpdateFields to reach the controls. One instance, g_screen, serves the free functions that
 * CreateInvasionScreen plugs into the game's hooks and DestroyInvasionScreen takes out again.
 */
#include "game/screens/events/invasion_screen.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/graphics/canvas.h"
#include "engine/media/sound_system.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_list_box.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/map/arrival_hooks.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/inv_tactic_type.h"
#include "game/rules/type_database.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/widgets/troop_icons.h"
#include "game/shell/event_screen_hooks.h"
#include "game/shell/field_row.h"
#include "game/shell/game_options.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

// The galaxy's first-time flag of the first conquest's notice.
constexpr int32_t kFirstInvasionFlag = 7;

// Null until CreateInvasionScreen runs and again once the screen is destroyed, so the hook
// functions below test it before use.
InvasionScreen* g_screen = nullptr;
// Callbacks into the rest of the game. Each may be unset, and Begin and Finish test each one
// before calling it.
InvasionGameLinks g_links;

using S = InvasionScreen;
using T = InvasionTexts;

constexpr uint32_t kTransparent = kFieldTransparent;
constexpr uint32_t kCentred = kFieldTransparent | kFieldAlignCentre;
constexpr uint32_t kLeft = kFieldTransparent | kFieldAlignLeft;
// Controls of this type are cast to ModelMWin when they are looked up: the two logos and the
// arrows. The constructor registers the type with fields_ before it creates the table's controls.
constexpr int32_t kModelType = 0x574C444D;

// The caption buffers and their words.
enum Caption { kTacticsCaption, kVsCaption, kAdvantageCaption, kAtt, kDef, kTech, kCasualties, kAttTroops, kDefTroops };
// The order is that of the Caption enum: ClearTexts writes word i into captions[i], and the table
// finds it there through CaptionOffset. A new caption needs an entry in both, and a higher count
// in the ClearTexts loop.
constexpr const char* kCaptionWords[] = {
    "AvailableTactics", "VS", "Advantage", "Att", "Def", "Tech", "Casualties", "AttackingTroops", "DefendingTroops"};

// Byte position of one side's text within InvasionTexts. The array is laid out side by side, so
// side 1 starts kSideTexts texts of 100 bytes after side 0. The literal 100 must stay the size of
// one text buffer, here and in CaptionOffset, or the labels read from the middle of another text.
size_t SideOffset(int side, int text) {
    return offsetof(T, side) + (size_t(side) * T::kSideTexts + size_t(text)) * 100;
}
size_t CaptionOffset(int caption) {
    return offsetof(T, captions) + size_t(caption) * 100;
}

// A row whose words come from texts_ and not from a fixed string: offset counts from the start of
// InvasionTexts, the block the constructor gives the group, and max has to match the size of the
// buffer found there.
MWinFieldDef Text(int32_t type, const char* graphic, uint16_t key, uint32_t flags, size_t offset, uint32_t max) {
    return FieldRow(type, graphic, key, "", flags, offset, 0, max);
}

// One side's keys: offence caption, defence caption, tech caption, offence bonus, defence bonus,
// tech bonus, casualties caption, losses, troops, strength; side 0 the defender ("01").
struct SideKeys {
    uint16_t offenceText, defenceText, techText, offenceBonus, defenceBonus, techBonus, casualties, losses, troops,
        strength;
    // The groups whose backgrounds StartFight sets to the offence, defence and tech icons, in this
    // order.
    uint16_t offenceImage, defenceImage, techImage;
};
// The values follow the order of the struct's members: the defender's strength label has key 12
// and its offence image key 47, the attacker's 13 and 50. The table pairs row 0 with graphics
// ending in 01 and row 1 with those ending in 02.
constexpr SideKeys kSides[2] = {{10, 8, 37, 18, 16, 39, 6, 14, 20, 12, 47, 46, 45},
                                {11, 9, 38, 19, 17, 40, 7, 15, 21, 13, 50, 49, 48}};

// Lists the controls as pairs of a layout graphic and a key. Text rows also carry the offset of
// their buffer, and a group row stays open until its kFieldEndNested row, so each one needs its
// own.
std::vector<MWinFieldDef> BuildTable() {
    std::vector<MWinFieldDef> t;
    t.push_back(FieldRow(kFieldList, "TacticsLB", S::kTactics, "", kFieldHoverTracking, 100));
    t.push_back(Text(kFieldFormattedText, "EffectsBox", S::kEffects, kTransparent, offsetof(T, effects), 5000));
    t.push_back(
        Text(kFieldFormattedText, "SelTacticBox", S::kDescription, kTransparent, offsetof(T, tacticDescription), 5000));
    t.push_back(Text(kFieldFormattedText, "AttackingBox", S::kAttackingBox, 0, offsetof(T, attackingBox), 5000));
    t.push_back(Text(kFieldFormattedText, "DefendingBox", S::kDefendingBox, 0, offsetof(T, defendingBox), 5000));
    t.push_back(Text(kFieldLabel, "SelTacticTitle", S::kTacticTitle, kCentred, offsetof(T, tacticName), 100));
    t.push_back(Text(kFieldLabel, "TacticsTitle", S::kTacticsTitle, kCentred, CaptionOffset(kTacticsCaption), 100));
    t.push_back(FieldRow(kFieldGroup, "SelTacticImage", S::kTacticImage, "Frame", kFieldParent));
    t.push_back(FieldRow(kFieldEndNested, "", 0));
    t.push_back(FieldRow(kModelType, "RaceLogo01", S::kDefenderLogo));
    t.push_back(FieldRow(kModelType, "RaceLogo02", S::kAttackerLogo));
    t.push_back(Text(kFieldFormattedText, "WhoIsAttacking", S::kHeading, 0, offsetof(T, heading), 5000));
    t.push_back(Text(kFieldLabel, "Vs", S::kVs, kCentred, CaptionOffset(kVsCaption), 100));
    t.push_back(Text(kFieldLabel, "AdvFactor", S::kAdvantage, kCentred, CaptionOffset(kAdvantageCaption), 100));
    t.push_back(Text(kFieldLabel, "HitAnyKey", S::kStatus, kCentred, offsetof(T, status), 100));
    t.push_back(
        Text(kFieldFormattedText, "AttackingRace", S::kAttackingRace, kCentred, offsetof(T, attackingRace), 5000));
    t.push_back(
        Text(kFieldFormattedText, "DefendingRace", S::kDefendingRace, kCentred, offsetof(T, defendingRace), 5000));
    t.push_back(FieldRow(kModelType, "Arrows", S::kArrows));
    for (int side = 0; side < 2; ++side) {
        const SideKeys& k = kSides[side];
        char g[32];
        const int n = side + 1;
        // Every call writes to the same buffer g, so a row must be built before the next name is
        // made. For the stem "Troops" side 0 gives "Troops01" and side 1 gives "Troops02".
        auto name = [&](const char* stem) {
            std::snprintf(g, sizeof g, "%s%02d", stem, n);
            return g;
        };
        t.push_back(Text(kFieldLabel, name("OffenceText"), k.offenceText, kLeft, CaptionOffset(kAtt), 100));
        t.push_back(Text(kFieldLabel, name("DefenseText"), k.defenceText, kLeft, CaptionOffset(kDef), 100));
        t.push_back(Text(kFieldLabel, name("TechText"), k.techText, kLeft, CaptionOffset(kTech), 100));
        t.push_back(
            Text(kFieldLabel, name("OffenceBonus"), k.offenceBonus, kLeft, SideOffset(side, T::kOffenceBonus), 100));
        t.push_back(
            Text(kFieldLabel, name("DefenseBonus"), k.defenceBonus, kLeft, SideOffset(side, T::kDefenceBonus), 100));
        t.push_back(Text(kFieldLabel, name("TechBonus"), k.techBonus, kLeft, SideOffset(side, T::kTech), 100));
        t.push_back(Text(kFieldLabel, name("Casualties"), k.casualties, kCentred, CaptionOffset(kCasualties), 100));
        t.push_back(Text(kFieldLabel, name("CasualtiesNum"), k.losses, kCentred, SideOffset(side, T::kLosses), 100));
        t.push_back(Text(kFieldLabel, name("Troops"), k.troops, kCentred, SideOffset(side, T::kTroops), 100));
        t.push_back(Text(kFieldLabel, name("AdvNumber"), k.strength, kCentred, SideOffset(side, T::kStrength), 100));
    }
    t.push_back(Text(kFieldLabel, "AttackingTroops", S::kAttackingTroops, kCentred, CaptionOffset(kAttTroops), 100));
    t.push_back(Text(kFieldLabel, "DefendingTroops", S::kDefendingTroops, kCentred, CaptionOffset(kDefTroops), 100));
    t.push_back(FieldRow(kFieldButton, "Done", S::kButton));
    // Opens a group and closes it at once, so the table gives it no children. The two Soldier
    // groups serve as holders for the troop icons that the constructor makes.
    auto group = [&](const char* name, uint16_t key, const char* text = "Frame", uint32_t flags = kFieldParent) {
        t.push_back(FieldRow(kFieldGroup, name, key, text, flags));
        t.push_back(FieldRow(kFieldEndNested, "", 0));
    };
    group("Soldier01", S::kDefenderTroopIcons, "");
    group("Soldier02", S::kAttackerTroopIcons, "");
    group("Background", S::kBackground);
    group("OffenceImage01", kSides[0].offenceImage);
    group("DefenseImage01", kSides[0].defenceImage);
    group("TechImage01", kSides[0].techImage);
    group("OffenceImage02", kSides[1].offenceImage);
    group("DefenseImage02", kSides[1].defenceImage);
    group("TechImage02", kSides[1].techImage);
    group("Image", S::kSurface, "Frame", kFieldParent | kFieldTransparent);
    group("ImageFrameBot", 32);
    group("ImageFrameTop", 33);
    group("ImageFrameLeft", 34);
    group("ImageFrameRight", 35);
    // Has to stay last: the group receives a bare pointer to the rows without a count, so this row
    // marks where they stop.
    t.push_back(FieldRow(kFieldEnd, "", 0));
    return t;
}

// Built at the first call and kept until the program ends. The constructor stores a pointer to the
// rows in group_.table, which stays valid because the vector is const and never grows.
const std::vector<MWinFieldDef>& Table() {
    static const std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

const char* Words(const char* key) {
    return QueryGameText(InvasionScreen::kBook, key);
}

// Negative counts become 0 before the cast, since -5 as an unsigned number would read 4294967291.
// ShowRound relies on this when it passes the troops left.
std::string Population(int32_t millions) {
    char text[64];
    classGalaxy::FormatPopulation(static_cast<uint32_t>(millions > 0 ? millions : 0), text, sizeof text);
    return text;
}

void SetMusicSuspended(int on) {
    if (SoundSystem* sound = ShellState().sound)
        sound->SetMusicSuspended(on);
}

void BeginInvasion(classStarship* ship, classStar* star) {
    if (g_screen)
        g_screen->Begin(ship, star);
}

MWin* Screen() {
    return g_screen;
}

// The choice of a tactic does not count as fighting. A fight that is over but not yet closed still
// does while its state is Fighting, which Finish replaces with Idle.
int IsFighting() {
    return g_screen && g_screen->Combat().QueryState() == GroundCombat::State::Fighting ? 1 : 0;
}

} // namespace

// Replaces the whole set of links. To change a single one, take a copy from
// QueryInvasionGameLinks, alter it and pass it back.
void SetInvasionGameLinks(const InvasionGameLinks& links) {
    g_links = links;
}

const InvasionGameLinks& QueryInvasionGameLinks() {
    return g_links;
}

InvasionScreen* QueryInvasionScreen() {
    return g_screen;
}

// Builds the picture's path from a bare name made of letters, digits, spaces, hyphens and
// underscores. "Mini 2" gives Gfx\TacticImages\Mini 2.pcx, while a null or empty name, or one with
// a dot, slash or colon, gives an empty string, so a name can neither leave the folder nor bring
// its own extension.
std::string InvasionScreen::TacticPicturePath(const char* image) {
    if (!image || !*image)
        return {};
    for (const char* c = image; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        // Ranges written out, unlike isalnum, do not change with the C locale.
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' ||
                        u == '-' || u == '_';
        if (!ok)
            return {};
    }
    return std::string("Gfx\\TacticImages\\") + image + ".pcx";
}

// Builds the window and its controls and leaves it hidden until Begin. The fields, the font and
// the model type have to be set up before Create, and the controls are styled only after it. If
// the layout can't be made, the object still exists and can run a fight, but its control lookups
// give null.
InvasionScreen::InvasionScreen(MWin* parent, Canvas* canvas, SpriteManager* sprites, SpriteManager* layoutSprites,
                               FTDataManager* fonts)
    : MWin(parent), link_(this), fields_(layoutSprites), layoutSprites_(layoutSprites) {
    FrontWindows::Enrol(this);
    // The destructor takes the link off again, since the list outlives this window.
    link_.AddToList(&ShellState().timerBroadcastList);
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetSpriteManager(sprites);
    SetMessageCallback(Callback);
    SetName("InvasionScreen");
    SetRGBColours(1);
    SetDrawStyle(0);
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaLtBlue12", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    RegisterModelMWinType(&fields_);
    // The table's offsets count from this address. ClearTexts assigns to texts_ in place, so the
    // pointer stays good for the life of the screen.
    group_.block = &texts_;
    group_.parent = this;
    group_.table = Table().data();
    int16_t y = 0, next = kFirstControlId;
    // Without layout sprites Create is not called at all; that case and a nonzero result both
    // leave haveControls_ false, which QueryControl, UpdateFields and HandleMessage check.
    haveControls_ = layoutSprites && fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    if (!haveControls_)
        DebugMessage("InvasionScreen - Unable to find sprite sizing graphic");
    if (auto* arrows = static_cast<ModelMWin*>(QueryControl(kArrows)))
        arrows->SetBroadcastList(&ShellState().timerBroadcastList);
    for (uint16_t key : {kEffects, kDescription, kAttackingBox, kDefendingBox})
        if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(key))) {
            text->SetDefaultColour("OV_CYAN");
            text->SetDefaultFont("VerdanaLtBlue11");
            if (key == kAttackingBox || key == kDefendingBox)
                text->SetTextMargins(4, 4);
        }
    if (auto* heading = static_cast<FTDisplayWindow*>(QueryControl(kHeading))) {
        heading->SetDefaultColour("OV_CYAN");
        heading->SetDefaultFont("VerdanaOrange12B");
    }
    for (uint16_t key : {kTacticTitle, kAdvantage, kStatus})
        if (MWin* label = QueryControl(key))
            label->SetFontByName("VerdanaOrange12");
    if (MWin* title = QueryControl(kTacticsTitle))
        title->SetFontByName("VerdanaLtBlue12");
    if (MWin* vs = QueryControl(kVs))
        vs->SetFontByName("ArialYellow16");
    for (const SideKeys& k : kSides) {
        for (uint16_t key : {k.offenceBonus, k.defenceBonus, k.techBonus})
            if (MWin* label = QueryControl(key))
                label->SetFontByName("VerdanaYellow12");
        if (MWin* casualties = QueryControl(k.casualties))
            casualties->SetFontByName("VerdanaOrange12");
        if (MWin* strength = QueryControl(k.strength))
            strength->SetFontByName("ArialYellow16");
    }
    if (auto* list = static_cast<MWinListBox*>(QueryControl(kTactics))) {
        list->SetFontByName("VerdanaLtBlue11");
        list->SetHLFont("Verdana02Race11");
        list->SetTextColours(0x20FFFF, 0x20FFFF);
        list->SetMultiSelect(0);
        list->SetClickChooses(1);
        list->SetKeepSelection(1);
        list->Clear();
    }
    if (auto* button = static_cast<MWinButton*>(QueryControl(kButton))) {
        button->SetFontByName("ArialLtBlue14");
        button->SetTextOffsets(0, 3);
    }
    // Made only where their holder exists, which is why StartFight and ShowRound test both icon
    // pointers.
    if (MWin* holder = QueryControl(kDefenderTroopIcons))
        defenderIcons_ = new classTroopIcons(holder, sprites, classTroopIcons::kDefender);
    if (MWin* holder = QueryControl(kAttackerTroopIcons))
        attackerIcons_ = new classTroopIcons(holder, sprites, classTroopIcons::kAttacker);
    ClearTexts();
    MWin::Hide(0);
    SetAlwaysRedraw(1);
}

// Clears g_screen only when it points to this object, so destroying another instance leaves the
// installed screen in place.
InvasionScreen::~InvasionScreen() {
    if (g_screen == this)
        g_screen = nullptr;
    link_.RemoveFromList(&ShellState().timerBroadcastList);
    // Done in the body, while fields_ and texts_ still exist: the members are gone by the time the
    // base class destructor runs.
    DeleteAllChildren();
}

// Gives null for every key when the layout failed, so callers test the result before using or
// casting it.
MWin* InvasionScreen::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

void InvasionScreen::ShowControl(uint16_t key, int shown) {
    if (MWin* control = QueryControl(key))
        shown ? control->Show() : control->Hide(0);
}

// Carries texts_ over to the controls. Methods that only fill texts_, such as SetupSide,
// SelectTactic and ShowOutcome, leave this call to their caller.
void InvasionScreen::UpdateFields() {
    if (haveControls_)
        fields_.Update(&group_);
    Invalidate();
}

// Empties all the texts of the last fight. That wipes the fixed captions too, so they are written
// again from the game's words.
void InvasionScreen::ClearTexts() {
    texts_ = InvasionTexts{};
    for (int i = 0; i < 9; ++i)
        SafeStrNCpy(texts_.captions[i], Words(kCaptionWords[i]));
}

// Fills in one side's logo, race name and font from its civilization. Civilization 3 gives the
// model "Logo03" and the font "Verdana03Race11"; a side without a civilization uses index 35 and
// the name "The ?".
void InvasionScreen::SetupSide(int attacker) {
    const GroundCombat::Side& side = attacker ? combat_.QueryAttacker() : combat_.QueryDefender();
    const classCivilization* civ = attacker ? combat_.QueryAttackingCiv() : combat_.QueryDefendingCiv();
    const int32_t index = civ ? civ->QueryIndex() : 35;
    if (auto* logo = static_cast<ModelMWin*>(QueryControl(attacker ? kAttackerLogo : kDefenderLogo))) {
        // The animation is tried only if the model loads, and a failure of either falls back to
        // the unknown logo.
        if (logo->SetModel(FormatText("Logo%02lu", {static_cast<unsigned long>(index)}).c_str()) != 0 ||
            logo->PlayAnimation("Star", 34) != 0) {
            logo->SetModel("LogoUnknown");
            logo->PlayAnimation("Star", 34);
        }
        logo->SetDrawStyle(0);
    }
    const std::string race = FormatText("The %s", {civ ? civ->QueryName() : "?"});
    if (attacker)
        SafeStrNCpy(texts_.attackingRace, race);
    else
        SafeStrNCpy(texts_.defendingRace, race);
    if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(attacker ? kAttackingRace : kDefendingRace))) {
        text->SetDefaultColour("OV_CYAN");
        text->SetDefaultFont(FormatText("Verdana%02luRace11", {static_cast<unsigned long>(index)}).c_str());
        text->SetTextMargins(0, 5);
    }
    (void)side;
}

// Entry point for an arriving invasion. ClearTexts has to come before SetupSide, which writes the
// race names. The window is shown last, once the texts and controls for the choice or the fight
// are in place.
void InvasionScreen::Begin(classStarship* ship, classStar* star) {
    if (open_) {
        // The screen holds one fight; another that arrives meanwhile is settled at once.
        DebugMessage("InvasionScreen - an invasion arrived while another is shown; settled at once");
        AutoResolveInvasion(ship, star);
        return;
    }
    ClearTexts();
    // When the combat refuses the pair, nothing has been opened yet: open_ stays false and the
    // window hidden.
    if (!combat_.Begin(ship, star))
        return;
    SetupSide(1);
    SetupSide(0);
    // With no troops on one side there is nothing to show, so the result is applied straight away.
    // open_ is false here, which tells Finish that there is no window to hide.
    if (combat_.QueryAttacker().initialTroops < 1 || combat_.QueryDefender().initialTroops < 1) {
        open_ = false;
        Finish();
        return;
    }
    open_ = true;
    if (g_links.setModal)
        g_links.setModal(1);
    const classCivilization* attacker = combat_.QueryAttackingCiv();
    const classCivilization* defender = combat_.QueryDefendingCiv();
    // A first heading without the tactic. StartFight replaces it as soon as a tactic is known,
    // which for a computer attacker is before the window appears.
    if (combat_.IsPlayerAttacking())
        SafeStrNCpy(texts_.heading, FormatText(Words("WeHaveAttacked"), {defender->QueryName(), star->QueryName()}));
    else
        SafeStrNCpy(texts_.heading, FormatText(Words("TheyHaveAttacked"), {attacker->QueryName(), star->QueryName()}));
    if (combat_.IsPlayerAttacking()) {
        ShowTacticChoice();
    } else {
        combat_.ChooseComputerTactic();
        StartFight();
    }
    if (g_links.scrollMapTo)
        g_links.scrollMapTo(star->QueryStarX(), star->QueryStarY() - 250);
    UpdateFields();
    SetRepaintAfterShow(1);
    MWin::Show();
    // Players with their own play list keep their music. Finish lifts the suspension in either
    // case.
    if (!QueryGameOptions().userDefinedPlayList)
        SetMusicSuspended(1);
}

// Each row carries the tactic's index in the type database as its key, and SelectTactic reads that
// key back. A missing type therefore doesn't shift the others: if type 1 is absent, the two rows
// for types 0 and 2 still have keys 0 and 2.
void InvasionScreen::FillTacticList() {
    auto* list = static_cast<MWinListBox*>(QueryControl(kTactics));
    const classGalaxy* galaxy = QueryGalaxy();
    if (!list || !galaxy)
        return;
    list->Clear();
    const TypeDatabase& types = galaxy->QueryTypes();
    for (int32_t i = 0; i < types.QueryInvTacticTypeCount(); ++i)
        if (const classInvTacticType* tactic = types.QueryInvTacticType(i))
            list->AddItem(tactic->displayName, static_cast<uint32_t>(i), MWinListBox::kAtTail, 0);
    list->UpdateScrollBar();
}

void InvasionScreen::ShowTacticChoice() {
    combat_.SetState(GroundCombat::State::ChoosingTactic);
    // Drops the tactic of an earlier fight. If the list turns out empty, -1 remains, since
    // SelectTactic then returns before it sets anything.
    combat_.SetTactic(-1);
    FillTacticList();
    if (auto* list = static_cast<MWinListBox*>(QueryControl(kTactics))) {
        list->SelectFirst();
        // Called directly so that the first tactic is already set, with its texts filled in, when
        // the window appears; a player can press Attack without touching the list.
        SelectTactic();
    }
    if (MWin* surface = QueryControl(kSurface))
        surface->SetBitmap(kChoiceSurface);
    FillStrengthBoxes();
    // The reverse of the switch in StartFight: fight controls off, choice controls on. The list of
    // keys below has to match the one that StartFight hides, or a control stays visible in the
    // wrong phase.
    ShowFightControls(0);
    for (uint16_t key :
         {kTactics, kEffects, kDescription, kTacticTitle, kTacticsTitle, kTacticImage, kAttackingBox, kDefendingBox})
        ShowControl(key, 1);
    SetButton("Attack");
}

// Rolls one strength for each side to give the player an estimate. The results are kept only in
// the two texts; the figures of the fight itself come from RollStrengths on the timer.
void InvasionScreen::FillStrengthBoxes() {
    const int32_t defence = static_cast<int32_t>(combat_.RollDefenseStrength());
    const int32_t attack = static_cast<int32_t>(combat_.RollAttackStrength());
    const classCivilization* defender = combat_.QueryDefendingCiv();
    const int32_t approval = defender ? defender->QueryAverageApproval() : 0;
    SafeStrNCpy(
        texts_.defendingBox,
        FormatText(Words("DefendingBox"), {Population(combat_.QueryDefender().initialTroops), defence, approval}));
    SafeStrNCpy(texts_.attackingBox, FormatText(Words("AttackingBox"),
                                                {Population(combat_.QueryAttacker().initialTroops), attack, approval}));
}

// Takes over the selected row: name, description, effects and picture go on show and the index
// goes to combat_. If nothing is selected or the type is missing it returns early, and the tactic
// set before stays.
void InvasionScreen::SelectTactic() {
    auto* list = static_cast<MWinListBox*>(QueryControl(kTactics));
    const classGalaxy* galaxy = QueryGalaxy();
    if (!list || !galaxy || !list->FindSelectedItem())
        return;
    const int32_t index = list->QuerySelectedKey();
    const classInvTacticType* tactic = galaxy->QueryTypes().QueryInvTacticType(index);
    if (!tactic)
        return;
    SafeStrNCpy(texts_.tacticName, tactic->displayName);
    SafeStrNCpy(texts_.tacticDescription, tactic->description);
    SafeStrNCpy(texts_.effects, DescribeTactic(*tactic));
    if (MWin* picture = QueryControl(kTacticImage)) {
        const std::string path = TacticPicturePath(tactic->image);
        // An empty path skips SetBitmap. A missing picture is only logged, and the tactic is still
        // chosen below.
        if (path.empty() || picture->SetBitmap(path.c_str()) != ERRORSTATUS_OK)
            DebugMessageF("InvasionScreen - no picture for the tactic %s", tactic->name);
    }
    combat_.SetTactic(index);
}

// Puts each kind of effect in its own slot, which fixes the order: cost, strength or unrest,
// planet quality, improvements, influence. Slots that don't apply stay empty and are dropped when
// the lines are joined.
std::string InvasionScreen::DescribeTactic(const classInvTacticType& tactic) const {
    std::string lines[5];
    if (tactic.cost != 0)
        lines[0] = FormatText(Words("Cost"), {static_cast<unsigned long>(tactic.cost)});
    const unsigned long low = tactic.bonusMin, high = tactic.bonusMax;
    switch (tactic.bonusKind) {
    case kTacticAttackerStrength1:
    case kTacticAttackerStrength2:
        lines[1] = FormatText(Words("OurMilitary"), {low, high});
        break;
    case kTacticDefenderWeakness1:
    case kTacticDefenderWeakness2:
        lines[1] = FormatText(Words("TheirMilitary"), {low, high});
        break;
    // Here the bonus range is turned into numbers of citizens of the star under attack. Without a
    // star the line is left out.
    case kTacticTurnUnhappy:
        if (const classStar* star = combat_.QueryStar())
            lines[1] = FormatText(Words("UnhappyCitizens"), {Population(star->CalcUnhappyCitizens(int32_t(low))),
                                                             Population(star->CalcUnhappyCitizens(int32_t(high)))});
        break;
    default:
        break;
    }
    if (tactic.qualityPenaltyMax != 0)
        lines[2] = FormatText(Words("PQualPenalty"), {static_cast<unsigned long>(tactic.qualityPenaltyMin),
                                                      static_cast<unsigned long>(tactic.qualityPenaltyMax)});
    if (tactic.improvementPenaltyMax != 0)
        lines[3] = FormatText(Words("ImpPenalty"), {static_cast<unsigned long>(tactic.improvementPenaltyMin),
                                                    static_cast<unsigned long>(tactic.improvementPenaltyMax)});
    if (tactic.influencePenaltyMax != 0) {
        const int64_t influence = combat_.QueryStar() ? combat_.QueryStar()->QueryInfluenceBase() : 0;
        // Multiplies before dividing so that little is lost to rounding: an influence of 250 with
        // penalties of 10 and 30 gives 25 and 75, whereas 250 / 100 first would already be cut to
        // 2.
        lines[4] =
            FormatText(Words("InfPenalty"), {static_cast<long long>(influence * tactic.influencePenaltyMin / 100),
                                             static_cast<long long>(influence * tactic.influencePenaltyMax / 100)});
    }
    // One line each, so the texts need no line break of their own.
    std::string effects;
    // The break goes in front of each line but the first, so the text neither starts nor ends with
    // an empty line.
    for (const std::string& line : lines)
        if (!line.empty())
            effects += (effects.empty() ? "" : "\n") + line;
    return effects;
}

void InvasionScreen::ShowFightControls(int shown) {
    for (const SideKeys& k : kSides) {
        for (uint16_t key : {k.offenceText, k.defenceText, k.techText, k.offenceBonus, k.defenceBonus, k.techBonus,
                             k.casualties, k.losses, k.troops, k.strength})
            ShowControl(key, shown);
        for (uint16_t key : {k.offenceImage, k.defenceImage, k.techImage})
            ShowControl(key, shown);
    }
    for (uint16_t key :
         {kArrows, kAdvantage, kAttackingTroops, kDefendingTroops, kDefenderTroopIcons, kAttackerTroopIcons})
        ShowControl(key, shown);
}

// The word is a key into the screen's book of texts, not the caption itself. It also shows the
// button again, which ShowOutcome needs because StartFight hid it.
void InvasionScreen::SetButton(const char* word) {
    if (auto* button = static_cast<MWinButton*>(QueryControl(kButton))) {
        button->SetText(Words(word));
        button->Show();
    }
}

// Turns the screen from the choice to the fight. Begin calls it for a computer attacker and the
// button for the player. combat_.StartFight comes first, and the bonuses, factors and tactic shown
// are read after it.
void InvasionScreen::StartFight() {
    combat_.StartFight();
    if (MWin* surface = QueryControl(kSurface))
        surface->SetBitmap(kFightSurface);
    if (auto* arrows = static_cast<ModelMWin*>(QueryControl(kArrows))) {
        if (arrows->SetModel("GreenArrows01") == 0)
            arrows->PlayAnimation("Default", 2);
        arrows->SetFacing(30.0f);
        arrows->SetDrawStyle(0);
    }
    // In the Fighting state a press of this button means Finish, so it stays hidden until
    // ShowOutcome brings it back; otherwise a click could close a fight that is still undecided.
    ShowControl(kButton, 0);
    SafeStrNCpy(texts_.status, Words("HitSpace"));
    for (int side = 0; side < 2; ++side) {
        const GroundCombat::Side& s = side ? combat_.QueryAttacker() : combat_.QueryDefender();
        // A bonus of 15 reads "+15 %", and a tech factor of 1.5 reads "+1.5".
        SafeStrNCpy(texts_.side[side][T::kOffenceBonus], FormatText("+%d %%", {s.offenceBonus}));
        SafeStrNCpy(texts_.side[side][T::kDefenceBonus], FormatText("+%d %%", {s.defenceBonus}));
        SafeStrNCpy(texts_.side[side][T::kTech], FormatText("+%.1f", {double(s.techFactor)}));
        SafeStrNCpy(texts_.side[side][T::kTroops], Population(s.initialTroops));
        SafeStrNCpy(texts_.side[side][T::kLosses], FormatText("%u", {0u}));
    }
    // Without a tactic the heading that Begin wrote stays.
    if (const classInvTacticType* tactic = combat_.QueryTactic()) {
        const classStar* star = combat_.QueryStar();
        if (combat_.IsPlayerAttacking())
            SafeStrNCpy(texts_.heading, FormatText(Words("WeHaveAttackedT"), {combat_.QueryDefendingCiv()->QueryName(),
                                                                              star->QueryName(), tactic->displayName}));
        else
            SafeStrNCpy(texts_.heading,
                        FormatText(Words("TheyHaveAttackedT"),
                                   {combat_.QueryAttackingCiv()->QueryName(), star->QueryName(), tactic->displayName}));
    }
    ShowFightControls(1);
    // One record serves both sides; only its picture, the index of the civilization, changes in
    // between.
    TroopRecord record;
    if (defenderIcons_ && combat_.QueryDefendingCiv()) {
        record.picture = static_cast<uint32_t>(combat_.QueryDefendingCiv()->QueryIndex());
        defenderIcons_->SetTroops(record, combat_.QueryDefender().initialTroops);
    }
    if (attackerIcons_ && combat_.QueryAttackingCiv()) {
        record.picture = static_cast<uint32_t>(combat_.QueryAttackingCiv()->QueryIndex());
        attackerIcons_->SetTroops(record, combat_.QueryAttacker().initialTroops);
    }
    const char* books[] = {"OffenceIcon", "DefenseIcon", "TechIcon"};
    for (const SideKeys& k : kSides) {
        const uint16_t keys[] = {k.offenceImage, k.defenceImage, k.techImage};
        for (int i = 0; i < 3; ++i) {
            uint16_t book = kNoSprite;
            MWin* group = QueryControl(keys[i]);
            // An icon book that can't be had leaves its group's background as it was, and the
            // others are still set.
            if (group && layoutSprites_ && layoutSprites_->RequestBook(books[i], &book, 0) == ERRORSTATUS_OK) {
                group->SetBackgroundSprite(book, 0);
                group->SetSpriteCentred(1);
            }
        }
    }
    // A zero in the first place is enough to make a text empty. UpdateFields at the end then
    // clears the old words from the boxes.
    texts_.effects[0] = texts_.tacticDescription[0] = '\0';
    if (auto* list = static_cast<MWinListBox*>(QueryControl(kTactics)))
        list->Clear();
    for (uint16_t key :
         {kTactics, kEffects, kDescription, kTacticTitle, kTacticsTitle, kTacticImage, kAttackingBox, kDefendingBox})
        ShowControl(key, 0);
    UpdateFields();
}

void InvasionScreen::ShowStrengths() {
    SafeStrNCpy(texts_.side[0][T::kStrength], FormatText("%d", {combat_.QueryDefender().strength}));
    SafeStrNCpy(texts_.side[1][T::kStrength], FormatText("%d", {combat_.QueryAttacker().strength}));
    UpdateFields();
}

// Shows the state after a round. Troops may have gone below zero, so the icons get at least 0, and
// Population does the same for the numbers. The outcome is written before UpdateFields, so the
// last losses and the verdict appear together.
void InvasionScreen::ShowRound() {
    SafeStrNCpy(texts_.side[1][T::kLosses], Population(combat_.QueryAttackerLosses()));
    SafeStrNCpy(texts_.side[0][T::kLosses], Population(combat_.QueryDefenderLosses()));
    TroopRecord record;
    if (defenderIcons_ && combat_.QueryDefendingCiv()) {
        record.picture = static_cast<uint32_t>(combat_.QueryDefendingCiv()->QueryIndex());
        defenderIcons_->SetTroops(record, std::max(combat_.QueryDefender().troops, 0));
    }
    if (attackerIcons_ && combat_.QueryAttackingCiv()) {
        record.picture = static_cast<uint32_t>(combat_.QueryAttackingCiv()->QueryIndex());
        attackerIcons_->SetTroops(record, std::max(combat_.QueryAttacker().troops, 0));
    }
    SafeStrNCpy(texts_.side[1][T::kTroops], Population(combat_.QueryAttacker().troops));
    SafeStrNCpy(texts_.side[0][T::kTroops], Population(combat_.QueryDefender().troops));
    if (combat_.IsSettled())
        ShowOutcome();
    UpdateFields();
}

void InvasionScreen::ShowOutcome() {
    SafeStrNCpy(texts_.status, Words(combat_.QueryOutcomeKey()));
    SetButton("Done");
}

// The arrows move on even while no invasion is open; the rest waits for open_. One tick does one
// step, either a roll of the strengths or a round, so the timer sets the pace of the fight.
void InvasionScreen::OnTimer(float seconds) {
    if (auto* arrows = static_cast<ModelMWin*>(QueryControl(kArrows)))
        arrows->Advance(seconds);
    if (!open_)
        return;
    // The strengths keep changing on show until the rolling ends, and rounds follow on later
    // ticks. They stop once the combat is settled or either side has exactly 0 troops.
    if (combat_.IsRolling()) {
        combat_.RollStrengths();
        ShowStrengths();
    } else if (combat_.QueryState() == GroundCombat::State::Fighting && !combat_.IsSettled() &&
               combat_.QueryAttacker().troops != 0 && combat_.QueryDefender().troops != 0) {
        combat_.FightRound();
        ShowRound();
    }
}

// Any key hurries a running fight and does nothing while a tactic is being chosen.
void InvasionScreen::OnKey() {
    if (!open_ || combat_.QueryState() != GroundCombat::State::Fighting)
        return;
    // Both are read before FightToEnd, which may change them. A key during the rolling only hides
    // the arrows and refreshes the texts, one during the rounds shows the new figures, and one
    // after the end changes nothing on the screen.
    const int wasRolling = combat_.IsRolling();
    const int wasSettled = combat_.IsSettled();
    combat_.FightToEnd();
    if (wasRolling) {
        ShowControl(kArrows, 0);
        UpdateFields();
    } else if (!wasSettled) {
        ShowRound();
    }
}

// Applies the result, closes the window and hands over to what comes next. The result has to be
// applied first, since the checks for a conquered star below look at the galaxy as the invasion
// left it.
void InvasionScreen::Finish() {
    if (classGalaxy* galaxy = QueryGalaxy()) {
        // Owner, troops and colonies change under the month's workers.
        GalaxyLock hold(*galaxy);
        combat_.ApplyResult();
    } else {
        combat_.ApplyResult();
    }
    // Remembered before open_ is cleared: Begin also comes here for an invasion that was never
    // shown.
    const bool wasOpen = open_;
    open_ = false;
    combat_.SetState(GroundCombat::State::Idle);
    if (g_links.setModal)
        g_links.setModal(0);
    // Must come before ShowNextEventMessage below. This window counts as modal while it is
    // visible, and queued messages do not come up while a modal window blocks them.
    if (wasOpen)
        MWin::Hide(1);
    classStar* star = combat_.QueryStar();
    // A conquered star without a colonized planet is not shown.
    if (combat_.IsConqueredByPlayer() && star && star->QueryFirstColonizedPlanet() && g_links.showConqueredStar)
        g_links.showConqueredStar(star);
    SetMusicSuspended(0);
    // The first conquest of each game (the saved game's first-time flag) shows its notice.
    classGalaxy* galaxy = QueryGalaxy();
    if (combat_.IsConqueredByPlayer() && galaxy && !galaxy->QueryFirstTimeFlag(kFirstInvasionFlag)) {
        // Set before the notice goes up, so later conquests in the same game take the other branch
        // and go on to the queued messages.
        galaxy->SetFirstTimeFlag(kFirstInvasionFlag, 1);
        classGalaxy::QueryMapLinks().ShowEventPicture(Random() % 2 == 1 ? "mini_invasion" : "mini_fleet",
                                                      QueryGameText("EventScreen", "FirstInvasion"));
    } else {
        ShowNextEventMessage();
    }
}

// Registered in the constructor; window is the screen that the message is for.
uint32_t InvasionScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<InvasionScreen*>(window)->HandleMessage(message, value, value2);
}

// The fields see a message first and may consume it. They get it by address and can alter it, so
// the control key and the code are read only afterwards. A result of 1 means handled.
uint32_t InvasionScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (haveControls_ && fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventRowChosen:
        SelectTactic();
        UpdateFields();
        return 1;
    case kEventGameTimer:
        // The tick's value is in milliseconds: 50 becomes 0.05 seconds.
        OnTimer(static_cast<float>(static_cast<uint32_t>(value)) / 1000.0f);
        return 0;
    case kEventActivated:
        if (SoundSystem* sound = ShellState().sound)
            sound->PlaySound("click5", 0);
        if (key == kButton) {
            // One button, two meanings, told apart by the state: Done closes a fight, Attack
            // starts one. In the Idle state a press only makes the click.
            if (combat_.QueryState() == GroundCombat::State::Fighting) {
                Finish();
            } else if (combat_.QueryState() == GroundCombat::State::ChoosingTactic) {
                StartFight();
                UpdateFields();
            }
        }
        return 1;
    // The key's value is not looked at, so any key works, not just the one named in the status
    // line.
    case kEventKeyDown:
        OnKey();
        return 1;
    default:
        return 0;
    }
}

// Only registers the maker; the screen itself comes into being when that is called.
void InstallInvasionScreen() {
    AddOtherScreenMaker(CreateInvasionScreen);
}

// A second call changes nothing. The screen is made before the hooks are set, so they lead to a
// finished object from the start.
void CreateInvasionScreen() {
    if (g_screen)
        return;
    g_screen = new InvasionScreen(&ShellRootWindow, QueryMainCanvas(), QueryUISpriteManager(), QueryUISpriteManager(),
                                  &QueryFontManager());
    // Both hook sets are shared with other code, so they are read, changed in their own entries
    // and written back; starting from an empty set would drop the other hooks.
    ArrivalHooks arrival = QueryArrivalHooks();
    arrival.beginInvasion = BeginInvasion;
    SetArrivalHooks(arrival);
    EventScreenHooks hooks = QueryEventScreenHooks();
    hooks.invasionScreen = Screen;
    hooks.invasionFighting = IsFighting;
    SetEventScreenHooks(hooks);
    // Blocks for as long as the window is visible, which covers the choice of a tactic, the fight
    // and the outcome, and not just the Fighting state.
    SetModalTest(ModalRow::Invasion, [] { return g_screen && !g_screen->QueryHidden() ? 1 : 0; });
}

// Takes the hooks and the modal test out before deleting the screen, so the game no longer calls
// in while it is being torn down. Calling it with no screen does nothing.
void DestroyInvasionScreen() {
    if (!g_screen)
        return;
    ArrivalHooks arrival = QueryArrivalHooks();
    arrival.beginInvasion = nullptr;
    SetArrivalHooks(arrival);
    EventScreenHooks hooks = QueryEventScreenHooks();
    hooks.invasionScreen = nullptr;
    hooks.invasionFighting = nullptr;
    SetEventScreenHooks(hooks);
    SetModalTest(ModalRow::Invasion, nullptr);
    delete g_screen;
    g_screen = nullptr;
}
