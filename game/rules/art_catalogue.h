#pragma once
// The pictures and movies the game asks for by name, in one table: the code makes a family's names
// from its entry here, and the data build's check (tools/artcheck) lists every name of every entry
// and fails on one the game folder does not hold, so a data set short of what its screens show is
// never shipped. Names are written as the game opens them: under the game folder, either slash,
// any case ("Gfx\\tech_003.bik", "gfx/Message_RaceImage01.pcx").
//
// A family is one name, or a printf pattern with one conversion filled in from a range of numbers
// or from the rule set (each technology's id, each improvement's model, ...).
#include <string>
#include <vector>

class TypeDatabase;

namespace art {

enum class Kind { kPicture, kMovie };

// Where a family's members come from.
enum class Members {
    kOne,               // the pattern is the name
    kNumbers,           // each number from first to last
    kTechnologies,      // each technology's id
    kImprovementModels, // each improvement's model
    kEventImages,       // each random event's Image, a name under the stills' folder
    kAnomalyImages,     // each anomaly's Image, a whole path
    kPartyLogos,        // each party's Model, in the "Large" and the "Small" size
    kTacticImages,      // each invasion tactic's Image
};

struct Family {
    Kind kind;
    const char* pattern;
    Members members = Members::kOne;
    int first = 0, last = 0;
};

// The families the code makes its names from.
extern const Family kTechMovie;          // a technology's clip, by id
extern const Family kPlanetMovie;        // the planet screen's turning world, by planet type
extern const Family kImprovementMovie;   // an improvement's clip, by model
extern const Family kMessageRaceImage;   // the message dialog's portrait of civilization 1..35
extern const Family kPartyLogo;          // a party's emblem: model, then "Large" or "Small"
extern const Family kAnomalyDescription; // an anomaly's description, by graphic class
extern const Family kTradeLogo;          // the trade summary's sign of a partner, by civilization

// Every family the data set must hold.
const std::vector<Family>& Catalogue();

// A member's name: the pattern with the number or the text filled in.
std::string Name(const Family& family, long number);
std::string Name(const Family& family, const char* text);
std::string Name(const Family& family, const char* text, const char* size);

struct Entry {
    Kind kind;
    std::string name;
};

// Every name of every family, the rule set's members read from the database.
std::vector<Entry> AllNames(const TypeDatabase& database);

// "Missing picture: <name>" or "Missing movie: <name>" for each name the game folder does not
// hold, found as the game finds its files (either slash, any case).
std::vector<std::string> MissingFromGameFolder(const std::vector<Entry>& names);

} // namespace art
