#pragma once
// The real window's tools for whole-program tests: the programs that work on the private X
// server (xdotool's pointer and keys, ImageMagick's import and convert).
#include <string>
#include <sys/types.h>
#include <vector>

#include "virtual_server.h"

namespace e2e {

constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kImport = "/usr/bin/import";
constexpr const char* kConvert = "/usr/bin/convert";

// Runs a program to its end with the display set; its exit code, or -1.
int RunTool(const std::vector<std::string>& arguments, const std::string& display);
// The xdotool key name of a headless script's key name ("enter" is "Return").
std::string XdotoolKeyName(const std::string& name);

} // namespace e2e
