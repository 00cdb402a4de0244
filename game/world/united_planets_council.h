#pragma once
// The United Planets council. Every fourth January the player meets the major empires he knows:
// one issue of the rules is drawn and put to the members, each member's vote weighs the influence
// points it gathered since the last meeting, and the answer with the most weight is applied to
// the galaxy's laws and to the empires. The council window shows a meeting and takes the player's
// vote; without a window the player votes by the issue's rule for computer members.
//
// A meeting goes Closed -> Open (members, options and the computer votes set; the player may pick
// and pick again) -> Verdict (the totals counted) -> Closed, by Close (the resolution applied) or
// by Abandon (nothing applied, the influence given back).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/empire/random_draw.h"

class classGalaxy;
class classPlanet;
class classUPIssueType;

class UnitedPlanetsCouncil {
public:
    static constexpr int kSlots = 6;
    static constexpr int kOptions = 6;
    static constexpr int32_t kNone = -1;
    // Option and verdict texts are cut to 49 characters.
    static constexpr size_t kTextSize = 50;
    // Random draws a vote takes before it settles without the option it looks for.
    static constexpr int kMostDraws = 100;

    enum class Stage { Closed, Open, Verdict };

    struct Option {
        // "A - Yes": the letter, a hyphen and the issue's (or the member's) text; empty: not offered.
        std::string text;
        uint32_t value = 0;
        uint64_t votes = 0;
    };

    // Opens a meeting: 1 when one is held. None (0, nothing changed) while the player is not a
    // member, has met no living major empire 1..5, or the rules hold no issue.
    int Open(classGalaxy& galaxy, const RandomDraw& draw = GameRandom());
    // The player's vote for an offered option; 0 (nothing changes) for any other or after the
    // verdict.
    int SelectAnswer(int option);
    // The player's vote as a computer member's under the issue's rule: the vote of the headless
    // game and of a player who submits without choosing.
    void VoteForPlayer(classGalaxy& galaxy, const RandomDraw& draw = GameRandom());
    // Counts the votes in slot order; an option leads once its total is strictly greater than the
    // leader's, the leader starting as the second option (so ties keep the earlier leader and a
    // meeting nobody brought influence to passes the second option).
    void GiveVerdict();
    // Applies the leading option and closes the meeting.
    void Close(classGalaxy& galaxy, const RandomDraw& draw = GameRandom());
    // The meeting ends undecided (the player left the United Planets): no resolution, and every
    // civilization gets back the influence it brought.
    void Abandon(classGalaxy& galaxy);

    // The steps of a meeting, public for the window and the tests.
    void CalcStandings(classGalaxy& galaxy);
    void BuildOptions(classGalaxy& galaxy);
    // The vote of the member in the slot by the issue's rule; a member whose rule casts no new
    // vote stands by its vote of the previous meeting (kNone when it never voted).
    int32_t ChooseVote(classGalaxy& galaxy, int slot, const RandomDraw& draw) const;
    void ApplyResolution(classGalaxy& galaxy, const RandomDraw& draw);

    Stage QueryStage() const { return stage_; }
    const classUPIssueType* QueryIssue() const { return issue_; }
    int32_t QueryIssueSlot() const { return issueSlot_; }
    // Civilization index of the member in the slot (slot 0 the player), kNone for an empty one.
    int32_t QueryMember(int slot) const { return slot >= 0 && slot < kSlots ? members_[slot] : kNone; }
    int QueryMemberCount() const;
    uint32_t QueryInfluence(int slot) const { return slot >= 0 && slot < kSlots ? influence_[slot] : 0; }
    // The vote of the member in the slot, kept by civilization from meeting to meeting.
    int32_t QueryVote(int slot) const {
        const int32_t member = QueryMember(slot);
        return member >= 0 && member < kSlots ? votes_[member] : kNone;
    }
    const Option& QueryOption(int option) const;
    int QueryOptionCount() const { return static_cast<int>(offered_.size()); }
    int IsOffered(int option) const;
    int32_t QueryLeading() const { return leading_; }
    // Civilizations 0..5: the standing (100 for the strongest, else 0) and the rank (0: absent).
    int32_t QueryStanding(int32_t civilization) const;
    int32_t QueryRank(int32_t civilization) const;
    // The civilization the issue names (kinds 11 and 31), kNone without.
    int32_t QuerySubject() const { return subject_; }
    // The planet kind 11 offers, null when none qualified.
    classPlanet* QueryPlanet(const classGalaxy& galaxy) const;
    // The verdict and what it did, for the logs and the tool ("" before a verdict).
    const std::string& QueryOutcome() const { return outcome_; }
    // A line of the meeting for the logs and the tool: the issue, each member's influence and vote,
    // and the verdict once given.
    std::string Describe(const classGalaxy& galaxy) const;

    // "A".."F" for options 0..5, "?" for none.
    static const char* OptionLetter(int32_t option);

private:
    void ChooseSubject(classGalaxy& galaxy);
    void SetOption(int option, const char* text, uint32_t value);
    // An offered option by draws: up to kMostDraws for one the test accepts, then the first offered
    // one it accepts, and when none does one more plain draw.
    int32_t DrawUntil(const RandomDraw& draw, const std::function<bool(const Option&)>& accepts) const;
    // Up to kMostDraws draws, stopping at one the test accepts: the last draw stands.
    int32_t DrawLastStands(const RandomDraw& draw, const std::function<bool(const Option&)>& accepts) const;
    int32_t DrawYes(const RandomDraw& draw) const;
    int32_t DrawNo(const RandomDraw& draw) const;
    int32_t DrawAny(const RandomDraw& draw) const;
    void RecordOutcome(classGalaxy& galaxy, const char* effect);

    Stage stage_ = Stage::Closed;
    const classUPIssueType* issue_ = nullptr;
    int32_t issueSlot_ = kNone;
    int32_t members_[kSlots] = {kNone, kNone, kNone, kNone, kNone, kNone};
    uint32_t influence_[kSlots] = {};
    // By civilization 0..5, kept from meeting to meeting.
    int32_t votes_[kSlots] = {kNone, kNone, kNone, kNone, kNone, kNone};
    // What each civilization 0..5 brought, for an abandoned meeting.
    uint32_t brought_[kSlots] = {};
    int32_t rank_[kSlots] = {};
    int32_t largestRank_ = 0;
    Option options_[kOptions];
    // The options offered, in order.
    std::vector<int> offered_;
    int32_t leading_ = 1;
    int32_t subject_ = kNone;
    int32_t planetSlot_ = kNone;
    std::string outcome_;
};

// Holds a due meeting without a window: the player votes by the issue's rule. 1 when a meeting
// was held (its lines in `description`).
int HoldCouncilMeetingWithoutWindow(classGalaxy& galaxy, std::string* description,
                                    const RandomDraw& draw = GameRandom());
