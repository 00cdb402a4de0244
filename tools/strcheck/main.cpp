// strcheck: parses string-table text files the way the game does and reports every problem;
// exits non-zero when a file has one. The data build runs it over the shipped tables.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "engine/core/book_string_table.h"
#include "engine/core/debug_log.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: strcheck FILE.str...\n";
        return 2;
    }
    // The parser reports through the debug log: it goes to a file of our own, read back at the end.
    char logPath[] = "/tmp/strcheck-XXXXXX";
    int fd = ::mkstemp(logPath);
    if (fd < 0) {
        std::cerr << "strcheck: cannot make a log file\n";
        return 2;
    }
    ::close(fd);
    SetDebugLogPath(logPath);
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::cerr << argv[i] << ": cannot read\n";
            status = 1;
            continue;
        }
        std::ofstream(logPath, std::ios::trunc).close();
        BookStringTable table;
        ERRORSTATUS result = table.ParseText(text.data(), uint32_t(text.size()));
        std::ifstream log(logPath);
        std::string line;
        bool problems = false;
        while (std::getline(log, line)) {
            std::cerr << argv[i] << ": " << line << "\n";
            problems = true;
        }
        if (result != ERRORSTATUS_OK || problems)
            status = 1;
    }
    std::remove(logPath);
    return status;
}
