/*
 * Validates names with one pass up to the first dot and another over the extension, and matches
 * names against patterns by recursion on '*'. The functions keep no state.
 */
#include "engine/core/file_names.h"

#include <cctype>
#include <cstring>

int IsLegalDOSFnChar(int c) {
    if (c <= 32)
        return 0;
    // The test above keeps 0 away from strchr, which would find the terminator.
    return std::strchr("\\:./[]|<>+=;,\"", c) ? 0 : 1;
}

int IsDOSFnWildcard(int c) {
    return c == '*' || c == '?';
}

int IsLegalDOSFn(const char* path, const char** lastComponent) {
    if (!path || !*path)
        return 0;
    const char* component = path;
    bool wildcard = false;
    const char* p = path;
    for (; *p && *p != '.'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == ':' || c == '\\') {
            // A separator after a wildcard means the wildcard sat in a directory part, as in
            // "a*\b".
            if (wildcard)
                return 0;
            component = p + 1;
        } else if (IsDOSFnWildcard(c)) {
            wildcard = true;
        } else if (!IsLegalDOSFnChar(c)) {
            return 0;
        }
    }
    if (*p == '.') {
        // The extension may hold wildcards but no second dot or separator: "data\*.lib" passes and
        // yields "*.lib", while "a.b.c" fails.
        for (++p; *p; ++p) {
            if (!IsLegalDOSFnChar(static_cast<unsigned char>(*p)))
                return 0;
        }
    }
    if (!*component)
        return 0;
    if (lastComponent)
        *lastComponent = component;
    return 1;
}

namespace {

bool Same(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool Match(const char* name, const char* pattern) {
    while (*pattern) {
        if (*pattern == '*') {
            while (*pattern == '*')
                ++pattern;
            if (!*pattern)
                return true;
            // Tries the rest of the pattern on each tail of the name, the empty one included, so
            // "*.*" reaches the ".*" rule below for "readme".
            for (const char* rest = name;; ++rest) {
                if (Match(rest, pattern))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (pattern[0] == '.' && pattern[1] == '*' && pattern[2] == '\0' && !*name)
            return true; // "name.*" matches "name"
        if (!*name)
            return false;
        if (*pattern != '?' && !Same(*pattern, *name))
            return false;
        ++pattern;
        ++name;
    }
    return !*name;
}

} // namespace

int TestFilename(const char* name, const char* pattern) {
    if (!name || !pattern)
        return 0;
    return Match(name, pattern) ? 1 : 0;
}
