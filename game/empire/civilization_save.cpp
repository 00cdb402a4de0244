// A civilization's seven files in a save folder: its record (Player.civ), its trade goods, its
// event log, its leases and tributes, its trade routes and its technology states. Everything read
// back is treated as untrusted: counts are bounded, indexes and codes checked, texts terminated.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_record.h"
#include "game/empire/senate.h"
#include "game/empire/trade_route.h"
#include "platform/files.h"

namespace {

// Offsets of the record that the older versions' shortfalls and the ability tail are placed by.
constexpr size_t kAbilityTailOffset = kCivPlayerRecordSize - kCivAbilityCount * 4;
// Samples kept for each history slot. The record's layout depends on it: another value would move
// each field that follows the history.
constexpr int32_t kSavedHistoryMonths = 1000;
// The history slots of the record in order; slot 7 is kept empty.
constexpr int32_t kSavedHistorySlots = 11;
// Lease and tribute files longer than this are damaged.
constexpr int32_t kMaxAgreements = 1000;
// No civilization file of ours comes near this; a larger one is not read into memory.
constexpr long kMaxFileBytes = 16L << 20;

// The slot number follows the extension: folder X, file Player.civ and slot 3 give X\Player.civ3.
std::string FileName(const std::string& folder, const char* file, uint32_t slot) {
    return FormatText("%s\\%s%lu", {folder.c_str(), file, static_cast<unsigned long>(slot)});
}

// The whole file, or false when it cannot be opened (or is too large to be ours).
bool ReadWholeFile(const std::string& name, std::vector<uint8_t>* bytes) {
    std::FILE* file = platform::GameFiles().Open(name, "rb");
    if (!file)
        return false;
    // Reached only once the file is open. After a failed open the buffer still holds what the
    // caller read before, so the result must be tested before the bytes are used.
    bytes->clear();
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    // The size is tested before the buffer is made, so neither a failed ftell (-1) nor an
    // oversized file leads to an allocation.
    ok = ok && size >= 0 && size <= kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(static_cast<size_t>(size));
        // An empty file counts as read whole; Save writes the trade routes that way when there are
        // none.
        ok = size == 0 || std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
    }
    std::fclose(file);
    // A file that did not open has already returned without a line in the log, since several of
    // the files may rightly be absent. This line is for one that is there but cannot be read.
    if (!ok)
        DebugMessageF("Civilization load: %s could not be read whole", name.c_str());
    return ok;
}

// Writes the bytes as the whole file; false (logged) when it cannot be created or written.
bool WriteWholeFile(const std::string& name, const void* data, size_t size) {
    std::FILE* file = platform::GameFiles().Open(name, "wb");
    if (!file) {
        DebugMessageF("Civilization save: %s could not be created", name.c_str());
        return false;
    }
    // With no bytes the write is skipped, as an empty vector may hand over a null pointer.
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // The close stands first so that it runs after a failed write too. Its result counts because
    // buffered bytes may reach the disk only here, and a full disk may show only now.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        DebugMessageF("Civilization save: %s could not be written", name.c_str());
    return ok;
}

// A file the writer has nothing for must not survive from an earlier save in the same folder.
void RemoveStale(const std::string& name) {
    if (platform::GameFiles().Exists(name))
        platform::GameFiles().Remove(name);
}

// Expects low to be no greater than high.
int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : value > high ? high : value;
}

constexpr int32_t kMostRate = 100;
constexpr int32_t kMostIntelligence = 1000;
// Points are drawn against as points + 1.
constexpr int32_t kMostPoints = 0x7FFFFFFE;

// Rates, intelligence and points divide and raise to powers in the month: a value out of range
// is brought into it, with a line in the log.
int32_t Bounded(const char* fileName, const char* what, int32_t value, int32_t low, int32_t high) {
    const int32_t bounded = Clamp(value, low, high);
    // A value already in range passes without a log line; a tax rate of 140 with the bounds 0 and
    // 100 comes back as 100 and is logged.
    if (bounded != value)
        DebugMessageF("Civilization load: %s holds %s %d; %d is taken", fileName, what, static_cast<int>(value),
                      static_cast<int>(bounded));
    return bounded;
}

// The order and the widths here are the file format. GetRecords must read the same fields with the
// same widths, or everything after the first difference in the player record is read from the
// wrong place.
void PutRecords(RecordWriter& w, const CivRecordsBlock& r) {
    w.PutInt32(r.mostPopulousColony);
    w.PutInt32(r.happiestColony);
    w.PutInt32(r.bestDefendedStar);
    w.PutInt16(r.averageApproval);
    w.PutInt16(r.techsResearched);
    w.PutInt16(r.techsAcquired);
    w.PutInt16(r.longestResearch);
    w.PutText(r.longestResearchName, kCivTextSize);
    w.PutInt32(r.bestResearchColony);
    w.PutInt32(r.alienShipsDestroyed);
    w.PutInt32(r.ownShipsLost);
    w.PutInt32(r.soldiersKilled);
    w.PutInt32(r.mostPowerfulShipValue);
    w.PutText(r.mostPowerfulShipName, kCivTextSize);
    w.PutInt16(r.averageNetIncome);
    w.PutInt32(r.bestNetIncome);
    w.PutInt16(r.bestNetIncomeYear);
    w.PutText(r.bestNetIncomeMonth, kCivTextSize);
    w.PutInt32(r.leaseTotal);
    w.PutInt16(r.averageTaxRate);
}

// Mirror of PutRecords, field by field; change the two together.
void GetRecords(RecordReader& r, CivRecordsBlock* out) {
    out->mostPopulousColony = r.GetInt32();
    out->happiestColony = r.GetInt32();
    out->bestDefendedStar = r.GetInt32();
    out->averageApproval = r.GetInt16();
    out->techsResearched = r.GetInt16();
    out->techsAcquired = r.GetInt16();
    out->longestResearch = r.GetInt16();
    r.GetText(out->longestResearchName, kCivTextSize);
    out->bestResearchColony = r.GetInt32();
    out->alienShipsDestroyed = r.GetInt32();
    out->ownShipsLost = r.GetInt32();
    out->soldiersKilled = r.GetInt32();
    out->mostPowerfulShipValue = r.GetInt32();
    r.GetText(out->mostPowerfulShipName, kCivTextSize);
    out->averageNetIncome = r.GetInt16();
    out->bestNetIncome = r.GetInt32();
    out->bestNetIncomeYear = r.GetInt16();
    r.GetText(out->bestNetIncomeMonth, kCivTextSize);
    out->leaseTotal = r.GetInt32();
    out->averageTaxRate = r.GetInt16();
}

// Writes the array without a count, its length being part of the type. Lengthening such an array
// in the class therefore changes the size of the saved record and moves the fields behind it.
template <size_t N> void PutInts(RecordWriter& w, const int32_t (&values)[N]) {
    for (int32_t v : values)
        w.PutInt32(v);
}
// Reads exactly as many values as PutInts wrote for an array of the same length.
template <size_t N> void GetInts(RecordReader& r, int32_t (&values)[N]) {
    for (int32_t& v : values)
        v = r.GetInt32();
}

// The history sample step of a save made after `months` elapsed months.
int32_t HistoryStep(int32_t months) {
    // Keeps the samples within the 1000 places: 1000 months give step 2 and 500 samples, 2500
    // months give step 3 and 834 samples.
    return months / kSavedHistoryMonths + 1;
}

// The in-memory series held by saved slot k (slot 7 holds none).
int32_t SeriesOfSlot(int32_t slot) {
    // The other slots hold the series of the same number, so slot 8 is series 8 and not 7. Both
    // save and load go through this, which keeps them in step.
    return slot == 7 ? -1 : slot;
}

// The 1000 saved samples of one series after `months` elapsed months: the months as they stand
// below 1000 months, else every step-th month and, for the last one, the month before the save.
void SampleHistory(const classCivilization& c, int32_t series, int32_t months, int32_t* samples) {
    // Places that no sample reaches are written as zero and not as leftovers of the series sampled
    // before, since the caller uses one buffer for them all.
    std::memset(samples, 0, sizeof(int32_t) * kSavedHistoryMonths);
    // Short games lose nothing: sample m is month m, and months not yet played are copied as they
    // stand.
    if (months < kSavedHistoryMonths) {
        for (int32_t m = 0; m < kSavedHistoryMonths; ++m)
            samples[m] = c.QueryHistory(series, m);
        return;
    }
    // After 2500 months the step is 3, so samples 0, 1, 2 hold months 0, 3, 6 and sample 833 holds
    // month 2499.
    const int32_t step = HistoryStep(months);
    int32_t j = 0;
    for (int32_t t = 0; t < months && j < kSavedHistoryMonths; t += step, ++j) {
        samples[j] = c.QueryHistory(series, t);
        // The last sample also keeps the month before the save, when there is room for it.
        if (t + step > months && t + 1 < months && j + 1 < kSavedHistoryMonths)
            samples[j + 1] = c.QueryHistory(series, months - 1);
    }
}

// The reverse of SampleHistory. A long history comes back in steps, because the months between two
// samples were not saved.
void RestoreHistory(classCivilization& c, int32_t series, int32_t months, const int32_t* samples) {
    if (months < kSavedHistoryMonths) {
        for (int32_t m = 0; m < kSavedHistoryMonths; ++m)
            c.SetHistory(series, m, samples[m]);
        return;
    }
    const int32_t step = HistoryStep(months);
    // The months in memory are limited too; those past kCivHistoryMonths have no place to go.
    const int32_t last = months < kCivHistoryMonths ? months : kCivHistoryMonths;
    c.SetHistory(series, 0, samples[0]);
    // Each sample is spread over the step months after it. With step 3, months 1 to 3 take sample
    // 0 and months 4 to 6 take sample 1, which was month 3. The index stays below 1000 because the
    // step grows with the months.
    for (int32_t m = 1; m < last; ++m)
        c.SetHistory(series, m, samples[(m - 1) / step]);
}

// The sample step is not in the record but worked out from this count, so at load the galaxy must
// already hold the elapsed months it had at the save. Without a galaxy, or with a negative count,
// 0 is used and the samples are taken month by month.
int32_t ElapsedMonths() {
    const classGalaxy* galaxy = QueryGalaxy();
    const int32_t months = galaxy ? galaxy->QueryElapsedMonths() : 0;
    return months < 0 ? 0 : months;
}

// The event log file: the count as decimal text, then the records. The count's digits are found
// by the file's length (a record's first byte may itself look like a digit), so that every
// record lies wholly in the file.
bool ParseEventCount(const std::vector<uint8_t>& bytes, uint32_t* digits, uint32_t* count) {
    uint32_t value = 0;
    // Tries one digit, then two, up to four, until the rest of the file is exactly that many
    // records. For 12 records the first digit gives 1, but more than one record follows, so the
    // second digit is taken in and 12 fits.
    for (uint32_t length = 1; length <= 4 && length <= bytes.size(); ++length) {
        const uint8_t ch = bytes[length - 1];
        if (ch < '0' || ch > '9')
            break;
        value = value * 10 + (ch - '0');
        if (value <= static_cast<uint32_t>(kCivEventEntries) &&
            bytes.size() - length == size_t(value) * kCivEventRecordSize) {
            *digits = length;
            *count = value;
            return true;
        }
    }
    // An empty file ends here too, while a lone 0 is accepted as a log of no entries.
    return false;
}

// Reads the next "%lu\n" line of a lease or tribute file; false at the end or on a bad line.
bool NextNumberLine(const std::vector<uint8_t>& bytes, size_t* at, uint32_t* value) {
    if (*at >= bytes.size())
        return false;
    // Wider than the result, so that ten digits cannot overflow before the comparison with
    // UINT32_MAX.
    uint64_t v = 0;
    size_t i = *at;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i - *at < 10; ++i)
        v = v * 10 + (bytes[i] - '0');
    // At least one digit and a closing newline are required. An eleventh digit stands where the
    // newline should be and fails the line. The position moves on only after a good line.
    if (i == *at || i >= bytes.size() || bytes[i] != '\n' || v > UINT32_MAX)
        return false;
    *value = static_cast<uint32_t>(v);
    *at = i + 1;
    return true;
}

// Every entry of a lease (three lines) or tribute (four lines) file, handed on in file order;
// false (logged) at a bad line or past kMaxAgreements entries, the entries before it handed on.
template <typename Take>
bool ParseAgreements(const std::vector<uint8_t>& bytes, bool partner, const std::string& name, Take take) {
    size_t at = 0;
    int32_t read = 0;
    uint32_t v[4] = {};
    const int fields = partner ? 4 : 3;
    while (at < bytes.size()) {
        // Tested only while bytes remain, so a file of exactly kMaxAgreements entries is whole and
        // one more makes it damaged.
        bool good = read < kMaxAgreements;
        for (int f = 0; f < fields && good; ++f)
            good = NextNumberLine(bytes, &at, &v[f]);
        if (!good) {
            DebugMessageF("Civilization load: %s is damaged after %d entries", name.c_str(), static_cast<int>(read));
            return false;
        }
        // The same four values are filled again for the next entry, so the callback has to copy
        // what it wants to keep.
        take(v);
        ++read;
    }
    return true;
}

// Whole route records, each naming a slot of the ten; false (logged) otherwise.
bool CheckRouteRecords(const std::vector<uint8_t>& bytes, int32_t version, const std::string& name) {
    const uint32_t delta = classTradeRoute::QueryRecordSizeDelta(version);
    // The subtraction is unsigned; without the comparison a delta above the record size would wrap
    // to a huge size.
    const size_t size = classTradeRoute::kRecordSize > delta ? classTradeRoute::kRecordSize - delta : 0;
    if (size == 0 || bytes.size() % size != 0) {
        DebugMessageF("Civilization load: %s holds %zu bytes, not whole route records", name.c_str(), bytes.size());
        return false;
    }
    // An empty file has no records to test and passes, which is how a civilization without routes
    // is saved.
    for (size_t at = 0; at < bytes.size(); at += size)
        if (classTradeRoute::QueryRecordSlot(bytes.data() + at, uint32_t(size)) < 0) {
            DebugMessageF("Civilization load: %s holds a route record for a slot outside the ten", name.c_str());
            return false;
        }
    return true;
}

// A negative value goes out as its unsigned pattern: -1 becomes 4294967295, which fits the ten
// digits NextNumberLine allows and turns back into -1 in Load's cast.
void AppendNumberLine(std::string* text, int32_t value) {
    *text += FormatText("%lu\n", {static_cast<unsigned long>(static_cast<uint32_t>(value))});
}

} // namespace

// How many bytes a version's player record is shorter than the present one; version 12, for
// example, lacks 1460. The bytes are taken to be missing just before the ability totals, so a
// field added there has to raise the shortfall of each older version by its size.
uint32_t classCivilization::QueryPlayerRecordShortfall(int32_t version) {
    if (version <= 6)
        return 6952;
    if (version == 7)
        return 6948;
    if (version == 8)
        return 6748;
    if (version <= 10)
        return 6460;
    if (version <= 13)
        return 1460;
    return 0;
}

// Lays the civilization out in the fixed order that FromPlayerRecord reads back. The record starts
// as zeros, so a skipped stretch is saved as zeros and still takes up its room.
void classCivilization::ToPlayerRecord(std::vector<uint8_t>* record) const {
    record->assign(kCivPlayerRecordSize, 0);
    RecordWriter w(record->data(), record->size());
    w.PutInt32(index_);
    w.PutText(name_, kCivNameSize);
    w.PutText(raceName_, kCivNameSize);
    w.PutInt32(treasury_);
    // The index stands in the record twice. The reader skips both places, but their eight bytes
    // belong to the layout.
    w.PutInt32(index_);
    w.PutInt32(techBound_);
    w.PutInt32(population_);
    w.Skip(400); // the tech states of old saves; ours go to Techs.civ
    w.PutInt32(currentResearch_);
    w.PutInt32(colonyCount_);
    PutInts(w, projectCache_);
    PutInts(w, relation_);
    // An unused stretch kept for its size alone; FromPlayerRecord skips the same 24000 bytes.
    w.Skip(24000);
    PutInts(w, distribution_);
    w.PutInt32(taxRate_);
    w.PutInt32(spendingRate_);
    PutInts(w, economyBonus_);
    w.PutInt32(monthsInDebt_);
    w.PutInt32(leasePayments_);
    w.PutInt32(totalExpenses_);
    w.PutInt32(government_);
    w.PutInt32(party_);
    w.PutInt32(intelligence_);
    w.PutInt32(alignment_);
    w.PutInt32(eliminated_);
    // Asked once, so that the series are all sampled with the same step.
    const int32_t months = ElapsedMonths();
    int32_t samples[kSavedHistoryMonths];
    for (int32_t slot = 0; slot < kSavedHistorySlots; ++slot) {
        const int32_t series = SeriesOfSlot(slot);
        // The empty slot still takes its 4000 bytes, otherwise slots 8 to 10 and all that follows
        // would move up.
        if (series < 0) {
            w.Skip(sizeof samples);
            continue;
        }
        SampleHistory(*this, series, months, samples);
        for (int32_t v : samples)
            w.PutInt32(v);
    }
    w.PutInt32(militaryStrength_);
    w.PutInt32(economicStrength_);
    w.PutInt32(militaryOutput_);
    w.PutInt32(socialOutput_);
    w.PutInt32(researchOutput_);
    PutInts(w, outputExtra_);
    PutInts(w, tally_);
    PutRecords(w, records_);
    PutInts(w, baseAbility_);
    w.PutInt32(tradeIncome_);
    // Tells Load how many states of Techs.civ belong to this civilization.
    w.PutUInt32(static_cast<uint32_t>(techState_.size()));
    for (int16_t v : espionageShare_)
        w.PutInt16(v);
    for (int16_t v : destabilizeShare_)
        w.PutInt16(v);
    PutInts(w, tradeBan_);
    PutInts(w, espionagePoints_);
    PutInts(w, destabilizePoints_);
    w.PutInt32(influenceTotal_);
    PutInts(w, achievement_);
    w.PutInt32(tradeEnabled_);
    w.PutInt32(civClass_);
    w.PutInt32(nextElection_);
    // Without a senate the seats are written as zeros, so the record has the same size for each
    // empire.
    for (int32_t party = 0; party < kSenatePartySlots; ++party)
        w.PutInt32(senate_ ? senate_->QuerySeats(party) : 0);
    PutInts(w, warMonth_);
    PutInts(w, reserved36_);
    w.PutText(description_, kCivDescriptionSize);
    PutInts(w, aiRegard_);
    PutInts(w, startValues_);
    PutInts(w, aiSocialPlanFirst_);
    PutInts(w, aiSocialPlanSecond_);
    PutInts(w, aiSocialPlanThird_);
    PutInts(w, aiThreat_);
    // Copies the bits of the float unchanged, so the value comes back exactly as it was.
    for (float v : grudge_) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        w.PutUInt32(bits);
    }
    // Has to stay the last block: Load finds the totals of an older, shorter record by counting
    // from its end.
    PutInts(w, ability_);
}

// Takes a bare folder name and places it under Data\SaveGames, whereas Load expects a full path. A
// file that fails does not stop the others from being written; the result is 1 only when they all
// succeeded.
int classCivilization::Save(const char* folderName, uint32_t slot) const {
    // Tested before the name becomes part of a path, so a refused name creates no folder and
    // writes no file.
    if (!folderName || !platform::Files::IsSafeName(folderName)) {
        DebugMessageF("Civilization save: the folder name is refused");
        return 0;
    }
    const std::string folder = FormatText("Data\\SaveGames\\%s", {folderName});
    if (!platform::GameFiles().IsDirectory(folder) && !platform::GameFiles().CreateDirectories(folder)) {
        DebugMessageF("Civilization save: the folder %s could not be made", folder.c_str());
        return 0;
    }
    bool ok = true;

    std::vector<uint8_t> record;
    ToPlayerRecord(&record);
    // The write stands before && ok on purpose: in the other order, an earlier failure would skip
    // this file.
    ok = WriteWholeFile(FileName(folder, "Player.civ", slot), record.data(), record.size()) && ok;

    std::vector<uint8_t> goods(size_t(kCivTradeGoods) * kCivTradeGoodRecordSize, 0);
    RecordWriter g(goods.data(), goods.size());
    // Each goods slot is written, filled or not, so a good's place in the file is its slot.
    for (const TradeGoodRecord& good : tradeGoods_) {
        g.PutInt32(good.kind);
        g.PutInt32(good.origin);
        g.PutInt32(good.abilityIndex);
        g.PutInt32(good.abilityBonus);
        g.PutInt32(good.spare);
        g.PutText(good.name, kCivTextSize);
    }
    ok = WriteWholeFile(FileName(folder, "TradeGoods.civ", slot), goods.data(), goods.size()) && ok;

    const std::string eventsName = FileName(folder, "Events.civ", slot);
    std::vector<uint8_t> events;
    uint32_t used = 0;
    for (const CivEventEntry& e : eventLog_) {
        // Unused entries are left out, so the log closes its gaps on a save and a load, and an
        // entry may come back at a lower index.
        if (!e.used)
            continue;
        ++used;
        const size_t at = events.size();
        events.resize(at + kCivEventRecordSize, 0);
        // Made after the resize, which may move the buffer; a writer from the round before would
        // point into freed memory.
        RecordWriter w(events.data() + at, kCivEventRecordSize);
        w.PutInt32(e.kind);
        w.PutText(e.text, kCivTextSize);
        w.PutText(e.text2, kCivTextSize);
        // Stands for the used flag, which is set for each entry that gets this far.
        w.PutInt32(1);
        w.PutInt32(e.place);
        w.PutInt32(e.age);
        w.PutText(e.picture, kCivTextSize);
        uint32_t bits;
        std::memcpy(&bits, &e.positionX, 4);
        w.PutUInt32(bits);
        std::memcpy(&bits, &e.positionY, 4);
        w.PutUInt32(bits);
        w.PutInt32(e.positionType);
    }
    if (used) {
        // The count is the number of records that follow, whatever the counter says.
        const std::string count = FormatText("%lu", {static_cast<unsigned long>(used)});
        // The digits go directly before the first record with no separator. ParseEventCount relies
        // on the file length to tell where they end.
        events.insert(events.begin(), count.begin(), count.end());
        ok = WriteWholeFile(eventsName, events.data(), events.size()) && ok;
    } else {
        RemoveStale(eventsName);
    }

    const auto saveAgreements = [&](const char* file, const LeaseRecord* first, bool partner) {
        const std::string name = FileName(folder, file, slot);
        std::string text;
        // The lines carry no field names, so their order is the format: months, first amount,
        // amount and, for tributes, the partner. ParseAgreements hands them back under the same
        // positions.
        for (const LeaseRecord* l = first; l; l = l->QueryNextLease()) {
            AppendNumberLine(&text, l->months);
            AppendNumberLine(&text, l->firstAmount);
            AppendNumberLine(&text, l->amount);
            if (partner)
                AppendNumberLine(&text, l->partner);
        }
        if (text.empty())
            RemoveStale(name);
        else
            ok = WriteWholeFile(name, text.data(), text.size()) && ok;
    };
    saveAgreements("Leases.civ", leases_, false);
    saveAgreements("Tributes.civ", tributes_, true);

    const std::string routesName = FileName(folder, "TradeRoutes.civ", slot);
    std::vector<uint8_t> routes;
    SaveTradeRoutes(&routes);
    // Written empty too: no route of an earlier save in the folder is read back.
    ok = WriteWholeFile(routesName, routes.data(), routes.size()) && ok;

    // Four bytes for each technology, in id order and without a count; the count is in the player
    // record.
    std::vector<uint8_t> techs(techState_.size() * 4, 0);
    RecordWriter t(techs.data(), techs.size());
    for (uint32_t state : techState_)
        t.PutUInt32(state);
    ok = WriteWholeFile(FileName(folder, "Techs.civ", slot), techs.data(), techs.size()) && ok;
    return ok ? 1 : 0;
}

// Reads the files into the civilization in turn, passing over a missing one. A damaged file makes
// the result 0, but what was read before and after it stays in place. CheckSaveFiles can test a
// save beforehand without changing the civilization.
int classCivilization::Load(const char* folderPath, uint32_t slot, int32_t version) {
    InitStatistics();
    // The loaded log replaces the one the empire had, so count and entries always agree.
    eventLog_.clear();
    eventCount_ = 0;
    const std::string folder = folderPath ? folderPath : "";
    bool ok = true;
    // Stays 0 unless the player record is taken over, and then no state is read from Techs.civ
    // either.
    uint32_t savedTechCount = 0;

    std::vector<uint8_t> bytes;
    const std::string playerName = FileName(folder, "Player.civ", slot);
    if (ReadWholeFile(playerName, &bytes)) {
        const uint32_t shortfall = QueryPlayerRecordShortfall(version);
        const size_t expected = kCivPlayerRecordSize - shortfall;
        // An exact match is required, as the two copies below rely on the file holding precisely
        // the head and the ability totals.
        if (bytes.size() != expected) {
            DebugMessageF("Civilization load: %s holds %zu bytes where version %d has %zu", playerName.c_str(),
                          bytes.size(), static_cast<int>(version), expected);
            ok = false;
        } else {
            // Older records lack fields before the ability totals, which end every version's
            // record: the totals go to their own place and the missing fields read as zero.
            std::vector<uint8_t> record(kCivPlayerRecordSize, 0);
            // For version 12 the head ends 1460 bytes before kAbilityTailOffset. The totals follow
            // it directly in the file and are moved up to the offset, which leaves 1460 zero bytes
            // between them.
            const size_t head = kAbilityTailOffset - shortfall;
            std::memcpy(record.data(), bytes.data(), head);
            std::memcpy(record.data() + kAbilityTailOffset, bytes.data() + head,
                        kCivPlayerRecordSize - kAbilityTailOffset);
            savedTechCount = FromPlayerRecord(record, playerName.c_str());
        }
    }

    if (ReadWholeFile(FileName(folder, "TradeGoods.civ", slot), &bytes)) {
        RecordReader r(bytes.data(), bytes.size());
        for (TradeGoodRecord& good : tradeGoods_) {
            // A short file fills the goods it has whole; the remaining slots keep the values they
            // had.
            if (r.QueryBytesLeft() < kCivTradeGoodRecordSize)
                break;
            good.kind = r.GetInt32();
            good.origin = r.GetInt32();
            good.abilityIndex = r.GetInt32();
            good.abilityBonus = r.GetInt32();
            good.spare = r.GetInt32();
            r.GetText(good.name, kCivTextSize);
        }
    }

    const std::string eventsName = FileName(folder, "Events.civ", slot);
    if (ReadWholeFile(eventsName, &bytes)) {
        uint32_t digits = 0, count = 0;
        // This comes before the log is resized: a count that passes is at most kCivEventEntries
        // and matches the bytes at hand.
        if (!ParseEventCount(bytes, &digits, &count)) {
            DebugMessageF("Civilization load: %s is damaged (its count and its records disagree)", eventsName.c_str());
            ok = false;
        } else {
            RecordReader r(bytes.data() + digits, bytes.size() - digits);
            eventLog_.resize(count);
            for (uint32_t i = 0; i < count; ++i) {
                CivEventEntry& e = eventLog_[i];
                e.kind = r.GetInt32();
                r.GetText(e.text, kCivTextSize);
                r.GetText(e.text2, kCivTextSize);
                // The saved flag is read only to move past it, since only used entries are ever
                // written.
                r.GetInt32();
                e.used = 1;
                e.place = r.GetInt32();
                e.age = r.GetInt32();
                r.GetText(e.picture, kCivTextSize);
                uint32_t bits = r.GetUInt32();
                std::memcpy(&e.positionX, &bits, 4);
                bits = r.GetUInt32();
                std::memcpy(&e.positionY, &bits, 4);
                e.positionType = r.GetInt32();
            }
            eventCount_ = static_cast<int32_t>(count);
        }
    }

    // Each agreement read goes to the head of its list: a save and a load reverse the order.
    const auto loadAgreements = [&](const char* file, LeaseRecord** list, bool partner) {
        // Both lists and the other files share one byte buffer, so each file has to be dealt with
        // before the next one is read.
        const std::string name = FileName(folder, file, slot);
        if (!ReadWholeFile(name, &bytes))
            return;
        const bool whole = ParseAgreements(bytes, partner, name, [&](const uint32_t* v) {
            // Each record is linked into the list as soon as it is filled, so the entries before a
            // damaged line are kept even though the load then reports a failure.
            auto* lease = new LeaseRecord();
            lease->months = static_cast<int32_t>(v[0]);
            lease->firstAmount = static_cast<int32_t>(v[1]);
            lease->amount = static_cast<int32_t>(v[2]);
            // Lease files have no fourth line; the value left in v[3] must not be used for them.
            lease->partner = partner ? static_cast<int32_t>(v[3]) : 0;
            lease->AddToListHead(list);
        });
        ok = ok && whole;
    };
    loadAgreements("Leases.civ", &leases_, false);
    loadAgreements("Tributes.civ", &tributes_, true);

    const std::string routesName = FileName(folder, "TradeRoutes.civ", slot);
    if (ReadWholeFile(routesName, &bytes) && !LoadTradeRoutes(bytes, version, routesName.c_str()))
        ok = false;

    // Has to come after the player record, whose block of 100 old states has just overwritten the
    // first technologies, with zeros if the save is one of ours.
    if (ReadWholeFile(FileName(folder, "Techs.civ", slot), &bytes)) {
        RecordReader r(bytes.data(), bytes.size());
        // The smallest of three limits: the states the save counted, the technologies the present
        // rules have, and the whole values in the file. Technologies beyond it keep their state.
        const size_t count = std::min<size_t>({savedTechCount, techState_.size(), bytes.size() / 4});
        for (size_t i = 0; i < count; ++i)
            techState_[i] = r.GetUInt32();
    }
    return ok ? 1 : 0;
}

// Makes the tests of Load on the files alone and leaves the civilization as it is. It is stricter
// in one point: a missing Player.civ fails here, while Load passes over it.
int classCivilization::CheckSaveFiles(const char* folderPath, uint32_t slot, int32_t version) {
    const std::string folder = folderPath ? folderPath : "";
    std::vector<uint8_t> bytes;
    const std::string playerName = FileName(folder, "Player.civ", slot);
    if (!ReadWholeFile(playerName, &bytes))
        return 0;
    const size_t expected = kCivPlayerRecordSize - QueryPlayerRecordShortfall(version);
    if (bytes.size() != expected) {
        DebugMessageF("Civilization load: %s holds %zu bytes where version %d has %zu", playerName.c_str(),
                      bytes.size(), static_cast<int>(version), expected);
        return 0;
    }
    const std::string eventsName = FileName(folder, "Events.civ", slot);
    uint32_t digits = 0, count = 0;
    // A civilization without events has no such file, so only a file that was read can fail the
    // test.
    if (ReadWholeFile(eventsName, &bytes) && !ParseEventCount(bytes, &digits, &count)) {
        DebugMessageF("Civilization load: %s is damaged (its count and its records disagree)", eventsName.c_str());
        return 0;
    }
    for (const auto& [file, partner] : {std::pair{"Leases.civ", false}, std::pair{"Tributes.civ", true}}) {
        const std::string name = FileName(folder, file, slot);
        // The empty callback drops the entries; only the form of the lines matters here.
        if (ReadWholeFile(name, &bytes) && !ParseAgreements(bytes, partner, name, [](const uint32_t*) {}))
            return 0;
    }
    const std::string routesName = FileName(folder, "TradeRoutes.civ", slot);
    if (ReadWholeFile(routesName, &bytes) && !CheckRouteRecords(bytes, version, routesName))
        return 0;
    // The other files are read as far as they go; a missing file is skipped.
    for (const char* file : {"TradeGoods.civ", "Techs.civ"}) {
        const std::string name = FileName(folder, file, slot);
        // Asking for the file first separates an absent one, which is accepted, from one that is
        // there but cannot be read.
        if (platform::GameFiles().Exists(name) && !ReadWholeFile(name, &bytes))
            return 0;
    }
    return 1;
}

// Reads the fields in the order ToPlayerRecord wrote them and brings those that serve as indexes
// or divisors into range. It expects a full-size record, which Load makes from the older, shorter
// ones, and returns the saved number of technology states.
uint32_t classCivilization::FromPlayerRecord(const std::vector<uint8_t>& record, const char* fileName) {
    RecordReader r(record.data(), record.size());
    classGalaxy* galaxy = QueryGalaxy();
    r.Skip(4); // the slot keeps the index it was made with
    r.GetText(name_, kCivNameSize);
    r.GetText(raceName_, kCivNameSize);
    treasury_ = r.GetInt32();
    r.Skip(4);
    // The highest valid technology id; the test for an empty list keeps the unsigned size from
    // wrapping below zero.
    const int32_t techTop = static_cast<int32_t>(techState_.empty() ? 0 : techState_.size() - 1);
    techBound_ = Clamp(r.GetInt32(), 0, techTop);
    population_ = r.GetInt32();
    // All 100 values are read even when there are fewer technologies, so that the reader stands at
    // the right place for the next field.
    for (size_t i = 0; i < 100; ++i) {
        const uint32_t state = r.GetUInt32();
        if (i < techState_.size())
            techState_[i] = state;
    }
    currentResearch_ = r.GetInt32();
    // -1 means that nothing is being researched, and an id the present rules do not have is turned
    // into it.
    if (currentResearch_ < -1 || currentResearch_ > techTop)
        currentResearch_ = -1;
    colonyCount_ = Clamp(r.GetInt32(), 0, kMaxColonies);
    GetInts(r, projectCache_);
    for (int32_t i = 0; i < kCivSlots; ++i) {
        // The codes run from 0 to 9; another value, such as 12, is taken as 0.
        const int32_t code = r.GetInt32();
        SetRelation(i, code >= 0 && code <= 9 ? code : 0);
    }
    // After the loop, so that the relation to itself holds whatever the file says in that place.
    SetRelation(index_, kRelationSelf);
    r.Skip(24000);
    GetInts(r, distribution_);
    taxRate_ = Bounded(fileName, "tax rate", r.GetInt32(), 0, kMostRate);
    spendingRate_ = r.GetInt32();
    GetInts(r, economyBonus_);
    monthsInDebt_ = r.GetInt32();
    leasePayments_ = r.GetInt32();
    totalExpenses_ = r.GetInt32();
    government_ = r.GetInt32();
    party_ = r.GetInt32();
    // Without a galaxy there are no rules to ask, and only the range is tested.
    if (party_ < 0 || party_ >= kSenatePartySlots || (galaxy && !galaxy->FindPoliticalParty(party_))) {
        DebugMessageF("Civilization load: %s names party %d, which the rules do not have; party 0 is taken", fileName,
                      static_cast<int>(party_));
        party_ = 0;
    }
    // Called once the party is settled, and before the seats further down are put into the senate.
    SetupSenateForParty();
    intelligence_ = Bounded(fileName, "intelligence", r.GetInt32(), 0, kMostIntelligence);
    alignment_ = r.GetInt32();
    // Zero and negative values become 1 as well, so the alignment is at least 1 from here on.
    if (alignment_ < 2)
        alignment_ = 1;
    eliminated_ = r.GetInt32();
    const int32_t months = ElapsedMonths();
    int32_t samples[kSavedHistoryMonths];
    for (int32_t slot = 0; slot < kSavedHistorySlots; ++slot) {
        // The samples of the empty slot are read too and then dropped, which keeps the reader in
        // step.
        for (int32_t& v : samples)
            v = r.GetInt32();
        if (const int32_t series = SeriesOfSlot(slot); series >= 0)
            RestoreHistory(*this, series, months, samples);
    }
    militaryStrength_ = r.GetInt32();
    economicStrength_ = r.GetInt32();
    militaryOutput_ = r.GetInt32();
    socialOutput_ = r.GetInt32();
    researchOutput_ = r.GetInt32();
    GetInts(r, outputExtra_);
    GetInts(r, tally_);
    GetRecords(r, &records_);
    GetInts(r, baseAbility_);
    tradeIncome_ = r.GetInt32();
    const uint32_t savedTechCount = r.GetUInt32();
    for (int16_t& v : espionageShare_)
        v = r.GetInt16();
    for (int16_t& v : destabilizeShare_)
        v = r.GetInt16();
    GetInts(r, tradeBan_);
    GetInts(r, espionagePoints_);
    GetInts(r, destabilizePoints_);
    // The bound leaves room for the later + 1: 0x7FFFFFFE + 1 is the largest value an int32_t can
    // hold.
    for (int32_t& points : espionagePoints_)
        points = Bounded(fileName, "espionage points", points, 0, kMostPoints);
    for (int32_t& points : destabilizePoints_)
        points = Bounded(fileName, "destabilization points", points, 0, kMostPoints);
    influenceTotal_ = r.GetInt32();
    GetInts(r, achievement_);
    tradeEnabled_ = r.GetInt32();
    civClass_ = r.GetInt32();
    nextElection_ = r.GetInt32();
    if (senate_) {
        for (int32_t party = 0; party < kSenatePartySlots; ++party)
            // An election marks the ids the rules have no party for with -1.
            senate_->SetSeats(party, Clamp(r.GetInt32(), -1, 100));
        // The majority is worked out from the seats just read, and the bonuses below depend on it,
        // so the three steps cannot change places.
        senate_->UpdateMajorityParty();
        // The modifiers follow the party the seats make ruling, as after an election.
        senate_->CalcPartyBonuses();
    } else {
        // Passes over the seats that are in the record even for an empire without a senate.
        r.Skip(size_t(kSenatePartySlots) * 4);
    }
    GetInts(r, warMonth_);
    GetInts(r, reserved36_);
    r.GetText(description_, kCivDescriptionSize);
    GetInts(r, aiRegard_);
    GetInts(r, startValues_);
    GetInts(r, aiSocialPlanFirst_);
    GetInts(r, aiSocialPlanSecond_);
    GetInts(r, aiSocialPlanThird_);
    GetInts(r, aiThreat_);
    for (float& v : grudge_) {
        const uint32_t bits = r.GetUInt32();
        std::memcpy(&v, &bits, 4);
    }
    // For an older save these are the totals Load moved to the end; the fields it lacks, just
    // before them, have been read as zero.
    GetInts(r, ability_);
    return savedTechCount;
}

// One record per route slot below the route limit whose home end is set, each naming its slot.
void classCivilization::SaveTradeRoutes(std::vector<uint8_t>* bytes) const {
    bytes->clear();
    // The allowed number of routes may exceed the array, so the smaller of the two bounds the
    // loop.
    const int32_t limit = std::min(QueryMaxTradeRoutes(), kCivTradeRoutes);
    for (int32_t slot = 0; slot < limit; ++slot) {
        const classTradeRoute* route = tradeRoutes_[slot];
        if (!route || !route->QueryHomeStar())
            continue;
        const size_t at = bytes->size();
        bytes->resize(at + classTradeRoute::kRecordSize, 0);
        // The slot goes into the record because skipped slots leave no gap in the file: with
        // routes in slots 0 and 4 the second record still has to find its way back to 4.
        route->ToRecord(bytes->data() + at, classTradeRoute::kRecordSize, slot);
    }
}

// Refuses the whole file when its length does not divide into records of that version, but leaves
// out a single bad record and goes on with the next. Either way the result is false.
bool classCivilization::LoadTradeRoutes(const std::vector<uint8_t>& bytes, int32_t version, const char* fileName) {
    const uint32_t delta = classTradeRoute::QueryRecordSizeDelta(version);
    const size_t size = classTradeRoute::kRecordSize > delta ? classTradeRoute::kRecordSize - delta : 0;
    if (size == 0 || bytes.size() % size != 0) {
        DebugMessageF("Civilization load: %s holds %zu bytes, not whole route records", fileName, bytes.size());
        return false;
    }
    bool ok = true;
    for (size_t at = 0; at + size <= bytes.size(); at += size) {
        // A zeroed full-size record takes the older, shorter one.
        std::vector<uint8_t> record(classTradeRoute::kRecordSize, 0);
        std::memcpy(record.data(), bytes.data() + at, size);
        // The slot is taken from the padded copy, so the full record size applies for older
        // versions too.
        const int32_t slot = classTradeRoute::QueryRecordSlot(record.data(), classTradeRoute::kRecordSize);
        // The sign is tested first, as a slot of -1 must not reach the array.
        if (slot < 0 || !tradeRoutes_[slot]) {
            DebugMessageF("Civilization load: %s holds a route record for a slot outside the ten; it is left out",
                          fileName);
            ok = false;
            continue;
        }
        // Only a record the route accepts counts as a route.
        if (tradeRoutes_[slot]->FromRecord(record.data(), classTradeRoute::kRecordSize, version))
            ++tradeRouteCount_;
        else
            ok = false;
    }
    return ok;
}

// List 0 has 50 places and lists 1 and 2 have 100 each, so place 50 is valid in list 1 but gives 0
// in list 0. The sizes repeat the array lengths and must change with them.
int32_t classCivilization::QueryAISocialPlan(int32_t list, int32_t i) const {
    const int32_t* const lists[] = {aiSocialPlanFirst_, aiSocialPlanSecond_, aiSocialPlanThird_};
    const int32_t sizes[] = {50, 100, 100};
    return list >= 0 && list < 3 && i >= 0 && i < sizes[list] ? lists[list][i] : 0;
}

// Bounds as in QueryAISocialPlan; a list or place outside them is ignored without a log line.
void classCivilization::SetAISocialPlan(int32_t list, int32_t i, int32_t value) {
    int32_t* const lists[] = {aiSocialPlanFirst_, aiSocialPlanSecond_, aiSocialPlanThird_};
    const int32_t sizes[] = {50, 100, 100};
    if (list >= 0 && list < 3 && i >= 0 && i < sizes[list])
        lists[list][i] = value;
}
