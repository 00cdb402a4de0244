/*
 * Pairs one lock request with one release on the galaxy remembered at construction.
 */
#include "game/screens/empire/player_change.h"

#include "game/empire/galaxy.h"

PlayerChange::PlayerChange() : galaxy_(QueryGalaxy()) {
    if (galaxy_)
        galaxy_->QueryLock().Request();
}

PlayerChange::~PlayerChange() {
    if (galaxy_)
        galaxy_->QueryLock().Release();
}
