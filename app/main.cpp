// The orvane program: chooses the backend (ORVANE_BACKEND=sdl, the default, or headless) and
// hands the command line to the shell.
//
// For whole-program tests on the headless backend:
//   ORVANE_INPUT_SCRIPT=file  timed input events (see platform/headless/headless_shell.h); its
//                             "wait TEXT" steps hold the script until a line of "debug.err" after
//                             the previous wait's holds TEXT, and "shot NAME" writes the picture
//                             shown as NAME.ppm; standard error gets "orvane: the script saw
//                             "TEXT" at T ms." for each wait that ended
//   ORVANE_FRAMES=n           request the quit after n idle steps of the game
//   ORVANE_EVENT_TRACE=file   one line "CODE VALUE" (hex) per engine event given to the root window
//   ORVANE_SCREENSHOT=file    the last picture shown, as a binary PPM, written at the end
//   ORVANE_QUEUE_TALKS=c:m,.. as soon as a game is on, computer player c waits to talk with the
//                             player in talk mode m, as its diplomacy would ask (headless only)
//   ORVANE_COUNCIL_DUE=1      as soon as a game is on, the player has met computer player 1 and
//                             the United Planets council is due to meet (headless only)
//   ORVANE_SHOW_WINDOW=name   once the game screen shows, the named window is put up over it
//                             (on either backend, to try its keys in a real window too;
//                             show_window_switch.h)
//   ORVANE_OPENING_REPORT=0   a new or loaded game opens without the state of the empire
//   ORVANE_RANDOM_SEED=n      the game's random numbers start from n in place of the clock
//   ORVANE_TURN_WINDOWS_DUE=1 the first turn the player ends brings a queued message, a story,
//                             the research news, an election and the month's news (headless only)
// With ORVANE_FRAMES the program ends by writing "orvane: S steps, P pictures" to standard error:
// the frames the game stepped and the pictures it drew.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/empire_screens.h"
#include "app/show_window_switch.h"
#include "app/turn_windows_due.h"
#include "engine/core/debug_log.h"
#include "engine/shell/shell.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/pending_talks.h"
#include "game/screens/events/end_game_screen.h"
#include "game/screens/events/event_screens.h"
#include "game/screens/events/invasion_screen.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/setup/setup_screens.h"
#include "game/screens/trade/trade_screens.h"
#include "game/screens/widgets/widget_gallery.h"
#include "game/shell/game_shell.h"
#include "game/shell/ui_layer.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_shell.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_shell.h"

namespace {

std::FILE* g_trace = nullptr;
long g_frameLimit = 0;
long g_frames = 0;
void (*g_gameIdle)() = nullptr;

void TraceEvent(uint32_t message, uint32_t value) {
    std::fprintf(g_trace, "%04X %08X\n", message >> 16, value);
    std::fflush(g_trace);
}

void LimitedIdle() {
    if (g_gameIdle)
        g_gameIdle();
    if (++g_frames == g_frameLimit)
        RequestShellQuit();
}

std::string g_queuedTalks;
void (*g_idleBeforeTalks)() = nullptr;

// The talks of ORVANE_QUEUE_TALKS, posted once the game is on ("civ:mode" pairs; a pair that does
// not parse is skipped).
void QueueTalksIdle() {
    if (g_idleBeforeTalks)
        g_idleBeforeTalks();
    if (g_queuedTalks.empty() || !IsGameInProgress())
        return;
    for (const char* at = g_queuedTalks.c_str(); *at;) {
        char* end = nullptr;
        const long civilization = std::strtol(at, &end, 10);
        if (end != at && *end == ':') {
            const char* modeAt = end + 1;
            const long mode = std::strtol(modeAt, &end, 10);
            if (end != modeAt)
                PostPendingTalk(static_cast<int32_t>(civilization), static_cast<int32_t>(mode));
        }
        at = std::strchr(end ? end : at, ',');
        if (!at)
            break;
        ++at;
    }
    g_queuedTalks.clear();
}

bool g_councilDue = false;
void (*g_idleBeforeCouncil)() = nullptr;

// ORVANE_COUNCIL_DUE: the meeting is marked due once the game is on, with empire 1 met, so the
// between-turns sequence that starts the player's turn holds it.
void CouncilDueIdle() {
    if (g_idleBeforeCouncil)
        g_idleBeforeCouncil();
    classGalaxy* galaxy = QueryGalaxy();
    if (!g_councilDue || !IsGameInProgress() || !galaxy)
        return;
    g_councilDue = false;
    GalaxyLock hold(*galaxy);
    classCivilization* player = galaxy->FindCivilization(0);
    classCivilization* other = galaxy->FindCivilization(1);
    if (player && other && player->QueryRelation(1) == 0) {
        player->SetRelation(1, 3);
        other->SetRelation(0, 3);
    }
    galaxy->SetUPVoteDue(1);
}

// The headless display keeps its last picture; a window is read back from the renderer.
void WriteScreenshot(platform::Display* display, const char* path) {
    std::vector<uint32_t> frame;
    uint32_t width = 0, height = 0;
    if (const auto* headless = dynamic_cast<const platform::HeadlessDisplay*>(display)) {
        frame = headless->QueryFrame();
        width = headless->QueryFrameWidth();
        height = headless->QueryFrameHeight();
    } else if (auto* window = dynamic_cast<platform::SdlDisplay*>(display)) {
        int w = 0, h = 0;
        if (window->ReadBack(&frame, &w, &h)) {
            width = static_cast<uint32_t>(w);
            height = static_cast<uint32_t>(h);
        }
    }
    if (frame.empty() || size_t(width) * height != frame.size())
        return;
    std::FILE* out = std::fopen(path, "wb");
    if (!out)
        return;
    std::fprintf(out, "P6\n%u %u\n255\n", width, height);
    for (const uint32_t pixel : frame) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, sizeof rgb, out);
    }
    std::fclose(out);
}

// The log as the program writes it, for the input script's waits: each wait reads on from the end
// of the line that ended the wait before.
class LogWatch {
public:
    bool Seen(const std::string& text) {
        ReadMore();
        const size_t from = searched_ >= text.size() ? searched_ - text.size() + 1 : 0;
        const size_t at = unread_.find(text, from);
        if (at == std::string::npos) {
            searched_ = unread_.size();
            return false;
        }
        const size_t end = unread_.find('\n', at);
        unread_.erase(0, end == std::string::npos ? unread_.size() : end + 1);
        searched_ = 0;
        return true;
    }

private:
    void ReadMore() {
        std::FILE* in = std::fopen(QueryDebugLogPath(), "rb");
        if (!in)
            return;
        if (std::fseek(in, offset_, SEEK_SET) == 0) {
            char buffer[4096];
            size_t read = 0;
            while ((read = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
                unread_.append(buffer, read);
                offset_ += static_cast<long>(read);
            }
        }
        std::fclose(in);
    }

    long offset_ = 0;
    std::string unread_;
    size_t searched_ = 0;
};

LogWatch g_logWatch;
platform::Display* g_display = nullptr;

bool ScriptSaw(const std::string& text) {
    if (!g_logWatch.Seen(text))
        return false;
    std::fprintf(stderr, "orvane: the script saw \"%s\" at %u ms.\n", text.c_str(),
                 platform::CurrentClock().QueryTickCount());
    return true;
}

// A shot goes into the program's folder under a plain name.
void ScriptShot(const std::string& name) {
    if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
        std::fprintf(stderr, "orvane: the shot name \"%s\" is refused.\n", name.c_str());
        return;
    }
    WriteScreenshot(g_display, (name + ".ppm").c_str());
}

std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    // The gallery's page of the game's own widgets.
    RegisterGameWidgetGallery();
    // The screens of a new game.
    RegisterGameSetupScreens();
    const char* backend = std::getenv("ORVANE_BACKEND");
    const std::string backendName = backend && *backend ? backend : "sdl";

    std::unique_ptr<platform::VirtualClock> clock;
    std::unique_ptr<platform::Shell> shell;
    if (backendName == "headless") {
        clock = std::make_unique<platform::VirtualClock>();
        platform::SetClock(clock.get());
        auto headless = std::make_unique<platform::HeadlessShell>(clock.get());
        headless->SetStepHooks({ScriptSaw, ScriptShot});
        if (const char* script = std::getenv("ORVANE_INPUT_SCRIPT"); script && *script) {
            std::string error;
            if (!headless->LoadScriptFile(script, &error)) {
                std::fprintf(stderr, "orvane: %s\n", error.c_str());
                return 2;
            }
        }
        if (const char* follow = std::getenv("ORVANE_INPUT_FOLLOW"); follow && *follow)
            headless->FollowScriptFile(follow);
        shell = std::move(headless);
    } else if (backendName == "sdl") {
        auto sdl = std::make_unique<platform::SdlShell>();
        if (!sdl->IsReady()) {
            std::fprintf(stderr, "orvane: no display: %s\n", sdl->QueryError().c_str());
            return 1;
        }
        shell = std::move(sdl);
        platform::InstallSdlMedia();
    } else {
        std::fprintf(stderr, "orvane: unknown ORVANE_BACKEND '%s' (sdl or headless)\n", backendName.c_str());
        return 2;
    }
    platform::SetShell(shell.get());
    platform::InstallSdlDisplay();
    std::unique_ptr<platform::Display> display = platform::CreateDisplay(backendName.c_str());
    if (!display) {
        std::fprintf(stderr, "orvane: the %s display is not available in this build\n", backendName.c_str());
        return 1;
    }
    SetShellDisplay(display.get());
    g_display = display.get();

    InstallGameShellHooks();
    InstallEventScreens();
    InstallTradeScreens();
    InstallEmpireScreens();
    InstallGameScreen();
    InstallEndGameScreen();
    InstallInvasionScreen();
    ShellGameHooks hooks = QueryShellGameHooks();
    if (const char* frames = std::getenv("ORVANE_FRAMES"); frames && *frames) {
        g_frameLimit = std::strtol(frames, nullptr, 10);
        if (g_frameLimit > 0) {
            g_gameIdle = hooks.idle;
            hooks.idle = LimitedIdle;
        }
    }
    if (const char* talks = std::getenv("ORVANE_QUEUE_TALKS"); talks && *talks && backendName == "headless") {
        g_queuedTalks = talks;
        g_idleBeforeTalks = hooks.idle;
        hooks.idle = QueueTalksIdle;
    }
    if (const char* due = std::getenv("ORVANE_COUNCIL_DUE"); due && *due == '1' && backendName == "headless") {
        g_councilDue = true;
        g_idleBeforeCouncil = hooks.idle;
        hooks.idle = CouncilDueIdle;
    }
    if (const char* window = std::getenv("ORVANE_SHOW_WINDOW"); window && *window)
        InstallShowWindowSwitch(window, hooks);
    if (const char* report = std::getenv("ORVANE_OPENING_REPORT"); report && *report == '0')
        SetOpeningReportShown(false);
    if (const char* due = std::getenv("ORVANE_TURN_WINDOWS_DUE"); due && *due == '1' && backendName == "headless") {
        InstallTurnWindowsDue(hooks.idle);
        hooks.idle = TurnWindowsDueIdle;
    }
    SetShellGameHooks(hooks);
    if (const char* trace = std::getenv("ORVANE_EVENT_TRACE"); trace && *trace) {
        g_trace = std::fopen(trace, "w");
        if (!g_trace) {
            std::fprintf(stderr, "orvane: cannot write the event trace %s\n", trace);
            return 2;
        }
        SetShellEventObserver(TraceEvent);
    }

    const std::string commandLine = JoinArguments(argc, argv);
    const int result = WinMain(commandLine.c_str(), 1);
    if (g_frameLimit > 0)
        std::fprintf(stderr, "orvane: %u steps, %u pictures\n", QueryGameFrameCount(), QueryGameDrawCount());
    if (const auto* headless = dynamic_cast<const platform::HeadlessShell*>(shell.get()))
        if (const std::string* waiting = headless->QueryWaitingFor())
            std::fprintf(stderr, "orvane: the script still waits for \"%s\".\n", waiting->c_str());
    if (const char* shot = std::getenv("ORVANE_SCREENSHOT"); shot && *shot)
        WriteScreenshot(display.get(), shot);

    SetShellEventObserver(nullptr);
    SetShellDisplay(nullptr);
    g_display = nullptr;
    if (g_trace)
        std::fclose(g_trace);
    platform::SetShell(nullptr);
    platform::SetClock(nullptr);
    return result;
}
