#pragma once
// The senate's votes on the player's proposals. Every existing party casts its votes; a proposal
// passes with more than 49 of the 100 while the player's own party rules the senate, and with more
// than 50 otherwise. A civilization without a senate has nobody to ask: its proposals pass.
#include <cstdint>
#include <string>

class classCivilization;

struct SenateVoteResult {
    int32_t yes = 0;
    int passed = 0;
    // "ForAgainst" and the verdict, from the book "SenateScreen".
    std::string report;
};

// The vote on changing the government to `type`, each party's votes into `votes` (50, or null);
// nothing changes.
SenateVoteResult CountGovernmentVote(const classCivilization* civilization, int32_t type, int32_t* votes);
// The vote on changing the government to `type`; when it passes the government changes.
SenateVoteResult RunGovernmentVote(classCivilization* civilization, int32_t type);

// What the government page calls to put a change to the senate: the senate screen registers
// itself here; without it the vote is taken at once and its report posted to the player.
using GovernmentVoteOpener = void (*)(int32_t type);
void SetGovernmentVoteOpener(GovernmentVoteOpener opener);
void OpenGovernmentVote(int32_t type);
