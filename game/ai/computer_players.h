#pragma once
// The classes of the computer players: the generic computer player and, derived from it, the
// minor races and the four race personalities. Each is a civilization whose turn steps are its
// own; the galaxy makes them through the factory registered here.
#include <cstdint>

#include "game/empire/civilization.h"

class classStarship;

class AIP1 : public classCivilization {
public:
    explicit AIP1(int32_t index) : classCivilization(index) {}

    // The single-ship target finders of its ship orders; each sets the ship's target and gives
    // 1 when it found one.
    virtual int32_t FindAttackTarget(classStarship* /*ship*/) { return 0; }
    virtual int32_t FindShipToAttack(classStarship* /*ship*/) { return 0; }
    virtual int32_t FindColonizeTarget(classStarship* /*ship*/) { return 0; }
    virtual int32_t FindStarbaseSite(classStarship* /*ship*/) { return 0; }
    virtual int32_t FindShipToEscort(classStarship* /*ship*/) { return 0; }
    virtual int32_t FindForeignTroopShip(classStarship* /*ship*/) { return 0; }
};

class AIMinorraces : public AIP1 {
public:
    explicit AIMinorraces(int32_t index) : AIP1(index) {}
};

class AIVorlash : public AIP1 {
public:
    explicit AIVorlash(int32_t index) : AIP1(index) {}
};

class AIQuorin : public AIP1 {
public:
    explicit AIQuorin(int32_t index) : AIP1(index) {}
};

class AISelvarin : public AIP1 {
public:
    explicit AISelvarin(int32_t index) : AIP1(index) {}
};

class AIBrelith : public AIP1 {
public:
    explicit AIBrelith(int32_t index) : AIP1(index) {}
};

// The class of a race code (1 generic, 5 minor races, 7 Vorlash, 8 Quorin, 9 Selvarin,
// 10 Brelith) for a civilization index, or null for any other race code.
classCivilization* CreateComputerPlayer(int32_t raceCode, int32_t index);
// Makes CreateComputerPlayer the galaxy's factory of computer players.
void RegisterComputerPlayers();
