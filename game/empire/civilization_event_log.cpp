// The event log: short-lived entries the event and news screens show, recycled after three months.
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/rules/improvement_type.h"

// The first free slot is reused before the log grows, and null means that kCivEventEntries slots
// are in use. Callers fill the entry at once and keep no pointer to it, because later growth may
// move the entries.
CivEventEntry* classCivilization::TakeFreeEventEntry() {
    for (CivEventEntry& entry : eventLog_) {
        if (!entry.used) {
            // A freed slot starts clean: kinds 1 and 2 set no picture or second text of their own.
            entry = CivEventEntry{};
            entry.used = 1;
            ++eventCount_;
            return &entry;
        }
    }
    if (eventLog_.size() >= static_cast<size_t>(kCivEventEntries))
        return nullptr;
    CivEventEntry& entry = eventLog_.emplace_back();
    entry.used = 1;
    ++eventCount_;
    return &entry;
}

// Returns 1 for a slot out of range or already free, so a second release of the same slot does not
// lower the count again.
int classCivilization::ReleaseEventEntry(int32_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= eventLog_.size() || !eventLog_[slot].used)
        return 1;
    eventLog_[slot].used = 0;
    if (eventCount_ > 0)
        --eventCount_;
    return 0;
}

// Kind 1 takes its first line from the improvement's name, kind 2 from the caller's text; another
// kind leaves the text empty. An unknown planet gives empty brackets, so "Riots" with planet -1
// becomes "Riots", a line break and "[]".
int classCivilization::AddEventLogEntry(int32_t kind, int32_t planet, int32_t improvement, const char* text) {
    CivEventEntry* entry = TakeFreeEventEntry();
    if (!entry)
        return 1;
    entry->kind = kind;
    entry->place = planet;
    classGalaxy* galaxy = QueryGalaxy();
    const classPlanet* where = galaxy ? galaxy->QueryPlanet(planet) : nullptr;
    const char* planetName = where ? where->QueryName() : "";
    const classImprovementType* type = galaxy ? galaxy->QueryImprovement(improvement) : nullptr;
    // Cut to the entry's text, whatever the lengths of the names.
    if (kind == 1)
        FormatText(entry->text, sizeof entry->text, "%s\n[%s]", {type ? type->QueryName() : "", planetName});
    else if (kind == 2)
        FormatText(entry->text, sizeof entry->text, "%s\n[%s]", {text ? text : "", planetName});
    // News is kept for the player alone and holds the slot number, which stays right when the log
    // grows. With the news list full, the log entry still stands and the call still succeeds.
    if (index_ == 0 && newsEntries_.size() < kCivNewsEntries)
        newsEntries_.push_back({static_cast<int32_t>(entry - eventLog_.data()), improvement});
    return 0;
}

// Both texts are required and are checked before a slot is taken, so a refused call uses up
// nothing. The picture may be null, and place -1 marks an entry without a planet.
int classCivilization::AddEventLogText(const char* text, const char* text2, int32_t kind, const char* picture) {
    if (!text || !text2)
        return 1;
    CivEventEntry* entry = TakeFreeEventEntry();
    if (!entry)
        return 1;
    entry->kind = kind;
    entry->place = -1;
    SafeStrNCpy(entry->picture, picture ? picture : "", sizeof entry->picture);
    SafeStrNCpy(entry->text, text, sizeof entry->text);
    SafeStrNCpy(entry->text2, text2, sizeof entry->text2);
    return 0;
}

// The age is not copied, so a copy of an old entry gets the full run of months.
int classCivilization::CopyEventLogEntry(const CivEventEntry& from) {
    CivEventEntry* entry = TakeFreeEventEntry();
    if (!entry)
        return 1;
    SafeStrNCpy(entry->text, from.text, sizeof entry->text);
    entry->kind = from.kind;
    entry->positionX = from.positionX;
    entry->positionY = from.positionY;
    entry->positionType = from.positionType;
    entry->place = from.place;
    SafeStrNCpy(entry->picture, from.picture, sizeof entry->picture);
    return 0;
}

void classCivilization::MarkEventEntryShown(int32_t i) {
    // The shown mark replaces the value in the field that also tells whether the slot is taken, so
    // the count is unchanged. A free slot is left alone, or marking it would occupy it uncounted.
    if (i >= 0 && static_cast<size_t>(i) < eventLog_.size() && eventLog_[i].used)
        eventLog_[i].used = kCivEventShown;
}

// A new entry has age 0. Three calls raise it to 1, 2 and 3, and the fourth frees the slot and
// lowers the count.
void classCivilization::AgeEventLog() {
    for (CivEventEntry& entry : eventLog_) {
        if (!entry.used)
            continue;
        if (entry.age < 3) {
            ++entry.age;
            continue;
        }
        entry.used = 0;
        entry.age = 0;
        entry.positionX = -1.0f;
        entry.positionY = -1.0f;
        if (eventCount_ > 0)
            --eventCount_;
    }
    // News entries point at log slots, which may be free or taken anew after ageing, so the list
    // starts over each time.
    if (index_ == 0)
        newsEntries_.clear();
}
