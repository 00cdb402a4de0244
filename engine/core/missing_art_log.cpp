/*
 * Builds the message for a missing item and logs it only if that exact text is new to a
 * mutex-guarded set.
 */
#include "engine/core/missing_art_log.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/core/debug_log.h"

namespace {

std::mutex g_lock;
std::set<std::string> g_reported;

const char* KindWord(MissingArt kind) {
    switch (kind) {
    case MissingArt::kPicture:
        return "picture";
    case MissingArt::kMovie:
        return "movie";
    case MissingArt::kBook:
        return "book";
    }
    return "file";
}

} // namespace

void ReportMissingArt(MissingArt kind, const char* name) {
    const std::string text = std::string("Missing ") + KindWord(kind) + ": " + (name ? name : "");
    {
        // The text includes the kind, so one name can be reported as both picture and movie.
        std::lock_guard<std::mutex> hold(g_lock);
        if (!g_reported.insert(text).second)
            return;
    }
    DebugMessage(text.c_str());
}
