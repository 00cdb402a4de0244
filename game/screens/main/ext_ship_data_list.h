#pragma once
// ExtShipDataList: the list of a starbase's abilities in the extended ship data window. One header
// row per ability the starbase has (its total and a gear symbol); a header the player expands shows
// under it one row per module type of that ability the starbase carries. Window type 0x80000025,
// registered on the extended ship data window's field set by RegisterExtShipDataListType.
//
// The list keeps the starbase by serial and looks it up on the game map at each use; rows keep
// their module type by id, so a renamed or missing type leaves them alone.
#include <cstdint>
#include <string>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "game/screens/widgets/list_box_entry.h"

class EFListBox;
class FTDataManager;
class classStarbase;
class classStarbaseModuleType;
class classStarship;
class ExtShipDataList;

class ExtShipDataListEntry : public classListBoxEntry {
public:
    static constexpr int32_t kHeader = 16, kModule = 32;
    static constexpr uint16_t kKeyGear = 10, kKeyExpandedLook = 11, kKeyRolledUp = 12, kKeyExpanded = 13,
                              kKeyScrap = 14, kKeyTitle = 15, kKeyDescription = 16;

    // A header row for the ability `name`, or a module row for the module type `module`.
    ExtShipDataListEntry(ExtShipDataList* owner, EFListBox* list, int32_t kind, const char* name, int32_t module,
                         uint16_t id);
    void Refresh();
    int32_t QueryKind() const { return kind_; }
    // The ability of a header row, the module type's ability of a module row.
    const std::string& QueryAbility() const { return ability_; }
    int32_t QueryModule() const { return module_; }
    const std::string& QueryTitle() const { return title_; }
    const std::string& QueryDescriptionText() const { return description_; }
    int QueryExpanded() const { return expanded_; }

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    void RefreshHeader(const classStarship* ship);
    void RefreshModule(const classStarship* ship);
    void ShowControl(uint16_t key, int show);
    void SetLabel(uint16_t key, const std::string& text);

    ExtShipDataList* owner_;
    int32_t kind_;
    int32_t module_;
    int expanded_ = 0;
    std::string ability_, title_, description_;
};

class ExtShipDataList : public MWin {
public:
    static constexpr const char* kLayout = "SBModList";
    static constexpr const char* kRowLayout = "ExtShipDataItem";
    static constexpr uint16_t kKeyFrame = 1, kKeyList = 2;
    static constexpr int32_t kAbilityCodes = 50, kModuleIds = 100;

    ExtShipDataList(MWin* parent, Canvas* canvas, FTDataManager* fonts);
    ~ExtShipDataList() override;

    // Every ability starts collapsed again.
    void Show() override;
    void SetStarbase(classStarship* ship);
    classStarship* QueryStarbase() const;
    // One header row for each ability the starbase has, each followed by its module rows when
    // expanded.
    void Rebuild();
    // Shows (1) or hides (0) the module rows of the ability; a name without an ability code is
    // ignored.
    void SetExpanded(const char* ability, int expanded);
    int QueryExpanded(const char* ability) const;
    void InsertModuleRows(const char* ability);
    void RemoveModuleRows(const char* ability);
    void RefreshRows();
    EFListBox* QueryList() const { return list_; }
    int32_t QueryRowCount() const;
    ExtShipDataListEntry* QueryRow(int32_t index) const;

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    static void Paint(MWin* window);
    void AddAbilityRow(const char* ability);
    // Puts the row at `index`, or at the end when that lies past the last row.
    void PlaceRow(ExtShipDataListEntry* row, int32_t index);

    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    EFListBox* list_ = nullptr;
    int32_t serial_ = -1;
    int32_t expanded_[kAbilityCodes] = {};
};

// The starbase total of an ability the list shows (the mining level for "Mining").
int32_t StarbaseAbilityTotal(const classStarbase& starbase, const char* ability);
// Provides the window type 0x80000025 on a field set.
void RegisterExtShipDataListType(MWinEditFields* fields);
