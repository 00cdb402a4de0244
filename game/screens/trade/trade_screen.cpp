/*
 * Runs the player's talks with other civilizations: it shows what each side has and offers, and
 * turns clicks into changes of the shared trade table. BeginTalk sets the partner and talk mode in
 * that table, and the drawing methods then copy its rows, offers and spoken lines into the
 * controls. Clicks arrive in HandleMessage, which reads the marks from the lists, alters the table
 * and draws again. The table holds the state and the controls are only a view of it, so marks must
 * be read before a redraw empties the lists. CloseTalk goes on to the next pending talk and hides
 * the screen only when none is left.
 */
#include "game/screens/trade/trade_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "engine/media/sound_system.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_list_box.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/screens/trade/trade_popup.h"
#include "game/screens/trade/trade_races_dialog.h"
#include "game/shell/field_row.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/trade_talk_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

TradeScreen* g_screen = nullptr;

using T = TradeScreen;

// Gives a text's byte offset inside Texts. The table can therefore be shared, and the constructor
// hands BuildControls the address of its own texts_ as the base.
#define TEXT(member) offsetof(TradeScreen::Texts, member)

// Lists the fixed controls first, then the numbered ones of both sides, then the backgrounds. Each
// group row must be followed by its kFieldEndNested, and a single kFieldEnd closes the table.
std::vector<MWinFieldDef> BuildTable() {
    const uint32_t listFlags = kFieldHoverTracking;
    std::vector<MWinFieldDef> rows = {
        FieldRow(kFieldGroup, "MoneyDialogYou", T::kMoneyYou, "", kFieldHidden),
        FieldRow(kFieldEndNested, "", 0),
        FieldRow(kFieldGroup, "MoneyDialogThem", T::kMoneyThem, "", kFieldHidden),
        FieldRow(kFieldEndNested, "", 0),
        FieldRow(kFieldGroup, "RacesDialogYou", T::kRacesYou, "", kFieldHidden),
        FieldRow(kFieldEndNested, "", 0),
        FieldRow(kFieldGroup, "RacesDialogThem", T::kRacesThem, "", kFieldHidden),
        FieldRow(kFieldEndNested, "", 0),
        FieldRow(kFieldList, "TradeListOffer01LB", T::kPlayerOffer, "", listFlags, 1),
        FieldRow(kFieldFormattedText, "YourDialog", T::kPlayerLine, "", 0, TEXT(playerLine), 0, T::kLineSize),
        FieldRow(kFieldFormattedText, "MsgText", T::kSummary, "", kFieldHidden, TEXT(summary), 0, 999),
        FieldRow(kFieldButton, "MsgDoneBtn", T::kSummaryDone, "", kFieldHidden),
        FieldRow(kFieldGroup, "MsgLogo", T::kLogo, "Frame", kFieldParent | kFieldHidden),
        FieldRow(kFieldEndNested, "", 0),
        FieldRow(kFieldButton, "CancelBtn", T::kLeave),
        FieldRow(kFieldButton, "MilitaryBtn", T::kDiplomacyButton),
        FieldRow(kFieldButton, "ResearchBtn", T::kTradeButton),
        FieldRow(kFieldButton, "SocialBtn", T::kProfileButton),
        FieldRow(kFieldButton, "TheyAddBtn", T::kTheyAdd),
        FieldRow(kFieldButton, "SendBtn", T::kSend),
        FieldRow(kFieldButton, "YouAddBtn", T::kYouAdd),
        FieldRow(kFieldLabel, "RaceName", T::kRaceName, "", kFieldAlignCentre, TEXT(raceName), 0, T::kTitleSize),
        FieldRow(kFieldLabel, "Theyhave", T::kTheyHave, "", kFieldAlignCentre, TEXT(theyHave), 0, T::kHeadingSize),
        FieldRow(kFieldLabel, "Wehave", T::kWeHave, "", kFieldAlignCentre, TEXT(weHave), 0, T::kHeadingSize),
    };
    char graphic[32];
    for (int32_t side = 0; side < 2; ++side) {
        // The layout numbers its graphics from 1 for the player and from 7 for the partner. For
        // side 1 and k = 2 the names are TradeList09LB, TradeIcon09 and Title09.
        const int32_t first = side == 0 ? 1 : 7;
        const uint16_t lists = side == 0 ? T::kPlayerLists : T::kPartnerLists;
        const uint16_t titles = side == 0 ? T::kPlayerTitles : T::kPartnerTitles;
        for (int32_t k = 0; k < kTradeKinds; ++k) {
            std::snprintf(graphic, sizeof graphic, "TradeList%02dLB", first + k);
            rows.push_back(FieldRow(kFieldList, graphic, uint16_t(lists + k), "", listFlags, 1));
        }
        const uint16_t icons = side == 0 ? T::kPlayerIcons : T::kPartnerIcons;
        for (int32_t k = 0; k < kTradeKinds; ++k) {
            std::snprintf(graphic, sizeof graphic, "TradeIcon%02d", first + k);
            rows.push_back(FieldRow(kFieldGroup, graphic, uint16_t(icons + k), "IconFrame", kFieldParent));
            rows.push_back(FieldRow(kFieldEndNested, "", 0));
        }
        // The titles of both sides lie in one array, the player's first. Side 1 with k = 0 is
        // entry kTradeKinds, and its offset is that number times kTitleSize. The constructor fills
        // the array in the same order.
        for (int32_t k = 0; k < kTradeKinds; ++k) {
            std::snprintf(graphic, sizeof graphic, "Title%02d", first + k);
            rows.push_back(FieldRow(kFieldLabel, graphic, uint16_t(titles + k), "", kFieldAlignLeft,
                                    TEXT(kindTitle) + size_t(side * kTradeKinds + k) * T::kTitleSize, 0,
                                    T::kTitleSize));
        }
    }
    rows.push_back(FieldRow(kFieldList, "TradeListOffer02LB", T::kPartnerOffer, "", listFlags, 1));
    rows.push_back(
        FieldRow(kFieldFormattedText, "AlienDialog", T::kPartnerLine, "", 0, TEXT(partnerLine), 0, T::kLineSize));
    rows.push_back(FieldRow(kBinkWindowFieldType, "TradeRaceBink", T::kMovie, "", kFieldHidden));
    rows.push_back(FieldRow(kFieldGroup, "TradeRaceImage", T::kPicture, "Frame", kFieldParent));
    rows.push_back(FieldRow(kFieldEndNested, "", 0));
    rows.push_back(FieldRow(kFieldGroup, "MsgBackground", T::kSummaryBackground, "Frame", kFieldParent | kFieldHidden));
    rows.push_back(FieldRow(kFieldEndNested, "", 0));
    rows.push_back(FieldRow(kFieldGroup, "TradeBG", T::kBackground, "Frame", kFieldParent));
    rows.push_back(FieldRow(kFieldEndNested, "", 0));
    rows.push_back(FieldRow(kFieldEnd, "", 0));
    return rows;
}

#undef TEXT

// Built on the first call and kept for the whole run, so the pointer passed to BuildControls stays
// valid.
const std::vector<MWinFieldDef>& FieldTable() {
    static std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

constexpr const char* kBook = "TradeScreen";
// An offer entry's icon: its column's width and the sprites of its kind's book.
constexpr int16_t kEntryIconWidth = 20;
constexpr uint16_t kEntrySprite = 1, kEntryLitSprite = 2;

void Copy(char* field, size_t size, const std::string& text) {
    CopyText(field, size, text.c_str());
}

// The talks read and change the game: the galaxy lock is held for each of them.
struct HoldGalaxy {
    // The lock lasts as long as the object, so it has to be a named local in the method that needs
    // it. Without a galaxy it stays empty.
    HoldGalaxy() {
        if (classGalaxy* galaxy = QueryGalaxy())
            lock.emplace(*galaxy);
    }
    std::optional<GalaxyLock> lock;
};

} // namespace

TradeScreen* QueryTradeScreen() {
    return g_screen;
}

TradeScreen::TradeScreen(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts)
    : SetupScreen(parent, canvas, sprites, fonts, nullptr), table_(QueryTradeTable()) {
    FrontWindows::Enrol(this);
    g_screen = this;
    SetName("Trade");
    SetMessageCallback(Callback);
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaLtBlue11", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    if (sprites)
        BuildControls(FieldTable().data(), kLayout, 901, &texts_);
    if (sprites && !QueryControl(kBackground))
        DebugMessage("Trade Screen - Unable to find sprite sizing graphic");
    SetButtonCaption(kLeave, kBook, "Leave", "ArialLtBlue14");
    SetButtonCaption(kSend, kBook, "Send", "ArialLtBlue14");
    SetButtonCaption(kSummaryDone, kBook, "Done", "ArialLtBlue14");
    for (uint16_t key : {kRaceName, kTheyHave})
        SetControlFont(key, "Verdana05Race12B");
    SetControlFont(kWeHave, "Verdana00Race12B");
    // Runs through both sides' titles in one count. At k = kTradeKinds the control is the
    // partner's first title, and the remainder brings the caption back to TradeItems1, so both
    // columns read alike.
    for (int32_t k = 0; k < 2 * kTradeKinds; ++k) {
        const uint16_t title = uint16_t(k < kTradeKinds ? kPlayerTitles + k : kPartnerTitles + k - kTradeKinds);
        SetControlFont(title, "VerdanaLtBlue11");
        Copy(texts_.kindTitle[k], kTitleSize, String(kBook, FormatText("TradeItems%d", {k % kTradeKinds + 1}).c_str()));
    }
    const uint16_t lines[] = {kPlayerLine, kPartnerLine, kSummary};
    const char* lineFonts[] = {"Verdana04Race11", "Verdana00Race11", "VerdanaOrange12B"};
    for (int i = 0; i < 3; ++i)
        if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(lines[i]))) {
            text->SetDefaultColour("OV_CYAN");
            text->SetDefaultFont(lineFonts[i]);
        }
    for (int32_t k = 0; k < kTradeKinds; ++k)
        for (uint16_t list :
             {uint16_t(kPlayerLists + k), uint16_t(kPartnerLists + k), uint16_t(kPlayerOffer), uint16_t(kPartnerOffer)})
            if (auto* box = static_cast<MWinListBox*>(QueryControl(list))) {
                box->SetTextColours(0xA58A33, 0x20FFFF);
                // Several rows can be marked at once and each click still reports a chosen row.
                // ChooseRows and ChooseOfferEntry then use the modifier keys to tell collecting
                // from acting.
                box->SetMultiSelect(1);
                box->SetKeepSelection(1);
                box->SetClickChooses(1);
                box->SetAutoArrows(1);
                box->SetAlwaysRedraw(0);
            }
    // A click with Shift on a marked offer entry takes the mark off again.
    for (uint16_t list : {uint16_t(kPlayerOffer), uint16_t(kPartnerOffer)})
        if (auto* box = static_cast<MWinListBox*>(QueryControl(list)))
            box->SetFlag(MWinListBox::kToggle, 1);
    CopyText(texts_.summary, kSummarySize, "");
    CopyText(texts_.partnerLine, kLineSize, "Initializing");
    MWin::Hide(0);
}

TradeScreen::~TradeScreen() {
    if (g_screen == this)
        g_screen = nullptr;
}

// Gives the kind icons their sprites and the offer lists their icon column. It runs at the start
// of each talk, but does its work only until at least one icon has been set. If no book could be
// had, the next talk tries again.
void TradeScreen::ShowKindIcons() {
    SpriteManager* sprites = sprites_;
    if (!sprites || kindIconsShown_)
        return;
    for (int32_t kind = 1; kind <= kTradeKinds; ++kind) {
        uint16_t book = 0xFFFF;
        // A kind whose book fails to load is skipped and keeps its former entry in kindBooks_.
        // AddOfferEntry takes 0xFFFF there to mean no icon.
        if (sprites->RequestBook(FormatText("TradeIcons%02d", {kind}).c_str(), &book, 0) != ERRORSTATUS_OK)
            continue;
        kindBooks_[kind - 1] = book;
        for (uint16_t first : {uint16_t(kPlayerIcons), uint16_t(kPartnerIcons)}) {
            MWin* icon = QueryControl(uint16_t(first + kind - 1));
            if (!icon)
                continue;
            icon->SetSpriteManager(sprites);
            icon->SetBackgroundSprite(book, 0);
            icon->SetDrawStyle(kStyleSpriteCentred);
            // The glyph's hot spot is its own middle, not a place in the layout.
            icon->SetSelfCentred(1);
            kindIconsShown_ = true;
        }
    }
    if (!kindIconsShown_)
        return;
    // The offer lists' entries lead with the icon of their kind.
    for (uint16_t list : {uint16_t(kPlayerOffer), uint16_t(kPartnerOffer)})
        if (auto* box = static_cast<MWinListBox*>(QueryControl(list))) {
            box->SetColumnCount(2);
            box->SetColumnType(0, MWinListBox::kSpriteColumn);
            box->SetColumnWidth(0, kEntryIconWidth);
            box->SetColumnType(1, MWinListBox::kTextColumn);
            // The text gets what the icon column leaves. A box narrower than 20 would give a
            // negative width, which as a 16-bit number turns huge: 15 - 20 = -5 would become
            // 65531. The lower bound makes it 0.
            box->SetColumnWidth(1, uint16_t(std::max(box->QueryWidth() - kEntryIconWidth, 0)));
        }
}

// The item's bytes must match the columns of the box. With the icon column set, six bytes of
// sprite data come before the text. Without it, the item is the plain text. Mixing the two would
// make the list read letters as sprite numbers or the reverse.
void TradeScreen::AddOfferEntry(MWinListBox& box, const TradeOfferEntry& entry, uint32_t key) const {
    const uint16_t book = entry.kind >= 1 && entry.kind <= kTradeKinds ? kindBooks_[entry.kind - 1] : 0xFFFF;
    if (!kindIconsShown_ || book == 0xFFFF) {
        if (kindIconsShown_) {
            // The icon column stays: an entry of no known kind shows none.
            std::vector<uint8_t> data(6, 0xFF);
            data.insert(data.end(), entry.text.begin(), entry.text.end());
            data.push_back(0);
            box.AddItem(data.data(), key, MWinListBox::kAtTail, 0);
        } else {
            box.AddItem(entry.text.c_str(), key, MWinListBox::kAtTail, 0);
        }
        return;
    }
    // The sprite column's words (book, sprite, chosen sprite), then the text.
    const uint16_t words[3] = {book, kEntrySprite, kEntryLitSprite};
    // Three 16-bit words make six bytes, the same length as the 0xFF filler above, so the text
    // begins at byte 6 in both cases. The closing zero is added by hand because the string's range
    // does not include one.
    std::vector<uint8_t> data(sizeof words);
    std::memcpy(data.data(), words, sizeof words);
    data.insert(data.end(), entry.text.begin(), entry.text.end());
    data.push_back(0);
    box.AddItem(data.data(), key, MWinListBox::kAtTail, 0);
}

// Kinds count from 1 and control keys from the first list, so kind 1 is the first list itself.
// ChooseRows does the same sum backwards, and the two must be changed together.
uint16_t TradeScreen::CategoryListFor(int32_t kind, int32_t side) const {
    return uint16_t((side == TradeTable::kPlayerSide ? kPlayerLists : kPartnerLists) + kind - 1);
}

void TradeScreen::SetButtonLabel(uint16_t key, const char* text) {
    if (auto* button = static_cast<MWinButton*>(QueryControl(key)))
        button->SetText(String(kBook, text));
}

// Opens a talk that is already pending and does nothing when there is none. Unlike OpenTalk it
// leaves the count of opened talks as it is.
void TradeScreen::Show() {
    HoldGalaxy hold;
    const int32_t next = table_.FindPendingTalk();
    if (next < 0)
        return;
    BeginTalk(next, table_.QueryPendingTalk(next));
}

// Counts the talk and also marks it as pending, so if another talk is opened over it, CloseTalk
// can find it again. The count keeps the screen up until each opened talk has been closed.
void TradeScreen::OpenTalk(int32_t civilization) {
    HoldGalaxy hold;
    ++openTalkCount_;
    table_.SetPendingTalk(civilization, kTalkGreeting);
    BeginTalk(civilization, kTalkGreeting);
}

// Starts a talk, either from outside or straight after another one from CloseTalk. The partner and
// mode go into the table before anything is drawn, because Refresh and StartTalk read them from
// there.
void TradeScreen::BeginTalk(int32_t civilization, int32_t mode) {
    // musicSuspended_ keeps a follow-on talk from suspending the music a second time. CloseTalk
    // lifts the suspension just once, when the screen closes.
    if (SoundSystem* sound = ShellState().sound; sound && !musicSuspended_) {
        sound->SetMusicSuspended(1);
        musicSuspended_ = true;
    }
    TakeEventMusic();
    // Each empire has its theme while the player talks with it; the minor races have none.
    if (SoundSystem* sound = ShellState().sound; sound && civilization >= 1 && civilization <= 5)
        sound->PlaySound(FormatText("Trade%02d", {civilization}).c_str(), 1);
    table_.SetPartner(civilization);
    table_.SetTalkMode(mode);
    if (const classCivilization* partner = table_.QueryPartner())
        DebugMessageF("Trade: the talk with the %s opens (talk mode %d).", partner->QueryName(), int(mode));
    // A demand can only be answered, not altered. The lock hides the category lists and makes the
    // buttons read Accept and Reject, so it must be set before the first draw.
    if (mode == kTalkTributeDemand)
        table_.LockProposal();
    removing_[0] = removing_[1] = false;
    ShowKindIcons();
    Refresh();
    StartTalk();
    // The screen covers the game screen, whose map and panels repaint on every frame and would
    // paint over it: the game screen steps aside while talks are held (Leave shows it again).
    if (MWin* game = QueryVisibleGameScreen())
        game->Hide(1);
    MWin::Show();
}

// Ends the current talk. The listeners hear talkEnded for each talk, but screenClosed only when
// the screen really goes away.
void TradeScreen::CloseTalk() {
    if (openTalkCount_ > 0)
        --openTalkCount_;
    if (const TradeTalkListeners& listeners = QueryTradeTalkListeners(); listeners.talkEnded)
        listeners.talkEnded();
    // The finished talk is taken off the pending ones before the search below, which could
    // otherwise find it again and reopen it at once.
    if (table_.QueryPartnerIndex() > 0)
        table_.SetPendingTalk(table_.QueryPartnerIndex(), 0);
    if (const int32_t next = table_.FindPendingTalk(); next >= 0) {
        BeginTalk(next, table_.QueryPendingTalk(next));
        return;
    }
    // No talk is pending, but an opened one has not been closed yet. After two OpenTalk calls the
    // count is 2, the first close brings it to 1, and the screen stays.
    if (openTalkCount_ > 0)
        return;
    if (auto* movie = static_cast<BinkWindow*>(QueryControl(kMovie)))
        movie->CloseAndRestore();
    if (SoundSystem* sound = ShellState().sound) {
        sound->StopSound(SoundSystem::kEventMusic);
        // Lifts the suspension only if this screen set it, and only after the talk's theme has
        // stopped.
        if (musicSuspended_)
            sound->SetMusicSuspended(0);
    }
    musicSuspended_ = false;
    GiveBackEventMusic();
    if (TradePopup* popup = QueryTradePopup())
        popup->Hide(0);
    if (TradeRacesDialog* dialog = QueryTradeRacesDialog())
        dialog->Hide(0);
    MWin::Hide(1);
    if (const TradeTalkListeners& listeners = QueryTradeTalkListeners(); listeners.screenClosed)
        listeners.screenClosed();
}

// Has the trade table bring its own data up to date before drawing. Where only the offer or the
// marks have changed, the callers use ShowTable alone.
void TradeScreen::Refresh() {
    if (!table_.QueryPartner())
        return;
    table_.Refresh();
    ShowTable();
}

// Draws everything from the trade table. The lists are emptied and refilled without their marks,
// so a caller that needs the marks must run ReadSelections first.
void TradeScreen::ShowTable() {
    classCivilization* partner = table_.QueryPartner();
    if (!partner)
        return;
    const int32_t mode = table_.QueryTalkMode();
    // The player is answering a proposal when it is locked or is an offer of peace. In both cases
    // Send and Leave turn into Accept and Reject.
    const bool answer = table_.IsProposalLocked() || mode == kTalkPeaceProposal;
    SetButtonLabel(kSend, answer ? "Accept" : "Send");
    ShowControl(kSend, mode != kTalkStarbaseConcern && mode != kTalkWarning);
    SetButtonLabel(kLeave, answer ? "Reject" : "Leave");
    // The log gets a line only when the captions change, not on every redraw.
    if (answer != labelsAnswer_) {
        labelsAnswer_ = answer;
        DebugMessageF("Trade: the buttons read \"%s\" and \"%s\".", String(kBook, answer ? "Accept" : "Send"),
                      String(kBook, answer ? "Reject" : "Leave"));
    }
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t kind = 1; kind <= kTradeKinds; ++kind) {
            auto* box = static_cast<MWinListBox*>(QueryControl(CategoryListFor(kind, side)));
            if (!box)
                continue;
            box->Clear();
            for (const TradeCategoryRow& row : table_.QueryCategoryList(side, kind))
                box->AddItem(row.text.c_str(), uint32_t(row.key), MWinListBox::kAtTail, 0);
            ShowControl(CategoryListFor(kind, side), !table_.IsProposalLocked());
        }
        auto* offer = static_cast<MWinListBox*>(QueryControl(side == 0 ? kPlayerOffer : kPartnerOffer));
        if (!offer)
            continue;
        // Each row's key is the entry's place in the offer. The keys are out of date as soon as an
        // entry is removed, so the list has to be filled again before the next click on it.
        offer->Clear();
        const std::vector<TradeOfferEntry>& entries = table_.QueryOffer(side);
        for (size_t i = 0; i < entries.size(); ++i)
            AddOfferEntry(*offer, entries[i], uint32_t(i));
    }
    Copy(texts_.raceName, kTitleSize, FormatText("%s: %s", {partner->QueryLeaderName(), partner->QueryName()}));
    Copy(texts_.weHave, kHeadingSize, String(kBook, "We Have"));
    Copy(texts_.theyHave, kHeadingSize, FormatText(String(kBook, "They Have"), {partner->QueryName()}));
    SetLines();
    UpdateFields();
}

// Only copies the lines into the text buffers. The caller has to run UpdateFields for them to
// appear.
void TradeScreen::SetLines() {
    Copy(texts_.playerLine, kLineSize, table_.QueryPlayerLine().text);
    Copy(texts_.partnerLine, kLineSize, table_.QueryPartnerLine().text);
}

// Opens the conversation with the partner's line and an empty player's line. The player gets a
// composed line only when free to bargain, not while a locked proposal or a peace offer awaits an
// answer.
void TradeScreen::StartTalk() {
    table_.SpeakPartnerLine();
    table_.SetPlayerLine({});
    if (!table_.IsProposalLocked() && table_.QueryTalkMode() != kTalkPeaceProposal)
        table_.ComposePlayerLine();
    const int32_t index = table_.QueryPartnerIndex();
    // Partners 0 to 5 have a font of their own: index 3 gives Verdana03Race12B. Others share the
    // common one.
    const std::string font = index >= 0 && index <= 5
                                 ? FormatText("Verdana%02luRace12B", {static_cast<unsigned long>(index)})
                                 : std::string("VerdanaLtBlue12B");
    SetControlFont(kRaceName, font.c_str());
    SetControlFont(kTheyHave, font.c_str());
    ShowPortrait();
    ShowTable();
}

// Puts the summary away and shows the partner's movie, or a still picture if the movie won't open.
// It also serves as the way back from a summary. portrait_ keeps the name of the file in use.
void TradeScreen::ShowPortrait() {
    const classCivilization* partner = table_.QueryPartner();
    ShowControl(kSummary, false);
    ShowControl(kSummaryBackground, false);
    ShowControl(kLogo, false);
    ShowControl(kSummaryDone, false);
    if (!partner)
        return;
    const int32_t relation = partner->QueryRelation(0);
    // A relation up to 3 plays clip 1, 4 to 6 clip 0, and 7 or more clip 2. Partner 2 at relation
    // 5 gives 2_trade00.bik.
    const int32_t clip = relation <= 3 ? 1 : relation <= 6 ? 0 : 2;
    const unsigned long index = static_cast<unsigned long>(table_.QueryPartnerIndex());
    const std::string movie = FormatText("Movies\\%lu_trade%02d.bik", {index, clip});
    auto* video = static_cast<BinkWindow*>(QueryControl(kMovie));
    if (video) {
        video->CloseAndRestore();
        video->Show();
    }
    // Open returns 0 on success. The still picture is then hidden, since both stand for the same
    // portrait.
    if (video && video->Open(movie.c_str(), 30, 1, 0) == 0) {
        portrait_ = movie;
        ShowControl(kPicture, false);
        return;
    }
    if (video) {
        video->CloseAndRestore();
        video->Hide(0);
    }
    ShowControl(kPicture, true);
    portrait_ = FormatText("gfx/TradeImage%02lu.pcx", {index});
    MWin* picture = QueryControl(kPicture);
    // A partner without a picture of its own gets the default one, and portrait_ is changed to
    // match.
    if (picture && picture->SetBitmap(portrait_.c_str()) != ERRORSTATUS_OK) {
        portrait_ = "gfx/TradeImage_default.pcx";
        picture->SetBitmap(portrait_.c_str());
    }
}

// Composes the player's line anew after a change to the offer. Its font shows how the partner
// takes the deal: one for a deal that would be rejected, another for the rest. Demands and gifts
// keep a third font and the deal is not evaluated for them.
void TradeScreen::RecomposePlayerLine() {
    table_.ComposePlayerLine();
    const int32_t mode = table_.QueryTalkMode();
    const char* font = "Verdana00Race11";
    if (mode != kTalkPlayerDemand && mode != kTalkPlayerGift)
        font = table_.EvaluateDeal() == kDealReject ? "Verdana03Race11" : "Verdana04Race11";
    if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(kPlayerLine))) {
        text->SetDefaultColour("OV_CYAN");
        text->SetDefaultFont(font);
    }
    SetLines();
    UpdateFields();
}

// Copies the marks from the lists into the table's rows and entries, where the methods that add
// and remove look for them. A missing control or row counts as not marked. It relies on the lists
// still matching the table, so it must run before the table changes.
void TradeScreen::ReadSelections() {
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t kind = 1; kind <= kTradeKinds; ++kind) {
            auto* box = static_cast<MWinListBox*>(QueryControl(CategoryListFor(kind, side)));
            for (TradeCategoryRow& row : table_.QueryCategoryList(side, kind)) {
                const MWinListItem* item = box ? box->FindItemByKey(uint32_t(row.key)) : nullptr;
                row.selected = item && (item->flags & MWinListItem::kSelected);
            }
        }
        auto* offer = static_cast<MWinListBox*>(QueryControl(side == 0 ? kPlayerOffer : kPartnerOffer));
        std::vector<TradeOfferEntry>& entries = table_.QueryOffer(side);
        for (size_t i = 0; i < entries.size(); ++i) {
            const MWinListItem* item = offer ? offer->FindItemByKey(uint32_t(i)) : nullptr;
            entries[i].selected = item && (item->flags & MWinListItem::kSelected);
        }
    }
}

void TradeScreen::PressSend() {
    if (TradePopup* popup = QueryTradePopup())
        popup->Hide(0);
    const int32_t mode = table_.QueryTalkMode();
    // Accepts the partner's proposal. The deal is carried out while the offers are still on the
    // table. The answer mode is set before the partner speaks, and the lock comes off before
    // Refresh so that the lists show again. The mode turns to negotiation last, after the answer
    // has been drawn.
    auto answerAndGoOn = [this](int32_t answerMode) {
        table_.CarryOutDeal();
        table_.SetTalkMode(answerMode);
        table_.SpeakPartnerLine();
        table_.ClearOffers();
        table_.ComposePlayerLine();
        table_.UnlockProposal();
        Refresh();
        table_.SetTalkMode(kTalkNegotiation);
    };
    if (mode == kTalkTributeDemand || mode == kTalkStarbaseDemand || mode == kTalkStarbaseDemand2) {
        answerAndGoOn(kTalkDemandAccepted);
        return;
    }
    if (mode == kTalkTechExchange || mode == kTalkGift) {
        answerAndGoOn(kTalkGreeting);
        return;
    }
    // Accepting peace carries out the deal, clears the table and then goes on below, so the
    // partner speaks in negotiation mode with no offers left.
    if (mode == kTalkPeaceProposal) {
        table_.CarryOutDeal();
        table_.SetTalkMode(kTalkNegotiation);
        table_.ClearOffers();
        table_.UnlockProposal();
    }
    ReadSelections();
    // The partner replies while the offers are still in place. Clearing them first would leave
    // nothing to reply to.
    table_.SpeakPartnerLine();
    table_.ClearOffers();
    table_.ComposePlayerLine();
    Refresh();
}

// Leaving a demand or a technology exchange counts as a refusal: the partner replies and the talk
// goes on as a negotiation, so it takes a second press to leave. In other modes answer stays 0 and
// the talk closes at once.
void TradeScreen::PressLeave() {
    const int32_t mode = table_.QueryTalkMode();
    int32_t answer = 0;
    if (mode == kTalkTributeDemand)
        answer = kTalkTributeRefused;
    else if (mode == kTalkTechExchange)
        answer = kTalkGreeting;
    else if (mode == kTalkStarbaseDemand || mode == kTalkStarbaseDemand2)
        answer = kTalkStarbaseRefused;
    table_.UnlockProposal();
    if (answer) {
        table_.SetTalkMode(answer);
        table_.SpeakPartnerLine();
        table_.ClearOffers();
        table_.ComposePlayerLine();
        Refresh();
        table_.SetTalkMode(kTalkNegotiation);
        return;
    }
    // An amount still being edited is put into the offer before the talk closes, not dropped.
    if (TradePopup* popup = QueryTradePopup(); popup && !popup->QueryHidden())
        popup->Commit();
    CloseTalk();
    // CloseTalk may have gone straight on to another talk. The game screen comes back only if this
    // one is really hidden.
    if (QueryHidden())
        ShowGameScreen();
}

// One button per side both adds and removes. removing_ tells which: a click on an offer entry
// turns it on, and a click in a category list turns it off.
void TradeScreen::PressAdd(int32_t side) {
    if (table_.IsProposalLocked())
        return;
    ReadSelections();
    if (removing_[side]) {
        table_.RemoveSelectedEntries(side);
        // With the last entry gone there is nothing more to remove, so the button goes back to
        // adding.
        if (table_.QueryOffer(side).empty())
            removing_[side] = false;
    } else {
        table_.AddSelectedRows(side);
    }
    table_.SetTalkFlags(0);
    RecomposePlayerLine();
    ShowTable();
}

// Works out side and kind from the control's key. This relies on the partner's keys lying above
// the player's: kPartnerLists + 2 is the partner's side, kind 3.
void TradeScreen::ChooseRows(uint16_t list) {
    const int32_t side = list >= kPartnerLists ? TradeTable::kPartnerSide : TradeTable::kPlayerSide;
    const int32_t kind = list - (side == TradeTable::kPlayerSide ? kPlayerLists : kPartnerLists) + 1;
    if (table_.IsProposalLocked())
        return;
    removing_[side] = false;
    ReadSelections();
    // With Shift held the row only joins the chosen ones; the next plain click or Add takes them.
    const bool collecting = (QueryMouseKeyFlags() & kModifierShift) != 0;
    // Two treaties need a third civilization named. They go to the races dialog instead of into
    // the offer, even with Shift held, and nothing is added until the player picks one there.
    if (kind == kTradeTreaty) {
        for (const TradeCategoryRow& row : table_.QueryCategoryList(side, kind))
            if (row.selected && (row.key == kTreatyAttack || row.key == kTreatyMakePeace)) {
                if (TradeRacesDialog* dialog = QueryTradeRacesDialog()) {
                    dialog->Open(side, row.key);
                    if (const MWin* anchor = QueryControl(side == TradeTable::kPlayerSide ? kRacesYou : kRacesThem))
                        dialog->PlaceControlAt(TradeRacesDialog::kBackground, *anchor);
                }
                return;
            }
    }
    // The lists are not drawn again here, since refilling them would lose the marks being
    // collected.
    if (collecting) {
        RecomposePlayerLine();
        return;
    }
    // Takes the marked rows into the offer. A side of 0 or more in the answer means that an amount
    // has to be asked for first, and a negative one that nothing more is needed.
    const AmountRequest request = table_.TakeRows(side, kind);
    if (request.side >= 0)
        if (TradePopup* popup = QueryTradePopup()) {
            // Opened before it is placed, because QueryPanel depends on the mode that Open sets.
            popup->Open(request);
            if (const MWin* anchor = QueryControl(request.side == TradeTable::kPlayerSide ? kMoneyYou : kMoneyThem))
                popup->PlaceControlAt(popup->QueryPanel(), *anchor);
        }
    table_.SetTalkFlags(0);
    RecomposePlayerLine();
    ShowTable();
    // Has to come after ShowTable, which hides Send in the warning and starbase concern modes.
    // Once the player has chosen something there is an offer to send.
    ShowControl(kSend, true);
}

// A plain click takes the entry out at once. The key is its place in the offer, as ShowTable gave
// it.
void TradeScreen::ChooseOfferEntry(int32_t side, uint32_t key) {
    if (table_.IsProposalLocked())
        return;
    removing_[side] = true;
    // With Shift or Ctrl held the entry is only marked: Remove takes every marked one.
    if (QueryMouseKeyFlags() & (kModifierShift | kModifierCtrl)) {
        // Stores the marks without drawing the lists again, which would wipe them before the
        // Remove press.
        ReadSelections();
        RecomposePlayerLine();
        return;
    }
    table_.RemoveOfferEntry(side, key);
    RecomposePlayerLine();
    ShowTable();
}

uint32_t TradeScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<TradeScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t TradeScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // Taken before the fields see the message and held until the method returns, so a whole click
    // is worked off under one lock.
    HoldGalaxy hold;
    // The fields may change the message and its value, which are passed by address, so the key and
    // code are read only afterwards.
    if (QueryControl(kBackground) && fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventRowChosen:
        if (key == kPlayerOffer || key == kPartnerOffer) {
            ChooseOfferEntry(key == kPlayerOffer ? TradeTable::kPlayerSide : TradeTable::kPartnerSide,
                             static_cast<uint32_t>(value));
            return 1;
        }
        // Only keys within the two runs of category lists go on. ChooseRows would work out a kind
        // outside 1 to kTradeKinds from others. The row's value isn't passed, because ChooseRows
        // reads all the marks itself.
        if ((key >= kPlayerLists && key < kPlayerLists + kTradeKinds) ||
            (key >= kPartnerLists && key < kPartnerLists + kTradeKinds)) {
            ChooseRows(key);
            return 1;
        }
        return 0;
    case kEventActivated:
        switch (key) {
        case kSummaryDone:
            ShowPortrait();
            return 1;
        case kDiplomacyButton:
            ShowSummary(2);
            return 1;
        case kTradeButton:
            ShowSummary(1);
            return 1;
        case kProfileButton:
            ShowSummary(3);
            return 1;
        case kTheyAdd:
            PressAdd(TradeTable::kPartnerSide);
            return 1;
        case kYouAdd:
            PressAdd(TradeTable::kPlayerSide);
            return 1;
        case kSend:
            PlaySound("click5");
            PressSend();
            return 1;
        case kLeave:
            PlaySound("click5");
            PressLeave();
            return 1;
        default:
            return 0;
        }
    case kEventLeftClick:
        return 1;
    case kEventKeyPress:
        // Escape acts like the Leave button, refusals included, but without the click sound. Other
        // key presses are reported as handled and have no effect.
        if ((value & 0xFFFF) == kKeyEscape) {
            PressLeave();
            return 1;
        }
        return 1;
    default:
        return 0;
    }
}
