#include "engine/windows/front_windows.h"

#include <algorithm>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/windows/mwin.h"

namespace {

struct Registry {
    std::vector<MWin*> enrolled;
    // Bottom first; a window is on it at most once, while its own hidden flag is clear.
    std::vector<MWin*> stack;
};

Registry& Get() {
    static Registry registry;
    return registry;
}

// The window in front is drawn over everything else: it and each window it lies in are raised over
// their siblings (a dialog that lies in the game screen comes over a full-screen report that does
// not), so what takes the keys is what the player sees.
void RaiseTop() {
    for (MWin* window = FrontWindows::QueryTop(); window && window->QueryParent(); window = window->QueryParent())
        window->RaiseOverSiblings();
}

// The log says when the window in front changes: the one line that tells where keys go now.
void ReportTop(const MWin* before) {
    RaiseTop();
    const MWin* after = FrontWindows::QueryTop();
    if (after == before)
        return;
    if (after)
        DebugMessageF("Front window: %.80s.", after->QueryName()[0] ? after->QueryName() : "a window without a name");
    else
        DebugMessage("Front window: none, the game screen takes the keys.");
}

void TakeOff(MWin* window) {
    auto& stack = Get().stack;
    stack.erase(std::remove(stack.begin(), stack.end(), window), stack.end());
}

} // namespace

namespace FrontWindows {

void Enrol(MWin* window) {
    if (!window || IsEnrolled(window))
        return;
    Get().enrolled.push_back(window);
    window->SetFrontWindow(true);
    if (!window->QueryHidden())
        Get().stack.push_back(window);
}

void Withdraw(MWin* window) {
    auto& enrolled = Get().enrolled;
    enrolled.erase(std::remove(enrolled.begin(), enrolled.end(), window), enrolled.end());
    TakeOff(window);
    if (window)
        window->SetFrontWindow(false);
}

int IsEnrolled(const MWin* window) {
    const auto& enrolled = Get().enrolled;
    return std::find(enrolled.begin(), enrolled.end(), window) != enrolled.end() ? 1 : 0;
}

MWin* QueryTop() {
    const auto& stack = Get().stack;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (!(*it)->QueryHidden())
            return *it;
    return nullptr;
}

int QueryVisible(MWin** windows, int capacity) {
    int count = 0;
    for (MWin* window : Get().stack)
        if (!window->QueryHidden()) {
            if (windows && count < capacity)
                windows[count] = window;
            ++count;
        }
    return std::min(count, windows ? capacity : count);
}

int QueryVisibleCount() {
    return QueryVisible(nullptr, 0);
}

void Shown(MWin* window) {
    const MWin* before = QueryTop();
    TakeOff(window);
    Get().stack.push_back(window);
    ReportTop(before);
}

void Hidden(MWin* window) {
    const MWin* before = QueryTop();
    TakeOff(window);
    ReportTop(before);
}

} // namespace FrontWindows
