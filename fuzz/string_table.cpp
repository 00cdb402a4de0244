// String-table text and "STRT" blocks from outside: parsing, lookups and saving stay in bounds.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/book_string_table.h"
#include "engine/core/debug_log.h"

// Puts each input through two separate paths. It is first parsed as table text, and the books that
// come out are queried, saved to a block and reloaded into a second table; then the raw bytes go
// straight to LoadBook. A step that fails skips only what depends on it, and the run still returns
// 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (SetDebugLogPath("/dev/null"), true);
    (void)quiet;
    BookStringTable table;
    table.ParseText(reinterpret_cast<const char*>(data), uint32_t(size));
    _BOOKLIST* books = nullptr;
    if (table.RequestBookList(&books) == ERRORSTATUS_OK) {
        for (_BOOKLIST* book = books; book; book = book->next) {
            for (const char* key : {"Start", "Quit", "NewGame", "a", ""}) {
                const char* text = table.QueryString(book->slot, key, 0, 0);
                // The volatile store keeps the compiler from dropping strlen, so the text really
                // is read up to its terminator.
                volatile size_t length = std::strlen(text);
                (void)length;
            }
            uint8_t* block = nullptr;
            uint32_t blockSize = 0;
            if (table.RequestSaveBlock(book->slot, &block, &blockSize) == ERRORSTATUS_OK) {
                BookStringTable reloaded;
                uint16_t slot = 0;
                if (reloaded.LoadBook(book->name, block, blockSize, &slot) == ERRORSTATUS_OK)
                    reloaded.QueryString(slot, "Start", 1, 0);
                // Goes back to the table that made the block, and only after reloaded has read it.
                table.ReleaseSaveBlock(&block);
            }
        }
        table.ReleaseBookList(&books);
    }
    // The same bytes as a block.
    BookStringTable blocks;
    uint16_t slot = 0;
    if (blocks.LoadBook("Fuzz", data, uint32_t(size), &slot) == ERRORSTATUS_OK) {
        volatile size_t length = std::strlen(blocks.QueryString(slot, "Start", 0, 0));
        (void)length;
    }
    return 0;
}
