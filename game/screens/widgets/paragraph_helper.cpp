/*
 * Expands printf-style templates by walking the text itself instead of handing it to printf.
 * ParagraphFill first resolves its five codes through ParagraphItemText and then puts the texts
 * into the "%s" conversions in order. An inserted text is not scanned again, so a percent sign
 * inside a name comes out as it is. The values of choices come through one registered function
 * shared by all callers, so a source has to be set before a template that uses them is filled.
 */
#include "game/screens/widgets/paragraph_helper.h"

#include <cctype>
#include <cstdlib>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_object.h"

namespace {

ParagraphChoiceSource g_choices = nullptr;

// The size counts a terminator, so 250 keeps 249 characters. It must be at least 1, or size - 1
// wraps around. A null text gives an empty string.
std::string Bounded(const char* text, size_t size) {
    if (!text)
        return {};
    std::string s(text);
    if (s.size() > size - 1)
        s.resize(size - 1);
    return s;
}

std::string CivilizationText(int32_t index, bool leader) {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* civ = galaxy ? galaxy->FindCivilization(index) : nullptr;
    if (!civ)
        return {};
    return Bounded(leader ? civ->QueryLeaderName() : civ->QueryName(), kParagraphItemSize);
}

std::string ChoiceText(int choice) {
    int32_t value = 0;
    // When the source returns false its value is dropped and the item stays empty, rather than
    // showing a 0.
    if (!g_choices || !g_choices(choice, &value))
        return {};
    return std::to_string(value);
}

} // namespace

void SetParagraphChoiceSource(ParagraphChoiceSource source) {
    g_choices = source;
}

std::string ParagraphItemText(uint32_t code, const ParagraphSources& sources) {
    switch (code) {
    case kItemPlayerLeader:
        return CivilizationText(0, true);
    case kItemPlayerEmpire:
        return CivilizationText(0, false);
    case kItemSecondObject:
        return sources.second ? Bounded(sources.second->QueryName(), kParagraphItemSize) : std::string();
    case kItemCivilizationEmpire:
        return CivilizationText(sources.civilization, false);
    case kItemFirstObject:
        return sources.first ? Bounded(sources.first->QueryName(), kParagraphItemSize) : std::string();
    case kItemText:
        return Bounded(sources.text, kParagraphItemSize);
    case kItemThirdChoiceValue:
        return ChoiceText(2);
    case kItemSecondChoiceValue:
        return ChoiceText(1);
    case kItemFirstChoiceValue:
        return ChoiceText(0);
    default:
        return {};
    }
}

std::string ParagraphFill(const char* format, const uint32_t codes[5], const ParagraphSources& sources) {
    std::string items[5];
    // Counts the non-zero codes, not the position of the last one. Codes {3, 0, 7, 0, 0} give 2,
    // so items[0] and items[1] can be used and the text of code 7 is not reached.
    int count = 0;
    for (int i = 0; i < 5; ++i) {
        items[i] = ParagraphItemText(codes[i], sources);
        if (codes[i] != kItemNone)
            ++count;
    }
    std::string out;
    int next = 0;
    for (const char* p = format ? format : ""; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        // A conversion: flags, width and precision, then its letter.
        const char* q = p + 1;
        bool left = false;
        // Only '-' changes the result. A '0' is skipped here as well, so the padding is made of
        // spaces even for "%05s".
        while (*q == '-' || *q == '+' || *q == ' ' || *q == '#' || *q == '0')
            left |= *q++ == '-';
        const size_t width = std::strtoul(q, nullptr, 10);
        while (std::isdigit(static_cast<unsigned char>(*q)))
            ++q;
        // npos means no limit. A dot without digits reads as 0 and empties the item, as in printf.
        size_t precision = std::string::npos;
        if (*q == '.') {
            precision = std::strtoul(++q, nullptr, 10);
            while (std::isdigit(static_cast<unsigned char>(*q)))
                ++q;
        }
        if (*q != 's') {
            // Not a conversion this filler answers: the text stays as it is.
            out.append(p, static_cast<size_t>(q - p));
            p = q;
            continue;
        }
        std::string item = next < count ? items[next] : std::string();
        ++next;
        if (item.size() > precision)
            item.resize(precision);
        // The cap keeps a huge width in a template from building a huge string. For "%3.2s" and
        // "Orvane Prime" the item is cut to "Or" and pad is 1, which gives " Or".
        const size_t pad = width > item.size() ? std::min(width - item.size(), kParagraphSize) : 0;
        if (left)
            out += item + std::string(pad, ' ');
        else
            out += std::string(pad, ' ') + item;
        p = q + 1;
        if (out.size() >= kParagraphSize)
            break;
    }
    if (out.size() > kParagraphSize - 1)
        out.resize(kParagraphSize - 1);
    return out;
}
