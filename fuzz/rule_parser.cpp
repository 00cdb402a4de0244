// Parses arbitrary bytes as a rule file, with includes that lend either a small fixed script or
// the input itself again (so nesting, cycles and the depth limit are reached).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/parse_buffer.h"
#include "game/rules/recording_factory.h"
#include "game/rules/rule_include.h"
#include "game/rules/rule_parser.h"
#include "game/rules/rule_scanner.h"
#include "game/rules/script_error.h"
#include "game/rules/stat_name.h"

namespace {

const char* gData = nullptr;
uint32_t gSize = 0;

class MemoryIncludes : public RuleIncludeSource {
public:
    ERRORSTATUS RequestScript(const char* name, ParseBuffer* input) override {
        static const char kFixed[] = "SHIP Included\n HitPoints 1 TO 3\n Name \"x\"\nENDSHIP\n";
        if (std::strncmp(name, "MISSING", 7) == 0)
            return ERRORSTATUS_FAILED;
        // Only the one name is the input itself: a family of names for it would make every
        // include of the input a new file, and the run exponential in the nesting depth.
        if (std::strcmp(name, "SELF") == 0)
            input->SetBuffer(gData, gSize);
        else
            input->SetBuffer(kFixed, sizeof(kFixed) - 1);
        return ERRORSTATUS_OK;
    }
    void ReleaseScript(ParseBuffer* input) override { input->SetBuffer(nullptr, 0); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryIncludes includes;
    static RecordingFactory factory;
    static const bool ready = [] {
        SetDebugLogPath("/dev/null");
        DPInitParser();
        RegisterAllStats();
        DPSetRecordFactory(&factory);
        DPSetIncludeSource(&includes);
        return true;
    }();
    (void)ready;
    if (size > (1u << 20))
        return 0;
    gData = reinterpret_cast<const char*>(data);
    gSize = static_cast<uint32_t>(size);

    DPResetParser();
    DPResetScanner();
    DPScanner().QueryInput()->SetBuffer(gData, gSize);
    DPSetScriptName("Data\\Fuzz.rules");
    DPParseScript();
    DPResetScanner();
    DPScanner().QueryInput()->SetBuffer(nullptr, 0);
    factory.records.clear();
    return 0;
}
