/*
 * Shows the score submission window and connects its controls to a ScoreSubmitForm. Messages
 * arrive in HandleMessage, which passes button presses on to Activate. ReadTypedFields carries the
 * typed text from texts_ into the form, and Refresh copies the form's values back and repaints.
 * Sending or changing the alias slot therefore reads the fields first, or Refresh would overwrite
 * fresh input. The post runs apart from the window, and while sending_ is set each game timer
 * message polls it.
 */
#include "game/shell/submit_screen.h"

#include <cstddef>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/graphics/canvas.h"
#include "engine/media/sound_system.h"
#include "engine/render/ft_data_manager.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/mwin_button.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/opening_menu.h"
#include "game/shell/ranking_settings.h"
#include "game/shell/ui_layer.h"

namespace {

constexpr uint32_t kCentred = kFieldAlignCentre, kLeft = kFieldAlignLeft;

// Makes a row for a control whose text lives in SubmitScreenTexts at the given offset; the row's
// own string stays empty.
MWinFieldDef Text(int32_t type, const char* graphic, uint16_t key, uint32_t flags, size_t offset, uint32_t max) {
    return FieldRow(type, graphic, key, "", flags, offset, 0, max);
}

// The offsets count from the start of the SubmitScreenTexts block that the constructor puts into
// group_. Two rows share aliasText, an entry and a label, and Refresh shows one of them at a time.
// The e-mail entries take their maximum from the form's limit, 24 + 1 = 25, so the two stay in
// step.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldButton, "NoThanksButton", SubmitScreen::kNoThanks),
    FieldRow(kFieldButton, "SubmitButton", SubmitScreen::kSubmit),
    FieldRow(kFieldButton, "ForgetButton", SubmitScreen::kForget),
    FieldRow(kFieldButton, "AliasUpBtn", SubmitScreen::kAliasUp, "-"),
    FieldRow(kFieldButton, "AliasDownBtn", SubmitScreen::kAliasDown, "+"),
    FieldRow(kFieldToggle32, "ConsentToggle", SubmitScreen::kConsent, "", 0, offsetof(SubmitScreenTexts, consent), 1,
             1),
    Text(kFieldLabel, "ScorehallTitle", SubmitScreen::kScorehallTitle, kCentred,
         offsetof(SubmitScreenTexts, scorehallTitle), 25),
    Text(kFieldLabel, "ScoreText", SubmitScreen::kScoreText, kLeft, offsetof(SubmitScreenTexts, scoreText), 30),
    Text(kFieldLabel, "MessageText", SubmitScreen::kMessageText, kCentred, offsetof(SubmitScreenTexts, messageText),
         255),
    Text(kFieldLabel, "YourScoreTitle", SubmitScreen::kYourScoreTitle, kCentred,
         offsetof(SubmitScreenTexts, yourScoreTitle), 25),
    Text(kFieldLabel, "AliasTitle", SubmitScreen::kAliasTitle, kCentred, offsetof(SubmitScreenTexts, aliasTitle), 25),
    Text(kFieldLabel, "EmailTitle", SubmitScreen::kEmailTitle, kCentred, offsetof(SubmitScreenTexts, emailTitle), 25),
    Text(kFieldString, "AliasText", SubmitScreen::kAliasEntry, kCentred, offsetof(SubmitScreenTexts, aliasText), 25),
    Text(kFieldLabel, "AliasText", SubmitScreen::kAliasLabel, kLeft, offsetof(SubmitScreenTexts, aliasText), 25),
    Text(kFieldString, "EmailPreText", SubmitScreen::kEmailUser, kCentred, offsetof(SubmitScreenTexts, emailUser),
         ScoreSubmitForm::kMaxEmailPartBytes + 1),
    Text(kFieldString, "EmailPostText", SubmitScreen::kEmailDomain, kCentred, offsetof(SubmitScreenTexts, emailDomain),
         ScoreSubmitForm::kMaxEmailPartBytes + 1),
    Text(kFieldFormattedText, "OverviewTitlesBox", SubmitScreen::kOverviewTitles, 0,
         offsetof(SubmitScreenTexts, overviewTitles), 999),
    Text(kFieldFormattedText, "OverviewValuesBox", SubmitScreen::kOverviewValues, 0,
         offsetof(SubmitScreenTexts, overviewValues), 999),
    // The panel the controls sit on comes last: each row lies under the rows before it.
    FieldRow(kFieldGroup, "Background", SubmitScreen::kBackground, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

constexpr const char* kControlFont = "VerdanaOrange12B";

const char* Words(const char* key) {
    return QueryUIString(SubmitScreen::kBook, key);
}

// The end of the game in words: the book's "EndType<n>", or the number when the book has none.
std::string EndTypeText(int32_t endType) {
    const std::string key = "EndType" + std::to_string(endType);
    const char* text = Words(key.c_str());
    // A text that starts with "Error." counts as not found, like a null or empty one; end type 7
    // without an entry then shows as "7".
    return (text && *text && std::string(text).rfind("Error.", 0) != 0) ? text : std::to_string(endType);
}

// The figures behind the score, kept as "population&year&rival&...&" for the ranking, in words.
std::string GameFiguresText(const std::string& summary) {
    std::vector<std::string> fields;
    for (size_t start = 0; start < summary.size();) {
        // When no "&" is left, find gives npos and min turns it into the length, so the last field
        // is taken whole and the loop ends.
        const size_t end = std::min(summary.find('&', start), summary.size());
        fields.push_back(summary.substr(start, end - start));
        start = end + 1;
    }
    // A summary without separators, such as "Year 2400", is not in the expected form and is shown
    // as it is, up to 200 bytes.
    if (fields.size() < 2)
        return ScorePlayerStore::CleanText(summary, 200);
    // Entries of "NA" are left out and the others joined by spaces: "12&2400&5&NA&7" gives "5 7".
    std::string rivals;
    for (size_t i = 2; i < fields.size(); ++i)
        if (fields[i] != "NA") {
            if (!rivals.empty())
                rivals += ' ';
            rivals += fields[i];
        }
    const std::string shownRivals = rivals.empty() ? std::string(1, '-') : rivals;
    // The book's text takes the year first, so the first two fields change places here.
    return ScorePlayerStore::CleanText(FormatText(Words("OverviewGameFigures"), {fields[1], fields[0], shownRivals}),
                                       200);
}

} // namespace

// The form keeps a reference to the store, so it is given the member store_ and not the parameter,
// which has been moved from. The controls are made once here and stay hidden until Open.
SubmitScreen::SubmitScreen(MWin* parent, Canvas* canvas, MemManager*, SpriteManager* sprites, FTDataManager* fonts,
                           ScorePlayerStore store)
    : MWin(parent), store_(std::move(store)), form_(store_, Words("NewPlayerAlias"), Words("NewEMail")), link_(this),
      fields_(sprites) {
    FrontWindows::Enrol(this);
    // Without a host the address stays empty, which Submit takes as its sign not to send.
    if (const RankingSettings ranking = ReadRankingSettings(); ranking.HasHost())
        submitAddress_ = ranking.SubmitAddress();
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetID(1);
    SetName("SubmitScreen");
    SetMessageCallback(Callback);
    SetRGBColours(1);
    SetBackColour(10 | (14 << 8) | (26 << 16));
    SetDrawStyle(kStyleFill);
    _FontDef font;
    if (fonts && fonts->FindFont(kControlFont, &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    // The table's offsets are resolved against this block, so it has to be set before Create runs.
    group_.block = &texts_;
    group_.parent = this;
    group_.table = kTable;
    int16_t y = 0, next = kFirstControlId;
    // A missing book is logged by the field set; the window then has only what could be made.
    fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0);
    // A control that could not be made comes back null and is passed over.
    for (auto [key, words] :
         {std::pair{kSubmit, "Submit"}, std::pair{kNoThanks, "NoThanks"}, std::pair{kConsent, "Consent"},
          std::pair{kForget, "Forget"}})
        if (auto* button = static_cast<MWinButton*>(QueryControl(key)))
            button->SetText(Words(words));
    // These titles do not depend on the game, so they are filled once; Open rewrites only what
    // changes.
    SafeStrNCpy(texts_.scorehallTitle, Words("ScorehallTitle"));
    SafeStrNCpy(texts_.yourScoreTitle, Words("YourScoreTitle"));
    SafeStrNCpy(texts_.aliasTitle, Words("Alias"));
    SafeStrNCpy(texts_.emailTitle, Words("EmailTitle"));
    link_.AddToList(&ShellState().timerBroadcastList);
    MWin::Hide(0);
}

SubmitScreen::~SubmitScreen() {
    // Leaving the timer list comes first, so no timer message reaches a window that is being taken
    // apart.
    link_.RemoveFromList(&ShellState().timerBroadcastList);
    form_.Cancel();
    DeleteAllChildren();
}

MWin* SubmitScreen::QueryControl(uint16_t key) {
    return fields_.QueryFieldWindow(key, &group_);
}

void SubmitScreen::Open(const FinishedGame& game) {
    // Kept beside the form's own copy because ForgetDetails has to open the form again for the
    // same game.
    game_ = game;
    form_.Open(game);
    sending_ = false;
    // Read after the form's Open, which loads the store; before that the consent could be out of
    // date.
    texts_.consent = store_.HasConsent() ? 1 : 0;
    texts_.messageText[0] = '\0';
    SafeStrNCpy(texts_.scoreText, std::to_string(game.score));
    // Titles and values are two boxes with three lines each in the same order, so a line added to
    // one needs its partner in the other.
    SafeStrNCpy(texts_.overviewTitles,
                std::string(Words("OverviewScore")) + "\r\n" + Words("OverviewEnd") + "\r\n" + Words("OverviewGame"));
    SafeStrNCpy(texts_.overviewValues, std::to_string(game.score) + "\r\n" + EndTypeText(game.endType) + "\r\n" +
                                           GameFiguresText(game.summary));
    // Whether the network is there is asked once, as the player arrives; the post finds out anew.
    CheckNetworkAlive();
    // The menu makes way for this window, and Close brings it back.
    if (OpeningMenu* menu = ShellState().openingMenu)
        menu->Hide();
    Refresh();
    SetRepaintAfterShow(1);
    MWin::Show();
}

// Serves both the no-thanks button and Escape. Leaving while a post is running cancels it, and
// clearing sending_ stops the timer from polling for its result.
void SubmitScreen::Close() {
    form_.Cancel();
    sending_ = false;
    MWin::Hide(1);
    if (OpeningMenu* menu = ShellState().openingMenu)
        menu->Show();
}

void SubmitScreen::ReadTypedFields() {
    // On a stored alias's slot the buffer only mirrors that alias, so it must not replace the text
    // typed on the new slot.
    if (form_.IsOnNewAliasSlot())
        form_.SetTypedAlias(texts_.aliasText);
    form_.SetEmailParts(texts_.emailUser, texts_.emailDomain);
}

// Shows the text as the form cleaned and cut it, not as it was typed.
void SubmitScreen::Refresh() {
    SafeStrNCpy(texts_.aliasText, form_.QueryAlias());
    SafeStrNCpy(texts_.emailUser, form_.QueryEmailUser());
    SafeStrNCpy(texts_.emailDomain, form_.QueryEmailDomain());
    // The typing slot shows the entry and a stored alias the label, which cannot be edited.
    const bool typing = form_.IsOnNewAliasSlot();
    if (MWin* entry = QueryControl(kAliasEntry))
        typing ? entry->Show() : entry->Hide(0);
    if (MWin* label = QueryControl(kAliasLabel))
        typing ? label->Hide(0) : label->Show();
    // The controls are updated last, once the buffers and the visible alias control are settled.
    fields_.Update(&group_);
    Invalidate();
}

// A null key empties the message line.
void SubmitScreen::SetMessage(const char* key) {
    SafeStrNCpy(texts_.messageText, key ? Words(key) : "");
}

void SubmitScreen::Submit() {
    ReadTypedFields();
    if (submitAddress_.empty()) {
        // Nothing is checked, kept or sent: the settings name no ranking service to send to.
        DebugMessage("Score submission: no ranking host is set.");
        SetMessage("MsgNoRankingHost");
        Refresh();
        return;
    }
    // The form does the checking, keeping and starting; what comes back is either the problem or
    // the notice that the score is being sent.
    const char* message = form_.Submit(submitAddress_, texts_.consent != 0);
    SetMessage(message);
    // A start that fails at once leaves the form in Failed, not Idle. sending_ is then set as
    // well, and the call below shows the result without waiting for a timer message.
    sending_ = form_.Poll() != ScoreSubmitForm::State::Idle;
    Refresh();
    if (sending_)
        PollSubmission();
}

// The post runs on its own thread; the window shows how it ended and the player leaves with the
// no-thanks button, which now reads "Done".
void SubmitScreen::PollSubmission() {
    const ScoreSubmitForm::State state = form_.Poll();
    if (state == ScoreSubmitForm::State::Sending || state == ScoreSubmitForm::State::Idle)
        return;
    // Cleared so that the result is handled once and the submit button works again.
    sending_ = false;
    SetMessage(state == ScoreSubmitForm::State::Accepted  ? "MsgScoreAccepted"
               : state == ScoreSubmitForm::State::Refused ? "MsgScoreRefused"
                                                          : "MsgScoreFailed");
    if (auto* button = static_cast<MWinButton*>(QueryControl(kNoThanks)))
        button->SetText(QueryUIString("Common", "Done"));
    Refresh();
}

uint32_t SubmitScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The untyped pointer is taken as an MWin first, so the second cast can adjust it properly to
    // the derived class.
    return static_cast<SubmitScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t SubmitScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // The controls see each message first and may change it through the pointers; the code below
    // works with the changed values.
    if (fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    // The low 16 bits carry the key of the control, and MessageCode yields the event.
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventGameTimer:
        if (sending_)
            PollSubmission();
        return 1;
    case kEventActivated:
        if (SoundSystem* sound = ShellState().sound)
            sound->PlaySound("click5", 0);
        Activate(key);
        return 1;
    case kEventEntryEnter:
        // Enter on the new-alias slot keeps what was typed as the slot's alias.
        if (key == kAliasEntry && form_.IsOnNewAliasSlot()) {
            ReadTypedFields();
            Refresh();
        }
        return 1;
    case kEventFieldChanged:
        // Keeps the form up to date with each change. There is no Refresh here, so the text is not
        // rewritten under the player's hands.
        ReadTypedFields();
        return 1;
    case kEventKeyPress:
    case kEventKeyDown:
        // Other keys are reported as not handled.
        if ((value & 0xFFFF) != kKeyEscape)
            return 0;
        Close();
        return 1;
    case kEventLeftDown:
        // Reported as handled although nothing is done with the click.
        return 1;
    default:
        return 0;
    }
}

// Stops a running post before the details go. The form must be opened again afterwards, because
// its alias index may still point into the list that Forget empties.
void SubmitScreen::ForgetDetails() {
    form_.Cancel();
    sending_ = false;
    // The outcome only picks the message; the window is reset either way.
    const bool gone = store_.Forget();
    // The form reads the emptied store again; the finished game stays.
    form_.Open(game_);
    texts_.consent = 0;
    texts_.aliasText[0] = texts_.emailUser[0] = texts_.emailDomain[0] = '\0';
    SetMessage(gone ? "MsgDetailsForgotten" : "MsgDetailsNotForgotten");
    Refresh();
}

void SubmitScreen::Activate(uint16_t key) {
    switch (key) {
    case kForget:
        ForgetDetails();
        break;
    case kSubmit:
        // A press during a running post is ignored, so the shown progress belongs to one post.
        if (!sending_)
            Submit();
        break;
    case kNoThanks:
        Close();
        break;
    case kAliasUp:
        // Saves the text of the new slot before leaving it, since Refresh puts the stored alias
        // into the same buffer. Going back down shows the typed text again.
        ReadTypedFields();
        form_.AliasUp();
        Refresh();
        break;
    case kAliasDown:
        // Needed here too: on the last slot AliasDown does not move, and Refresh would otherwise
        // put back older text.
        ReadTypedFields();
        form_.AliasDown();
        Refresh();
        break;
    default:
        break;
    }
}
