/*
 * Splits a mask into folder and pattern, lists that folder and turns each matching file into a
 * sound name and a game path.
 */
#include "engine/media/sound_file_list.h"

#include <cctype>

#include "engine/core/file_names.h"
#include "engine/core/string_utils.h"
#include "platform/files.h"

std::vector<SoundFileEntry> ListSoundFiles(const char* mask) {
    std::string folder(mask == nullptr ? "" : mask);
    std::string pattern = folder;
    // For "Music\*.mp3" the cut is at 5, which gives the folder "Music" and the pattern "*.mp3". A
    // mask without a slash searches the game folder itself.
    const size_t cut = folder.find_last_of("\\/");
    if (cut == std::string::npos) {
        folder.clear();
    } else {
        pattern = folder.substr(cut + 1);
        folder = folder.substr(0, cut);
    }
    std::vector<SoundFileEntry> found;
    std::vector<platform::DirectoryEntry> entries;
    if (!platform::GameFiles().List(folder.empty() ? "." : folder, entries)) {
        return found;
    }
    for (const platform::DirectoryEntry& entry : entries) {
        if (entry.isDirectory || !TestFilename(entry.name.c_str(), pattern.c_str())) {
            continue;
        }
        char title[256];
        ExtractFileTitle(entry.name.c_str(), title, sizeof title);
        std::string name(title);
        for (char& c : name) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // The path keeps the file's own spelling; only the name is upper-cased.
        found.push_back({name, folder.empty() ? entry.name : folder + "\\" + entry.name});
    }
    return found;
}
