// Government type, the senate's elections, the party of a new computer empire and alignment.
#include <algorithm>
#include <utility>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/senate.h"
#include "game/rules/political_party_type.h"
#include "game/rules/type_database.h"

// Leaving government 0 sets the first election one month ahead: in elapsed month 26 it is due in
// month 27. A change between two other governments keeps the date already set, and choosing the
// current government again changes nothing.
void classCivilization::ChangeGovernment(int32_t government) {
    if (government == government_)
        return;
    if (government_ == 0) {
        classGalaxy* galaxy = QueryGalaxy();
        nextElection_ = (galaxy ? galaxy->QueryElapsedMonths() : 0) + 1;
    }
    government_ = government;
}

// Does nothing until a senate exists. HoldElection calls it when the senate has no ruling party
// yet.
void classCivilization::SetupSenateForParty() {
    if (senate_)
        ApplyParty();
}

// The mean approval of the empire's colonies, each with equal weight whatever its population,
// rounded down and capped at 100: 70 and 45 give 57.
int32_t classCivilization::QueryAverageApproval() const {
    classGalaxy* galaxy = QueryGalaxy();
    int64_t approval = 0;
    int64_t colonies = 0;
    int64_t people = 0;
    for (int32_t slot = 0; galaxy && slot < kMaxColonies; ++slot) {
        const classColony* colony = galaxy->QueryColony(slot);
        if (!colony || colony->QueryOwner() != index_)
            continue;
        approval += colony->QueryApproval();
        people += colony->QueryPopulation() / 10;
        ++colonies;
    }
    // Population is divided by 10 colony by colony, so an empire whose colonies all hold fewer
    // than 10 counts as empty and gets 0, like one without colonies.
    if (people == 0 || colonies == 0)
        return 0;
    return static_cast<int32_t>(std::min<int64_t>(approval / colonies, 100));
}

// Gives each existing party a partly random score from its bonuses and returns the id with the
// highest. Without a galaxy or any party the result is 0, which a caller cannot tell from party 0.
int32_t classCivilization::PickFavouredParty() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return 0;
    int32_t best = 0;
    int64_t bestScore = 0;
    bool any = false;
    for (int32_t id = 0; id < kSenatePartySlots; ++id) {
        const classPoliticalPartyType* party = galaxy->FindPoliticalParty(id);
        if (!party)
            continue;
        int64_t score = 0;
        for (int32_t ability = 0; ability < kCivAbilityCount; ++ability) {
            int32_t weight = 1;
            if (ability == 0)
                weight = 21;
            else if (ability == 3 || ability == 19)
                weight = 101;
            else if (ability == 1 || ability == 2 || ability == 4 || (ability >= 8 && ability <= 12) || ability == 16)
                weight = 11;
            const int32_t wv = weight * party->QueryBonus(ability);
            // A positive weighted bonus is only the upper limit of a draw, while a negative one
            // counts in full. A bonus of 50 on ability 3 gives 5050 and draws up to that; -3 on
            // ability 5 costs 3 each time.
            score += wv > 0 ? Random() % (wv + 1) : wv;
        }
        // The flag lets the first party found take the lead even with a negative score, which
        // would lose to the starting 0. On a tie the lower id stays.
        if (!any || score > bestScore) {
            any = true;
            best = id;
            bestScore = score;
        }
    }
    return best;
}

namespace {

// One flag for the whole program, not one per civilization. The setter folds every nonzero value
// to 1.
int g_playerElectionsShown = 0;

} // namespace

void classCivilization::SetPlayerElectionsShown(int shown) {
    g_playerElectionsShown = shown ? 1 : 0;
}

int classCivilization::ArePlayerElectionsShown() {
    return g_playerElectionsShown;
}

// Shares out the senate's seats anew, lets the senate find its ruling party and sets the next
// election. It returns without touching the seats unless the empire has a senate, its own party
// exists and that party's opponent exists too.
void classCivilization::HoldElection() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !senate_)
        return;
    const classPoliticalPartyType* own = galaxy->FindPoliticalParty(party_);
    if (!own || !galaxy->FindPoliticalParty(own->QueryOpposingParty()))
        return;
    if (senate_->QueryRulingParty() < 0)
        SetupSenateForParty();
    const classPoliticalPartyType* ruling = galaxy->FindPoliticalParty(senate_->QueryRulingParty());
    if (!ruling)
        return;
    DebugMessage("Election");
    DebugMessageF("%s senate and their party in control is %d", name_, static_cast<int>(ruling->QueryID()));
    DebugMessageF("%s running for re-election...", ruling->QueryName());
    // Kept before the new seats go in, because the news below compares the old ruling party with
    // the new one.
    const int32_t before = senate_->QueryRulingParty();
    const int32_t approval = QueryAverageApproval();

    int32_t seats[kSenatePartySlots];
    std::fill(std::begin(seats), std::end(seats), 0);
    int32_t left = kSenateSeats;
    // Hands one party its seats out of those left. The clamp keeps the total within kSenateSeats,
    // so the order of calls matters: if the first party takes 45 of 100, the second can get 55 at
    // most. An id without a party is marked -1.
    auto serve = [&](int32_t id) {
        if (!galaxy->FindPoliticalParty(id)) {
            seats[id] = -1;
            return;
        }
        const int32_t won = std::clamp(senate_->QueryPartySupport(id, left, approval), 0, left);
        seats[id] = won;
        left -= won;
    };
    const int32_t opposing = own->QueryOpposingParty();
    serve(party_);
    serve(opposing);
    for (int32_t id = 0; id < kSenatePartySlots; ++id) {
        if (id != party_ && id != opposing)
            serve(id);
    }
    // The upper limit keeps the random ids below inside the seats array.
    const int32_t partyCount = std::min(galaxy->QueryTypes().QueryPoliticalPartyCount(), kSenatePartySlots);
    // Bounded: party ids need not be dense, so after enough misses the own party takes the rest.
    for (int32_t draw = 0; left > 0 && draw < 10000 && partyCount > 0; ++draw) {
        const int32_t id = Random() % partyCount;
        if (!galaxy->FindPoliticalParty(id))
            continue;
        // Between 1 and all of the seats left, so each hit makes progress and none hands out too
        // many.
        const int32_t more = 1 + Random() % left;
        seats[id] += more;
        left -= more;
    }
    if (left > 0)
        seats[party_] += left;
    for (int32_t id = 0; id < kSenatePartySlots; ++id)
        senate_->SetSeats(id, seats[id]);
    // Has to follow SetSeats, since the new ruling party is worked out from the seats just stored.
    senate_->UpdateMajorityParty();
    senate_->CalcPartyBonuses();
    const int32_t elapsed = galaxy->QueryElapsedMonths();
    nextElection_ = elapsed + 25;

    // News needs elapsed month 2 or later, a nonzero relation with civilization 0 and a one in ten
    // draw. The draw comes last, so it uses up no random number when the other conditions fail.
    if (elapsed < 2 || relation_[0] == 0 || Random() % 10 != 3)
        return;
    const int32_t now = senate_->QueryRulingParty();
    // Stays null when the own party ruled before and still rules, which is no news.
    const char* key = nullptr;
    if (now == party_ && before != party_)
        key = "AlienElectionWon";
    else if (before == party_ && now != party_)
        key = "AlienElectionLost";
    else if (before != party_ && now != party_)
        key = "AlienElectionLack";
    if (!key)
        return;
    EventMessage message;
    message.text = FormatText(QueryGameText("Dialog", key), {raceName_, own->QueryName(), name_});
    message.picture = "gfx/Message_RobotNeutral.pcx";
    message.forced = 1;
    PostEventMessage(std::move(message));
}

// Each limit belongs to the better name: 91 is ChaoticGood and 90 is Good.
const char* classCivilization::QueryAlignmentKey(int32_t alignment) {
    if (alignment >= 91)
        return "ChaoticGood";
    if (alignment >= 71)
        return "Good";
    if (alignment >= 31)
        return "Neutral";
    if (alignment >= 11)
        return "Evil";
    return "ChaoticEvil";
}

void classCivilization::QueryAlignmentName(char* buffer, uint32_t size) const {
    if (buffer && size)
        SafeStrNCpy(buffer, QueryGameText("ForeignStats", QueryAlignmentKey(alignment_)), size);
}

// Moves the alignment within 0 to 100 and returns 1 only if civilization 0 thereby gets another
// name. From 20, a change of -30 stops at 0 and turns Evil into ChaoticEvil.
int32_t classCivilization::ChangeAlignment(int32_t delta) {
    // The keys are compared as pointers, not as text, so QueryAlignmentKey has to go on returning
    // its literals and not a buffer.
    const char* before = QueryAlignmentKey(alignment_);
    alignment_ = std::clamp(alignment_ + delta, 0, 100);
    // For the human player a new name means a new skin for the game screen.
    return index_ == 0 && before != QueryAlignmentKey(alignment_) ? 1 : 0;
}
