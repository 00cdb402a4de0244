#pragma once
// Fills the message templates of the game's data with names and numbers of the running game. A
// template is a printf-style text with up to five "%s" conversions; five item codes say what goes
// into them (the leader or empire name of a civilization, a map object's name, a passed text, the
// values the random-event window rolled for its choices).
#include <cstdint>
#include <string>

class OVObject;

enum ParagraphItem : uint32_t {
    kItemNone = 0,
    kItemPlayerLeader = 1,
    kItemPlayerEmpire = 2,
    kItemSecondObject = 3,
    kItemCivilizationEmpire = 5,
    kItemFirstObject = 6,
    kItemText = 7,
    kItemThirdChoiceValue = 9,
    kItemSecondChoiceValue = 10,
    kItemFirstChoiceValue = 11,
};

// Capacities the windows show: the filled paragraph and one item's text, terminators included.
inline constexpr size_t kParagraphSize = 10000;
inline constexpr size_t kParagraphItemSize = 250;

struct ParagraphSources {
    int32_t civilization = -1;
    const char* text = nullptr;
    const OVObject* first = nullptr;
    const OVObject* second = nullptr;
};

// The random-event window registers where the values of its current event's choices come from
// (choice 0, 1 or 2); false when it shows no event. Null: no window, so the codes give no text.
using ParagraphChoiceSource = bool (*)(int choice, int32_t* value);
void SetParagraphChoiceSource(ParagraphChoiceSource source);

// One item's text, at most kParagraphItemSize - 1 characters; empty when its source is missing.
std::string ParagraphItemText(uint32_t code, const ParagraphSources& sources);

// The template with the texts of the first n items, n being the number of non-zero codes. Only
// "%s" conversions (with optional flags, width and precision) take items and "%%" gives a percent
// sign; any other conversion is copied as it stands, so a template from the data can never read
// arguments that are not there. The result holds at most kParagraphSize - 1 characters.
std::string ParagraphFill(const char* format, const uint32_t codes[5], const ParagraphSources& sources);
