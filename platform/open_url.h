#pragma once
// Opens a web page in the user's browser: "xdg-open" is started with the address as its one
// argument, never through a shell, so no character of the address can run a command. Only http and
// https addresses are opened.
#include <string_view>

namespace platform {

// True when the opener was started (not whether a browser showed the page).
bool OpenUrl(std::string_view address);
// True for an http or https address without control characters.
bool IsOpenableUrl(std::string_view address);

// Replaces the opener's program name (tests point it at a harmless program); null restores xdg-open.
void SetUrlOpenerForTests(const char* program);

} // namespace platform
