/*
 * Checks which arrivals at a resource block the ship, build a starbase, drop the destination or
 * tell the player something. A table of cases runs through ArriveAtResource with a fresh map for
 * each, and a separate test covers the cancelled marker. Messages are caught by a recording dialog
 * and questions are counted through the starbase hook. Both go through global registrations, so
 * they are set up again or undone around the checks.
 */
#include "game/map/resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/starbase_test_fixture.h"

namespace {

// Records message texts in place of a real dialog. The cases read them straight after the arrival
// without draining a queue, so a message has to come through at once.
class ShownMessages : public EventMessageDialog {
public:
    ShownMessages() {
        SetInterfaceThread();
        SetEventMessageDialog(this);
    }
    // Unregisters itself, so the global dialog pointer does not outlive this object.
    ~ShownMessages() override { SetEventMessageDialog(nullptr); }
    int IsModalWindowOpen() override { return 0; }
    void ShowMessage(const EventMessage& message) override { texts.push_back(message.text); }
    void PlaySound(const char*) override {}
    void CentreMapOn(int32_t, int32_t) override {}
    void SetUserValue(int32_t) override {}

    std::vector<std::string> texts;
};

class ResourceTest : public map_test::StarbaseFixture {
protected:
    // Members are built before this body runs, so shown_ is already registered when leftover
    // messages drain; the cases clear its texts before they use them.
    ResourceTest() { QueryEventMessages().Drain(); }

    ShownMessages shown_;
};

// At namespace scope, so that the hook's lambda can count without a capture.
int g_asked = 0;

// The first fields set up the ship, and the last four are the results expected after one arrival.
struct ArrivalCase {
    const char* what;
    bool constructor;
    int32_t owner, mode;
    bool markerOnResource, autoPilot, askFirst;
    bool blocked, built, destinationKept, told;
};

TEST_F(ResourceTest, ShipsReachingAResourceHarvestItOrStopBeforeIt) {
    using S = classStarship;
    // In the first row the marker is on the resource at a step's start, so the warship is blocked,
    // loses its destination and, with owner 0, the player is told. Planning only blocks.
    const ArrivalCase cases[] = {
        {"warship at a step's start, aimed at it", false, 0, S::kProbeAnimationStart, true, false, false, true, false, false, true},
        {"warship planning through it", false, 0, S::kProbePlanning, true, false, false, true, false, true, false},
        {"warship in a quick move", false, 0, S::kProbeQuickMove, true, false, false, true, false, true, false},
        {"warship teleporting onto it", false, 0, S::kProbeTeleport, true, false, false, true, false, false, false},
        {"constructor ending its step there", true, 0, S::kProbeAnimationEnd, false, false, false, false, true, false, false},
        {"constructor asked first", true, 0, S::kProbeAnimationEnd, false, false, true, false, false, true, false},
        {"constructor aimed at it, starting a step", true, 0, S::kProbeAnimationStart, true, false, false, false, false, true, false},
        {"constructor passing on auto-pilot", true, 0, S::kProbePlanning, false, true, false, true, false, true, false},
        {"computer constructor passing", true, 3, S::kProbePlanning, false, false, false, true, false, true, false},
        {"constructor in a quick move on auto-pilot elsewhere", true, 0, S::kProbeQuickMove, false, true, false, false, false, true, false},
        {"constructor in a quick move, steered", true, 0, S::kProbeQuickMove, false, false, false, false, true, false, false},
        {"constructor teleporting past it", true, 0, S::kProbeTeleport, false, false, false, false, false, true, false},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.what);
        StarbaseHooks hooks;
        g_asked = 0;
        if (c.askFirst)
            hooks.askHarvestResource = [](classStarship*) { return ++g_asked; };
        // Set for each case, so a question hook from an earlier case does not linger. The hook
        // returns 1 on its first call, which Harvest takes as asked, and no starbase is built.
        SetStarbaseHooks(hooks);
        shown_.texts.clear();
        classResource* resource = ResourceAt(6, 5, 0);
        classStarship* ship = c.constructor ? Constructor(5, 5, c.owner) : ShipAt(5, 5, c.owner);
        auto* marker = new OVObject;
        ship->SetDestinationMarker(marker);
        // The position is in pixels: column 6 gives 384, on the resource, and column 9 gives 576,
        // three squares past it.
        marker->PlaceAtSquareCentre((c.markerOnResource ? 6 : 9) * 64, 5 * 64, 0);
        ship->SetAutoPilot(c.autoPilot ? 1 : 0);
        ship->SetProbeMode(c.mode);
        ship->SetEncounterFlags(0);

        ship->ArriveAtResource(resource);
        EXPECT_EQ((ship->QueryEncounterFlags() & classStarship::kEncounterBlocked) != 0, c.blocked);
        EXPECT_EQ(ship->IsStarbase() != 0, c.built);
        EXPECT_EQ(ship->IsMarkerOnMap() != 0, c.destinationKept);
        EXPECT_EQ(!shown_.texts.empty(), c.told);
        EXPECT_EQ(g_asked, c.askFirst ? 1 : 0);
        if (c.built) {
            EXPECT_EQ(ship->QueryStarbase()->QueryResource(), resource);
        }
        if (c.told) {
            EXPECT_EQ(shown_.texts[0], QueryGameText("Dialog", "ResourceBlocked"));
        }
        // Clears away this case's objects, so the next case can use squares (5, 5) and (6, 5)
        // again.
        map_.FillMap(nullptr, 0);
        map_.NewMap(24, 24);
    }
}

// A cancelled destination marker waits at pixel (-1, -1): a constructor on auto-pilot passing a
// resource on square (0, 0) is not taken as aimed at it.
TEST_F(ResourceTest, ACancelledMarkerIsNotAimedAtTheFirstSquare) {
    // With no question hook Harvest would build at once, so a marker wrongly matched would show up
    // as a starbase.
    SetStarbaseHooks(StarbaseHooks{});
    classResource* resource = ResourceAt(0, 0, 0);
    classStarship* ship = Constructor(1, 0, 0);
    auto* marker = new OVObject;
    ship->SetDestinationMarker(marker);
    // Integer division cuts towards zero, so -1 / 64 is 0 and a plain square comparison would
    // match.
    marker->SetPosition(-1.0f, -1.0f, 0.0f);
    ship->SetAutoPilot(1);
    ship->SetProbeMode(classStarship::kProbeQuickMove);
    ship->SetEncounterFlags(0);
    ship->ArriveAtResource(resource);
    EXPECT_FALSE(ship->IsStarbase()) << "it goes on as a constructor on auto-pilot elsewhere does";
}

} // namespace
