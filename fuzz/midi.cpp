// MIDI file reading and stream conversion of arbitrary bytes.
#include <cstdint>

#include "engine/core/mem_manager.h"
#include "engine/media/midi_converter.h"

// Sets up a converter over the input and fills one reused buffer until conversion returns nonzero,
// at most 10000 times. It then rewinds the tracks and repeats, so the second pass starts from
// whatever state the first left behind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemManager pool("FuzzMidi");
    static uint8_t storage[DigiMixStreamBuffer::kBytes];
    if (size > (1u << 20)) {
        return 0;
    }
    MidiConverter converter(pool);
    if (converter.ConverterInit(data, static_cast<uint32_t>(size)) != 0) {
        return 0;
    }
    DigiMixStreamBuffer buffer;
    buffer.data = storage;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 10000; ++i) {
            buffer.ResetConversion();
            if (converter.ConvertEvents(i == 0, buffer) != 0) {
                break;
            }
        }
        converter.RewindTracks();
    }
    return 0;
}
