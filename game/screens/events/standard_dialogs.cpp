/*
 * Puts up the game's questions, name prompts and notices in the one shared message dialog. A
 * public function checks its objects, builds the text from the string book and passes it to a
 * helper, which sets picture, text and action. The objects the action needs are stored in the
 * dialog as serials, slots, indices, ids or names, never as pointers. Questions store them before
 * Up shows the dialog, and the map is centred after that. Two functions can queue an event message
 * instead of touching the dialog, and one walks the player's event log.
 */
#include "game/screens/events/standard_dialogs.h"

#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/graphics/vector3.h"
#include "engine/windows/mwin_text_entry.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/rules/art_catalogue.h"
#include "game/rules/ship_type.h"
#include "game/rules/starbase_module_type.h"
#include "game/screens/events/dialog_links.h"
#include "game/screens/events/generic_dialog.h"
#include "game/shell/ui_layer.h"

namespace {

using D = classGenericDialog;
constexpr const char* kAreYouSure = "Gfx\\AreYouSure.pcx";
constexpr const char* kStarPicture = "Gfx\\Star05.pcx";
constexpr const char* kStarbasePicture = "Gfx\\Starbase_Small01.pcx";
// Texts built by Text are cut to this many characters.
constexpr size_t kTextLimit = 499;

GalaxyMapLinks& Map() {
    return classGalaxy::QueryMapLinks();
}

// A template of the string table filled with the listed values only (data never formats).
std::string Text(const char* book, const char* key, std::initializer_list<FormatArg> values = {}) {
    // The string book's entry is the format and the values are only inserted. A result of 510
    // characters would be cut to the first 499.
    std::string text = FormatText(QueryUIString(book, key), values);
    if (text.size() > kTextLimit)
        text.resize(kTextLimit);
    return text;
}

// A negative index, such as -1 for no owner, and a missing galaxy both give null, so callers can
// pass an owner unchecked.
classCivilization* Civ(int32_t index) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy && index >= 0 ? galaxy->FindCivilization(index) : nullptr;
}

// Gives an empty string, not null, so the result can go straight into a text template.
const char* CivName(int32_t index) {
    classCivilization* civ = Civ(index);
    return civ ? civ->QueryName() : "";
}

// The dialog's objects hold this number in place of the ship's pointer; -1 stands for no ship.
int32_t Serial(const classStarship* ship) {
    return ship ? Map().QueryShipSerial(ship) : -1;
}

// The dialog centres the map on a map square, as every message names its place.
void CentreOnShip(D* dialog, const classStarship* ship) {
    // The position is in pixels and CentreMapOn takes squares. The fraction of a pixel is dropped
    // before the division.
    const Vector3 at = Map().QueryShipPosition(ship);
    dialog->CentreMapOn(static_cast<int32_t>(at.x) / kPixelsPerSquare, static_cast<int32_t>(at.y) / kPixelsPerSquare);
}

void CentreOnStar(D* dialog, const classStar* star) {
    const Vector3 at = Map().QueryStarPosition(star);
    dialog->CentreMapOn(static_cast<int32_t>(at.x) / kPixelsPerSquare, static_cast<int32_t>(at.y) / kPixelsPerSquare);
}

// The common steps of a question: text and picture, action, answer No, shown.
D* Question(const std::string& text, const char* picture, int32_t action) {
    // Null tells the caller to stop, as there are no objects to fill. Otherwise the dialog is
    // filled but not yet shown, and the caller stores its objects before calling Up.
    D* dialog = QueryGenericDialog();
    if (!dialog)
        return nullptr;
    // As the shown messages are, what the player is asked goes to the log.
    DebugMessageF("Question: %.200s", text.c_str());
    dialog->SetMessage(picture, text.c_str());
    dialog->SetAction(action);
    dialog->SetQuestion(1);
    dialog->SetAnswer(0);
    return dialog;
}

void Up(D* dialog) {
    dialog->Show();
    dialog->LayOut();
}

// Shared by all the name prompts. The current name is the starting text, and replaceOnType is
// handed on to the text entry: callers pass 0 when a star or planet is first named, 1 for ships
// and for renaming a star.
void NameEntry(const char* key, const char* current, int32_t action, int replaceOnType) {
    D* dialog = QueryGenericDialog();
    if (!dialog)
        return;
    // As the questions are, what the player is asked to name goes to the log.
    DebugMessageF("Name asked: %.60s", current ? current : "");
    // Only the ship prompt has its own picture; stars and planets share the other. The text is a
    // fixed string without values, so it does not go through Text.
    dialog->SetMessagePlain(action == D::kNameShip ? "Gfx\\NameShip.pcx" : kStarPicture, QueryUIString("Dialog", key));
    dialog->SetAction(action);
    dialog->SetQuestion(0);
    dialog->SetNameText(current);
    Up(dialog);
    // The cast relies on the layout giving this key to a text entry. If the control is missing,
    // the dialog stays up without a focused field.
    if (auto* entry = static_cast<MWinTextEntry*>(dialog->QueryControl(D::kKeyName))) {
        entry->Show();
        // The caret goes behind the last character: 3 for a name of three. The length is taken
        // from the dialog's own text, not from the argument, so it fits what the field holds.
        entry->SetCaretPos(static_cast<uint32_t>(std::strlen(dialog->QueryNameText())));
        entry->SetReplaceOnType(replaceOnType);
        dialog->SetFocusOnShow(1);
        entry->SetFocus();
    }
}

// The war questions differ only in text and target. The caller gives a ship's serial or a star's
// slot and passes -1 for the other, and the map is centred on the attacker, not on the target.
void StartWar(classStarship* attacker, const std::string& text, int32_t targetShip, int32_t targetStar) {
    D* dialog = Question(text, kAreYouSure, D::kStartWar);
    if (!dialog)
        return;
    D::Objects& o = dialog->QueryObjects();
    o.attackerShip = Serial(attacker);
    o.targetShip = targetShip;
    o.targetStar = targetStar;
    Up(dialog);
    CentreOnShip(dialog, attacker);
}

} // namespace

int32_t QueryStarSlot(const classStar* star) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !star)
        return -1;
    // Tries slots 0 to 999 in turn and compares pointers only, so the star itself is not read. A
    // star in slot 6 is found on the seventh comparison. The cost grows with the slot, so this
    // suits single questions better than inner loops.
    for (int32_t slot = 0; slot < 1000; ++slot)
        if (galaxy->QueryStar(slot) == star)
            return slot;
    return -1;
}

void DialogNameStar(classStar* star) {
    if (!star)
        return;
    NameEntry("NameStar", Map().QueryStarName(star), D::kNameStar, 0);
    // NameEntry returns nothing, so the dialog is fetched again; it is null when there was none to
    // show. The slot is therefore stored after the prompt is already up.
    if (D* dialog = QueryGenericDialog()) {
        dialog->QueryObjects().targetStar = QueryStarSlot(star);
        CentreOnStar(dialog, star);
    }
}

// The star's name is offered as the planet's. Unlike DialogNameStar, this stores no star slot and
// does not centre the map.
void DialogNamePlanet(classStar* star) {
    if (star)
        NameEntry("NamePlanet", Map().QueryStarName(star), D::kNamePlanet, 0);
}

void DialogNameShip(classStarship* ship) {
    if (ship)
        NameEntry("NameShip", Map().QueryShipName(ship), D::kNameShip, 1);
}

void DialogRenameStar(classStar* star) {
    if (!star)
        return;
    // Same steps as naming a star, but with replaceOnType set and without moving the map.
    NameEntry("RenameStar", Map().QueryStarName(star), D::kRenameStar, 1);
    if (D* dialog = QueryGenericDialog())
        dialog->QueryObjects().targetStar = QueryStarSlot(star);
}

void DialogDeleteShip(classStarship* ship) {
    if (!ship)
        return;
    D* dialog = Question(Text("Dialog", "DeleteShip", {Map().QueryShipName(ship)}), kAreYouSure, D::kDeleteShip);
    if (!dialog)
        return;
    dialog->QueryObjects().targetShip = Serial(ship);
    Up(dialog);
    CentreOnShip(dialog, ship);
}

void DialogStartWar(classStarship* attacker, classStarship* target) {
    if (!attacker || !target)
        return;
    // The values must keep the template's order: attacking ship, target ship, the target's owner,
    // then the attacker's owner. An owner that is not found leaves an empty name.
    StartWar(attacker,
             Text("Dialog", "StartWar",
                  {Map().QueryShipName(attacker), Map().QueryShipName(target), CivName(Map().QueryShipOwner(target)),
                   CivName(Map().QueryShipOwner(attacker))}),
             Serial(target), -1);
}

void DialogStartWarStar(classStarship* attacker, classStar* target) {
    if (!attacker || !target)
        return;
    StartWar(attacker,
             Text("Dialog", "StartWarStar",
                  {Map().QueryShipName(attacker), Map().QueryStarName(target), CivName(Map().QueryStarOwner(target)),
                   CivName(Map().QueryShipOwner(attacker))}),
             -1, QueryStarSlot(target));
}

void DialogStartWarInvade(classStarship* invader, classStar* target) {
    if (!invader || !target)
        return;
    classCivilization* owner = Civ(Map().QueryStarOwner(target));
    classCivilization* attacker = Civ(Map().QueryShipOwner(invader));
    // Both names are read directly below, so a missing civilization ends the call.
    // DialogStartWarStar goes through CivName and asks its question even then.
    if (!owner || !attacker)
        return;
    StartWar(invader,
             Text("Dialog", "StartWarInvade",
                  {owner->QueryName(), Map().QueryStarName(target), attacker->QueryLeaderName()}),
             -1, QueryStarSlot(target));
}

void DialogStartWarTerrorStar(classStarship* attacker, classStar* target) {
    if (!attacker || !target)
        return;
    classCivilization* owner = Civ(Map().QueryStarOwner(target));
    // The attacker's civilization must exist although the text names only the star's owner.
    if (!owner || !Civ(Map().QueryShipOwner(attacker)))
        return;
    StartWar(attacker, Text("Dialog", "StartWarTerrorStar", {owner->QueryName(), Map().QueryStarName(target)}), -1,
             QueryStarSlot(target));
}

namespace {

// The civilizations of an alliance question, both alive; null when either is missing.
bool AllianceCivs(int32_t ally, int32_t enemy, classCivilization** a, classCivilization** e) {
    *a = Civ(ally);
    *e = Civ(enemy);
    // The null tests come first, so QueryEliminated is not called on a missing civilization. Both
    // outputs are written even when the answer is false; callers use them only after true.
    return *a && *e && !(*a)->QueryEliminated() && !(*e)->QueryEliminated();
}

void PutUpAlliance(const std::string& text, const char* picture, int32_t ally, int32_t enemy) {
    D* dialog = Question(text, picture, D::kHonorAlliance);
    if (!dialog)
        return;
    dialog->QueryObjects().ally = ally;
    dialog->QueryObjects().enemy = enemy;
    Up(dialog);
}

} // namespace

void DialogHumanHonorAlliance(int32_t ally, int32_t enemy) {
    classCivilization *a = nullptr, *e = nullptr;
    // The dialog is checked first, so without one nothing is queued either.
    if (!QueryGenericDialog() || !AllianceCivs(ally, enemy, &a, &e))
        return;
    const std::string text = Text("Diplomacy", "HumanHonorAlliance", {a->QueryName(), e->QueryName()});
    char picture[64];
    // Copied into a local buffer at once, so the picture name does not depend on how long the
    // string from Name lives.
    SafeStrNCpy(picture, art::Name(art::kMessageRaceImage, ally).c_str());
    // The record carries the action, the question flag and both civilizations, since the dialog
    // must be filled from it alone later. The return keeps the same question from also being put
    // up now.
    if (IsModalWindowOpen()) {
        EventMessage record;
        record.text = text;
        record.picture = picture;
        record.action = D::kHonorAlliance;
        record.isQuestion = 1;
        record.ally = ally;
        record.enemy = enemy;
        QueueEventMessage(std::move(record));
        return;
    }
    PutUpAlliance(text, picture, ally, enemy);
}

void DialogHumanHonorAllianceConfirm(int32_t ally, int32_t enemy) {
    classCivilization *a = nullptr, *e = nullptr;
    if (!QueryGenericDialog() || !AllianceCivs(ally, enemy, &a, &e))
        return;
    PutUpAlliance(Text("Diplomacy", "HumanHonorAlliance", {a->QueryName(), e->QueryName()}), kAreYouSure, ally,
                  enemy);
}

void DialogLeaveUP() {
    if (D* dialog = Question(Text("Dialog", "LeaveUP"), "Gfx\\UnitedPlanets_small.pcx", D::kLeaveUP)) {
        // This question concerns no ship or star, so the three are set to -1 and no number from an
        // earlier question can remain.
        dialog->QueryObjects().attackerShip = dialog->QueryObjects().targetShip = dialog->QueryObjects().targetStar =
            -1;
        Up(dialog);
    }
}

void DialogGovernment(int32_t government) {
    char key[32];
    // The number becomes part of the string key: government 3 asks for the text "Government3".
    FormatText(key, sizeof key, "Government%lu", {long(government)});
    if (D* dialog = Question(Text("Dialog", key), "Gfx\\error_outofrange.pcx", D::kGovernment)) {
        dialog->QueryObjects().government = government;
        Up(dialog);
    }
}

namespace {

// Common to building, harvesting and upgrading. The starbase may be null, which is stored as -1;
// the constructor may not, because the map is centred on it.
void Starbase(const char* key, classStarship* constructor, classStarship* starbase, int32_t action) {
    if (!constructor)
        return;
    D* dialog = Question(Text("Dialog", key), kStarbasePicture, action);
    if (!dialog)
        return;
    dialog->QueryObjects().constructorShip = Serial(constructor);
    dialog->QueryObjects().starbase = starbase ? Serial(starbase) : -1;
    Up(dialog);
    CentreOnShip(dialog, constructor);
}

} // namespace

void DialogBuildStarbase(classStarship* constructor) {
    Starbase("BuildStarbase", constructor, nullptr, D::kBuildStarbase);
}

void DialogHarvestResource(classStarship* constructor) {
    // Differs from building only in its text: the action is the same, so a Yes is handled as for a
    // new starbase.
    Starbase("HarvestResource", constructor, nullptr, D::kBuildStarbase);
}

void DialogUpgradeStarbase(classStarship* constructor, classStarship* starbase) {
    // The helper would accept null and store -1, so the check for an existing starbase has to be
    // made here.
    if (starbase)
        Starbase("UpgradeStarbase", constructor, starbase, D::kUpgradeStarbase);
}

void DialogModuleCost(classStarship* constructor, classStarship* starbase, const classStarbaseModuleType* module) {
    if (!constructor || !starbase || !module)
        return;
    D* dialog = Question(Text("Dialog", "ModuleCost", {module->QueryName(), long(module->QueryCost())}),
                         kStarbasePicture, D::kModuleCost);
    if (!dialog)
        return;
    D::Objects& o = dialog->QueryObjects();
    o.constructorShip = Serial(constructor);
    o.starbase = Serial(starbase);
    // The module is remembered by its type id, beside the serials of the two ships.
    o.module = module->id;
    Up(dialog);
    CentreOnShip(dialog, constructor);
}

namespace {

// Both pointers must be set; the two callers check them. The colony is stored by index and the
// design by name.
void MilitaryProject(const std::string& text, const classShipType* design, const classColony* colony) {
    D* dialog = Question(text, "Gfx\\TestFreeShip.pcx", D::kMilitaryProject);
    if (!dialog)
        return;
    dialog->QueryObjects().projectColony = colony->QueryIndex();
    dialog->QueryObjects().projectDesign = design->QueryName();
    Up(dialog);
}

} // namespace

void DialogSetMilitaryProject(const classShipType* design, classColony* colony) {
    if (design && colony)
        MilitaryProject(Text("Dialog", "SetMilitaryProject"), design, colony);
}

void DialogChangeMilitaryProject(const classShipType* design, classColony* colony) {
    if (!design || !colony)
        return;
    // The colony keeps its project by the design's name; a design the galaxy no longer has is
    // named as the colony wrote it.
    classGalaxy* galaxy = QueryGalaxy();
    const classShipType* current = galaxy ? galaxy->FindShipTypeByName(colony->QueryMilitaryProjectName()) : nullptr;
    const char* now = current ? current->QueryName() : colony->QueryMilitaryProjectName();
    // The template names both designs twice, so the pair is repeated. Replacing a Frigate by a
    // Cruiser passes Frigate, Cruiser, Frigate, Cruiser.
    MilitaryProject(Text("Dialog", "ChangeMilitaryProject", {now, design->QueryName(), now, design->QueryName()}),
                    design, colony);
}

void DialogAnomalyDescription(int32_t model, int32_t x, int32_t y) {
    D* dialog = QueryGenericDialog();
    if (!dialog)
        return;
    char key[48], picture[64];
    // The model number picks both the text and the picture: model 2 reads the text
    // "AnomalyDescription2".
    FormatText(key, sizeof key, "AnomalyDescription%lu", {long(model)});
    SafeStrNCpy(picture, art::Name(art::kAnomalyDescription, model).c_str());
    dialog->SetMessage(picture, Text("AnomaliesText", key).c_str());
    dialog->SetAction(D::kNotice);
    Up(dialog);
    // These coordinates go in undivided, unlike a ship's or star's position, so the caller must
    // give map squares.
    dialog->CentreMapOn(x, y);
}

void DialogModelClip(const char* text, const char* clipName, const char* animationName) {
    D* dialog = QueryGenericDialog();
    if (!dialog || !text)
        return;
    // No still picture is given; the clip and its animation are set in the next step.
    dialog->SetMessage(nullptr, text);
    dialog->SetClip(clipName, animationName);
    dialog->SetAction(D::kModelClip);
    dialog->SetQuestion(0);
    Up(dialog);
}

void DialogLoading(uint32_t done, uint32_t total) {
    D* dialog = QueryGenericDialog();
    if (!dialog)
        return;
    dialog->SetMessage("Setup\\dali.pcx", QueryUIString("Dialog", "Loading"));
    dialog->SetAction(D::kLoading);
    dialog->SetQuestion(0);
    Up(dialog);
    // Every call puts the whole dialog up again and then sets the new counts, so a loader can
    // simply call this as it advances.
    dialog->SetProgress(done, total);
}

void DialogDefectionAlien(classStar* star, int32_t civilization) {
    if (!star)
        return;
    EventMessage record;
    std::string text =
        FormatText(QueryUIString("SocialNews", "Defection_Alien"),
                   {Map().QueryStarName(star), CivName(Map().QueryStarOwner(star)), CivName(civilization)});
    // This text does not pass through Text, so it has its own, longer limit.
    if (text.size() > 999)
        text.resize(999);
    record.text = std::move(text);
    record.picture = "gfx/Message_RobotNeutral.pcx";
    record.sound = "spy";
    const Vector3 at = Map().QueryStarPosition(star);
    // The record keeps the position in pixels, not divided into squares as for CentreMapOn.
    record.x = static_cast<int32_t>(at.x);
    record.y = static_cast<int32_t>(at.y);
    record.star = QueryStarSlot(star);
    record.action = D::kDefection;
    QueueEventMessage(std::move(record));
}

int IsNamingStar(const classStar* star) {
    D* dialog = QueryGenericDialog();
    if (!dialog || !star || dialog->QueryHidden() || dialog->QueryAction() != D::kNameStar)
        return 0;
    const int32_t slot = QueryStarSlot(star);
    // Without the test for -1, a star that is in no slot would match a star window that answers -1
    // for no star.
    return slot != -1 && QueryDialogLinks().QueryStarWindowStar() == slot ? 1 : 0;
}

void ShowNextCivEvent() {
    D* dialog = QueryGenericDialog();
    if (!dialog)
        return;
    classCivilization* player = Civ(0);
    // Starts at the cursor, not at the first entry. With no player the loop does not run, and the
    // call ends like a finished walk.
    for (int32_t i = int32_t(dialog->QueryCivEventCursor()); player && i < kCivEventEntries; ++i) {
        const CivEventEntry* entry = player->QueryEventEntry(i);
        // Passes over empty entries and those with a place. With the cursor at 1, a planet's
        // message in entry 1 and plain news in entry 2, entry 2 is shown and the cursor is set to
        // 3.
        if (!entry || !entry->used || entry->place != -1)
            continue;
        // Cursor and mark are set before the message is posted, because posting can change the
        // dialog's action and with it the cursor.
        dialog->SetCivEventCursor(uint32_t(i) + 1);
        player->MarkEventEntryShown(i);
        // Log entries keep no sound.
        EventMessage message;
        message.text = entry->text;
        message.picture = entry->picture;
        PostEventMessage(std::move(message));
        return;
    }
    // Reached only when no entry is left.
    dialog->SetCivEventCursor(0);
    dialog->Close();
    dialog->SetAction(D::kNotice);
}
