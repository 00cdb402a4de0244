#pragma once
// The galactic news of a month: every improvement and ship the player's colonies completed, three
// to a page, grouped by star system and planet; for the selected one a headline, the
// improvement's movie or the ship's model, its figures and its description. Closing it (Done or
// Escape) hands the planets concerned to the planet screen's walk through the news.
//
// Made hidden once with the screens of a game; QueryNewsScreen gives the one instance. The items
// are the player's month of news as the model logged it, read when the screen comes up (after the
// workers have reported the month).
#include <cstdint>
#include <vector>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class Canvas;
class FTDataManager;
class MemManager;
class SpriteManager;

class NewsScreen : public MWin {
public:
    static constexpr uint16_t kKeyModel = 2, kKeyReport = 3, kKeyInfoNumber = 4, kKeyInfo = 5, kKeyNewsFlash = 6,
                              kKeyMovie = 7, kKeySlotText1 = 10, kKeyDone = 20, kKeyUp = 21, kKeyDown = 22,
                              kKeyBackground = 30, kKeySlotFrame1 = 31, kKeyHighlight1 = 34, kKeySlotImage1 = 37;
    static constexpr uint16_t kFirstControlId = 901;
    static constexpr const char* kLayout = "Gnn";
    static constexpr size_t kTextSize = 500, kMaxItems = 1000;
    static constexpr int kSlots = 3;

    struct Item {
        int32_t kind = 0;   // 1 improvement, 2 ship
        int32_t planet = -1;
        int32_t value = 0;  // improvement index or ship type id
        char text[kTextSize] = {};
    };

    NewsScreen(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts);
    ~NewsScreen() override;

    // Takes the player's news of the month; comes up when "GNN" is on and there is any.
    void Show() override;
    // Hides, clears the between-turns mark of the news.
    using MWin::Hide;
    void Hide();
    void AddItem(const Item& item);
    void Reset();
    // Done: the news walk starts on the planet screen (or, with nothing left, the map stays).
    void StartNewsWalk();
    int32_t QueryItemCount() const { return static_cast<int32_t>(items_.size()); }
    int32_t QueryItemPlanet(int32_t index) const;
    const Item& QueryItem(int32_t index) const { return items_[static_cast<size_t>(index)]; }
    int32_t QueryCurrent() const { return current_; }
    int32_t QueryTop() const { return top_; }
    void BuildItemPage();
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    const char* QueryNewsFlash() const { return newsFlash_; }
    const char* QueryReport() const { return report_; }
    const char* QueryInfo() const { return info_; }
    const char* QueryInfoNumber() const { return infoNumber_; }
    const char* QuerySlotText(int slot) const { return slot >= 0 && slot < kSlots ? slotTexts_[slot] : ""; }
    const char* QueryItemName() const { return itemName_; }
    MWin* QueryControl(uint16_t key);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    static void Paint(MWin* window);
    void TakeMonthsNews();
    void SortItems();
    void SetSlotImage(int slot, const char* book);
    void ShowControl(uint16_t key, int shown);

    SpriteManager* sprites_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    std::vector<Item> items_;
    int32_t current_ = 0, top_ = 0;
    char slotTexts_[kSlots][kTextSize] = {};
    char report_[kTextSize] = {};
    char itemName_[kTextSize] = {};
    char infoNumber_[kTextSize] = {};
    char info_[kTextSize] = {};
    char newsFlash_[kTextSize] = {};
};

NewsScreen* QueryNewsScreen();
