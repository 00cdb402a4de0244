#pragma once
// For tests: random draws from a script, then one value for ever, counting what was drawn, for the
// rules that take a RandomDraw.
#include <cstdint>
#include <deque>
#include <utility>

#include "game/empire/random_draw.h"

namespace testing_support {

class ScriptedDraw {
public:
    explicit ScriptedDraw(std::deque<int32_t> script, int32_t rest = 1) : script_(std::move(script)), rest_(rest) {}
    RandomDraw Draw() {
        return [this] {
            ++drawn;
            if (script_.empty())
                return rest_;
            const int32_t value = script_.front();
            script_.pop_front();
            return value;
        };
    }
    int32_t drawn = 0;

private:
    std::deque<int32_t> script_;
    int32_t rest_;
};

} // namespace testing_support
