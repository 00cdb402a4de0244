/*
 * Tallies the senate's votes on a change of government, words the verdict and carries the change
 * out if it passes. CountGovernmentVote only counts, and RunGovernmentVote adds the change itself.
 * OpenGovernmentVote prefers a registered opener and otherwise runs the vote for civilization 0.
 */
#include "game/screens/empire/senate_vote.h"

#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/senate.h"
#include "game/screens/empire/player_change.h"
#include "game/shell/ui_layer.h"

namespace {

GovernmentVoteOpener g_opener = nullptr;

} // namespace

// A null civilization, no galaxy or a type outside 0 to 3 gives the default result: no votes, not
// passed, empty report.
SenateVoteResult CountGovernmentVote(const classCivilization* civilization, int32_t type, int32_t* votes) {
    SenateVoteResult result;
    classGalaxy* galaxy = QueryGalaxy();
    if (!civilization || !galaxy || type < 0 || type > 3)
        return result;
    const classSenate* senate = civilization->QuerySenate();
    if (senate) {
        // Stands in when the caller wants no breakdown, so CalcVotes is given a real array either
        // way.
        int32_t own[kSenatePartySlots] = {};
        result.yes = senate->CalcVotes(votes ? votes : own, kVoteGovernment, type);
        // With exactly 50 votes the proposal passes for the ruling party (50 > 49) and fails for
        // another (50 > 50 is false).
        const bool ownRules = senate->QueryRulingParty() == civilization->QueryParty();
        result.passed = result.yes > (ownRules ? 49 : 50) ? 1 : 0;
    } else {
        result.yes = 100;
        result.passed = 1;
    }
    const char* name = galaxy->QueryGovernmentName(type);
    result.report = FormatText(QueryUIString("SenateScreen", "ForAgainst"), {int(result.yes), int(100 - result.yes)});
    result.report += ' ';
    result.report += result.passed
                         ? FormatText(QueryUIString("SenateScreen", "ChangeGov"), {name, civilization->QueryName()})
                         : FormatText(QueryUIString("SenateScreen", "DoNotChangeGov"), {name, civilization->QueryName()});
    return result;
}

SenateVoteResult RunGovernmentVote(classCivilization* civilization, int32_t type) {
    const SenateVoteResult result = CountGovernmentVote(civilization, type, nullptr);
    // A null civilization never passes the count, so it is not dereferenced here.
    if (result.passed) {
        // Lives to the end of the block and so spans the change of government.
        PlayerChange change;
        civilization->ChangeGovernment(type);
    }
    return result;
}

void SetGovernmentVoteOpener(GovernmentVoteOpener opener) {
    g_opener = opener;
}

void OpenGovernmentVote(int32_t type) {
    if (g_opener) {
        g_opener(type);
        return;
    }
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    if (!player)
        return;
    const SenateVoteResult vote = RunGovernmentVote(player, type);
    EventMessage message;
    message.picture = "gfx/Message_RobotNeutral.pcx";
    message.text = vote.report;
    message.value = -1;
    PostEventMessage(message);
}
