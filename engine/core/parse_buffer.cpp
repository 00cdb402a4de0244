/*
 * Reads a text line by line and word by word through one cursor, and cuts out or cleans sections
 * of it. Text comes in through SetBuffer, which borrows it, or CopyBuffer, which fills a zeroed
 * area. To read a line, FindLineEnd or FindCommentStart sets elementEnd_, TrimLineEnd may draw it
 * in, and the word and character steps then stop there. NextLine and PreviousLine renew that end
 * only if one was set. ExtractSection joins the parts: FindString locates the markers, CopyBuffer
 * takes the bytes between them and StripElementsFromBuffer rewrites the copy.
 */
#include "engine/core/parse_buffer.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/core/name_hash.h"

namespace {

// The pool is built when the first buffer's constructor allocates from it, so it is finished
// before that buffer and outlives buffers that are themselves static.
MemManager& ParsePool() {
    static MemManager pool("Parse");
    return pool;
}

// NUL counts as a break, yet SkipLineBreak does not step over it, so NextLine cannot get past a
// NUL inside the text.
bool IsBreakChar(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

} // namespace

ParseBuffer::ParseBuffer() {
    ReserveBuffer(kInitialCapacity);
}

ParseBuffer::~ParseBuffer() {
    FreeArea();
}

// Leaves text_ as it is, so a caller that goes on using the buffer must set it anew.
void ParseBuffer::FreeArea() {
    if (area_)
        ParsePool().Free(&area_);
    area_ = nullptr;
}

void ParseBuffer::SetBuffer(const char* text, uint32_t length) {
    FreeArea();
    cursor_ = 0;
    lineStart_ = 0;
    elementEnd_ = kUnset;
    if (!text) {
        text_ = nullptr;
        capacity_ = length_ = 0;
        // ReserveBuffer does nothing while this flag is set, so it has to go before the buffer can
        // own text again.
        flags_ &= ~kBorrowed;
        return;
    }
    text_ = text;
    capacity_ = length_ = length;
    flags_ |= kBorrowed;
}

void ParseBuffer::CopyBuffer(const void* source, uint32_t count) {
    // Borrowed text belongs to the caller: the copy goes into an area of the buffer's own.
    if (flags_ & kBorrowed)
        FreeBuffer();
    ReserveBuffer(count + 1u);
    // Catches a failed reservation, and also a count of 0xFFFFFFFF, for which count + 1 wraps to
    // 0.
    if (!area_ || capacity_ <= count)
        return;
    if (source && count)
        std::memcpy(area_, source, count);
    length_ = count;
}

// Old contents are not carried over: a large enough area is reused and zeroed, a smaller one is
// freed before the new one is requested.
void ParseBuffer::ReserveBuffer(uint32_t count) {
    if (flags_ & kBorrowed)
        return;
    if (count > capacity_ || !area_) {
        FreeArea();
        text_ = nullptr;
        capacity_ = 0;
        // A count of 0 gets here only when there is no area, and ends like a failed allocation,
        // with no text and zero capacity.
        if (count == 0 || ParsePool().Allocate(&area_, count, __FILE__, __LINE__) != ERRORSTATUS_OK) {
            area_ = nullptr;
            ENGINE_ASSERT();
            Clear(); // in every case, as after a reservation that succeeded
            return;
        }
        text_ = area_;
        capacity_ = count;
    }
    Clear();
}

void ParseBuffer::FreeBuffer() {
    if (flags_ & kBorrowed) {
        flags_ &= ~kBorrowed;
        text_ = nullptr;
    } else {
        FreeArea();
        text_ = nullptr;
    }
    capacity_ = 0;
    length_ = 0;
    cursor_ = 0;
    lineStart_ = 0;
    elementEnd_ = kUnset;
}

void ParseBuffer::Clear() {
    ZeroBuffer();
    Rewind();
}

void ParseBuffer::ZeroBuffer() {
    // The whole capacity is zeroed, not just length_; CopyBuffer relies on this for the NUL after
    // its text.
    if (area_ && !(flags_ & kBorrowed))
        std::memset(area_, 0, capacity_);
    length_ = 0;
}

void ParseBuffer::Rewind() {
    cursor_ = 0;
    lineStart_ = 0;
}

// An offset past the end gives the end pointer, so the result is null only when there is no text.
const char* ParseBuffer::QueryPointerAt(uint32_t offset) const {
    if (!text_)
        return nullptr;
    return text_ + (offset <= length_ ? offset : length_);
}

int ParseBuffer::IsDigit() const {
    char c = QueryCurrentChar();
    return c >= '0' && c <= '9';
}

int ParseBuffer::LetterIndex(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 1;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 1;
    return 0;
}

bool ParseBuffer::IsBreakAt(uint32_t offset) const {
    return IsBreakChar(CharAt(offset));
}

uint32_t ParseBuffer::FindLineEnd() {
    uint32_t end = cursor_;
    while (end < length_ && !IsBreakChar(text_[end]))
        ++end;
    // Matters only when SetPosition or Advance has put the cursor past the text.
    if (end > length_)
        end = length_;
    elementEnd_ = end;
    return end;
}

// Quotes are not looked at, so a "//" inside a literal ends the element too.
uint32_t ParseBuffer::FindCommentStart() {
    uint32_t end = cursor_;
    while (end < length_ && !IsBreakChar(text_[end])) {
        if (text_[end] == '/' && end + 1 < length_ && text_[end + 1] == '/')
            break;
        ++end;
    }
    if (end > length_)
        end = length_;
    elementEnd_ = end;
    return end;
}

// Draws in whichever end is set, so after FindCommentStart it removes the blanks before the
// comment. Tabs stay, and the end does not go below the cursor.
void ParseBuffer::TrimLineEnd() {
    if (elementEnd_ == kUnset)
        FindLineEnd();
    while (elementEnd_ > cursor_ && CharAt(elementEnd_ - 1) == ' ')
        --elementEnd_;
}

void ParseBuffer::GotoLineEnd() {
    cursor_ = FindLineEnd();
}

// Takes one break: "\r\n", "\r" or "\n". In "\n\r" the '\r' is left over and makes an empty line.
void ParseBuffer::SkipLineBreak() {
    if (cursor_ < length_ && text_[cursor_] == '\r')
        ++cursor_;
    if (cursor_ < length_ && text_[cursor_] == '\n')
        ++cursor_;
}

void ParseBuffer::RecomputeElementEnd(bool known) {
    if (known)
        FindLineEnd();
    else
        elementEnd_ = kUnset;
}

uint32_t ParseBuffer::NextLine() {
    // Must be read before GotoLineEnd, whose FindLineEnd call sets elementEnd_.
    const bool known = elementEnd_ != kUnset;
    GotoLineEnd();
    SkipLineBreak();
    RecomputeElementEnd(known);
    lineStart_ = cursor_;
    return cursor_;
}

// Backs over the whole run of breaks before the current line, then to the start of the text before
// them, so empty lines are passed over: in "A\r\n\r\nB" it goes from 5 to 0.
uint32_t ParseBuffer::PreviousLine() {
    GotoLineStart();
    if (cursor_ == 0)
        return 0;
    const bool known = elementEnd_ != kUnset;
    uint32_t p = cursor_ - 1;
    while (p > 0 && IsBreakAt(p))
        --p;
    while (p > 0 && !IsBreakAt(p - 1))
        --p;
    cursor_ = lineStart_ = p;
    RecomputeElementEnd(known);
    return cursor_;
}

// Walks forward from the cursor, remembering the start of each line it leaves. If the cursor is
// already at the end, the loop does not run and the result is offset 0.
void ParseBuffer::GotoLastLine() {
    uint32_t last = 0;
    while (!IsEndOfBuffer()) {
        last = lineStart_;
        NextLine();
    }
    cursor_ = lineStart_ = last;
}

// Counts from the cursor, not from lineStart_, up to an end already set, which may leave out a
// comment or trailing blanks.
uint32_t ParseBuffer::QueryLineLength() {
    if (elementEnd_ == kUnset)
        FindLineEnd();
    return elementEnd_ > cursor_ ? elementEnd_ - cursor_ : 0;
}

int ParseBuffer::SkipBlankLines() {
    for (;;) {
        SkipSpaces();
        // This sets the end anew, so it has to come before the trim: in "Word  // c" the end goes
        // to 6, then back to 4. A line of blanks or only a comment gives an empty element.
        FindCommentStart();
        TrimLineEnd();
        if (cursor_ < elementEnd_)
            return 0;
        if (IsEndOfBuffer())
            return 1;
        NextLine();
    }
}

void ParseBuffer::SkipSpaces() {
    while (!IsEndOfElement() && text_[cursor_] == ' ')
        ++cursor_;
}

void ParseBuffer::SkipWord() {
    while (!IsEndOfElement() && text_[cursor_] != ' ')
        ++cursor_;
    SkipSpaces();
}

int ParseBuffer::SkipToChar(char c) {
    while (!IsEndOfElement() && text_[cursor_] != c)
        ++cursor_;
    return IsEndOfElement() ? 1 : 0;
}

// A '-' directly before the digit belongs to the number: in "x -12" the digit is found at 3 and
// the cursor goes back to 2.
void ParseBuffer::SkipToNumber() {
    while (!IsEndOfElement() && !IsDigit())
        ++cursor_;
    if (!IsEndOfElement() && cursor_ > 0 && text_[cursor_ - 1] == '-')
        --cursor_;
}

void ParseBuffer::SkipDigits() {
    while (!IsEndOfElement() && IsDigit())
        ++cursor_;
}

// Leading blanks are not skipped: on a blank it returns 0 with a length of 0 and the cursor stays,
// so a loop over words needs SkipSpaces between calls. At the end, length is not written.
int ParseBuffer::QueryWord(const char** word, uint32_t* length) {
    if (word)
        *word = QueryCurrentPointer();
    if (IsEndOfElement())
        return 1;
    uint32_t count = 0;
    while (!IsEndOfElement() && text_[cursor_] != ' ') {
        ++cursor_;
        ++count;
    }
    if (length)
        *length = count;
    return 0;
}

int ParseBuffer::QueryRestOfLine(const char** text, uint32_t* length) {
    if (text)
        *text = QueryCurrentPointer();
    // Replaces a trimmed or comment end, so the rest includes comments and trailing blanks.
    FindLineEnd();
    if (IsEndOfElement())
        return 1;
    uint32_t count = 0;
    while (!IsEndOfElement()) {
        ++cursor_;
        ++count;
    }
    if (length)
        *length = count;
    return 0;
}

// Bounded by length_, not by the element end. A null destination still moves the cursor, and no
// terminator is added.
uint32_t ParseBuffer::Read(void* destination, uint32_t count) {
    uint32_t left = cursor_ < length_ ? length_ - cursor_ : 0;
    uint32_t taken = count < left ? count : left;
    if (taken && destination)
        std::memcpy(destination, text_ + cursor_, taken);
    cursor_ += taken;
    return taken;
}

uint32_t ParseBuffer::StepBack(uint32_t count) {
    if (count <= cursor_) {
        cursor_ -= count;
        return count;
    }
    return cursor_;
}

void ParseBuffer::RemoveBytes(uint32_t offset, uint32_t count) {
    if ((flags_ & kBorrowed) || !area_) {
        ENGINE_ASSERT(); // borrowed text is the caller's and is never written
        return;
    }
    if (offset >= capacity_ || count == 0)
        return;
    if (count > capacity_ - offset)
        count = capacity_ - offset;
    // The whole capacity shifts and the tail is zeroed, so that strnlen finds the new end.
    std::memmove(area_ + offset, area_ + offset + count, capacity_ - offset - count);
    std::memset(area_ + capacity_ - count, 0, count);
    length_ = static_cast<uint32_t>(strnlen(area_, capacity_));
    // A cursor behind the cut moves with its text, from 12 to 6 when 6 bytes go at 5; one inside
    // the cut lands on offset.
    if (cursor_ > offset)
        cursor_ = cursor_ >= offset + count ? cursor_ - count : offset;
    if (lineStart_ > offset)
        lineStart_ = lineStart_ >= offset + count ? lineStart_ - count : offset;
    RecomputeElementEnd(elementEnd_ != kUnset);
}

void ParseBuffer::TrimBufferEnd() {
    // Areas of fewer than two bytes have nothing before their last byte to trim.
    if ((flags_ & kBorrowed) || !area_ || capacity_ < 2)
        return;
    for (uint32_t i = capacity_ - 1; i-- > 0;) {
        char c = area_[i];
        // NUL counts as a break here, which lets the scan pass the zero padding and reach the text
        // before it.
        if (c != ' ' && !IsBreakChar(c))
            break;
        area_[i] = '\0';
    }
}

// Compares a rolling hash of each window with the pattern's and confirms a match byte by byte,
// since the hash ignores case and treats all non-letters alike. The result is relative to start,
// or -1. A zero patternLength means strlen, a zero searchLength the rest of the text.
int32_t ParseBuffer::FindString(const char* pattern, uint32_t patternLength, uint32_t start,
                                uint32_t searchLength) const {
    if (!pattern || !text_ || start > length_)
        return -1;
    const uint32_t m = patternLength ? patternLength : static_cast<uint32_t>(std::strlen(pattern));
    uint32_t span = length_ - start;
    if (searchLength && searchLength < span)
        span = searchLength;
    if (m == 0 || m > span)
        return -1;
    const uint32_t modulus = static_cast<uint32_t>(kNameHashModulus);
    const char* text = text_ + start;
    uint32_t factor = 1;
    // Ends as 32^(m-1) modulo the modulus, the weight of the window's first character.
    for (uint32_t i = 1; i < m; ++i)
        factor = (factor * 32u) % modulus;
    uint32_t wanted = 0, window = 0;
    for (uint32_t i = 0; i < m; ++i) {
        wanted = (wanted * 32u + uint32_t(LetterIndex(pattern[i]))) % modulus;
        window = (window * 32u + uint32_t(LetterIndex(text[i]))) % modulus;
    }
    for (uint32_t j = 0; j + m <= span; ++j) {
        if (wanted == window && std::memcmp(text + j, pattern, m) == 0)
            return static_cast<int32_t>(j);
        if (j + m < span) {
            // Takes the first character out of the hash. Its index is at most 26 and factor is
            // below the modulus, so adding 32 times the modulus keeps the unsigned difference from
            // wrapping.
            uint32_t h = (window + modulus * 32u - uint32_t(LetterIndex(text[j])) * factor) % modulus;
            window = (h * 32u + uint32_t(LetterIndex(text[j + m]))) % modulus;
        }
    }
    return -1;
}

void ParseBuffer::StripElementsFromBuffer(uint32_t flags) {
    if ((flags_ & kBorrowed) || !area_)
        return;
    // Output is at most as long as the input, so one extra byte is enough to keep a NUL after it.
    const uint32_t size = length_ + 1u;
    char* out = nullptr;
    if (ParsePool().Allocate(&out, size, __FILE__, __LINE__) != ERRORSTATUS_OK) {
        ENGINE_ASSERT();
        return;
    }
    std::memset(out, 0, size);
    uint32_t used = 0;
    Rewind();
    while (!IsEndOfBuffer()) {
        const uint32_t lineEnd = FindLineEnd();
        if (flags & kSkipLeadingBlanks)
            SkipSpaces();
        bool afterLiteral = false;
        if (!(flags & kLiterals)) {
            if (flags & kStripComments)
                FindCommentStart();
            if (flags & kTrimTrailingBlanks)
                TrimLineEnd();
            while (cursor_ < elementEnd_)
                out[used++] = text_[cursor_++];
        } else {
            bool inLiteral = false;
            // Marks the output just after the last closed literal, so that trimming below cannot
            // eat into it.
            uint32_t lineOut = used;
            while (cursor_ < lineEnd) {
                char c = text_[cursor_];
                if (inLiteral) {
                    out[used++] = c;
                    ++cursor_;
                    if (c == '"') {
                        inLiteral = false;
                        afterLiteral = true;
                        lineOut = used;
                        // Two literals apart only by blanks become one.
                        uint32_t next = cursor_;
                        while (next < lineEnd && text_[next] == ' ')
                            ++next;
                        if (next < lineEnd && text_[next] == '"') {
                            // Drops the closing quote just written and skips the next opening one:
                            // "a"  "b" becomes "ab".
                            --used;
                            cursor_ = next + 1;
                            inLiteral = true;
                        }
                    }
                    continue;
                }
                if ((flags & kStripComments) && c == '/' && cursor_ + 1 < lineEnd && text_[cursor_ + 1] == '/')
                    break;
                if (c == '"') {
                    inLiteral = true;
                    afterLiteral = false;
                }
                out[used++] = c;
                ++cursor_;
            }
            if (inLiteral)
                DebugError("A string literal spans the end of a line ParseBuffer::StripElementsFromBuffer");
            if (flags & kTrimTrailingBlanks) {
                while (used > lineOut && out[used - 1] == ' ')
                    --used;
            }
            // Stays true only if nothing follows the closed literal on its line; the line break is
            // then dropped.
            afterLiteral = afterLiteral && !inLiteral && used == lineOut;
        }
        cursor_ = lineEnd;
        const bool keepBreak = !(flags & kNoLineBreaks) && !afterLiteral;
        if (cursor_ < length_ && text_[cursor_] == '\r') {
            if (keepBreak)
                out[used++] = '\r';
            ++cursor_;
        }
        if (cursor_ < length_ && text_[cursor_] == '\n') {
            if (keepBreak)
                out[used++] = '\n';
            ++cursor_;
        }
        lineStart_ = cursor_;
        elementEnd_ = kUnset;
    }
    FreeArea();
    area_ = out;
    text_ = out;
    capacity_ = size;
    length_ = used;
    cursor_ = lineStart_ = 0;
    elementEnd_ = kUnset;
}

int ParseBuffer::ExtractSection(ParseBuffer& source, uint32_t flags, const char* startMarker, const char* endMarker) {
    uint32_t start = source.cursor_;
    if (flags & kFindStartMarker) {
        int32_t at = source.FindString(startMarker, 0, source.cursor_, 0);
        if (at < 0)
            return 1;
        uint32_t marker = source.cursor_ + uint32_t(at);
        uint32_t markerLength = static_cast<uint32_t>(std::strlen(startMarker));
        start = (flags & kExcludeMarkers) ? marker + markerLength : marker;
        // Moving past the start marker makes the search for the end marker begin behind it. The
        // cursor stays here if that search fails.
        source.cursor_ = marker + markerLength;
    }
    uint32_t end;
    if (flags & kFindEndMarker) {
        int32_t at = source.FindString(endMarker, 0, source.cursor_, 0);
        if (at < 0)
            return 1;
        uint32_t marker = source.cursor_ + uint32_t(at);
        uint32_t markerLength = static_cast<uint32_t>(std::strlen(endMarker));
        end = (flags & kExcludeMarkers) ? marker : marker + markerLength;
        source.cursor_ = marker + markerLength;
    } else {
        end = source.FindLineEnd();
        source.cursor_ = end;
    }
    do {
        source.SkipLineBreak();
    } while (source.cursor_ < source.length_ &&
             (source.text_[source.cursor_] == '\r' || source.text_[source.cursor_] == '\n'));
    source.lineStart_ = source.cursor_;
    // Happens when the cursor was past the end of the source, where FindLineEnd returns length_;
    // the section is then empty.
    if (end < start)
        end = start;
    CopyBuffer(source.text_ + start, end - start);
    Rewind();
    StripElementsFromBuffer(flags);
    return 0;
}

int IsLineEnd(const char* p) {
    return p && IsBreakChar(*p);
}

const char* SkipLeadingBlanks(const char* p, uint32_t* remaining) {
    while (p && remaining && *remaining > 0 && *p != '\0' && *p == ' ') {
        ++p;
        --*remaining;
    }
    return p;
}

// A stop of NUL means no extra stop character; remaining is counted down along with p.
const char* SkipToWordEnd(const char* p, uint32_t* remaining, char stop) {
    while (p && remaining && *remaining > 0 && *p != '\0' && *p != ' ' && *p != '\r' && *p != '\n' &&
           (stop == '\0' || *p != stop)) {
        ++p;
        --*remaining;
    }
    return p;
}

uint32_t QueryWordLength(const char* p, uint32_t length) {
    uint32_t n = 0;
    while (p && n < length && p[n] != '\0' && p[n] != ' ' && p[n] != '\r' && p[n] != '\n')
        ++n;
    return n;
}
