// Money: income, expenses, espionage budgets, financing leases, tributes and the monthly step.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"

namespace {

// Gives 0 for an index outside the six flags. The law itself must not be null.
int32_t LawFlag(const UPResolution* law, int32_t civilization) {
    return civilization >= 0 && civilization < 6 ? law->empireFlag[civilization] : 0;
}

// Law 28: a fee for each starbase standing in a sector another empire owns.
constexpr int32_t kStarbaseFeeLaw = 28;

// Starbases under the starbase-fee law: of others in this empire's sectors (`foreign`), or
// this empire's own in sectors that others own.
int32_t CountFeeStarbases(int32_t civilization, bool foreign) {
    classGalaxy* galaxy = QueryGalaxy();
    const int32_t side = galaxy ? galaxy->QuerySectorsPerSide() : 0;
    int32_t count = 0;
    std::vector<StarbaseAssist> starbases;
    for (int32_t x = 0; x < side; ++x) {
        for (int32_t y = 0; y < side; ++y) {
            const int32_t sectorOwner = galaxy->QuerySectorOwner(x, y);
            // For `foreign` only this empire's sectors are looked at; otherwise only sectors owned
            // by somebody else, so its own and unowned ones (-1) are skipped.
            if (foreign ? sectorOwner != civilization : sectorOwner == civilization || sectorOwner == -1)
                continue;
            // The list is reused from sector to sector and has to be empty before the next one is
            // collected.
            starbases.clear();
            classGalaxy::QueryMapLinks().CollectSectorStarbases(x, y, starbases);
            for (const StarbaseAssist& starbase : starbases) {
                // With `foreign` set this counts starbases of other owners, without it only this
                // empire's own.
                if ((starbase.owner == civilization) != foreign)
                    ++count;
            }
        }
    }
    return count;
}

// An empire that does not exist and one that is eliminated both come back as null, so callers need
// a single check.
classCivilization* LivingCivilization(int32_t index) {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* other = galaxy ? galaxy->FindCivilization(index) : nullptr;
    return other && !other->QueryEliminated() ? other : nullptr;
}

} // namespace

// Starts again from 0 and asks every owned colony to work out its tax, so repeated calls do not
// add up.
int32_t classCivilization::CalcColonyIncome() {
    colonyIncome_ = 0;
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t slot = 0; galaxy && slot < kMaxColonies; ++slot) {
        classColony* colony = galaxy->QueryColony(slot);
        if (colony && colony->QueryOwner() == index_)
            colonyIncome_ += colony->CalcTaxIncome();
    }
    return colonyIncome_;
}

// Adds up what the laws in force bring this empire. With trade switched off it gets nothing from
// any of them.
int32_t classCivilization::CalcRuleIncome() const {
    if (!tradeEnabled_)
        return 0;
    classGalaxy* galaxy = QueryGalaxy();
    int32_t income = 0;
    // A flat 20 for empires flagged 1, up to and including the law's expiry year.
    if (const UPResolution* law = LawInForce(6);
        law && LawFlag(law, index_) == 1 && galaxy && law->expiryYear >= galaxy->QueryYear())
        income += 20;
    // Empires flagged 0 each receive a quarter of what the one flagged 1 is charged. With an
    // income of 1000 and a parameter of 10 the charge is 100 and each receives 25. If several are
    // flagged 1, the last one counts.
    if (const UPResolution* law = LawInForce(31); law && LawFlag(law, index_) == 0) {
        int32_t payer = -1;
        for (int32_t c = 0; c < 6; ++c) {
            if (LawFlag(law, c) == 1)
                payer = c;
        }
        // Reads the payer's stored total, so the share follows that empire's latest CalcIncome and
        // not a fresh calculation.
        if (classCivilization* other = LivingCivilization(payer))
            income += static_cast<int32_t>(static_cast<uint32_t>(other->totalIncome_) *
                                           static_cast<uint32_t>(law->parameter) / 100u / 4u);
    }
    if (const UPResolution* law = LawInForce(kStarbaseFeeLaw))
        income += law->parameter * CountFeeStarbases(index_, true);
    // The other side of the star fee: each other empire is asked what it owes this one.
    if (LawInForce(4)) {
        for (int32_t c = 0; c < 6; ++c) {
            if (c == index_)
                continue;
            if (classCivilization* other = galaxy ? galaxy->FindCivilization(c) : nullptr)
                income += other->CalcStarFeeOwed(index_);
        }
    }
    return income;
}

// The fee is due for each of this empire's stars in a sector that another empire owns. With a
// parameter of 5 and three such stars, two of them in the receiver's sectors, the receiver is owed
// 10 and kAllCivilizations gives 15.
int32_t classCivilization::CalcStarFeeOwed(int32_t receiver) const {
    const UPResolution* law = LawInForce(4);
    classGalaxy* galaxy = QueryGalaxy();
    if (!law || !galaxy)
        return 0;
    // For a single receiver it is the receiver's trade switch that decides; for the total it is
    // this empire's own.
    const classCivilization* enabled = receiver == kAllCivilizations ? this : galaxy->FindCivilization(receiver);
    if (!enabled || !enabled->tradeEnabled_)
        return 0;
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    int32_t fee = 0;
    for (int32_t slot = 0; slot < kMaxStars; ++slot) {
        const classStar* star = galaxy->QueryStar(slot);
        if (!star || links.QueryStarOwner(star) != index_)
            continue;
        const int32_t owner = galaxy->QuerySectorOwner(links.QueryStarSectorX(star), links.QueryStarSectorY(star));
        if (owner != index_ && owner != -1 && (receiver == kAllCivilizations || owner == receiver))
            fee += law->parameter;
    }
    return fee;
}

// Tributes are signed. Here only amounts above 0 count, while CalcPayments takes those below 0:
// entries of 50 and -30 give an income of 50 and a payment of 30.
int32_t classCivilization::CalcOtherIncome() {
    otherIncome_ = 0;
    for (const LeaseRecord* tribute = tributes_; tribute; tribute = tribute->QueryNextLease()) {
        if (tribute->amount > 0)
            otherIncome_ += tribute->amount;
    }
    otherIncome_ += CalcRuleIncome();
    return otherIncome_;
}

// Works out all three parts anew and stores the total. Espionage, destabilizing and several law
// payments take percentages of that stored total, so it must be current before they are worked
// out.
int32_t classCivilization::CalcIncome() {
    CalcColonyIncome();
    CalcTradeIncome();
    CalcOtherIncome();
    totalIncome_ = colonyIncome_ + tradeIncome_ + otherIncome_;
    return totalIncome_;
}

// Sums tributes paid out, law charges and star fees, and keeps the result in payments_.
int32_t classCivilization::CalcPayments() {
    int32_t sum = 0;
    for (const LeaseRecord* tribute = tributes_; tribute; tribute = tribute->QueryNextLease()) {
        if (tribute->amount < 0)
            sum -= tribute->amount;
    }
    // Calls CalcIncome again, which also refreshes totalIncome_ and its parts. The empire flagged
    // 1 pays the full percentage that CalcRuleIncome shares out in quarters.
    if (const UPResolution* law = LawInForce(31); law && LawFlag(law, index_) == 1)
        sum += static_cast<int32_t>(static_cast<uint32_t>(CalcIncome()) * static_cast<uint32_t>(law->parameter) / 100u);
    if (const UPResolution* law = LawInForce(kStarbaseFeeLaw))
        sum += law->parameter * CountFeeStarbases(index_, false);
    // Charged once per war: with an income of 1000, a parameter of 5 and two wars it comes to 50 +
    // 50 = 100.
    if (const UPResolution* law = LawInForce(3); law && tradeEnabled_) {
        for (int32_t c = 0; c < 6; ++c) {
            if (c != index_ && relation_[c] == 1)
                sum += totalIncome_ * law->parameter / 100;
        }
    }
    sum += CalcStarFeeOwed(kAllCivilizations);
    payments_ = sum;
    return sum;
}

// With kAllCivilizations it rebuilds and stores the total; with a single index it returns that
// empire's part and leaves the stored total alone. Each part is cut separately: an income of 150
// with two shares of 5 percent gives 7 + 7 = 14, not 15.
int32_t classCivilization::EspionageSpendingOn(int32_t civilization) {
    if (civilization == kAllCivilizations) {
        espionageSpending_ = 0;
        for (int32_t c = 0; c < kCivSlots; ++c) {
            // Shares set on this empire itself or on one no longer alive are cleared here, so they
            // cannot take effect later. This happens even when a negative income means nothing is
            // spent.
            if (c == index_ || !LivingCivilization(c)) {
                espionageShare_[c] = 0;
                continue;
            }
            if (totalIncome_ >= 0)
                espionageSpending_ += totalIncome_ * espionageShare_[c] / 100;
        }
        return espionageSpending_;
    }
    // The own slot and a negative income simply give 0, so UpdateEconomy can loop over all slots
    // without checks.
    if (civilization < 0 || civilization >= kCivSlots || civilization == index_ || totalIncome_ < 0)
        return 0;
    if (!LivingCivilization(civilization)) {
        espionageShare_[civilization] = 0;
        return 0;
    }
    return totalIncome_ * espionageShare_[civilization] / 100;
}

// Follows the pattern of EspionageSpendingOn, except that the shares of eliminated empires are
// skipped and not cleared.
int32_t classCivilization::DestabilizeSpendingOn(int32_t civilization) {
    // Negative income spends nothing; the stored total must be set to 0 as well, or last month's
    // would remain.
    if (totalIncome_ < 0)
        return civilization == kAllCivilizations ? (destabilizeSpending_ = 0) : 0;
    if (civilization == kAllCivilizations) {
        destabilizeSpending_ = 0;
        for (int32_t c = 0; c < kCivSlots; ++c) {
            if (c != index_ && LivingCivilization(c))
                destabilizeSpending_ += totalIncome_ * destabilizeShare_[c] / 100;
        }
        return destabilizeSpending_;
    }
    if (civilization < 0 || civilization >= kCivSlots || civilization == index_ || !LivingCivilization(civilization))
        return 0;
    return totalIncome_ * destabilizeShare_[civilization] / 100;
}

// Needs a current totalIncome_, because espionage and destabilizing are shares of it. The three
// output sums are rebuilt in the same pass over the colonies.
int32_t classCivilization::CalcExpenses() {
    militaryOutput_ = socialOutput_ = researchOutput_ = 0;
    outputExtra_[0] = outputExtra_[1] = outputExtra_[2] = 0;
    int32_t colonySpending = 0;
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t slot = 0; galaxy && slot < kMaxColonies; ++slot) {
        classColony* colony = galaxy->QueryColony(slot);
        if (!colony || colony->QueryOwner() != index_)
            continue;
        // Production is worked out before the colony's spending and outputs are read, so all of
        // them belong to the same state.
        colony->CalcProduction();
        colonySpending += colony->CalcColonySpending();
        militaryOutput_ += colony->QueryMilitaryProduction();
        socialOutput_ += colony->QuerySocialProduction();
        researchOutput_ += colony->QueryResearchProduction();
    }
    // leasePayments_ is not worked out here; it is the sum left by the last UpdateLeases.
    totalExpenses_ = colonySpending + classGalaxy::QueryMapLinks().CalcShipMaintenance(index_) + leasePayments_ +
                     CalcPayments() + EspionageSpendingOn(kAllCivilizations) + DestabilizeSpendingOn(kAllCivilizations);
    return totalExpenses_;
}

// Only reads: unlike CalcExpenses it leaves the production figures and stored totals untouched.
int32_t classCivilization::QueryColonyUpkeep() const {
    classGalaxy* galaxy = QueryGalaxy();
    int32_t upkeep = 0;
    for (int32_t slot = 0; galaxy && slot < kMaxColonies; ++slot) {
        const classColony* colony = galaxy->QueryColony(slot);
        if (colony && colony->QueryOwner() == index_)
            upkeep += colony->CalcUpkeep() + colony->CalcUnrestLoss();
    }
    return upkeep;
}

// `before` is the point count before this month's spending, while espionagePoints_ must already
// include it. Nothing is reported about an empire on which nothing is spent.
void classCivilization::ReportEspionageLevel(int32_t civilization, int32_t before) {
    if (EspionageSpendingOn(civilization) == 0)
        return;
    static const struct {
        int32_t points;
        const char* key;
    } kLevels[] = {
        {100, "LowLevelReached"}, {300, "MediumLevelReached"}, {900, "HighLevelReached"}, {1800, "SuperLevelReached"}};
    const int32_t now = espionagePoints_[civilization];
    for (const auto& level : kLevels) {
        // Skips levels passed earlier and levels not yet reached. Going from 280 to 310 skips 100,
        // since 280 is above it, and reports 300. The loop ends at the first match, so one call
        // posts at most one message.
        if (before > level.points || now < level.points)
            continue;
        classCivilization* other = LivingCivilization(civilization);
        const char* name = other ? other->QueryName() : "";
        EventMessage message;
        message.text = FormatText(QueryGameText("EspionageText", level.key), {name, name});
        message.picture = "Gfx\\SpyEye01.pcx";
        message.immediate = 1;
        PostEventMessage(std::move(message));
        return;
    }
}

// The monthly step. Income comes first because the expenses and both kinds of spending are shares
// of it; the treasury then changes by the difference, and the records are updated last.
void classCivilization::UpdateEconomy() {
    CalcIncome();
    CalcExpenses();
    for (int32_t c = 0; c < kCivSlots; ++c) {
        const int32_t before = espionagePoints_[c];
        const int32_t spent = EspionageSpendingOn(c);
        // The ability adds a percentage in points without costing more: 50 spent with an ability
        // of 20 gives 60 points.
        espionagePoints_[c] += spent + spent * QueryAbility(15) / 100;
        ReportEspionageLevel(c, before);
        destabilizePoints_[c] += DestabilizeSpendingOn(c);
    }
    const int32_t net = totalIncome_ - totalExpenses_;
    treasury_ += net;
    classGalaxy* galaxy = QueryGalaxy();
    // Shown to the player once per game: the galaxy remembers it, so falling to -500 again later
    // stays silent.
    if (treasury_ <= -500 && index_ == 0 && galaxy && !galaxy->QueryFirstDebtShown()) {
        EventMessage message;
        message.text = QueryGameText("EventScreen", "FirstDebt");
        message.picture = "gfx/Message_RobotNeutral.pcx";
        PostEventMessage(std::move(message));
        galaxy->SetFirstDebtShown(1);
    }
    const int32_t elapsed = galaxy ? galaxy->QueryElapsedMonths() : 0;
    // In the first month the average is set to this month's result, so the halving below leaves it
    // unchanged.
    if (elapsed == 1)
        records_.averageNetIncome = static_cast<int16_t>(net);
    // Half the old average, half the new month: 100 followed by 200 gives 150. Recent months
    // therefore weigh most.
    records_.averageNetIncome = static_cast<int16_t>((records_.averageNetIncome + net) / 2);
    // Value, year and month name are stored together, so the record keeps naming the month it was
    // set in. An equal result does not replace it.
    if (net > records_.bestNetIncome && galaxy) {
        records_.bestNetIncome = net;
        records_.bestNetIncomeYear = static_cast<int16_t>(galaxy->QueryYear());
        SafeStrNCpy(records_.bestNetIncomeMonth, galaxy->QueryMonthName(0), sizeof records_.bestNetIncomeMonth);
    }
    // A record starting at 0 takes on the tax rate here, say 30, and (30 + 30) / 2 below keeps it
    // at 30.
    if (elapsed == 1)
        records_.averageTaxRate = static_cast<int16_t>(records_.averageTaxRate + taxRate_);
    records_.averageTaxRate = static_cast<int16_t>((records_.averageTaxRate + taxRate_) / 2);
}

// Fills in the lease for one of four kinds, from a single payment to small instalments over a long
// time. Returns 0 when priced, and 1 for a null lease or an unknown kind.
int classCivilization::CalcLeaseOffer(int32_t base, int32_t kind, LeaseRecord* lease) const {
    if (!lease)
        return 1;
    // The limits keep the factor f between 0 and 1.99: an ability of 25 shortens the term to 0.75
    // of its length, a negative one stretches it.
    int32_t a = std::clamp(QueryAbility(17), -99, 100);
    const float f = static_cast<float>(100 - a) / 100.0f;
    // The price grows a little faster than the base: 100 becomes 158 after the fraction is cut.
    // The four kinds below all build on this figure.
    const uint32_t v = static_cast<uint32_t>(std::pow(static_cast<float>(base), 1.1f));
    const float fv = static_cast<float>(v);
    classGalaxy* galaxy = QueryGalaxy();
    // The game's advantage level lengthens the middle offer.
    const float g = galaxy ? static_cast<float>(galaxy->QueryAdvantageLevel()) : 0.0f;
    switch (kind) {
    case 0:
        // All at once: for a base of 100 that is 1580, with nothing to pay later.
        lease->firstAmount = static_cast<int32_t>(10 * v);
        lease->amount = 0;
        lease->months = 0;
        return 0;
    case 1:
        // For a base of 100: 1264 down, then 33 a month for 67 months at ability 0.
        lease->firstAmount = static_cast<int32_t>(8 * v);
        lease->amount = static_cast<int32_t>(v / 5 + 2);
        lease->months = static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(std::pow(fv, 0.8f) + 10.0f)) * f);
        return 0;
    case 2:
        // For a base of 100: 416 down, then 14 a month for 117 months at ability 0 and level 0.
        // The term is cut to whole months before f is applied and again afterwards.
        lease->firstAmount = static_cast<int32_t>(2 * v + 100);
        lease->amount = static_cast<int32_t>(std::sqrt(fv + 1.0f) + 2.0f);
        lease->months = static_cast<int32_t>(
            static_cast<float>(static_cast<int32_t>(std::sqrt(g + 1.0f) + 1.5f * std::pow(fv, 0.8f) + 30.0f)) * f);
        return 0;
    case 3:
        // For a base of 100: 258 down, then 7 a month for 289 months at ability 0 and level 0. The
        // advantage level weighs more here: level 4 puts sqrt(401), about 20, into the term,
        // against sqrt(5), about 2, for the kind above.
        lease->firstAmount = static_cast<int32_t>(v + 100);
        lease->amount = static_cast<int32_t>(std::sqrt(static_cast<float>(v / 4) + 1.0f) + 1.0f);
        lease->months = static_cast<int32_t>(
            static_cast<float>(static_cast<int32_t>(std::sqrt(100.0f * g + 1.0f) + 2.5f * std::pow(fv, 0.9f) + 50.0f)) *
            f);
        return 0;
    default:
        DebugMessageF("CalcLeaseOffer: no financing of kind %d.", static_cast<int>(kind));
        return 1;
    }
}

void classCivilization::TakeLease(int32_t offer, int32_t base) {
    // Only the four lenders lend: another option would record an unpriced lease.
    if (offer < 1 || offer > 4) {
        DebugMessageF("TakeLease: no lender of option %d.", static_cast<int>(offer));
        return;
    }
    auto* lease = new LeaseRecord();
    // Options count from 1, the kinds of CalcLeaseOffer from 0.
    CalcLeaseOffer(base, offer - 1, lease);
    treasury_ -= lease->firstAmount;
    // Records the full cost over the whole term. For a base of 100 and option 2 that is 33 * 67 +
    // 1264 = 3475.
    records_.leaseTotal += lease->amount * lease->months + lease->firstAmount;
    // The list keeps the record from here on, and CountDown deletes it when its months run out. A
    // lease paid at once has 0 months and goes at the next countdown.
    AddLease(lease);
}

namespace {

// Counts every agreement down and deletes the finished ones.
void CountDown(ListNode** list);

// A Node** cannot be passed as a ListNode**, so the head goes through a local pointer. It is
// written back because the first entry may have been deleted.
template <class Node> void CountDownList(Node** head) {
    ListNode* list = *head;
    CountDown(&list);
    *head = static_cast<Node*>(list);
}

void CountDown(ListNode** list) {
    for (ListNode* node = *list; node; node = node->QueryNext()) {
        auto* lease = static_cast<LeaseRecord*>(node);
        // Entries below 0 months are neither counted down nor deleted, so they stay in the list.
        if (lease->months > 0)
            --lease->months;
    }
    for (ListNode* node = *list; node;) {
        // Fetched before the node is deleted, since its link cannot be read afterwards.
        ListNode* next = node->QueryNext();
        if (static_cast<LeaseRecord*>(node)->months == 0) {
            node->RemoveFromList(list);
            delete node;
        }
        node = next;
    }
}

} // namespace

// The sum is taken before the countdown, so a lease in its last month is still charged.
// CalcExpenses uses this sum until the next call.
void classCivilization::UpdateLeases() {
    leasePayments_ = 0;
    for (const LeaseRecord* lease = leases_; lease; lease = lease->QueryNextLease())
        leasePayments_ += lease->amount;
    CountDownList(&leases_);
}

// No sum is kept for tributes, because CalcOtherIncome and CalcPayments read the list themselves.
void classCivilization::UpdateTributes() {
    CountDownList(&tributes_);
}

// A positive amount is received by this empire each month, a negative one is paid out.
void classCivilization::AddTribute(int32_t partner, int32_t months, int32_t amount) {
    auto* tribute = new LeaseRecord();
    tribute->partner = partner;
    tribute->months = months;
    tribute->amount = amount;
    AddTribute(tribute);
}

// The net of both directions: 50 received and 30 paid give 20.
int32_t classCivilization::SumTributeAmounts() const {
    int32_t sum = 0;
    for (const LeaseRecord* tribute = tributes_; tribute; tribute = tribute->QueryNextLease())
        sum += tribute->amount;
    return sum;
}

void classCivilization::SpreadPopulation(int32_t millions) {
    // An empire without colonies has nowhere to put or take people from.
    if (colonyCount_ <= 0)
        return;
    // Whole millions per colony, with the remainder dropped: 100 over three colonies adds 33 to
    // each. A negative number takes people away.
    const int32_t share = millions / colonyCount_;
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t slot = 0; galaxy && slot < kMaxColonies; ++slot) {
        classColony* colony = galaxy->QueryColony(slot);
        if (!colony || colony->QueryOwner() != index_)
            continue;
        // Worked out in 64 bits so that a loss cannot wrap around: a population of 20 with a share
        // of -33 gives -13, which is raised to 0.
        const int64_t population = static_cast<int64_t>(colony->QueryPopulation()) + share;
        colony->SetPopulation(static_cast<uint32_t>(std::clamp<int64_t>(population, 0, UINT32_MAX)));
    }
}
