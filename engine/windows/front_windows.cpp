#include "engine/windows/front_windows.h"

#include <algorithm>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/windows/mwin.h"

namespace {

struct Registry {
    std::vector<MWin*> enrolled;
    // Enrolled to stay above the rest (the developer screens laid over the start screens).
    std::vector<MWin*> aboveAll;
    // Bottom first; a window is on it at most once, while its own hidden flag is clear. The windows
    // above all are always at its end.
    std::vector<MWin*> stack;
};

Registry& Get() {
    static Registry registry;
    return registry;
}

bool IsAboveAll(const MWin* window) {
    const auto& above = Get().aboveAll;
    return std::find(above.begin(), above.end(), window) != above.end();
}

// The windows in front are drawn in the stack's order, the top one over everything else: each is
// raised over its siblings with every window it lies in (a dialog that lies in the game screen comes
// over a full-screen report that does not), so what takes the keys is what the player sees.
void RaiseTop() {
    for (MWin* front : Get().stack)
        if (!front->QueryHidden())
            for (MWin* window = front; window->QueryParent(); window = window->QueryParent())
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

// On top of the stack, or on top of the windows that are not above all.
void PutOn(MWin* window) {
    auto& stack = Get().stack;
    TakeOff(window);
    if (IsAboveAll(window)) {
        stack.push_back(window);
        return;
    }
    auto at = std::find_if(stack.begin(), stack.end(), [](const MWin* w) { return IsAboveAll(w); });
    stack.insert(at, window);
}

} // namespace

namespace FrontWindows {

void Enrol(MWin* window, int aboveAll) {
    if (!window || IsEnrolled(window))
        return;
    Get().enrolled.push_back(window);
    if (aboveAll)
        Get().aboveAll.push_back(window);
    window->SetFrontWindow(true);
    if (!window->QueryHidden())
        PutOn(window);
}

void Withdraw(MWin* window) {
    auto& enrolled = Get().enrolled;
    enrolled.erase(std::remove(enrolled.begin(), enrolled.end(), window), enrolled.end());
    auto& above = Get().aboveAll;
    above.erase(std::remove(above.begin(), above.end(), window), above.end());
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
    PutOn(window);
    ReportTop(before);
}

void Hidden(MWin* window) {
    const MWin* before = QueryTop();
    TakeOff(window);
    ReportTop(before);
}

} // namespace FrontWindows
