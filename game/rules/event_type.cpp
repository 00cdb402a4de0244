/*
 * Stores an event's fields as they are read, one numeric code per field, and later turns the
 * stored values into random amounts for the three choices. Each setter serves one type of value
 * and returns 0 for a code it knows; other codes go to RefuseRuleStat. The Roll methods change no
 * field, but each draw moves the shared generator on. The evil amount must be rolled before the
 * neutral one, which takes it as its upper limit.
 */
#include "game/rules/event_type.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/random.h"
#include "game/rules/rule_field.h"

namespace {

// 1..|value| drawn from the generator; 0 draws nothing.
int32_t RollMagnitude(int32_t value) {
    if (value == 0)
        return 0;
    // Widened first, because the lowest int32_t has no positive counterpart in 32 bits. For -20
    // the range is 20, and a remainder of 0 to 19 plus 1 gives 1 to 20.
    const int64_t range = std::llabs(static_cast<int64_t>(value));
    return static_cast<int32_t>(Random() % range + 1);
}

} // namespace

int32_t classEventType::RollEvil() const {
    return RollMagnitude(evilValue);
}

int32_t classEventType::RollGood() const {
    // The sign of the stored value does not matter: 50 and -50 both give -1 to -50.
    return -RollMagnitude(goodValue);
}

int32_t classEventType::RollNeutral(int32_t evilAmount) const {
    // A negative value makes the neutral choice a cost, and the evil amount does not limit it.
    if (neutralValue < 0)
        return -RollMagnitude(neutralValue);
    if (neutralValue == 0)
        return 0;
    // Redrawn until no greater than the evil amount; with no room below it there is no valid
    // draw, so the neutral choice is worth nothing rather than drawing for ever.
    if (evilAmount < 1)
        return 0;
    int32_t amount = RollMagnitude(neutralValue);
    // With a value of 100 and an evil amount of 10, a draw of 37 is thrown away and a draw of 8 is
    // kept. Cutting 37 down to 10 instead would make 10 come up far more often than the rest.
    while (amount > evilAmount)
        amount = RollMagnitude(neutralValue);
    return amount;
}

int32_t classEventType::SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t) {
    const int32_t value = values[0];
    switch (fieldCode) {
    case 9:
        goodValue = value;
        return 0;
    case 10:
        neutralValue = value;
        return 0;
    case 11:
        evilValue = value;
        return 0;
    case 30:
        goodPopChange = value;
        return 0;
    case 31:
        neutralPopChange = value;
        return 0;
    case 32:
        evilPopChange = value;
        return 0;
    default:
        return RefuseRuleStat("Unknown long event stat");
    }
}

int32_t classEventType::SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t) {
    const uint32_t value = values[0];
    // The item codes keep the low byte, read back signed.
    const auto item = static_cast<int8_t>(value & 0xFF);
    switch (fieldCode) {
    case 6:
        goodAttribute = value;
        return 0;
    case 7:
        neutralAttribute = value;
        return 0;
    case 8:
        evilAttribute = value;
        return 0;
    case 12:
        probability = value;
        return 0;
    case 13:
    case 14:
    case 15:
    case 16:
        // Code 13 fills slot 0 and code 16 slot 3, so the case labels must match the array's
        // length.
        descriptionItems[fieldCode - 13] = item;
        return 0;
    case 17:
    case 18:
        goodOptionItems[fieldCode - 17] = item;
        return 0;
    case 19:
    case 20:
        neutralOptionItems[fieldCode - 19] = item;
        return 0;
    case 21:
    case 22:
        evilOptionItems[fieldCode - 21] = item;
        return 0;
    case 23:
        moralityWeight = value;
        return 0;
    case 25:
        eventKind = value;
        return 0;
    default:
        return RefuseRuleStat("Unknown unsigned long event stat");
    }
}

int32_t classEventType::SetRealStat(int32_t, const float*, int32_t) {
    return RefuseRuleStat("Unknown float event stat");
}

int32_t classEventType::SetTextStat(int32_t fieldCode, const char* text) {
    switch (fieldCode) {
    case 0:
        CopyRuleText(title, text, "Title");
        return 0;
    case 1:
        CopyRuleText(description, text, "Description");
        return 0;
    case 2:
        CopyRuleText(image, text, "Image");
        return 0;
    case 3:
        CopyRuleText(goodOption, text, "GoodOption");
        return 0;
    case 4:
        CopyRuleText(neutralOption, text, "NeutralOption");
        return 0;
    case 5:
        CopyRuleText(evilOption, text, "EvilOption");
        return 0;
    default: {
        char message[100];
        std::snprintf(message, sizeof(message), "Unknown space event type stat: %d", static_cast<int>(fieldCode));
        return RefuseRuleStat(message);
    }
    }
}
