#pragma once
// The one way the game fills a template that comes from data ("%s has %d ships"). Only the
// conversions the caller supplies arguments for are substituted, in order and of the matching
// kind (text for %s, a number for %d %i %u %x %X %o %c %ld %lu, a real for %f %e %g); anything
// else is copied literally: a conversion with no argument left, one whose argument is of another
// kind, and every conversion that could write memory or print addresses (%n, %p). So a wrong or
// hostile template can never read an argument that is not there. Output is always terminated and
// cut to the buffer.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

class FormatArg {
public:
    enum Kind : uint8_t { kText, kSigned, kUnsigned, kReal };

    FormatArg(const char* text) : kind_(kText), text_(text ? text : "(null)") {}
    FormatArg(const std::string& text) : kind_(kText), text_(text.c_str()) {}
    FormatArg(char c) : kind_(kSigned), signed_(c) {}
    FormatArg(int value) : kind_(kSigned), signed_(value) {}
    FormatArg(long value) : kind_(kSigned), signed_(value) {}
    FormatArg(long long value) : kind_(kSigned), signed_(value) {}
    FormatArg(unsigned value) : kind_(kUnsigned), unsigned_(value) {}
    FormatArg(unsigned long value) : kind_(kUnsigned), unsigned_(value) {}
    FormatArg(unsigned long long value) : kind_(kUnsigned), unsigned_(value) {}
    FormatArg(double value) : kind_(kReal), real_(value) {}

    Kind QueryKind() const { return kind_; }
    const char* QueryText() const { return text_; }
    int64_t QuerySigned() const { return kind_ == kSigned ? signed_ : int64_t(unsigned_); }
    uint64_t QueryUnsigned() const { return kind_ == kUnsigned ? unsigned_ : uint64_t(signed_); }
    double QueryReal() const { return real_; }

private:
    Kind kind_;
    union {
        const char* text_;
        int64_t signed_;
        uint64_t unsigned_;
        double real_;
    };
};

// Fills `out` (of `size` bytes) from the template; gives the length written.
size_t FormatText(char* out, size_t size, const char* format, std::initializer_list<FormatArg> args);
std::string FormatText(const char* format, std::initializer_list<FormatArg> args);
