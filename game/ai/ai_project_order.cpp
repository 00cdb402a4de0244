/*
 * Walks an empire's colonies and hands each one that may take a new ship project to a
 * personality's rules, together with its figures and an order object. The order object keeps no
 * state of its own beyond references, so each phrase reads and writes the live colony and
 * treasury. The sequence of phrases in a rule therefore matters: a payment made after completion
 * sees the new progress.
 */
#include "game/ai/ai_project_order.h"

#include <algorithm>
#include <cstring>

#include "game/ai/ai_planning_figures.h"
#include "game/ai/computer_players.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/rules/ship_type.h"

namespace {

// The arithmetic runs in 64 bits while the setters get 32, so a result out of range stops at the
// limit instead of wrapping round.
int32_t ClampToInt32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

void ForEachColonyToPlan(AIP1& civ, classGalaxy& galaxy,
                         const std::function<void(const ColonyFigures&, ProjectOrder&)>& rules) {
    for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
        classColony* colony = galaxy.QueryColony(slot);
        if (!colony || colony->QueryOwner() != civ.QueryIndex())
            continue;
        const ColonyFigures figures = ColonyFigures::Read(*colony);
        if (figures.project && figures.hasDefenders)
            continue;
        ProjectOrder order(civ, galaxy, *colony);
        rules(figures, order);
    }
}

ProjectOrder::ProjectOrder(AIP1& civ, classGalaxy& galaxy, classColony& colony)
    : civ_(civ), galaxy_(galaxy), colony_(colony) {}

const classShipType* ProjectOrder::Design(int32_t role) const {
    // A negative id means that no design is cached, and the loop then ends before its first step.
    const int32_t id = civ_.QueryBestDesign(role);
    for (const classShipType* type = galaxy_.QueryFirstShipType(); type && id >= 0; type = type->QueryNext())
        if (type->QueryID() == id)
            return type;
    return nullptr;
}

void ProjectOrder::Order(int32_t role, int32_t code) {
    if (const classShipType* type = Design(role))
        colony_.SetMilitaryProject(type->QueryRecordName(), code);
}

int64_t ProjectOrder::Months(int32_t role) const {
    const classShipType* type = Design(role);
    // The + 1 keeps a colony without production from dividing by zero. A cost of 100 at production
    // 24 gives 100 / 25 = 4.
    return type ? int64_t(type->QueryCost()) / (int64_t(colony_.QueryMilitaryProduction()) + 1) : 0;
}

int64_t ProjectOrder::Turns(int32_t role) const {
    const classShipType* type = Design(role);
    return type ? colony_.QueryTurnsToBuild(1, type->QueryCost()) : 0;
}

bool ProjectOrder::NamesLast(int32_t role) const {
    const classShipType* type = Design(role);
    const char* last = colony_.QueryLastMilitaryProject();
    return type && last && std::strcmp(last, type->QueryRecordName()) == 0;
}

int64_t ProjectOrder::P() const {
    return colony_.QueryMilitaryProgress();
}

int64_t ProjectOrder::C() const {
    return colony_.QueryMilitaryProjectCost();
}

int64_t ProjectOrder::TR() const {
    return civ_.QueryTreasury();
}

void ProjectOrder::SetP(int64_t points) {
    colony_.SetMilitaryProgress(ClampToInt32(points));
}

void ProjectOrder::Pay(int64_t amount) {
    civ_.SetTreasury(ClampToInt32(TR() - amount));
}

void ProjectOrder::Lease(int32_t offer, int64_t base) {
    civ_.TakeLease(offer, ClampToInt32(base));
}

void ProjectOrder::Buy(int32_t v, int32_t w) {
    // v sets how rich the empire must be and w what it pays. With cost 100, progress 40, treasury
    // 300 and Buy(4, 2), 4 x 60 = 240 is below 300, so 120 is paid. Paying comes first because
    // Rem() is 0 once the project is complete.
    if (v * Rem() < TR()) {
        Pay(w * Rem());
        Complete();
    }
}

void ProjectOrder::TopUp(int32_t k) {
    AddP(C());
    Pay(k * P());
}

void ProjectOrder::HeadStart() {
    // Sets the progress rather than adding to it: a cost of 100 gives 66, whatever was there
    // before.
    SetP(int64_t(float(C()) / 1.5f));
}
