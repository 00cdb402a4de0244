/*
 * Runs a council meeting over a galaxy: collects the empires' influence, draws an issue, has
 * computer members vote by the issue's rule, totals the votes by influence and has the resolution
 * applied. Open, GiveVerdict and Close follow one another, and stage_ guards the later two against
 * being called out of turn. Votes, ranks and brought influence are indexed by civilization, while
 * members_ and influence_ go by meeting slot, so code crossing between them must translate through
 * members_. Open takes the influence away from the empires, and Abandon is the way to give it
 * back.
 */
#include "game/world/united_planets_council.h"

#include <algorithm>
#include <functional>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/galaxy_queries.h"
#include "game/rules/type_database.h"
#include "game/rules/up_issue_type.h"

namespace {

using Council = UnitedPlanetsCouncil;

// The kinds whose answers are the members themselves, each worth its civilization's index.
bool AnswersAreMembers(uint32_t kind) {
    return kind == 6 || kind == 8 || kind == 11 || kind == 13 || kind == 20 || kind == 21;
}

constexpr uint32_t kKindNewColony = 11;
constexpr uint32_t kKindLeaderDues = 31;
// Kind 11 offers an unowned planet of a quality strictly between these.
constexpr int32_t kPlanetQualityAbove = 1, kPlanetQualityBelow = 10;

// Made unsigned so that a remainder taken from it cannot be negative and can serve as an index.
uint32_t Draw(const RandomDraw& draw) {
    return static_cast<uint32_t>(draw());
}

// A score's third, with a negative figure counted as none.
uint32_t Third(int32_t value) {
    // Dividing each figure before they are added keeps the sum of three within 32 bits.
    return value > 0 ? static_cast<uint32_t>(value) / 3 : 0;
}

// Folds "no such civilization" and "not living" into one null, so callers need a single test.
const classCivilization* LivingCivilization(const classGalaxy& galaxy, int32_t index) {
    const classCivilization* c = galaxy.FindCivilization(index);
    return IsLivingCivilization(c) ? c : nullptr;
}

} // namespace

const char* UnitedPlanetsCouncil::OptionLetter(int32_t option) {
    static const char* const kLetters[kOptions] = {"A", "B", "C", "D", "E", "F"};
    return option >= 0 && option < kOptions ? kLetters[option] : "?";
}

// The order of steps is binding: ChooseSubject and BuildOptions need the issue, BuildOptions also
// needs the members, and ChooseVote needs the ranks, the subject and the offered options.
int UnitedPlanetsCouncil::Open(classGalaxy& galaxy, const RandomDraw& draw) {
    classCivilization* player = galaxy.FindCivilization(0);
    if (!IsLivingCivilization(player) || !player->QueryUPMember())
        return 0;
    stage_ = Stage::Closed;
    leading_ = 1;
    subject_ = kNone;
    planetSlot_ = kNone;
    outcome_.clear();
    std::fill(std::begin(members_), std::end(members_), kNone);
    std::fill(std::begin(influence_), std::end(influence_), 0u);
    std::fill(std::begin(brought_), std::end(brought_), 0u);
    // The answers of the last meeting stand until a member gives a new one.
    for (int32_t i = 0; i < kSlots; ++i)
        votes_[i] = galaxy.QueryUPVote(i);
    int count = 0;
    members_[count++] = 0;
    // Slots fill without gaps: when only 2 and 5 are living and have a relation other than 0 with
    // the player, members_ holds 0, 2, 5 and then kNone.
    for (int32_t i = 1; i < kSlots; ++i)
        if (LivingCivilization(galaxy, i) && player->QueryRelation(i) != 0)
            members_[count++] = i;
    if (count == 1)
        return 0;
    // Tested before any influence is collected, so a galaxy without issues costs the empires
    // nothing.
    const int32_t issues = galaxy.QueryTypes().QueryUPIssueTypeCount();
    if (issues <= 0) {
        DebugMessage("United Planets: the rules hold no issue, so the council does not meet.");
        return 0;
    }
    // Every living major empire's influence goes into the meeting, met by the player or not.
    for (int32_t i = 0; i < kSlots; ++i) {
        classCivilization* c = galaxy.FindCivilization(i);
        if (!IsLivingCivilization(c))
            continue;
        // The clamp is needed because brought_ is unsigned: a negative total would otherwise turn
        // into an enormous weight.
        brought_[i] = static_cast<uint32_t>(std::max(c->QueryInfluenceTotal(), 0));
        c->SetInfluenceTotal(0);
    }
    // Translates from civilization order to slot order: with members 0, 2, 5, influence_[1] is
    // what civilization 2 brought. Points of an empire outside the meeting carry no vote.
    for (int slot = 0; slot < count; ++slot)
        influence_[slot] = brought_[members_[slot]];
    CalcStandings(galaxy);
    issueSlot_ = static_cast<int32_t>(Draw(draw) % static_cast<uint32_t>(issues));
    issue_ = galaxy.QueryTypes().QueryUPIssueType(issueSlot_);
    ChooseSubject(galaxy);
    BuildOptions(galaxy);
    if (offered_.empty()) {
        DebugMessageF("United Planets: issue %d offers no answer; the council does not meet.",
                      static_cast<int>(issueSlot_));
        // The stage is still Closed here, but the amounts in brought_ let Abandon past its early
        // return, so the influence goes back and no abandoned meeting is recorded.
        Abandon(galaxy);
        return 0;
    }
    stage_ = Stage::Open;
    // Starts at slot 1, since the player's vote comes from SelectAnswer or VoteForPlayer. Until
    // then the player's previous vote stands.
    for (int slot = 1; slot < count; ++slot)
        votes_[members_[slot]] = ChooseVote(galaxy, slot, draw);
    return 1;
}

int UnitedPlanetsCouncil::QueryMemberCount() const {
    return static_cast<int>(
        std::count_if(std::begin(members_), std::end(members_), [](int32_t m) { return m != kNone; }));
}

// An index out of range gets a shared empty option, so the returned reference is valid for any
// argument.
const UnitedPlanetsCouncil::Option& UnitedPlanetsCouncil::QueryOption(int option) const {
    static const Option kEmpty;
    return option >= 0 && option < kOptions ? options_[option] : kEmpty;
}

int UnitedPlanetsCouncil::IsOffered(int option) const {
    return std::find(offered_.begin(), offered_.end(), option) != offered_.end() ? 1 : 0;
}

int32_t UnitedPlanetsCouncil::QueryRank(int32_t civilization) const {
    return civilization >= 0 && civilization < kSlots ? rank_[civilization] : 0;
}

int32_t UnitedPlanetsCouncil::QueryStanding(int32_t civilization) const {
    const int32_t rank = QueryRank(civilization);
    if (rank == 0)
        return 0;
    // When every empire scores alike all share rank 1: each stands as the leader.
    if (largestRank_ <= 1)
        return 100;
    // The division is done in integers before the multiplication. With a largest rank of 4, rank 1
    // gives 3 / 3 * 100 = 100, while rank 2 gives 2 / 3 * 100 = 0.
    return (largestRank_ - rank) / (largestRank_ - 1) * 100;
}

classPlanet* UnitedPlanetsCouncil::QueryPlanet(const classGalaxy& galaxy) const {
    return planetSlot_ == kNone ? nullptr : galaxy.QueryPlanet(planetSlot_);
}

void UnitedPlanetsCouncil::CalcStandings(classGalaxy& galaxy) {
    uint32_t score[kSlots] = {};
    bool living[kSlots] = {};
    for (int32_t i = 0; i < kSlots; ++i) {
        classCivilization* c = galaxy.FindCivilization(i);
        if (!IsLivingCivilization(c))
            continue;
        living[i] = true;
        score[i] = Third(c->CalcEconomicStrength()) + Third(c->CalcMilitaryStrength()) + Third(c->CalcPopulation());
    }
    largestRank_ = 0;
    // A rank is one plus the number of higher scores, so equals share it: scores 50, 50 and 20
    // give ranks 1, 1 and 3. Absent civilizations keep score 0 and cannot push anyone down. Living
    // ones are ranked whether or not they are members.
    for (int32_t i = 0; i < kSlots; ++i) {
        rank_[i] = 0;
        if (!living[i])
            continue;
        rank_[i] = 1;
        for (int32_t j = 0; j < kSlots; ++j)
            rank_[i] += j != i && score[j] > score[i] ? 1 : 0;
        largestRank_ = std::max(largestRank_, rank_[i]);
    }
}

void UnitedPlanetsCouncil::ChooseSubject(classGalaxy& galaxy) {
    // Without an issue BuildOptions offers nothing either, and Open then gives up the meeting.
    if (!issue_)
        return;
    if (issue_->kind == kKindNewColony) {
        if (const classPlanet* planet = PickRandomPlanet(galaxy, kPlanetQualityAbove, kPlanetQualityBelow))
            planetSlot_ = planet->QueryIndex();
        else
            DebugMessage("United Planets: no unowned planet qualifies for the new colony.");
    }
    // For other kinds subject_ stays kNone, as Open set it, and vote rule 5 then takes a different
    // path.
    if (issue_->kind == kKindNewColony || issue_->kind == kKindLeaderDues)
        subject_ = galaxy.FindLeadingCivilization();
}

void UnitedPlanetsCouncil::SetOption(int option, const char* text, uint32_t value) {
    Option& o = options_[option];
    o.value = value;
    o.votes = 0;
    // Cleared before the early return because empty text is what marks an option as not offered;
    // text from an earlier meeting must not survive.
    o.text.clear();
    if (!text || !*text)
        return;
    o.text = std::string(OptionLetter(option)) + " - " + text;
    // The letter and hyphen count towards the limit: "A - " takes 4 of the 49 characters and
    // leaves 45.
    if (o.text.size() > kTextSize - 1)
        o.text.resize(kTextSize - 1);
}

void UnitedPlanetsCouncil::BuildOptions(classGalaxy& galaxy) {
    offered_.clear();
    for (int option = 0; option < kOptions; ++option) {
        if (!issue_) {
            SetOption(option, nullptr, 0);
        } else if (AnswersAreMembers(issue_->kind)) {
            // An option number doubles as a member slot here, which works because kOptions equals
            // kSlots. With members 0, 2, 5, option 1 carries the value 2. Where no civilization is
            // found the option gets no text and is not offered.
            const classCivilization* c = galaxy.FindCivilization(members_[option]);
            SetOption(option, c ? c->QueryName() : nullptr, c ? static_cast<uint32_t>(members_[option]) : 0);
        } else {
            // Kind 10 has no answers of its own making: it offers the issue's, as every other kind.
            SetOption(option, issue_->options[option], issue_->optionValues[option]);
        }
        // Holds option numbers, not positions: if only A and C have text, the list is 0, 2.
        if (!options_[option].text.empty())
            offered_.push_back(option);
    }
}

int32_t UnitedPlanetsCouncil::DrawAny(const RandomDraw& draw) const {
    if (offered_.empty())
        return kNone;
    // The remainder indexes offered_ rather than options_, so an option without text cannot be
    // drawn.
    return offered_[Draw(draw) % offered_.size()];
}

int32_t UnitedPlanetsCouncil::DrawUntil(const RandomDraw& draw,
                                        const std::function<bool(const Option&)>& accepts) const {
    if (offered_.empty())
        return kNone;
    for (int i = 0; i < kMostDraws; ++i) {
        const int32_t option = DrawAny(draw);
        if (accepts(options_[option]))
            return option;
    }
    // This ordered pass finds an accepted option whenever one is offered, however the draws fell.
    // The plain draw below is reached only when none is.
    for (int option : offered_)
        if (accepts(options_[option]))
            return option;
    return DrawAny(draw);
}

// Has no ordered pass as DrawUntil has, so after kMostDraws misses it returns an option the test
// rejected, even if an acceptable one is offered. The result is kNone only when nothing is
// offered.
int32_t UnitedPlanetsCouncil::DrawLastStands(const RandomDraw& draw,
                                             const std::function<bool(const Option&)>& accepts) const {
    int32_t option = kNone;
    for (int i = 0; i < kMostDraws && !offered_.empty(); ++i) {
        option = DrawAny(draw);
        if (accepts(options_[option]))
            break;
    }
    return option;
}

// Yes and no go by the option's value, not its text: anything but 0 counts as yes.
int32_t UnitedPlanetsCouncil::DrawYes(const RandomDraw& draw) const {
    return DrawUntil(draw, [](const Option& o) { return o.value != 0; });
}

int32_t UnitedPlanetsCouncil::DrawNo(const RandomDraw& draw) const {
    return DrawUntil(draw, [](const Option& o) { return o.value == 0; });
}

// Only works out the vote; the caller stores it in votes_ under the member's civilization index.
int32_t UnitedPlanetsCouncil::ChooseVote(classGalaxy& galaxy, int slot, const RandomDraw& draw) const {
    const int32_t index = QueryMember(slot);
    if (index < 0 || index >= kSlots)
        return kNone;
    // A member that casts no new vote stands by its vote of the previous meeting.
    const int32_t previous = votes_[index];
    const classCivilization* c = LivingCivilization(galaxy, index);
    if (!c || !issue_ || QueryRank(index) == 0 || offered_.empty())
        return previous;
    const int32_t standing = QueryStanding(index);
    // An option whose value is a living civilization toward which the voter's relation lies in
    // [atLeast, below).
    auto regarded = [&galaxy, c](int32_t atLeast, int32_t below) {
        // The voter and the bounds are captured by value because this inner lambda is used after
        // the call that made it has returned.
        return [&galaxy, c, atLeast, below](const Option& o) {
            // The unsigned comparison rejects values too large for a civilization index before
            // they are cast to signed.
            if (o.value >= static_cast<uint32_t>(kMaxCivilizations) || !galaxy.FindCivilization(int32_t(o.value)))
                return false;
            const int32_t relation = c->QueryRelation(int32_t(o.value));
            return relation >= atLeast && relation < below;
        };
    };
    // The two ranges overlap: a relation of 4 or 5 passes both tests, 3 passes only the first and
    // 6 only the second.
    const auto friendly = regarded(INT32_MIN, 6);
    const auto peaceful = regarded(4, INT32_MAX);
    switch (issue_->aiVoteRule) {
    case 0:
        return DrawAny(draw);
    case 1:
        // Standings are either 0 or 100, so the threshold of 50 separates rank 1 from everyone
        // else. The next rule is the exact reverse.
        return standing >= 50 ? DrawYes(draw) : DrawNo(draw);
    case 2:
        return standing < 50 ? DrawYes(draw) : DrawNo(draw);
    case 3:
        // Rules 3 and 4 are not quite opposites: an alignment of exactly 33 votes no under both.
        return c->QueryAlignment() < 33 ? DrawYes(draw) : DrawNo(draw);
    case 4:
        return c->QueryAlignment() > 33 ? DrawYes(draw) : DrawNo(draw);
    case 5: {
        if (subject_ == kNone)
            return DrawLastStands(draw, friendly);
        // Leader dues turn the answer round: a relation of 3 toward the subject means yes for that
        // kind and no for any other.
        const bool distant = c->QueryRelation(subject_) < 5;
        const bool yes = issue_->kind == kKindLeaderDues ? distant : !distant;
        return yes ? DrawYes(draw) : DrawNo(draw);
    }
    case 6:
        return DrawLastStands(draw, peaceful);
    case 7:
        // The voter of rank 1 chooses by its relations; any other votes for the option carrying
        // its own index and draws freely if that is not offered.
        if (standing > 50)
            return DrawLastStands(draw, peaceful);
        for (int option : offered_)
            if (options_[option].value == static_cast<uint32_t>(index))
                return option;
        return DrawAny(draw);
    default:
        return previous;
    }
}

int UnitedPlanetsCouncil::SelectAnswer(int option) {
    if (stage_ != Stage::Open || !IsOffered(option))
        return 0;
    votes_[0] = option;
    return 1;
}

void UnitedPlanetsCouncil::VoteForPlayer(classGalaxy& galaxy, const RandomDraw& draw) {
    // The stage test also protects the index: before the first meeting members_[0] is kNone, which
    // is -1.
    if (stage_ == Stage::Open)
        votes_[QueryMember(0)] = ChooseVote(galaxy, 0, draw);
}

void UnitedPlanetsCouncil::GiveVerdict() {
    if (stage_ != Stage::Open)
        return;
    for (Option& o : options_)
        o.votes = 0;
    // When the second option is not offered, the first offered one starts in the lead instead.
    leading_ = IsOffered(1) ? 1 : (offered_.empty() ? 1 : offered_.front());
    for (int slot = 0; slot < kSlots; ++slot) {
        const int32_t vote = QueryVote(slot);
        // A vote kept from an earlier meeting may name an option this issue does not offer; it is
        // then left out of the totals, as is kNone.
        if (members_[slot] == kNone || !IsOffered(vote))
            continue;
        options_[vote].votes += influence_[slot];
        // With 30 for A, then 20 and 15 for B, A leads until B reaches 35. Were the last vote 10,
        // B would only tie at 30 and A would stay ahead.
        if (options_[vote].votes > options_[leading_].votes)
            leading_ = vote;
    }
    stage_ = Stage::Verdict;
}

void UnitedPlanetsCouncil::Close(classGalaxy& galaxy, const RandomDraw& draw) {
    // Lets a caller close straight from Open; the votes are still counted before the resolution is
    // applied.
    if (stage_ == Stage::Open)
        GiveVerdict();
    if (stage_ != Stage::Verdict)
        return;
    ApplyResolution(galaxy, draw);
    // Stored in the galaxy because the next Open reads its starting votes from there, whichever
    // council object it runs on.
    for (int32_t i = 0; i < kSlots; ++i)
        galaxy.SetUPVote(i, votes_[i]);
    stage_ = Stage::Closed;
    DebugMessageF("United Planets: %s", Describe(galaxy).c_str());
}

void UnitedPlanetsCouncil::Abandon(classGalaxy& galaxy) {
    if (stage_ == Stage::Closed &&
        std::all_of(std::begin(brought_), std::end(brought_), [](uint32_t b) { return b == 0; }))
        return;
    for (int32_t i = 0; i < kSlots; ++i) {
        classCivilization* c = galaxy.FindCivilization(i);
        if (!c || brought_[i] == 0)
            continue;
        // Added to the present total rather than replacing it, so points gained during the meeting
        // are kept. The sum is made in 64 bits and capped, since it may exceed what the total can
        // hold.
        const int64_t back = int64_t(c->QueryInfluenceTotal()) + brought_[i];
        c->SetInfluenceTotal(static_cast<int32_t>(std::min<int64_t>(back, INT32_MAX)));
        // Zeroed so that a further call cannot pay the same points twice.
        brought_[i] = 0;
    }
    if (stage_ != Stage::Closed) {
        stage_ = Stage::Closed;
        outcome_ = "abandoned, nothing decided";
        DebugMessage("United Planets: the meeting is abandoned; nothing is decided.");
    }
}

// Builds a line such as: issue 4 (kind 10) "text"; members 0 X with 30 for A, 2 Y with 20 for B;
// verdict and its outcome. A vote of kNone shows as "?".
std::string UnitedPlanetsCouncil::Describe(const classGalaxy& galaxy) const {
    // Appended piece by piece: a literal added to a temporary string trips GCC 12's -O3 warnings.
    std::string line = "issue ";
    line += std::to_string(issueSlot_);
    if (issue_) {
        line += " (kind ";
        line += std::to_string(issue_->kind);
        line += ") \"";
        line += issue_->question;
        line += '"';
    }
    line += "; members";
    const char* between = " ";
    for (int slot = 0; slot < kSlots; ++slot) {
        if (members_[slot] == kNone)
            continue;
        const classCivilization* c = galaxy.FindCivilization(members_[slot]);
        line += between;
        line += std::to_string(members_[slot]);
        line += ' ';
        line += c ? c->QueryName() : "?";
        line += " with ";
        line += std::to_string(influence_[slot]);
        line += " for ";
        line += OptionLetter(QueryVote(slot));
        between = ", ";
    }
    if (!outcome_.empty()) {
        line += "; verdict ";
        line += outcome_;
    }
    return line;
}

int HoldCouncilMeetingWithoutWindow(classGalaxy& galaxy, std::string* description, const RandomDraw& draw) {
    // Kept from meeting to meeting, as the window's is.
    static UnitedPlanetsCouncil council;
    if (!council.Open(galaxy, draw))
        return 0;
    // Has to come before GiveVerdict, which ends the Open stage; after that the call would change
    // nothing.
    council.VoteForPlayer(galaxy, draw);
    council.GiveVerdict();
    council.Close(galaxy, draw);
    // Taken after Close, once the resolution has been applied. A caller that does not want the
    // line may pass null.
    if (description)
        *description = council.Describe(galaxy);
    return 1;
}
