#include "engine/core/text_formatter.h"

#include <cstdio>
#include <cstring>

namespace {

// Widths and precisions beyond this are taken as text, not as a request for huge output.
constexpr int kLargestWidth = 255;

class Output {
public:
    Output(char* out, size_t size) : out_(out), size_(size) {
        if (size_)
            out_[0] = '\0';
    }
    void Put(const char* text, size_t count) {
        if (!size_)
            return;
        size_t room = size_ - 1 - used_;
        size_t taken = count < room ? count : room;
        std::memcpy(out_ + used_, text, taken);
        used_ += taken;
        out_[used_] = '\0';
    }
    size_t Used() const { return used_; }

private:
    char* out_;
    size_t size_;
    size_t used_ = 0;
};

struct Conversion {
    size_t length = 0;  // characters of the template it spans
    char spec[32] = {}; // a format of our own making for exactly this conversion
    char kind = 0;      // 's', 'i' (signed), 'u' (unsigned), 'c', 'f'
    bool ok = false;
};

// Reads one conversion at `p` (just after the '%').
Conversion ReadConversion(const char* p) {
    Conversion c;
    const char* start = p;
    std::string spec = "%";
    while (*p && std::strchr("-+ 0#", *p))
        spec += *p++;
    int width = 0;
    while (*p >= '0' && *p <= '9') {
        width = width * 10 + (*p - '0');
        if (width > kLargestWidth)
            return c;
        spec += *p++;
    }
    if (*p == '.') {
        spec += *p++;
        int precision = 0;
        while (*p >= '0' && *p <= '9') {
            precision = precision * 10 + (*p - '0');
            if (precision > kLargestWidth)
                return c;
            spec += *p++;
        }
    }
    // Length modifiers say how the original was meant to be called; the argument's own kind decides here.
    while (*p == 'l' || *p == 'h')
        ++p;
    const char conversion = *p;
    if (!conversion)
        return c;
    c.length = size_t(p - start) + 1;
    switch (conversion) {
    case 's':
        c.kind = 's';
        spec += 's';
        break;
    case 'd':
    case 'i':
        c.kind = 'i';
        spec += "lld";
        break;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        c.kind = 'u';
        spec += "ll";
        spec += conversion;
        break;
    case 'c':
        c.kind = 'c';
        spec += 'c';
        break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
        c.kind = 'f';
        spec += conversion;
        break;
    default:
        return c; // %n, %p and anything unknown stay text
    }
    if (spec.size() >= sizeof(c.spec))
        return c;
    std::memcpy(c.spec, spec.c_str(), spec.size() + 1);
    c.ok = true;
    return c;
}

bool KindMatches(char kind, FormatArg::Kind arg) {
    switch (kind) {
    case 's':
        return arg == FormatArg::kText;
    case 'i':
    case 'u':
    case 'c':
        return arg == FormatArg::kSigned || arg == FormatArg::kUnsigned;
    case 'f':
        return arg == FormatArg::kReal;
    default:
        return false;
    }
}

} // namespace

size_t FormatText(char* out, size_t size, const char* format, std::initializer_list<FormatArg> args) {
    Output output(out, size);
    if (!format)
        return 0;
    const FormatArg* next = args.begin();
    const char* p = format;
    while (*p) {
        const char* percent = std::strchr(p, '%');
        if (!percent) {
            output.Put(p, std::strlen(p));
            break;
        }
        output.Put(p, size_t(percent - p));
        if (percent[1] == '%') {
            output.Put("%", 1);
            p = percent + 2;
            continue;
        }
        Conversion c = ReadConversion(percent + 1);
        if (!c.ok || next == args.end() || !KindMatches(c.kind, next->QueryKind())) {
            // Printed as it stands; the argument waits for a conversion of its kind.
            output.Put(percent, 1);
            p = percent + 1;
            continue;
        }
        char piece[2 * kLargestWidth + 64];
        int length = 0;
        switch (c.kind) {
        case 's': {
            // Texts may be longer than the piece buffer: they get a buffer of their own size.
            int needed = std::snprintf(nullptr, 0, c.spec, next->QueryText());
            if (needed > 0) {
                std::string text(size_t(needed) + 1, '\0');
                std::snprintf(text.data(), text.size(), c.spec, next->QueryText());
                output.Put(text.data(), size_t(needed));
            }
            break;
        }
        case 'i':
            length = std::snprintf(piece, sizeof(piece), c.spec, static_cast<long long>(next->QuerySigned()));
            break;
        case 'u':
            length =
                std::snprintf(piece, sizeof(piece), c.spec, static_cast<unsigned long long>(next->QueryUnsigned()));
            break;
        case 'c':
            length = std::snprintf(piece, sizeof(piece), c.spec, static_cast<int>(next->QuerySigned() & 0xFF));
            break;
        case 'f':
            length = std::snprintf(piece, sizeof(piece), c.spec, next->QueryReal());
            break;
        }
        if (length > 0)
            output.Put(piece, size_t(length) < sizeof(piece) ? size_t(length) : sizeof(piece) - 1);
        ++next;
        p = percent + 1 + c.length;
    }
    return output.Used();
}

std::string FormatText(const char* format, std::initializer_list<FormatArg> args) {
    // Grows until the text fits.
    std::string out(256, '\0');
    for (;;) {
        size_t used = FormatText(out.data(), out.size(), format, args);
        if (used + 1 < out.size()) {
            out.resize(used);
            return out;
        }
        out.resize(out.size() * 4);
    }
}
