#pragma once
// The scanner of the definition language: turns the text of a rule file into tokens, substitutes
// names made with "#define", skips comments and C structure declarations, counts lines and
// columns for messages and keeps the stack of inputs opened by "#include". Each input is read
// through a ParseBuffer into a scanner buffer of its own, so no token is longer than that buffer:
// a longer identifier or number is reported and skipped, a longer literal loses its opening quote.
// Comments may be any length.
#include <cstdint>

#include "engine/core/error_status.h"
#include "game/rules/rule_token.h"

class MemManager;
class ParseBuffer;
class DPDefineTable;
class RuleIncludeSource;

class RuleScanner {
public:
    static constexpr uint32_t kBufferSize = 16384;
    static constexpr uint32_t kReadSize = 8192;
    static constexpr int32_t kNameSize = 40;
    static constexpr int32_t kIncludeNameSize = 260;
    // Modes: 0 outside records, 1 to 10 inside a record of each kind, then these two.
    static constexpr int32_t kModeComment = 11;
    static constexpr int32_t kModeDeclaration = 12;

    RuleScanner();
    RuleScanner(const RuleScanner&) = delete;
    RuleScanner& operator=(const RuleScanner&) = delete;
    ~RuleScanner();

    // The outermost input, kept from game initialisation to shutdown.
    void CreateInput();
    void DeleteInput();
    ParseBuffer* QueryInput() const { return input_; }

    // Before every file: line and column 1, scanner buffer emptied, outside any record, comment or
    // declaration, and no include left open.
    void Reset();
    DPToken Scan(DPTokenValue* value);

    // Saves the current input (with a copy of the 40-character name field) and starts a new, empty
    // one, which the caller fills; 1 when nothing could be pushed.
    ERRORSTATUS PushCurrBuffer(const char* nameField);
    // Ends the current include and returns to the input saved last, copying its name back into the
    // name field; with `release` the include's text is first given back to the include source.
    // 1 when no include is open.
    int PopCurrBuffer(char* nameField, int release);
    int32_t QueryIncludeDepth() const { return depth_; }
    // Names the current input (an include's entry name, or the file's upper-case path), so that an
    // include of an input that is already open can be refused.
    void SetIncludeName(const char* name);
    int IsIncludeOpen(const char* name) const;

    void SetDefines(const DPDefineTable* defines) { defines_ = defines; }
    void SetIncludeSource(RuleIncludeSource* source) { source_ = source; }
    // Where end of input pops an include: the parser's script-name field.
    void SetNameField(char* nameField) { nameField_ = nameField; }

    int32_t QueryLine() const { return line_; }
    int32_t QueryColumn() const { return column_; }
    int32_t QueryMode() const { return mode_; }

private:
    struct Include;
    enum Match : int32_t { kNoMatch = 0, kNeedMore = -1 };

    // Moves the unread text to the front and reads until the scanner buffer is full.
    void Fill();
    uint32_t Available() const { return length_ - position_; }
    // Advances over n characters, counting lines and columns unless `keepColumn`.
    void Consume(uint32_t n, bool keepColumn = false);

    int32_t MatchWholeLineComment() const;
    int32_t MatchIdentifier() const;
    int32_t MatchNumber(bool* isFloat) const;
    int32_t MatchLiteral() const;
    struct Declaration {
        uint32_t length = 0;
        bool entersMode = false;
        bool needMore = false;
    };
    Declaration MatchDeclaration(uint32_t start) const;
    int32_t MatchDeclarationEnd() const;
    // After a match said it needs more text: refills and says whether scanning again can help.
    bool MakeRoom();
    void SkipTooLong();
    void TooLong();

    DPToken ScanRecordText(DPTokenValue* value, bool* produced);
    void ScanComment();
    void ScanDeclaration();
    DPToken ScanIdentifier(uint32_t length, DPTokenValue* value, bool* produced);
    DPToken ScanNumber(uint32_t length, bool isFloat, DPTokenValue* value);

    char* buffer_ = nullptr; // kBufferSize + 2 characters
    uint32_t position_ = 0;
    uint32_t length_ = 0;
    bool inputDone_ = false;
    bool atLineStart_ = true;
    ParseBuffer* input_ = nullptr;
    int32_t line_ = 1;
    int32_t column_ = 1;

    int32_t mode_ = 0;
    int32_t commentReturnMode_ = 0;
    int32_t declarationReturnMode_ = 0;

    Include* includes_ = nullptr;
    int32_t depth_ = 0;
    char includeName_[kIncludeNameSize] = {};

    const DPDefineTable* defines_ = nullptr;
    RuleIncludeSource* source_ = nullptr;
    char* nameField_ = nullptr;
};

// The scanner of the rule parser, and its entry points by their usual names.
RuleScanner& DPScanner();
DPToken DPScanToken();
const DPTokenValue& DPQueryTokenValue();
void DPResetScanner();
void DPCreateScannerInput();
void DPDeleteScannerInput();
ERRORSTATUS DPPushCurrBuffer(const char* nameField);
int DPPopCurrBuffer(char* nameField, int release);
// The "DPLex" pool of the scanner and the rule-file reader.
MemManager& DPLexPool();
