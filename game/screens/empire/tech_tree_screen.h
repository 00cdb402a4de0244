#pragma once
// The technology tree: one technology with its neighbourhood, its name in its field's colour, its
// icon, clip and description, the technologies it requires on the left and those it leads to on
// the right (up to eight each), the ones the player knows lit. Clicking an entry walks the tree to
// that technology; the window changes no game state. Made hidden once with the other screens, over
// the game screen; the research window opens it on the technology it shows.
#include <cstdint>
#include <map>
#include <utility>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class Canvas;
class FTDataManager;
class MemManager;
class SpriteManager;

class TechTreeScreen : public MWin {
public:
    static constexpr uint16_t kKeyDone = 20, kKeyTitle = 5, kKeyPrereqTitle = 6, kKeyUncoveredTitle = 7,
                              kKeyTechName = 8, kKeyDescription = 60, kKeyIcon = 220, kKeyClip = 221,
                              kKeyBackground = 1, kFirstPrereqArea = 200, kFirstUncoveredArea = 210,
                              kFirstPrereqText = 30, kFirstUncoveredText = 50, kFirstPrereqIcon = 70,
                              kFirstUncoveredIcon = 80, kFirstPrereqLight = 90, kFirstUncoveredLight = 100;
    static constexpr int kEntries = 8;
    static constexpr uint16_t kFirstControlId = 250, kWindowId = 240;
    static constexpr int16_t kHomeX = 25, kHomeY = 60, kWidth = 727, kHeight = 595;
    static constexpr const char* kLayout = "TechTreeScr";
    static constexpr const char* kBook = "TechTreeScreen";
    static constexpr size_t kNameSize = 50, kDescriptionSize = 1500;

    struct Entry {
        char name[kNameSize] = "";
        int32_t tech = -1;
    };

    TechTreeScreen(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts);
    ~TechTreeScreen() override;

    // Shows the technology in that slot; the window moves to (x, y) when that lies on the screen.
    void Open(int32_t tech, int16_t x, int16_t y);
    void Close();
    // Fills the entries, texts, icons and highlights for the shown technology.
    void Refresh();
    void UpdateFields();
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    int32_t QueryShownTech() const { return shownTech_; }
    int32_t QueryPrereqCount() const { return prereqCount_; }
    int32_t QueryUncoveredCount() const { return uncoveredCount_; }
    const Entry& QueryPrereq(int i) const { return prereqs_[i]; }
    const Entry& QueryUncovered(int i) const { return uncovered_[i]; }
    const char* QueryTitle() const { return title_; }
    const char* QueryDescription() const { return description_; }
    MWin* QueryControl(uint16_t key);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    void ShowEntry(const Entry& entry, uint16_t lightKey, uint16_t iconKey, uint16_t textKey);
    void ShowIcon(uint16_t key, int32_t category, bool large);
    void PlayClip(int32_t tech);
    void OpenEntry(const Entry* entries, int index);
    void PlayClick(const char* sound);

    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    int32_t shownTech_ = -1;
    Entry prereqs_[kEntries], uncovered_[kEntries];
    int32_t prereqCount_ = 0, uncoveredCount_ = 0;
    char description_[kDescriptionSize] = "";
    char title_[kNameSize] = "";
    // Where the layout put each icon window.
    std::map<uint16_t, std::pair<int16_t, int16_t>> iconHome_;
};

TechTreeScreen* QueryTechTreeScreen();
// The program's registration: the window is made with the other screens, and the research window
// opens it.
void InstallTechTreeScreen();
