// The names the generator gives its stars, read from the data set's star-name list, and the
// population text of the screens.
#include <cstdio>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/parse_buffer.h"
#include "game/empire/galaxy.h"
#include "platform/files.h"

namespace {

constexpr size_t kStarNameLength = 254;

} // namespace

int classGalaxy::ReadStarNames(const char* path) {
    std::FILE* file = path ? platform::GameFiles().Open(path, "rb") : nullptr;
    if (!file) {
        DebugMessageF("Warning: no star names (%s cannot be opened)", path ? path : "");
        return 1;
    }
    DebugMessage("Reading Star Names");
    std::vector<char> text;
    char chunk[4096];
    size_t n;
    // A zero return means either the end of the file or an error. The error flag tells them apart
    // and has to be read before the file is closed.
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        text.insert(text.end(), chunk, chunk + n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        DebugErrorF("Error reading in file %s", path);
        return 1;
    }

    // The names are gathered here and moved into the galaxy only at the end, so a failed open or
    // read keeps the previous list. An empty file succeeds and leaves an empty list.
    std::vector<std::string> names;
    ParseBuffer parse;
    if (!text.empty())
        parse.SetBuffer(text.data(), uint32_t(text.size()));
    while (!text.empty() && names.size() < size_t(kMaxStars) && parse.SkipBlankLines() == 0) {
        std::string name;
        while (!parse.IsEndOfElement()) {
            if (name.size() < kStarNameLength)
                name.push_back(parse.QueryCurrentChar());
            // Characters past the length limit are dropped but still stepped over, otherwise the
            // loop would never reach the end of the element.
            parse.Advance();
        }
        names.push_back(std::move(name));
        parse.NextLine();
    }
    parse.SetBuffer(nullptr, 0);
    starNames_ = std::move(names);
    return 0;
}

const char* classGalaxy::QueryStarName(int32_t i) const {
    // The pointer refers to the galaxy's own string and is good only until the next successful
    // ReadStarNames.
    return i >= 0 && size_t(i) < starNames_.size() ? starNames_[size_t(i)].c_str() : nullptr;
}

void classGalaxy::FormatPopulation(uint32_t millions, char* text, size_t size) {
    if (!text || size == 0)
        return;
    // 999 reads "999 Mil", and 1234 becomes 1.234 and reads "1.23 Bil".
    if (millions <= 999)
        std::snprintf(text, size, "%lu Mil", static_cast<unsigned long>(millions));
    else
        std::snprintf(text, size, "%.2f Bil", double(millions) / 1000.0);
}
