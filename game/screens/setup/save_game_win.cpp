/*
 * Lists the saves and saves, loads or deletes one of them. The controls are built from a table
 * whose labels take their text out of texts_, and clicks and keys end in the same few action
 * methods. An action that needs consent stores a name and a pending kind, shows the prompt and
 * returns; ConfirmPrompt carries it out later. The mode has to be set before Show, because the
 * rows, the title and the visible buttons are worked out there.
 */
#include "game/screens/setup/save_game_win.h"

#include <cstddef>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/render/ft_data_manager.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/mwin_text_entry.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell.h"
#include "game/shell/save_game_files.h"
#include "game/shell/save_screen_hooks.h"
#include "game/shell/ui_layer.h"
#include "platform/files.h"

namespace {

SaveGameWin* g_saveGameWin = nullptr;

constexpr const char* kStrings = "SaveGame";
constexpr uint16_t kFirstId = 1100;
constexpr uint16_t kNameColumn = 330, kTimeColumn = 210;

// Labels are bound by their byte offset in Texts, which BuildControls receives together with the
// address of texts_; the name entry is bound to its buffer separately.
#define TEXT(member) offsetof(SaveGameWin::Texts, member)
using W = SaveGameWin;

// Earlier rows lie on top: the prompt over the list, the console's frame under everything.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldLabel, "PromptText", W::kPromptText, "", kFieldAlignCentre, TEXT(prompt), 0,
             sizeof(W::Texts::prompt)),
    FieldRow(kFieldButton, "YesBtn", W::kYes),
    FieldRow(kFieldButton, "NoBtn", W::kNo),
    FieldRow(kFieldGroup, "PromptBox", W::kPromptBox, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldLabel, "TitleText", W::kTitle, "", kFieldAlignCentre, TEXT(title), 0, sizeof(W::Texts::title)),
    FieldRow(kFieldList, "List", W::kList, "", kFieldSelfCentred, 2),
    FieldRow(kFieldString, "NameEntry", W::kNameEntry, "", kFieldAddress, 0, 0, kMaxSaveNameLength),
    FieldRow(kFieldLabel, "MessageText", W::kMessage, "", kFieldAlignCentre, TEXT(message), 0,
             sizeof(W::Texts::message)),
    FieldRow(kFieldButton, "SaveBtn", W::kSave),
    FieldRow(kFieldButton, "LoadBtn", W::kLoad),
    FieldRow(kFieldButton, "DeleteBtn", W::kDelete),
    FieldRow(kFieldButton, "CancelBtn", W::kCancel),
    FieldRow(kFieldGroup, "Background", W::kBackground, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

#undef TEXT

} // namespace

SaveGameWin* QuerySaveGameWin() {
    return g_saveGameWin;
}

// The window records itself as the one QuerySaveGameWin returns, builds its controls and ends up
// hidden. BuildControls has to stay ahead of the caption, font and QueryControl calls, which look
// controls up by key.
SaveGameWin::SaveGameWin(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts)
    : SetupScreen(parent, canvas, sprites, fonts, nullptr) {
    FrontWindows::Enrol(this);
    g_saveGameWin = this;
    SetID(1099);
    SetName("SaveGameScreen");
    SetMessageCallback(Callback);
    SetFlags(QueryFlags() | kOpaqueToParent);
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaOrange12", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    BuildControls(kTable, kLayout, kFirstId, &texts_);
    fields_.BindField(kNameEntry, texts_.name, &group_);
    SetButtonCaption(kSave, kStrings, "Save", "ArialLtBlue14");
    SetButtonCaption(kLoad, kStrings, "Load", "ArialLtBlue14");
    SetButtonCaption(kDelete, kStrings, "Delete", "ArialLtBlue14");
    SetButtonCaption(kCancel, kStrings, "Cancel", "ArialLtBlue14");
    SetButtonCaption(kYes, kStrings, "Yes", "ArialLtBlue14");
    SetButtonCaption(kNo, kStrings, "No", "ArialLtBlue14");
    SetControlFont(kTitle, "VerdanaOrange12B");
    SetControlFont(kPromptText, "VerdanaOrange12");
    SetControlFont(kMessage, "VerdanaOrange12");
    if (auto* entry = static_cast<MWinTextEntry*>(QueryControl(kNameEntry))) {
        entry->SetFlags(entry->QueryFlags() | kOpaqueToParent);
        entry->SetCaretColour(0x1995DF);
        entry->SetMaxLength(kMaxSaveNameLength);
        entry->SetFocusCursorVisible(1);
    }
    if (auto* list = static_cast<MWinListBox*>(QueryControl(kList))) {
        list->SetColumnWidth(0, kNameColumn);
        list->SetColumnWidth(1, kTimeColumn);
        list->SetTextColours(0xBF9104, 0x20FFFF);
        list->SetKeepSelection(1);
        list->SetClickChooses(1);
        list->SetAutoArrows(1);
        list->SetAlwaysRedraw(0);
    }
    HidePrompt();
    MWin::Hide(0);
}

SaveGameWin::~SaveGameWin() {
    // A newer window may have taken over the pointer, so it is cleared only while it still names
    // this one.
    if (g_saveGameWin == this)
        g_saveGameWin = nullptr;
}

// The label is bound to texts_.message, so copying the text is not enough: the field is updated
// and the window redrawn as well.
void SaveGameWin::SetMessage(const char* text) {
    CopyText(texts_.message, sizeof texts_.message, text);
    fields_.Update(&group_, kMessage);
    Invalidate();
}

// Each opening lists the saves afresh and drops a prompt left from before, so the window comes up
// with nothing pending.
void SaveGameWin::Show() {
    FillList();
    SetUpForMode();
    HidePrompt();
    MWin::Show();
}

void SaveGameWin::Hide() {
    HidePrompt();
    // A control of a hidden window keeps neither the focus nor the keys.
    DropFocus();
    MWin::Hide(1);
}

// Leaves without a load: this window is hidden first, then the return window is shown if one was
// set. The message is emptied so that the next opening does not start with it.
void SaveGameWin::Close() {
    Hide();
    texts_.message[0] = '\0';
    if (returnTo_)
        returnTo_->Show();
}

// Rebuilds listing_ and the list box together so that keys and indexes agree: the save at index i
// has key i + 1. With three saves the keys are 1, 2 and 3, and in save mode the new-save row with
// key 0 goes in before them. A pointer got from SelectedSave must not be used after this has run.
void SaveGameWin::FillList() {
    listing_ = QuerySaveGameManager().ListSaves();
    auto* list = static_cast<MWinListBox*>(QueryControl(kList));
    if (!list)
        return;
    DebugMessage("Sorting save game list by time.");
    list->Clear();
    auto add = [list](const std::string& name, const std::string& time, uint32_t key) {
        // The two columns: the name, then the time line.
        std::string row = name;
        // AddItem is given no length, so each column carries its own terminator: "Alpha" and
        // "Noon" become Alpha, a zero byte, Noon, a zero byte.
        row.push_back('\0');
        row += time;
        row.push_back('\0');
        list->AddItem(row.data(), key, MWinListBox::kAtTail, 0);
    };
    if (mode_ == kSaveWindowSave)
        add(String(kStrings, "NewSaveGame"), "", kNewSaveKey);
    for (size_t i = 0; i < listing_.size(); ++i)
        add(listing_[i].name, listing_[i].timeLine, static_cast<uint32_t>(i + 1));
    // Save mode starts on the new-save row, the other modes on the first save; with no saves there
    // is no row with key 1.
    list->SelectByKey(mode_ == kSaveWindowSave ? kNewSaveKey : 1, 0);
    list->UpdateScrollBar();
}

void SaveGameWin::SetUpForMode() {
    static constexpr const char* kTitles[] = {"SaveGame", "LoadGame", "DeleteGame"};
    // The mode indexes kTitles, which has three entries; a value outside 0..2 is shown as loading
    // instead of reading past the array.
    const int mode = mode_ >= 0 && mode_ <= 2 ? mode_ : kSaveWindowLoad;
    CopyText(texts_.title, sizeof texts_.title, String(kStrings, kTitles[mode]));
    ShowControl(kSave, mode == kSaveWindowSave);
    ShowControl(kLoad, mode == kSaveWindowLoad);
    ShowControl(kDelete, mode == kSaveWindowDelete);
    ShowControl(kNameEntry, mode == kSaveWindowSave);
    // A name left from an earlier opening stays in the entry; only an empty one is set again,
    // which also resets the caret.
    if (mode == kSaveWindowSave && texts_.name[0] == '\0')
        SetTypedName("");
    UpdateFields();
}

// Only records what is asked and shows the question. The caller puts the name into pendingName_
// first.
void SaveGameWin::ShowPrompt(const char* key, Pending pending) {
    pending_ = pending;
    CopyText(texts_.prompt, sizeof texts_.prompt, String(kStrings, key));
    for (uint16_t control : {kPromptBox, kPromptText, kYes, kNo})
        ShowControl(control, true);
    UpdateFields();
}

// Also forgets the pending action, so answering No is no more than this call. pendingName_ is left
// alone, which ConfirmPrompt relies on.
void SaveGameWin::HidePrompt() {
    pending_ = Pending::kNone;
    for (uint16_t control : {kPromptBox, kPromptText, kYes, kNo})
        ShowControl(control, false);
    Invalidate();
}

bool SaveGameWin::IsPromptShown() {
    MWin* box = QueryControl(kPromptText);
    return pending_ != Pending::kNone && box && !box->QueryHidden();
}

// The entry's own text comes first; the buffer stands in only when the control is missing. The
// const_cast is needed because QueryControl is not const.
const char* SaveGameWin::QueryTypedName() const {
    auto* entry = static_cast<MWinTextEntry*>(const_cast<SaveGameWin*>(this)->QueryControl(kNameEntry));
    return entry ? entry->QueryText() : texts_.name;
}

// The entry and the caret are set from the copied buffer, not from the argument, so both agree
// with what the buffer holds: for a five-letter name the caret goes to 5.
void SaveGameWin::SetTypedName(const char* name) {
    CopyText(texts_.name, sizeof texts_.name, name);
    if (auto* entry = static_cast<MWinTextEntry*>(QueryControl(kNameEntry))) {
        entry->SetText(texts_.name);
        entry->SetCaretPos(static_cast<uint32_t>(std::strlen(texts_.name)));
        entry->SetReplaceOnType(1);
    }
}

// The name must match exactly; without a match the selection stays as it was.
void SaveGameWin::SelectSave(const char* name) {
    auto* list = static_cast<MWinListBox*>(QueryControl(kList));
    for (size_t i = 0; list && i < listing_.size(); ++i)
        if (listing_[i].name == name)
            list->SelectByKey(static_cast<uint32_t>(i + 1), 0);
}

const SaveListing* SaveGameWin::SelectedSave() {
    auto* list = static_cast<MWinListBox*>(QueryControl(kList));
    const int32_t key = list ? list->QuerySelectedKey() : -1;
    // Key 0 is the new-save row and -1 a missing list, so both give null. With three saves, key 3
    // gives listing_[2] and key 4 would give null.
    if (key < 1 || static_cast<size_t>(key) > listing_.size())
        return nullptr;
    return &listing_[static_cast<size_t>(key - 1)];
}

void SaveGameWin::ReportOutcome() {
    SetMessage(String(kStrings, SaveGameManager::MessageKey(QuerySaveGameManager().QueryOutcome())));
}

void SaveGameWin::SaveUnderTypedName() {
    // From here on the cleaned name is used, not the typed one. If nothing is left after cleaning,
    // the window stays open with a message.
    const std::string name = CleanSaveName(QueryTypedName());
    if (name.empty()) {
        DebugMessageF("Save window: the name \"%.80s\" is refused.", QueryTypedName());
        SetMessage(String(kStrings, "NameRefused"));
        return;
    }
    // Only a save that is really there is asked about.
    if (QuerySaveGameManager().Exists(name) || platform::GameFiles().IsDirectory(SaveFolderName(name))) {
        // ConfirmPrompt saves under this stored name, so later changes in the entry cannot alter
        // what was asked about.
        pendingName_ = name;
        ShowPrompt("OverwritePrompt", Pending::kOverwrite);
        return;
    }
    SaveAs(name);
}

// Success closes the window. After a failure it stays open, with the list read again and the
// manager's outcome on the message line.
void SaveGameWin::SaveAs(const std::string& name) {
    if (QuerySaveGameManager().Save(name)) {
        DebugMessageF("Save window: saved \"%s\".", name.c_str());
        Close();
        return;
    }
    FillList();
    ReportOutcome();
}

void SaveGameWin::LoadSelected() {
    const SaveListing* save = SelectedSave();
    if (!save) {
        SetMessage(String(kStrings, "NoSelection"));
        return;
    }
    // A copy, because save points into listing_ and would dangle if the list were filled again.
    const std::string name = save->name;
    EnsureGameScreens();
    if (!QuerySaveGameManager().Load(name)) {
        ReportOutcome();
        return;
    }
    DebugMessageF("Save window: loaded \"%s\".", name.c_str());
    // Hide and not Close, since Close would bring the return window back over the loaded game; the
    // message is therefore emptied here too.
    Hide();
    texts_.message[0] = '\0';
    ShowLoadedGame();
}

void SaveGameWin::DeleteSelected() {
    const SaveListing* save = SelectedSave();
    if (!save) {
        SetMessage(String(kStrings, "NoSelection"));
        return;
    }
    pendingName_ = save->name;
    ShowPrompt("DeletePrompt", Pending::kDelete);
}

// The pending kind is read before HidePrompt, which resets it to kNone; in the other order neither
// branch would run.
void SaveGameWin::ConfirmPrompt() {
    const Pending pending = pending_;
    HidePrompt();
    if (pending == Pending::kOverwrite) {
        SaveAs(pendingName_);
    } else if (pending == Pending::kDelete) {
        if (QuerySaveGameManager().Delete(pendingName_))
            DebugMessageF("Save window: deleted \"%s\".", pendingName_.c_str());
        else
            ReportOutcome();
        // The list is read again whether or not the delete worked, and the window stays open for
        // another one.
        FillList();
        UpdateFields();
    }
}

uint32_t SaveGameWin::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<SaveGameWin*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t SaveGameWin::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    const uint16_t code = MessageCode(message);
    // Keys are taken before the fields see the message, so Enter, Escape and the prompt's answers
    // are decided in HandleKey.
    if (code == kEventKeyPress || code == kEventKeyDown)
        return HandleKey(message, value, value2);
    if (fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    // The code is worked out again because ProcessMessage was given the message by address and may
    // have changed it.
    switch (MessageCode(message)) {
    case kEventActivated:
        PlaySound("click2");
        switch (key) {
        case kYes:
            ConfirmPrompt();
            break;
        case kNo:
            HidePrompt();
            break;
        case kCancel:
            Close();
            break;
        case kLoad:
            LoadSelected();
            break;
        case kSave:
            SaveUnderTypedName();
            break;
        case kDelete:
            DeleteSelected();
            break;
        default:
            break;
        }
        return 1;
    case kEventRowChosen:
        // A click chooses a row; the buttons and Enter act on it.
        if (key != kList)
            return 0;
        // Choosing an existing save copies its name into the entry, so Save then leads to the
        // overwrite question. The new-save row gives null and leaves the typed name alone.
        if (const SaveListing* save = SelectedSave(); save && mode_ == kSaveWindowSave)
            SetTypedName(save->name.c_str());
        SetMessage("");
        return 1;
    case kEventRowDoubleClicked:
        // The row was chosen just before: a double click is the window's own button on it.
        if (key != kList)
            return 0;
        // In delete mode a double click does nothing further; deleting takes the button or Enter.
        if (mode_ == kSaveWindowSave)
            SaveUnderTypedName();
        else if (mode_ == kSaveWindowLoad)
            LoadSelected();
        return 1;
    default:
        return 0;
    }
}

// The order of the tests matters: Escape and Enter come first, then a shown prompt takes whatever
// else arrives, and only then can the name entry get a key. The result is 1 on each path, so a key
// counts as handled even when it had no effect.
uint32_t SaveGameWin::HandleKey(uint32_t message, MWinValue value, uint32_t value2) {
    const uint16_t key = static_cast<uint16_t>(value & 0xFFFF);
    const bool press = MessageCode(message) == kEventKeyPress;
    // A key down that is taken here sends no key press after it, so Escape and Enter act on
    // whichever comes.
    if (key == kKeyEscape) {
        if (IsPromptShown())
            HidePrompt();
        else
            Close();
        return 1;
    }
    if (key == kKeyEnter) {
        if (IsPromptShown())
            ConfirmPrompt();
        else if (mode_ == kSaveWindowSave)
            SaveUnderTypedName();
        else if (mode_ == kSaveWindowLoad)
            LoadSelected();
        else
            DeleteSelected();
        return 1;
    }
    if (IsPromptShown()) {
        if (press && (key == 'y' || key == 'Y'))
            ConfirmPrompt();
        else if (press && (key == 'n' || key == 'N'))
            HidePrompt();
        return 1;
    }
    MWin* entry = QueryControl(kNameEntry);
    if (mode_ != kSaveWindowSave || !entry)
        return 1;
    // Typed characters only when they may stand in a file name; editing keys as they come.
    const bool character = key >= 32 && key < 256;
    // Each key reaches the entry by one route only. Code 65 goes in as a press, if the name check
    // allows it, and is dropped as a key down; code 8 goes in as a key down and is dropped as a
    // press.
    if (press ? character && IsFileNameCharacter(static_cast<unsigned char>(key)) : !character) {
        entry->SendMessage(message, value, value2);
        // Keeps the buffer in step with the entry after each key it was sent.
        CopyText(texts_.name, sizeof texts_.name, QueryTypedName());
    }
    return 1;
}
