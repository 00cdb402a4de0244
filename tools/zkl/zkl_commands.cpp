/*
 * Implements the zkl commands on top of the engine's Library, which finds its files by name under
 * a global game folder. Main parses the arguments and calls one command function; each of those
 * redirects the game folder through a LibraryFolder for as long as it uses the Library. Listing
 * and extracting hand back what the Library allocated once it has been printed or copied. Packing
 * builds a temporary library and renames it over the target only when every block has been added.
 */
#include "tools/zkl/zkl_commands.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "engine/core/library.h"
#include "platform/files.h"

namespace zkl {
namespace fs = std::filesystem;

namespace {

// Library works on game names under the game folder: the tool points that folder at the
// library's own directory for the time of one command.
class LibraryFolder {
public:
    // The old root is saved in the initializer list, before the body replaces it. The path is made
    // absolute first, so a bare file name resolves to the current directory.
    explicit LibraryFolder(const std::string& library)
        : previous_(platform::GameFiles().Root()), name_(fs::path(library).filename().string()) {
        fs::path folder = fs::absolute(library).parent_path();
        platform::GameFiles().SetRoot(folder);
    }
    // Runs on every return path, so an early error return can't leave the global root redirected.
    // Objects of this class must nest, since each restores the root it found.
    ~LibraryFolder() { platform::GameFiles().SetRoot(previous_); }
    const char* Name() const { return name_.c_str(); }

private:
    fs::path previous_;
    std::string name_;
};

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Stream-buffer iterators deliver raw bytes, so whitespace is kept as well.
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

// Digits are tested first, so "1234" is the number 1234 and not a four-character id. Empty text
// fails both tests and gives 0; "0" gives 0 too, so callers can't tell it from a malformed type.
uint32_t ParseType(const std::string& text) {
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit((unsigned char)c); }))
        return static_cast<uint32_t>(std::stoul(text));
    if (text.size() != 4)
        return 0;
    return MakeTypeId(text[0], text[1], text[2], text[3]);
}

// Reads the characters from the low byte up and falls back to decimal at the first unprintable
// one. A number whose four bytes all happen to be printable is shown as text: 1094795585
// (0x41414141) prints as "AAAA".
std::string FormatType(uint32_t type) {
    std::string chars;
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((type >> (8 * i)) & 0xFF);
        if (!std::isprint(static_cast<unsigned char>(c)))
            return std::to_string(type);
        chars += c;
    }
    return chars;
}

std::string DefaultBlockName(const std::string& path) {
    return fs::path(path).stem().string();
}

int ListLibrary(const std::string& library, std::ostream& out, std::ostream& errors) {
    LibraryFolder folder(library);
    Library lib;
    _LIBDATA* list = nullptr;
    if (lib.RequestContents(folder.Name(), &list) != ERRORSTATUS_OK) {
        errors << "zkl: cannot read " << library << " (error " << lib.QueryError() << ")\n";
        lib.ReleaseContents(&list);
        return 1;
    }
    // The list is built newest first; show the blocks in file order.
    std::vector<const _LIBDATA*> entries;
    // The entries only point into the list, so it must stay allocated until the last row is
    // printed.
    for (_LIBDATA* e = list; e; e = e->next)
        entries.push_back(e);
    std::sort(entries.begin(), entries.end(), [](auto a, auto b) { return a->dataOffset < b->dataOffset; });
    out << std::left << std::setw(20) << "name" << std::setw(6) << "type" << std::right << std::setw(11) << "size"
        << std::setw(11) << "stored"
        << "  compressed\n";
    int status = 0;
    for (const _LIBDATA* e : entries) {
        uint64_t size = e->storedSize;
        // A list entry carries only the stored size, so the full size of a compressed block is
        // learnt by expanding it. A block that fails keeps its stored size in the row and turns
        // the result into 1, but the remaining blocks are still listed.
        if (e->compressed) {
            void* data = nullptr;
            uint32_t expanded = 0;
            if (lib.RequestLibrary(e, &data, &expanded) == ERRORSTATUS_OK) {
                size = expanded;
                lib.ReleaseLibrary(&data);
            } else {
                errors << "zkl: block " << e->name << " does not expand (error " << lib.QueryError() << ")\n";
                status = 1;
            }
        }
        out << std::left << std::setw(20) << e->name << std::setw(6) << FormatType(e->type) << std::right
            << std::setw(11) << size << std::setw(11) << e->storedSize << "  " << (e->compressed ? "yes" : "no")
            << "\n";
    }
    lib.ReleaseContents(&list);
    return status;
}

int ExtractBlock(const std::string& library, const std::string& name, std::vector<uint8_t>& data,
                 std::ostream& errors) {
    LibraryFolder folder(library);
    Library lib;
    // The blocks of every type are registered first; the request below then finds one by name
    // alone.
    if (lib.RegisterBlocks(folder.Name(), kTypeAll) != ERRORSTATUS_OK) {
        errors << "zkl: cannot read " << library << " (error " << lib.QueryError() << ")\n";
        return 1;
    }
    void* bytes = nullptr;
    uint32_t size = 0;
    if (lib.RequestLibrary(name.c_str(), &bytes, &size) != ERRORSTATUS_OK) {
        errors << "zkl: cannot extract " << name << " (error " << lib.QueryError() << ")\n";
        return 1;
    }
    const uint8_t* begin = static_cast<const uint8_t*>(bytes);
    // The bytes are copied out before the Library's buffer is released. On failure the caller's
    // vector is left untouched.
    data.assign(begin, begin + size);
    lib.ReleaseLibrary(&bytes);
    return 0;
}

int PackLibrary(const std::string& library, const std::vector<PackInput>& inputs, bool compress, std::ostream& errors) {
    // Every input is read before anything is written, so an unreadable file ends the command with
    // the target as it was. The size limit exists because the Library takes 32-bit sizes.
    std::vector<std::vector<uint8_t>> contents(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (!ReadWholeFile(inputs[i].path, contents[i]) || contents[i].size() > UINT32_MAX) {
            errors << "zkl: cannot read " << inputs[i].path << "\n";
            return 1;
        }
    }
    // Packed beside the target under a plain name of its own, then renamed over it.
    const std::string temporary =
        (fs::absolute(library).parent_path() / ("ZKL" + std::to_string(::getpid()) + ".TMP")).string();
    std::error_code ec;
    // The same flags serve every AddLibrary call below and blocks accumulate across them, so a
    // leftover file would contribute its old blocks. A missing file is no error here.
    fs::remove(temporary, ec);
    {
        // This scope ends before the rename, so the Library is destroyed first and then the game
        // folder is restored.
        LibraryFolder folder(temporary);
        Library lib;
        uint32_t flags = Library::kCreate | Library::kReplace | (compress ? Library::kCompress : 0);
        for (size_t i = 0; i < inputs.size(); ++i) {
            uint32_t stored = 0;
            if (lib.AddLibrary(folder.Name(), inputs[i].name.c_str(), inputs[i].type, contents[i].data(),
                               static_cast<uint32_t>(contents[i].size()), &stored, flags) != ERRORSTATUS_OK) {
                errors << "zkl: cannot add " << inputs[i].path << " (error " << lib.QueryError() << ")\n";
                fs::remove(temporary, ec);
                return 1;
            }
        }
        // With no inputs AddLibrary never runs and no file would exist to rename, so a bare header
        // is written as an empty library.
        if (inputs.empty()) {
            uint8_t header[kLibraryHeaderSize];
            EncodeLibraryHeader(_LIBHEADER{}, header);
            std::ofstream(temporary, std::ios::binary).write(reinterpret_cast<char*>(header), sizeof(header));
        }
    }
    fs::rename(temporary, library, ec);
    if (ec) {
        errors << "zkl: cannot write " << library << ": " << ec.message() << "\n";
        return 1;
    }
    return 0;
}

namespace {

void Usage(std::ostream& out) {
    out << "usage: zkl list LIBRARY\n"
           "       zkl extract LIBRARY NAME [OUTPUT]   (standard output without OUTPUT)\n"
           "       zkl pack [-c] LIBRARY [-t TYPE] [NAME=]FILE...\n"
           "  -c compresses the blocks that LZSS can shrink; -t sets the type of the files after it\n"
           "  (four characters such as STRT, or a number; FILE by default). A block is named after\n"
           "  its file without the extension unless NAME= is given; a later block replaces an\n"
           "  earlier one of the same name.\n";
}

} // namespace

// Returns 0 on success, 1 when a command fails and 2 for wrong usage or a bad type.
int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Usage(std::cerr);
        return 2;
    }
    const std::string command = args[0];
    if (command == "list" && args.size() == 2)
        return ListLibrary(args[1], std::cout, std::cerr);
    if (command == "extract" && (args.size() == 3 || args.size() == 4)) {
        std::vector<uint8_t> data;
        // Extraction finishes in memory before the output is opened, so a failed one doesn't
        // truncate an existing file.
        if (ExtractBlock(args[1], args[2], data, std::cerr))
            return 1;
        if (args.size() == 4) {
            std::ofstream out(args[3], std::ios::binary);
            out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
            if (!out) {
                std::cerr << "zkl: cannot write " << args[3] << "\n";
                return 1;
            }
        } else {
            std::fwrite(data.data(), 1, data.size(), stdout);
        }
        return 0;
    }
    if (command == "pack" && args.size() >= 2) {
        size_t i = 1;
        bool compress = false;
        // -c is recognised only directly after "pack"; later on it would be taken as a file name.
        if (args[i] == "-c") {
            compress = true;
            ++i;
        }
        if (i >= args.size()) {
            Usage(std::cerr);
            return 2;
        }
        const std::string library = args[i++];
        // The type stays in force until the next -t: in "a.bin -t STRT b.str c.str" the first file
        // gets the default type and the other two get STRT.
        uint32_t type = kTypeFile;
        std::vector<PackInput> inputs;
        for (; i < args.size(); ++i) {
            if (args[i] == "-t" && i + 1 < args.size()) {
                type = ParseType(args[++i]);
                if (!type) {
                    std::cerr << "zkl: bad type " << args[i] << "\n";
                    return 2;
                }
                continue;
            }
            // Splits at the first equals sign, so "Menu=a=b.str" names the block Menu and reads
            // a=b.str. A path that itself contains one therefore needs an explicit NAME=.
            size_t equals = args[i].find('=');
            if (equals != std::string::npos)
                inputs.push_back({args[i].substr(0, equals), args[i].substr(equals + 1), type});
            else
                inputs.push_back({DefaultBlockName(args[i]), args[i], type});
        }
        return PackLibrary(library, inputs, compress, std::cerr);
    }
    Usage(std::cerr);
    return 2;
}

} // namespace zkl
