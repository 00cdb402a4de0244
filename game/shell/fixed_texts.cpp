#include "game/shell/fixed_texts.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

namespace {

std::mutex g_lock;
// The table's texts stay where they are while it is loaded, so most hand-outs are a pointer seen.
std::unordered_set<const char*> g_seen;
std::unordered_set<std::string> g_texts;

} // namespace

void NoteFixedText(const char* text) {
    if (!text || !text[0] || std::strchr(text, '%'))
        return;
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_seen.insert(text).second)
        g_texts.insert(text);
}

bool IsFixedText(const char* text) {
    if (!text)
        return false;
    std::lock_guard<std::mutex> hold(g_lock);
    return g_texts.count(text) != 0;
}
