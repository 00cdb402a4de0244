#pragma once
// Where "#include" takes its scripts from. A source lends a script's text to the scanner's
// ParseBuffer and takes it back when the scanner has finished with it; includes nest, so scripts
// are given back in the reverse order of their requests.
#include <vector>

#include "engine/core/disk_data.h"
#include "engine/core/error_status.h"

class Library;
class ParseBuffer;

class RuleIncludeSource {
public:
    virtual ~RuleIncludeSource() = default;
    // 0 when `input` now holds the named script's text; 1 when there is no such script.
    virtual ERRORSTATUS RequestScript(const char* name, ParseBuffer* input) = 0;
    virtual void ReleaseScript(ParseBuffer* input) = 0;
};

// Scripts read from the files of the game folder by game name ("DATA\SHIPS.H"); names that would
// leave the folder are refused by the file layer.
class GameFolderIncludes : public RuleIncludeSource {
public:
    GameFolderIncludes();
    ~GameFolderIncludes() override;
    ERRORSTATUS RequestScript(const char* name, ParseBuffer* input) override;
    void ReleaseScript(ParseBuffer* input) override;

private:
    struct Lent {
        ParseBuffer* input;
        void* data;
    };
    DiskData disk_;
    std::vector<Lent> lent_;
};

// Scripts taken from a resource library's entries by entry name; the files of a folder can be
// registered in it as plain-file entries named by their upper-case file names.
class LibraryIncludes : public RuleIncludeSource {
public:
    explicit LibraryIncludes(Library* library = nullptr) : library_(library) {}
    void SetLibrary(Library* library) { library_ = library; }
    Library* QueryLibrary() const { return library_; }
    ERRORSTATUS RequestScript(const char* name, ParseBuffer* input) override;
    void ReleaseScript(ParseBuffer* input) override;

private:
    Library* library_;
};

// 1 when a name from data would reach outside the game folder: an absolute path, a drive, or a
// ".." component.
int LeavesGameFolder(const char* name);
