/*
 * Runs small songs built in memory through MidiConverter and checks the stream events that come
 * out. The fixture's ConvertAll loads a song and converts it one buffer at a time, decoding each
 * buffer into delta and event pairs; Flatten joins the buffers where their boundaries do not
 * matter. The tests cover merge order, the time of skipped events, the two ways a buffer closes,
 * refused files, and replay after a rewind.
 */
#include "engine/media/midi_converter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/mem_manager.h"
#include "engine/media/sound_test_files.h"
#include "tests/support/scoped_log.h"

namespace {

using sound_test::Bytes;
using sound_test::Midi;
using sound_test::Track;

// The two words of a 12-byte stream event that vary; the stream id between them is left out.
struct StreamEvent {
    uint32_t delta;
    uint32_t event;
    bool operator==(const StreamEvent&) const = default;
};

class MidiConverterTest : public ::testing::Test {
protected:
    // The converter writes through buffer_.data, so the tests can read the result straight from
    // storage_.
    MidiConverterTest() {
        buffer_.data = storage_;
        buffer_.header.data = storage_;
    }

    // Converts the whole song buffer by buffer; each inner vector is one buffer's events.
    std::vector<std::vector<StreamEvent>> ConvertAll(const std::string& song, int32_t* last = nullptr) {
        // The converter borrows the bytes, so they are copied to a member that outlives this call;
        // RewindTracks reads them again later.
        song_ = song;
        std::vector<std::vector<StreamEvent>> buffers;
        if (converter_.ConverterInit(reinterpret_cast<const uint8_t*>(song_.data()),
                                     static_cast<uint32_t>(song_.size())) != 0) {
            // 1 stands for a song refused at loading; the converter's own failure codes are
            // negative.
            if (last != nullptr) {
                *last = 1;
            }
            return buffers;
        }
        // The cap keeps a converter that never finishes from hanging the test. If it were reached,
        // last would stay unchanged.
        for (int i = 0; i < 100; ++i) {
            // Clears timesUp along with the sizes, so a time limit noticed in one buffer does not
            // close the next one early.
            buffer_.ResetConversion();
            const int32_t result = converter_.ConvertEvents(i == 0, buffer_);
            // A buffer that ends in an error is not added, even if events were written to it
            // before the failure.
            if (result != 0) {
                if (last != nullptr) {
                    *last = result;
                }
                break;
            }
            std::vector<StreamEvent> events;
            for (uint32_t at = 0; at < buffer_.bytesRecorded; at += 12) {
                auto word = [&](uint32_t offset) {
                    // The top byte is cast before its shift, since an int would overflow from 0x80
                    // up.
                    return storage_[at + offset] | (storage_[at + offset + 1] << 8) |
                           (storage_[at + offset + 2] << 16) | (static_cast<uint32_t>(storage_[at + offset + 3]) << 24);
                };
                events.push_back({word(0), word(8)});
            }
            buffers.push_back(events);
        }
        return buffers;
    }

    static std::vector<StreamEvent> Flatten(const std::vector<std::vector<StreamEvent>>& buffers) {
        std::vector<StreamEvent> all;
        for (const auto& b : buffers) {
            all.insert(all.end(), b.begin(), b.end());
        }
        return all;
    }

    // Declared before converter_ so that it is destroyed after it: the converter's destructor
    // gives its blocks back to this pool.
    MemManager pool_{"MidiTest"};
    MidiConverter converter_{pool_};
    uint8_t storage_[DigiMixStreamBuffer::kBytes];
    DigiMixStreamBuffer buffer_;
    std::string song_;
};

TEST_F(MidiConverterTest, MergesTracksRunningStatusAndOneByteMessages) {
    // Track 1: note on, running-status note on 10 ticks later, program change (one data byte)
    // with running status. Track 2: a note at tick 10, the same tick as track 1's second.
    const std::string one = Bytes({0x00, 0x90, 0x3C, 0x40, 0x0A, 0x3E, 0x40, 0x05, 0xC1, 0x07, 0x05, 0x08});
    const std::string two = Bytes({0x0A, 0x91, 0x40, 0x50});
    int32_t last = 0;
    auto events = Flatten(ConvertAll(Midi(96, {Track(one), Track(two)}), &last));
    EXPECT_EQ(last, MidiConverter::kSongDone);
    // Track 1 plays at ticks 0, 10, 15 and 20. At tick 10 both tracks are due and the lower index
    // goes first, so the note of track 2 follows with delta 0.
    const std::vector<StreamEvent> expected = {{0, 0x403C90}, {10, 0x403E90}, {0, 0x504091}, {5, 0x07C1}, {5, 0x08C1}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(converter_.QueryTimeDivision(), 96u);
    EXPECT_EQ(converter_.QueryTrackCount(), 2u);
}

TEST_F(MidiConverterTest, SkippedEventsKeepTheirTimeAndTempoIsWritten) {
    // A text meta event at tick 100 and a SysEx at tick 150 produce nothing; the note at 200 must
    // still come 200 ticks after the first.
    const std::string events = Bytes({0x00, 0x90, 0x3C, 0x40, 0x64, 0xFF, 0x01, 0x02, 'h',  'i',  0x32, 0xF0, 0x02,
                                      0x7E, 0xF7, 0x32, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    auto all = Flatten(ConvertAll(Midi(480, {Track(events)})));
    // The deltas 0, 100, 50 and 50 put the second note at tick 200, and the tempo follows at the
    // same tick. Its bytes 07 A1 20 make 500000.
    const std::vector<StreamEvent> expected = {{0, 0x403C90}, {200, 0x003C80}, {0, 0x01000000 | 500000}};
    EXPECT_EQ(all, expected);
    EXPECT_EQ(converter_.QueryBufferTimeLimit(), 60u * 480);
    // Zero shows that the data of the text, SysEx and tempo events was all released.
    EXPECT_EQ(converter_.QueryLongEventCount(), 0u);
}

TEST_F(MidiConverterTest, BuffersCloseByTimeAndSizeWithoutLosingDeltas) {
    // Before any tempo the time limit is 0: a buffer closes at the second event after time moves.
    std::string notes;
    for (int i = 0; i < 4; ++i) {
        notes += Bytes({0x10, 0x90, 0x3C + i, 0x40});
    }
    auto buffers = ConvertAll(Midi(96, {Track(notes)}));
    // The notes fall at ticks 16, 32, 48 and 64. The third finds timesUp set and is held over, so
    // each buffer gets two.
    ASSERT_EQ(buffers.size(), 2u);
    EXPECT_EQ(buffers[0].size(), 2u);
    EXPECT_EQ(Flatten(buffers).size(), 4u);
    for (const StreamEvent& e : Flatten(buffers)) {
        EXPECT_EQ(e.delta, 0x10u);
    }
    // With a tempo set, 200 events at one tick apart overflow the 1024 bytes (85 events).
    std::string many = Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    for (int i = 0; i < 200; ++i) {
        many += Bytes({0x01, 0x90, 0x3C, 0x40});
    }
    buffers = ConvertAll(Midi(96, {Track(many)}));
    // 1024 / 12 leaves room for 85 events, so the tempo and 200 notes split into 85, 85 and 31.
    // The time limit of 60 * 96 = 5760 ticks is never reached.
    ASSERT_EQ(buffers.size(), 3u);
    EXPECT_EQ(buffers[0].size(), 85u);
    auto all = Flatten(buffers);
    ASSERT_EQ(all.size(), 201u);
    // Starts at 1 because the tempo event at index 0 has delta 0.
    for (size_t i = 1; i < all.size(); ++i) {
        ASSERT_EQ(all[i].delta, 1u) << i; // the event held over keeps its delta
    }
}

TEST_F(MidiConverterTest, BadFilesAreRefused) {
    const std::string note = Bytes({0x00, 0x90, 0x3C, 0x40});
    std::string longTrack = Midi(96, {Track(note)});
    longTrack[21] = 0x40; // track length past the end of the file
    std::string shortHeader = Midi(96, {Track(note)});
    // Byte 7 is the low byte of the header length; 5 is one less than the smallest length
    // accepted.
    shortHeader[7] = 5;
    std::string notMtrk = Midi(96, {Track(note)});
    notMtrk.replace(14, 4, "MTrx");
    std::string twoTracksClaimed = Midi(96, {Track(note)});
    // Byte 11 is the low byte of the track count, so the loader looks for a second MTrk where the
    // song has already ended.
    twoTracksClaimed[11] = 2;
    struct Case {
        const char* what;
        std::string song;
        const char* message;
    } cases[] = {
        {"not MThd", "RIFF" + longTrack.substr(4), "MIDI Error: problem parsing MIDI format"},
        {"header of 5", shortHeader, "MIDI Error: problem parsing MIDI format"},
        {"track id", notMtrk, "MIDI Error: didn't find MTrk while parsing."},
        {"track length", longTrack, "MIDI Error: Error reading MIDI file."},
        {"time code", Midi(0xE728, {Track(note)}), "MIDI Error: problem parsing MIDI format"},
        {"cut header", longTrack.substr(0, 12), "MIDI Error: problem parsing MIDI format"},
        {"second track missing", twoTracksClaimed, "didn't find MTrk"},
    };
    for (const Case& c : cases) {
        // A fresh log for each case keeps a message from an earlier one from satisfying the check.
        testing_support::ScopedLog log;
        int32_t last = 0;
        EXPECT_TRUE(ConvertAll(c.song, &last).empty()) << c.what;
        EXPECT_EQ(last, 1) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
        // Some cases fail before any allocation and others after it; neither may leave tracks
        // behind.
        EXPECT_FALSE(converter_.HasTracks()) << c.what;
    }
    // Running status with nothing to run on, and an undefined status byte, stop the song.
    for (const std::string& events :
         {Bytes({0x00, 0x3C, 0x40}), Bytes({0x00, 0xF4, 0x00}), Bytes({0x00, 0xF0, 0x7F, 0x01})}) {
        int32_t last = 0;
        EXPECT_TRUE(ConvertAll(Midi(96, {Track(events)}), &last).empty());
        EXPECT_EQ(last, MidiConverter::kTrackUnreadable);
    }
}

TEST_F(MidiConverterTest, RewindPlaysTheSongAgainAndLongTracksRefill) {
    std::string notes;
    for (int i = 0; i < 600; ++i) { // 2400 bytes: the read buffer refills twice
        notes += Bytes({0x00, 0x90, i & 0x7F, 0x40});
    }
    notes += Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    const auto first = Flatten(ConvertAll(Midi(96, {Track(notes)})));
    // 600 notes and the tempo. All are at tick 0, so buffers close by size alone.
    ASSERT_EQ(first.size(), 601u);
    // 599 & 0x7F is 87, or 0x57, which makes the event 0x405790.
    EXPECT_EQ(first[599].event, (599u & 0x7F) << 8 | 0x400090u);
    ASSERT_EQ(converter_.RewindTracks(), 0);
    buffer_.ResetConversion();
    ASSERT_EQ(converter_.ConvertEvents(true, buffer_), 0);
    // The event word starts at byte 8 with its low byte, the status, so 0x90 means the first note
    // came out again.
    EXPECT_EQ(storage_[8], 0x90);
}

} // namespace
