#include "new_player.h"

#include <chrono>
#include <functional>
#include <set>
#include <thread>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The opening menu, the setup screens' Done and Start, the options menu's Save and Main Menu, the
// load window's first row and its Load button.
constexpr int kMenuX = 512, kNewGameY = 350, kLoadY = 454, kQuitY = 558;
constexpr int kSetupDoneX = 894, kSetupDoneY = 727;
constexpr int kOptionsY = 727, kOptionsSaveX = 24 + 142 + 65, kOptionsMainMenuX = 24 + 5 * 142 + 65;
constexpr int kFirstRowX = 400, kFirstRowY = 158, kLoadButtonX = 312, kLoadButtonY = 630;
// The star-system window's five planet tiles (one under the other), the planet screen's first
// improvement, the research list's fifth topic.
constexpr int kTileX = 890, kFirstTileY = 155, kTileStep = 50;
constexpr int kFirstImprovementX = 370, kFirstImprovementY = 377;
constexpr int kFifthTopicX = 50, kFifthTopicY = 394;
constexpr int kPlanetDoneX = 688, kPlanetDoneY = 569;
// The buttons of the windows between turns that a click closes, should no key: the random-event
// window's and the yearly report's Done, the research news's, the research window's, the news
// screen's, the planet screen's and the message dialog's.
constexpr std::pair<int, int> kDoneButtons[] = {{857, 660}, {877, 660}, {820, 684}, {669, 571},
                                                {900, 720}, {688, 569}, {642, 468}};

constexpr const char* kFrontMark = "Front window: ";
constexpr const char* kNoneInFront = "none, the game screen takes the keys";
constexpr const char* kDateMark = "Game screen: the date is ";

bool Holds(const std::string& line, const std::string& text) {
    return line.find(text) != std::string::npos;
}

// The ship a line says is selected ("Game screen: X is selected.", or Tab's "Game screen: Find
// shows X at (x, y)."), or "".
std::string SelectedShip(const std::string& line) {
    const std::string screen = "Game screen: ", find = "Game screen: Find shows ";
    if (const size_t at = line.find(find); at != std::string::npos) {
        const size_t end = line.rfind(" at (");
        return end != std::string::npos && end > at + find.size() ? line.substr(at + find.size(), end - at - find.size())
                                                                   : "";
    }
    if (const size_t at = line.find(screen), end = line.find(" is selected."); at != std::string::npos &&
                                                                                end != std::string::npos && end > at)
        return line.substr(at + screen.size(), end - at - screen.size());
    return "";
}

class Player {
public:
    Player(LiveGame& game, const NewPlayerPlan& plan, NewPlayerGame& result)
        : game_(game), plan_(plan), result_(result) {}

    void Play() {
        if (!StartTheGame())
            return;
        while (result_.failure.empty() && result_.turnsPlayed < plan_.turns) {
            PlayTheTurn();
            if (!result_.failure.empty())
                return;
            if (result_.turnsPlayed == plan_.saveTurn)
                SaveAndLoad();
        }
        if (result_.failure.empty())
            SaveAndQuit();
    }

private:
    // Reads what the game logged since the last look.
    void Look() {
        for (const std::string& line : game_.NewLines()) {
            if (const size_t at = line.find(kFrontMark); at != std::string::npos) {
                std::string front = line.substr(at + std::string(kFrontMark).size());
                if (!front.empty() && front.back() == '.')
                    front.pop_back();
                front_ = front == kNoneInFront ? "" : front;
            }
            if (const size_t at = line.find(kDateMark); at != std::string::npos) {
                date_ = line.substr(at + std::string(kDateMark).size());
                ++dates_;
            }
            if (Holds(line, "Question: "))
                question_ = line;
            else if (Holds(line, "Message: "))
                question_.clear();
            if (const size_t at = line.find("Game screen: the "); at != std::string::npos && Holds(line, " screen shows.")) {
                screen_ = line.substr(at + 17, line.find(" screen shows.") - at - 17);
            }
            if (const std::string ship = SelectedShip(line); !ship.empty()) {
                selected_ = ship;
                ++selections_;
                if (firstSelected_.empty())
                    firstSelected_ = selected_;
            }
            if (Holds(line, "Research news: shown"))
                topicIdle_ = true;
            seen_.push_back(line);
        }
    }

    // Waits until `done` holds, looking at the log; false after `seconds` or when the game ended.
    bool Await(const std::function<bool()>& done, double seconds) {
        const auto until = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        for (;;) {
            Look();
            if (done())
                return true;
            if (Clock::now() > until || !game_.Alive())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    }
    // Waits for a line holding the text, logged from now on.
    bool AwaitLine(const std::string& text, double seconds) {
        const size_t from = seen_.size();
        return Await(
            [&] {
                for (size_t i = from; i < seen_.size(); ++i)
                    if (Holds(seen_[i], text))
                        return true;
                return false;
            },
            seconds);
    }
    // A line holding the text logged since `from`.
    bool LoggedSince(size_t from, const std::string& text) const {
        for (size_t i = from; i < seen_.size(); ++i)
            if (Holds(seen_[i], text))
                return true;
        return false;
    }
    // Lets the game catch up with what was sent.
    void Settle(double seconds = 0.4) { Await([] { return false; }, seconds); }

    void Fail(const std::string& why) {
        if (!result_.failure.empty())
            return;
        Look();
        const std::string shot = plan_.shotFolder + "/" + plan_.name + "_stuck.png";
        game_.Shot(shot);
        result_.failure = why + " (turn " + std::to_string(result_.turnsPlayed) + ", " + date_ + ", in front: " +
                          (front_.empty() ? "none" : front_) + "; see " + shot + ")\nThe log's last lines:\n";
        const size_t first = seen_.size() > 40 ? seen_.size() - 40 : 0;
        for (size_t i = first; i < seen_.size(); ++i)
            result_.failure += seen_[i] + "\n";
    }

    void Key(const std::string& name) {
        game_.Key(name);
        if (!front_.empty())
            result_.answers.push_back(front_ + ": " + name);
    }

    // The opening menu's New Game, the player setup's and the race setup's own choices.
    bool StartTheGame() {
        if (!AwaitLine("Opening menu: shown.", 120)) {
            Fail("the opening menu did not come");
            return false;
        }
        Settle(0.6);
        game_.Click(kMenuX, kNewGameY);
        Settle(0.8);
        game_.Click(kSetupDoneX, kSetupDoneY);
        // Start; pressed again while the loader is not done.
        if (!Await(
                [&] {
                    if (LoggedSince(0, "The game screen shows the game."))
                        return true;
                    game_.Click(kSetupDoneX, kSetupDoneY);
                    std::this_thread::sleep_for(std::chrono::milliseconds(800));
                    return false;
                },
                120)) {
            Fail("the new game did not start");
            return false;
        }
        Await([&] { return dates_ > 0; }, 30);
        return AnswerWindows();
    }

    // Answers every window in front until the game screen has the keys again; false on a window
    // nothing closes or a key that fell through.
    bool AnswerWindows() {
        for (int windows = 0; windows < 200; ++windows) {
            Settle(0.15);
            if (front_.empty())
                return true;
            if (!AnswerTheWindowInFront())
                return false;
        }
        Fail("windows kept coming");
        return false;
    }

    // Whether the window that stood in front has gone or given way (the next message of a queue).
    bool Answered(const std::string& window, size_t from) {
        return front_ != window || LoggedSince(from, "Message dialog: closed with") ||
               LoggedSince(from, "Random-event window: ") || LoggedSince(from, "Research news: shown");
    }

    bool AnswerTheWindowInFront() {
        const std::string window = front_;
        std::vector<std::string> keys;
        if (window == "message dialog") {
            // A question is answered with Y (N to a war or a colony's end), a notice with Return.
            if (!question_.empty())
                keys = {Holds(question_, "war") || Holds(question_, "destroy") ? "n" : "y", "escape"};
            else
                keys = {"enter", "escape"};
        } else if (window == "UnitedPlanetsWin") {
            // The council waits for a vote: the first answer's letter, Return to submit it, and
            // Return again (or Escape) once the verdict stands.
            keys = {"escape", "enter", "a", "enter", "enter"};
        } else {
            keys = {"escape", "enter"};
        }
        for (const std::string& key : keys) {
            const size_t from = seen_.size();
            Key(key);
            if (Await([&] { return Answered(window, from); }, plan_.answerSeconds)) {
                return NothingFellThrough(window, key, from);
            }
        }
        for (const auto& [x, y] : kDoneButtons) {
            const size_t from = seen_.size();
            game_.Click(x, y);
            result_.answers.push_back(window + ": click " + std::to_string(x) + "," + std::to_string(y));
            if (Await([&] { return Answered(window, from); }, 2))
                return NothingFellThrough(window, "a click", from);
        }
        Fail("no key or click closes the window \"" + window + "\"");
        return false;
    }

    // The key given to a window reached the game screen under it when the screen did what the key
    // does there: the options menu opened (Escape) or a turn was asked for (Return).
    bool NothingFellThrough(const std::string& window, const std::string& key, size_t from) {
        Settle(0.2);
        if (window != "OptionsMainMenu" && key == "escape" && LoggedSince(from, "Front window: OptionsMainMenu.")) {
            Fail("Escape on \"" + window + "\" reached the game screen: the options menu opened");
            return false;
        }
        if (key == "enter" && LoggedSince(from, "Turn button: the next turn is requested.")) {
            Fail("Return on \"" + window + "\" reached the game screen: a turn was asked for");
            return false;
        }
        return true;
    }

    // A screen key (F1 to F9) and the line that says its screen shows.
    bool OpenScreen(const std::string& key, const std::string& screen) {
        // A window that came up meanwhile (a ship's find reported as it flies) takes the key
        // first: it is answered, and the key pressed again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!AnswerWindows())
                return false;
            if (screen_ == screen)
                return true;
            const size_t from = seen_.size();
            game_.Key(key);
            if (Await([&] { return LoggedSince(from, "Game screen: the " + screen + " screen shows."); },
                      plan_.answerSeconds))
                return AnswerWindows();
            if (front_.empty())
                break;
        }
        Fail(key + " did not open the " + screen + " screen");
        return false;
    }

    void ChooseATopic() {
        if (!OpenScreen("f6", "research"))
            return;
        game_.Click(kFifthTopicX, kFifthTopicY);
        Settle();
        topicIdle_ = false;
        OpenScreen("f1", "map");
    }

    // The research screen the research news opened: a topic is chosen there, and the map again.
    void LeaveTheResearchScreen() {
        game_.Click(kFifthTopicX, kFifthTopicY);
        Settle();
        topicIdle_ = false;
        OpenScreen("f1", "map");
    }

    // The planet screen of the news walk takes neither Escape nor Return (Return asks for the
    // turn, which waits for the walk): its Done, pressed for each news planet, leads back to the map.
    bool LeaveTheTurnsScreen() {
        if (screen_ == "research") {
            LeaveTheResearchScreen();
            return result_.failure.empty();
        }
        if (screen_ == "planet") {
            for (int press = 0; press < 20 && screen_ == "planet" && result_.failure.empty(); ++press) {
                game_.Click(kPlanetDoneX, kPlanetDoneY);
                result_.answers.push_back("planet screen: click Done");
                Settle(0.5);
                if (!AnswerWindows())
                    return false;
            }
            if (screen_ == "planet")
                Fail("the planet screen's Done does not lead back to the map");
            return result_.failure.empty();
        }
        return OpenScreen("f1", "map");
    }

    void GiveTheColonyAProject() {
        if (!OpenScreen("f7", "planet"))
            return;
        game_.Click(kFirstImprovementX, kFirstImprovementY);
        Settle();
        OpenScreen("f1", "map");
    }

    // The hub pages, once a year.
    void LookAtTheHubs() {
        for (const auto& [key, screen] : {std::pair{"f4", "domestic"}, {"f5", "foreign"}}) {
            if (!OpenScreen(key, screen))
                return;
            Settle(0.3);
        }
        ChooseATopic();
        if (result_.failure.empty())
            GiveTheColonyAProject();
    }

    // The colony ship the game selects at the start stands up and left of the home star: steered
    // onto it, it waits in orbit for a planet, and the first free tile founds the colony.
    void FoundAColony() {
        // Tab until the colony ship the game selected at the start is selected again: the steering
        // keys follow the ship Tab selects.
        for (int tab = 0; tab < 4 && !firstSelected_.empty(); ++tab) {
            const int before = selections_;
            game_.Key("tab");
            if (Await([&] { return selections_ > before; }, 1.5) && selected_ == firstSelected_)
                break;
        }
        const size_t from = seen_.size();
        game_.Key("pagedown");
        // Another ship took the key: the next one.
        for (int tab = 0; tab < 3 && !AwaitLine("Star system: a colony ship waits at", 3); ++tab) {
            game_.Key("tab");
            Settle(0.5);
            game_.Key("pagedown");
        }
        if (!LoggedSince(from, "Star system: a colony ship waits at"))
            return;
        // The home planet's tile would take the colonists into the home colony: the tiles after
        // the first (the home world) are tried first.
        for (int tile : {1, 2, 3, 4}) {
            if (LoggedSince(from, "Star system: a colony is founded on") || !LoggedSince(from, "a colony ship waits at"))
                break;
            game_.Click(kTileX, kFirstTileY + tile * kTileStep);
            Settle(0.8);
        }
        if (!LoggedSince(from, "Star system: a colony is founded on"))
            Fail("the colony ship in orbit founded no colony on any tile");
        AnswerWindows();
        OpenScreen("f1", "map");
    }

    // Tab finds each ship with moves; a new one is sent off surveying on its own (A).
    void SendTheShipsOff() {
        for (int ship = 0; ship < 6 && result_.failure.empty(); ++ship) {
            const int before = selections_;
            game_.Key("tab");
            if (!Await([&] { return selections_ > before; }, 1))
                return;
            if (!sent_.insert(selected_).second) {
                if (!plan_.steerIdleShips)
                    return;
                // Found again with its moves: it has nothing left to survey near by, so it is
                // steered on into the dark, a way the turn's number picks.
                static const char* const kWays[] = {"up", "pageup", "right", "pagedown", "down", "end", "left", "home"};
                const char* way = kWays[(result_.turnsPlayed / 6) % 8];
                for (int step = 0; step < 3; ++step)
                    game_.Key(way);
                AnswerWindows();
                return;
            }
            game_.Key("a");
            if (!AnswerWindows())
                return;
        }
    }

    void YearlyShot() {
        const std::string path =
            plan_.shotFolder + "/" + plan_.name + "_year_" + std::to_string(result_.turnsPlayed / 12 + 1) + ".png";
        if (game_.Shot(path))
            result_.shots.push_back(path);
    }

    void PlayTheTurn() {
        if (!AnswerWindows())
            return;
        if (screen_ != "map" && !LeaveTheTurnsScreen())
            return;
        if (result_.turnsPlayed == 0)
            FoundAColony();
        if (result_.turnsPlayed % 12 == 0 && result_.failure.empty()) {
            YearlyShot();
            LookAtTheHubs();
        } else if (topicIdle_ && result_.failure.empty()) {
            ChooseATopic();
        }
        if (result_.failure.empty())
            SendTheShipsOff();
        if (!result_.failure.empty() || !AnswerWindows())
            return;
        EndTheTurn();
    }

    // Enter ends the turn; the windows between the turns are answered as they come, until the
    // game screen shows the next month. Enter is pressed again while no turn was asked for (a
    // window came just before it).
    void EndTheTurn() {
        const int datesBefore = dates_;
        const std::string dateBefore = date_;
        const auto until = Clock::now() + std::chrono::seconds(plan_.turnSeconds);
        size_t from = seen_.size();
        game_.Key("enter");
        auto nextPress = Clock::now() + std::chrono::seconds(3);
        while (result_.failure.empty()) {
            Settle(0.1);
            if (dates_ > datesBefore && date_ != dateBefore && front_.empty())
                break;
            if (!front_.empty()) {
                if (!AnswerWindows())
                    return;
                continue;
            }
            if (screen_ != "map") {
                // A screen the turn's windows opened (the research screen after the research
                // news, the planet screen walking the month's news) is left as a person does.
                if (!LeaveTheTurnsScreen())
                    return;
                continue;
            }
            if (Clock::now() > until || !game_.Alive()) {
                Fail(game_.Alive() ? "the turn did not come back within " + std::to_string(plan_.turnSeconds) + " s"
                                   : "the game ended during the turn");
                return;
            }
            if (Clock::now() > nextPress && !LoggedSince(from, "Turn button: the next turn is requested.")) {
                from = seen_.size();
                game_.Key("enter");
                nextPress = Clock::now() + std::chrono::seconds(3);
            }
        }
        ++result_.turnsPlayed;
    }

    // The options menu's Save, the name typed and Return.
    bool Save(const std::string& name) {
        Key("escape");
        if (!Await([&] { return front_ == "OptionsMainMenu"; }, plan_.answerSeconds)) {
            Fail("Escape on the game screen did not open the options menu");
            return false;
        }
        game_.Click(kOptionsSaveX, kOptionsY);
        Settle(0.6);
        game_.Key("end");
        for (int i = 0; i < 16; ++i)
            game_.Key("backspace");
        game_.Type(name);
        Settle(0.3);
        const size_t from = seen_.size();
        game_.Key("enter");
        if (!Await([&] { return LoggedSince(from, "Save window: saved \"" + name + "\"."); }, 60)) {
            Fail("the game was not saved as " + name);
            return false;
        }
        return true;
    }

    bool ToTheOpeningMenu() {
        Settle(0.5);
        const size_t from = seen_.size();
        game_.Click(kOptionsMainMenuX, kOptionsY);
        if (!Await([&] { return LoggedSince(from, "Opening menu: shown."); }, 60)) {
            Fail("the options menu's Main Menu did not lead to the opening menu");
            return false;
        }
        Settle(0.5);
        return true;
    }

    void SaveAndLoad() {
        if (!Save("Mine") || !ToTheOpeningMenu())
            return;
        game_.Click(kMenuX, kLoadY);
        Settle(0.6);
        game_.Click(kFirstRowX, kFirstRowY);
        Settle(0.3);
        const size_t from = seen_.size();
        const int datesBefore = dates_;
        game_.Click(kLoadButtonX, kLoadButtonY);
        if (!Await([&] { return LoggedSince(from, "Loaded the save \"Mine\"") && dates_ > datesBefore; }, 120)) {
            Fail("the save \"Mine\" was not loaded");
            return;
        }
        AnswerWindows();
    }

    void SaveAndQuit() {
        YearlyShot();
        if (!AnswerWindows() || !Save("End") || !ToTheOpeningMenu())
            return;
        game_.Click(kMenuX, kQuitY);
        if (!AwaitLine("Main Shell terminating normally", 60))
            Fail("the opening menu's Quit did not end the game");
    }

    LiveGame& game_;
    const NewPlayerPlan& plan_;
    NewPlayerGame& result_;
    std::vector<std::string> seen_;
    std::string front_, date_, question_, screen_, selected_, firstSelected_;
    int dates_ = 0, selections_ = 0;
    bool topicIdle_ = false;
    std::set<std::string> sent_;
};

} // namespace

NewPlayerGame PlayAsANewPlayer(LiveGame& game, const NewPlayerPlan& plan) {
    NewPlayerGame result;
    Player(game, plan, result).Play();
    return result;
}

} // namespace e2e
