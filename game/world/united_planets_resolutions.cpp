// What a passed resolution does: the law slot of the issue's kind, and for some kinds an act on the
// members at once (a colony founded, wars ended, routes cut, governments set, technologies shared,
// dues taken). The slot's value is what the rules that read the law take.
#include <algorithm>
#include <vector>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/trade_route.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/star.h"
#include "game/rules/up_issue_type.h"
#include "game/world/united_planets_council.h"

namespace {

// Upper bound of the tech ids compared before and after learning; KnownTechs ignores an id of 200
// or more.
constexpr int32_t kMostTechSlots = 200;
// The last answer value that still works as a limit for kind 22: 50 is handed on as 50, while 51
// is handed on as 0, which means no limit.
constexpr int32_t kLearnWithoutLimitAbove = 50;
constexpr int32_t kLowAlignment = 33;
constexpr int32_t kMostGovernment = 4;
// An exclusive bound: an allowance of 8 raised by 2 would reach 10 and is refused, so a resolution
// can bring it to 9 at most.
constexpr int32_t kMostRouteAllowance = 10;
constexpr int32_t kDuesPerLawPoint = 20;
constexpr int32_t kColonyQualityFrom = 16;
constexpr uint32_t kColonyQualitySpread = 4;
// The relation a war ended by the council leaves.
constexpr int32_t kRelationPeaceAfterWar = 4;
constexpr const char* kTechNewsPicture = "gfx/Message_RobotNeutral.pcx";

// Takes a snapshot indexed by tech id, so two calls can be compared with != to see whether
// anything was learnt in between. An id without a tech counts as unknown, and HasTech isn't asked
// about it.
std::vector<bool> KnownTechs(const classGalaxy& galaxy, const classCivilization& c) {
    std::vector<bool> known(kMostTechSlots, false);
    for (int32_t id = 0; id < kMostTechSlots; ++id)
        known[size_t(id)] = galaxy.QueryTech(id) && c.HasTech(id);
    return known;
}

// An unowned planet without a colony, still free for the council's colony.
bool IsStillFree(const classGalaxy& galaxy, const classPlanet* planet) {
    if (!planet)
        return false;
    const classStar* star = QueryPlanetStar(galaxy, planet);
    const classColony* colony = galaxy.QueryColony(planet->QueryIndex());
    // The whole star must be unowned: an empty planet beside another empire's colony does not
    // qualify once that empire owns the star.
    return star && star->QueryOwner() == -1 && !colony;
}

} // namespace

// Works on the option in leading_, so the verdict must be settled first. The switch changes the
// law slot and the empires, then the expiry year is derived from the slot, and the outcome text is
// written last because it reads both.
void UnitedPlanetsCouncil::ApplyResolution(classGalaxy& galaxy, const RandomDraw& draw) {
    if (!issue_)
        return;
    const uint32_t kind = issue_->kind;
    UPResolution* law = kind >= 1 ? galaxy.QueryLaw(int32_t(kind)) : nullptr;
    const Option& winner = QueryOption(leading_);
    std::string effect;
    if (!law) {
        RecordOutcome(galaxy, "no law of this kind");
        return;
    }
    const uint32_t w = winner.value;
    const int32_t value01 = int32_t(issue_->values[0]), value02 = int32_t(issue_->values[1]);
    // Neither helper touches the expiry year; that is set once after the switch, from the inForce
    // left here.
    auto on = [law](int32_t value) {
        law->inForce = 1;
        law->parameter = value;
    };
    auto off = [law] {
        law->inForce = 0;
        law->parameter = 0;
    };
    std::vector<classCivilization*> members;
    for (int slot = 0; slot < kSlots; ++slot)
        if (classCivilization* c = galaxy.FindCivilization(QueryMember(slot)); IsLivingCivilization(c))
            members.push_back(c);
    // The answer names a member for the kinds that offer the members.
    classCivilization* chosen = w < uint32_t(kSlots) ? galaxy.FindCivilization(int32_t(w)) : nullptr;
    // From here on a non-null chosen means a living empire and w below kSlots, so the cases can
    // use w as an index without another check.
    if (!IsLivingCivilization(chosen))
        chosen = nullptr;
    switch (kind) {
    case 1:
        // With an allowance of 1 and a first value of 2 the sum is 3, which becomes both the
        // galaxy's allowance and the law's parameter. On refusal the slot's inForce and parameter
        // are left as they were.
        if (w == 1 && galaxy.QueryTradeRouteAllowance() + value01 < kMostRouteAllowance) {
            galaxy.SetTradeRouteAllowance(galaxy.QueryTradeRouteAllowance() + value01);
            on(galaxy.QueryTradeRouteAllowance());
        } else {
            effect = "the route allowance stays";
        }
        break;
    case 2:
    case 15:
    case 17:
    case 25:
    case 27:
        // A plain yes-or-no law: only the value 1 puts it in force, and the parameter is not
        // written.
        law->inForce = w == 1 ? 1 : 0;
        break;
    case 3:
    case 4:
    case 5:
    case 7:
    case 16:
    case 19:
    case 28:
    case 29:
    case 30:
        if (w == 0)
            off();
        else
            on(int32_t(w));
        break;
    case 6:
        if (chosen) {
            on(value01);
            law->empireFlag[w] = 1;
        }
        break;
    case 8:
        if (chosen && value01 >= 0 && value01 < kCivAbilityCount) {
            chosen->SetBaseAbility(value01, chosen->QueryAbility(value01) + value02);
            chosen->RecalcAbility(value01);
            effect = std::string(chosen->QueryName()) + " gains ability " + std::to_string(value01);
        }
        break;
    case 11:
        // The planet's quality is raised only now that the colony is decided.
        if (classPlanet* planet = QueryPlanet(galaxy); chosen && IsStillFree(galaxy, planet)) {
            // The unsigned remainder keeps the result within 16 to 19 even for a negative draw; a
            // draw of 3 gives 19.
            planet->SetQuality(kColonyQualityFrom + int32_t(uint32_t(draw()) % kColonyQualitySpread));
            FoundColony(galaxy, planet, int32_t(w), 0);
            if (classStar* star = QueryPlanetStar(galaxy, planet); star && w == 0)
                star->RevealArea(0);
            effect =
                std::string(chosen->QueryName()) + " founds a colony on planet " + std::to_string(planet->QueryIndex());
        } else {
            effect = "no colony is founded";
        }
        break;
    case 12:
        if (w == 1) {
            for (classCivilization* m : members)
                for (int32_t c = 0; c < kSlots; ++c)
                    // Only the member's own side changes: the council decides for its members.
                    if (m->QueryRelation(c) == kRelationWar)
                        m->SetRelation(c, kRelationPeaceAfterWar);
        }
        break;
    case 13:
    case 20:
    case 21:
        // An empire with no planet to pick leaves the law slot unwritten, and only the outcome
        // text tells of it.
        if (const classPlanet* planet = chosen ? chosen->PickRandomPlanet() : nullptr)
            on(planet->QueryIndex());
        else
            effect = "no colony to name";
        break;
    case 14:
        if (w == 0) {
            off();
            // Leaves only the switch, so the expiry year is still cleared and the outcome still
            // recorded.
            break;
        }
        on(int32_t(w));
        for (classCivilization* m : members) {
            // Only members with alignment below 33 are held to the cap. With w = 1, an empire at
            // 20 keeps slot 0 and loses the running routes from slot 1 up, while one at 50 keeps
            // them all.
            if (m->QueryAlignment() >= kLowAlignment)
                continue;
            for (uint32_t slot = w; slot < uint32_t(kCivTradeRoutes); ++slot)
                if (classTradeRoute* route = m->QueryTradeRoute(int32_t(slot)); route && route->QueryHomeStar())
                    route->Cancel();
        }
        break;
    case 18:
        // Answers count governments from 1 and the game from 0, so answer 3 sets government 2.
        // Answers 0 and 5 fall outside 1 to 4 and switch the law off.
        if (w >= 1 && w <= uint32_t(kMostGovernment)) {
            on(int32_t(w) - 1);
            for (classCivilization* m : members)
                m->ChangeGovernment(int32_t(w) - 1); // a first change from Imperial brings elections
        } else {
            off();
        }
        break;
    case 22:
        if (w != 0) {
            classCivilization* player = galaxy.FindCivilization(0);
            // Must be taken before the members learn, since the player can be one of them and the
            // news depends on the difference.
            const std::vector<bool> before = player ? KnownTechs(galaxy, *player) : std::vector<bool>();
            for (classCivilization* m : members)
                m->LearnTechsFromOthers(w <= uint32_t(kLearnWithoutLimitAbove) ? int32_t(w) : 0);
            const bool learnt = player && KnownTechs(galaxy, *player) != before;
            EventMessage message;
            message.text = QueryGameText("UPLaws", learnt ? "TechRevolution" : "DidntGetTechs");
            message.picture = kTechNewsPicture;
            PostEventMessage(message);
            effect = learnt ? "the player learns" : "the player learns nothing";
        }
        break;
    case 26:
        if (w == 0) {
            off();
            break;
        }
        // The law keeps whole steps of 20 while the members pay the full sum: dues of 30 store 1
        // and take 30 from each treasury.
        on(int32_t(w) / kDuesPerLawPoint);
        // The subtraction is done in 64 bits and held at INT32_MIN, so large dues can drive a
        // treasury into debt but cannot wrap it round to a fortune.
        for (classCivilization* m : members)
            m->SetTreasury(int32_t(std::max<int64_t>(int64_t(m->QueryTreasury()) - w, INT32_MIN)));
        break;
    case 31:
        if (w == 0) {
            off();
            break;
        }
        on(int32_t(w));
        if (QuerySubject() >= 0 && QuerySubject() < kSlots)
            law->empireFlag[QuerySubject()] = 1;
        break;
    default:
        break;
    }
    // Zero stands for no expiry year, used when the law is not in force or the issue has no
    // duration. Four years passed in 2182 give 2186.
    law->expiryYear =
        law->inForce && issue_->yearsInEffect != 0 ? galaxy.QueryYear() + int32_t(issue_->yearsInEffect) : 0;
    RecordOutcome(galaxy, effect.c_str());
}

// Builds the verdict's text from the winner's votes and the law slot as it stands now, for example
// "None with 0, law 3 not in force". An empty effect adds nothing.
void UnitedPlanetsCouncil::RecordOutcome(classGalaxy& galaxy, const char* effect) {
    const Option& winner = QueryOption(leading_);
    // Appended piece by piece: a literal added to a temporary string trips GCC 12's -O3 warnings.
    outcome_ = winner.text.empty() ? std::string(OptionLetter(leading_)) : winner.text;
    outcome_ += " with ";
    outcome_ += std::to_string(winner.votes);
    const UPResolution* law = issue_ ? galaxy.QueryLaw(int32_t(issue_->kind)) : nullptr;
    if (law && issue_->kind >= 1) {
        outcome_ += ", law ";
        outcome_ += std::to_string(issue_->kind);
        outcome_ += law->inForce ? " in force" : " not in force";
        if (law->inForce) {
            outcome_ += " value ";
            outcome_ += std::to_string(law->parameter);
        }
        if (law->expiryYear) {
            outcome_ += " until ";
            outcome_ += std::to_string(law->expiryYear);
        }
    }
    if (effect && *effect) {
        outcome_ += ", ";
        outcome_ += effect;
    }
}
