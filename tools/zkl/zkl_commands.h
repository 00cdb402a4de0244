#pragma once
// The commands of the zkl tool, over the engine's Library: list a resource library, extract one
// block, pack files into a new library. Paths are ordinary file-system paths.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace zkl {

struct PackInput {
    std::string name; // block name (cut to 19 characters)
    std::string path; // file to read
    uint32_t type;
};

// Each returns 0 on success, else prints the reason to `errors` and returns 1.
int ListLibrary(const std::string& library, std::ostream& out, std::ostream& errors);
int ExtractBlock(const std::string& library, const std::string& name, std::vector<uint8_t>& data, std::ostream& errors);
int PackLibrary(const std::string& library, const std::vector<PackInput>& inputs, bool compress, std::ostream& errors);

// "SPR1" -> its id; a decimal number is taken as it is. 0 on a malformed type.
uint32_t ParseType(const std::string& text);
std::string FormatType(uint32_t type);
// The block name a file gets by default: its name without folder and last extension.
std::string DefaultBlockName(const std::string& path);

int Main(int argc, char** argv);

} // namespace zkl
