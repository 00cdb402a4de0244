/*
 * Shows the player's news for the month as a scrolling list of slots, with details, a movie or a
 * ship model for the selected item. Show copies the entries from the player's civilization, sorts
 * them by star and planet, and has BuildItemPage fill the fields. Two indices drive the page:
 * current_ is the item described and top_ the item in the first slot, and each change to them is
 * followed by another BuildItemPage. Done or Escape hides the screen, and StartNewsWalk then
 * returns to the game with the items that are left.
 */
#include "game/screens/events/news_screen.h"

#include <cstdio>
#include <string>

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
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/game_options.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using N = NewsScreen;
// Set by the constructor and cleared by the destructor; it does not own the screen. The modal test
// reads it as well.
NewsScreen* g_screen = nullptr;

constexpr uint32_t kSlotFrame = kFieldTransparent | kFieldParent;
constexpr uint32_t kSlotText = kFieldTransparent | kFieldAddress;

// The keys of a slot's rows follow on from the first one, because the code reaches slot s as the
// first key plus s. Rows that repeat a layout name share one place: the movie and the model both
// use BuildingImage, so one is hidden when the other is shown. Each group row needs its own end
// row.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldGroup, "SlotOverlay01", N::kKeySlotFrame1, "Frame", kSlotFrame),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "SlotOverlay02", N::kKeySlotFrame1 + 1, "Frame", kSlotFrame),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "SlotOverlay03", N::kKeySlotFrame1 + 2, "Frame", kSlotFrame),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldFormattedText, "SlotBox01", N::kKeySlotText1, "", kSlotText, 0, 0, N::kTextSize),
    FieldRow(kFieldFormattedText, "SlotBox02", N::kKeySlotText1 + 1, "", kSlotText, 0, 0, N::kTextSize),
    FieldRow(kFieldFormattedText, "SlotBox03", N::kKeySlotText1 + 2, "", kSlotText, 0, 0, N::kTextSize),
    FieldRow(kFieldFormattedText, "NewsReport", N::kKeyReport, "", kFieldAddress, 0, 0, N::kTextSize),
    FieldRow(kFieldFormattedText, "BuildingInfoNumber", N::kKeyInfoNumber, "", kFieldAddress, 0, 0, N::kTextSize),
    FieldRow(kFieldFormattedText, "BuildingInfo", N::kKeyInfo, "", kFieldAddress, 0, 0, N::kTextSize),
    FieldRow(kFieldLabel, "NewsFlash", N::kKeyNewsFlash, "", kFieldAddress | kFieldAlignCentre, 0, 0, N::kTextSize),
    FieldRow(kFieldButton, "ListBoxUp", N::kKeyUp),
    FieldRow(kFieldButton, "ListBoxDown", N::kKeyDown),
    FieldRow(kFieldButton, "Done", N::kKeyDone),
    FieldRow(kFieldGroup, "SlotImage01", N::kKeySlotImage1, "Frame", kSlotFrame),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "SlotImage02", N::kKeySlotImage1 + 1, "Frame", kSlotFrame),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "SlotImage03", N::kKeySlotImage1 + 2, "Frame", kSlotFrame),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kBinkWindowFieldType, "BuildingImage", N::kKeyMovie),
    FieldRow(static_cast<int32_t>(0x574C444D), "BuildingImage", N::kKeyModel),
    FieldRow(kFieldGroup, "SlotOverlay01", N::kKeyHighlight1, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "SlotOverlay02", N::kKeyHighlight1 + 1, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "SlotOverlay03", N::kKeyHighlight1 + 2, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "Background", N::kKeyBackground, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// N is the length of the array here, not the alias for NewsScreen above. The joined text is built
// in a temporary first, so the copy does not read from the array it is writing.
template <size_t N> void Append(char (&to)[N], const std::string& more) {
    SafeStrNCpy(to, std::string(to) + more);
}

// The labels of the figures: the screen's own book, beside the game screen's texts.
constexpr const char* kFiguresBook = "NewsScreen";

const char* Words(const char* book, const char* key) {
    return QueryUIString(book, key);
}

// The star and planet order of the news.
int CompareItems(const N::Item& a, const N::Item& b) {
    classGalaxy* galaxy = QueryGalaxy();
    const classPlanet* pa = galaxy ? galaxy->QueryPlanet(a.planet) : nullptr;
    const classPlanet* pb = galaxy ? galaxy->QueryPlanet(b.planet) : nullptr;
    const int32_t sa = pa ? pa->QueryStarIndex() : -1, sb = pb ? pb->QueryStarIndex() : -1;
    if (sa != sb)
        return sa < sb ? -1 : 1;
    return a.planet < b.planet ? -1 : a.planet > b.planet ? 1 : 0;
}

} // namespace

NewsScreen* QueryNewsScreen() {
    return g_screen;
}

NewsScreen::NewsScreen(MWin* parent, Canvas* canvas, MemManager*, SpriteManager* sprites, FTDataManager* fonts)
    : MWin(parent), sprites_(sprites), fields_(sprites) {
    FrontWindows::Enrol(this);
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetName("NewsScreen");
    SetMessageCallback(Callback);
    SetPaintCallback(Paint);
    SetRGBColours(1);
    SetBackColour(0x100804);
    SetDrawStyle(kStyleFill);
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaLtBlue11", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    // The table has movie and model rows, so their types must be registered before Create reads it
    // below.
    fields_.RegisterFieldType(kBinkWindowFieldType, CreateBinkWindow, BinkWindowUpdateCallback,
                              BinkWindowMessageCallback);
    RegisterEFListBoxType(&fields_);
    RegisterModelMWinType(&fields_);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kTable;
    int16_t y = 0, next = kFirstControlId;
    // Without sprites Create is not called and haveControls_ stays false. QueryControl then
    // returns null for every key, which is why its callers test the result.
    haveControls_ = sprites && fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    if (!haveControls_)
        DebugMessage("NewsScreen - Unable to find sprite sizing graphic");
    // The bound arrays are members, so they live as long as the fields that point to them.
    // BuildItemPage rewrites them and then calls Update.
    fields_.BindField(kKeyNewsFlash, newsFlash_, &group_);
    fields_.BindField(kKeyReport, report_, &group_);
    fields_.BindField(kKeyInfoNumber, infoNumber_, &group_);
    fields_.BindField(kKeyInfo, info_, &group_);
    for (uint16_t i = 0; i < kSlots; ++i) {
        fields_.BindField(static_cast<uint16_t>(kKeySlotText1 + i), slotTexts_[i], &group_);
        if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(static_cast<uint16_t>(kKeySlotText1 + i)))) {
            text->SetDefaultColour("OV_CYAN");
            text->SetDefaultFont("VerdanaLtBlue12B");
        }
    }
    for (auto [key, name] : {std::pair{kKeyReport, "VerdanaOrange12B"}, std::pair{kKeyInfoNumber, "VerdanaLtBlue11"},
                             std::pair{kKeyInfo, "VerdanaLtBlue11"}})
        if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(key))) {
            text->SetDefaultColour("OV_CYAN");
            text->SetDefaultFont(name);
        }
    if (auto* flash = static_cast<MWinTextLabel*>(QueryControl(kKeyNewsFlash)))
        flash->SetFontByName("VerdanaOrange12B");
    if (auto* done = static_cast<MWinButton*>(QueryControl(kKeyDone))) {
        done->SetText(QueryUIString("Common", "Done"));
        done->SetFontByName("ArialLtBlue14");
        done->SetTextOffsets(0, 3);
        done->SetName("NewsScreen Done");
    }
    g_screen = this;
    // The test is a plain function pointer and cannot capture this, so it goes through g_screen.
    // It stays registered while the screen is hidden and answers 0 then.
    SetModalTest(ModalRow::News, [] { return g_screen && !g_screen->QueryHidden() ? 1 : 0; });
    Reset();
    // The base class's Hide is called on purpose: the screen's own would also clear newsPending.
    MWin::Hide(0);
}

NewsScreen::~NewsScreen() {
    // If a newer screen has taken over g_screen, its pointer and its modal test are left alone.
    if (g_screen == this) {
        SetModalTest(ModalRow::News, nullptr);
        g_screen = nullptr;
    }
    DeleteAllChildren();
}

MWin* NewsScreen::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

void NewsScreen::ShowControl(uint16_t key, int shown) {
    if (MWin* control = QueryControl(key)) {
        if (shown)
            control->Show();
        else
            control->Hide(0);
    }
}

void NewsScreen::Reset() {
    items_.clear();
    current_ = top_ = 0;
}

// Items beyond kMaxItems are dropped. TakeMonthsNews adds them before the sort, so the ones kept
// are the first in the civilization's order, not the first by star.
void NewsScreen::AddItem(const Item& item) {
    if (items_.size() < kMaxItems)
        items_.push_back(item);
}

// The index refers to the list as it stands now. SortItems reorders it and StartNewsWalk may
// shorten it, so the same index can name another planet afterwards. Out of range gives -1.
int32_t NewsScreen::QueryItemPlanet(int32_t index) const {
    DebugMessage("Displaying News Event.");
    return index >= 0 && index < QueryItemCount() ? items_[static_cast<size_t>(index)].planet : -1;
}

// Each news entry holds a slot and a value, while the kind, the place and the text come from the
// event entry in that slot. Slots that are missing or no longer used are skipped. Without a galaxy
// or a player the list stays empty, and Show then does not open.
void NewsScreen::TakeMonthsNews() {
    Reset();
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    if (!player)
        return;
    for (const classCivilization::NewsEntry& news : player->QueryNewsEntries()) {
        const CivEventEntry* entry = player->QueryEventEntry(news.slot);
        if (!entry || !entry->used)
            continue;
        Item item;
        item.kind = entry->kind;
        item.planet = entry->place;
        item.value = news.value;
        SafeStrNCpy(item.text, entry->text);
        AddItem(item);
    }
}

// A stable exchange sort from the end towards the front, as the news has always been ordered.
void NewsScreen::SortItems() {
    const size_t n = items_.size();
    // Written as pass + 1 < n because n is unsigned and n - 1 would wrap round on an empty list.
    // Planets 3, 1, 2 of one star become 1, 3, 2 after the first pass and 1, 2, 3 after the
    // second. Only a strictly smaller item moves forward, so equal ones keep their order.
    for (size_t pass = 0; pass + 1 < n; ++pass)
        for (size_t i = n - 1; i > pass; --i)
            if (CompareItems(items_[i], items_[i - 1]) < 0)
                std::swap(items_[i], items_[i - 1]);
}

void NewsScreen::Show() {
    if (!QueryGameOptions().gnn || !QueryHidden())
        return;
    TakeMonthsNews();
    if (items_.empty()) {
        // The screen never opens in this case, so no Hide will follow to clear the flag.
        ShellState().betweenTurns.newsPending = 0;
        return;
    }
    classGalaxy* galaxy = QueryGalaxy();
    DebugTrace("Opening GNN in the year %lu\n", galaxy ? static_cast<unsigned long>(galaxy->QueryYear()) : 0ul);
    SortItems();
    current_ = top_ = 0;
    ShowControl(kKeyHighlight1 + 1, 0);
    ShowControl(kKeyHighlight1 + 2, 0);
    ShowControl(kKeyUp, 0);
    ShowControl(kKeyDown, items_.size() > kSlots);
    // The first frame needs no such test, since an empty list has already returned above.
    ShowControl(kKeySlotFrame1 + 1, items_.size() >= 2);
    ShowControl(kKeySlotFrame1 + 2, items_.size() >= 3);
    BuildItemPage();
    // StartNewsWalk makes the matching ShowGameScreen call when the player leaves.
    QueryEventWindowLinks().HideGameScreen();
    MWin::Show();
    DebugMessageF("News screen: shown, %d items.", static_cast<int>(items_.size()));
}

void NewsScreen::Hide() {
    MWin::Hide(1);
    ShellState().betweenTurns.newsPending = 0;
}

// A null book, or one that cannot be requested, hides the icon; that is how an empty slot is
// cleared.
void NewsScreen::SetSlotImage(int slot, const char* book) {
    MWin* icon = QueryControl(static_cast<uint16_t>(kKeySlotImage1 + slot));
    if (!icon)
        return;
    uint16_t slotBook = 0xFFFF;
    if (!book || !sprites_ || sprites_->RequestBook(book, &slotBook, 0) != ERRORSTATUS_OK) {
        icon->Hide(0);
        return;
    }
    icon->Show();
    icon->SetSpriteCentred(0);
    icon->SetDrawStyle(kStyleSprite);
    icon->SetBackgroundSprite(slotBook, 0);
    icon->SetSelfCentred(1);
    // Pairs with the request above. The early returns come before a request has succeeded, so they
    // have nothing to release.
    sprites_->ReleaseBook(slotBook, 0);
}

// Fills the details of current_ first and then the slots from top_. The texts are emptied at the
// start, so an item of another kind, or one whose type is not found, does not keep the words of
// the item shown before.
void NewsScreen::BuildItemPage() {
    infoNumber_[0] = info_[0] = report_[0] = newsFlash_[0] = itemName_[0] = '\0';
    classGalaxy* galaxy = QueryGalaxy();
    auto* movie = static_cast<BinkWindow*>(QueryControl(kKeyMovie));
    auto* model = static_cast<ModelMWin*>(QueryControl(kKeyModel));
    if (current_ >= 0 && current_ < QueryItemCount()) {
        const Item& item = items_[static_cast<size_t>(current_)];
        if (item.kind == 1) {
            ShowControl(kKeyMovie, 1);
            SafeStrNCpy(newsFlash_, Words("SocialNews", "ImpCompleted"));
            if (const classImprovementType* type = galaxy ? galaxy->QueryImprovement(item.value) : nullptr) {
                SafeStrNCpy(itemName_, type->QueryName());
                // The labels in info_ and the figures in infoNumber_ are two columns matched line
                // by line, so whatever adds a line to one must add a line to the other.
                // Maintenance 2 with a morale bonus of 10 gives two labels beside "2" and "+10".
                SafeStrNCpy(info_, std::string(Words(kFiguresBook, "Maintenance")) + "\n");
                SafeStrNCpy(infoNumber_, std::to_string(type->QueryMaintenance()) + "\n");
                // The position in this array picks the label: moraleBonus is at 1 and is named by
                // string_imp1. Reordering the entries would put figures beside the wrong words.
                const int32_t bonuses[9] = {type->manufacturingBonus,    type->moraleBonus,
                                            type->economicBonus,         type->prestigeBonus,
                                            type->planetaryDefenseBonus, type->starshipQualityBonus,
                                            type->researchBonus,         type->planetaryQualityBonus,
                                            type->influenceResistance};
                for (int i = 0; i < 9; ++i) {
                    if (bonuses[i] <= 0)
                        continue;
                    const std::string key = "string_imp" + std::to_string(i);
                    Append(info_, std::string(Words(kFiguresBook, key.c_str())) + "\n");
                    Append(infoNumber_, std::string(1, '+').append(std::to_string(bonuses[i])).append("\n"));
                }
                SafeStrNCpy(report_, type->description);
                if (model)
                    model->Hide(0);
                if (movie) {
                    movie->Show();
                    movie->Close();
                    const std::string path = std::string("movies//imps//") + itemName_ + ".bik";
                    // A non-zero result from Open means that the improvement's own movie did not
                    // open, and the terraforming one is played in its place.
                    if (movie->Open(path.c_str(), 30, 1, 0) != 0)
                        movie->Open("movies//imps//Terraforming.bik", 30, 1, 0);
                }
            }
        } else if (item.kind == 2) {
            // The movie is closed before its window is hidden, since the ship's model is about to
            // use the same place.
            if (movie)
                movie->CloseAndRestore();
            ShowControl(kKeyMovie, 0);
            SafeStrNCpy(newsFlash_, Words("MilitaryNews", "ShipCompleted"));
            if (const classShipType* type = galaxy ? galaxy->QueryTypes().FindShipType(item.value) : nullptr) {
                // This name is what SetModel is given, not a text for the player. A model called
                // Scout is tried as 0Scout and, if that fails, as 35Scout.
                SafeStrNCpy(itemName_, std::string("0") + type->QueryModel());
                SafeStrNCpy(
                    info_, std::string(Words(kFiguresBook, "Maintenance")) + "\n" +
                               Words(kFiguresBook, "string_Speed") + "\n" + Words(kFiguresBook, "string_Hitpoints") +
                               "\n" + Words(kFiguresBook, "string_Defense") + "\n" +
                               Words(kFiguresBook, "string_Attack") + "\n" + Words(kFiguresBook, "string_cost") + "\n");
                std::string numbers;
                // These six values must stay in the order of the six labels above, because only
                // the line position joins them.
                for (int32_t value : {type->QueryMaintenance(), type->QuerySpeed(), type->QueryHitPoints(),
                                      type->QueryDefense(), type->QueryAttack(), type->QueryCost()})
                    numbers += std::to_string(value) + "\n";
                SafeStrNCpy(infoNumber_, numbers);
                SafeStrNCpy(report_, type->QueryDescription());
                if (model) {
                    model->Show();
                    // A design without its model shows its icon model.
                    if (model->SetModel(itemName_) != 0) {
                        SafeStrNCpy(itemName_, std::string("35") + type->QueryModel());
                        model->SetModel(itemName_);
                    }
                    model->PlayAnimation("Icon", 0x22);
                }
            }
        }
    }
    for (int s = 0; s < kSlots; ++s) {
        // With five items and top_ at 2, three slots show items 2, 3 and 4. An index past the end,
        // or an item of kind 0, leaves the slot blank.
        const int32_t index = top_ + s;
        if (index < QueryItemCount() && items_[static_cast<size_t>(index)].kind != 0) {
            const Item& item = items_[static_cast<size_t>(index)];
            char book[32];
            // The kind is padded to two digits, so kind 2 asks for EventIcon02.
            std::snprintf(book, sizeof book, "EventIcon%02ld", static_cast<long>(item.kind));
            SetSlotImage(s, book);
            SafeStrNCpy(slotTexts_[s], item.text);
        } else {
            SetSlotImage(s, nullptr);
            slotTexts_[s][0] = '\0';
        }
        // Scrolling moves top_ but not current_. Once the selected item is out of view no slot is
        // highlighted, while the details above still describe it.
        ShowControl(static_cast<uint16_t>(kKeyHighlight1 + s), index == current_);
    }
    if (haveControls_)
        fields_.Update(&group_);
}

// Leaves the news for the game. With the governor option on, a completed improvement is dropped
// when its colony already has another social project, since nothing is left to choose there. The
// walk is started even when no item remains, with an argument that says so.
void NewsScreen::StartNewsWalk() {
    if (QueryGameOptions().activeGovernorsIgnoreGNN) {
        classGalaxy* galaxy = QueryGalaxy();
        std::vector<Item> kept;
        for (const Item& item : items_) {
            const classColony* colony = galaxy ? galaxy->QueryColony(item.planet) : nullptr;
            if (item.kind == 1 && colony && colony->QuerySocialProject() != -1)
                continue;
            kept.push_back(item);
        }
        items_.swap(kept);
    }
    QueryEventWindowLinks().ShowGameScreen();
    QueryEventWindowLinks().StartNewsWalk(!items_.empty());
}

uint32_t NewsScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The pointer is read as an MWin first and then narrowed, which stays right even if the two
    // types do not begin at the same address.
    return static_cast<NewsScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

void NewsScreen::Paint(MWin* window) {
    DefaultPaint(window);
    // Marks the window for painting again as soon as it has been painted.
    window->InvalidateAll(0);
}

uint32_t NewsScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (haveControls_) {
        // The fields see the message first and get it by address, so they may rewrite it. That is
        // why the code is taken from it only afterwards.
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    const uint16_t code = MessageCode(message);
    if (code == kEventLeftDown) {
        // For a click the low half is a control id, which has to be turned into a field key. For
        // an activation below it is compared with the keys directly.
        const uint16_t key = haveControls_ ? fields_.QueryFieldKey(static_cast<uint16_t>(message & 0xFFFF), &group_) : 0;
        if (key >= kKeySlotFrame1 && key < kKeySlotFrame1 + kSlots) {
            // A click on the second frame with top_ at 2 selects item 3.
            current_ = top_ + (key - kKeySlotFrame1);
            BuildItemPage();
        }
        return 1;
    }
    if (code == kEventActivated) {
        switch (message & 0xFFFF) {
        case kKeyDone:
            // Hiding comes first, so the modal test already answers 0 when the game screen is
            // shown again.
            Hide();
            StartNewsWalk();
            break;
        case kKeyUp:
            if (top_ > 0)
                --top_;
            ShowControl(kKeyDown, 1);
            ShowControl(kKeyUp, top_ > 0);
            BuildItemPage();
            break;
        case kKeyDown:
            // Stops when the last item is in the last slot: with five items and three slots top_
            // goes from 0 to 2 and no further, and the down button is then hidden.
            if (top_ + kSlots < QueryItemCount())
                ++top_;
            ShowControl(kKeyUp, 1);
            ShowControl(kKeyDown, top_ + kSlots < QueryItemCount());
            BuildItemPage();
            break;
        default:
            break;
        }
        return 1;
    }
    if (code == kEventKeyPress || code == kEventKeyDown) {
        // Escape does the same as Done. Other keys do nothing but still count as handled, so they
        // are not passed on.
        if (static_cast<uint16_t>(value) == kKeyEscape) {
            Hide();
            StartNewsWalk();
        }
        return 1;
    }
    return 0;
}
