/*
 * One source, kept in a function-local static, serves all draws, so a change through SetAIDraw
 * takes effect from the next draw.
 */
#include "game/ai/ai_draw.h"

#include <utility>

namespace {

RandomDraw& Source() {
    static RandomDraw source;
    return source;
}

} // namespace

void SetAIDraw(RandomDraw draw) {
    Source() = std::move(draw);
}

int32_t DrawAI() {
    const RandomDraw& source = Source();
    return source ? source() : Random();
}

int32_t DrawAIBelow(int64_t n) {
    const int32_t value = DrawAI();
    return n < 1 ? 0 : static_cast<int32_t>(value % n);
}
