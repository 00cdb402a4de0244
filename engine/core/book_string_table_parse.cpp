// Reading string tables from text:
//   [TABLEALIAS Menu]      opens the table "Menu"
//   [Start]                starts the string "Start"; the lines after it are its text
//   New game
//   [TABLEEND]             closes the table
// "//" starts a comment, blanks around a line are dropped and empty lines skipped; a string's
// lines are joined by a newline, or by one blank after a line that ends in a backslash.
#include <cstring>

#include "engine/core/book_string_table.h"
#include "engine/core/book_tag.h"
#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/mem_manager.h"

// Lives for one ParseText call. A slot other than kNoSlot means a table is open; haveKey means
// text lines are being collected for a string that starts at keyOffset in the collector.
struct BookStringTable::ParseState {
    uint16_t slot = kNoSlot;
    char key[kKeySize] = {};
    bool haveKey = false;
    uint32_t keyOffset = 0;
    int line = 1;
};

namespace {

constexpr char kAlias[] = "TABLEALIAS";
constexpr char kEnd[] = "TABLEEND";

// Tests a prefix within length, as the text need not be NUL-terminated. A prefix is enough to
// match, so a string key cannot begin with either table word.
bool StartsWith(const char* text, uint32_t length, const char* word) {
    size_t n = std::strlen(word);
    return length >= n && std::memcmp(text, word, n) == 0;
}

} // namespace

// Finishes the open string so the next one can start right behind its NUL. "New game" and its
// newline fill bytes 0 to 8; byte 8 becomes the NUL and the next key gets offset 9.
void BookStringTable::EndString(ParseState& state) {
    if (!state.haveKey)
        return;
    const uint32_t size = collector_.QueryPosition();
    if (size > state.keyOffset) {
        // The separator after the last line becomes the terminator.
        static const char kNul = '\0';
        collector_.WriteAt(&kNul, 1, size - 1);
    } else {
        // A key without text still needs its own NUL, or its offset would show the next string's
        // text.
        collector_.Write("", 1);
    }
    state.haveKey = false;
    state.key[0] = '\0';
}

void BookStringTable::EndTable(ParseState& state) {
    // The last string needs its terminator before CloseTable takes the collector's bytes away.
    EndString(state);
    CloseTable(&state.slot);
}

// Tags the key with the collector's end, before its text arrives. The previous string must have
// been ended first, otherwise its NUL would land in the wrong place.
void BookStringTable::TagKey(ParseState& state, const char* key, uint32_t length) {
    if (state.slot == kNoSlot)
        return; // a key outside any table is ignored with its text
    const uint32_t offset = collector_.QueryPosition();
    std::memset(state.key, 0, sizeof(state.key));
    // Cuts the key to 99 bytes; the cleared buffer supplies the terminator.
    std::memcpy(state.key, key, length < kKeySize - 1 ? length : kKeySize - 1);
    if (offset > kLargestOffset) {
        // Offsets are 16-bit: a key here would point somewhere else entirely.
        DebugMessageF("String table %s has more than 64 KB of text: %s and the strings after it are dropped",
                      bookNames_[state.slot], state.key);
        // haveKey stays false, so the key's text lines are skipped and the collector stops
        // growing. Later keys of the table meet the same limit.
        return;
    }
    BookTag::SetTag(&tagLists_[state.slot], state.key, uint16_t(offset));
    state.haveKey = true;
    state.keyOffset = offset;
}

void BookStringTable::AppendTextLine(ParseState& state, const char* text, uint32_t length) {
    if (!state.haveKey)
        return;
    // Blanks before the backslash are dropped and exactly one is written, so "Leave \" followed by
    // "the game" reads "Leave the game".
    if (length > 0 && text[length - 1] == '\\') {
        uint32_t kept = length - 1;
        while (kept > 0 && text[kept - 1] == ' ')
            --kept;
        collector_.Write(text, kept);
        collector_.Write(" ", 1);
    } else {
        collector_.Write(text, length);
        collector_.Write("\n", 1);
    }
}

// Handles one line per pass: a bracket opens or closes a table or starts a string, and other lines
// are text. The collector gathers one table at a time, and CloseTable moves it into the slot.
ERRORSTATUS BookStringTable::ParseText(const char* text, uint32_t size) {
    ParseState state;
    collector_.Reset();
    parser_.SetBuffer(text, size);
    ERRORSTATUS result = ERRORSTATUS_OK;
    // Reports the error and ends the parse through result. ReportParseError on its own just logs,
    // so the places that call it directly carry on.
    auto fail = [&](const char* message) {
        ReportParseError(message, state.line, int(parser_.QueryPosition() - parser_.QueryLineStart()));
        result = ERRORSTATUS_FAILED;
    };
    while (!parser_.IsEndOfBuffer() && result == ERRORSTATUS_OK) {
        parser_.SkipSpaces();
        // The comment is cut off before the line end is trimmed, so blanks between the text and
        // the "//" go as well.
        parser_.FindCommentStart();
        parser_.TrimLineEnd();
        const uint32_t start = parser_.QueryPosition();
        const uint32_t end = parser_.QueryElementEnd();
        if (start < end) {
            const char* line = parser_.QueryPointerAt(start);
            const uint32_t length = end - start;
            if (line[0] != '[') {
                AppendTextLine(state, line, length);
            } else {
                const char* inner = line + 1;
                const uint32_t innerLength = length - 1;
                const char* close = static_cast<const char*>(std::memchr(inner, ']', innerLength));
                if (!close) {
                    // Moves to the line's end so the reported column covers the whole line: "[Key"
                    // gives column 4.
                    parser_.SetPosition(end);
                    fail("Missing closing bracket");
                    break;
                }
                const uint32_t word = uint32_t(close - inner);
                if (StartsWith(inner, word, kAlias)) {
                    if (state.slot != kNoSlot) {
                        ReportParseError("Previous String Table not terminated", state.line, 0);
                        // The open table is closed with the strings it has, and the new one starts
                        // normally.
                        EndTable(state);
                    }
                    const char* name = inner + std::strlen(kAlias);
                    while (name < close && *name == ' ')
                        ++name;
                    char tableName[kNameSize] = {};
                    const uint32_t nameLength = uint32_t(close - name);
                    // Longer table names are cut to kNameSize - 1 bytes, leaving the last byte as
                    // NUL.
                    std::memcpy(tableName, name, nameLength < kNameSize - 1 ? nameLength : kNameSize - 1);
                    // Offsets count from the start of the collector, so each table has to begin
                    // with an empty one.
                    collector_.Reset();
                    if (CreateTable(tableName, &state.slot) != ERRORSTATUS_OK) {
                        // Keeps the cleanup after the loop from closing a table that was never
                        // created.
                        state.slot = kNoSlot;
                        fail("Unable to create String Table");
                        break;
                    }
                } else if (StartsWith(inner, word, kEnd)) {
                    EndTable(state);
                } else {
                    EndString(state);
                    TagKey(state, inner, word);
                }
                // Text after the bracket is a text line: after a key, the string's first line.
                const char* rest = close + 1;
                while (rest < line + length && *rest == ' ')
                    ++rest;
                if (rest < line + length)
                    AppendTextLine(state, rest, uint32_t(line + length - rest));
            }
        }
        parser_.NextLine();
        ++state.line;
    }
    // Also runs after an error, so the strings read before the bad line stay available. The
    // missing end is reported only if nothing else failed.
    if (state.slot != kNoSlot) {
        // The counter has already moved past the last line: after three lines it is 4, and 3 is
        // reported.
        if (result == ERRORSTATUS_OK)
            ReportParseError("Previous String Table not terminated", state.line - 1, 0);
        EndTable(state);
    }
    collector_.Reset();
    // The text belongs to the caller, who may free it after the return, so the parser must not
    // keep its address.
    parser_.SetBuffer(nullptr, 0);
    return result;
}

void BookStringTable::LoadTextFiles(const char* mask) {
    _FILESTATS* files = nullptr;
    if (disk_.QueryStatList(mask, &files) != ERRORSTATUS_OK)
        ENGINE_ASSERT();
    if (!files) {
        DebugErrorF("No string table files in directory: %s", mask ? mask : "");
        return;
    }
    for (_FILESTATS* file = files; file; file = file->next) {
        void* text = nullptr;
        uint32_t size = 0;
        if (file->size == 0)
            continue; // nothing to read
        if (disk_.RequestBlock(file->path, 0, &size, &text) != ERRORSTATUS_OK) {
            DebugErrorF("Could not open file %s", file->path);
            continue;
        }
        // The result is not needed: errors are already logged, and a bad file does not stop the
        // ones after it.
        ParseText(static_cast<const char*>(text), size);
        disk_.ReleaseBlock(&text);
    }
    disk_.ReleaseStatList(&files);
}
