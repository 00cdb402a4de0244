/*
 * Shows a random event with three answers, or a story popup with only a Done button, and applies
 * the chosen answer to the player and a planet. ShowEvent and ShowPopup show at once on the
 * interface thread while the window is idle; otherwise the request joins a queue guarded by a
 * mutex. HandleMessage takes the input: an answer button leads to Choose, and Done leads to
 * ApplyChoice for an event and then to ShowNext, with Finish closing the window once the queue is
 * empty. isBusy_ is set while an item is up, and mode_ tells events from popups.
 */
#include "game/screens/events/random_event_win.h"

#include <optional>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/empire/planet.h"
#include "game/rules/event_type.h"
#include "game/rules/type_database.h"
#include "game/screens/events/dialog_links.h"
#include "game/screens/events/event_screens.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/widgets/paragraph_helper.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using W = RandomEventWin;
// The window that the modal test and ChoiceValue look at. It is null until the constructor is
// nearly done and again after the destructor, so both check it.
RandomEventWin* g_window = nullptr;

constexpr uint32_t kText = kFieldAddress;

// The answer buttons and answer texts use consecutive keys, which lets the code below reach them
// as kKeyAnswerButton1 + i and kKeyAnswer1 + i. Keep the three rows of each in step. The sizes
// given for the text rows belong to the buffers the constructor binds to the same keys.
const MWinFieldDef kTable[] = {
    FieldRow(kBinkWindowFieldType, "EventImage", W::kKeyMovie),
    FieldRow(kFieldGroup, "EventImage", W::kKeyPicture, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldFormattedText, "ParagraphBox", W::kKeyParagraph, "", kText, 0, 0, W::kParagraphSize),
    FieldRow(kFieldGroup, "ParagraphBG", W::kKeyParagraphFrame, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldButton, "EventAnswerBox1", W::kKeyAnswerButton1),
    FieldRow(kFieldButton, "EventAnswerBox2", W::kKeyAnswerButton1 + 1),
    FieldRow(kFieldButton, "EventAnswerBox3", W::kKeyAnswerButton1 + 2),
    FieldRow(kFieldButton, "EventDone", W::kKeyDone),
    FieldRow(kFieldFormattedText, "EventAnswer1", W::kKeyAnswer1, "", kText, 0, 0, W::kAnswerSize),
    FieldRow(kFieldFormattedText, "EventAnswer2", W::kKeyAnswer1 + 1, "", kText, 0, 0, W::kAnswerSize),
    FieldRow(kFieldFormattedText, "EventAnswer3", W::kKeyAnswer1 + 2, "", kText, 0, 0, W::kAnswerSize),
    FieldRow(kFieldFormattedText, "EventQuestion", W::kKeyQuestion, "", kText, 0, 0, W::kParagraphSize),
    FieldRow(kFieldLabel, "EventTitle", W::kKeyTitle, "", kText | kFieldAlignCentre, 0, 0, W::kTitleSize),
    FieldRow(static_cast<int32_t>(0x574C444D), "Logo", W::kKeyLogo),
    FieldRow(static_cast<int32_t>(0x574C444D), "Planet", W::kKeyPlanet),
    FieldRow(kFieldEnd, "", 0),
};

// A slot of -1 stands for "no planet" throughout, so a negative slot gives null without asking the
// galaxy.
classPlanet* PlanetOf(int32_t slot) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy && slot >= 0 ? galaxy->QueryPlanet(slot) : nullptr;
}

// The planet modifier an effect kind 1..10 changes, in the planet's record order.
int32_t ModifierOfEffect(uint32_t effect) {
    // Entry 0 only fills the place of effect 0, which is no modifier. Effect 1 gives modifier 3
    // and effect 8 gives modifier 0, so 0 is a valid result and callers must test for >= 0.
    static constexpr int32_t kModifiers[11] = {-1, 3, 7, 4, 2, 1, 6, 5, 0, 8, 9};
    return effect >= 1 && effect <= 10 ? kModifiers[effect] : -1;
}

// The values of the event on display for the paragraph codes of its texts.
bool ChoiceValue(int choice, int32_t* value) {
    // Only an event has rolled values. For a popup, a hidden window or a choice outside 0..2 the
    // function returns false and leaves *value untouched.
    if (!g_window || g_window->QueryMode() != W::kEvent || choice < 0 || choice > 2)
        return false;
    *value = g_window->QueryValue(choice);
    return true;
}

classEventType* EventTypeOf(int32_t slot) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy && slot >= 0 ? galaxy->QueryTypes().QueryEventType(slot) : nullptr;
}

// Turns the pointer into a slot number, which is what the queue and eventType_ hold. A type that
// is not in the database gives -1.
int32_t SlotOfEventType(const classEventType* type) {
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t i = 0; galaxy && i < galaxy->QueryTypes().QueryEventTypeCount(); ++i)
        if (galaxy->QueryTypes().QueryEventType(i) == type)
            return i;
    return -1;
}

// Widens up to five signed bytes to codes and fills the rest with 0. The step through uint8_t
// prevents sign extension: an item of -1 becomes 255, not 0xFFFFFFFF. The items array must hold at
// least min(count, 5) entries.
void Codes(const int8_t* items, int count, uint32_t (&codes)[5]) {
    for (int i = 0; i < 5; ++i)
        codes[i] = i < count ? static_cast<uint32_t>(static_cast<uint8_t>(items[i])) : 0;
}

} // namespace

RandomEventWin* QueryRandomEventWin() {
    return g_window;
}

RandomEventWin::RandomEventWin(MWin* parent, Canvas* canvas, MemManager*, SpriteManager* sprites, FTDataManager* fonts)
    : MWin(parent), fields_(sprites) {
    FrontWindows::Enrol(this);
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetName("Random event");
    SetMessageCallback(Callback);
    SetPaintCallback(Paint);
    if (sprites) {
        uint16_t book = 0xFFFF;
        if (const uint16_t sprite = FindLayoutSprite(sprites, kLayout, "Event_BG", &book); sprite != 0xFFFF)
            SetBackgroundSprite(book, sprite);
        SetDrawStyle(kStyleSprite);
    }
    _FontDef font;
    // The fonts, the data manager and the extra field types are handed to fields_ before Create
    // builds the controls from kTable, whose first row already uses the registered movie type.
    if (fonts && fonts->FindFont("ArialGreenB12", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    fields_.RegisterFieldType(kBinkWindowFieldType, CreateBinkWindow, BinkWindowUpdateCallback,
                              BinkWindowMessageCallback);
    RegisterModelMWinType(&fields_);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kTable;
    int16_t y = 0, next = kFirstControlId;
    // Without sprites Create is never tried. haveControls_ then stays false, QueryControl returns
    // null for every key, and the rest of the class has to work without controls.
    haveControls_ = sprites && fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    if (!haveControls_)
        DebugMessage("RandomEventWin - Unable to find sprite sizing graphic");
    // These buffers are members, so the text fields can refer to them for as long as the window
    // lives. Later code writes new text into the same arrays and does not bind again.
    fields_.BindField(kKeyParagraph, paragraph_, &group_);
    fields_.BindField(kKeyTitle, title_, &group_);
    fields_.BindField(kKeyQuestion, question_, &group_);
    for (uint16_t i = 0; i < 3; ++i)
        fields_.BindField(static_cast<uint16_t>(kKeyAnswer1 + i), answers_[i], &group_);
    if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(kKeyParagraph))) {
        text->SetDefaultColour("OV_CYAN");
        text->SetDefaultFont("Arial02Race16");
    }
    for (uint16_t key : {uint16_t(kKeyAnswer1), uint16_t(kKeyAnswer1 + 1), uint16_t(kKeyAnswer1 + 2), kKeyQuestion})
        if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(key))) {
            text->SetDefaultColour("OV_CYAN");
            text->SetDefaultFont("VerdanaLtBlue11");
        }
    if (auto* title = static_cast<MWinTextLabel*>(QueryControl(kKeyTitle)))
        title->SetFontByName("VerdanaOrange12B");
    if (auto* done = static_cast<MWinButton*>(QueryControl(kKeyDone))) {
        done->SetText(QueryUIString("RandomEventWin", "Done"));
        done->SetFontByName("ArialLtBlue14");
        done->SetTextOffsets(0, 3);
    }
    // The test and the choice source are plain functions without a captured window, so they find
    // it through g_window.
    g_window = this;
    SetModalTest(ModalRow::RandomEvent, [] { return g_window && !g_window->QueryHidden() ? 1 : 0; });
    SetParagraphChoiceSource(ChoiceValue);
    MWin::Hide(0);
}

RandomEventWin::~RandomEventWin() {
    // Only the registered window unhooks itself. If another instance has taken over g_window, its
    // modal test and choice source stay in place.
    if (g_window == this) {
        SetModalTest(ModalRow::RandomEvent, nullptr);
        SetParagraphChoiceSource(nullptr);
        g_window = nullptr;
    }
    ClearQueue();
    // Runs in the destructor's body, while fields_ and the bound text buffers still exist, since
    // members are destroyed only afterwards.
    DeleteAllChildren();
}

MWin* RandomEventWin::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

void RandomEventWin::ShowControl(uint16_t key, int shown) {
    if (MWin* control = QueryControl(key)) {
        if (shown)
            control->Show();
        else
            control->Hide(0);
    }
}

// May be called from a worker thread, hence the lock. The item is taken by value and moved in, so
// it owns its strings and the caller's text need not outlive the call.
void RandomEventWin::Queue(Item item) {
    std::lock_guard<std::mutex> hold(queueLock_);
    queue_.push_back(std::move(item));
}

size_t RandomEventWin::QueryQueued() {
    std::lock_guard<std::mutex> hold(queueLock_);
    return queue_.size();
}

void RandomEventWin::ClearQueue() {
    std::lock_guard<std::mutex> hold(queueLock_);
    queue_.clear();
}

void RandomEventWin::ShowEvent(const classEventType* type, classPlanet* planet) {
    const int32_t typeSlot = SlotOfEventType(type);
    // A type the database doesn't list is dropped without a message.
    if (typeSlot < 0)
        return;
    const int32_t slot = planet ? planet->QueryIndex() : -1;
    // Windows are touched only from the interface thread, and an item already up must not be
    // overwritten. In either case the event is queued as two slot numbers, which are looked up
    // again when its turn comes.
    if (isBusy_ || !IsInterfaceThread()) {
        Item item;
        item.type = typeSlot;
        item.planet = slot;
        Queue(std::move(item));
        return;
    }
    ShowEventNow(typeSlot, slot);
}

void RandomEventWin::QueuePopup(const char* text, const char* media, const char* sound, int isMovie) {
    // Null text means no popup at all, while null media or sound just becomes an empty string.
    if (!text)
        return;
    Item item;
    item.text = text;
    item.media = media ? media : "";
    item.sound = sound ? sound : "";
    item.isMovie = isMovie;
    Queue(std::move(item));
}

void RandomEventWin::ShowPopup(const char* text, const char* media, const char* sound, int isMovie) {
    if (!text)
        return;
    if (isBusy_ || !IsInterfaceThread()) {
        QueuePopup(text, media, sound, isMovie);
        return;
    }
    Item item;
    item.text = text;
    item.media = media ? media : "";
    item.sound = sound ? sound : "";
    item.isMovie = isMovie;
    ShowPopupNow(item);
}

void RandomEventWin::ShowEventNow(int32_t typeSlot, int32_t planetSlot) {
    const classEventType* type = EventTypeOf(typeSlot);
    // The slot was valid when the event was queued, but the lookup happens now and can fail. This
    // check comes before isBusy_ and the screens are touched, so a skipped event leaves them as
    // they were.
    if (!type) {
        DebugMessage("A queued random event no longer has its event type; it is skipped.");
        return;
    }
    EventWindowLinks& links = QueryEventWindowLinks();
    isBusy_ = 1;
    SuspendMusicForEventWindow(1);
    links.SetEventWindowUp(1);
    links.HideGameScreen();
    mode_ = kEvent;
    chosen_ = 0;
    planet_ = planetSlot;
    eventType_ = typeSlot;
    valueA_ = type->RollGood();
    valueC_ = type->RollEvil();
    // The neutral roll takes the evil result as its argument, so valueC_ must be rolled before
    // valueB_.
    valueB_ = type->RollNeutral(valueC_);
    if (MWin* frame = QueryControl(kKeyPicture)) {
        // The rules name a picture by its file, or by a bare name for "gfx//<name>.pcx".
        const std::string picture =
            std::strchr(type->image, '.') ? std::string(type->image) : std::string("gfx//") + type->image + ".pcx";
        frame->SetBitmap(picture.c_str());
        // The picture is loaded but kept hidden; it is shown below only if the movie fails to
        // open.
        frame->Hide(0);
    }
    if (auto* logo = static_cast<ModelMWin*>(QueryControl(kKeyLogo)); logo && logo->SetModel("Logo00") == 0)
        logo->PlayAnimation("Default", 0x22);
    // "<star> - <month> <year>"
    classGalaxy* galaxy = QueryGalaxy();
    const classPlanet* planet = PlanetOf(planetSlot);
    // An event without a planet has no star. The title then starts with " - " and the text sources
    // get a null star.
    const classStar* star = galaxy && planet ? galaxy->QueryStar(planet->QueryStarIndex()) : nullptr;
    const char* starName = star ? classGalaxy::QueryMapLinks().QueryStarName(star) : "";
    std::snprintf(title_, sizeof title_, "%s - %s %u", starName ? starName : "",
                  galaxy ? galaxy->QueryMonthName(0) : "", galaxy ? unsigned(galaxy->QueryYear()) : 0u);
    ParagraphSources sources;
    sources.civilization = 0;
    sources.first = reinterpret_cast<const OVObject*>(star);
    uint32_t codes[5];
    // The description can use four codes and each option two; Codes sets the remaining ones to 0.
    Codes(type->descriptionItems, 4, codes);
    SafeStrNCpy(question_, ParagraphFill(type->description, codes, sources).c_str());
    // Good, neutral, evil is the order of answers 1, 2 and 3, and the switch in ApplyChoice relies
    // on it. Reordering one without the other would apply the wrong answer.
    const char* options[3] = {type->goodOption, type->neutralOption, type->evilOption};
    const int8_t* items[3] = {type->goodOptionItems, type->neutralOptionItems, type->evilOptionItems};
    for (int i = 0; i < 3; ++i) {
        Codes(items[i], 2, codes);
        SafeStrNCpy(answers_[i], ParagraphFill(options[i], codes, sources).c_str());
    }
    if (auto* movie = static_cast<BinkWindow*>(QueryControl(kKeyMovie)); movie && movie->Open("Gfx\\event_test01.bik", 18, 0, 0) != 0) {
        movie->CloseAndRestore();
        ShowControl(kKeyPicture, 1);
    }
    for (uint16_t i = 0; i < 3; ++i) {
        ShowControl(static_cast<uint16_t>(kKeyAnswerButton1 + i), 1);
        ShowControl(static_cast<uint16_t>(kKeyAnswer1 + i), 1);
    }
    ShowControl(kKeyQuestion, 1);
    ShowControl(kKeyTitle, 1);
    // Done stays hidden until Choose brings it up, so the button can't be pressed before an answer
    // has been picked.
    ShowControl(kKeyDone, 0);
    if (auto* box = static_cast<FTDisplayWindow*>(QueryControl(kKeyParagraph)))
        box->HideAll();
    ShowControl(kKeyParagraphFrame, 0);
    MWin::Show();
    DebugMessage("Random-event window: an event shown.");
    // Comes after chosen_ was set to 0, which clears the selection the previous event may have
    // left on a button.
    UpdateAnswerButtons();
}

void RandomEventWin::ShowPopupNow(const Item& item) {
    isBusy_ = 1;
    QueryEventWindowLinks().HideGameScreen();
    mode_ = kPopup;
    SafeStrNCpy(paragraph_, item.text.c_str());
    bool silent = false;
    MWin* frame = QueryControl(kKeyPicture);
    // Media is handled in three ways: none gives a plain fill, a picture is used by the name
    // given, and a movie name is expanded to "movies//<name>.bik".
    if (item.media.empty()) {
        if (frame) {
            frame->SetDrawStyle(kStyleFill);
            frame->SetBackColour(0);
        }
    } else if (!item.isMovie) {
        if (frame)
            frame->SetBitmap(item.media.c_str());
    } else {
        ShowControl(kKeyPicture, 0);
        ShowControl(kKeyMovie, 1);
        char path[300];
        std::snprintf(path, sizeof path, "movies//%s.bik", item.media.c_str());
        auto* movie = static_cast<BinkWindow*>(QueryControl(kKeyMovie));
        if (!movie || movie->Open(path, 30, 1, 0) != 0) {
            // The picture of the same name stands in, and the music plays on.
            std::snprintf(path, sizeof path, "gfx//%s.pcx", item.media.c_str());
            if (frame) {
                frame->SetBitmap(path);
                frame->Show();
            }
            if (movie)
                movie->CloseAndRestore();
            silent = true;
        }
    }
    if (auto* logo = static_cast<ModelMWin*>(QueryControl(kKeyLogo)); logo && logo->SetModel("Logo00") == 0)
        logo->PlayAnimation("Default", 0x22);
    // An empty name goes with the fallback picture, matching the call at the end that leaves the
    // music running. Otherwise the item's own sound is named here.
    SafeStrNCpy(musicName_, silent ? "" : item.sound.c_str());
    for (uint16_t i = 0; i < 3; ++i) {
        ShowControl(static_cast<uint16_t>(kKeyAnswerButton1 + i), 0);
        if (auto* answer = static_cast<FTDisplayWindow*>(QueryControl(static_cast<uint16_t>(kKeyAnswer1 + i))))
            answer->HideAll();
    }
    ShowControl(kKeyQuestion, 0);
    ShowControl(kKeyTitle, 0);
    ShowControl(kKeyDone, 1);
    ShowControl(kKeyParagraph, 1);
    ShowControl(kKeyParagraphFrame, 1);
    MWin::Show();
    DebugMessage("Random-event window: a story shown.");
    UpdateAnswerButtons();
    // Comes last because silent is known only after the attempt to open the movie.
    SuspendMusicForEventWindow(silent ? 0 : 1);
}

void RandomEventWin::UpdateAnswerButtons() {
    // chosen_ counts from 1 and the buttons from 0, so answer 2 selects button index 1, and 0
    // selects none.
    for (int i = 0; i < 3; ++i)
        if (auto* button = static_cast<MWinButton*>(QueryControl(static_cast<uint16_t>(kKeyAnswerButton1 + i))))
            button->SetSelected(chosen_ == i + 1 ? 1 : 0);
    if (haveControls_)
        fields_.Update(&group_);
}

void RandomEventWin::Choose(int answer) {
    // A number outside 1..3 becomes 0, "nothing chosen", which ApplyChoice ignores.
    chosen_ = answer >= 1 && answer <= 3 ? answer : 0;
    UpdateAnswerButtons();
    ShowControl(kKeyDone, 1);
}

void RandomEventWin::ApplyChoice() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    // The answer changes the player and a planet, which the month's workers read and change.
    GalaxyLock hold(*galaxy);
    classCivilization* player = galaxy->FindCivilization(0);
    const classEventType* type = EventTypeOf(eventType_);
    // Escape can arrive before any answer was picked; chosen_ is then 0 and the event ends without
    // changing the game.
    if (!player || !type || chosen_ == 0)
        return;
    const int32_t k = static_cast<int32_t>(type->moralityWeight);
    int32_t amount = 0, alignment = 0, population = 0;
    uint32_t effect = 0;
    switch (chosen_) {
    case 1:
        amount = valueA_;
        // The integer division drops the last digit, and the + 1 makes even a small roll count.
        // With valueA_ = 25 and k = 2 this is 25 / 10 = 2, 2 * 2 = 4, plus 1 = 5. The evil branch
        // does the same with a minus sign, and the neutral one leaves alignment at 0.
        alignment = std::abs((valueA_ / 10) * k) + 1;
        population = type->goodPopChange;
        effect = type->goodAttribute;
        break;
    case 2:
        amount = valueB_;
        population = type->neutralPopChange;
        effect = type->neutralAttribute;
        break;
    default:
        amount = valueC_;
        alignment = -(std::abs((valueC_ / 10) * k) + 1);
        population = type->evilPopChange;
        effect = type->evilAttribute;
        break;
    }
    player->SpreadPopulation(population);
    // Population and alignment change whatever the effect is. The clamp limits one answer to 10
    // points either way, so a result of 13 counts as 10.
    player->ChangeAlignment(std::clamp(alignment, -10, 10));
    if (const int32_t modifier = ModifierOfEffect(effect); modifier >= 0) {
        if (classPlanet* planet = PlanetOf(planet_)) {
            // The sum is made in 32 bits and clamped to the range of the int16_t it is stored in.
            // 32760 + 20 becomes 32767 and does not wrap to a negative number.
            const int32_t value = std::clamp(int32_t(planet->QueryModifier(modifier)) + amount, -32768, 32767);
            planet->SetModifier(modifier, static_cast<int16_t>(value));
        }
    } else if (effect >= kEventTargetAbilityBase && effect < kEventTargetAbilityBase + kCivAbilityCount) {
        // Abilities are numbered from kEventTargetAbilityBase, so the base itself means ability 0.
        // An effect that fits no branch changes nothing here.
        const int32_t ability = static_cast<int32_t>(effect - kEventTargetAbilityBase);
        player->SetBaseAbility(ability, player->QueryAbility(ability) + amount);
    } else if (effect == kEventTargetTreasury) {
        player->SetTreasury(player->QueryTreasury() + amount);
    }
}

int RandomEventWin::ShowNext() {
    // Cleared first, so that the window counts as idle if nothing is queued; the Show...Now
    // methods set it again for the next item.
    isBusy_ = 0;
    if (auto* movie = static_cast<BinkWindow*>(QueryControl(kKeyMovie)))
        movie->Close();
    Item item;
    bool found = false;
    {
        // The lock covers only taking the item out. std::mutex is not recursive, so showing the
        // item under it would hang if anything on the way called Queue on this thread.
        std::lock_guard<std::mutex> hold(queueLock_);
        if (!queue_.empty()) {
            item = std::move(queue_.front());
            queue_.pop_front();
            found = true;
        }
    }
    if (!found) {
        // With the queue empty the event messages get their turn, and the 0 tells the caller to
        // close the window with Finish.
        ShowNextEventMessage();
        return 0;
    }
    // An event carries its type's slot, 0 or higher; an item with a negative type is a popup.
    if (item.type >= 0)
        ShowEventNow(item.type, item.planet);
    else
        ShowPopupNow(item);
    return 1;
}

void RandomEventWin::Finish() {
    MWin::Hide(1);
    SuspendMusicForEventWindow(0);
    if (auto* movie = static_cast<BinkWindow*>(QueryControl(kKeyMovie)))
        movie->CloseAndRestore();
    ShowControl(kKeyPicture, 1);
    // Empties the story text and the music name so that neither carries over to the next item.
    paragraph_[0] = musicName_[0] = '\0';
    EventWindowLinks& links = QueryEventWindowLinks();
    links.SetEventWindowUp(0);
    // mode_ is read here and reset below, so the reset must stay after this test. Only an event
    // opens the planet screen, and it does so before the game screen is shown again.
    if (mode_ == kEvent)
        links.OpenPlanetScreen();
    links.ShowGameScreen();
    isBusy_ = 0;
    mode_ = kNone;
    eventType_ = -1;
}

uint32_t RandomEventWin::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<RandomEventWin*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

void RandomEventWin::Paint(MWin* window) {
    auto* self = static_cast<RandomEventWin*>(window);
    // Draws only when HandleMessage has asked for it through paintPending_, and once per request;
    // other paint calls return without drawing.
    if (!self->paintPending_)
        return;
    DefaultPaint(window);
    self->paintPending_ = false;
}

uint32_t RandomEventWin::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // Its input reads and changes the game, which the workers' steps change too.
    std::optional<GalaxyLock> hold;
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    // The fields see the message first and get pointers to it, so code and key are worked out only
    // after this call.
    if (haveControls_ && fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t code = MessageCode(message);
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    if (code == 0x8001) {
        paintPending_ = true;
        Invalidate();
        return 0;
    }
    if (code == kEventActivated) {
        QueryDialogLinks().PlaySound("click5");
        if (key >= kKeyAnswerButton1 && key < kKeyAnswerButton1 + 3) {
            // Turns the key into the answer number: the second button gives 1 + 1 = 2.
            Choose(key - kKeyAnswerButton1 + 1);
        } else if (key == kKeyDone) {
            // The answer is applied before ShowNext, since a queued event would replace chosen_,
            // eventType_ and the rolled values.
            if (mode_ == kEvent)
                ApplyChoice();
            if (!ShowNext())
                Finish();
        }
        return 0;
    }
    // Escape ends an event with whatever answer is selected, but on a popup it acts like Done and
    // moves on to the next queued item.
    if ((code == kEventKeyPress || code == kEventKeyDown) && static_cast<uint16_t>(value) == kKeyEscape) {
        if (mode_ == kEvent) {
            // Items still queued wait for the between-turns sequence.
            ApplyChoice();
            Finish();
        } else if (!ShowNext()) {
            Finish();
        }
        return 1;
    }
    return 0;
}
