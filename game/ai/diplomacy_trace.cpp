/*
 * Puts the galaxy's date, when there is a galaxy, before a deed and hands the line to the sink.
 */
#include "game/ai/diplomacy_trace.h"

#include <atomic>
#include <mutex>

#include "game/empire/galaxy.h"

namespace {

std::atomic<DiplomacyTraceSink> g_sink{nullptr};
std::mutex g_lock;

} // namespace

void SetDiplomacyTrace(DiplomacyTraceSink sink) {
    g_sink = sink;
}

int IsDiplomacyTraced() {
    return g_sink.load() ? 1 : 0;
}

void TraceDiplomacy(const std::string& what) {
    // Read once, so clearing the sink meanwhile cannot make the call below null.
    const DiplomacyTraceSink sink = g_sink.load();
    if (!sink)
        return;
    const classGalaxy* galaxy = QueryGalaxy();
    std::string line;
    if (galaxy)
        line = std::string(galaxy->QueryMonthName(galaxy->QueryMonth())) + " " + std::to_string(galaxy->QueryYear()) + ": ";
    line += what;
    // The sink runs under this lock, so it must not call TraceDiplomacy itself.
    std::lock_guard<std::mutex> hold(g_lock);
    sink(line);
}
