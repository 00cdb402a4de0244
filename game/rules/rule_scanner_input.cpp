// The scanner's inputs: the scanner buffer filled from the current ParseBuffer, the stack of
// inputs opened by includes, and the entry points of the one scanner of the rule parser.
#include <cctype>
#include <cstring>
#include <new>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/core/parse_buffer.h"
#include "engine/core/string_utils.h"
#include "game/rules/rule_include.h"
#include "game/rules/rule_scanner.h"

struct RuleScanner::Include {
    Include* next;
    char* buffer;
    ParseBuffer* input;
    int32_t line;
    int32_t column;
    uint32_t position;
    uint32_t length;
    bool inputDone;
    bool atLineStart;
    char nameField[kNameSize];
    char includeName[kIncludeNameSize];
};

MemManager& DPLexPool() {
    static MemManager pool("DPLex");
    return pool;
}

RuleScanner::RuleScanner() = default;

RuleScanner::~RuleScanner() {
    DeleteInput();
}

void RuleScanner::CreateInput() {
    if (input_)
        return;
    input_ = new (std::nothrow) ParseBuffer();
    if (DPLexPool().Allocate(&buffer_, kBufferSize + 2, __FILE__, __LINE__) != ERRORSTATUS_OK) {
        DebugError("Unable to allocate the rule scanner's buffer");
        buffer_ = nullptr;
    }
    Reset();
}

void RuleScanner::DeleteInput() {
    while (PopCurrBuffer(nullptr, 1) == 0) {
    }
    if (buffer_)
        DPLexPool().Free(&buffer_);
    delete input_;
    input_ = nullptr;
}

void RuleScanner::Reset() {
    // An include left open (a file stopped by a syntax error inside it) would otherwise take over
    // the next file's end of input.
    while (PopCurrBuffer(nullptr, 1) == 0) {
    }
    line_ = 1;
    column_ = 1;
    position_ = 0;
    length_ = 0;
    inputDone_ = false;
    atLineStart_ = true;
    // Every file starts outside any record, comment or declaration, whatever the last one did.
    mode_ = 0;
    commentReturnMode_ = 0;
    declarationReturnMode_ = 0;
    includeName_[0] = '\0';
}

ERRORSTATUS RuleScanner::PushCurrBuffer(const char* nameField) {
    Include* entry = nullptr;
    if (DPLexPool().Allocate(&entry, sizeof(Include), __FILE__, __LINE__) != ERRORSTATUS_OK) {
        DebugError("Memory allocation error in DPPushCurrBuffer");
        return ERRORSTATUS_FAILED;
    }
    char* buffer = nullptr;
    if (DPLexPool().Allocate(&buffer, kBufferSize + 2, __FILE__, __LINE__) != ERRORSTATUS_OK) {
        DebugError("Unable to allocate a rule scanner buffer in DPPushCurrBuffer");
        DPLexPool().Free(&entry);
        return ERRORSTATUS_FAILED;
    }
    auto* input = new (std::nothrow) ParseBuffer();
    if (!input) {
        DebugError("Memory allocation error in DPPushCurrBuffer");
        DPLexPool().Free(&buffer);
        DPLexPool().Free(&entry);
        return ERRORSTATUS_FAILED;
    }
    entry->next = includes_;
    entry->buffer = buffer_;
    entry->input = input_;
    entry->line = line_;
    entry->column = column_;
    entry->position = position_;
    entry->length = length_;
    entry->inputDone = inputDone_;
    entry->atLineStart = atLineStart_;
    SafeStrNCpy(entry->nameField, nameField ? nameField : "", sizeof(entry->nameField));
    std::memcpy(entry->includeName, includeName_, sizeof(includeName_));
    includes_ = entry;
    ++depth_;

    buffer_ = buffer;
    input_ = input;
    position_ = 0;
    length_ = 0;
    inputDone_ = false;
    atLineStart_ = true;
    line_ = 1;
    column_ = 1;
    includeName_[0] = '\0';
    return ERRORSTATUS_OK;
}

int RuleScanner::PopCurrBuffer(char* nameField, int release) {
    Include* entry = includes_;
    if (!entry)
        return 1;
    if (buffer_)
        DPLexPool().Free(&buffer_);
    if (release && source_)
        source_->ReleaseScript(input_);
    delete input_;

    includes_ = entry->next;
    --depth_;
    buffer_ = entry->buffer;
    input_ = entry->input;
    line_ = entry->line;
    column_ = entry->column;
    position_ = entry->position;
    length_ = entry->length;
    inputDone_ = entry->inputDone;
    atLineStart_ = entry->atLineStart;
    std::memcpy(includeName_, entry->includeName, sizeof(includeName_));
    if (nameField)
        SafeStrNCpy(nameField, entry->nameField, kNameSize);
    DPLexPool().Free(&entry);
    return 0;
}

void RuleScanner::SetIncludeName(const char* name) {
    SafeStrNCpy(includeName_, name ? name : "", sizeof(includeName_));
}

namespace {

// Two include names name one file when they differ only in case or in which slash separates their
// folders, as the game folder finds files; so a file cannot include itself under another spelling.
bool SameIncludeFile(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const char ca = *a == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(*a)));
        const char cb = *b == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(*b)));
        if (ca != cb)
            return false;
        if (ca == '\0')
            return true;
    }
}

} // namespace

int RuleScanner::IsIncludeOpen(const char* name) const {
    if (!name)
        return 0;
    char cut[kIncludeNameSize];
    SafeStrNCpy(cut, name, sizeof(cut));
    if (includeName_[0] && SameIncludeFile(includeName_, cut))
        return 1;
    for (const Include* entry = includes_; entry; entry = entry->next) {
        if (entry->includeName[0] && SameIncludeFile(entry->includeName, cut))
            return 1;
    }
    return 0;
}

void RuleScanner::Fill() {
    if (!buffer_ || inputDone_)
        return;
    if (position_ > 0) {
        std::memmove(buffer_, buffer_ + position_, length_ - position_);
        length_ -= position_;
        position_ = 0;
    }
    while (length_ < kBufferSize && !inputDone_) {
        const uint32_t room = kBufferSize - length_;
        const uint32_t taken = input_->Read(buffer_ + length_, room < kReadSize ? room : kReadSize);
        if (taken == 0)
            inputDone_ = true;
        length_ += taken;
    }
    buffer_[length_] = '\0';
    buffer_[length_ + 1] = '\0';
}

bool RuleScanner::MakeRoom() {
    if (inputDone_ || (position_ == 0 && length_ >= kBufferSize))
        return false;
    Fill();
    return true;
}

namespace {
DPTokenValue gTokenValue;
} // namespace

RuleScanner& DPScanner() {
    // Never destroyed: its buffers belong to pools that may be gone by the time statics die, so
    // the parser's shutdown releases them instead.
    static RuleScanner* scanner = new RuleScanner();
    return *scanner;
}
DPToken DPScanToken() {
    return DPScanner().Scan(&gTokenValue);
}
const DPTokenValue& DPQueryTokenValue() {
    return gTokenValue;
}
void DPResetScanner() {
    DPScanner().Reset();
}
void DPCreateScannerInput() {
    DPScanner().CreateInput();
}
void DPDeleteScannerInput() {
    DPScanner().DeleteInput();
}
ERRORSTATUS DPPushCurrBuffer(const char* nameField) {
    return DPScanner().PushCurrBuffer(nameField);
}
int DPPopCurrBuffer(char* nameField, int release) {
    return DPScanner().PopCurrBuffer(nameField, release);
}
