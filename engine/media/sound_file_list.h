#pragma once
// Lists the game-folder files of a mask such as "Music\*.mp3": each with its name as the sound
// tables know it (the file title, upper-cased) and its game file name.
#include <string>
#include <vector>

struct SoundFileEntry {
    std::string name; // "THEME"
    std::string path; // "Music\Theme.mp3"
};

// Files of the mask in the order the directory listing gives them.
std::vector<SoundFileEntry> ListSoundFiles(const char* mask);
