/*
 * Sets up the surroundings of a battle test and takes them down again. BattleFixture installs its
 * own members as the global links, watcher and dialog, so the battle code a test calls reports
 * back into lists the test can read. A test usually makes types and ships, scripts the draws, runs
 * the battle and then checks the questions, messages, lines and tallies. The globals refer to the
 * fixture's members, so they must be unhooked before the fixture goes.
 */
#pragma once
// For battle and encounter tests: the ship fixture with a second civilization (4, "Enemy") and the
// human player (0), the orbit links, the battle's lines caught, a dialog that records what the
// player is shown, and links that record the questions put to the player.
#include <string>
#include <vector>

#include "game/empire/event_message.h"
#include "game/map/battle_random.h"
#include "game/map/ship_battle_links.h"
#include "game/map/ship_probe_handlers.h"
#include "game/map/ship_test_fixture.h"
#include "game/map/starship_star_links.h"

namespace map_test {

class RecordingBattleLinks : public ShipBattleLinks {
public:
    // Ship "A" and target "B" are kept as "war A B". The question is only noted and no answer is
    // given, so a test that wants the war has to start it itself.
    void AskStartWar(classStarship* ship, classStarship* target) override {
        questions.push_back(std::string("war ") + ship->QueryName() + " " + target->QueryName());
    }
    void AskUpgradeStarbase(classStarship* ship, classStarship* starbase) override {
        questions.push_back(std::string("upgrade ") + ship->QueryName() + " " + starbase->QueryName());
    }

    std::vector<std::string> questions;
};

class ShownMessages : public EventMessageDialog {
public:
    int IsModalWindowOpen() override { return 0; }
    // Keeps a copy, so a test can look at the message after the call that showed it has returned.
    void ShowMessage(const EventMessage& message) override { shown.push_back(message); }
    void PlaySound(const char*) override {}
    void CentreMapOn(int32_t, int32_t) override {}
    void SetUserValue(int32_t) override {}

    std::vector<EventMessage> shown;
};

class BattleFixture : public ShipFixture {
protected:
    static constexpr int32_t kUs = 3, kThem = 4, kPlayer = 0;

    BattleFixture() {
        enemy_ = galaxy_->CreatePlainCivilization("Enemy", kThem, "");
        player_ = galaxy_->CreatePlainCivilization("Player", kPlayer, "");
        links_.SetGameMap(&map_);
        SetStarShipLinks(&links_);
        SetShipBattleLinks(&battleLinks_);
        // The watcher holds a pointer to this fixture, so it must not stay installed after the
        // destructor.
        SetBattleWatcher([this](const std::string& line) { lines_.push_back(line); });
        SetInterfaceThread();
        SetEventMessageDialog(&dialog_);
        InstallEncounterHandlers();
        // Plain strengths: the owner abilities add nothing.
        for (classCivilization* civ : {civ_, enemy_, player_})
            for (int32_t ability : {classStarship::kAbilityAttack, classStarship::kAbilityDefense}) {
                civ->SetBaseAbility(ability, -1);
                civ->RecalcAbility(ability);
            }
    }
    ~BattleFixture() override {
        // The map is emptied while the links, watcher and dialog are still installed, so anything
        // this sets off still finds them alive.
        map_.FillMap(nullptr, 0);
        SetEventMessageDialog(nullptr);
        // The null becomes an empty function: here it stops the lines, and in the next call it
        // brings back the game's own generator.
        SetBattleWatcher(nullptr);
        SetBattleDraw(nullptr);
        SetShipBattleLinks(nullptr);
        SetShipProbeHandlers(ShipProbeHandlers{});
        SetStarShipLinks(nullptr);
    }

    // Both ways.
    void SetRelation(int32_t a, int32_t b, int32_t code) {
        // Both numbers must belong to civilizations the galaxy holds, because the found pointers
        // are used unchecked.
        galaxy_->FindCivilization(a)->SetRelation(b, code);
        galaxy_->FindCivilization(b)->SetRelation(a, code);
    }
    classShipType* TypeWith(const char* name, int32_t attack, int32_t defense, int32_t hitPoints,
                            uint32_t abilities = kShipAttack) {
        // Ids count up from 100 with the number of types held: with three in types_ the next is
        // 103.
        classShipType* type = MakeType(int32_t(100 + types_.size()), name, 4);
        type->attack = attack;
        type->defense = defense;
        type->hitPoints = hitPoints;
        type->abilities = abilities;
        return type;
    }
    // A named ship of its own serial on square (x, y).
    classStarship* Warship(const char* name, int32_t x, int32_t y, int32_t owner, classShipType* type) {
        classStarship* ship = ShipAt(x, y, owner, type);
        ship->SetName(name);
        ship->SetSerial(++serials_);
        ship->SetMovesLeft(4);
        return ship;
    }
    // Draws that repeat the list without end.
    void ScriptDraws(std::vector<int32_t> draws) {
        // The source owns its copy of the list and its position, so {10, 20} gives 10, 20, 10 and
        // so on. The list must not be empty, since its size is the divisor.
        SetBattleDraw([draws, i = size_t(0)]() mutable { return draws[i++ % draws.size()]; });
    }
    int32_t Tally(int32_t civilization, int32_t code) const {
        const CivRecordsBlock& records = galaxy_->FindCivilization(civilization)->QueryRecords();
        // Any code other than kTallyOwnShipsLost reads the alien ships destroyed.
        return code == classStarship::kTallyOwnShipsLost ? records.ownShipsLost : records.alienShipsDestroyed;
    }

    classCivilization* enemy_ = nullptr;
    classCivilization* player_ = nullptr;
    StarshipStarLinks links_;
    RecordingBattleLinks battleLinks_;
    ShownMessages dialog_;
    std::vector<std::string> lines_;
    int32_t serials_ = 0;
};

} // namespace map_test
