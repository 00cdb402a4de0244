// Creating civilizations: the class of a race code, in the first free slot, with its name,
// description, technology states and the default colours of its index.
#include <new>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"

namespace {

// One factory serves the whole process, not one galaxy. While it is null, the race codes with a
// computer player get plain civilizations.
ComputerPlayerFactory g_computerPlayers = nullptr;

// Colours 1 to 5 of each index as 0x00BBGGRR, and colour 6 of indexes 0 to 5.
constexpr uint32_t kDefaultColours[kMaxCivilizations][5] = {
    {0xFF2020, 0xFFC0C0, 0x290500, 0xC04040, 0xFF8080}, {0x2020FF, 0x2020FF, 0x000029, 0x4040C0, 0x8080FF},
    {0xFFFF20, 0xFFFF20, 0x00282A, 0xC0C040, 0xFFFF80}, {0x20FFFF, 0x20FFFF, 0x2D2800, 0x40C0C0, 0x80FFFF},
    {0x20FF20, 0x20FF20, 0x00350A, 0x80C040, 0xC0FF81}, {0xDC20C8, 0xDC20C8, 0x310930, 0xC040C0, 0xFF80FF},
    {0x1358ED, 0x1358ED, 0x0E3EA7, 0x0E36BE, 0x1358ED}, {0xC6A8FF, 0xC6A8FF, 0xAC92DD, 0x5251EC, 0xC6A8FF},
    {0x6293C4, 0x6293C4, 0x496E92, 0x3E6EBF, 0x6293C4}, {0xC4B562, 0xC4B562, 0x897E44, 0x574429, 0xC4B562},
    {0x3CB1E5, 0x3CB1E5, 0x0F2A48, 0x071548, 0x3CB1E5}, {0x135860, 0x135860, 0x0F2A40, 0x071548, 0x2080C0},
    {0x13DEED, 0x13DEED, 0x0F2A80, 0x071548, 0x2080C0}, {0xDB5889, 0xDB5889, 0x808080, 0x071548, 0x2080C0},
    {0xDBBC25, 0xDBBC25, 0x808080, 0x071548, 0x2080C0}, {0x13BC25, 0x13BC25, 0x808080, 0x071548, 0x2080C0},
    {0x1358ED, 0x1358ED, 0x808080, 0x071548, 0x2080C0}, {0x13FF00, 0x13FF00, 0x808080, 0x071548, 0x2080C0},
    {0x3CFF16, 0x3CFF16, 0x808080, 0x071548, 0x2080C0}, {0x7EC0FF, 0x7EC0FF, 0x808080, 0x071548, 0x2080C0},
    {0x808080, 0x808080, 0x808080, 0x071548, 0x2080C0}, {0x405640, 0x405640, 0x808080, 0x071548, 0x2080C0},
    {0x202020, 0x202020, 0x808080, 0x071548, 0x2080C0}, {0xC0C0C0, 0xC0C0C0, 0x808080, 0x071548, 0x2080C0},
    {0x857A8F, 0x857A8F, 0x808080, 0x071548, 0x2080C0}, {0x645864, 0x645864, 0x808080, 0x071548, 0x2080C0},
    {0x1358ED, 0x1358ED, 0x808080, 0x071548, 0x2080C0}, {0x1358ED, 0x1358ED, 0x808080, 0x071548, 0x2080C0},
    {0x1358ED, 0x1358ED, 0x808080, 0x071548, 0x2080C0}, {0x1358ED, 0x1358ED, 0x808080, 0x071548, 0x2080C0},
    {0x1358ED, 0x1358ED, 0x808080, 0x071548, 0x2080C0}, {0x1358ED, 0x1358ED, 0x808080, 0x071548, 0x2080C0},
    {0x1358ED, 0x1358ED, 0x808080, 0x071548, 0x2080C0}, {0x1358ED, 0x1358ED, 0x808080, 0x071548, 0x2080C0},
    {0x1358ED, 0x1358ED, 0x808080, 0x071548, 0x2080C0}, {0x1358ED, 0x1358ED, 0x808080, 0x071548, 0x2080C0},
};
// Indexes from 6 up have no entry here, so colour 6 is not set for them.
constexpr uint32_t kSixthColours[6] = {0x300000, 0x000030, 0x484000, 0x003030, 0x003000, 0x300830};

// The race codes that have a computer player of their own.
bool HasComputerPlayer(int32_t raceCode) {
    // A race code listed here needs support in the registered factory as well, because
    // CreateCivilization then asks the factory for the object and makes no plain one if it returns
    // null.
    switch (raceCode) {
    case 1:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}

} // namespace

// Register before creating civilizations: the factory is consulted at creation, so those already
// made are not changed. Null takes the registration back.
void classGalaxy::SetComputerPlayerFactory(ComputerPlayerFactory factory) {
    g_computerPlayers = factory;
}

ComputerPlayerFactory classGalaxy::QueryComputerPlayerFactory() {
    return g_computerPlayers;
}

// Table columns 0 to 4 become colours 1 to 5. Index 1 gets 0x2020FF as colour 1, which is red
// because the lowest byte is red, and 0x000030 as colour 6. A null civilization or an index
// outside the table changes nothing.
void classGalaxy::ApplyDefaultColours(classCivilization* civilization, int32_t index) {
    if (!civilization || index < 0 || index >= kMaxCivilizations)
        return;
    for (int32_t i = 0; i < 5; ++i)
        civilization->SetColour(i + 1, kDefaultColours[index][i]);
    if (index < 6)
        civilization->SetColour(6, kSixthColours[index]);
}

// The shared last step of both ways to create. The caller must pass a free slot, since the pointer
// there is overwritten. A null civilization, from a failed allocation or a factory that made none,
// returns before the slot or the count is touched.
classCivilization* classGalaxy::PlaceCivilization(classCivilization* civilization, int32_t slot, const char* name,
                                                  int32_t index, const char* description, int descriptionFirst) {
    if (!civilization)
        return nullptr;
    civilizations_[slot] = civilization;
    civilization->SetName(name);
    // The flag swaps the order of the same two calls and nothing else: CreateCivilization sets the
    // description first, CreatePlainCivilization the technologies.
    if (descriptionFirst) {
        civilization->SetDescription(description ? description : "");
        civilization->ResetTechs(QueryHighestTechID());
    } else {
        civilization->ResetTechs(QueryHighestTechID());
        civilization->SetDescription(description ? description : "");
    }
    ApplyDefaultColours(civilization, index);
    ++civilizationCount_;
    return civilization;
}

namespace {
// Gives the lowest empty slot, or -1 when none is left. Taking the array by reference keeps its
// length in the type, so an array of another size does not compile.
int32_t FirstFreeSlot(classCivilization* const (&slots)[kMaxCivilizations]) {
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot) {
        if (!slots[slot])
            return slot;
    }
    return -1;
}

// Civilization indexes select tables of 36 entries.
bool ValidIndex(int32_t index) {
    // The tables are indexed without a further check by some users, so a bad index is stopped
    // here, before an object exists.
    if (index >= 0 && index < kMaxCivilizations)
        return true;
    DebugMessageF("Galaxy: civilization index %d is out of range; no civilization made", index);
    return false;
}

} // namespace

// Index and slot are separate: in an empty galaxy, index 5 goes into slot 0 and still gets the
// colours of index 5. Both are checked before the object is made, so an early return leaves
// nothing to free. Null means a bad index, no free slot or no object.
classCivilization* classGalaxy::CreateCivilization(const char* name, int32_t index, int32_t raceCode,
                                                   const char* description) {
    if (!ValidIndex(index))
        return nullptr;
    const int32_t slot = FirstFreeSlot(civilizations_);
    if (slot < 0)
        return nullptr;
    classCivilization* civilization;
    // Three cases: race 5 with a factory gets the factory's object, race 5 without one gets a
    // plain civilization and a log message, and race 2 gets a plain one silently.
    if (HasComputerPlayer(raceCode) && g_computerPlayers) {
        civilization = g_computerPlayers(raceCode, index);
        // The race code is set here for factory objects alone; a plain civilization keeps what its
        // constructor gave it.
        if (civilization)
            civilization->SetRaceCode(raceCode);
    } else {
        if (HasComputerPlayer(raceCode))
            DebugMessageF("Galaxy: no computer players are registered; race %d plays as a plain civilization",
                          raceCode);
        // With nothrow, a failed allocation gives null instead of an exception, and
        // PlaceCivilization turns that into a null result.
        civilization = new (std::nothrow) classCivilization(index);
    }
    return PlaceCivilization(civilization, slot, name, index, description, 1);
}

// Takes no race code and never asks the factory, so the result is plain even when computer players
// are registered.
classCivilization* classGalaxy::CreatePlainCivilization(const char* name, int32_t index, const char* description) {
    if (!ValidIndex(index))
        return nullptr;
    const int32_t slot = FirstFreeSlot(civilizations_);
    if (slot < 0)
        return nullptr;
    return PlaceCivilization(new (std::nothrow) classCivilization(index), slot, name, index, description, 0);
}
