#pragma once
// The parser of the definition language: reads the scanner's tokens definition by definition,
// creates one record per definition through the record factory, looks each stat word up in its
// kind's registry and hands the value to the record's setter of the matching form. It owns the
// number-list store, the "#define" table and "#include" handling, and reports every problem as a
// script error with the scanner's line and column. A syntax error ends the file; records already
// made stay, and the one in progress keeps what was set.
#include <cstdint>

#include "game/rules/rule_kind.h"

class RuleRecord;
class RuleRecordFactory;
class RuleIncludeSource;
class NumberList;
class Library;
class DPDefineTable;

inline constexpr int32_t kParseAccepted = 0;
inline constexpr int32_t kParseSyntaxError = 1;
inline constexpr int32_t kParseStackOverflow = 2;
// The deepest the parser's stack may grow (a long chain of '+', '-' or '|' grows it).
inline constexpr int32_t kParserStackLimit = 10000;
// Includes may nest this deep; a deeper one is refused.
inline constexpr int32_t kMaxIncludeDepth = 16;

// Parses the scanner's current input: 0 accepted, 1 stopped at a syntax error, 2 stack overflow.
int32_t DPParseScript();

// At game initialisation (before the stat names are registered) and shutdown.
void DPInitParser();
void DPShutdownParser();
// Before every file: position 1:1, no script name, no defines, an empty number list and no
// current record of any kind.
void DPResetParser();
// Parses every file matching the pattern ("Data\*.SHIP"), in order of their names.
void DPLoadDefinitionFiles(const char* pathPattern);
// Reads the named script in place of the directive; logs and goes on when it cannot.
void DPIncludeScript(const char* name);

// Where records are made and includes come from; neither is owned. Without a factory, or when it
// makes no record, the definition's stats are read and dropped; without an include source every
// include fails.
void DPSetRecordFactory(RuleRecordFactory* factory);
void DPSetIncludeSource(RuleIncludeSource* source);

// Takes includes from a resource library's entries (null: no includes), and registers the files
// matching a mask in it as plain-file entries under their upper-case names.
void DPSetIncludeLibrary(Library* library);
void DPRegisterIncludeFiles(const char* pathMask);

RuleRecord* DPQueryCurrentRecord(RuleKind kind);
NumberList& DPQueryNumberList();
DPDefineTable& DPQueryDefines();
void DPClearNumberList();
