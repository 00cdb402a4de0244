/*
 * Builds a window's path by walking up its parents and logs a cut text the first time that path
 * and text are seen together. The set of reported pairs and the fixed-text test are shared by all
 * callers and guarded by one lock.
 */
#include "engine/windows/text_cut_log.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/windows/mwin.h"

namespace {

std::mutex g_lock;
std::set<std::string> g_reported;
FixedTextTest g_fixedText = nullptr;

// "Screen/Panel/Label": the window's name after those of the named windows it lies in.
std::string WindowPath(const MWin& window) {
    std::string path;
    for (const MWin* w = &window; w; w = w->QueryParent()) {
        const char* name = w->QueryName();
        if (!name || !name[0])
            continue;
        path = path.empty() ? std::string(name) : std::string(name) + "/" + path;
    }
    return path.empty() ? std::string("(unnamed window)") : path;
}

} // namespace

void SetFixedTextTest(FixedTextTest test) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_fixedText = test;
}

void ReportCutText(const MWin& window, const char* text, int32_t needed, int32_t room, bool across) {
    if (!text || !text[0])
        return;
    const std::string path = WindowPath(window);
    FixedTextTest fixed = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (!g_reported.insert(path + '\n' + text).second)
            return;
        // Copied under the lock but called after it is released: the mutex is not recursive, so a
        // test that came back into this code would otherwise deadlock.
        fixed = g_fixedText;
    }
    const bool isFixed = fixed && fixed(text);
    DebugMessageF("Text cut: %s%s \"%s\" is %d px %s, its box %d px", isFixed ? "fixed text of " : "", path.c_str(),
                  text, int(needed), across ? "wide" : "tall", int(room));
}
