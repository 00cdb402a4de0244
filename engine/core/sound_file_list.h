#pragma once
// Lists the game-folder files of a mask such as "sfx\*.wav": each with its name as the sound
// tables know it (the file title, upper-cased) and its game file name.
#include <string>
#include <vector>

struct SoundFileEntry {
    std::string name; // "CLICK5"
    std::string path; // "sfx\click5.wav"
};

// Files of the mask in the order the directory listing gives them.
std::vector<SoundFileEntry> ListSoundFiles(const char* mask);
// '*' and '?' wildcards, ASCII case ignored.
bool MatchesFileMask(const char* pattern, const char* name);
