/*
 * Lends the text of included scripts from game files or from a resource library. Both sources
 * refuse a name that leaves the game folder before they look for it. The folder source notes each
 * input with its block, because the release call brings only the input, while the library source
 * goes by a flag on the input itself.
 */
#include "game/rules/rule_include.h"

#include <cstring>

#include "engine/core/parse_buffer.h"
#include "game/rules/rule_scanner.h"

GameFolderIncludes::GameFolderIncludes() : disk_(&DPLexPool()) {}

GameFolderIncludes::~GameFolderIncludes() {
    for (Lent& lent : lent_) {
        lent.input->SetBuffer(nullptr, 0);
        disk_.ReleaseBlock(&lent.data);
    }
}

ERRORSTATUS GameFolderIncludes::RequestScript(const char* name, ParseBuffer* input) {
    if (!name || !input || LeavesGameFolder(name))
        return ERRORSTATUS_FAILED;
    void* data = nullptr;
    uint32_t size = 0;
    if (disk_.RequestBlock(name, 0, &size, &data) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    input->SetBuffer(static_cast<const char*>(data), size);
    lent_.push_back(Lent{input, data});
    return ERRORSTATUS_OK;
}

void GameFolderIncludes::ReleaseScript(ParseBuffer* input) {
    // Searched from the newest loan, as nested includes come back in reverse order; an unknown
    // input changes nothing.
    for (size_t i = lent_.size(); i-- > 0;) {
        if (lent_[i].input == input) {
            input->SetBuffer(nullptr, 0);
            disk_.ReleaseBlock(&lent_[i].data);
            lent_.erase(lent_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

ERRORSTATUS LibraryIncludes::RequestScript(const char* name, ParseBuffer* input) {
    if (!library_ || !name || !input || LeavesGameFolder(name))
        return ERRORSTATUS_FAILED;
    return input->GetBufferFromLibrary(library_, name);
}

void LibraryIncludes::ReleaseScript(ParseBuffer* input) {
    if (library_ && input && (input->QueryFlags() & ParseBuffer::kFromLibrary))
        input->ReleaseBufferToLibrary(library_);
}

int LeavesGameFolder(const char* name) {
    if (!name || !*name)
        return 0;
    if (name[0] == '\\' || name[0] == '/')
        return 1;
    if (name[1] == ':')
        return 1;
    // A ".." component between separators (or at either end).
    const char* component = name;
    // In "Data\..\x" the component from 5 to 7 is two dots and is caught; "a..b" is four long and
    // passes.
    for (const char* p = name;; ++p) {
        if (*p == '\\' || *p == '/' || *p == '\0') {
            if (p - component == 2 && component[0] == '.' && component[1] == '.')
                return 1;
            if (*p == '\0')
                break;
            component = p + 1;
        }
    }
    return 0;
}
