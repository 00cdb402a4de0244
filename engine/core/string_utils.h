#pragma once
// Small string, rounding, key and distance helpers shared by the whole engine.
#include <cstddef>
#include <cstdint>
#include <string>

// Copies at most size - 1 characters, fills the rest with NULs and always terminates.
void SafeStrNCpy(char* destination, const char* source, size_t size);
// The same for the first `length` characters of source (a piece of a longer text); a NUL among
// them ends the copy.
void SafeStrNCpy(char* destination, const char* source, size_t size, size_t length);
// The same into a character array, whose size it takes (a null source gives an empty text).
template <size_t N> void SafeStrNCpy(char (&destination)[N], const char* source) {
    SafeStrNCpy(destination, source, N);
}
template <size_t N> void SafeStrNCpy(char (&destination)[N], const std::string& source) {
    SafeStrNCpy(destination, source.c_str(), N);
}
// Appends within a buffer of `size` characters, always terminated.
void StrNCatSafe(char* destination, const char* source, size_t size);
// The file name of a path (after its last backslash or slash) cut at its first '.', copied into a
// buffer of `size` characters.
void ExtractFileTitle(const char* path, char* destination, size_t size);
// Case-insensitive comparisons of ASCII text.
int StrICmp(const char* a, const char* b);
int StrNICmp(const char* a, const char* b, size_t count);

int32_t RoundToInt(double x);
int32_t RoundedDivide(int32_t a, int32_t b);
// 1 when an engine key code is a character rather than a special key.
int IsCharacterKey(uint32_t code);
int IsUpperAlphaNumeric(uint32_t code);
int32_t IntDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
