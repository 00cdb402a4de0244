#pragma once
// Sends the debug log to a file of the test's own while it lives, and reads back its lines.
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testing_support {

class ScopedLog {
public:
    ScopedLog();
    ~ScopedLog();

    std::vector<std::string> Lines() const;
    std::string Text() const;
    // True when some line contains the text.
    bool Contains(const std::string& text) const;
    void Clear() const;

private:
    TempDir dir_;
    std::string path_;
};

} // namespace testing_support
