/*
 * Exercises the book manager through a small subclass whose books are plain strings, loaded from a
 * library file built in a temporary folder. The fixture writes the blocks, a request goes through
 * the manager to the subclass's loader, and tests then read back slots, states, tags and error
 * codes. Release and purge results follow from the bytes a book is counted at against the memory
 * limit, so tests choose those two numbers to steer the outcome. Tag parsing is also tested
 * directly on damaged blocks, and palettes are replaced by counted fakes that show leaks.
 */
#include "engine/core/data_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/book_tag.h"
#include "engine/core/library.h"
#include "engine/core/mem_manager.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"

namespace {

using testing_support::ScopedLog;
using testing_support::TempDir;

constexpr uint32_t kTestType = MakeTypeId('T', 'E', 'S', 'T');

// A book is its block's text; the block is "<4-byte text size><text><tag block>".
class TextBooks : public DataManager {
public:
    // With the defaults a loaded book counts one byte against a limit of 0, so its last release
    // frees it at once. Passing 0 bytes keeps the total at the limit, and released books then stay
    // cached.
    explicit TextBooks(Library* library, uint32_t slots = 8, uint32_t bytesPerBook = 1) : DataManager(library) {
        blockType_ = kTestType;
        bytesPerBook_ = bytesPerBook;
        SetNumBooks(slots);
    }
    // Books must be freed here: once the base destructor runs, the virtual call no longer reaches
    // this class's FreeBook, and the texts are gone.
    ~TextBooks() override { FreeAllBooks(); }

    // Finding a slot may evict a cached book through FreeBook, so the text is stored only
    // afterwards. TakeSlot then gives the book its first reference, with the text length as item
    // count.
    ERRORSTATUS LoadBook(const char* name, const uint8_t* data, uint32_t size, uint16_t* slot) override {
        ++loads;
        // The size test comes first because size - 4 would wrap for a shorter block. A 12-byte
        // block claiming 10 bytes of text is refused, since only 8 follow the size field.
        if (size < 4 || ReadLE32(data) > size - 4)
            return ERRORSTATUS_FAILED;
        if (FindFreeBookSlot(slot) != ERRORSTATUS_OK)
            return ERRORSTATUS_FAILED;
        // Capacity can change through SetNumBooks between loads, so the texts are matched to it
        // before the slot is indexed.
        texts_.resize(capacity_);
        texts_[*slot].assign(reinterpret_cast<const char*>(data) + 4, ReadLE32(data));
        TakeSlot(*slot, name, uint16_t(texts_[*slot].size()), 0);
        memoryUsed_ += bytesPerBook_;
        // Purging comes after TakeSlot: the new book is in use by now, so only released books can
        // go to bring memory down.
        PurgeBooks();
        return ERRORSTATUS_OK;
    }
    // The tag block is whatever follows the text. For "Ships" the block has 31 bytes: 4 for the
    // size, 12 of text, leaving 15 for the tags.
    ERRORSTATUS RequestTagBlock(const uint8_t* data, uint32_t size, uint8_t** block, uint32_t* blockSize) override {
        uint32_t text = size >= 4 ? ReadLE32(data) : 0;
        if (size < 4 || text > size - 4)
            return ERRORSTATUS_FAILED;
        *blockSize = size - 4 - text;
        // An empty tag part still asks for one byte, so success hands back a real allocation while
        // the reported size stays 0.
        if (Pool().Allocate(block, *blockSize ? *blockSize : 1, __FILE__, __LINE__) != ERRORSTATUS_OK)
            return ERRORSTATUS_FAILED;
        std::memcpy(*block, data + 4 + text, *blockSize);
        return ERRORSTATUS_OK;
    }
    void ReleaseTagBlock(uint8_t** block) override { Pool().Free(block); }
    // Undoes LoadBook, taking off the same byte count it added. ClearSlot goes last because it
    // resets the slot's entries, after the tag list has been deleted through them.
    void FreeBook(uint16_t slot) override {
        ++frees;
        texts_[slot].clear();
        DeleteTagList(slot);
        memoryUsed_ -= bytesPerBook_;
        ClearSlot(slot);
    }
    // Rebuilds the layout LoadBook reads, with the slot's current tags in place of those it was
    // loaded with. The caller gives the block back through ReleaseSaveBlock; the intermediate tag
    // block is released here.
    ERRORSTATUS RequestSaveBlock(uint16_t slot, uint8_t** block, uint32_t* size) override {
        uint8_t* tags = nullptr;
        uint32_t tagSize = 0;
        if (BookTag::ListToBlock(tagLists_[slot], &tags, &tagSize) != ERRORSTATUS_OK)
            return ERRORSTATUS_FAILED;
        const std::string& text = texts_[slot];
        *size = uint32_t(4 + text.size() + tagSize);
        Pool().Allocate(block, *size, __FILE__, __LINE__);
        WriteLE32(*block, uint32_t(text.size()));
        std::memcpy(*block + 4, text.data(), text.size());
        std::memcpy(*block + 4 + text.size(), tags, tagSize);
        BookTag::ReleaseBlock(&tags);
        return ERRORSTATUS_OK;
    }
    void ReleaseSaveBlock(uint8_t** block) override { Pool().Free(block); }

    const std::string& Text(uint16_t slot) const { return texts_[slot]; }
    int loads = 0;
    int frees = 0;

private:
    uint32_t bytesPerBook_;
    std::vector<std::string> texts_;
};

// Builds a tag block: a 16-bit count, then a 16-bit item and a zero-terminated name per tag, low
// bytes first. {8, "run"} alone gives 01 00 08 00, the letters r, u, n, and 00.
std::string TagBlock(const std::vector<std::pair<uint16_t, std::string>>& tags) {
    std::string out;
    out += char(tags.size() & 0xFF);
    out += char(tags.size() >> 8);
    for (const auto& [item, name] : tags) {
        out += char(item & 0xFF);
        out += char(item >> 8);
        out += name;
        out += '\0';
    }
    return out;
}

// Without tags given, the text is followed by a zero count, two bytes, which is a valid empty tag
// block.
std::string Book(const std::string& text, const std::string& tags = TagBlock({})) {
    uint8_t size[4];
    WriteLE32(size, uint32_t(text.size()));
    return std::string(reinterpret_cast<char*>(size), 4) + text + tags;
}

class DataManagerTest : public ::testing::Test {
protected:
    // The old root is saved in the initializer list, before the body points the game files at the
    // temporary folder. The books must be added after that switch so that they land there.
    DataManagerTest() : previous_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        Add("Ships", Book("ship sprites", TagBlock({{0, "walk"}, {8, "run"}})));
        Add("Stars", Book("star sprites"));
        Add("Planets", Book("planet sprites"));
    }
    ~DataManagerTest() override { platform::GameFiles().SetRoot(previous_); }

    // A separate void function because ASSERT_EQ returns from its caller, which a constructor does
    // not allow. A failure leaves Add only, and the constructor carries on.
    void Add(const char* name, const std::string& block) {
        uint32_t stored = 0;
        ASSERT_EQ(library_.AddLibrary("Books.zkl", name, kTestType, block.data(), uint32_t(block.size()), &stored,
                                      Library::kCreate | Library::kReplace),
                  ERRORSTATUS_OK);
    }

    TempDir dir_;
    ScopedLog log_;
    Library library_;

private:
    std::filesystem::path previous_;
};

TEST_F(DataManagerTest, ReferencesAndStates) {
    TextBooks books(&library_);
    uint16_t a = 0, b = 0;
    ASSERT_EQ(books.RequestBook("Ships", &a, 0), ERRORSTATUS_OK);
    ASSERT_EQ(books.RequestBook("Ships", &b, 0), ERRORSTATUS_OK);
    EXPECT_EQ(a, b);
    EXPECT_EQ(books.QueryReferenceCount(a), 2u);
    EXPECT_EQ(books.loads, 1);
    EXPECT_EQ(books.Text(a), "ship sprites");
    // With useGiven set and the slot in use, the name is not looked up and no reference is added:
    // the count stays 2.
    uint16_t given = a;
    EXPECT_EQ(books.RequestBook("anything", &given, 1), ERRORSTATUS_OK) << "an in-use given slot is taken as is";
    EXPECT_EQ(books.QueryReferenceCount(a), 2u);

    EXPECT_EQ(books.ReleaseBook(a, 0), ERRORSTATUS_OK);
    EXPECT_EQ(books.QueryBookState(a), DataManager::kStateInUse);
    EXPECT_EQ(books.ReleaseBook(a, 0), ERRORSTATUS_OK);
    EXPECT_EQ(books.QueryBookState(a), DataManager::kStateFree) << "released with memory above the limit of 0";
    EXPECT_EQ(books.frees, 1);
    EXPECT_EQ(books.ReleaseBook(a, 0), ERRORSTATUS_FAILED);
    EXPECT_TRUE(log_.Contains("Release Book: Unable to locate book 0"));
    // Slot 5 is below the capacity of 8 but has never held a book, so it is reported as out of
    // range, unlike slot 0, which was used and freed.
    EXPECT_EQ(books.ReleaseBook(uint16_t(5), 0), ERRORSTATUS_FAILED);
    EXPECT_TRUE(log_.Contains("ReleaseBook: Out of range book passed to routine (5)"));

    // Kept books survive FreeReleasedBooks but not PurgeBooks.
    books.SetMemoryLimit(100);
    ASSERT_EQ(books.RequestBook("Stars", &a, 0), ERRORSTATUS_OK);
    ASSERT_EQ(books.ReleaseBook("Stars", 1), ERRORSTATUS_OK);
    EXPECT_EQ(books.QueryBookState(a), DataManager::kStateKept);
    books.FreeReleasedBooks();
    EXPECT_EQ(books.QueryBookState(a), DataManager::kStateKept);
    ASSERT_EQ(books.RequestBook("Stars", &b, 0), ERRORSTATUS_OK);
    EXPECT_EQ(b, a);
    EXPECT_EQ(books.loads, 2) << "a released book comes back without reloading";
    books.ReleaseBook(b, 1);
    // The kept book still counts one byte, so a limit of 0 puts memory over it and gives the purge
    // a reason to free it.
    books.SetMemoryLimit(0);
    books.PurgeBooks();
    EXPECT_EQ(books.QueryBookState(a), DataManager::kStateFree);

    // A failed request overwrites the slot with kNoSlot and leaves the library's own error code in
    // the manager.
    EXPECT_EQ(books.RequestBook("Nothing", &a, 0), ERRORSTATUS_FAILED);
    EXPECT_EQ(a, DataManager::kNoSlot);
    EXPECT_EQ(books.QueryError(), Library::kErrorNotRegistered);
    EXPECT_TRUE(log_.Contains("Missing book: Nothing")) << log_.Text();
    EXPECT_FALSE(log_.Contains("Missing book: Stars")) << "a book the library holds is never missing";
}

TEST_F(DataManagerTest, FullTablesAndShrinking) {
    // Books that count no memory stay cached when released.
    TextBooks books(&library_, 2, 0);
    // Two slots and three books: the third request succeeds only if a released book may be
    // evicted.
    uint16_t ships = 0, stars = 0, planets = 0;
    ASSERT_EQ(books.RequestBook("Ships", &ships, 0), ERRORSTATUS_OK);
    ASSERT_EQ(books.RequestBook("Stars", &stars, 0), ERRORSTATUS_OK);
    books.ReleaseBook(stars, 1);
    EXPECT_EQ(books.RequestBook("Planets", &planets, 0), ERRORSTATUS_FAILED) << "the only released book is kept";
    EXPECT_EQ(books.QueryError(), DataManager::kErrorNoSlot);
    // Turning kept into cached by hand is what makes the slot available for reuse.
    books.SetBookState(stars, DataManager::kStateCached);
    ASSERT_EQ(books.RequestBook("Planets", &planets, 0), ERRORSTATUS_OK);
    EXPECT_EQ(planets, stars) << "the cached book's slot is reused";

    _BOOKLIST* list = nullptr;
    ASSERT_EQ(books.RequestBookList(&list), ERRORSTATUS_OK);
    ASSERT_NE(list, nullptr);
    // Planets sits in slot 1 and Ships in slot 0, so the list does not run in ascending slot
    // order.
    EXPECT_STREQ(list->name, "Planets");
    EXPECT_EQ(list->slot, 1);
    ASSERT_NE(list->next, nullptr);
    EXPECT_STREQ(list->next->name, "Ships");
    books.ReleaseBookList(&list);
    EXPECT_EQ(list, nullptr);

    uint16_t again = 0;
    books.RequestBook("Planets", &again, 0); // two references: shrinking must still free it
    books.SetNumBooks(1);
    EXPECT_EQ(books.QueryCapacity(), 1u);
    EXPECT_EQ(books.QuerySlotsInUse(), 1);
    EXPECT_EQ(books.frees, 2) << "Stars to make room, then Planets with its two references";
    char name[DataManager::kNameSize];
    ASSERT_EQ(books.QueryBookName(0, name), ERRORSTATUS_OK);
    EXPECT_STREQ(name, "Ships");
    EXPECT_EQ(books.QueryBookName(1, name), ERRORSTATUS_FAILED);
    // Growing again keeps Ships in slot 0 and brings the added slots up as free.
    books.SetNumBooks(4);
    EXPECT_EQ(books.QueryBookState(3), DataManager::kStateFree);
    EXPECT_EQ(books.FindBook("Ships", &again), ERRORSTATUS_OK);
    EXPECT_EQ(again, 0);
}

TEST_F(DataManagerTest, SlotChecksStopAtSlotsInUse) {
    TextBooks books(&library_);
    uint16_t slot = 0;
    ASSERT_EQ(books.RequestBook("Ships", &slot, 0), ERRORSTATUS_OK);
    // One book is loaded, so this is slot 1: inside the tables of 8 but past the slots in use,
    // where an index check against capacity alone would let it through.
    const uint16_t past = books.QuerySlotsInUse();
    EXPECT_EQ(books.QueryBookPalette(past), nullptr);
    books.SetBookPalette(past, nullptr, 0, nullptr);
    EXPECT_TRUE(log_.Contains("ASSERT ERROR"));
    EXPECT_EQ(books.SaveBook(past), ERRORSTATUS_FAILED);
    EXPECT_EQ(books.QueryError(), DataManager::kErrorNotInUse);
    EXPECT_EQ(books.SetBookPaletteName(past, "x"), ERRORSTATUS_FAILED);
    uint16_t item = 0;
    EXPECT_EQ(books.FindTag(past, "walk", &item, 0), ERRORSTATUS_FAILED);
    EXPECT_EQ(books.QueryTagName(1000, 0), nullptr);
}

TEST_F(DataManagerTest, TagsLoadFindAndSave) {
    TextBooks books(&library_);
    uint16_t slot = 0;
    ASSERT_EQ(books.RequestBook("Ships", &slot, 0), ERRORSTATUS_OK);
    // Tags are loaded by a call of their own after the book. With null outputs they are attached
    // to the loaded book instead of being handed back.
    ASSERT_EQ(books.LoadBookTags("Ships", nullptr, nullptr), ERRORSTATUS_OK);
    // A tag covers items from its own up to the next tag: walk holds 0 to 7, and run holds
    // everything from 8 on, even 12, one past the last item of the 12-character text.
    struct Case {
        uint16_t item;
        const char* name;
    } cases[] = {{0, "walk"}, {5, "walk"}, {8, "run"}, {12, "run"}};
    for (const Case& c : cases)
        EXPECT_STREQ(books.QueryTagName(slot, c.item), c.name) << c.item;
    uint16_t item = 0;
    ASSERT_EQ(books.FindTag(slot, "ru", &item, BookTag::kFindPrefix), ERRORSTATUS_OK);
    EXPECT_EQ(item, 8);
    EXPECT_EQ(books.FindTag(slot, "ru", &item, 0), ERRORSTATUS_FAILED);

    // Item 8 already carries run, so the new name replaces it.
    books.SetTag(slot, "sprint", 8);
    ASSERT_EQ(books.FindTag(slot, "sprint", &item, 0), ERRORSTATUS_OK);
    EXPECT_EQ(item, 8);
    EXPECT_EQ(books.FindTag(slot, "run", &item, 0), ERRORSTATUS_FAILED);
    books.SetTag(slot, "walk", 3);   // moves walk; nothing held 3
    books.SetTag(slot, "sprint", 3); // moves sprint onto walk's item: walk goes
    EXPECT_EQ(books.FindTag(slot, "walk", &item, 0), ERRORSTATUS_FAILED);
    EXPECT_STREQ(books.QueryTagName(slot, 9), "sprint");
    // Sprint at 3 is now the only tag, and item 2 lies before it, so no tag covers it.
    EXPECT_EQ(books.QueryTagName(slot, 2), nullptr);
    books.SetTag(slot, "idle", 0);

    ASSERT_EQ(books.SaveBook(slot), ERRORSTATUS_OK);
    // A new library and manager read the file again, so the result cannot come from anything the
    // first pair holds in memory.
    Library fresh;
    ASSERT_EQ(fresh.RegisterBlocks("Books.zkl", kTestType), ERRORSTATUS_OK);
    TextBooks reloaded(&fresh);
    uint16_t other = 0;
    ASSERT_EQ(reloaded.RequestBook("Ships", &other, 0), ERRORSTATUS_OK);
    ASSERT_EQ(reloaded.LoadBookTags("Ships", nullptr, nullptr), ERRORSTATUS_OK);
    EXPECT_EQ(reloaded.Text(other), "ship sprites");
    EXPECT_STREQ(reloaded.QueryTagName(other, 1), "idle");
    EXPECT_STREQ(reloaded.QueryTagName(other, 3), "sprint");

    ASSERT_EQ(books.SaveBookAs(slot, "Copy.zkl"), ERRORSTATUS_OK);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Copy.zkl"));
}

TEST(BookTag, DamagedTagBlocksStopInside) {
    ScopedLog log;
    // Tags read before the damage are kept although the call fails. In the last case the first tag
    // ends at byte 6, leaving one byte of the second item, so one tag remains. The second case
    // loses only its terminating zero and yields none.
    struct Case {
        const char* what;
        std::string block;
        size_t tags;
    } cases[] = {
        {"count beyond the block", TagBlock({{1, "a"}}).replace(0, 1, "\x05"), 1},
        {"name without an end", TagBlock({{1, "ab"}}).substr(0, 6), 0},
        {"one byte", std::string(1, '\x01'), 0},
        {"item cut", TagBlock({{1, "a"}, {2, "b"}}).substr(0, 7), 1},
    };
    for (const Case& c : cases) {
        // Exactly sized copies: reading past them is caught by AddressSanitizer.
        std::vector<uint8_t> bytes(c.block.begin(), c.block.end());
        BookTag* list = nullptr;
        EXPECT_EQ(BookTag::ListFromBlock(&list, bytes.data(), uint32_t(bytes.size())), ERRORSTATUS_FAILED) << c.what;
        // When no tag could be read the list stays null, so it is checked before counting and
        // deleting.
        EXPECT_EQ(list ? size_t(list->CountList()) : 0u, c.tags) << c.what;
        if (list)
            list->DeleteList();
    }
    std::string longName(150, 'x');
    std::string block = TagBlock({{2, longName}});
    BookTag* list = nullptr;
    ASSERT_EQ(BookTag::ListFromBlock(&list, reinterpret_cast<const uint8_t*>(block.data()), uint32_t(block.size())),
              ERRORSTATUS_OK);
    // Names are cut to 99 characters, and the overlong name is not an error.
    EXPECT_EQ(std::string(list->QueryName()), longName.substr(0, 99));
    const char* pieces[4];
    uint32_t lengths[4];
    list->SetName("a_bb_ccc_dddd");
    // At most three pieces are returned, so dddd is dropped, and a null follows the last one: the
    // array needs one entry more than the limit. Pieces point into the name without terminators,
    // hence the lengths.
    EXPECT_EQ(list->SplitName(pieces, lengths, '_', 3), 3u);
    EXPECT_EQ(std::string(pieces[2], lengths[2]), "ccc");
    EXPECT_EQ(pieces[3], nullptr);
    list->DeleteList();
}

// Palettes stand in as counters: the graphics layer supplies the real operations.
struct FakePalette {
    std::string name;
};
// Raised by CopyFake and lowered by DestroyFake. A palette the test creates itself must be counted
// by hand.
int g_livePalettes = 0;
// A null name keeps the source's name. The pool is ignored: the copy comes from new, to match the
// delete in DestroyFake.
Palette* CopyFake(const Palette* source, const char* name, MemManager*) {
    ++g_livePalettes;
    auto* copy = new FakePalette(*reinterpret_cast<const FakePalette*>(source));
    if (name)
        copy->name = name;
    return reinterpret_cast<Palette*>(copy);
}
void DestroyFake(Palette* palette) {
    --g_livePalettes;
    delete reinterpret_cast<FakePalette*>(palette);
}

TEST_F(DataManagerTest, BookPalettes) {
    static const BookPaletteOps ops = {CopyFake, DestroyFake};
    SetBookPaletteOps(&ops);
    {
        // The inner scope destroys the manager while the operations are still installed, so it can
        // delete its default palette before the final count.
        TextBooks books(&library_);
        uint16_t slot = 0;
        ASSERT_EQ(books.RequestBook("Ships", &slot, 0), ERRORSTATUS_OK);
        EXPECT_EQ(books.QueryBookPalette(slot), nullptr);
        FakePalette source{"Base"};
        // The source lives on the stack, so the manager must copy it and never delete it. This
        // copy brings the live count to 1.
        books.SetDefaultPalette(reinterpret_cast<Palette*>(&source));
        Palette* fallback = books.QueryBookPalette(slot);
        ASSERT_NE(fallback, nullptr);
        books.SetBookPalette(slot, reinterpret_cast<Palette*>(&source), 0, "Copy");
        EXPECT_EQ(reinterpret_cast<FakePalette*>(books.QueryBookPalette(slot))->name, "Copy");
        // Counts the adopted palette, which does not pass through CopyFake. The count goes from 2
        // to 3, and replacing "Copy" brings it back to 2: the default and the adopted one.
        ++g_livePalettes;
        books.SetBookPalette(slot, reinterpret_cast<Palette*>(new FakePalette{"Owned"}), DataManager::kAdoptPalette,
                             nullptr);
        EXPECT_EQ(reinterpret_cast<FakePalette*>(books.QueryBookPalette(slot))->name, "Owned");
        EXPECT_EQ(g_livePalettes, 2);
        // The book's palette name is kept apart from the palette's own name, so it is null here
        // although the palette says "Owned".
        EXPECT_EQ(books.QueryBookPaletteName(slot), nullptr);
        // Cut to 19 characters, which with the terminator fill the 20-byte name field.
        books.SetBookPaletteName(slot, "A palette name that is long");
        EXPECT_STREQ(books.QueryBookPaletteName(slot), "A palette name that");
        // One byte against a limit of 0 frees the book on release, and its palette with it. The
        // one left is the default copy.
        books.ReleaseBook(slot, 0);
        EXPECT_EQ(g_livePalettes, 1) << "the book's palette goes with the book";
    }
    EXPECT_EQ(g_livePalettes, 0);
    SetBookPaletteOps(nullptr);
}

} // namespace
