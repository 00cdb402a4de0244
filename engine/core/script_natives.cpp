// The fixed table of native functions. Texts and "out" arguments are offsets into the calling
// instance's memory; nothing outside that memory is ever read or written.
#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/script_base.h"

namespace {

// One status shared by all instances; it keeps its last value until a native or SetNativeStatus
// changes it.
int32_t g_status = kScriptStopSearch;

ScriptInstanceBase* Instance(const ScriptCall& call) {
    return call.instance;
}

// An argument the caller did not pass reads as 0, so a short call works with offset or value 0 and
// never reads past the array. Negative arguments turn into large offsets: -1 becomes 0xFFFFFFFF.
uint32_t Arg(const ScriptCall& call, uint32_t i) {
    return i < call.count ? uint32_t(call.arguments[i]) : 0;
}

// Appends `piece` to the text at `offset`, cut to the memory that follows it.
void AppendText(const ScriptCall& call, uint32_t offset, const char* piece) {
    uint32_t room = 0;
    char* text = Instance(call) ? Instance(call)->QueryMemoryText(offset, &room) : nullptr;
    if (!text)
        return;
    size_t used = strnlen(text, room);
    if (used >= room)
        return; // the text has no end inside the memory
    // One byte is kept for the terminator. With room 10 and "abc" present, 6 more characters fit:
    // 3 + 6 + 1 = 10. The check above also keeps this subtraction from wrapping.
    size_t left = room - used - 1;
    size_t length = std::strlen(piece);
    size_t taken = length < left ? length : left;
    std::memcpy(text + used, piece, taken);
    text[used + taken] = '\0';
}

// Copies a text of the memory into `out` (a piece of at most 79 characters).
void TextArg(const ScriptCall& call, uint32_t offset, char* out, size_t size) {
    out[0] = '\0';
    uint32_t room = 0;
    const char* text = Instance(call) ? Instance(call)->QueryMemoryText(offset, &room) : nullptr;
    if (!text)
        return;
    // The search for the end is bounded by the memory left, so a text without a terminator is
    // copied up to the end of the memory at most.
    size_t length = strnlen(text, room);
    if (length >= size)
        length = size - 1;
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// Formatted pieces are cut to 79 characters.
constexpr size_t kPiece = 80;

void StopLabelSearch(const ScriptCall&) {
    g_status = kScriptStopSearch;
}
void ContinueLabelSearch(const ScriptCall&) {
    g_status = kScriptContinueSearch;
}
void QueryCaller(const ScriptCall& call) {
    ScriptManagerBase* manager = ScriptQueryManager();
    if (Instance(call) && manager)
        Instance(call)->WriteMemoryValue(Arg(call, 0), int32_t(manager->QueryCallerValue()));
}
void SetScriptMemSize(const ScriptCall& call) {
    if (Instance(call) && Instance(call)->ResizeMemory(Arg(call, 0)) != ERRORSTATUS_OK)
        DebugError("Memory allocation error in GSSetScriptMemSize");
}
void GetMemValue(const ScriptCall& call) {
    int32_t value = 0;
    // The target offset is written only if the read succeeded; otherwise it keeps its old value.
    if (Instance(call) && Instance(call)->ReadMemoryValue(Arg(call, 0), &value))
        Instance(call)->WriteMemoryValue(Arg(call, 1), value);
}
void SetMemValue(const ScriptCall& call) {
    if (Instance(call))
        Instance(call)->WriteMemoryValue(Arg(call, 0), int32_t(Arg(call, 1)));
}
// Scripts address their memory by offsets: the "pointer" to an offset is the offset itself.
void GetMemPointer(const ScriptCall& call) {
    // An offset equal to the memory size is accepted too, which lets a script hold the end
    // position. Beyond that the output stays unwritten.
    if (Instance(call) && Arg(call, 0) <= Instance(call)->QueryMemorySize())
        Instance(call)->WriteMemoryValue(Arg(call, 1), int32_t(Arg(call, 0)));
}
void AppendNumber(const ScriptCall& call) {
    char piece[kPiece];
    std::snprintf(piece, sizeof(piece), "%d", int32_t(Arg(call, 1)));
    AppendText(call, Arg(call, 0), piece);
}
void CopyString(const ScriptCall& call) {
    uint32_t room = 0;
    char* destination = Instance(call) ? Instance(call)->QueryMemoryText(Arg(call, 0), &room) : nullptr;
    uint32_t sourceRoom = 0;
    const char* source = Instance(call) ? Instance(call)->QueryMemoryText(Arg(call, 1), &sourceRoom) : nullptr;
    if (!destination || !source || room == 0)
        return;
    size_t length = strnlen(source, sourceRoom);
    // Cut so that the terminator written below still lands inside the room behind the destination.
    if (length >= room)
        length = room - 1;
    // Both texts lie in the same instance memory and may overlap, which memcpy does not allow.
    std::memmove(destination, source, length);
    destination[length] = '\0';
}
void IsEmptyString(const ScriptCall& call) {
    uint32_t room = 0;
    const char* text = Instance(call) ? Instance(call)->QueryMemoryText(Arg(call, 0), &room) : nullptr;
    if (text)
        Instance(call)->WriteMemoryValue(Arg(call, 1), text[0] == '\0' ? 1 : 0);
}
// Arguments are label offset, number, destination offset: "Hull" and 75 append "Hull 75%". The
// label is copied out first, so label and destination may be the same text.
void AppendPercent(const ScriptCall& call) {
    char label[kPiece], piece[kPiece];
    TextArg(call, Arg(call, 0), label, sizeof(label));
    // Negative means a formatting error. A piece that is too long returns a positive length and is
    // still appended, cut.
    if (std::snprintf(piece, sizeof(piece), "%s %d%%", label, int32_t(Arg(call, 1))) < 0)
        return;
    AppendText(call, Arg(call, 2), piece);
}
// Takes label, low, high and destination; "Damage", 3 and 7 append "Damage 3-7". The numbers are
// neither ordered nor checked.
void AppendRange(const ScriptCall& call) {
    char label[kPiece], piece[kPiece];
    TextArg(call, Arg(call, 0), label, sizeof(label));
    if (std::snprintf(piece, sizeof(piece), "%s %d-%d", label, int32_t(Arg(call, 1)), int32_t(Arg(call, 2))) <
        0) // cut to a piece
        return;
    AppendText(call, Arg(call, 3), piece);
}
void AppendLabeledNumber(const ScriptCall& call) {
    char label[kPiece], piece[kPiece];
    TextArg(call, Arg(call, 0), label, sizeof(label));
    if (std::snprintf(piece, sizeof(piece), "%s %d", label, int32_t(Arg(call, 1))) < 0)
        return;
    AppendText(call, Arg(call, 2), piece);
}
void AppendNewline(const ScriptCall& call) {
    // Appends two characters, a backslash and the letter n, not a line feed byte.
    AppendText(call, Arg(call, 0), "\\n");
}

// A row's position is its number: NativeLabels stores the index as the label's offset. Inserting
// or reordering rows therefore changes the numbers that a lookup by name yields, and code that
// holds such numbers must be rebuilt with them.
const ScriptNative kNatives[] = {
    {"GSStopLabelSearch", 0, StopLabelSearch},
    {"GSContinueLabelSearch", 0, ContinueLabelSearch},
    {"GSQueryCaller", 1, QueryCaller},
    {"GSSetScriptMemSize", 1, SetScriptMemSize},
    {"GSGetMemValue", 2, GetMemValue},
    {"GSSetMemValue", 2, SetMemValue},
    {"GSGetMemPointer", 2, GetMemPointer},
    {"GSAppendNumber", 2, AppendNumber},
    {"GSCopyString", 2, CopyString},
    {"GSIsEmptyString", 2, IsEmptyString},
    {"GSAppendPercent", 3, AppendPercent},
    {"GSAppendRange", 4, AppendRange},
    {"GSAppendLabeledNumber", 3, AppendLabeledNumber},
    {"GSAppendNewline", 1, AppendNewline},
};

// Makes the native table searchable by name with the ordinary label functions. The argument count
// travels in the label's flags, where QueryArgumentCount can recover it. The list belongs to this
// object.
struct NativeLabels {
    ScriptLabel* list = nullptr;
    NativeLabels() {
        for (uint32_t i = 0; i < sizeof(kNatives) / sizeof(kNatives[0]); ++i)
            ScriptLabel::Add(&list, kNatives[i].name, i, ScriptLabel::NativeFlags(kNatives[i].argumentCount));
    }
    ~NativeLabels() {
        if (list)
            list->DeleteList();
    }
};

} // namespace

const ScriptNative* QueryNativeTable(uint32_t* count) {
    if (count)
        *count = sizeof(kNatives) / sizeof(kNatives[0]);
    return kNatives;
}

ScriptLabel* QueryNativeLabels() {
    // Built on the first call and kept until program exit, so callers share one list and must not
    // delete it.
    static NativeLabels labels;
    return labels.list;
}

int32_t QueryNativeStatus() {
    return g_status;
}

void SetNativeStatus(int32_t status) {
    g_status = status;
}
