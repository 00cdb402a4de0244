#pragma once
// The ship list: the game screen's side frame that lists the player's ships, one row per ship,
// under the fleet's totals (ships, maintenance, starbases). The rows are ordered by one of twenty
// sort keys, descending at first; the arrows step the key and the title button turns the
// direction. A row shows its ship's standing order as an icon. A click on a row selects its ship
// (on the tactical map it also centres the map on it), a double click centres the map on it (on
// the tactical map it cancels the ship's destination), and the row's waypoint button sends the
// ship towards the centre of the view: the ships given waypoints so follow them once the side frame
// leaves the list or the turn ends.
//
// Rows keep the ship's serial, not the ship, and look it up on the map at each refresh. The window
// rebuilds its rows from the map whenever it is shown or refreshed, and the model keeps single rows
// in step through UpdateShip (a ship built, changed or destroyed). One instance, made by the game
// screen's field set through the window type 0x80000027, which RegisterShipListType provides.
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/planet/side_frame_list.h"

class EFListBox;
class FTDataManager;
class classStarship;

class ShipListEntry : public SideFrameRow {
public:
    static constexpr uint16_t kKeyPicture = 3, kKeyOrder = 11, kKeyName = 12, kKeyStats = 13, kKeyWaypoint = 14;

    ShipListEntry(EFListBox* list, uint16_t book, int32_t serial, uint16_t id);
    void Refresh();
    // The model of the order icon ("Auto01", "Guard01", "Sentry01", "Orbit01"), "" without an order.
    const char* QueryOrderIcon() const { return orderIcon_; }
    // The waypoint button, and the picture's clicks as the row's.
    uint32_t HandleRowMessage(uint32_t message, MWinValue value, uint32_t value2) override;
    int32_t QuerySerial() const { return serial_; }
    classStarship* QueryShip() const;
    bool HasSubject() const override { return QueryShip() != nullptr; }
    int64_t SortValue(int32_t key) const override;
    const char* SortText(int32_t key) const override;
    const char* QueryText(uint16_t key) const;

private:
    void SetLabel(uint16_t key, const std::string& text);

    int32_t serial_;
    const char* orderIcon_ = "";
    int64_t values_[20] = {};
    std::string name_, className_, starName_, stats_;
};

class ShipList : public SideFrameList {
public:
    static constexpr uint16_t kKeyShips = 5, kKeyMaintenance = 6, kKeyRank = 7, kKeyStarbases = 8;
    static constexpr const char* kLayout = "ShipList";
    static constexpr int32_t kSortKeys = 20;

    ShipList(MWin* parent, Canvas* canvas, FTDataManager* fonts);
    ~ShipList() override;

    void Show() override;
    // Brings the rows in step with the player's ships, then the totals, the title and the order.
    void Refresh() override;
    // The row of one ship: made, brought up to date or (a ship no longer the player's or destroyed)
    // removed; the order waits for the next Refresh.
    void UpdateShip(const classStarship* ship, int refresh);
    const char* QueryTotal(uint16_t key) const;
    void ChooseRow(ShipListEntry* row);
    void DoubleClickRow(ShipListEntry* row);
    // The ship of the row leaves orbit and heads for the centre of the view; 1 when its waypoint
    // was placed (within its range).
    int PlaceWaypoint(ShipListEntry* row);
    int PlaceWaypointAt(ShipListEntry* row, int32_t x, int32_t y);
    // The ship's destination is cancelled (a double click on the tactical map).
    void CancelOrders(ShipListEntry* row);
    // The ships given waypoints from the list follow them (auto-pilot); the pending mark clears.
    void CommitWaypoints();
    int QueryWaypointPending() const { return waypointPending_; }
    const std::vector<int32_t>& QueryPendingWaypoints() const { return pendingWaypoints_; }

private:
    void RowChosen(SideFrameRow* row, int doubleClick) override;
    void AddRow(const classStarship* ship);

    int waypointPending_ = 0;
    std::vector<int32_t> pendingWaypoints_;
    char totals_[4][24] = {};
    char captions_[4][40] = {};
};

ShipList* QueryShipList();
// Provides the window type 0x80000027 to the game screen's field set, and the game screen's
// commit of the list's waypoints.
void RegisterShipListType();
