// At the end of a turn each computer player looks at every empire in turn (the friend): an ally
// joins all of the friend's wars at once; a friendly empire may declare war on the friend's
// enemies or hand it some of its warships.
#include <string>

#include "engine/core/text_formatter.h"
#include "game/ai/ai_draw.h"
#include "game/ai/computer_players.h"
#include "game/ai/diplomacy_acts.h"
#include "game/ai/diplomacy_trace.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"

using namespace diplomacy;

namespace {

// Works out what one computer empire does for one friend that does not outmatch its enemies.
// RunMilitaryStep first checks relation, strength and military share, then walks the friend's wars
// by civilization slot. An ally tries to join each of them without a draw; other friendly empires
// depend on draws, and declare at most one war in a call. Tell posts the news, and only when the
// player is the friend or the enemy.
constexpr int32_t kMostShipsHandedOver = 3;

// Looks up the text under key, fills in the names in order and posts it with the helper's picture
// and sound.
void Tell(const classCivilization& helper, const char* key, std::initializer_list<FormatArg> names) {
    PostMessage(RacePicture(helper.QueryIndex()), FormatText(DiplomacyText(key).c_str(), names),
                RaceSound(helper.QueryIndex()));
}

} // namespace

void AIP1::RunMilitaryStep(classCivilization* friendCiv) {
    // With itself as the friend (its relation toward itself is 5) the step runs and draws like
    // for any friendly empire; only handing ships over to itself is nothing to do.
    if (!IsLivingCivilization(friendCiv) || friendCiv->QueryRelation(QueryIndex()) <= 4 ||
        friendCiv->QueryClass() == kCivMonster)
        return;
    const int32_t strength = QueryMilitaryStrength();
    const int32_t enemies = CalcEnemyStrength();
    const int32_t friendStrength = friendCiv->QueryMilitaryStrength();
    const int32_t friendEnemies = friendCiv->CalcEnemyStrength();
    // A friend without enemies, or stronger than them, gets no help; equal strength still does.
    if (friendStrength > friendEnemies || QueryMilitaryShare() <= 7 || friendEnemies == 0)
        return;
    classGalaxy& galaxy = *QueryGalaxy();
    const bool friendIsPlayer = IsPlayer(*friendCiv);
    const bool allied = friendCiv->QueryRelation(QueryIndex()) == kRelationAlliance;
    for (int32_t k = 0; k < kCivSlots; ++k) {
        classCivilization* enemy = galaxy.FindCivilization(k);
        if (!IsLivingCivilization(enemy) || enemy->QueryClass() == kCivMonster ||
            friendCiv->QueryRelation(k) != kRelationWar)
            continue;
        const bool enemyIsPlayer = k == kPlayer;
        if (allied) {
            // A war already running short-circuits the call, and the messages go out only if
            // DeclareWar reports success.
            if (QueryRelation(k) != kRelationWar &&
                diplomacy::DeclareWar(*this, *enemy, (std::string("allied with ") + friendCiv->QueryName()).c_str())) {
                if (enemyIsPlayer)
                    Tell(*this, "DefendAgainstHuman", {friendCiv->QueryName()});
                if (friendIsPlayer)
                    Tell(*this, "DefendHumanAlly", {enemy->QueryName()});
            }
            continue;
        }
        if (QueryRelation(k) >= 5)
            continue;
        // Returns instead of going on, because both figures were read before the loop and hold for
        // the remaining enemies too.
        if (strength < enemies)
            return;
        // The draw is spent before the relation is tested. At a relation of exactly 5 a drawn 5
        // declares nothing and falls through to the second draw for handing over ships.
        if (DrawAIBelow(20) == 5 && QueryRelation(friendCiv->QueryIndex()) > 5) {
            if (diplomacy::DeclareWar(*this, *enemy, (std::string("to help ") + friendCiv->QueryName()).c_str())) {
                if (enemyIsPlayer)
                    Tell(*this, "DefendMessage", {friendCiv->QueryName()});
                if (friendIsPlayer)
                    Tell(*this, "HelpHumanWar", {enemy->QueryName()});
            }
            return;
        }
        if (DrawAIBelow(20) != 1)
            continue;
        if (strength < enemies)
            return;
        if (friendCiv == this || friendCiv->QueryClass() != kCivMajorEmpire || friendCiv->QueryMilitaryShare() <= 15)
            continue;
        const OVTileMap* map = QueryGalaxyMap().QueryGameMap();
        // The cap counts per enemy, not per call: a friend with two wars can receive up to six
        // ships.
        int32_t handed = 0;
        classStarship* ship = map ? map->QueryFirstShip() : nullptr;
        while (ship && handed < kMostShipsHandedOver) {
            // Read before ChangeOwner, so the walk does not depend on what that does to the ship's
            // links.
            classStarship* next = ship->QueryNext();
            if (ship->QueryOwner() == QueryIndex() && !ship->IsDestroyed() && ship->QueryAttack() > 3) {
                ship->ChangeOwner(friendCiv->QueryIndex());
                // Only the first ship handed over sends the message.
                if (friendIsPlayer && handed == 0)
                    Tell(*this, "HelpMessage", {enemy->QueryName()});
                ++handed;
            }
            ship = next;
        }
        if (handed > 0)
            TraceDiplomacy(std::string(QueryName()) + " hand " + std::to_string(handed) + " warships to " +
                           friendCiv->QueryName() + " against " + enemy->QueryName());
        // Done once after the whole handover, not for each ship.
        if (friendIsPlayer)
            classGalaxy::QueryMapLinks().RebuildFog();
    }
}
