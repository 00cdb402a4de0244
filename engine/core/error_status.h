#pragma once
// The result of engine operations: 0 success, 1 failure. The object that failed keeps a
// detailed 16-bit code from its module's block of codes.
#include <cstdint>

using ERRORSTATUS = int32_t;

inline constexpr ERRORSTATUS ERRORSTATUS_OK = 0;
inline constexpr ERRORSTATUS ERRORSTATUS_FAILED = 1;
