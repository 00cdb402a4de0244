// The game's configuration as the engine shell asks for it.
#include <cstdio>

#include "game/shell/game_shell.h"

namespace {
constexpr const char* kProductTitle = "Orvane";
// Kept single-precision, so the title shows the version rounded from 1.0349999 ("v.1.03 ").
constexpr float kVersion = 1.035f;
} // namespace

int32_t QueryScreenWidth() {
    return 1024;
}

int32_t QueryScreenHeight() {
    return 768;
}

int32_t QueryScreenDepth() {
    return 16;
}

uint32_t QueryCanvasFlags() {
    return 0x4000;
}

int32_t QueryDisplayWidth() {
    return QueryScreenWidth();
}

int32_t QueryDisplayHeight() {
    return QueryScreenHeight();
}

int32_t QueryMovieWidth() {
    return 640;
}

int32_t QueryMovieHeight() {
    return 480;
}

int32_t QueryWindowWidth() {
    return QueryScreenWidth();
}

int32_t QueryWindowHeight() {
    return QueryScreenHeight();
}

uint32_t QuerySoundRate() {
    return 44100;
}

const char* QueryWindowClassName() {
    return "ZKLShell";
}

const char* QueryWindowTitle() {
    static char title[64];
    std::snprintf(title, sizeof(title), "%s v.%.2f ", kProductTitle, static_cast<double>(kVersion));
    return title;
}
