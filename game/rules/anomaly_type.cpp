/*
 * Fills an anomaly type from script fields, with one setter for each kind of value. The setters
 * share a single numbering: 0 to 3 are texts, 4 is signed, 5, 7 and 8 are unsigned and 6 is real.
 * A code that reaches the wrong setter ends in RefuseRuleStat, whose result goes back to the
 * caller. The numeric setters read values[0] and ignore the count.
 */
#include "game/rules/anomaly_type.h"

#include <cstdio>

#include "game/rules/rule_field.h"
#include "game/rules/script_error.h"

// Only the first character counts: "7" gives 7, and a model that starts with anything but a digit
// gives 0.
int32_t classAnomalyType::QueryGraphicClass() const {
    return model[0] >= '0' && model[0] <= '9' ? model[0] - '0' : 0;
}

int32_t classAnomalyType::SetSignedStat(int32_t fieldCode, const int32_t* values, int32_t) {
    if (fieldCode != 4)
        return RefuseRuleStat("Unknown long anomoly stat");
    quantity = values[0];
    return 0;
}

int32_t classAnomalyType::SetUnsignedStat(int32_t fieldCode, const uint32_t* values, int32_t) {
    const uint32_t value = values[0];
    switch (fieldCode) {
    case 5:
        commonness = value;
        return 0;
    case 7:
        anomalyClass = value;
        return 0;
    case 8:
        type = value;
        return 0;
    default:
        return RefuseRuleStat("Unknown unsigned long anomoly stat");
    }
}

int32_t classAnomalyType::SetRealStat(int32_t fieldCode, const float* values, int32_t) {
    if (fieldCode != 6)
        return RefuseRuleStat("Unknown float anomoly stat");
    power = values[0];
    return 0;
}

int32_t classAnomalyType::SetTextStat(int32_t fieldCode, const char* text) {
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
        // The model is the graphic class whose sprites the anomaly is drawn from.
        if (text[0] < '0' || text[0] > '9' || text[1] != '\0') {
            // A refused model is reported, but 0 is returned as for an accepted one, and the
            // record keeps the model it had.
            char message[120];
            std::snprintf(message, sizeof(message), "Model \"%.40s\" refused, it must be a graphic class 0 to 9", text);
            DPScriptError(message);
            return 0;
        }
        CopyRuleText(model, text, "Model");
        return 0;
    default: {
        char message[100];
        std::snprintf(message, sizeof(message), "Unknown space anomoly type stat: %d", static_cast<int>(fieldCode));
        return RefuseRuleStat(message);
    }
    }
}
