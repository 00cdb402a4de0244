#pragma once
// A cursor over a text: the engine's line-, word- and number-reader. The text is owned (a zeroed
// area of the "Parse" pool), borrowed from the caller, or borrowed from a resource-library block.
// Besides the cursor it keeps where the current line starts and a movable element end, at which
// every word and character operation stops (unset: the end of the text). Borrowed text is never
// written: operations that edit the text first take a copy of their own.
#include <cstdint>

#include "engine/core/error_status.h"

class Library;

class ParseBuffer {
public:
    static constexpr uint32_t kBorrowed = 0x01;
    static constexpr uint32_t kFromLibrary = 0x02;
    static constexpr uint32_t kUnset = 0xFFFFFFFFu;
    static constexpr uint32_t kInitialCapacity = 128;

    // Flags of StripElementsFromBuffer and ExtractSection.
    static constexpr uint32_t kFindStartMarker = 0x01;
    static constexpr uint32_t kFindEndMarker = 0x02;
    static constexpr uint32_t kTrimTrailingBlanks = 0x04;
    static constexpr uint32_t kSkipLeadingBlanks = 0x08;
    static constexpr uint32_t kStripComments = 0x10;
    static constexpr uint32_t kNoLineBreaks = 0x20;
    static constexpr uint32_t kExcludeMarkers = 0x40;
    static constexpr uint32_t kLiterals = 0x80;

    ParseBuffer();
    ParseBuffer(const ParseBuffer&) = delete;
    ParseBuffer& operator=(const ParseBuffer&) = delete;
    ~ParseBuffer();

    // Storage.
    void SetBuffer(const char* text, uint32_t length);
    void CopyBuffer(const void* source, uint32_t count);
    void ReserveBuffer(uint32_t count);
    void FreeBuffer();
    void Clear();
    void ZeroBuffer();
    void Rewind();
    ERRORSTATUS GetBufferFromLibrary(Library* library, const char* name);
    void ReleaseBufferToLibrary(Library* library);

    // Position and characters.
    uint32_t QueryPosition() const { return cursor_; }
    void SetPosition(uint32_t offset) { cursor_ = offset; }
    char QueryCurrentChar() const { return CharAt(cursor_); }
    const char* QueryCurrentPointer() const { return QueryPointerAt(cursor_); }
    const char* QueryPointerAt(uint32_t offset) const;
    void Advance() { ++cursor_; }
    int IsEndOfBuffer() const { return cursor_ >= length_ || text_[cursor_] == '\0'; }
    int IsEndOfElement() const { return IsEndOfBuffer() || cursor_ >= elementEnd_; }
    int IsDigit() const;
    static int LetterIndex(char c);

    uint32_t QueryLength() const { return length_; }
    uint32_t QueryCapacity() const { return capacity_; }
    uint32_t QueryElementEnd() const { return elementEnd_; }
    void SetElementEnd(uint32_t offset) { elementEnd_ = offset; }
    uint32_t QueryLineStart() const { return lineStart_; }
    uint32_t QueryFlags() const { return flags_; }
    const char* QueryText() const { return text_; }

    // Lines and elements.
    uint32_t FindLineEnd();
    uint32_t FindCommentStart();
    void TrimLineEnd();
    void GotoLineStart() { cursor_ = lineStart_; }
    void GotoLineEnd();
    void SkipLineBreak();
    uint32_t NextLine();
    uint32_t PreviousLine();
    void GotoLastLine();
    uint32_t QueryLineLength();
    // 0 at a line with content (the element end just after its last non-blank character before
    // any "//"), 1 at the end of the text.
    int SkipBlankLines();

    // Words, characters and numbers; all stop at the element end.
    void SkipSpaces();
    void SkipWord();
    int SkipToChar(char c);
    void SkipToNumber();
    void SkipDigits();
    int QueryWord(const char** word, uint32_t* length);
    int QueryRestOfLine(const char** text, uint32_t* length);
    uint32_t Read(void* destination, uint32_t count);
    uint32_t StepBack(uint32_t count);

    // Editing and searching.
    void RemoveBytes(uint32_t offset, uint32_t count);
    void TrimBufferEnd();
    int32_t FindString(const char* pattern, uint32_t patternLength, uint32_t start, uint32_t searchLength) const;
    void StripElementsFromBuffer(uint32_t flags);
    int ExtractSection(ParseBuffer& source, uint32_t flags, const char* startMarker, const char* endMarker);

private:
    char CharAt(uint32_t offset) const { return offset < length_ ? text_[offset] : '\0'; }
    bool IsBreakAt(uint32_t offset) const;
    void RecomputeElementEnd(bool known);
    // Makes the text an owned area of at least `capacity` bytes holding the current text.
    bool MakeOwned(uint32_t capacity);
    void FreeArea();

    uint32_t flags_ = 0;
    const char* text_ = nullptr;   // the text, owned (== area_) or borrowed
    char* area_ = nullptr;         // the owned area, when there is one
    void* libraryBlock_ = nullptr; // a library block lent to the buffer, until given back
    uint32_t length_ = 0;
    uint32_t capacity_ = 0;
    uint32_t cursor_ = 0;
    uint32_t elementEnd_ = kUnset;
    uint32_t lineStart_ = 0;
};

int IsLineEnd(const char* p);
const char* SkipLeadingBlanks(const char* p, uint32_t* remaining);
const char* SkipToWordEnd(const char* p, uint32_t* remaining, char stop);
uint32_t QueryWordLength(const char* p, uint32_t length);
