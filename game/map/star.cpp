/*
 * Keeps one star's slot tables of planets, colonies and orbiting ships, and derives its
 * population, approval, defence, influence, loyalty and icons from them. Planets and colonies are
 * held as galaxy slot numbers and looked up in the current galaxy on each use, so sums skip a slot
 * that is empty or finds no colony. Ships in orbit are held as pointers, and most of what the star
 * asks or tells them passes through a replaceable links object, as do window refreshes. The
 * orbit's strength is a stored count that entering, leaving and restoring renew; the shield icon
 * and the list name read that count, not the ships.
 */
#include "game/map/star.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/text_formatter.h"
#include "engine/render/gfx_manager.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_words.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/roman_numeral.h"
#include "game/map/star_links.h"
#include "game/map/starship.h"

namespace {

constexpr uint32_t kIconFlags = 34;
constexpr uint32_t kLogoFlags = 2;
constexpr uint32_t kFirstSpriteFlag = GfxManager::kSpriteBoxHit;
constexpr uint32_t kStarRequestFlags = 0x50001 | GfxManager::kCallback;
// Colony improvement statistics the star reads.
constexpr int32_t kStatInfluence = 3;
constexpr int32_t kStatDefense = 4;
constexpr int32_t kStatLoyalty = 8;
// The owner's influence ability and the law that raises a planet's influence by half.
constexpr int32_t kAbilityInfluence = 9;
constexpr int32_t kLawInfluence = 21;
// Civilizations above this index (minor races, pirates, monsters) are far harder to sway.
constexpr int32_t kLastEmpireIndex = 6;
constexpr int32_t kMinorLoyaltyFactor = 505;

// The default links objects stand in until others are set, so callers always get a usable
// reference and need no null test.
StarShipLinks g_noShipLinks;
StarShipLinks* g_shipLinks = &g_noShipLinks;
StarViewLinks g_noViewLinks;
StarViewLinks* g_viewLinks = &g_noViewLinks;
GfxDrawCallback g_starLabel = nullptr;

} // namespace

// Only the pointer is kept: the links object stays the caller's and must outlive its use here.
// Null puts the default back.
void SetStarShipLinks(StarShipLinks* links) {
    g_shipLinks = links ? links : &g_noShipLinks;
}

StarShipLinks& QueryStarShipLinks() {
    return *g_shipLinks;
}

void SetStarViewLinks(StarViewLinks* links) {
    g_viewLinks = links ? links : &g_noViewLinks;
}

StarViewLinks& QueryStarViewLinks() {
    return *g_viewLinks;
}

// Both slot tables start at -1 because 0 is a valid galaxy slot; the header gives these arrays no
// initial value.
classStar::classStar() {
    SetKind(map_kind::kStar);
    SetRadius(31.0f);
    for (int32_t i = 0; i < kPlanetSlots; ++i)
        colonySlots_[i] = planetSlots_[i] = -1;
}

classStar::~classStar() = default;

// ---- planets and colonies

int32_t classStar::AddPlanet(int32_t planetSlot) {
    if (planetCount_ >= kPlanetSlots)
        return -1;
    planetSlots_[planetCount_] = planetSlot;
    return planetCount_++;
}

int32_t classStar::QueryPlanetSlot(int32_t slot) const {
    return slot >= 0 && slot < kPlanetSlots ? planetSlots_[slot] : -1;
}

int32_t classStar::QueryColonySlot(int32_t slot) const {
    return slot >= 0 && slot < kPlanetSlots ? colonySlots_[slot] : -1;
}

void classStar::SetColonySlot(int32_t slot, int32_t planetSlot) {
    if (slot >= 0 && slot < kPlanetSlots)
        colonySlots_[slot] = planetSlot;
}

// A negative number finds nothing; without that test -1 would match the first empty slot.
int32_t classStar::FindPlanetSlot(int32_t planetSlot) const {
    for (int32_t i = 0; i < kPlanetSlots; ++i)
        if (planetSlot >= 0 && planetSlots_[i] == planetSlot)
            return i;
    return -1;
}

classPlanet* classStar::QueryPlanet(int32_t slot) const {
    const classGalaxy* galaxy = QueryGalaxy();
    const int32_t index = QueryPlanetSlot(slot);
    return galaxy && index >= 0 ? galaxy->QueryPlanet(index) : nullptr;
}

// Colonies are filed under the galaxy slot of their planet, so the number in the colony table
// serves to look up either one. Null without a galaxy or for an empty slot.
classColony* classStar::QueryColony(int32_t slot) const {
    const classGalaxy* galaxy = QueryGalaxy();
    const int32_t index = QueryColonySlot(slot);
    return galaxy && index >= 0 ? galaxy->QueryColony(index) : nullptr;
}

// The first filled slot decides: when the galaxy has nothing for it, later slots are not tried.
classPlanet* classStar::QueryFirstColonizedPlanet() const {
    const classGalaxy* galaxy = QueryGalaxy();
    for (int32_t slot : colonySlots_)
        if (slot >= 0)
            return galaxy ? galaxy->QueryPlanet(slot) : nullptr;
    return nullptr;
}

classColony* classStar::QueryFirstColony() const {
    const classGalaxy* galaxy = QueryGalaxy();
    for (int32_t slot : colonySlots_)
        if (slot >= 0)
            return galaxy ? galaxy->QueryColony(slot) : nullptr;
    return nullptr;
}

int32_t classStar::QueryNumColonies() const {
    int32_t n = 0;
    for (int32_t slot : colonySlots_)
        if (slot >= 0)
            ++n;
    return n;
}

uint32_t classStar::QueryPopulation() const {
    uint32_t total = 0;
    for (int32_t i = 0; i < kPlanetSlots; ++i)
        if (const classColony* colony = QueryColony(i))
            total += colony->QueryPopulation();
    return total;
}

// The mean is not weighted by population and drops the fraction: approvals of 50 and 75 give 62,
// whatever the colonies' sizes.
int32_t classStar::QueryApproval() const {
    int32_t sum = 0, n = 0;
    for (int32_t i = 0; i < kPlanetSlots; ++i)
        if (const classColony* colony = QueryColony(i)) {
            sum += colony->QueryApproval();
            ++n;
        }
    return n ? sum / n : 0;
}

// The given percentage of those who do not approve. With a population of 1000, approval 40 and
// percent 50, 600 are unhappy and the result is 300. The 64-bit population keeps the products from
// overflowing 32 bits.
int32_t classStar::CalcUnhappyCitizens(int32_t percent) const {
    const int64_t population = QueryPopulation();
    return int32_t(percent * (population * (100 - QueryApproval()) / 100) / 100);
}

int32_t classStar::SumColonyDefenseBonus() const {
    int32_t sum = 0;
    for (int32_t i = 0; i < kPlanetSlots; ++i)
        if (const classColony* colony = QueryColony(i))
            sum += colony->SumImprovementStat(kStatDefense);
    return sum;
}

int32_t classStar::SumColonyValue() const {
    int32_t sum = 0;
    for (int32_t i = 0; i < kPlanetSlots; ++i)
        if (const classColony* colony = QueryColony(i))
            sum += colony->QueryRankValue();
    return sum;
}

// Taking 100 from colonies of 300 and 100 makes the share 0.25 and leaves 225 and 75. Fractions
// are cut off, so slightly more than the amount can go.
void classStar::RemovePopulation(uint32_t amount) {
    const uint32_t total = QueryPopulation();
    if (total == 0)
        return;
    const float share = float(amount) / float(total);
    for (int32_t i = 0; i < kPlanetSlots; ++i)
        if (classColony* colony = QueryColony(i)) {
            const float p = float(colony->QueryPopulation());
            // An amount above the total makes the share exceed 1 and this value negative; it must
            // be caught before the conversion to unsigned.
            const float left = p - p * share;
            colony->SetPopulation(left > 0.0f ? uint32_t(left) : 0);
        }
}

// With an amount of 11 and three colonies, each gets 3 and the remainder of 2 goes one by one to
// the first two: 4, 4 and 3. With reset, each colony is emptied just before it receives its part,
// so the old population is lost.
void classStar::AddPopulation(uint32_t amount, int reset) {
    const int32_t colonies = QueryNumColonies();
    if (colonies == 0)
        return;
    // Every one arrives: the first colonies take what does not divide evenly.
    uint32_t left = amount % uint32_t(colonies);
    for (int32_t i = 0; i < kPlanetSlots; ++i)
        if (classColony* colony = QueryColony(i)) {
            if (reset)
                colony->SetPopulation(0);
            colony->SetPopulation(colony->QueryPopulation() + amount / uint32_t(colonies) + (left > 0 ? 1 : 0));
            left -= left > 0 ? 1 : 0;
        }
    QueryStarViewLinks().RefreshStarWindows(this);
}

// ---- orbit

classStarship* classStar::QueryOrbitingShip(int32_t slot) const {
    return slot >= 0 && slot < kOrbitSlots ? orbit_[slot] : nullptr;
}

int32_t classStar::QueryNumFreeOrbitSlots() const {
    int32_t n = 0;
    for (const classStarship* ship : orbit_)
        if (!ship)
            ++n;
    return n;
}

// Ships without hit points may still occupy a slot; they do not count here, nor in the defender
// and strength queries below.
int classStar::HasOrbitingShipWithAbility(uint32_t mask) const {
    StarShipLinks& ships = QueryStarShipLinks();
    for (const classStarship* ship : orbit_)
        if (ship && ships.QueryHitPoints(ship) > 0 && ships.HasAbility(ship, mask))
            return 1;
    return 0;
}

classStarship* classStar::QueryStrongestDefender() const {
    StarShipLinks& ships = QueryStarShipLinks();
    classStarship* best = nullptr;
    float bestAttack = 0.0f;
    for (classStarship* ship : orbit_)
        if (ship && ships.QueryHitPoints(ship) > 0) {
            const float attack = ships.QueryAttack(ship);
            // The first living ship is taken even with an attack of 0. On equal attacks the lower
            // slot wins, because only a greater one replaces it.
            if (!best || attack > bestAttack) {
                best = ship;
                bestAttack = attack;
            }
        }
    return best;
}

// The sum is cut to a whole number after each ship, not once at the end: two ships of defence 3
// and attack 5 add 5.5 each, giving 5 and then 10. Storing it is what updates HasDefenders.
int32_t classStar::CalcDefenseStrength() {
    StarShipLinks& ships = QueryStarShipLinks();
    int32_t sum = 0;
    for (const classStarship* ship : orbit_)
        if (ship && ships.QueryHitPoints(ship) > 0)
            sum = int32_t(float(sum) + ships.QueryDefense(ship) + ships.QueryAttack(ship) / 2.0f);
    defenseStrength_ = sum;
    return sum;
}

// The ship takes the first free slot and its fleet mates the following ones, from the back of the
// list.
int classStar::EnterOrbit(classStarship* ship) {
    if (!ship)
        return 1;
    for (const classStarship* inOrbit : orbit_)
        if (inOrbit == ship)
            return 1;
    StarShipLinks& ships = QueryStarShipLinks();
    std::vector<classStarship*> mates = ships.QueryFleetMates(ship);
    classStarship* current = ship;
    for (int32_t slot = 0; slot < kOrbitSlots; ++slot) {
        if (orbit_[slot])
            continue;
        orbit_[slot] = current;
        ships.EnterOrbit(current, this, slot);
        // The list is empty once the ship just placed was the last, so a fleet that exactly fills
        // the orbit still succeeds.
        if (mates.empty()) {
            if (ships.IsSelected(ship))
                QueryStarViewLinks().ShipSelectionChanged(ship);
            QueryStarViewLinks().RefreshStarWindows(this);
            ships.CancelFleetDestination(ship);
            CalcDefenseStrength();
            return 0;
        }
        current = mates.back();
        mates.pop_back();
    }
    // Slots ran out with at least one ship unplaced. Those already placed stay in orbit, so the
    // destination is cancelled and the strength recounted here too.
    ships.CancelFleetDestination(ship);
    CalcDefenseStrength();
    return 1;
}

// Meant for one ship at a known slot: it brings no fleet mates, cancels no destination and
// refreshes no window. Repeating it for the ship already in that slot is allowed.
int classStar::RestoreOrbit(classStarship* ship, int32_t slot) {
    if (!ship || slot < 0 || slot >= kOrbitSlots || (orbit_[slot] && orbit_[slot] != ship))
        return 0;
    orbit_[slot] = ship;
    ship->SetOrbitStar(this, slot);
    CalcDefenseStrength();
    return 1;
}

// The slot is cleared and the strength recounted before the ship is told, so whatever reacts to
// the departure sees the new orbit. A ship that was not in orbit gets no such notice, but the
// recount and the release of waiting ships still happen.
int classStar::LeaveOrbit(classStarship* ship) {
    if (!ship)
        return 0;
    int found = 0;
    for (classStarship*& inOrbit : orbit_)
        if (inOrbit == ship) {
            inOrbit = nullptr;
            found = 1;
        }
    CalcDefenseStrength();
    if (found)
        QueryStarShipLinks().LeaveOrbit(ship, this);
    if (owner_ == 0)
        QueryStarViewLinks().RefreshStarWindows(this);
    // This comes last because a waiting ship needs the slot that was just freed.
    ReleaseWaitingShips();
    return 0;
}

void classStar::ReleaseWaitingShips() {
    for (int32_t i = 0; i < kPlanetSlots; ++i) {
        // The colony puts its waiting ship into orbit and sets up its next project.
        classColony* colony = QueryColony(i);
        // The free slots are counted again for each colony, since the ship placed for the previous
        // one may have taken the last.
        if (colony && colony->QueryPendingShip() && QueryNumFreeOrbitSlots() > 0)
            colony->PlacePendingShip();
    }
}

// ---- owner, name and icons

void classStar::SetOwner(int32_t civilization) {
    owner_ = civilization;
    ReleaseSprite(kSlotLogo);
    ReleaseSprite(kSlotShield);
    if (civilization == -1)
        return;
    // Sixteen bytes hold the four letters, the longest 32-bit number with its sign (11 characters)
    // and the terminator. Civilization 3 gives "Logo03".
    char logo[16];
    std::snprintf(logo, sizeof(logo), "Logo%02d", int(civilization));
    SetSprite(logo, kSlotLogo);
    // A non-zero result or a missing sprite means this civilization has no usable logo, and the
    // common one is shown instead.
    if (PlayAnimation("Star", kLogoFlags, kSlotLogo) != 0 || !QuerySprite(kSlotLogo)) {
        SetSprite("LogoUnknown", kSlotLogo);
        PlayAnimation("Star", kLogoFlags, kSlotLogo);
    }
    ShowShieldIcon(HasDefenders());
}

// Numerals follow the star slot, counted from 1, so the planet in slot 2 becomes "<name> III".
// Planets added later keep their names until the star is named again.
void classStar::SetName(const char* name) {
    OVObject::SetName(name);
    for (int32_t i = 0; i < planetCount_; ++i)
        if (classPlanet* planet = QueryPlanet(i)) {
            char numeral[16], planetName[classPlanet::kNameSize];
            FormatRomanNumeral(numeral, sizeof(numeral), i + 1);
            FormatText(planetName, sizeof(planetName), "%s %s", {QueryName(), numeral});
            planet->SetName(planetName);
        }
}

// The marked name is built in a buffer inside the star: the pointer lasts as long as the star, but
// the next such call rewrites the text.
const char* classStar::QueryListName() {
    if (owner_ == -1 || HasDefenders())
        return QueryName();
    std::snprintf(listName_, sizeof(listName_), "%.31s*", QueryName());
    return listName_;
}

void classStar::SetIcon(int32_t slot, const char* frame) {
    SetSprite("Icons", slot);
    PlayAnimation(frame, kIconFlags, slot);
}

// 0 removes the icon and 1 shows it; other modes leave it unchanged.
void classStar::ShowShieldIcon(int mode) {
    if (mode == 0)
        ReleaseSprite(kSlotShield);
    else if (mode == 1)
        SetIcon(kSlotShield, "Shield");
}

// The flags are cleared first, so a capital that was lost disappears at the next update.
// Improvements are recognised by their exact name, so renaming one of these three in the game data
// would leave its flag at 0.
void classStar::UpdateCapitalFlags() {
    economicCapital_ = manufacturingCapital_ = technologicalCapital_ = 0;
    const classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    for (int32_t id = 0; id < kColonyImprovementSlots; ++id) {
        const classImprovementType* type = galaxy->QueryImprovement(id);
        const char* name = type ? type->QueryName() : nullptr;
        if (!name)
            continue;
        int* flag = std::strcmp(name, "Economic Capital") == 0        ? &economicCapital_
                    : std::strcmp(name, "Manufacturing Capital") == 0 ? &manufacturingCapital_
                    : std::strcmp(name, "Technological Capital") == 0 ? &technologicalCapital_
                                                                      : nullptr;
        if (!flag)
            continue;
        for (int32_t i = 0; i < kPlanetSlots; ++i)
            if (const classColony* colony = QueryColony(i); colony && colony->HasImprovement(id))
                *flag = 1;
    }
}

// Does nothing for a star without a known owner: icons already shown stay until HideIcons removes
// them.
void classStar::UpdateIcons() {
    const classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* owner = galaxy ? galaxy->FindCivilization(owner_) : nullptr;
    if (!owner)
        return;
    // Revolt takes precedence over low approval, and 30 is already enough to clear the icon. A
    // star without colonies has approval 0 and so shows "Unhappy".
    if (revolt_)
        SetIcon(kSlotMood, "Revolt");
    else if (QueryApproval() < 30)
        SetIcon(kSlotMood, "Unhappy");
    else
        ReleaseSprite(kSlotMood);

    const classPlanet* home = owner->QueryHomePlanet();
    // The star's own index is one higher than the star index its planets store, hence the + 1.
    homeworld_ = home && QueryIndex() == home->QueryStarIndex() + 1 ? 1 : 0;
    // Must run before the table below, which copies the flags.
    UpdateCapitalFlags();
    const struct {
        int flag;
        int32_t slot;
        const char* frame;
    } icons[] = {{homeworld_, kSlotHomeworld, "Homeworld"},
                 {economicCapital_, kSlotEconomic, "Econ"},
                 {manufacturingCapital_, kSlotManufacturing, "Prod"},
                 {technologicalCapital_, kSlotTechnological, "Tech"}};
    for (const auto& icon : icons)
        if (icon.flag)
            SetIcon(icon.slot, icon.frame);
        else
            ReleaseSprite(icon.slot);
}

// The picture, logo and shield stay.
void classStar::HideIcons() {
    for (int32_t slot : {kSlotMood, kSlotHomeworld, kSlotEconomic, kSlotManufacturing, kSlotTechnological})
        ReleaseSprite(slot);
}

// ---- territory

int32_t classStar::CalcInfluence() const {
    uint32_t v = uint32_t(influenceBase_);
    if (owner_ == -1)
        return influenceBase_;
    v = uint32_t(std::sqrt(double(QueryPopulation() / 1000 + 1)) + double(int32_t(v)));
    const classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* owner = galaxy ? galaxy->FindCivilization(owner_) : nullptr;
    int32_t ability = owner ? owner->QueryAbility(kAbilityInfluence) : 0;
    if (ability < 0)
        ability = 0;
    int32_t stat = 0;
    for (int32_t i = 0; i < kPlanetSlots; ++i)
        if (const classColony* colony = QueryColony(i))
            stat += colony->SumImprovementStat(kStatInfluence);
    // Improvements that take more than the whole influence leave none, rather than a factor
    // that wraps round to a huge one.
    v = v * uint32_t(std::max(0, ability + stat + 100)) / 100;
    if (galaxy) {
        const UPResolution* law = galaxy->QueryLaw(kLawInfluence);
        if (law && law->inForce)
            for (int32_t slot : colonySlots_)
                if (slot >= 0 && slot == law->parameter) {
                    v += v / 2;
                    break;
                }
        if (galaxy->QueryGameSetting(kEventXenophilia) == 1)
            v <<= 1;
        if (galaxy->QueryGameSetting(kEventXenophobia) == 1)
            v >>= 1;
    }
    return int32_t(v);
}

// Not const, because it recounts and stores the orbit's strength on the way.
int32_t classStar::CalcLoyalty() {
    if (owner_ == -1)
        return 0;
    double r = 0.0;
    int32_t d = 0;
    for (int32_t i = 0; i < kPlanetSlots; ++i) {
        const classColony* colony = QueryColony(i);
        if (!colony)
            continue;
        const int32_t approval = colony->QueryApproval();
        // The running total is cut to a whole number and carried from colony to colony, so a later
        // colony's bonus and doubling also act on what earlier ones gave, and slot order matters.
        // A first colony with approval 50 and population 1000 gives 39; a loyalty statistic of 20
        // adds 7, making 46.
        r = double(uint32_t(r + approval * std::pow(double(colony->QueryPopulation()), 0.3) / 10.0));
        const uint32_t ri = uint32_t(r);
        r = double(ri + ri * uint32_t(colony->SumImprovementStat(kStatLoyalty)) / 100);
        // Assigned, not added: the orbit counts once however many colonies there are, and not at
        // all without one.
        d = CalcDefenseStrength() / 2;
        if (approval > 90)
            r *= 2.0;
    }
    int32_t result = loyaltyBase_ + int32_t(r) + d;
    if (owner_ > kLastEmpireIndex)
        result *= kMinorLoyaltyFactor;
    return result;
}

int32_t classStar::QueryCivilizationMark(int32_t civilization) const {
    return civilization >= 0 && civilization < kCivilizationMarks ? civilizationMarks_[civilization] : 0;
}

void classStar::SetCivilizationMark(int32_t civilization, int32_t value) {
    if (civilization >= 0 && civilization < kCivilizationMarks)
        civilizationMarks_[civilization] = value;
}

// ---- drawing

uint32_t classStar::SubmitSprites(GfxManager* gfx) {
    uint32_t depth = uint32_t(int32_t(QueryZ()));
    uint16_t books[4], frames[4];
    uint32_t flags[4] = {};
    int n = 0;
    bool first = true;
    auto reset = [&] {
        for (int i = 0; i < 4; ++i) {
            books[i] = frames[i] = kNoFrame;
            flags[i] = 0;
        }
        n = 0;
    };
    reset();
    // The owner's emblem lies under the star's own picture; the icons come on top of both.
    for (int32_t i = 0; i < kSpriteSlots; ++i) {
        // Swaps the first two slots so that the logo is submitted before the picture; the rest
        // keep their order.
        const int32_t slot = i == 0 ? kSlotLogo : i == 1 ? kSlotPicture : i;
        const uint16_t book = QuerySpriteBook(slot), frame = QuerySpriteFrameSlot(slot);
        if (book != kNoFrame && frame != kNoFrame) {
            books[n] = book;
            frames[n] = frame;
            // Only the star's first visible sprite carries this flag, even when the sprites spread
            // over several requests.
            flags[n] = first ? kFirstSpriteFlag : 0;
            first = false;
            ++n;
        }
        // A request goes out when four sprites are gathered, or at the last slot with whatever is
        // left. A star with nothing to show sends none and returns its own depth.
        if (n == 4 || (i == kSpriteSlots - 1 && n > 0)) {
            // Without a graphics manager nothing is drawn, but the depth still advances as if it
            // were. Only owned stars get the label callback.
            if (gfx)
                gfx->AddDrawRequest(depth, int32_t(QueryX()), int32_t(QueryY()), books, frames, kStarRequestFlags, this,
                                    0, 0, 0, nullptr, owner_ != -1 ? QueryStarLabelCallback() : nullptr, flags);
            ++depth;
            reset();
        }
    }
    return depth;
}

void SetStarLabelCallback(GfxDrawCallback callback) {
    g_starLabel = callback;
}

GfxDrawCallback QueryStarLabelCallback() {
    return g_starLabel;
}
