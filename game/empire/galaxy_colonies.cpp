// The monthly update of one civilization's colonies, run by the planning thread.
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"

void classGalaxy::UpdateColoniesOf(int32_t civilization) {
    classCivilization* owner = FindCivilization(civilization);
    if (owner)
        owner->SetBonusResearch(0);
    for (classColony* colony : colonies_) {
        if (colony && colony->QueryOwner() == civilization)
            colony->UpdateMonth();
    }
}
