#pragma once
// The starbase upgrade window: when the player's constructor reaches one of the player's
// starbases, the modules the starbase may take are listed by category (military, economic,
// cultural, defensive, mining), five lines at a time with their effect and description, and the
// player builds one per constructor; the other constructors of the constructor's fleet are used
// one after another. Also opened on a starbase alone (its modules to look at). The window covers
// the screen over the game screen, which it holds up while open.
//
// The visit's ships are kept by serial number, never by pointer: the module-cost question and
// the turns between may destroy any of them.
#include <cstdint>
#include <vector>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class Canvas;
class OVTileMap;
class FTDataManager;
class MemManager;
class SpriteManager;
class classStarship;
class classStarbaseModuleType;

class SBUpgradeWin : public MWin {
public:
    static constexpr uint16_t kKeyTitle = 6, kFirstName = 7, kFirstEffect = 12, kFirstDescription = 17,
                              kFirstCategoryText = 30, kKeyUp = 42, kKeyDown = 43, kKeyCancel = 44, kKeyApply = 45,
                              kFirstCategoryImage = 50, kFirstModuleImage = 55, kFirstCategoryLight = 60,
                              kFirstModuleLight = 65, kKeyBackground = 70, kKeyPicture = 71, kFirstCategoryArea = 100,
                              kFirstModuleArea = 105;
    static constexpr int kLines = 5, kCategories = 5, kMaxModules = 100;
    static constexpr int32_t kModeVisit = 1, kModeStarbase = 2;
    static constexpr uint16_t kFirstControlId = 901;
    static constexpr const char* kLayout = "SBUpgradeWin";
    static constexpr const char* kBook = "SBUpgradeWin";

    struct ModuleRow {
        char name[50] = "";
        char effect[255] = "";
        char description[255] = "";
        char animation[50] = "";
        int32_t module = -1;
        int32_t built = 0;
    };
    struct ModuleCategory {
        char name[255] = "";
        char animation[50] = "";
        int32_t id = 0;
    };

    SBUpgradeWin(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts);
    ~SBUpgradeWin() override;

    // A constructor visit; nothing without both ships.
    void Open(classStarship* constructor, classStarship* starbase);
    // The starbase's modules without a constructor.
    void OpenForStarbase(classStarship* starbase);
    // The next constructor of the fleet becomes the visit's; 0 when none is left.
    int NextStarbase();
    void Close();
    // After a module was built: the next constructor, or the visit ends.
    void ModuleAdded();

    void SelectCategory(int32_t category);
    void SelectModule(int line);
    void Scroll(int step);
    void Apply();
    void Finish();
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    int32_t QueryMode() const { return mode_; }
    int32_t QuerySelectedCategory() const { return category_; }
    int32_t QuerySelectedModule() const { return selected_; }
    int32_t QueryModuleCount() const { return count_; }
    int32_t QueryFirstRow() const { return first_; }
    const ModuleRow& QueryRow(int i) const { return list_[i]; }
    const ModuleRow& QueryShownRow(int line) const { return shown_[line]; }
    const ModuleCategory& QueryCategory(int i) const { return categories_[i]; }
    const char* QueryTitle() const { return title_; }
    const std::vector<int32_t>& QueryPending() const { return pending_; }
    classStarship* QueryConstructor() const;
    classStarship* QueryStarbaseShip() const;
    MWin* QueryControl(uint16_t key);
    int IsControlShown(uint16_t key);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    static void Paint(MWin* window);
    void FillCategories();
    void ShowCategories();
    void BuildModuleList(int32_t category);
    void FormatModuleEffect(ModuleRow* row, const classStarbaseModuleType* module);
    void ShowModuleRows();
    void UpdateApplyButton();
    void SetTitle(int32_t count);
    void ShowOnMap();
    void CancelConstructorOrders();
    void ShowControl(uint16_t key, int shown);
    void PlayAnimation(uint16_t key, const char* animation);
    classStarship* FindShip(int32_t serial) const;

    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    char title_[50] = "";
    int32_t category_ = 1;
    int32_t selected_ = -1;
    int32_t count_ = 0;
    int32_t mode_ = kModeVisit;
    int32_t first_ = 0;
    ModuleRow shown_[kLines];
    ModuleCategory categories_[kCategories];
    ModuleRow list_[kMaxModules];
    // The starbase's map while a visit lasts.
    OVTileMap* map_ = nullptr;
    int32_t constructor_ = -1, starbase_ = -1;
    std::vector<int32_t> pending_;
};

SBUpgradeWin* QuerySBUpgradeWin();
// The program's registration: the window is made with the other screens; a starbase reached by
// the player's constructor opens it, and the game screen opens it on a selected starbase.
void InstallSBUpgradeWin();
