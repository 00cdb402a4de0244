#pragma once
// A table-driven command-line parser: a list of option records, each naming an option, the
// caller's variable and what to do with it.
#include <cstdint>

#include "engine/core/list_node.h"

class CmdLineOption : public ListNode {
public:
    static constexpr uint32_t kString = 1;
    static constexpr uint32_t kLong = 2; // an int32_t target
    static constexpr uint32_t kSetMask = 4;
    static constexpr uint32_t kClearMask = 8;

    CmdLineOption(const char* name, void* target, uint32_t mask, uint32_t maximumLength, uint32_t type, int32_t* given);

    CmdLineOption* QueryNext() const { return static_cast<CmdLineOption*>(next_); }

    char name[30];
    void* target;
    uint32_t mask;
    uint32_t maximumLength;
    uint32_t type;
    int32_t* given;
};

// Flag for ParseCommandLine: every word is an option, none needs a leading '-'.
inline constexpr uint32_t kCmdLineNoDash = 1;

void AddCommandLineOption(const char* name, void* target, uint32_t mask, uint32_t maximumLength, uint32_t type,
                          int32_t* given, CmdLineOption** list);
void ParseCommandLine(CmdLineOption* options, const char* commandLine, uint32_t flags);
