#pragma once
// The star-system window: the game screen's context panel for one star. It shows the star's name,
// population and influence, its owner's name and logo, a tile for each of its five planet slots
// and a picture for each of its sixteen orbit slots, and it is where the player colonises: a
// colony ship of the player's in orbit founds a colony on the free planet he chooses, and a
// colony ship arriving at a star waits here (the launch mode) for its planet.
//
// Ships are kept by serial and looked up again on the map at every use, so a ship destroyed
// between two clicks is simply gone. Everything it reads or changes holds the galaxy lock.
//
// One instance, made by the game screen's field set through the window type 0x80000003, which
// RegisterSysPlanetSelectType provides (with the tiles' type 0x80000004); QuerySysPlanetSelect
// gives it.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class Canvas;
class FTDataManager;
class SpriteManager;
class classColony;
class classMiniPlanetData;
class classPlanet;
class classStar;
class classStarship;

class classSysPlanetSelect : public MWin {
public:
    static constexpr uint16_t kKeyStarName = 38, kKeyPopulation = 39, kKeyInfluence = 40, kKeyPrestige = 41,
                              kKeyProduction = 42, kKeyLogo = 43, kKeyFirstTile = 44, kKeyFirstOrbit = 60,
                              kKeyShipsInOrbit = 100, kKeyLaunch = 101, kKeyRaceTitle = 102, kKeySpeakTo = 103;
    static constexpr const char* kLayout = "SPSS";
    static constexpr uint16_t kFirstControlId = 400;
    static constexpr size_t kTextSize = 30;
    static constexpr int32_t kNormal = 0, kLaunch = 1;
    // What a tile tells its window: a planet chosen, or a right click.
    static constexpr uint16_t kTileChosen = 1, kTileRightClick = 2;

    classSysPlanetSelect(MWin* parent, Canvas* canvas, SpriteManager* layoutSprites, FTDataManager* fonts);
    ~classSysPlanetSelect() override;

    void Show() override;
    // Ends a launch under way, then shows the star (null: nothing).
    void SetStar(classStar* star);
    classStar* QueryStar() const;
    void SetMode(int32_t mode);
    int32_t QueryMode() const { return mode_; }
    // The colony ship the launch mode works with (null: none).
    void SetSelectedShip(classStarship* ship);
    classStarship* QueryLaunchShip() const;
    void EndLaunch();
    // The troop-loading panel's Launch: a ship sent away from this star's orbit is let go (a
    // colony ship's launch ends with it selected for its orders).
    void TroopsLaunched(classStarship* ship, int sentAway);
    void Refresh();
    // A tile's planet chosen: the planet screen for a colony, a colony for a free planet when a
    // colony ship of the player's is in orbit (or waits in the launch mode).
    void ChoosePlanet(classPlanet* planet, classColony* colony);
    // The clicked orbit ship: a colony ship enters the launch mode, any other leaves orbit.
    void LaunchShip(classStarship* ship);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

    // The first ship in orbit that is the player's own living colony ship, or null.
    classStarship* FindColonyShipInOrbit() const;
    MWin* QueryControl(uint16_t key);
    classMiniPlanetData* QueryTile(int32_t slot);
    const char* QueryText(uint16_t key) const;

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    static void Paint(MWin* window);
    void RefreshShips();
    // Founds the colony with the launch ship, which is taken out of orbit first; 1 on success.
    int ColonizePlanet(classPlanet* planet);
    void LandColonists(classColony* colony);
    void ShowControl(uint16_t key, int shown);

    SpriteManager* layoutSprites_;
    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    int32_t starIndex_ = -1;
    int32_t shownStar_ = -1;
    int32_t launchSerial_ = -1;
    int32_t clickedSerial_ = -1;
    int32_t highlighted_ = 999;
    int32_t mode_ = kNormal;
    char starName_[32] = {};
    char lines_[4][kTextSize] = {};
    char raceTitle_[100] = {};
    char shipsInOrbit_[kTextSize] = {};
};

classSysPlanetSelect* QuerySysPlanetSelect();
// Provides the window types 0x80000003 and 0x80000004 to the game screen's field set.
void RegisterSysPlanetSelectType();
// The arrival of the player's colony ship: the star's window in the launch mode with the ship.
void ChooseColonyPlanet(classStarship* ship, classStar* star);
