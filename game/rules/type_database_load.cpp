// Reading the whole rule database from the game folder in its fixed order, resolving the
// requirements by name, and the checks across fields made once every record is read.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "game/rules/rule_parser.h"
#include "game/rules/stat_name.h"
#include "game/rules/type_database.h"
#include "game/rules/type_requirement.h"

namespace {

// The stat words are registered once, before any file is read.
void EnsureStatsRegistered() {
    // The ship list stands for all kinds: if it exists, everything is taken as registered, and
    // later loads skip the work.
    if (!DPQueryStatList(RuleKind::kShip))
        RegisterAllStats();
}

// Points the parser at the database and the game folder for one pass of loading.
class LoadScope {
public:
    LoadScope(RuleRecordFactory* factory, RuleIncludeSource* includes) {
        EnsureStatsRegistered();
        DPSetRecordFactory(factory);
        DPSetIncludeSource(includes);
    }
    // Clears both pointers instead of restoring earlier ones, so the parser does not keep a
    // pointer to this database after loading. Scopes must not be nested: when the inner one ends,
    // the outer one has lost its factory and include source.
    ~LoadScope() {
        DPSetIncludeSource(nullptr);
        DPSetRecordFactory(nullptr);
    }
};

} // namespace

void TypeDatabase::LoadPoliticalParties() {
    // The old list goes first, so the new parties are numbered from 0 again.
    FreePoliticalParties();
    LoadScope scope(this, &includes_);
    DPLoadDefinitionFiles("Data\\*.PARTY");
}

int32_t TypeDatabase::LoadTypeDatabase() {
    FreeTypes();
    // FreeTypes keeps the parties, so a repeated load reuses the ones already read.
    if (!parties_)
        LoadPoliticalParties();
    // Opened only after the parties are loaded, because the scope inside LoadPoliticalParties
    // leaves the parser without a factory when it ends.
    LoadScope scope(this, &includes_);
    static const char* const kPatterns[] = {
        "Data\\*.TECH",     "Data\\*.SHIP",
        "Data\\*.IMP",      "Data\\*.ANOMALY",
        "Data\\*.EVENT",    "Data\\UP_Issues\\*.UPISSUE",
        "Data\\*.RESOURCE", "Data\\InvasionTactics\\*.INVTACTIC",
    };
    for (const char* pattern : kPatterns)
        DPLoadDefinitionFiles(pattern);
    ResolvePartyOpposition();
    // Has to run before the modules are read. Both kinds of owner queue into the same list, and a
    // module's id left in it would be looked up as a technology's id.
    ResolveTechRequirements();
    DPLoadDefinitionFiles("Data\\*.SBMODULE");
    ResolveModuleTechRequirements();
    // A module may require one that is defined later, so this waits until all the modules are in.
    ResolveModuleRequirements();
    CheckTypes();
    return 0;
}

// Runs over the complete list, so a party may name one read after it. A name that matches no party
// leaves the id as it was, without a report.
void TypeDatabase::ResolvePartyOpposition() {
    for (classPoliticalPartyType* party = parties_; party; party = party->QueryNext()) {
        if (const classPoliticalPartyType* opposing = FindPoliticalPartyByName(party->opposingPartyName))
            party->opposingPartyId = opposing->id;
    }
}

// Late names are added behind requirements that were stored at once, so slot order can differ from
// file order: a technology naming a later A and then a known B holds B first. An entry whose owner
// does not exist is skipped; a missing target is reported and counted.
void TypeDatabase::ResolveTechRequirements() {
    for (classTypeRequirement* entry = techRequirements_; entry; entry = entry->QueryNextRequirement()) {
        classTechType* owner = QueryTech(entry->QueryOwnerID());
        const classTechType* target = FindTechByName(entry->QueryName());
        if (owner && target)
            owner->AddRequirement(target->id);
        else if (owner)
            Unresolved(*entry, (std::string("Tech ") + owner->recordName + " requires " + entry->QueryName() +
                                ", which is no technology")
                                   .c_str());
    }
    DeleteRequirements(&techRequirements_);
}

// Works on the list that ResolveTechRequirements emptied and the module files refilled, so here
// the owner ids are module ids.
void TypeDatabase::ResolveModuleTechRequirements() {
    for (classTypeRequirement* entry = techRequirements_; entry; entry = entry->QueryNextRequirement()) {
        classStarbaseModuleType* owner = FindStarbaseModule(entry->QueryOwnerID());
        const classTechType* target = FindTechByName(entry->QueryName());
        if (owner && target)
            owner->AddRequiredTech(target->id);
        else if (owner)
            Unresolved(*entry, (std::string("Starbase module ") + owner->name + " requires " + entry->QueryName() +
                                ", which is no technology")
                                   .c_str());
    }
    DeleteRequirements(&techRequirements_);
}

void TypeDatabase::ResolveModuleRequirements() {
    for (classTypeRequirement* entry = moduleRequirements_; entry; entry = entry->QueryNextRequirement()) {
        classStarbaseModuleType* owner = FindStarbaseModule(entry->QueryOwnerID());
        const classStarbaseModuleType* target = FindStarbaseModuleByName(entry->QueryName());
        if (owner && target)
            owner->SetRequiredModule(target->id);
        else if (owner)
            Unresolved(*entry, (std::string("Starbase module ") + owner->name + " requires module " +
                                entry->QueryName() + ", which is no starbase module")
                                   .c_str());
    }
    // Entries are used up whether or not they were resolved, so none are left for a later load.
    DeleteRequirements(&moduleRequirements_);
}

void TypeDatabase::Problem(const char* message) {
    DebugErrorF("Rule database: %s", message);
    ++problems_;
}

// Counts like Problem, but the entry itself makes the report.
void TypeDatabase::Unresolved(const classTypeRequirement& entry, const char* message) {
    entry.ReportUnresolved(message);
    ++problems_;
}

// Values whose meaning depends on another field of the record can only be judged once the
// record is complete; a bad combination is reported and made harmless.
void TypeDatabase::CheckTypes() {
    char message[300];
    for (const auto& type : anomalies_) {
        // The quantity serves as an ability code only for this type, so other types may hold any
        // number. A bad one turns the anomaly into kAnomalyNothing, and the record keeps its slot
        // and id.
        if (type->type == kAnomalyAbility && (type->quantity < 0 || type->quantity >= kAbilityCount)) {
            std::snprintf(message, sizeof(message),
                          "Anomaly type %s raises ability %d, which is no ability code; it does nothing", type->name,
                          static_cast<int>(type->quantity));
            Problem(message);
            type->type = kAnomalyNothing;
        }
    }
    for (const auto& tactic : tactics_) {
        const struct {
            const char* label;
            uint32_t minimum, maximum;
        } ranges[] = {{"BonusValue", tactic->bonusMin, tactic->bonusMax},
                      {"PlanetQualityPenalty", tactic->qualityPenaltyMin, tactic->qualityPenaltyMax},
                      {"InfluencePenalty", tactic->influencePenaltyMin, tactic->influencePenaltyMax},
                      {"ImprovementPenalty", tactic->improvementPenaltyMin, tactic->improvementPenaltyMax}};
        for (const auto& range : ranges) {
            // A maximum of 0 is accepted with any minimum. Otherwise it must be strictly higher:
            // minimum 10 with maximum 10 is reported, 10 with 11 is not. The values themselves are
            // left unchanged.
            if (range.maximum != 0 && range.maximum <= range.minimum) {
                std::snprintf(message, sizeof(message),
                              "Invasion tactic %s: %sMax %lu is not above %sMin %lu; the minimum is always taken",
                              tactic->name, range.label, static_cast<unsigned long>(range.maximum), range.label,
                              static_cast<unsigned long>(range.minimum));
                Problem(message);
            }
        }
    }
    CheckUPIssues();
    for (int32_t slot = 0; slot < QueryEventTypeCount(); ++slot) {
        const classEventType* event = events_[static_cast<size_t>(slot)].get();
        // Reported only; the event stays in the table with its values as read.
        if (event->neutralValue > 0 && event->evilValue == 0) {
            std::snprintf(message, sizeof(message),
                          "Event type %d (%.60s): a positive NeutralValue needs an EvilValue; the neutral choice "
                          "is worth 0",
                          static_cast<int>(slot), event->title);
            Problem(message);
        }
    }
}

// An issue the council could not apply is dropped: its kind must name a law slot (1..109), and
// the ability that kind 8 raises must be one of the 28.
void TypeDatabase::CheckUPIssues() {
    char message[300];
    int32_t slot = 0;
    // The slot advances on every pass, even after an erase, so messages give the position in
    // reading order: if issue 1 of 0, 1, 2 is dropped, the last one is still called 2 although it
    // now sits at index 1.
    for (auto it = issues_.begin(); it != issues_.end(); ++slot) {
        const classUPIssueType& issue = **it;
        const char* why = nullptr;
        char reason[120];
        if (issue.kind < 1 || issue.kind >= static_cast<uint32_t>(kLawSlotCount)) {
            std::snprintf(reason, sizeof(reason), "its Attribute %lu is not 1 to %d",
                          static_cast<unsigned long>(issue.kind), static_cast<int>(kLawSlotCount - 1));
            why = reason;
        } else if (issue.kind == kUPIssueRaisesAbility && issue.values[0] >= static_cast<uint32_t>(kAbilityCount)) {
            std::snprintf(reason, sizeof(reason), "it raises ability %lu (Value01), which is not 0 to %d",
                          static_cast<unsigned long>(issue.values[0]), static_cast<int>(kAbilityCount - 1));
            why = reason;
        }
        if (!why) {
            ++it;
            continue;
        }
        // The message is built before the erase because the issue reference points into the record
        // being destroyed.
        std::snprintf(message, sizeof(message), "United Planets issue %d (%.60s) is refused: %s", static_cast<int>(slot),
                      issue.question, why);
        Problem(message);
        // Erase returns the following element, so the iterator must not be advanced again or that
        // issue would go unchecked.
        it = issues_.erase(it);
    }
}
