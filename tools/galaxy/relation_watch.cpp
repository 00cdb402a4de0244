/*
 * Compares the relation codes between civilizations with those kept from the previous look, and
 * reports the wars, peaces, alliances and first contacts that appear between the two. Observe
 * builds a new table, walks it against the stored one and then stores it, so a change that comes
 * and goes between two calls leaves no trace. The counters it raises on the way are the totals
 * that WriteStandings prints; the rest of that report is read fresh from the galaxy.
 */
#include "tools/galaxy/relation_watch.h"

#include <ostream>
#include <string>

#include "game/empire/civilization.h"

namespace galaxy_tool {

namespace {

constexpr int32_t kWar = 1;
constexpr int32_t kAlliance = 9;

const char* NameOf(const classGalaxy& galaxy, int32_t index) {
    const classCivilization* c = galaxy.FindCivilization(index);
    return c ? c->QueryName() : "?";
}

} // namespace

void RelationWatch::Observe(const classGalaxy& galaxy, std::ostream& out, bool contacts) {
    // Starts all zero, so the row of a civilization that is not found reads 0, the same code as
    // not having met.
    Table now{};
    for (int32_t i = 0; i < kMaxCivilizations; ++i) {
        const classCivilization* c = galaxy.FindCivilization(i);
        for (int32_t j = 0; c && j < kMaxCivilizations; ++j)
            now[size_t(i)][size_t(j)] = c->QueryRelation(j);
    }
    auto name = [&](int32_t i) { return std::to_string(i) + " " + NameOf(galaxy, i); };
    // Without an earlier look there is nothing to compare: the zeros in relations_ would make
    // every standing war look newly begun.
    for (int32_t i = 0; seen_ && i < kMaxCivilizations; ++i) {
        for (int32_t j = 0; j < kMaxCivilizations; ++j) {
            if (i == j)
                continue;
            const int32_t was = relations_[size_t(i)][size_t(j)];
            const int32_t is = now[size_t(i)][size_t(j)];
            // Contact is judged one way at a time, before the skip below. If 0 and 3 both leave
            // code 0 toward each other, contacts_ rises by 2, whether or not the lines are
            // written.
            if (was == 0 && is != 0) {
                // With the diplomacy trace, among its lines.
                if (contacts)
                    out << "  diplomacy: first contact: " << name(i) << " meets " << name(j) << "\n";
                ++contacts_;
            }
            // A pair once, from the lower index.
            if (j < i)
                continue;
            const int32_t wasBack = relations_[size_t(j)][size_t(i)];
            const int32_t isBack = now[size_t(j)][size_t(i)];
            // One side's code is enough for war, but an alliance needs both. Codes 1/5 are a war
            // and 9/5 are no alliance.
            const bool warBefore = was == kWar || wasBack == kWar;
            const bool warNow = is == kWar || isBack == kWar;
            const bool alliedBefore = was == kAlliance && wasBack == kAlliance;
            const bool alliedNow = is == kAlliance && isBack == kAlliance;
            // A war or alliance that stops because a side is eliminated or no longer found gets no
            // line, and such a war does not count in peace_.
            const bool gone = !galaxy.FindCivilization(i) || !galaxy.FindCivilization(j) ||
                              galaxy.FindCivilization(i)->QueryEliminated() ||
                              galaxy.FindCivilization(j)->QueryEliminated();
            if (!warBefore && warNow) {
                out << "  relations: " << name(i) << " and " << name(j) << " are at war\n";
                ++wars_;
            } else if (warBefore && !warNow && !gone) {
                out << "  relations: " << name(i) << " and " << name(j) << " are at peace (" << is << "/" << isBack
                    << ")\n";
                ++peace_;
            }
            if (!alliedBefore && alliedNow) {
                out << "  relations: " << name(i) << " and " << name(j) << " are allied\n";
                ++alliances_;
            } else if (alliedBefore && !alliedNow && !gone) {
                out << "  relations: " << name(i) << " and " << name(j) << " end their alliance\n";
            }
        }
    }
    relations_ = now;
    seen_ = true;
}

void RelationWatch::WriteStandings(const classGalaxy& galaxy, std::ostream& out) const {
    out << (sinceLoad_ ? "standings since the load" : "standings") << " (wars begun " << wars_ << ", ended " << peace_
        << ", alliances " << alliances_ << ", first contacts " << contacts_
        << "; military strength, military and economic share, relations)\n";
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot) {
        const classCivilization* c = galaxy.QueryCivilizationSlot(slot);
        if (!c || c->QueryEliminated())
            continue;
        out << "  " << c->QueryIndex() << " " << c->QueryName() << ": strength " << c->QueryMilitaryStrength()
            << ", shares " << c->QueryMilitaryShare() << " " << c->QueryEconomicShare() << ", sectors "
            << c->CountOwnedSectors() << " of " << galaxy.QuerySectorsPerSide() * galaxy.QuerySectorsPerSide()
            << ", relations";
        int32_t met = 0;
        for (int32_t other = 0; other < kMaxCivilizations; ++other) {
            // An eliminated civilization that can still be found stays in the others' lists,
            // though it has no line of its own.
            if (other == c->QueryIndex() || c->QueryRelation(other) == 0 || !galaxy.FindCivilization(other))
                continue;
            out << " " << other << ":" << c->QueryRelation(other);
            ++met;
        }
        out << (met ? "\n" : " none\n");
    }
}

} // namespace galaxy_tool
