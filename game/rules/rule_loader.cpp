// Reading whole rule files: the parser's life from game initialisation to shutdown, and the loop
// over the files of one pattern.
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/disk_data.h"
#include "engine/core/library.h"
#include "engine/core/library_format.h"
#include "engine/core/parse_buffer.h"
#include "game/rules/define_table.h"
#include "game/rules/rule_include.h"
#include "game/rules/rule_parser.h"
#include "game/rules/rule_scanner.h"
#include "game/rules/script_error.h"
#include "game/rules/stat_name.h"

namespace {

// Built on first use, so DPLexPool is not called during static initialisation.
DiskData& LoaderDisk() {
    static DiskData disk(&DPLexPool());
    return disk;
}

// Changes ASCII letters alone, the same folding that the parser applies to include names.
std::string UpperCase(const char* text) {
    std::string upper = text ? text : "";
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

LibraryIncludes& IncludeLibrary() {
    static LibraryIncludes includes;
    return includes;
}

} // namespace

// The library is stored before the source is installed; a null library installs no source, so
// includes fail at the parser's own null check.
void DPSetIncludeLibrary(Library* library) {
    IncludeLibrary().SetLibrary(library);
    DPSetIncludeSource(library ? &IncludeLibrary() : nullptr);
}

// Does nothing until a library is set. The upper-case flag matches the upper-case names that
// include directives ask for.
void DPRegisterIncludeFiles(const char* pathMask) {
    if (Library* library = IncludeLibrary().QueryLibrary())
        library->RegisterDirectory(pathMask, Library::kUpperCase | Library::kAsFile, kTypeAll);
}

void DPInitParser() {
    RuleScanner& scanner = DPScanner();
    scanner.CreateInput();
    scanner.SetDefines(&DPQueryDefines());
    scanner.SetNameField(DPScriptNameField());
    DPQueryDefines().Clear();
    DPResetParser();
}

void DPShutdownParser() {
    DPDeleteStatLists();
    DPDeleteScannerInput();
}

// Gives each file a fresh parser and scanner state. The parse result is not looked at, so a syntax
// error in one file does not keep the next from loading, and a file that cannot be read is logged
// and skipped.
void DPLoadDefinitionFiles(const char* pathPattern) {
    DiskData& disk = LoaderDisk();
    RuleScanner& scanner = DPScanner();
    if (!scanner.QueryInput())
        DPInitParser();
    _FILESTATS* files = nullptr;
    if (disk.QueryStatList(pathPattern, &files) != ERRORSTATUS_OK) {
        ENGINE_ASSERT();
        return;
    }
    if (!files) {
        DebugMessageF("No data definition files at path %s", pathPattern ? pathPattern : "");
        return;
    }
    for (_FILESTATS* file = files; file; file = file->next) {
        void* data = nullptr;
        uint32_t size = 0;
        if (disk.RequestBlock(file->path, 0, &size, &data) != ERRORSTATUS_OK) {
            DebugMessageF("Could not open file %s", file->path);
            continue;
        }
        DPResetParser();
        DPResetScanner();
        scanner.QueryInput()->SetBuffer(static_cast<const char*>(data), size);
        // Has to follow DPResetParser, which blanks the script name.
        DPSetScriptName(file->path);
        // Upper case like the names Include passes on, so a file that includes itself can be
        // recognised as already open.
        scanner.SetIncludeName(UpperCase(file->path).c_str());
        DPParseScript();
        // A syntax error inside an include leaves it open; close it before the text goes.
        DPResetScanner();
        // The input lets go of the block before it is released.
        scanner.QueryInput()->SetBuffer(nullptr, 0);
        disk.ReleaseBlock(&data);
    }
    disk.ReleaseStatList(&files);
}
