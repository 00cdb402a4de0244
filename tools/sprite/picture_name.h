#pragma once
// The fields of a drawn picture's name ("ship:scout:2020FF:3"), split at the colons.
#include <string>
#include <vector>

namespace sprite_tool {

inline std::vector<std::string> SplitPictureName(const std::string& name) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t colon = name.find(':'); colon != std::string::npos; colon = name.find(':', start)) {
        fields.push_back(name.substr(start, colon - start));
        start = colon + 1;
    }
    fields.push_back(name.substr(start));
    return fields;
}

} // namespace sprite_tool
