// Whether the generic computer player moves toward war with an empire it meets: distance, trade,
// the time since the last war, its temper, the diplomats on both sides, the strength of both
// camps and alignment each weigh in; war follows only when the relation has fallen to 1.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/text_formatter.h"
#include "game/ai/ai_draw.h"
#include "game/ai/computer_players.h"
#include "game/ai/diplomacy_acts.h"
#include "game/ai/income_share.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/empire/planet.h"

using namespace diplomacy;

namespace {

int32_t Floor(double value) {
    return static_cast<int32_t>(std::floor(value));
}

// Range distance from the empire to the sector of a star of one of the other's planets.
int32_t DistanceTo(const classGalaxy& galaxy, const classCivilization& self, const classCivilization& other) {
    const classPlanet* planet = other.PickRandomPlanet();
    const classStar* star = planet ? galaxy.QueryStar(planet->QueryStarIndex()) : nullptr;
    // Without a planet or its star the distance counts as 0, which the caller turns into the
    // smallest distance term, 1.
    if (!star)
        return 0;
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    return galaxy.QueryRangeDistance(self.QueryIndex(), links.QueryStarSectorX(star), links.QueryStarSectorY(star));
}

// The war message to the player, from a declaring empire.
void TellPlayerOfWar(const classCivilization& self, const classCivilization& player) {
    const int32_t index = self.QueryIndex();
    std::string text = WarMessageText(self, 0);
    // The special text needs a player strictly below 50 and a declarer strictly above it; an
    // alignment of exactly 50 on either side keeps the ordinary message.
    if (player.QueryAlignment() < 50 && self.QueryAlignment() > 50)
        text = DiplomacyText("WarMessage_HumanEvil");
    PostMessage(WarMessagePicture(index), text, index > 5 ? std::string("war") : RaceSound(index));
}

} // namespace

// Builds a reluctance figure q in stages and gives up as soon as it is too high, so a low q
// favours war. The order of the stages matters, since each works on the rounded result of the one
// before.
void AIP1::ConsiderWarWith(classCivilization* other) {
    if (!IsLivingCivilization(other) || other == this || QueryClass() == kCivMinorRace ||
        QueryMilitaryStrength() < 20 || other->QueryClass() == kCivMonster)
        return;
    const int32_t self = QueryIndex();
    const int32_t index = other->QueryIndex();
    const int32_t theirs = other->QueryRelation(self);
    if (theirs == kRelationAlliance || theirs == kRelationWar)
        return;
    const bool player = IsPlayer(*other);
    // An own relation of 0 ends the matter with the player. With others it is replaced first, and
    // that change remains even if a later test returns.
    if (QueryRelation(index) == 0) {
        if (player)
            return;
        SetRelation(index, kRelationSelf);
    }
    classGalaxy& galaxy = *QueryGalaxy();
    const int32_t year = galaxy.QueryYear();
    // The 1 added before the power makes distance 0 give 1; distance 9 gives 10^1.3, rounded down
    // to 19.
    const int32_t d = Floor(std::pow(static_cast<float>(DistanceTo(galaxy, *this, *other) + 1), 1.3f));
    const int32_t sinceWar = galaxy.QueryElapsedMonths() - std::abs(QueryWarMonth(index));
    if (sinceWar < 16)
        return;
    // Fades out over the months after the minimum wait: 24 at month 16, 1 at month 31 and 0 from
    // month 32.
    const int32_t bonus = sinceWar < 32 ? Floor(48 - 1.5 * sinceWar) : 0;
    const int32_t trade = QueryTradeWith(index);
    int32_t share = static_cast<int32_t>(PerIncomePlusOne(int64_t(trade) * 100, QueryIncome()));
    if (trade != 0)
        share += 10;
    int32_t q = DrawAIBelow(int64_t(bonus) + share + 4 * int64_t(d) + 100);
    if (other->QueryClass() != kCivMajorEmpire)
        q = Floor(0.8 * q);
    // Temper is subtracted but q stops at 1, so the power below gets a positive base. A start
    // value of 16 gives 64, turning a q of 100 into 36 and a q of 50 into 1.
    const int32_t temper = Floor(std::pow(static_cast<float>(QueryStartValue(1)), 1.5f));
    q = temper < q ? q - temper : 1;
    const float ratio = other->QueryDiplomacyRatio(this);
    // A ratio of 1 leaves q alone, a smaller one shrinks it and a larger one inflates it: q 10 at
    // ratio 2 becomes 42. A ratio of 0 has to be skipped, because the exponent would be 0 and
    // would turn any q into 1.
    if (ratio > 0.0f)
        q = Floor(std::pow(static_cast<float>(q), std::pow(ratio, 0.7f)));
    // The lower bound of 0 keeps a negative base out of the fractional power, which would give
    // NaN.
    if (q > 60)
        q = Floor(q - std::pow(static_cast<float>(std::max(0, year - kFirstYear)), 0.4f));
    if (QueryIntelligence() > 60 && player && year > d + 2180)
        q = Floor(0.8 * q);
    if (trade != 0)
        q += 5;
    if (q > 55)
        return;
    if (other->QueryClass() == kCivMajorEmpire) {
        const int32_t r2 = Floor(std::pow(static_cast<float>(galaxy.QuerySectorsPerSide()), 0.2f));
        // The year test keeps the draw's range at 1 or more. In a galaxy of 40 sectors per side r2
        // is 2, so the early restraint ends in 2182.
        if (year < r2 + 2180 && DrawAIBelow(r2 + 2180 - year) != 0)
            return;
    }
    const double m = QueryMilitaryShare();
    const double me = QueryEnemyMilitaryShare();
    const double mo = other->QueryMilitaryShare();
    const double c = QueryEconomicShare();
    const double ce = QueryEnemyEconomicShare();
    const double co = other->QueryEconomicShare();
    // The strength draw reaches at most the strength itself, so an empire below 50 can't pass. The
    // last test weighs economy at 1.2 and asks for a 30 percent lead: with me 20, ce 20 and co 50
    // the bar is 135.2, which m 100 and c 30 just clear at 136.
    if (DrawAIBelow(int64_t(QueryMilitaryStrength()) + 1) < 50 || m < me + mo || m < 60 ||
        m + 1.2 * c < 1.3 * (me + 1.2 * ce + 1.2 * co))
        return;
    // For an empire above 50, an opponent below 50 lowers q and one above raises it: alignment 30
    // turns 45 into 25, while alignment 70 turns 30 into 56, past the final limit.
    if (QueryAlignment() > 50) {
        const int32_t a = other->QueryAlignment();
        if (a < 50)
            q -= 50 - a;
        else if (a > 50)
            q = Floor(std::pow(static_cast<float>(a), 1.02f) - 50 + q);
    }
    // Trade can still tip the last test: 37 becomes 40 and passes, 38 becomes 41 and stops.
    if (trade != 0)
        q = Floor(1.1 * q);
    if (q > 40)
        return;
    if (!MoveTowardWar(*this, *other, "strong enough to win"))
        return;
    if (player)
        TellPlayerOfWar(*this, *other);
    else
        PostEspionageNews(*this, *other, "Espionage_WarStart", "war");
}
