#pragma once
// The name of the script being parsed and the one way the rule parser and scanner report a
// problem in it: a line "**** Script Error **** : <script> (L:<line> C:<column>) - <message>" in
// the debug log, with the scanner's position.
#include <cstdint>

inline constexpr int32_t kScriptNameSize = 40;

// Keeps at most kScriptNameSize - 1 characters.
void DPSetScriptName(const char* name);
const char* DPQueryScriptName();
// The 40-character field itself, which the include stack saves and restores.
char* DPScriptNameField();
void DPScriptError(const char* message);
// The same line for a position noted earlier, for problems found once every file is read.
void DPScriptErrorAt(const char* script, int32_t line, int32_t column, const char* message);
