#include "game/shell/month_refresh.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<void (*)()>& Refreshes() {
    static std::vector<void (*)()> refreshes;
    return refreshes;
}

} // namespace

void AddMonthRefresh(void (*refresh)()) {
    auto& list = Refreshes();
    if (refresh && std::find(list.begin(), list.end(), refresh) == list.end())
        list.push_back(refresh);
}

void RemoveMonthRefresh(void (*refresh)()) {
    auto& list = Refreshes();
    list.erase(std::remove(list.begin(), list.end(), refresh), list.end());
}

void RefreshScreensForMonth() {
    // A refresh may add or remove another (a screen made on first use): walk a copy.
    const std::vector<void (*)()> list = Refreshes();
    for (void (*refresh)() : list)
        refresh();
}
