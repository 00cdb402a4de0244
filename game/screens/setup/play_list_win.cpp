/*
 * Lists the play lists of the sound system's current folder, plays the chosen one and lets the
 * player type another folder. The sound system owns the folder; texts_.folder is a copy that the
 * entry shows, refreshed from it by Refresh. FillList gives each row the key that is its place in
 * titles_ plus one, and QuerySelectedTitle turns the key back into a title, so the list and
 * titles_ must change together. Button presses, double clicks and keys all come through
 * HandleMessage, and both loading and cancelling end in Close, which shows the return window
 * again.
 */
#include "game/screens/setup/play_list_win.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/media/sound_system.h"
#include "engine/render/ft_data_manager.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/mwin_text_entry.h"
#include "game/shell/field_row.h"
#include "game/shell/game_options.h"
#include "game/shell/game_shell_state.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace {

// Set by the constructor and cleared by the destructor of the same window; it does not own the
// window.
PlayListWin* g_playListWin = nullptr;

constexpr const char* kStrings = "PlayList";
constexpr uint16_t kFirstId = 1000;

#define TEXT(member) offsetof(PlayListWin::Texts, member)
using P = PlayListWin;

// The labels find their text by offset in Texts. The name entry has no offset: it is marked
// kFieldAddress and gets its buffer from BindField in the constructor. Its limit of 259 is one
// less than the buffer's size.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldList, "List", P::kList, "", kFieldSelfCentred, 1),
    FieldRow(kFieldButton, "LoadBtn", P::kLoad),
    FieldRow(kFieldButton, "CancelBtn", P::kCancel),
    FieldRow(kFieldButton, "SetBtn", P::kSet),
    FieldRow(kFieldString, "NameEntry", P::kNameEntry, "", kFieldAddress, 0, 0, P::kFolderSize - 1),
    FieldRow(kFieldLabel, "TitleText", P::kTitle, "", kFieldAlignCentre, TEXT(title), 0, P::kFolderSize),
    FieldRow(kFieldLabel, "MessageText", P::kMessage, "", kFieldAlignCentre, TEXT(message), 0,
             sizeof(P::Texts::message)),
    FieldRow(kFieldGroup, "Background", P::kBackground, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

#undef TEXT

// The name needs at least one character before the extension, because FillList cuts the last four
// off to make the title: "Mix.M3U" is taken and becomes "Mix", while a bare ".m3u" is not.
bool IsPlayListFile(const std::string& file) {
    if (file.size() <= 4)
        return false;
    std::string extension = file.substr(file.size() - 4);
    // The parameter is an unsigned char because tolower is undefined for negative values, which
    // plain char can give for accented letters.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".m3u";
}

} // namespace

PlayListWin* QueryPlayListWin() {
    return g_playListWin;
}

PlayListWin::PlayListWin(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts)
    : SetupScreen(parent, canvas, sprites, fonts, nullptr) {
    FrontWindows::Enrol(this);
    g_playListWin = this;
    SetID(999);
    SetName("PlayListScreen");
    SetMessageCallback(Callback);
    SetFlags(QueryFlags() | kOpaqueToParent);
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaOrange12", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    BuildControls(kTable, kLayout, kFirstId, &texts_);
    // Binding needs the control to exist, so it follows BuildControls.
    fields_.BindField(kNameEntry, texts_.folder, &group_);
    CopyText(texts_.title, sizeof texts_.title, String(kStrings, "CurrDirectory"));
    SetButtonCaption(kCancel, kStrings, "Cancel", "ArialLtBlue14");
    SetButtonCaption(kLoad, kStrings, "Load", "ArialLtBlue14");
    SetButtonCaption(kSet, kStrings, "Set", "VerdanaLtBlue11");
    SetControlFont(kTitle, "VerdanaOrange12B");
    SetControlFont(kMessage, "VerdanaOrange12");
    if (auto* entry = static_cast<MWinTextEntry*>(QueryControl(kNameEntry))) {
        entry->SetFlags(entry->QueryFlags() | kOpaqueToParent);
        entry->SetCaretColour(0x1995DF);
        entry->SetMargins(4, 4);
        entry->SetFocusCursorVisible(1);
    }
    if (auto* list = static_cast<MWinListBox*>(QueryControl(kList))) {
        list->SetTextColours(0xBF9104, 0x20FFFF);
        list->SetKeepSelection(1);
        list->SetClickChooses(1);
        list->SetAutoArrows(1);
        list->SetAlwaysRedraw(0);
    }
    if (SoundSystem* sound = ShellState().sound)
        CopyText(texts_.folder, sizeof texts_.folder, sound->QueryPlayListFolder());
    MWin::Hide(0);
}

PlayListWin::~PlayListWin() {
    if (SoundSystem* sound = ShellState().sound) {
        // The file is loaded before one value is set, so that saving keeps the other preferences.
        // The position comes from the sound system, which must still be alive, or its pointer
        // null, when this window is destroyed.
        platform::Profile profile(kPreferencesFile);
        profile.Load();
        profile.SetString(kGameOptionsSection, "CurrPlayListPos", std::to_string(sound->playListPosition_));
        if (!profile.Save())
            DebugMessageF("Could not write %s; the play-list position is not kept.", kPreferencesFile);
    }
    if (g_playListWin == this)
        g_playListWin = nullptr;
}

// Clears any refusal message and puts the sound system's folder back into the entry, so text typed
// but not set is lost here.
void PlayListWin::Refresh() {
    texts_.message[0] = '\0';
    if (SoundSystem* sound = ShellState().sound) {
        CopyText(texts_.folder, sizeof texts_.folder, sound->QueryPlayListFolder());
        if (auto* entry = static_cast<MWinTextEntry*>(QueryControl(kNameEntry)))
            entry->SetText(texts_.folder);
    }
    FillList();
    UpdateFields();
}

void PlayListWin::FillList() {
    titles_.clear();
    SoundSystem* sound = ShellState().sound;
    std::vector<platform::DirectoryEntry> entries;
    // A folder the player could not have set (an edited preferences file) lists nothing.
    if (sound && IsMusicFolderName(sound->QueryPlayListFolder()) &&
        platform::GameFiles().List(sound->QueryPlayListFolder(), entries)) {
        for (const platform::DirectoryEntry& entry : entries)
            if (!entry.isDirectory && IsPlayListFile(entry.name))
                titles_.push_back(entry.name.substr(0, entry.name.size() - 4));
    }
    // Sorting must come before the rows are added, since each row's key is its index plus one;
    // adding at the tail then keeps the same order on screen.
    std::sort(titles_.begin(), titles_.end());
    auto* list = static_cast<MWinListBox*>(QueryControl(kList));
    if (!list)
        return;
    list->Clear();
    for (size_t i = 0; i < titles_.size(); ++i)
        list->AddItem(titles_[i].c_str(), static_cast<uint32_t>(i + 1), MWinListBox::kAtTail, 0);
    // Without a list called "Default" the first row is selected.
    if (!list->SelectByText("Default", 0))
        list->SelectByKey(1, 0);
    list->UpdateScrollBar();
}

const char* PlayListWin::QuerySelectedTitle() {
    auto* list = static_cast<MWinListBox*>(QueryControl(kList));
    const int32_t key = list ? list->QuerySelectedKey() : -1;
    // Covers a missing list control, no selection and a key beyond titles_. Key 3 gives
    // titles_[2]; the pointer returned lasts only until titles_ is next changed.
    if (key < 1 || static_cast<size_t>(key) > titles_.size())
        return nullptr;
    return titles_[static_cast<size_t>(key - 1)].c_str();
}

// The window closes even when nothing is selected or there is no sound system; only the loading
// and the saving of the name are skipped.
void PlayListWin::LoadSelected() {
    SoundSystem* sound = ShellState().sound;
    if (const char* title = QuerySelectedTitle(); title && sound) {
        DebugMessageF("Play-list window: playing %.80s.", title);
        sound->LoadPlayList(title);
        QueryGameOptions().currentPlayList = title;
        platform::Profile profile(kPreferencesFile);
        profile.Load();
        profile.SetString(kGameOptionsSection, "CurrentPlayList", title);
        if (!profile.Save())
            DebugMessageF("Could not write %s; the play list is kept for this run only.", kPreferencesFile);
    }
    Close();
}

// The folder is checked before anything is changed, so a refusal leaves the old folder and its
// list in place. The pointer may be the entry's own text, so it is used up before Refresh writes
// that entry again.
int PlayListWin::SetFolder(const char* folder) {
    SoundSystem* sound = ShellState().sound;
    if (!folder || !IsMusicFolderName(folder)) {
        DebugMessageF("Play-list window: the folder \"%.80s\" is refused.", folder ? folder : "");
        CopyText(texts_.message, sizeof texts_.message, String(kStrings, "FolderRefused"));
        UpdateFields();
        return 0;
    }
    if (sound) {
        sound->SetPlayListFolder(folder);
        sound->WriteDefaultPlayList();
        QueryGameOptions().currPlayListDir = folder;
    }
    Refresh();
    return 1;
}

const char* PlayListWin::TypedFolder() {
    auto* entry = static_cast<MWinTextEntry*>(QueryControl(kNameEntry));
    return entry ? entry->QueryText() : texts_.folder;
}

void PlayListWin::Close() {
    MWin::Hide(1);
    if (returnTo_)
        returnTo_->Show();
}

uint32_t PlayListWin::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The window arrives as a pointer to its MWin base, so it is cast to that first and only then
    // to the derived class.
    return static_cast<PlayListWin*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t PlayListWin::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    const uint16_t code = MessageCode(message);
    // Keys are handled before the fields see them, and every one is consumed. The entry gets
    // printable characters (32 to 126) only from key presses and codes from 256 up only from key
    // downs, so the letter "A", code 65, is passed on once even if both messages come.
    if (code == kEventKeyPress || code == kEventKeyDown) {
        const uint16_t key = static_cast<uint16_t>(value & 0xFFFF);
        if (key == kKeyEscape)
            Close();
        else if (key == kKeyEnter)
            SetFolder(TypedFolder());
        else if (MWin* entry = QueryControl(kNameEntry);
                 entry && (code == kEventKeyPress ? key >= 32 && key < 127 : key >= 256))
            entry->SendMessage(message, value, value2);
        return 1;
    }
    // The fields get the addresses of the message and its values and may rewrite them, so the key
    // and the code are read afresh below instead of reusing the code taken above.
    if (fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventActivated:
        PlaySound("click2");
        if (key == kLoad)
            LoadSelected();
        else if (key == kCancel)
            Close();
        else if (key == kSet)
            SetFolder(TypedFolder());
        return 1;
    case kEventRowChosen:
        // A click chooses a row; Load or a double click plays it.
        return key == kList ? 1 : 0;
    case kEventRowDoubleClicked:
        if (key != kList)
            return 0;
        LoadSelected();
        return 1;
    default:
        return 0;
    }
}
