/*
 * Exercises the library code against real files in a temporary directory. The fixture points the
 * game's file root at that directory, and the tests either let a Library write the files or lay
 * out bytes by hand to get contents the writer would not produce. They then compare error codes,
 * logged text, the directory list and the raw bytes on disk. What one Library wrote is often read
 * back through a second one, which knows only what the file says.
 */
#include "engine/core/library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/mem_manager.h"
#include "engine/core/parse_buffer.h"
#include "engine/core/random.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"

namespace {

using testing_support::ScopedLog;
using testing_support::TempDir;

constexpr uint32_t kSprite = MakeTypeId('S', 'P', 'R', '1');
constexpr uint32_t kStrings = MakeTypeId('S', 'T', 'R', 'T');

struct RawBlock {
    std::string name;
    uint32_t type;
    std::string data;
};

// A library file laid out by hand, so tests can make what the writer never would.
std::string RawLibrary(const std::vector<RawBlock>& blocks, uint16_t version = 259) {
    uint8_t bytes[kBlockHeaderSize];
    _LIBHEADER header;
    // The version can be set so that a test can go past the newest one the reader accepts. The
    // compressed flag keeps its default of 0, so these blocks are plain, and the count follows the
    // list; tests that need a wrong count patch the bytes afterwards.
    header.version = version;
    header.count = static_cast<uint16_t>(blocks.size());
    EncodeLibraryHeader(header, bytes);
    std::string out(reinterpret_cast<char*>(bytes), kLibraryHeaderSize);
    for (const RawBlock& block : blocks) {
        _LIBBLOCKHDR h;
        h.storedSize = static_cast<uint32_t>(block.data.size());
        h.type = block.type;
        SetBlockName(h.name, block.name.c_str());
        EncodeBlockHeader(h, bytes);
        out.append(reinterpret_cast<char*>(bytes), kBlockHeaderSize);
        out += block.data;
    }
    return out;
}

class LibraryTest : public ::testing::Test {
protected:
    // The old root is saved in the initializer list, before the body replaces it. The destructor
    // body puts it back before dir_ is destroyed, so the file root does not outlive the directory
    // it names.
    LibraryTest() : previous_(platform::GameFiles().Root()) { platform::GameFiles().SetRoot(dir_.Path()); }
    ~LibraryTest() override { platform::GameFiles().SetRoot(previous_); }

    // Turns a failure into text holding the error code, so a single string comparison checks both
    // the data and the reason for a refusal: a name that is not registered reads as "<failed
    // 1228>". It also checks that releasing the block clears the caller's pointer.
    std::string Read(Library& library, const char* name) {
        void* data = nullptr;
        uint32_t size = 0;
        if (library.RequestLibrary(name, &data, &size) != ERRORSTATUS_OK)
            return "<failed " + std::to_string(library.QueryError()) + ">";
        std::string out(static_cast<char*>(data), size);
        library.ReleaseLibrary(&data);
        EXPECT_EQ(data, nullptr);
        return out;
    }
    // Takes the block count from bytes 8 and 9 of the file itself, low byte first, without using
    // the decoder under test. The casts to uint8_t stop a byte above 0x7F from being
    // sign-extended. A file shorter than its 10-byte header gives 0xFFFF.
    uint16_t CountInFile(const std::string& name) {
        std::string bytes = dir_.Read(name);
        return bytes.size() >= 10 ? static_cast<uint16_t>(uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8) : 0xFFFF;
    }
    // Follows the list from its head, so the result shows the order of the entries as well as
    // their names.
    std::vector<std::string> Names(Library& library) {
        std::vector<std::string> names;
        for (_LIBDATA* e = library.QueryDirectory(); e; e = e->next)
            names.push_back(e->name);
        return names;
    }

    TempDir dir_;
    ScopedLog log_;

private:
    std::filesystem::path previous_;
};

// Takes one file through creation, refusal of a duplicate, replacement and compression. Later
// steps rely on the blocks that earlier ones left in the file, so their order matters.
TEST_F(LibraryTest, AddCreateReplaceAndCompress) {
    Library library;
    uint32_t stored = 0;
    const std::string data = "sprite bytes";
    EXPECT_EQ(library.AddLibrary("Gfx.zkl", "Ship", kSprite, data.data(), 12, &stored, 0), ERRORSTATUS_FAILED);
    EXPECT_EQ(library.QueryError(), Library::kErrorNoFile);
    ASSERT_EQ(library.AddLibrary("Gfx.zkl", "Ship", kSprite, data.data(), 12, &stored, Library::kCreate),
              ERRORSTATUS_OK);
    EXPECT_EQ(stored, 12u);
    EXPECT_EQ(dir_.Read("Gfx.zkl").size(), 10u + 35u + 12u);
    EXPECT_EQ(CountInFile("Gfx.zkl"), 1);
    // kCreate permits a missing file to be made but does not permit overwriting a block; that
    // takes kReplace.
    EXPECT_EQ(library.AddLibrary("Gfx.zkl", "Ship", kSprite, data.data(), 12, &stored, Library::kCreate),
              ERRORSTATUS_FAILED);
    EXPECT_EQ(library.QueryError(), Library::kErrorExists);

    ASSERT_EQ(library.AddLibrary("Gfx.zkl", "Star", kSprite, "star", 4, &stored, 0), ERRORSTATUS_OK);
    // Ship's old block spans 35 + 12 = 47 bytes from offset 10, so Star's data starts at 57 + 35 =
    // 92. Cutting Ship out moves that data to 92 - 47 = 45, and the new Ship follows Star. Reading
    // Star afterwards fails to match unless its directory entry moved by the same 47 bytes.
    ASSERT_EQ(library.AddLibrary("Gfx.zkl", "Ship", kSprite, "new ship", 8, &stored, Library::kReplace),
              ERRORSTATUS_OK);
    EXPECT_EQ(CountInFile("Gfx.zkl"), 2);
    std::string file = dir_.Read("Gfx.zkl");
    EXPECT_LT(file.find("Star"), file.find("Ship")) << "the replaced block moves to the end";
    EXPECT_EQ(Read(library, "Star"), "star") << "offsets of the other entries follow the cut";
    EXPECT_EQ(Read(library, "Ship"), "new ship");

    // Compressed and incompressible data, both read back exactly.
    std::string repetitive;
    // Gives 2000 * 7 = 14000 bytes, so the check below wants fewer than 2800 stored bytes, the
    // 4-byte size prefix included.
    for (int i = 0; i < 2000; ++i)
        repetitive += "planet ";
    std::string noise(100000, '\0');
    // A fixed seed gives the same noise on each run, so whether it can be compressed does not
    // vary.
    SeedRandom(3);
    for (char& c : noise)
        c = static_cast<char>(Random());
    ASSERT_EQ(library.AddLibrary("Gfx.zkl", "Text", kStrings, repetitive.data(),
                                 static_cast<uint32_t>(repetitive.size()), &stored, Library::kCompress),
              ERRORSTATUS_OK);
    EXPECT_LT(stored, repetitive.size() / 5);
    EXPECT_EQ(library.FindLibrary("Text")->compressed, 1);
    ASSERT_EQ(library.AddLibrary("Gfx.zkl", "Noise", kStrings, noise.data(), static_cast<uint32_t>(noise.size()),
                                 &stored, Library::kCompress),
              ERRORSTATUS_OK);
    EXPECT_EQ(stored, noise.size()) << "data LZSS cannot shrink is stored as it is";
    EXPECT_EQ(library.FindLibrary("Noise")->compressed, 0);
    ASSERT_EQ(library.AddLibrary("Gfx.zkl", "NineteenCharacters", kStrings, "n", 1, &stored, 0), ERRORSTATUS_OK);
    EXPECT_NE(library.FindLibrary("NineteenCharacters"), nullptr);
    EXPECT_EQ(library.FindLibrary("NineteenCharactersAndMore"), nullptr) << "names are compared exactly";

    // This object has an empty directory and must learn names, offsets and compressed flags from
    // the file, which proves the headers on disk and not just the entries the writer kept in
    // memory.
    Library fresh;
    ASSERT_EQ(fresh.RegisterBlocks("Gfx.zkl", kTypeAll), ERRORSTATUS_OK);
    EXPECT_EQ(Read(fresh, "Text"), repetitive);
    EXPECT_EQ(Read(fresh, "Noise"), noise);
    EXPECT_EQ(Read(fresh, "Ship"), "new ship");
    EXPECT_EQ(Read(fresh, "Missing"), "<failed 1228>");
    FILE* stream = nullptr;
    // A stream hands out the stored bytes as they are, so a compressed block is refused instead of
    // giving the caller packed data.
    EXPECT_EQ(fresh.OpenBlockStream("Text", &stream, &stored), ERRORSTATUS_FAILED);
    EXPECT_EQ(fresh.QueryError(), Library::kErrorCompressedStream);
    ASSERT_EQ(fresh.OpenBlockStream("Star", &stream, &stored), ERRORSTATUS_OK);
    // The fifth byte stays zero and ends the string for the comparison below.
    char four[5] = {};
    EXPECT_EQ(std::fread(four, 1, 4, stream), 4u);
    EXPECT_STREQ(four, "star");
    fresh.CloseBlockStream(&stream);
    EXPECT_EQ(stream, nullptr);
}

// Covers names that clash inside one file and between two files. Whichever block is registered
// last owns the name, so the result depends on the order in which a mask's files are visited and
// on the order of the calls.
TEST_F(LibraryTest, NameCollisionsKeepTheLaterBlock) {
    dir_.Write("a.zkl", RawLibrary({{"Dup", kSprite, "first"}, {"Dup", kStrings, "second"}, {"Only", 7, "x"}}));
    dir_.Write("B.zkl", RawLibrary({{"Only", kSprite, "from B"}}));
    Library library;
    ASSERT_EQ(library.RegisterBlocks("*.zkl", kTypeAll), ERRORSTATUS_OK);
    // Registering a.zkl again makes its blocks the latest, so Only changes from B's data to "x".
    // The second Library leaves this step out and so keeps B's.
    ASSERT_EQ(library.RegisterBlocks("a.zkl", kTypeAll), ERRORSTATUS_OK);
    EXPECT_EQ(Names(library).size(), 2u) << "registering twice leaves one entry per name";
    EXPECT_EQ(Read(library, "Dup"), "second");
    EXPECT_EQ(Read(library, "Only"), "x") << "the later registration replaced B's block";

    Library sorted;
    ASSERT_EQ(sorted.RegisterBlocks("*.zkl", kTypeAll), ERRORSTATUS_OK);
    EXPECT_EQ(Read(sorted, "Only"), "from B") << "B sorts after a, whatever the case";

    Library typed;
    // With a type filter the second Dup is passed over before it can replace the first, so "first"
    // survives. Only has type 7 and is left out.
    ASSERT_EQ(typed.RegisterBlocks("a.zkl", kSprite), ERRORSTATUS_OK);
    EXPECT_EQ(Read(typed, "Dup"), "first");
    EXPECT_EQ(typed.FindLibrary("Only"), nullptr);
    // Removing nothing counts as a failure: the one entry here is a kSprite, so a kStrings request
    // matches none. The next call also shows that the file mask ignores case.
    EXPECT_EQ(typed.UnregisterBlocks("*.*", kStrings), ERRORSTATUS_FAILED);
    EXPECT_EQ(typed.UnregisterBlocks("A.ZKL", kSprite), ERRORSTATUS_OK);
    EXPECT_EQ(typed.QueryDirectory(), nullptr);
}

TEST_F(LibraryTest, RefusesDamagedFiles) {
    // The file header takes bytes 0 to 9, One's header starts at 10 and its data at 45, and Two's
    // header starts at 55. The cases below cut or patch the bytes at these positions, so changing
    // a block's data here means changing them too.
    const std::string good = RawLibrary({{"One", kSprite, "0123456789"}, {"Two", kSprite, "abc"}});
    struct Case {
        const char* what;
        std::string bytes;
        uint16_t code;
    } cases[] = {
        {"version 260", RawLibrary({{"One", kSprite, "x"}}, 260), Library::kErrorNotLibrary},
        {"wrong magic", "ZKLLIX" + good.substr(6), Library::kErrorNotLibrary},
        {"cut tail", good.substr(0, good.size() - 2), Library::kErrorFile},
        {"cut header", good.substr(0, 7), Library::kErrorFile},
        {"count beyond the file", good.substr(0, 8) + std::string("\x05\x00", 2) + good.substr(10),
         Library::kErrorFile},
        {"second tag damaged", good.substr(0, 10 + 35 + 10) + "X" + good.substr(10 + 35 + 10 + 1),
         Library::kErrorBlockTag},
    };
    for (const Case& c : cases) {
        dir_.Write("bad.zkl", c.bytes);
        Library library;
        EXPECT_EQ(library.RegisterBlocks("bad.zkl", kTypeAll), ERRORSTATUS_FAILED) << c.what;
        EXPECT_EQ(library.QueryError(), c.code) << c.what;
        int found = 0;
        // The search must refuse each damaged file as well, even where Two's own header is intact.
        // Offset and header are optional outputs and may be null.
        EXPECT_EQ(library.FindBlockInFile("bad.zkl", "Two", nullptr, &found, nullptr), ERRORSTATUS_FAILED) << c.what;
    }
    // A size flipped so that it reaches past the end of the file.
    std::string flipped = good;
    // Byte 19 is the highest byte of One's stored size, which goes from 10 to 0x7F00000A, about
    // 2.1 billion. The tag and name stay valid, so only the check against the file's length can
    // catch it.
    flipped[10 + 6 + 3] = '\x7F';
    dir_.Write("bad.zkl", flipped);
    Library library;
    EXPECT_EQ(library.RegisterBlocks("bad.zkl", kTypeAll), ERRORSTATUS_FAILED);
    EXPECT_EQ(library.QueryError(), Library::kErrorFile);
    EXPECT_EQ(library.FindLibrary("One"), nullptr);
    EXPECT_TRUE(log_.Contains("beyond the end of the file"));

    dir_.Write("ok.zkl", RawLibrary({{"One", kSprite, "x"}}, 259));
    EXPECT_EQ(library.RegisterBlocks("ok.zkl", kTypeAll), ERRORSTATUS_OK);
    EXPECT_EQ(library.RegisterBlocks("none*.zkl", kTypeAll), ERRORSTATUS_FAILED);
    EXPECT_EQ(library.QueryError(), Library::kErrorNoMatch);
    EXPECT_EQ(library.RegisterBlocks("bad/name.zkl", kTypeAll), ERRORSTATUS_FAILED);
    EXPECT_EQ(library.QueryError(), Library::kErrorIllegalName);
}

TEST_F(LibraryTest, FailedWritesLeaveTheFileAsItWas) {
    // The count promises a third block the file does not hold: every write refuses the file.
    std::string bytes = RawLibrary({{"Keep", kSprite, "old data"}, {"Other", kSprite, "x"}});
    // Byte 8 is the low byte of the count. Both real blocks are sound, and the fault shows only
    // when the walk looks for a third header at the end of the file.
    bytes[8] = 3;
    dir_.Write("w.zkl", bytes);
    Library library;
    uint32_t stored = 0;
    EXPECT_EQ(library.AddLibrary("w.zkl", "Keep", kSprite, "new", 3, &stored, Library::kReplace), ERRORSTATUS_FAILED);
    EXPECT_EQ(library.RemoveLibrary("w.zkl", "Keep"), ERRORSTATUS_FAILED);
    EXPECT_EQ(dir_.Read("w.zkl"), bytes);
    // A wildcard is refused even with kCreate, because a write must name exactly one file.
    EXPECT_EQ(library.AddLibrary("w?.zkl", "Keep", kSprite, "new", 3, &stored, Library::kCreate), ERRORSTATUS_FAILED);
    EXPECT_EQ(library.QueryError(), Library::kErrorIllegalName);
}

TEST_F(LibraryTest, DamagedCompressedBlocksAreRefused) {
    Library writer;
    std::string text;
    // Makes 2000 bytes, so the size prefix in the file is D0 07 00 00.
    for (int i = 0; i < 500; ++i)
        text += "abcd";
    uint32_t stored = 0;
    ASSERT_EQ(writer.AddLibrary("c.zkl", "Text", kStrings, text.data(), static_cast<uint32_t>(text.size()), &stored,
                                Library::kCreate | Library::kCompress),
              ERRORSTATUS_OK);
    const std::string good = dir_.Read("c.zkl");
    const size_t data = 10 + 35;
    struct Case {
        const char* what;
        size_t at;
        char value;
    } cases[] = {
        {"claims a huge size", data + 3, '\x7F'},
        {"claims one byte more", data, char(uint8_t(good[data]) + 1)},
        {"stream damaged", data + 6, '\xFF'},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        bad[c.at] = c.value;
        dir_.Write("c.zkl", bad);
        Library library;
        // Registration succeeds because the block header is intact and the packed data is not
        // examined there. The damage comes to light when the block is expanded, as code 1233.
        ASSERT_EQ(library.RegisterBlocks("c.zkl", kTypeAll), ERRORSTATUS_OK);
        EXPECT_EQ(Read(library, "Text"), "<failed 1233>") << c.what;
    }
}

TEST_F(LibraryTest, RemoveAndRename) {
    Library library;
    uint32_t stored = 0;
    ASSERT_EQ(library.AddLibrary("r.zkl", "First", 1, "11111", 5, &stored, Library::kCreate), ERRORSTATUS_OK);
    ASSERT_EQ(library.AddLibrary("r.zkl", "Second", 1, "22", 2, &stored, 0), ERRORSTATUS_OK);
    // First takes 35 + 5 = 40 bytes, so Second's data moves from 85 to 45. Reading it back checks
    // that the directory followed.
    ASSERT_EQ(library.RemoveLibrary("r.zkl", "First"), ERRORSTATUS_OK);
    EXPECT_EQ(library.FindLibrary("First"), nullptr);
    EXPECT_EQ(Read(library, "Second"), "22");
    EXPECT_EQ(library.RemoveLibrary("r.zkl", "First"), ERRORSTATUS_FAILED);
    EXPECT_EQ(library.QueryError(), Library::kErrorNotRegistered);

    ASSERT_EQ(library.AddLibrary("r.zkl", "Third", 1, "333", 3, &stored, 0), ERRORSTATUS_OK);
    EXPECT_EQ(library.RenameLibrary("Second", "Third"), ERRORSTATUS_FAILED) << "two blocks of one name";
    EXPECT_EQ(library.QueryError(), Library::kErrorExists);
    // The new name has 20 characters and the field keeps 19, so the block must be looked up
    // without its final "r".
    ASSERT_EQ(library.RenameLibrary("Second", "A name of twenty chr"), ERRORSTATUS_OK);
    EXPECT_EQ(Read(library, "A name of twenty ch"), "22");
    Library fresh;
    ASSERT_EQ(fresh.RegisterBlocks("r.zkl", kTypeAll), ERRORSTATUS_OK);
    // Third comes after the renamed block in the file yet is expected first, since the latest
    // entry registered stands at the head of the list.
    EXPECT_EQ((std::vector<std::string>{"Third", "A name of twenty ch"}), Names(fresh));

    ASSERT_EQ(library.RemoveLibrary("r.zkl", "Third"), ERRORSTATUS_OK);
    ASSERT_EQ(library.RemoveLibrary("r.zkl", "A name of twenty ch"), ERRORSTATUS_OK);
    // Removing the last block leaves a valid empty library, the bare 10-byte header with a count
    // of 0, and does not delete the file.
    EXPECT_EQ(dir_.Read("r.zkl").size(), 10u);
    EXPECT_EQ(CountInFile("r.zkl"), 0);
}

TEST_F(LibraryTest, PlainFilesAndDirectories) {
    dir_.Write("Music/battle.mp3", "mp3 data");
    dir_.Write("Music/Calm.Theme.mp3", "calm");
    dir_.Write("Music/notes.txt", "no");
    Library library;
    // Only the last extension is cut, so Calm.Theme.mp3 becomes CALM.THEME. The path is put in
    // upper case as well, so opening it must find the file whatever its case on disk. Although
    // kTypeAll is passed, the entry gets the type kTypeFile.
    library.RegisterDirectory("Music\\*.mp3", Library::kCutExtension | Library::kUpperCase | Library::kAsFile,
                              kTypeAll);
    ASSERT_NE(library.FindLibrary("BATTLE"), nullptr);
    EXPECT_STREQ(library.FindLibrary("BATTLE")->path, "MUSIC\\BATTLE.MP3");
    EXPECT_EQ(library.FindLibrary("BATTLE")->type, kTypeFile);
    EXPECT_EQ(Read(library, "CALM.THEME"), "calm");
    EXPECT_EQ(library.FindLibrary("notes"), nullptr);
    library.RegisterDirectory("Sounds\\*.wav", Library::kAsFile, kTypeAll);
    EXPECT_TRUE(log_.Contains("No Sounds\\*.wav files in current directory."));
    EXPECT_EQ(library.RegisterFile("gone", "Music\\gone.mp3", kTypeAll), ERRORSTATUS_FAILED);
    EXPECT_TRUE(log_.Contains("Unable to find file Music\\gone.mp3"));

    dir_.Write("Fonts/Small.fnt", RawLibrary({{"Small", kSprite, "glyphs"}}));
    library.RegisterDirectory("Fonts\\*.fnt", Library::kAsLibrary, kSprite);
    EXPECT_EQ(Read(library, "Small"), "glyphs");
}

TEST_F(LibraryTest, ParseBufferBorrowsLibraryText) {
    dir_.Write("t.zkl", RawLibrary({{"Text", kStrings, "first line\nsecond"}}));
    Library library;
    ASSERT_EQ(library.RegisterBlocks("t.zkl", kTypeAll), ERRORSTATUS_OK);
    ParseBuffer buffer;
    ASSERT_EQ(buffer.GetBufferFromLibrary(&library, "Text"), ERRORSTATUS_OK);
    buffer.NextLine();
    EXPECT_EQ(buffer.QueryCurrentChar(), 's');
    buffer.ReleaseBufferToLibrary(&library);
    EXPECT_TRUE(buffer.IsEndOfBuffer());
    // The buffer was already given back, so a second release must be reported in the log and must
    // not free the block again; the integrity check at the end confirms that the pool is still
    // sound.
    buffer.ReleaseBufferToLibrary(&library);
    EXPECT_TRUE(log_.Contains("ASSERT ERROR"));
    EXPECT_EQ(buffer.GetBufferFromLibrary(&library, "Nothing"), ERRORSTATUS_FAILED);
    EXPECT_TRUE(log_.Contains("ParseBuffer::GetBufferFromLibrary - Unable to request library named Nothing."));
    EXPECT_EQ(Library::Pool().CheckMemoryIntegrity(), 1);
}

} // namespace
