#pragma once
// One colony's ship project as the personalities' planning sees it: the cached designs of the
// roles, the project's progress and cost, and the phrases their rules are made of (order a role's
// design, complete, pay, lease, buy, top up, head start). Payments may take the treasury below 0.
#include <cstdint>
#include <functional>

class AIP1;
class classColony;
class classGalaxy;
class classShipType;
struct ColonyFigures;

class ProjectOrder {
public:
    ProjectOrder(AIP1& civ, classGalaxy& galaxy, classColony& colony);

    // The design cached for role r, or null.
    const classShipType* Design(int32_t role) const;
    bool Has(int32_t role) const { return Design(role) != nullptr; }
    // The role's design with the role code the ship carries; nothing without a design or while
    // the star's orbit is full.
    void Order(int32_t role, int32_t code);
    // The cost of the role's design over the colony's military production + 1; 0 without one.
    int64_t Months(int32_t role) const;
    // Months the colony needs for the role's design; 0 without one.
    int64_t Turns(int32_t role) const;
    // Whether the colony last ordered the role's design (never without a design).
    bool NamesLast(int32_t role) const;

    int64_t P() const;
    int64_t C() const;
    int64_t Rem() const { return C() - P(); }
    int64_t TR() const;
    void SetP(int64_t points);
    void AddP(int64_t points) { SetP(P() + points); }
    void Complete() { SetP(C()); }
    void Pay(int64_t amount);
    void Lease(int32_t offer, int64_t base);
    // When v x rem < TR: pay w x rem and complete.
    void Buy(int32_t v, int32_t w);
    // P := P + C, then pay k x the new P.
    void TopUp(int32_t k);
    // P := trunc(C / 1.5).
    void HeadStart();

private:
    AIP1& civ_;
    classGalaxy& galaxy_;
    classColony& colony_;
};

// Runs a personality's rule list on each colony of civ that may take a new ship project (a colony
// that builds one and has defenders waits), with the colony's figures and its order.
void ForEachColonyToPlan(AIP1& civ, classGalaxy& galaxy,
                         const std::function<void(const ColonyFigures&, ProjectOrder&)>& rules);
