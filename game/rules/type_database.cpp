// The database's tables: the parser's add operations and the lookups by id and by name.
#include "game/rules/type_database.h"

#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/core/string_utils.h"
#include "game/rules/script_error.h"
#include "game/rules/type_requirement.h"

namespace {

// A null on either side counts as no match, even when both are null, so lookups may be given a
// null text.
int NamesEqual(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

// Only reports; the caller counts the problem and returns null. The name is cut to 60 characters
// so that a long one cannot crowd the reason out of the buffer.
void RefuseRecord(const char* what, const char* name, const char* why) {
    char message[240];
    std::snprintf(message, sizeof(message), "%s %.60s refused: %s", what, name ? name : "", why);
    DPScriptError(message);
}

// Null means either a slot outside the table or an empty place in a sparse one. The sign is tested
// before the cast, since a negative slot would turn into a huge index. The table keeps ownership
// of the result.
template <class T> T* SlotOf(const std::vector<std::unique_ptr<T>>& table, int32_t slot) {
    return slot >= 0 && slot < static_cast<int32_t>(table.size()) ? table[static_cast<size_t>(slot)].get() : nullptr;
}

} // namespace

TypeDatabase::TypeDatabase() = default;

TypeDatabase::~TypeDatabase() {
    // FreeTypes leaves the parties alone, so they need their own call.
    FreeTypes();
    FreePoliticalParties();
}

void TypeDatabase::FreeTechTypes() {
    techs_.clear();
    // Must be reset together with the table, because the tech lookups use it as their upper bound.
    highestTechId_ = -1;
}

void TypeDatabase::FreeImprovementTypes() {
    improvements_.clear();
}

void TypeDatabase::FreePoliticalParties() {
    if (parties_)
        parties_->DeleteList();
    parties_ = nullptr;
    // The next party takes its id from this count, so it has to return to 0 with the list.
    partyCount_ = 0;
}

// The linked lists are released through their heads, and each head is then nulled so that a second
// call, or the destructor after an earlier call, finds nothing to delete. The vectors release
// their records through unique_ptr.
void TypeDatabase::FreeTypes() {
    if (shipTypes_)
        shipTypes_->DeleteList();
    shipTypes_ = nullptr;
    // Called on the class, not on a ship, so it also runs when no ships were loaded.
    classShipType::ResetSpecialIDs();
    FreeImprovementTypes();
    FreeTechTypes();
    if (modules_)
        modules_->DeleteList();
    modules_ = nullptr;
    moduleCount_ = 0;
    if (resources_)
        resources_->DeleteList();
    resources_ = nullptr;
    resourceCount_ = 0;
    anomalies_.clear();
    events_.clear();
    issues_.clear();
    tactics_.clear();
    // Pending requirements carry owner ids that refer to the tables just emptied; kept, they could
    // attach to records of the next load.
    DeleteRequirements(&techRequirements_);
    DeleteRequirements(&moduleRequirements_);
    // The count therefore covers one load, including the records refused while it reads.
    problems_ = 0;
}

RuleRecord* TypeDatabase::AddShipType(const char* name) {
    return classShipType::AddToList(name, &shipTypes_, this);
}

RuleRecord* TypeDatabase::AddImprovementType(const char* name) {
    auto improvement = std::make_unique<classImprovementType>(this);
    SafeStrNCpy(improvement->recordName, name, sizeof(improvement->recordName));
    // Taken before the push, so the id equals the index the record is about to get.
    // QueryNextImprovement relies on this.
    improvement->id = static_cast<int32_t>(improvements_.size());
    improvements_.push_back(std::move(improvement));
    return improvements_.back().get();
}

// The id comes from the record's header and is the index in the table. An id out of range or
// already used gives null and adds to the problem count; the technology read first keeps its
// place.
RuleRecord* TypeDatabase::AddTechType(const char* name, int32_t id) {
    char why[120];
    if (id < 0 || id > kMaxTechID) {
        std::snprintf(why, sizeof(why), "its id %d is not from 0 to %d", static_cast<int>(id),
                      static_cast<int>(kMaxTechID));
        RefuseRecord("Tech", name, why);
        ++problems_;
        return nullptr;
    }
    if (const classTechType* taken = QueryTech(id)) {
        std::snprintf(why, sizeof(why), "its id %d is already taken by %.40s", static_cast<int>(id), taken->recordName);
        RefuseRecord("Tech", name, why);
        ++problems_;
        return nullptr;
    }
    // Growing past the id leaves room for the next few: id 57 on an empty table makes 67 places,
    // all null until filled. Resizing moves the owning pointers but not the technologies, so
    // pointers already given out stay valid.
    if (id >= static_cast<int32_t>(techs_.size()))
        techs_.resize(static_cast<size_t>(id) + 10);
    auto tech = std::make_unique<classTechType>(this);
    SafeStrNCpy(tech->recordName, name, sizeof(tech->recordName));
    tech->id = id;
    techs_[static_cast<size_t>(id)] = std::move(tech);
    // Ids may come in any order, so the highest one only ever rises here.
    if (id > highestTechId_)
        highestTechId_ = id;
    return techs_[static_cast<size_t>(id)].get();
}

RuleRecord* TypeDatabase::AddAnomalyType(const char* name) {
    if (static_cast<int32_t>(anomalies_.size()) >= kMaxAnomalyTypes) {
        RefuseRecord("Anomaly type", name, "the table of 3375 anomaly types is full");
        ++problems_;
        return nullptr;
    }
    auto type = std::make_unique<classAnomalyType>();
    SafeStrNCpy(type->name, name, sizeof(type->name));
    // The id is the slot about to be filled, which lets QueryAnomalyType index by it.
    type->id = static_cast<uint32_t>(anomalies_.size());
    anomalies_.push_back(std::move(type));
    return anomalies_.back().get();
}

RuleRecord* TypeDatabase::AddEventType() {
    if (static_cast<int32_t>(events_.size()) >= kMaxEventTypes) {
        // Events have no name at this point, so the message goes out with an empty one.
        RefuseRecord("Event type", "", "the table of 1000 event types is full");
        ++problems_;
        return nullptr;
    }
    events_.push_back(std::make_unique<classEventType>());
    return events_.back().get();
}

RuleRecord* TypeDatabase::AddUPIssueType() {
    if (static_cast<int32_t>(issues_.size()) >= kMaxUPIssueTypes) {
        RefuseRecord("United Planets issue", "", "the table of 500 issues is full");
        ++problems_;
        return nullptr;
    }
    issues_.push_back(std::make_unique<classUPIssueType>());
    return issues_.back().get();
}

RuleRecord* TypeDatabase::AddInvTacticType(const char* name) {
    if (static_cast<int32_t>(tactics_.size()) >= kMaxInvTacticTypes) {
        RefuseRecord("Invasion tactic", name, "the table of 100 tactics is full");
        ++problems_;
        return nullptr;
    }
    auto tactic = std::make_unique<classInvTacticType>();
    // The name goes through the tactic's own text setter as field 0, with null turned into an
    // empty string first.
    tactic->SetTextStat(0, name ? name : "");
    tactics_.push_back(std::move(tactic));
    return tactics_.back().get();
}

RuleRecord* TypeDatabase::AddStarbaseModuleType(const char* name, int32_t id) {
    char why[120];
    if (id < 0 || id > kMaxStarbaseModuleID) {
        std::snprintf(why, sizeof(why), "its id %d is not from 0 to %d", static_cast<int>(id),
                      static_cast<int>(kMaxStarbaseModuleID));
        RefuseRecord("Starbase module", name, why);
        ++problems_;
        return nullptr;
    }
    // The id is checked before the module is created, so a refused record leaves neither the list
    // nor the count changed.
    if (const classStarbaseModuleType* taken = FindStarbaseModule(id)) {
        std::snprintf(why, sizeof(why), "its id %d is already taken by %.40s", static_cast<int>(id), taken->name);
        RefuseRecord("Starbase module", name, why);
        ++problems_;
        return nullptr;
    }
    auto* module = new classStarbaseModuleType(name, id, this);
    // The raw pointer now belongs to the list and is released by DeleteList in FreeTypes. The
    // count is kept by hand, so it must change along with the list.
    module->AddToList(&modules_);
    ++moduleCount_;
    return module;
}

RuleRecord* TypeDatabase::AddResourceType(const char* name, int32_t id) {
    char why[120];
    if (id < 0 || id > kMaxResourceID) {
        std::snprintf(why, sizeof(why), "its id %d is not from 0 to %d", static_cast<int>(id),
                      static_cast<int>(kMaxResourceID));
        RefuseRecord("Resource type", name, why);
        ++problems_;
        return nullptr;
    }
    // FindResourceType returns the first match, so letting a duplicate id in would hide the later
    // record from lookups by id.
    if (const classResourceType* taken = FindResourceType(id)) {
        std::snprintf(why, sizeof(why), "its id %d is already taken by %.40s", static_cast<int>(id), taken->name);
        RefuseRecord("Resource type", name, why);
        ++problems_;
        return nullptr;
    }
    auto* type = new classResourceType(name, id);
    type->AddToList(&resources_);
    ++resourceCount_;
    return type;
}

RuleRecord* TypeDatabase::AddPoliticalPartyType(const char* name) {
    auto* party = new classPoliticalPartyType();
    SafeStrNCpy(party->name, name, sizeof(party->name));
    // Parties are numbered from 0 in reading order, with no limit and no test for a repeated name.
    party->id = partyCount_;
    party->AddToList(&parties_);
    ++partyCount_;
    return party;
}

// The owner is kept as an id, not a pointer. Technologies and starbase modules share this list, so
// what the id refers to depends on which files are being read; the list must be resolved and
// emptied between the two passes.
void TypeDatabase::DeferTechRequirement(int32_t ownerId, const char* name) {
    (new classTypeRequirement(ownerId, name))->AddToList(&techRequirements_);
}

void TypeDatabase::DeferModuleRequirement(int32_t ownerId, const char* name) {
    (new classTypeRequirement(ownerId, name))->AddToList(&moduleRequirements_);
}

// Takes the address of the head so that it can null the member itself; an empty list is accepted.
void TypeDatabase::DeleteRequirements(classTypeRequirement** list) {
    if (*list)
        (*list)->DeleteList();
    *list = nullptr;
}

classTechType* TypeDatabase::QueryTech(int32_t id) const {
    // With no technologies the highest id is -1, so every id is turned away here. An unused id
    // below the highest still gives null through SlotOf.
    if (id < 0 || id > highestTechId_)
        return nullptr;
    return SlotOf(techs_, id);
}

// Scans by rising id and takes the first hit on either name, so when two technologies match, the
// lower id wins even if it matches only by display name.
classTechType* TypeDatabase::FindTechByName(const char* text) const {
    for (int32_t id = 0; id <= highestTechId_; ++id) {
        classTechType* tech = SlotOf(techs_, id);
        if (tech && (NamesEqual(tech->recordName, text) || NamesEqual(tech->name, text)))
            return tech;
    }
    return nullptr;
}

int32_t TypeDatabase::QueryTechCount() const {
    int32_t count = 0;
    // The table holds gaps and spare places, so its size says nothing about the count; only filled
    // places are added up.
    for (const auto& tech : techs_)
        count += tech != nullptr;
    return count;
}

classImprovementType* TypeDatabase::QueryImprovement(int32_t id) const {
    return SlotOf(improvements_, id);
}

int32_t TypeDatabase::FindImprovementID(const char* text) const {
    for (const auto& improvement : improvements_) {
        if (improvement->HasName(text))
            return improvement->id;
    }
    return -1;
}

classImprovementType* TypeDatabase::QueryFirstImprovement() const {
    return QueryImprovement(0);
}

classImprovementType* TypeDatabase::QueryNextImprovement(const classImprovementType* improvement) const {
    // Steps by id, which works because improvement ids have no gaps; past the last one SlotOf
    // returns null and ends the walk.
    return improvement ? QueryImprovement(improvement->id + 1) : nullptr;
}

classShipType* TypeDatabase::FindShipTypeByName(const char* text) const {
    // The search is a call on the head of the list, so an empty list has to be ruled out first.
    return text && shipTypes_ ? shipTypes_->FindInList(text) : nullptr;
}

classShipType* TypeDatabase::FindShipType(int32_t id) const {
    return shipTypes_ ? shipTypes_->FindByID(id) : nullptr;
}

int32_t TypeDatabase::QueryShipTypeCount() const {
    return shipTypes_ ? shipTypes_->CountList() : 0;
}

classStarbaseModuleType* TypeDatabase::FindStarbaseModuleByName(const char* text) const {
    // An empty text is refused at once, so it cannot match a module whose name is empty.
    if (!text || !*text)
        return nullptr;
    for (classStarbaseModuleType* module = modules_; module; module = module->QueryNext()) {
        if (NamesEqual(module->name, text))
            return module;
    }
    return nullptr;
}

classStarbaseModuleType* TypeDatabase::FindStarbaseModule(int32_t id) const {
    for (classStarbaseModuleType* module = modules_; module; module = module->QueryNext()) {
        if (module->id == id)
            return module;
    }
    return nullptr;
}

classResourceType* TypeDatabase::FindResourceType(int32_t id) const {
    for (classResourceType* type = resources_; type; type = type->QueryNext()) {
        if (type->id == id)
            return type;
    }
    return nullptr;
}

classPoliticalPartyType* TypeDatabase::FindPoliticalPartyByName(const char* text) const {
    for (classPoliticalPartyType* party = parties_; party; party = party->QueryNext()) {
        if (party->HasName(text))
            return party;
    }
    return nullptr;
}

classPoliticalPartyType* TypeDatabase::FindPoliticalParty(int32_t id) const {
    for (classPoliticalPartyType* party = parties_; party; party = party->QueryNext()) {
        if (party->id == id)
            return party;
    }
    return nullptr;
}

classAnomalyType* TypeDatabase::QueryAnomalyType(int32_t slot) const {
    return SlotOf(anomalies_, slot);
}

// Compares ids one by one and logs a miss, whereas QueryAnomalyType indexes directly and returns
// null silently.
classAnomalyType* TypeDatabase::FindAnomalyType(uint32_t id) const {
    for (const auto& type : anomalies_) {
        if (type->id == id)
            return type.get();
    }
    DebugMessageF("Anomaly type with ID %lu not found.", static_cast<unsigned long>(id));
    return nullptr;
}

classAnomalyType* TypeDatabase::FindAnomalyTypeByName(const char* text) const {
    for (const auto& type : anomalies_) {
        if (NamesEqual(type->name, text))
            return type.get();
    }
    DebugMessageF("Anomaly type with name %.100s not found.", text ? text : "");
    return nullptr;
}

// Several anomalies may share a type; the first one read is returned. CheckTypes can change a
// record's type, which changes what is found here after loading.
classAnomalyType* TypeDatabase::FindAnomalyTypeByType(uint32_t wanted) const {
    for (const auto& type : anomalies_) {
        if (type->type == wanted)
            return type.get();
    }
    DebugMessageF("Anomaly type %lu not found.", static_cast<unsigned long>(wanted));
    return nullptr;
}

classEventType* TypeDatabase::QueryEventType(int32_t slot) const {
    return SlotOf(events_, slot);
}

classEventType* TypeDatabase::PickRandomEventType(uint32_t kind) const {
    // The draw loop below ends only on a match, so one must be known to exist. This also rules out
    // an empty table, where the modulo would divide by zero.
    bool any = false;
    for (const auto& type : events_)
        any = any || type->eventKind == kind;
    if (!any)
        return nullptr;
    const auto count = static_cast<int32_t>(events_.size());
    for (;;) {
        // Redrawing among all events avoids building a list of matches, but uses a varying number
        // of random values: with 1 match in 4 events, about 4 draws on average.
        classEventType* type = events_[static_cast<size_t>(Random() % count)].get();
        if (type->eventKind == kind)
            return type;
    }
}

classUPIssueType* TypeDatabase::QueryUPIssueType(int32_t slot) const {
    return SlotOf(issues_, slot);
}

classInvTacticType* TypeDatabase::QueryInvTacticType(int32_t slot) const {
    return SlotOf(tactics_, slot);
}
