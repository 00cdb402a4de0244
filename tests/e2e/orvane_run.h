#pragma once
// Runs the orvane program on the headless backend in a folder of its own and collects what it
// left behind: its exit code, its "debug.err", its event trace and its error output.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// A picture the program showed, as 0xRRGGBB.
struct Picture {
    std::string name;
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t Pixel(uint32_t x, uint32_t y) const { return x < width && y < height ? pixels[size_t(y) * width + x] : 0; }
};

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> log;   // lines of debug.err
    std::vector<std::string> trace; // "CODE VALUE" lines
    std::string errorOutput;
    // The last picture shown, as 0xRRGGBB.
    uint32_t shotWidth = 0, shotHeight = 0;
    std::vector<uint32_t> shot;
    // The input script's shots ("shot NAME" steps), in the order of their names.
    std::vector<Picture> pictures;
    // "Data\Prefs.ini" as the run left it (empty when there is none).
    std::string preferences;
    // The files under "Data/SaveGames" as the run left them: (path under the folder, contents).
    std::vector<std::pair<std::string, std::string>> saves;

    bool Logged(const std::string& text) const;
    // True when the lines appear in the trace in this order, one right after the other.
    bool TraceHas(const std::vector<std::string>& run) const;
    // True when the lines appear in the log in this order (others may lie between).
    bool LoggedInOrder(const std::vector<std::string>& lines, std::string* missing = nullptr) const;
    uint32_t Pixel(uint32_t x, uint32_t y) const { return shot.empty() ? 0 : shot[size_t(y) * shotWidth + x]; }
    // The steps and pictures the program reported.
    long Steps() const;
    long Pictures() const;
    // The shot of that name, or nullptr.
    const Picture* FindPicture(const std::string& name) const;
};

// Reads a binary PPM; false when it is none.
bool ReadPpm(const std::string& path, Picture* picture);

// Files to put into the program's folder before it starts: (path under the folder, contents).
using FolderFiles = std::vector<std::pair<std::string, std::string>>;

// Files of the built game folder: all of them, or those under the given paths (files or folders);
// a path that is missing gives nothing.
// Whether the data set was built with the forge's layouts; the whole-program tests skip without.
bool HaveData();
// A headless script's lines for a left click at (x, y) at `at` ms, the pointer moved there first.
std::string Click(int at, int x, int y);

FolderFiles GameFolderFiles(const std::vector<std::string>& paths = {});

// The galaxy tool's dump of a save the run left (its name as the load window lists it), read
// with the built game folder's rules; empty when the tool cannot run.
std::string DumpSave(const RunResult& run, const std::string& name);
// `files` with a save the galaxy tool made in a folder of the built game's "Data": `toolWords` are
// the tool's words before "--save" (the command, its options), the save is named `name` and the
// load window lists it as the newest. What the tool printed goes to `toolOutput`. Empty when the
// tool failed or saved nothing.
FolderFiles WithToolSave(FolderFiles files, const std::string& toolWords, const std::string& name,
                         std::string* toolOutput = nullptr);

// What a run of the galaxy tool left: its exit code, its output and its error output.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string errors;
};
// Runs the galaxy tool with the arguments, as the shell reads them (quote the paths).
ToolRun RunGalaxyTool(const std::string& arguments);

// Fails the test with the text when a sanitizer, or the Debug build's check of the galaxy lock,
// reported in a program the test started: what the test checks of the run may not show it (a
// report of ThreadSanitizer changes only the exit code, and the game logs an unlocked call of
// the galaxy with its stack and goes on).
void ExpectNoSanitizerReport(const std::string& errorOutput, const std::string& program);
// Fails the test on each fixed text (a caption, a title, a button's word from the string table) the
// program logged as cut at its box's edge: the layout's box is too small for it.
void ExpectNoCutFixedText(const std::vector<std::string>& log);
// Fails the test on each picture or movie the program logged as missing that the build's data set
// does not hold either: a screen names a file our tools never made, and shows an empty frame or
// its still in its place.
void ExpectNoMissingArt(const std::vector<std::string>& log);

// `environment` adds "NAME=value" entries (the program's test switches) to the run's environment.
RunResult RunOrvane(const std::string& script, int frames, const std::vector<std::string>& arguments = {},
                    const FolderFiles& files = {}, const std::vector<std::string>& environment = {});
// The same on the real backend, inside a virtual X display of its own (Xvfb); false when there is none.
bool HaveVirtualDisplay();
RunResult RunOrvaneOnVirtualDisplay(int frames);
// The same with files, driven by a shell script run inside the display: it starts the program
// ("$ORVANE_E2E_PROGRAM" &) and plays the player with xdotool, waiting for the program's log
// ("debug.err") between steps. The last picture is read back from the window.
RunResult RunOrvaneOnVirtualDisplay(const std::string& driver, int frames, const FolderFiles& files);
bool HaveXdotool();

} // namespace e2e
