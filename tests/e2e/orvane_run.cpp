/*
 * Starts the program in a temporary folder and turns what it leaves there into a RunResult that
 * tests can query. The public RunOrvane variants all lead to Run, which writes the input files,
 * builds a controlled environment, spawns the program, waits for it, and only then reads back
 * logs, pictures, preferences and saves. The saves have the same shape as input files, so one
 * run's output can feed the galaxy tool or another run. The Expect checks are called from inside
 * the runners, so a test gets them without asking, and they record failures without stopping the
 * collection.
 */
#include "orvane_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/temp_dir.h"
#include "virtual_server.h"

// POSIX leaves it to the program to declare this variable; Run copies the parent's environment
// from it.
extern char** environ;

namespace e2e {

namespace {

// A missing file gives an empty list, the same as an empty file. A check that something was not
// logged therefore also passes when the program never wrote a log, so tests need to check the exit
// code as well. A last line without a newline is kept.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

} // namespace

bool RunResult::Logged(const std::string& text) const {
    for (const std::string& line : log)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// Tries each start position and compares line by line, matching whole lines and not parts of them.
// With the trace A, A, B and the run A, B, the start at 0 fails on its second line and the start
// at 1 succeeds. An empty run counts as found.
bool RunResult::TraceHas(const std::vector<std::string>& run) const {
    if (run.empty())
        return true;
    // Written as a sum because the sizes are unsigned: trace.size() - run.size() would wrap to a
    // huge number when the trace is the shorter one.
    for (size_t i = 0; i + run.size() <= trace.size(); ++i) {
        size_t j = 0;
        while (j < run.size() && trace[i + j] == run[j])
            ++j;
        if (j == run.size())
            return true;
    }
    return false;
}

// One pass over the log with a cursor into the expected texts. A log line moves the cursor by one
// at most, so two expected texts that sit in the same log line need a second line to match the
// other. An empty list is true, and `missing` is written only on failure, with the first text that
// was not reached.
bool RunResult::LoggedInOrder(const std::vector<std::string>& lines, std::string* missing) const {
    size_t at = 0;
    for (const std::string& line : log)
        if (at < lines.size() && line.find(lines[at]) != std::string::npos)
            ++at;
    if (at < lines.size() && missing)
        *missing = lines[at];
    return at == lines.size();
}

namespace {

// Which: 0 the steps, 1 the pictures of the program's closing line; -1 when it is missing.
long ReportedCount(const std::string& output, int which) {
    // Only the first "orvane: " in the output is tried, and both numbers have to parse. "orvane:
    // 60 steps, 58 pictures" gives 60 for 0 and 58 for 1.
    const size_t at = output.find("orvane: ");
    unsigned long steps = 0, pictures = 0;
    if (at == std::string::npos ||
        std::sscanf(output.c_str() + at, "orvane: %lu steps, %lu pictures", &steps, &pictures) != 2)
        return -1;
    return static_cast<long>(which == 0 ? steps : pictures);
}

// When the picture is missing or unreadable the result keeps its zero size and empty shot, and
// RunResult::Pixel then answers 0.
void ReadScreenshot(const std::string& path, RunResult& result) {
    Picture picture;
    if (!ReadPpm(path, &picture))
        return;
    result.shotWidth = picture.width;
    result.shotHeight = picture.height;
    result.shot = std::move(picture.pixels);
}

} // namespace

// Reads the text header with stream extraction and the pixels as one block. `picture` is written
// only after everything has been read, so a failure leaves it as it was. The name is not touched;
// the caller sets it.
bool ReadPpm(const std::string& path, Picture* picture) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    uint32_t width = 0, height = 0;
    in >> magic >> width >> height >> maximum;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more could
    // swallow pixel bytes that happen to look like whitespace.
    in.get();
    // The size limit is checked before the buffer is allocated, so a broken header can ask for at
    // most 8192 * 8192 * 3 bytes, about 201 MB.
    if (magic != "P6" || !in || maximum != 255 || width == 0 || height == 0 || width > 8192 || height > 8192)
        return false;
    std::vector<unsigned char> bytes(size_t(width) * height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in)
        return false;
    picture->width = width;
    picture->height = height;
    picture->pixels.clear();
    picture->pixels.reserve(size_t(width) * height);
    // Three bytes become one 0xRRGGBB value: 0x12, 0x34, 0x56 give 0x123456.
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        picture->pixels.push_back((uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2]);
    return true;
}

const Picture* RunResult::FindPicture(const std::string& name) const {
    for (const Picture& picture : pictures)
        if (picture.name == name)
            return &picture;
    return nullptr;
}

long RunResult::Steps() const {
    return ReportedCount(errorOutput, 0);
}

long RunResult::Pictures() const {
    return ReportedCount(errorOutput, 1);
}

namespace {

// "ORVANE_E2E_SHIP_MOVER=1" (or 0) plays every run with the ship-mover thread on (or off): the
// option goes into the run's "Data/Prefs.ini", unless the test sets it there itself.
void WithShipMoverOption(testing_support::TempDir& dir, const FolderFiles& files, const std::string& mover) {
    const std::string option = "HyperthreadEnhancement=" + mover + "\n";
    std::string prefs = "[GameOptions]\n" + option;
    for (const auto& [path, contents] : files) {
        if (path != "Data/Prefs.ini")
            continue;
        // A test that sets the option itself keeps its value: returning here leaves the file Run
        // has already written.
        if (contents.find("HyperthreadEnhancement=") != std::string::npos)
            return;
        const size_t section = contents.find("[GameOptions]\n");
        // Without the section, the section and option are appended, after a newline if the last
        // line lacks one. With it, the option goes right behind the header, whose text is 14
        // characters long including its newline: "[GameOptions]\nA=1\n" gets the option line
        // between the two.
        prefs = section == std::string::npos
                    ? contents + (contents.empty() || contents.back() == '\n' ? "" : "\n") + prefs
                    : std::string(contents).insert(section + 14, option);
    }
    dir.Write("Data/Prefs.ini", prefs);
}

// Does the work for the headless and the real backend. `real` selects the backend, and a non-empty
// `driver` is a shell script that runs in place of the program, in which case `arguments` is not
// used. The results have to be read before returning, while the temporary folder's object still
// exists.
RunResult Run(const std::string& script, int frames, const std::vector<std::string>& arguments, bool real,
              const FolderFiles& files, const std::vector<std::string>& environment = {},
              const std::string& driver = "") {
    testing_support::TempDir dir;
    const std::string folder = dir.Path().string();
    dir.Write("input.txt", script);
    for (const auto& [path, contents] : files)
        dir.Write(path, contents);
    // Has to follow the loop above, or the test's own "Data/Prefs.ini" would be written over the
    // one with the option.
    if (const char* mover = std::getenv("ORVANE_E2E_SHIP_MOVER"))
        WithShipMoverOption(dir, files, mover);

    // On the real backend the program and its driver get an X server of their own.
    std::optional<VirtualServer> server;
    if (real) {
        // The server lives in an optional outside this block so that its display lasts until the
        // function returns, well after the child has been waited for.
        server.emplace();
        if (server->Display().empty()) {
            RunResult failed;
            failed.exitCode = -1;
            failed.errorOutput = "the virtual X server did not start";
            return failed;
        }
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // On the real backend the display and the leak check are this run's own (below).
        const bool replaced = entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("XAUTHORITY=", 0) == 0 ||
                              entry.rfind("ASAN_OPTIONS=", 0) == 0;
        // The parent's ORVANE_ variables are dropped so that settings in the developer's shell
        // cannot change a run. What the program should see of them is added again by name below. A
        // headless run keeps the inherited DISPLAY and ASAN_OPTIONS.
        if (entry.rfind("ORVANE_", 0) != 0 && !(real && replaced))
            env.push_back(entry);
    }
    env.push_back(real ? "ORVANE_BACKEND=sdl" : "ORVANE_BACKEND=headless");
    if (real) {
        env.push_back("DISPLAY=" + server->Display());
        // The system's X and D-Bus libraries keep memory to the end on purpose.
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        // The random numbers start where the headless clock starts them, so the run meets the
        // galaxy its steps were written for, not one a first contact greets with a message.
        env.push_back("ORVANE_RANDOM_SEED=10000");
    }
    env.push_back("ORVANE_INPUT_SCRIPT=" + folder + "/input.txt");
    env.push_back("ORVANE_FRAMES=" + std::to_string(frames));
    env.push_back("ORVANE_EVENT_TRACE=" + folder + "/trace.txt");
    env.push_back("ORVANE_SCREENSHOT=" + folder + "/shot.ppm");
    // The state of the empire a game opens with is left out unless the test asks for it: the
    // scripts of the other screens go straight from the start to the map.
    if (std::none_of(environment.begin(), environment.end(),
                     [](const std::string& e) { return e.rfind("ORVANE_OPENING_REPORT=", 0) == 0; }))
        env.push_back("ORVANE_OPENING_REPORT=0");
    // The lock check may be switched off for a run of the suite that measures what it costs.
    if (const char* check = std::getenv("ORVANE_GALAXY_LOCK_CHECK"))
        env.push_back(std::string("ORVANE_GALAXY_LOCK_CHECK=") + check);
    env.insert(env.end(), environment.begin(), environment.end());
    // These are bare pointers into the strings of `env`, so `env` must not grow or change between
    // here and the spawn. The null pointer marks the end of the array.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> args;
    if (!driver.empty()) {
        // The driver starts the program itself, as "$ORVANE_E2E_PROGRAM".
        env.push_back(std::string("ORVANE_E2E_PROGRAM=") + ORVANE_PROGRAM);
        // The push_back above may have moved the strings and left the collected pointers dangling,
        // so the array is built afresh.
        envp.clear();
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        args.insert(args.end(), {"/bin/sh", "-c", driver});
    } else {
        args.push_back(ORVANE_PROGRAM);
        args.insert(args.end(), arguments.begin(), arguments.end());
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errorPath = folder + "/stderr.txt";
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child changes into the folder before it is executed, so files it names relatively, such
    // as "debug.err", land there. For the same reason ORVANE_PROGRAM has to be an absolute path.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    RunResult result;
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a full path. If the spawn fails,
    // exitCode stays at its initial -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A death by signal is reported the way shells do it: signal 11 gives 139. With a driver
        // this is the shell's status, not directly the program's.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.log = ReadLines(folder + "/debug.err");
    result.trace = ReadLines(folder + "/trace.txt");
    std::ifstream errors(errorPath);
    std::ostringstream text;
    text << errors.rdbuf();
    result.errorOutput = text.str();
    // These checks add non-fatal failures to the running test, so the rest of the result is still
    // collected and returned.
    ExpectNoSanitizerReport(result.errorOutput, "orvane");
    ExpectNoCutFixedText(result.log);
    ExpectNoMissingArt(result.log);
    ReadScreenshot(folder + "/shot.ppm", result);
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".ppm" && entry.path().filename() != "shot.ppm")
            shots.push_back(entry.path());
    // Directory iteration has no fixed order. Sorting compares text, so "shot10" comes before
    // "shot2".
    std::sort(shots.begin(), shots.end());
    for (const fs::path& path : shots)
        if (Picture picture; ReadPpm(path.string(), &picture)) {
            // The stem is the name FindPicture looks for: "map.ppm" is found as "map".
            picture.name = path.stem().string();
            result.pictures.push_back(std::move(picture));
        }
    std::ifstream preferences(folder + "/Data/Prefs.ini");
    std::ostringstream prefsText;
    prefsText << preferences.rdbuf();
    result.preferences = prefsText.str();
    const fs::path saves = fs::path(folder) / "Data" / "SaveGames";
    if (fs::is_directory(saves, error))
        for (const auto& entry : fs::recursive_directory_iterator(saves, error))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                // The path is stored relative to the run's folder, as in FolderFiles, so DumpSave
                // can write the entries straight into another folder.
                result.saves.emplace_back(fs::relative(entry.path(), folder).string(), bytes.str());
            }
    return result;
}

// What a game played by hand in the build's folder leaves there: a test starts from the data set
// alone, so these never reach its copy.
bool IsPlayersLeftover(const std::filesystem::path& relative) {
    // The generic form has forward slashes on every platform. The slash at the end of the folder
    // prefix keeps a neighbour such as "Data/SaveGames2/x" from matching.
    const std::string path = relative.generic_string();
    return path == "Data/Prefs.ini" || path.rfind("Data/SaveGames/", 0) == 0 || path == "debug.err";
}

} // namespace

bool HaveData() {
    namespace fs = std::filesystem;
    return fs::exists(fs::path(ORVANE_GAME_DIR) / "Setup" / "Layouts.zkl") &&
           fs::exists(fs::path(ORVANE_GAME_DIR) / "Gfx" / "Layouts.zkl");
}

// The click follows 20 ms after the move: Click(300, 512, 454) gives "300 move 512 454" and "320
// click left 512 454".
std::string Click(int at, int x, int y) {
    const std::string where = std::to_string(x) + " " + std::to_string(y);
    return std::to_string(at) + " move " + where + "\n" + std::to_string(at + 20) + " click left " + where + "\n";
}

// Reads the files into memory as bytes, with paths relative to the game folder. The player's
// leftovers are skipped even when asked for by name. Overlapping paths, such as a folder and a
// file in it, list that file twice.
FolderFiles GameFolderFiles(const std::vector<std::string>& paths) {
    namespace fs = std::filesystem;
    const fs::path root = ORVANE_GAME_DIR;
    FolderFiles files;
    auto add = [&](const fs::path& file) {
        if (IsPlayersLeftover(fs::relative(file, root)))
            return;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files.emplace_back(fs::relative(file, root).string(), bytes.str());
    };
    std::vector<fs::path> starts;
    if (paths.empty())
        starts.push_back(root);
    for (const std::string& path : paths)
        starts.push_back(root / path);
    for (const fs::path& start : starts) {
        // The overloads with an error code report a missing path as false instead of throwing, so
        // it simply adds nothing.
        std::error_code error;
        if (fs::is_regular_file(start, error)) {
            add(start);
            continue;
        }
        if (!fs::is_directory(start, error))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(start, error))
            if (entry.is_regular_file())
                add(entry.path());
    }
    return files;
}

RunResult RunOrvane(const std::string& script, int frames, const std::vector<std::string>& arguments,
                    const FolderFiles& files, const std::vector<std::string>& environment) {
    return Run(script, frames, arguments, false, files, environment);
}

// Rebuilds a game folder from the built "Data" and the run's saves. GameFolderFiles leaves out
// hand-played saves, so the tool sees only those of the run. The name is put between single quotes
// for the shell: spaces are fine, but it must not contain a single quote itself.
std::string DumpSave(const RunResult& run, const std::string& name) {
    testing_support::TempDir dir;
    for (const auto& [path, contents] : GameFolderFiles({"Data"}))
        dir.Write(path, contents);
    for (const auto& [path, contents] : run.saves)
        dir.Write(path, contents);
    const ToolRun dump = RunGalaxyTool("load '" + name + "' --game '" + dir.Path().string() + "' --dump");
    return dump.out + dump.errors;
}

FolderFiles WithToolSave(FolderFiles files, const std::string& toolWords, const std::string& name,
                         std::string* toolOutput) {
    testing_support::TempDir dir;
    for (const auto& [path, contents] : GameFolderFiles({"Data"}))
        dir.Write(path, contents);
    const ToolRun tool = RunGalaxyTool(toolWords + " --save '" + name + "' --game '" + dir.Path().string() + "'");
    // Set before the success check, so a test can show what the tool said when the returned list
    // is empty.
    if (toolOutput)
        *toolOutput = tool.out + tool.errors;
    const std::filesystem::path folder = dir.Path() / "Data/SaveGames" / name;
    // A failure drops the files passed in as well, so an empty result cannot be mistaken for a
    // list that merely lacks the save.
    if (tool.exitCode != 0 || !std::filesystem::is_directory(folder))
        return {};
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = "Data/SaveGames/" + name + "/" + entry.path().filename().string();
        files.emplace_back(path, dir.Read(path));
    }
    files.emplace_back("Data/SaveGames/" + name + ".sav", name + "\nTime: 1-1-2300 0:0:0\n");
    return files;
}

// Standard output comes through the pipe and error output through a file, which keeps the two
// apart and needs only one stream drained while the tool runs. The redirection is appended to the
// end of the command, so `arguments` should be plain arguments to the tool. If the pipe cannot be
// opened, the exit code stays -1 and both texts are empty.
ToolRun RunGalaxyTool(const std::string& arguments) {
    testing_support::TempDir dir;
    const std::string errorPath = (dir / "stderr.txt").string();
    const std::string command = std::string("'") + ORVANE_GALAXY_TOOL + "' " + arguments + " 2>'" + errorPath + "'";
    ToolRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[65536];
    for (size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, read);
    // pclose waits for the command to end, so the error file is complete when it is read below.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(errorPath);
    std::ostringstream text;
    text << errors.rdbuf();
    run.errors = text.str();
    ExpectNoSanitizerReport(run.errors, "galaxy");
    return run;
}

// Searches for the texts in table order and stops at the first one found, so an output with
// several reports gives one failure that carries the whole output.
void ExpectNoSanitizerReport(const std::string& errorOutput, const std::string& program) {
    static const struct {
        const char* text;
        const char* reporter;
    } kReports[] = {
        {"WARNING: ThreadSanitizer", "a sanitizer"},
        {"ERROR: AddressSanitizer", "a sanitizer"},
        {"ERROR: LeakSanitizer", "a sanitizer"},
        {": runtime error: ", "a sanitizer"},
        {"Galaxy lock not held: ", "the galaxy lock check"},
    };
    for (const auto& report : kReports)
        if (errorOutput.find(report.text) != std::string::npos) {
            ADD_FAILURE() << report.reporter << " reported in " << program << ":\n" << errorOutput;
            return;
        }
}

void ExpectNoCutFixedText(const std::vector<std::string>& log) {
    std::string cut;
    for (const std::string& line : log)
        if (line.find("Text cut: fixed text of ") != std::string::npos)
            cut += line + "\n";
    // The lines are gathered first, so a run with many cut texts gives one failure that lists them
    // all.
    if (!cut.empty())
        ADD_FAILURE() << "fixed texts do not fit their boxes:\n" << cut;
}

void ExpectNoMissingArt(const std::vector<std::string>& log) {
    // A run holds only the files its test gives it: what counts is whether the build's data set
    // holds the name, found as the game finds it (any case, either slash).
    static const char* const kMarks[] = {"Missing picture: ", "Missing movie: "};
    const platform::Files dataSet(ORVANE_GAME_DIR);
    std::string missing;
    for (const std::string& line : log)
        for (const char* mark : kMarks) {
            const size_t at = line.find(mark);
            // Everything after the mark to the end of the line is taken as the name: "Missing
            // picture: Gfx/a.pcx" looks up "Gfx/a.pcx". A file the data set does hold was merely
            // not given to this run and is no failure.
            if (at != std::string::npos && !dataSet.Exists(line.substr(at + std::strlen(mark))))
                missing += line + "\n";
        }
    if (!missing.empty())
        ADD_FAILURE() << "the screens ask for pictures or movies the data set does not hold:\n" << missing;
}

bool HaveVirtualDisplay() {
    return VirtualServer::Installed();
}

bool HaveXdotool() {
    // Checks this one path for an executable file; a copy elsewhere on PATH does not count.
    return access("/usr/bin/xdotool", X_OK) == 0;
}

RunResult RunOrvaneOnVirtualDisplay(int frames) {
    return Run("", frames, {}, true, {});
}

// The input script stays empty because the driver supplies the input. The frame limit still
// reaches the program through the environment the driver's shell passes on.
RunResult RunOrvaneOnVirtualDisplay(const std::string& driver, int frames, const FolderFiles& files) {
    return Run("", frames, {}, true, files, {}, driver);
}

} // namespace e2e
