#pragma once
// The ten kinds of rule record a definition file can hold, and the forms a stat's value takes.
#include <cstdint>

enum class RuleKind : int32_t {
    kShip = 0,
    kImprovement,
    kTech,
    kAnomaly,
    kEvent,
    kUPIssue,
    kInvTactic,
    kStarbaseModule,
    kResource,
    kPoliticalParty,
};
inline constexpr int32_t kRuleKindCount = 10;

// The value type registered with a stat name.
enum StatValueType : int32_t {
    kStatUnset = 0,
    kStatText = 1,
    kStatSigned = 2,
    kStatUnsigned = 3,
    kStatReal = 4,
};
