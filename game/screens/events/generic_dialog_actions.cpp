// What closing the message dialog does, by the action code of the message it showed.
#include "engine/core/debug_log.h"
#include "game/screens/events/dialog_links.h"
#include "game/screens/events/generic_dialog.h"

// Called by Close while action_ and answer_ still belong to the closed message. Objects are looked
// up again through the links before use, as the game may have changed while the question was up.
void classGenericDialog::RunAction() {
    DialogLinks& links = QueryDialogLinks();
    Objects& o = objects_;
    const int yes = answer_;
    switch (action_) {
    // The last argument tells the two apart: 1 for a first naming, 0 for a renaming.
    case kNameStar:
    case kRenameStar:
        if (o.targetStar != -1 && links.StarExists(o.targetStar))
            links.NameStar(o.targetStar, name_, action_ == kNameStar ? 1 : 0);
        o.targetStar = -1;
        break;
    case kNamePlanet:
        links.NamePlanetDone();
        break;
    case kStartWar:
        isQuestion_ = 0;
        // An attacker of -1 gets past this test, so a vote can also be opened without a ship.
        if (o.attackerShip != -1 && !links.ShipExists(o.attackerShip)) {
            DebugMessage("Generic dialog: the attacking ship is gone, the war question lapses.");
        } else if (yes) {
            // A ship target goes before a star; the star is used only when no target ship exists
            // any more.
            if (o.targetShip != -1 && links.ShipExists(o.targetShip))
                links.OpenWarVote(o.attackerShip, o.targetShip, -1);
            else if (o.targetStar != -1 && links.StarExists(o.targetStar))
                links.OpenWarVote(o.attackerShip, -1, o.targetStar);
        } else if (o.attackerShip != -1) {
            // A refused war stops the attacker, which would otherwise keep its destination.
            links.CancelDestination(o.attackerShip);
        }
        o.attackerShip = o.targetShip = o.targetStar = -1;
        answer_ = 0;
        break;
    case kNameShip:
        links.NameSelectedShip(name_);
        break;
    case kLeaveUP:
        links.LeaveUnitedPlanets(yes);
        break;
    case kBuildStarbase:
    case kUpgradeStarbase:
        // Refusing cancels the constructor's destination. An upgrade also needs its starbase to
        // exist still.
        if (o.constructorShip != -1 && links.ShipExists(o.constructorShip)) {
            if (!yes)
                links.CancelDestination(o.constructorShip);
            else if (action_ == kBuildStarbase)
                links.BuildStarbase(o.constructorShip);
            else if (o.starbase != -1 && links.ShipExists(o.starbase))
                links.UpgradeStarbase(o.starbase, o.constructorShip);
        }
        o.constructorShip = o.starbase = -1;
        break;
    case kModelClip:
        // Undoes what SetAction did for a model: the picture takes its place again.
        ShowControl(kKeyModel, 0);
        ShowControl(kKeyPicture, 1);
        clipName_[0] = 0;
        break;
    case kCallback:
        // The answer is passed as the second argument, 1 for Yes and 0 for No.
        if (callback_)
            callback_(callbackArgument_, yes);
        callbackArgument_ = -1;
        callback_ = nullptr;
        break;
    case kHonorAlliance:
        // Both sides must still exist. Yes joins the ally by declaring war on the enemy; No ends
        // the alliance instead.
        if (o.ally != -1 && o.enemy != -1 && links.CivilizationExists(o.ally) && links.CivilizationExists(o.enemy)) {
            if (yes)
                links.DeclareWar(o.enemy);
            else
                links.BreakAlliance(o.ally);
        }
        o.ally = o.enemy = -1;
        break;
    case kGovernment:
        // Index 0 is a valid government, so only negative values mean none.
        if (yes && o.government >= 0)
            links.SetGovernment(o.government);
        o.government = -1;
        break;
    case kDefection:
        // The star is shown whatever the answer.
        if (o.targetStar != -1 && links.StarExists(o.targetStar))
            links.ShowDefectedStar(o.targetStar);
        o.targetStar = -1;
        break;
    case kDeleteShip:
        if (yes && o.targetShip != -1 && links.ShipExists(o.targetShip))
            links.DisbandShip(o.targetShip);
        o.targetShip = -1;
        break;
    case kModuleCost:
        if (yes && o.starbase != -1 && links.ShipExists(o.starbase) && links.ShipExists(o.constructorShip))
            links.BuyStarbaseModule(o.starbase, o.module, o.constructorShip);
        break;
    case kMilitaryProject:
        // Both answers are passed on, so a refusal reaches the colony too.
        if (o.projectColony != -1)
            links.SetMilitaryProject(o.projectColony, o.projectDesign.c_str(), yes);
        o.projectColony = -1;
        o.projectDesign.clear();
        break;
    default:
        break;
    }
}
