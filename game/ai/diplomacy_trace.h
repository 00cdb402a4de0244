#pragma once
// A line for every deed of the computer players' diplomacy (wars, peace, alliances, tributes,
// technology trades, surrenders, talks asked of the player), for a tool or a test that follows
// the galaxy's politics. Nothing is written while no sink is set. The sink may be called from the
// planning thread and from the thread that ends the turn; one lock keeps the lines whole and in
// the order they happened.
#include <cstdint>
#include <string>

using DiplomacyTraceSink = void (*)(const std::string& line);

// Null stops the trace.
void SetDiplomacyTrace(DiplomacyTraceSink sink);
int IsDiplomacyTraced();
// "<Month> <year>: <what>" to the sink, with the galaxy's date.
void TraceDiplomacy(const std::string& what);
