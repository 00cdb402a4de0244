/*
 * Turns tokens into filled records by recursive descent with one token of lookahead. Each parse
 * runs a fresh Parser, whose definitions open a record, add a define or switch the scanner to
 * another script. Numbers gather in gNumbers as runs of index and count, go to the current
 * record's setter, and are then cleared. The other globals outlive a parse, so DPResetParser has
 * to run between files. A false from a grammar method means the error is already reported and goes
 * straight up to Run.
 */
#include "game/rules/rule_parser.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/debug_log.h"
#include "game/rules/define_table.h"
#include "game/rules/number_list.h"
#include "game/rules/rule_include.h"
#include "game/rules/rule_record.h"
#include "game/rules/rule_scanner.h"
#include "game/rules/script_error.h"
#include "game/rules/stat_name.h"

namespace {

// Rows are reached by casting a RuleKind to an index, so a misplaced row would give a kind
// another's tokens. Each message serves as a printf format and must hold exactly one %s.
struct KindInfo {
    DPToken opener;
    DPToken closer;
    bool hasId;
    const char* integerMessage;
    const char* realMessage;
    const char* textMessage;
};

// In RuleKind order.
constexpr KindInfo kKinds[kRuleKindCount] = {
    {DPToken::QM_SHIPDEF, DPToken::QM_SHIPDEFEND, false, "Unable to find integer ship type stat named %s",
     "Unable to find float ship stat stat named %s", "Unable to find string ship stat stat named %s"},
    {DPToken::IMP_IMPDEF, DPToken::IMP_IMPDEFEND, false, "Unable to find integer improvement stat named %s",
     "Unable to find float improvement stat named %s", "Unable to find string improvement stat named %s"},
    {DPToken::TECH_TECHDEF, DPToken::TECH_TECHDEFEND, true, "Unable to find integer tech stat named %s",
     "Unable to find float tech stat named %s", "Unable to find string tech stat named %s"},
    {DPToken::ANOM_ANOMDEF, DPToken::ANOM_ANOMDEFEND, false, "Unable to find integer anomoly stat named %s",
     "Unable to find float anomoly stat named %s", "Unable to find string anomoly stat named %s"},
    {DPToken::EVENT_EVENTDEF, DPToken::EVENT_EVENTDEFEND, false, "Unable to find integer event stat named %s",
     "Unable to find float event stat named %s", "Unable to find string event stat named %s"},
    {DPToken::UPISSUE_UPISSUEDEF, DPToken::UPISSUE_UPISSUEDEFEND, false, "Unable to find integer upissue stat named %s",
     "Unable to find float upissue stat named %s", "Unable to find string upissue stat named %s"},
    {DPToken::INVTACTIC_INVTACTICDEF, DPToken::INVTACTIC_INVTACTICDEFEND, false,
     "Unable to find integer InvTactic stat named %s", "Unable to find float InvTactic stat named %s",
     "Unable to find string InvTactic stat named %s"},
    {DPToken::SBMOD_SBMODDEF, DPToken::SBMOD_SBMODDEFEND, true, "Unable to find integer starbase module stat named %s",
     "Unable to find float starbase module stat named %s", "Unable to find string starbase module stat named %s"},
    {DPToken::RESOURCE_RESOURCEDEF, DPToken::RESOURCE_RESOURCEDEFEND, true,
     "Unable to find integer Resource stat named %s", "Unable to find float Resource stat named %s",
     "Unable to find string Resource stat named %s"},
    {DPToken::POLITICALPARTY_POLITICALPARTYDEF, DPToken::POLITICALPARTY_POLITICALPARTYDEFEND, false,
     "Unable to find integer political party type stat named %s",
     "Unable to find float political party type stat named %s",
     "Unable to find string political party type stat named %s"},
};

// The parser's own message buffer; a longer message is cut to fit.
constexpr size_t kElementMessageSize = 100;
// Parser states held below an element's values while it is read.
constexpr int32_t kElementStackBase = 6;

RuleRecordFactory* gFactory = nullptr;
RuleIncludeSource* gIncludeSource = nullptr;
// The closing token does not clear a slot, so the last record of a kind can still be queried until
// the next header of that kind or a reset.
RuleRecord* gCurrent[kRuleKindCount] = {};
DPDefineTable gDefines;

void ReportNumberList(const char* message) {
    DPScriptError(message);
}
NumberList gNumbers(ReportNumberList);

void ReportWithName(const char* format, const std::string& name) {
    char message[kElementMessageSize];
    std::snprintf(message, sizeof(message), format, name.c_str());
    DPScriptError(message);
}

// The id reaches only the kinds whose kKinds row has hasId set, and the two must agree, since
// Record leaves it at 0 for the others. Events and UPIssues drop the name their header must still
// hold.
RuleRecord* AddRecord(RuleKind kind, const char* name, int32_t id) {
    if (!gFactory)
        return nullptr;
    switch (kind) {
    case RuleKind::kShip:
        return gFactory->AddShipType(name);
    case RuleKind::kImprovement:
        return gFactory->AddImprovementType(name);
    case RuleKind::kTech:
        return gFactory->AddTechType(name, id);
    case RuleKind::kAnomaly:
        return gFactory->AddAnomalyType(name);
    case RuleKind::kEvent:
        return gFactory->AddEventType();
    case RuleKind::kUPIssue:
        return gFactory->AddUPIssueType();
    case RuleKind::kInvTactic:
        return gFactory->AddInvTacticType(name);
    case RuleKind::kStarbaseModule:
        return gFactory->AddStarbaseModuleType(name, id);
    case RuleKind::kResource:
        return gFactory->AddResourceType(name, id);
    case RuleKind::kPoliticalParty:
        return gFactory->AddPoliticalPartyType(name);
    }
    return nullptr;
}

class Parser {
public:
    int32_t Run();

private:
    using Item = NumberList::Item;

    // Repeated calls see the same token until Take drops it. The next scan overwrites value_, so a
    // text or number that is still needed must be saved before the Peek that follows a Take.
    DPToken Peek() {
        if (!have_) {
            value_.text.clear();
            token_ = DPScanner().Scan(&value_);
            have_ = true;
        }
        return token_;
    }
    void Take() { have_ = false; }
    bool Fail(std::initializer_list<DPToken> expected);
    bool Overflow();
    bool Expect(DPToken token) {
        if (Peek() == token)
            return true;
        return Fail({token});
    }

    bool Definition();
    bool Record(RuleKind kind);
    bool Element(RuleKind kind);
    bool Define();
    bool Include();
    bool Number(Item* item);
    bool Single(Item* item);
    bool IntegerList(Item* list, bool closed);
    bool FloatList(Item* list, bool closed);

    void IntegerElement(RuleKind kind, const std::string& name, Item list);
    void RealElement(RuleKind kind, const std::string& name, Item list);
    void TextElement(RuleKind kind, const std::string& name, const std::string& text);

    DPToken token_ = DPToken::END_OF_INPUT;
    DPTokenValue value_;
    bool have_ = false;
    int32_t result_ = kParseAccepted;
};

// Gives false so that a caller can return it directly. Two expected tokens are both named, joined
// by "or"; the twelve that Definition passes leave the bare "parse error".
bool Parser::Fail(std::initializer_list<DPToken> expected) {
    // The tokens the parser could have taken are named only when there are few of them.
    std::string message = "parse error";
    if (expected.size() < 5) {
        bool first = true;
        for (DPToken token : expected) {
            message += first ? ", expecting `" : " or `";
            message += DPTokenName(token);
            message += "'";
            first = false;
        }
    }
    DPScriptError(message.c_str());
    result_ = kParseSyntaxError;
    return false;
}

bool Parser::Overflow() {
    DPScriptError("parser stack overflow");
    result_ = kParseStackOverflow;
    return false;
}

int32_t Parser::Run() {
    // A file is one definition or more: even an empty one is a syntax error.
    do {
        if (!Definition())
            return result_;
    } while (Peek() != DPToken::END_OF_INPUT);
    return result_;
}

bool Parser::Definition() {
    const DPToken token = Peek();
    for (int32_t i = 0; i < kRuleKindCount; ++i) {
        if (token == kKinds[i].opener)
            return Record(static_cast<RuleKind>(i));
    }
    if (token == DPToken::DEFINE)
        return Define();
    if (token == DPToken::INCLUDE)
        return Include();
    return Fail({DPToken::DEFINE, DPToken::INCLUDE, DPToken::QM_SHIPDEF, DPToken::IMP_IMPDEF, DPToken::TECH_TECHDEF,
                 DPToken::ANOM_ANOMDEF, DPToken::EVENT_EVENTDEF, DPToken::UPISSUE_UPISSUEDEF,
                 DPToken::INVTACTIC_INVTACTICDEF, DPToken::SBMOD_SBMODDEF, DPToken::RESOURCE_RESOURCEDEF,
                 DPToken::POLITICALPARTY_POLITICALPARTYDEF});
}

// The header is the opener, an id where the kind has one, then a name. A refused id or a null from
// the factory does not stop the parse: the entries are still read up to the closer, so the next
// definition starts at the right token.
bool Parser::Record(RuleKind kind) {
    const KindInfo& info = kKinds[static_cast<int32_t>(kind)];
    const bool ship = kind == RuleKind::kShip;
    Take();
    int32_t id = 0;
    if (info.hasId) {
        if (!Expect(DPToken::NUMBER))
            return false;
        id = value_.number;
        Take();
    }
    if (!Expect(DPToken::STRING))
        return false;
    const std::string name = value_.text;
    Take();
    if (id < 0) {
        // Ids index the type tables; a negative one can only reach outside them.
        char message[kElementMessageSize];
        std::snprintf(message, sizeof(message), "Negative id %d refused for %s", static_cast<int>(id), name.c_str());
        DPScriptError(message);
        gCurrent[static_cast<int32_t>(kind)] = nullptr;
    } else {
        gCurrent[static_cast<int32_t>(kind)] = AddRecord(kind, name.c_str(), id);
    }

    // While the flag is set a closer is not accepted, so a definition needs at least one entry;
    // for a ship a model entry is enough.
    for (bool first = true;; first = false) {
        const DPToken token = Peek();
        if (token == DPToken::STRING) {
            if (!Element(kind))
                return false;
        } else if (ship && token == DPToken::QM_MODEL) {
            // A ship's model name is checked for its form and then dropped; it reaches neither the
            // record nor a stat lookup.
            Take();
            if (!Expect(DPToken::STRING))
                return false;
            Take();
        } else if (!first && token == info.closer) {
            Take();
            return true;
        } else if (first) {
            return ship ? Fail({DPToken::STRING, DPToken::QM_MODEL}) : Fail({DPToken::STRING});
        } else {
            return ship ? Fail({DPToken::STRING, info.closer, DPToken::QM_MODEL})
                        : Fail({DPToken::STRING, info.closer});
        }
    }
}

// The first value's token picks the setter: a string literal goes to text, NUMBER to integers,
// FLOATNUM to reals. Numeric forms cannot be mixed, as each list method refuses the other token
// after a comma.
bool Parser::Element(RuleKind kind) {
    const std::string name = std::move(value_.text);
    Take();
    DPToken token = Peek();
    if (token == DPToken::STRING_LITERAL) {
        const std::string text = std::move(value_.text);
        Take();
        TextElement(kind, name, text);
        return true;
    }
    bool closed = false;
    if (token == DPToken::LPAREN) {
        Take();
        // Tells the list methods to demand the closing parenthesis; without one, a list ends at
        // the first token that is not a comma.
        closed = true;
        token = Peek();
        if (token != DPToken::NUMBER && token != DPToken::FLOATNUM)
            return Fail({DPToken::NUMBER, DPToken::FLOATNUM});
    }
    Item list;
    if (token == DPToken::NUMBER) {
        if (!IntegerList(&list, closed))
            return false;
        IntegerElement(kind, name, list);
    } else if (token == DPToken::FLOATNUM) {
        if (!FloatList(&list, closed))
            return false;
        RealElement(kind, name, list);
    } else {
        return Fail({DPToken::STRING_LITERAL, DPToken::NUMBER, DPToken::FLOATNUM, DPToken::LPAREN});
    }
    // The setter is given a pointer into the store, so this has to come after the call. A syntax
    // error returns earlier and leaves the clearing to DPParseScript.
    gNumbers.Clear();
    return true;
}

// Appending keeps the list one run, as the setter takes a single pointer and count. In 1, 2 TO 4
// the range is appended to the lone 1.
bool Parser::IntegerList(Item* list, bool closed) {
    if (!Number(list))
        return false;
    while (Peek() == DPToken::COMMA) {
        Take();
        Item item;
        if (!Number(&item))
            return false;
        *list = gNumbers.Append(*list, item);
    }
    if (!closed)
        return true;
    if (Peek() != DPToken::RPAREN)
        return Fail({DPToken::RPAREN, DPToken::COMMA});
    Take();
    return true;
}

// Reals take no ranges, copies or operators. A comma commits to another FLOATNUM, so a trailing
// comma is a syntax error.
bool Parser::FloatList(Item* list, bool closed) {
    for (bool first = true;; first = false) {
        if (!Expect(DPToken::FLOATNUM))
            return false;
        const Item item = gNumbers.PushFloat(value_.real);
        Take();
        *list = first ? item : gNumbers.Append(*list, item);
        if (Peek() != DPToken::COMMA)
            break;
        Take();
    }
    if (!closed)
        return true;
    if (Peek() != DPToken::RPAREN)
        return Fail({DPToken::RPAREN, DPToken::COMMA});
    Take();
    return true;
}

// Operators bind tighter than expansions, because each part is a Single: 1 + 2 TO 9 starts its
// range at 1 + 2. Only one expansion is taken, so in 1 TO 3 DUP 2 the DUP stays unread and ends in
// a syntax error.
bool Parser::Number(Item* item) {
    Item first;
    if (!Single(&first))
        return false;
    const DPToken token = Peek();
    if (token == DPToken::TO) {
        Take();
        Item last;
        if (!Single(&last))
            return false;
        *item = gNumbers.ExpandRange(first, last);
    } else if (token == DPToken::TIMES) {
        Take();
        Item from;
        Item to;
        if (!Single(&from))
            return false;
        if (!Expect(DPToken::TO))
            return false;
        Take();
        if (!Single(&to))
            return false;
        *item = gNumbers.ExpandTimesRange(first, from, to);
    } else if (token == DPToken::DUP) {
        Take();
        Item copies;
        if (!Single(&copies))
            return false;
        *item = gNumbers.ExpandDuplicates(first, copies);
    } else {
        *item = first;
    }
    return true;
}

bool Parser::Single(Item* item) {
    // raw ('|' | '+' | '-') single: the operators group to the right, so every operand is pushed
    // before the chain folds from its end, as the stack of an LR parser holds them.
    struct Pending {
        Item operand;
        char op;
    };
    std::vector<Pending> chain;
    for (;;) {
        if (!Expect(DPToken::NUMBER))
            return false;
        const Item operand = gNumbers.PushNumber(value_.number);
        Take();
        const DPToken token = Peek();
        if (token != DPToken::BAR && token != DPToken::PLUS && token != DPToken::MINUS) {
            *item = operand;
            break;
        }
        // Each pending operand counts as two states. From a base of 6, the 4997th operator reaches
        // exactly 10000 and passes; the 4998th would need 10002 and ends the parse.
        if (kElementStackBase + 2 * static_cast<int32_t>(chain.size() + 1) > kParserStackLimit)
            return Overflow();
        chain.push_back(Pending{operand, static_cast<char>(token)});
        Take();
    }
    // For 8 - 3 - 2 the chain holds 8 and 3, and the item is 2; 3 - 2 is folded first, which gives
    // 8 - (3 - 2).
    for (size_t i = chain.size(); i-- > 0;)
        *item = gNumbers.Combine(chain[i].op, chain[i].operand, *item);
    return true;
}

// The value may take any form a stat's integer can, but only the first of its run is stored, and
// it is read before the store is cleared. An empty run is reported and defines nothing; the parse
// goes on.
bool Parser::Define() {
    Take();
    if (!Expect(DPToken::STRING))
        return false;
    const std::string name = value_.text;
    Take();
    Item value;
    if (!Number(&value))
        return false;
    if (value.count > 0)
        gDefines.Add(name.c_str(), *gNumbers.QueryIntegers(value.index));
    else
        ReportWithName("No value for defined name %s", name);
    gNumbers.Clear();
    return true;
}

// No token may be peeked between the file name and the switch, or it would come from the including
// script and be parsed ahead of the included text. A failed include is no syntax error, so parsing
// continues.
bool Parser::Include() {
    Take();
    if (!Expect(DPToken::STRING_LITERAL))
        return false;
    std::string name = value_.text;
    Take();
    // One spelling for the open-script check and for library entries: data\ships.h and
    // DATA\SHIPS.H become the same name.
    for (char& c : name) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    DPIncludeScript(name.c_str());
    return true;
}

void Parser::IntegerElement(RuleKind kind, const std::string& name, Item list) {
    const KindInfo& info = kKinds[static_cast<int32_t>(kind)];
    const DPStatName* stat = DPFindStat(DPQueryStatList(kind), name.c_str());
    RuleRecord* record = gCurrent[static_cast<int32_t>(kind)];
    if (!record)
        return; // no record to fill: the header said why, or no factory is set
    // Starts as failed, so an unknown name, a stat registered with another type and a setter's
    // refusal all end in the same message.
    int32_t failed = 1;
    if (stat && (stat->QueryValueType() == kStatSigned || stat->QueryValueType() == kStatUnsigned)) {
        if (list.count < 1) {
            // Every value was lost to a full list or an empty run: nothing to hand over.
            ReportWithName("No values left for stat named %s", name);
            return;
        }
        const int32_t* values = gNumbers.QueryIntegers(list.index);
        // For an unsigned stat the same 32 bits are only reread, with no range check here: -1
        // arrives as 4294967295.
        failed = stat->QueryValueType() == kStatSigned
                     ? record->SetSignedStat(stat->QueryFieldCode(), values, list.count)
                     : record->SetUnsignedStat(stat->QueryFieldCode(), reinterpret_cast<const uint32_t*>(values),
                                               list.count);
    }
    if (failed)
        ReportWithName(info.integerMessage, name);
}

void Parser::RealElement(RuleKind kind, const std::string& name, Item list) {
    const KindInfo& info = kKinds[static_cast<int32_t>(kind)];
    const DPStatName* stat = DPFindStat(DPQueryStatList(kind), name.c_str());
    RuleRecord* record = gCurrent[static_cast<int32_t>(kind)];
    if (!record)
        return;
    int32_t failed = 1;
    if (stat) {
        if (list.count < 1) {
            ReportWithName("No values left for stat named %s", name);
            return;
        }
        failed = record->SetRealStat(stat->QueryFieldCode(), gNumbers.QueryReals(list.index), list.count);
    }
    if (failed)
        ReportWithName(info.realMessage, name);
}

// The text is a local string of Element and lasts only for the call, so a setter has to copy what
// it keeps. An empty literal is passed on too.
void Parser::TextElement(RuleKind kind, const std::string& name, const std::string& text) {
    const KindInfo& info = kKinds[static_cast<int32_t>(kind)];
    const DPStatName* stat = DPFindStat(DPQueryStatList(kind), name.c_str());
    RuleRecord* record = gCurrent[static_cast<int32_t>(kind)];
    if (!record)
        return;
    int32_t failed = 1;
    if (stat)
        failed = record->SetTextStat(stat->QueryFieldCode(), text.c_str());
    if (failed)
        ReportWithName(info.textMessage, name);
}

} // namespace

// Clears the store once more because a syntax error leaves the numbers of its unfinished element
// behind. Defines and current records are kept.
int32_t DPParseScript() {
    Parser parser;
    const int32_t result = parser.Run();
    gNumbers.Clear();
    return result;
}

void DPSetRecordFactory(RuleRecordFactory* factory) {
    gFactory = factory;
}

// The parser requests scripts and the scanner is told of the same source, so a script goes back to
// where it was lent. Changing it while an include is open would break that pairing.
void DPSetIncludeSource(RuleIncludeSource* source) {
    gIncludeSource = source;
    DPScanner().SetIncludeSource(source);
}

RuleRecord* DPQueryCurrentRecord(RuleKind kind) {
    const auto index = static_cast<int32_t>(kind);
    return index >= 0 && index < kRuleKindCount ? gCurrent[index] : nullptr;
}

NumberList& DPQueryNumberList() {
    return gNumbers;
}
DPDefineTable& DPQueryDefines() {
    return gDefines;
}
void DPClearNumberList() {
    gNumbers.Clear();
}

// Clearing the defines confines them to one file and what it includes; a define that several files
// need has to come from a script each of them includes.
void DPResetParser() {
    DPSetScriptName("");
    gDefines.Clear();
    gNumbers.Clear();
    // A record left open by the last file must not take the stats of this one.
    for (RuleRecord*& record : gCurrent)
        record = nullptr;
}

// The refusals come before the push, so the scanner stays on the including script and reading
// resumes after the directive.
void DPIncludeScript(const char* name) {
    if (!name)
        return;
    RuleScanner& scanner = DPScanner();
    char message[300];
    if (LeavesGameFolder(name)) {
        std::snprintf(message, sizeof(message), "Include refused, its path leaves the game folder: %s", name);
        DPScriptError(message);
        return;
    }
    // Stops a script that includes itself, directly or through others, before it nests up to the
    // depth limit.
    if (scanner.IsIncludeOpen(name)) {
        std::snprintf(message, sizeof(message), "Include refused, %s is already being read", name);
        DPScriptError(message);
        return;
    }
    if (scanner.QueryIncludeDepth() >= kMaxIncludeDepth) {
        std::snprintf(message, sizeof(message), "Include refused, nested more than %d deep: %s",
                      static_cast<int>(kMaxIncludeDepth), name);
        DPScriptError(message);
        return;
    }
    // The including script is set aside before QueryInput is asked where the new text goes. If the
    // request fails, the pop undoes the push; the names are changed only after success.
    if (DPPushCurrBuffer(DPScriptNameField()) != 0)
        return;
    if (!gIncludeSource || gIncludeSource->RequestScript(name, scanner.QueryInput()) != 0) {
        DebugErrorF("Error!  Unable to find script: %s", name);
        DPPopCurrBuffer(DPScriptNameField(), 0);
        return;
    }
    DPSetScriptName(name);
    scanner.SetIncludeName(name);
}
