/*
 * Plays scripted input against a virtual clock. LoadScript fills script_ with input events and
 * steps_ with waits and shots; a step's `before` is the number of events ahead of it, which ties
 * the two lists into one order. ReadFollowedLines appends to both lists while the program runs.
 * Pump walks them with next_ and nextStep_, posting what is due and stopping at a wait until the
 * waitFor hook accepts it. Idle and WaitForBackend advance the clock, without which nothing
 * further falls due.
 */
#include "platform/headless/headless_shell.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

struct NamedKey {
    const char* name;
    uint32_t number;
};

// Names are in lower case because ParseKey lowers the word before comparing.
constexpr NamedKey kKeyNames[] = {
    {"escape", key::kEscape},       {"enter", key::kEnter},   {"space", key::kSpace},   {"tab", key::kTab},
    {"backspace", key::kBackspace}, {"ctrl", key::kCtrl},     {"shift", key::kShift},   {"alt", key::kAlt},
    {"pause", key::kPause},         {"left", key::kLeft},     {"up", key::kUp},         {"right", key::kRight},
    {"down", key::kDown},           {"home", key::kHome},     {"end", key::kEnd},       {"pageup", key::kPageUp},
    {"pagedown", key::kPageDown},   {"insert", key::kInsert}, {"delete", key::kDelete},
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Base 0 lets the prefix choose the base: "0x1B" is 27 and "010" is 8. The whole word must be used
// up, so "12a" fails; *value may be written even then.
bool ParseNumber(const std::string& word, long* value) {
    if (word.empty())
        return false;
    char* end = nullptr;
    *value = std::strtol(word.c_str(), &end, 0);
    return end && *end == '\0';
}

// The order of the attempts decides the meaning. A single letter or digit is its upper-case
// character code, so "a" gives 65 and "7" gives 55, not key number 7. Longer words are tried as a
// key name, then as a function key, then as a number.
bool ParseKey(const std::string& word, uint32_t* number) {
    if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0]))) {
        *number = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(word[0])));
        return true;
    }
    const std::string name = Lower(word);
    for (const NamedKey& entry : kKeyNames) {
        if (name == entry.name) {
            *number = entry.number;
            return true;
        }
    }
    // "f5" gives kF1 + 4; "f13" falls through to the number parser, which refuses it.
    if (name.size() >= 2 && name[0] == 'f') {
        long n = 0;
        if (ParseNumber(name.substr(1), &n) && n >= 1 && n <= 12) {
            *number = key::kF1 + static_cast<uint32_t>(n - 1);
            return true;
        }
    }
    long n = 0;
    if (ParseNumber(word, &n) && n > 0 && n < static_cast<long>(key::kCount)) {
        *number = static_cast<uint32_t>(n);
        return true;
    }
    return false;
}

bool ParseButton(const std::string& word, MouseButton* button) {
    const std::string name = Lower(word);
    if (name == "left")
        *button = MouseButton::Left;
    else if (name == "right")
        *button = MouseButton::Right;
    else if (name == "middle")
        *button = MouseButton::Middle;
    else
        return false;
    return true;
}

bool ParseCoordinates(std::istringstream& in, InputEvent* event) {
    long x = 0, y = 0;
    std::string wx, wy;
    if (!(in >> wx >> wy) || !ParseNumber(wx, &x) || !ParseNumber(wy, &y))
        return false;
    // The event holds 16-bit coordinates, so larger values are refused here instead of being cut
    // by the casts.
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX)
        return false;
    event->x = static_cast<int16_t>(x);
    event->y = static_cast<int16_t>(y);
    return true;
}

} // namespace

HeadlessShell::HeadlessShell(VirtualClock* clock, uint32_t frameMs) : clock_(clock), frameMs_(frameMs) {}

bool HeadlessShell::LoadScriptFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open input script " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadScript(text.str(), error);
}

// Parses into local lists and installs them only at the end, so a script with an error leaves the
// events and steps loaded before in place. The modifier state is reset at the start.
bool HeadlessShell::LoadScript(const std::string& text, std::string* error) {
    std::vector<InputEvent> events;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::vector<Step> steps;
    // The first event of each input line so far.
    std::vector<size_t> lineStarts;
    ctrl_ = shift_ = false;
    while (std::getline(in, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        // ParseStep returns true with an empty text for a step that lacks its words; false means
        // the line is no step and goes to ParseLine.
        if (Step step; ParseStep(line, &step)) {
            if (step.text.empty()) {
                if (error)
                    *error = "input script line " + std::to_string(number) + ": wait and shot need a text";
                return false;
            }
            if (step.againLines > static_cast<int>(lineStarts.size())) {
                if (error)
                    *error = "input script line " + std::to_string(number) + ": fewer input lines before it";
                return false;
            }
            step.before = events.size();
            // againLines counts input lines, not events. After a click (two events) and a move,
            // lineStarts is {0, 2}: one line back starts at event 2, two lines back at event 0.
            if (step.againLines > 0)
                step.againFrom = lineStarts[lineStarts.size() - static_cast<size_t>(step.againLines)];
            steps.push_back(std::move(step));
            continue;
        }
        std::string why;
        // Recorded before parsing, so it is the index of the first event this line adds.
        lineStarts.push_back(events.size());
        if (!ParseLine(line, &events, &why)) {
            if (error)
                *error = "input script line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // Events keep their order within one time; times must not go back, across steps neither.
    for (size_t i = 1; i < events.size(); ++i) {
        if (events[i].time < events[i - 1].time) {
            if (error)
                *error = "input script times go back at event " + std::to_string(i + 1);
            return false;
        }
    }
    // The events are in time order by now, so comparing a step with its two neighbouring events
    // covers all the others.
    for (const Step& step : steps) {
        const bool before = step.before > 0 && events[step.before - 1].time > step.time;
        const bool after = step.before < events.size() && events[step.before].time < step.time;
        if (before || after) {
            if (error)
                *error = "input script times go back at the step \"" + step.text + "\"";
            return false;
        }
    }
    script_ = std::move(events);
    next_ = 0;
    steps_ = std::move(steps);
    nextStep_ = 0;
    held_ = 0;
    againAt_ = 0;
    return true;
}

// "again" is a wait that also repeats earlier input: "1000 again 2 500 ready" waits for "ready"
// and meanwhile replays the last two input lines at intervals of 500 ms.
bool HeadlessShell::ParseStep(const std::string& line, Step* step) {
    std::istringstream in(line);
    std::string timeWord, command;
    long time = 0;
    if (!(in >> timeWord >> command) || !ParseNumber(timeWord, &time) || time < 0)
        return false;
    command = Lower(command);
    if (command != "wait" && command != "shot" && command != "again")
        return false;
    step->kind = command == "shot" ? Step::Kind::Shot : Step::Kind::Wait;
    step->time = static_cast<uint32_t>(time);
    if (command == "again") {
        std::string linesWord, everyWord;
        long lines = 0, every = 0;
        // Without its numbers the step has no text, and is refused for that.
        if (!(in >> linesWord >> everyWord) || !ParseNumber(linesWord, &lines) || !ParseNumber(everyWord, &every) ||
            lines < 1 || lines > 1000 || every < 1 || every > 600000)
            return true;
        step->againLines = static_cast<int>(lines);
        step->every = static_cast<uint32_t>(every);
    }
    // The rest of the line is the text, so it may contain spaces; the trim also removes the
    // carriage return of a Windows line ending.
    std::getline(in, step->text);
    const size_t first = step->text.find_first_not_of(" \t");
    const size_t last = step->text.find_last_not_of(" \t\r");
    step->text = first == std::string::npos ? std::string() : step->text.substr(first, last - first + 1);
    return true;
}

// Appends the line's events to out; a click gives a press and a release with the same time. On
// failure out may already hold events of the bad line, so callers discard the list.
bool HeadlessShell::ParseLine(const std::string& line, std::vector<InputEvent>* out, std::string* error) {
    std::istringstream in(line);
    std::string timeWord, command;
    long time = 0;
    if (!(in >> timeWord >> command) || !ParseNumber(timeWord, &time) || time < 0) {
        *error = "expected a time and a command";
        return false;
    }
    command = Lower(command);
    InputEvent event;
    event.time = static_cast<uint32_t>(time);
    // Reads the state at the moment of the call, so key commands call it again after changing
    // ctrl_ or shift_. Pressing Ctrl therefore carries kModCtrl itself, while its release does
    // not.
    auto modifiers = [this] { return static_cast<uint16_t>((ctrl_ ? kModCtrl : 0) | (shift_ ? kModShift : 0)); };
    event.modifiers = modifiers();

    if (command == "move") {
        event.kind = InputKind::MouseMove;
        if (!ParseCoordinates(in, &event)) {
            *error = "move needs X Y";
            return false;
        }
        out->push_back(event);
    } else if (command == "down" || command == "up" || command == "click") {
        std::string button;
        if (!(in >> button) || !ParseButton(button, &event.button) || !ParseCoordinates(in, &event)) {
            *error = command + " needs BUTTON X Y";
            return false;
        }
        if (command != "up") {
            event.kind = InputKind::ButtonDown;
            out->push_back(event);
        }
        if (command != "down") {
            event.kind = InputKind::ButtonUp;
            out->push_back(event);
        }
    } else if (command == "wheel") {
        long delta = 0;
        std::string word;
        if (!ParseCoordinates(in, &event) || !(in >> word) || !ParseNumber(word, &delta) || delta < INT16_MIN ||
            delta > INT16_MAX) {
            *error = "wheel needs X Y DELTA";
            return false;
        }
        event.kind = InputKind::Wheel;
        event.wheelDelta = static_cast<int16_t>(delta);
        out->push_back(event);
    } else if (command == "keydown" || command == "keyup" || command == "key") {
        std::string word;
        if (!(in >> word) || !ParseKey(word, &event.key)) {
            *error = "unknown key";
            return false;
        }
        if (command != "keyup") {
            if (event.key == key::kCtrl)
                ctrl_ = true;
            if (event.key == key::kShift)
                shift_ = true;
            event.kind = InputKind::KeyDown;
            event.modifiers = modifiers();
            out->push_back(event);
        }
        if (command != "keydown") {
            if (event.key == key::kCtrl)
                ctrl_ = false;
            if (event.key == key::kShift)
                shift_ = false;
            event.kind = InputKind::KeyUp;
            event.modifiers = modifiers();
            out->push_back(event);
        }
    } else if (command == "text") {
        std::string word;
        if (!(in >> word)) {
            *error = "text needs a word";
            return false;
        }
        long code = 0;
        event.kind = InputKind::Text;
        // "0x41" is the one character 65, and "0x20" is the way to enter a space, since words end
        // at blanks. "0x100" is out of range and is typed as its five characters.
        if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X') && ParseNumber(word, &code) &&
            code > 0 && code < 256) {
            event.character = static_cast<uint8_t>(code);
            out->push_back(event);
        } else {
            for (unsigned char c : word) {
                event.character = c;
                out->push_back(event);
            }
        }
    } else if (command == "activate") {
        long value = 0;
        std::string word;
        if (!(in >> word) || !ParseNumber(word, &value) || (value != 0 && value != 1)) {
            *error = "activate needs 0 or 1";
            return false;
        }
        event.kind = InputKind::Activate;
        event.value = static_cast<uint32_t>(value);
        out->push_back(event);
    } else if (command == "paint") {
        event.kind = InputKind::Paint;
        out->push_back(event);
    } else if (command == "close") {
        event.kind = InputKind::Close;
        out->push_back(event);
    } else if (command == "user") {
        long message = 0, value = 0;
        std::string wm, wv;
        if (!(in >> wm >> wv) || !ParseNumber(wm, &message) || !ParseNumber(wv, &value) || message < 0 ||
            message > 0xFFFF) {
            *error = "user needs MESSAGE VALUE";
            return false;
        }
        event.kind = InputKind::User;
        event.message = static_cast<uint32_t>(message);
        // A negative value wraps around: -1 becomes 0xFFFFFFFF.
        event.value = static_cast<uint32_t>(value);
        out->push_back(event);
    } else {
        *error = "unknown command " + command;
        return false;
    }
    std::string extra;
    if (in >> extra) {
        *error = "unexpected '" + extra + "'";
        return false;
    }
    return true;
}

// Null while events still come before the wait or its time has not come. The pointer leads into
// steps_, so it must not be kept across a load or a Pump that may add steps.
const std::string* HeadlessShell::QueryWaitingFor() const {
    if (nextStep_ < steps_.size() && steps_[nextStep_].kind == Step::Kind::Wait && steps_[nextStep_].before == next_ &&
        Due(steps_[nextStep_].time) <= clock_->QueryTickCount())
        return &steps_[nextStep_].text;
    return nullptr;
}

// Returns false only while a wait is unanswered, which also holds back the events behind it.
// Without a waitFor hook a wait that is reached is never passed.
bool HeadlessShell::TakeSteps(uint32_t now) {
    while (nextStep_ < steps_.size() && steps_[nextStep_].before == next_ && Due(steps_[nextStep_].time) <= now) {
        const Step& step = steps_[nextStep_];
        if (step.kind == Step::Kind::Wait) {
            if (!hooks_.waitFor || !hooks_.waitFor(step.text)) {
                if (step.againLines > 0) {
                    // 0 means that no repeat is scheduled. With `every` at 500 and the wait first
                    // refused at 2000, the input is repeated at 2500 if a pump comes then, and
                    // next at 3000.
                    if (againAt_ == 0)
                        againAt_ = now + step.every;
                    if (now >= againAt_) {
                        for (size_t i = step.againFrom; i < step.before; ++i) {
                            // The copy gets the current time; the entry in script_ keeps its own.
                            InputEvent event = script_[i];
                            event.time = now;
                            Post(event);
                        }
                        againAt_ = now + step.every;
                    }
                }
                return false;
            }
            // Assigned, not added, because step.time is the script's unshifted time. A wait at
            // 1000 answered at 1800 gives 800; a later one at 2000 answered at 3100 gives 1100,
            // which already includes the first delay.
            held_ = now - step.time;
            againAt_ = 0;
        } else if (hooks_.shot) {
            hooks_.shot(step.text);
        }
        ++nextStep_;
    }
    return true;
}

void HeadlessShell::FollowScriptFile(const std::string& path) {
    followPath_ = path;
    followRead_ = 0;
    followRest_.clear();
}

// Opens the file anew at each call and reads on from followRead_, so a file that does not exist
// yet is simply tried again at the next Pump.
void HeadlessShell::ReadFollowedLines(uint32_t now) {
    std::ifstream in(followPath_, std::ios::binary);
    if (!in)
        return;
    in.seekg(static_cast<std::streamoff>(followRead_));
    std::ostringstream more;
    more << in.rdbuf();
    const std::string text = more.str();
    if (text.empty())
        return;
    followRead_ += text.size();
    // An unfinished last line stays in followRest_ until its newline arrives in a later read.
    followRest_ += text;
    // A line's time counts from now, on the script's clock (which the waits so far have held back);
    // the times never go back behind what the script still holds.
    const uint32_t base = now - held_;
    uint32_t last = script_.empty() ? 0 : script_.back().time;
    for (size_t end; (end = followRest_.find('\n')) != std::string::npos;) {
        std::string line = followRest_.substr(0, end);
        followRest_.erase(0, end + 1);
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::string why = "only input and shots are followed";
        std::vector<InputEvent> events;
        if (Step step; ParseStep(line, &step)) {
            if (step.kind == Step::Kind::Shot && !step.text.empty()) {
                // Read at tick 5000 with held_ at 800, the base is 4200, so "200 shot menu" gets
                // time 4400, or 4600 if the last event held is at 4600.
                step.time = std::max(base + step.time, last);
                step.before = script_.size();
                steps_.push_back(std::move(step));
                continue;
            }
        } else if (ParseLine(line, &events, &why)) {
            for (InputEvent& event : events) {
                event.time = std::max(base + event.time, last);
                last = event.time;
                script_.push_back(event);
            }
            continue;
        }
        // A bad line is reported and dropped, and reading goes on, unlike LoadScript, which
        // refuses the whole script.
        std::fprintf(stderr, "orvane: the followed input line \"%s\" is left out: %s.\n", line.c_str(), why.c_str());
    }
}

void HeadlessShell::Pump() {
    const uint32_t now = clock_->QueryTickCount();
    if (!followPath_.empty())
        ReadFollowedLines(now);
    // TakeSteps runs ahead of each event, so a shot between two events of one time is taken after
    // the first is posted and before the second.
    while (TakeSteps(now) && next_ < script_.size() && Due(script_[next_].time) <= now) {
        Post(script_[next_]);
        ++next_;
    }
}

void HeadlessShell::Idle() {
    clock_->AdvanceMilliseconds(frameMs_);
}

void HeadlessShell::WaitForBackend() {
    // Nothing moves the virtual clock while the loop waits, so jump to the next scripted event;
    // with the script used up, only a post from another thread can end the wait.
    const uint32_t now = clock_->QueryTickCount();
    if (nextStep_ < steps_.size() && steps_[nextStep_].before == next_) {
        // A held wait is answered by the program's own work: give it a frame.
        const uint32_t due = Due(steps_[nextStep_].time);
        // A step still to come is reached in one jump; one already due gets a single frame at a
        // time.
        clock_->AdvanceMilliseconds(due > now ? due - now : frameMs_);
        return;
    }
    if (next_ < script_.size()) {
        // An event already due leaves the clock alone, as the next Pump can post it.
        if (Due(script_[next_].time) > now)
            clock_->AdvanceMilliseconds(Due(script_[next_].time) - now);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // This wait is in real time and ends after 50 ms even if nothing was queued, so the caller
    // gets control back. The condition guards against a wake-up with an empty queue.
    arrived_.wait_for(lock, std::chrono::milliseconds(50), [this] { return !queue_.empty(); });
}

} // namespace platform
