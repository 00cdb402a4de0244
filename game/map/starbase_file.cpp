// A starbase's own save file, "Starbase<serial>.civ<owner>": the module set's head (with the
// galaxy index of the resource it mines) and one count per module type.
#include <cstdio>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "game/empire/galaxy.h"
#include "game/empire/save_record.h"
#include "game/map/resource.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"
#include "game/rules/starbase_module_type.h"
#include "platform/files.h"

namespace {

// No rule set has more module ids than this; a file claiming more counts is not ours.
constexpr uint32_t kMostModuleCounts = uint32_t(kMaxStarbaseModuleID) + 1;

// Serial 40 of owner 3 in "Game" gives "Game\Starbase40.civ3". The owner is part of the name, so a
// load finds the file only if the ship has the owner it was saved with.
std::string StarbaseFilePath(const std::string& folder, int32_t serial, int32_t owner) {
    char name[48];
    FormatText(name, sizeof name, "Starbase%lu.civ%lu", {uint32_t(serial), uint32_t(owner)});
    return folder + "\\" + name;
}

} // namespace

// A ship without a starbase has nothing to save and reports success, so the caller can call this
// for any ship.
int classStarship::SaveStarbaseFile(const std::string& folder, const platform::Files& files) const {
    if (!starbase_)
        return 1;
    const std::string path = StarbaseFilePath(folder, serial_, owner_);
    // Three module types make 20 + 12 = 32 bytes, all assembled in memory before the file is
    // opened.
    std::vector<uint8_t> bytes(classStarbase::kHeaderSize + 4 * size_t(starbase_->QueryCount()));
    starbase_->ToHeader(bytes.data());
    RecordWriter counts(bytes.data() + classStarbase::kHeaderSize, bytes.size() - classStarbase::kHeaderSize);
    for (uint32_t id = 0; id < starbase_->QueryCount(); ++id)
        counts.PutUInt32(starbase_->QueryModuleCount(id));
    std::FILE* file = files.Open(path, "wb");
    if (!file) {
        DebugMessageF("%s could not be created; the starbase's modules are not saved.", path.c_str());
        return 0;
    }
    // Written as one block, so the result is 1 only if every byte was accepted.
    bool good = std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    // fclose stands before && so that the file is closed even after a failed write. Its result
    // counts because buffered bytes may reach the disk only here.
    good = std::fclose(file) == 0 && good;
    if (!good)
        DebugMessageF("%s could not be written whole.", path.c_str());
    return good ? 1 : 0;
}

// A missing file counts as success and leaves the set as it was; 0 means a file was found but its
// contents do not fit.
int classStarship::LoadStarbaseFile(int32_t saveVersion, const std::string& folder, const platform::Files& files) {
    if (!starbase_)
        return 1;
    const std::string path = StarbaseFilePath(folder, serial_, owner_);
    std::FILE* file = files.Open(path, "rb");
    if (!file)
        return 1;
    const uint32_t headerSize = classStarbase::kHeaderSize - classStarbase::QueryHeaderSizeDelta(saveVersion);
    // One byte more than the largest file ours can be tells a longer file from a whole one.
    std::vector<uint8_t> bytes(headerSize + 4 * size_t(kMostModuleCounts) + 1);
    const size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    // The head goes into a scratch set, so a refused file leaves starbase_ untouched.
    classStarbase read(0, serial_);
    int32_t resourceIndex = -1;
    uint32_t count = 0;
    if (size >= headerSize)
        read.FromHeader(bytes.data(), saveVersion, &resourceIndex, &count);
    // The count is bounded before the size is compared, and the size must match exactly: a head
    // claiming three counts needs 32 bytes, so 28 are refused.
    if (size < headerSize || count > kMostModuleCounts || size != headerSize + 4 * size_t(count)) {
        DebugMessageF("%s holds %u bytes, which are no starbase file; the starbase keeps no modules.", path.c_str(),
                      unsigned(size));
        return 0;
    }
    // Counts for module ids past the current rules are dropped.
    std::vector<uint32_t> counts(count);
    RecordReader r(bytes.data() + headerSize, 4 * size_t(count));
    for (uint32_t& c : counts)
        c = r.GetUInt32();
    starbase_->SetModuleCounts(counts);
    starbase_->SetHeaderValues(read);

    classGalaxy* galaxy = QueryGalaxy();
    if (resourceIndex != -1) {
        classResource* resource = galaxy && resourceIndex >= 0 && resourceIndex < galaxy->QueryResourceCount()
                                      ? galaxy->QueryResource(resourceIndex)
                                      : nullptr;
        // A serial of -1 means nobody mines the resource. This starbase's own serial is accepted,
        // while another's claim stands.
        if (resource && resource->QueryStarbaseSerial() != -1 && resource->QueryStarbaseSerial() != serial_)
            resource = nullptr;
        if (resource)
            AttachResource(resource);
        else
            DebugMessageF("%s names resource %d, which is none or mined by another starbase; the starbase mines none.",
                          path.c_str(), int(resourceIndex));
    }
    // Comes after the counts are in, since QuerySpriteName picks the model from them.
    RebuildStarbaseSprite();
    return 1;
}
