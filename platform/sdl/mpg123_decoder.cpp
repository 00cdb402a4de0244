// MP3 decoding with libmpg123, always to 16-bit samples at the file's own rate and channels.
#include <mpg123.h>

#include <mutex>

#include "platform/sdl/sdl_audio.h"

namespace platform {

namespace {

class Mpg123Decoder final : public MusicDecoder {
public:
    // Also frees the handle that a failed Open leaves behind, since Open returns without cleaning
    // up.
    ~Mpg123Decoder() override {
        if (handle_ != nullptr) {
            mpg123_close(handle_);
            mpg123_delete(handle_);
        }
    }

    bool Open(const std::filesystem::path& path) override {
        static std::once_flag once;
        // The library is initialised once per process, however many decoders are opened.
        std::call_once(once, [] { mpg123_init(); });
        int error = MPG123_OK;
        handle_ = mpg123_new(nullptr, &error);
        if (handle_ == nullptr) {
            return false;
        }
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        if (mpg123_open(handle_, path.c_str()) != MPG123_OK) {
            return false;
        }
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
            return false;
        }
        // Clearing the format list and allowing just this one pins the output: the rate and
        // channels stored below stay valid for later reads, and the samples are 16-bit.
        mpg123_format_none(handle_);
        if (mpg123_format(handle_, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) {
            return false;
        }
        rate_ = static_cast<uint32_t>(rate);
        channels_ = static_cast<uint16_t>(channels);
        return true;
    }

    uint32_t Rate() const override { return rate_; }
    uint16_t Channels() const override { return channels_; }

    // Needs a successful Open, since channels_ is the divisor below and zero before it. 4096
    // stereo frames ask for 16384 bytes; a short count means the stream ended or failed.
    uint32_t Read(int16_t* out, uint32_t frames) override {
        const size_t wanted = static_cast<size_t>(frames) * channels_ * sizeof(int16_t);
        size_t total = 0;
        while (total < wanted) {
            size_t done = 0;
            int result = mpg123_read(handle_, reinterpret_cast<unsigned char*>(out) + total, wanted - total, &done);
            total += done;
            // A format notice is not an end of data, so reading goes on.
            if (result == MPG123_NEW_FORMAT) {
                continue;
            }
            // Bytes delivered with the final result are already in total, so the tail is kept.
            if (result != MPG123_OK || done == 0) {
                break;
            }
        }
        return static_cast<uint32_t>(total / (channels_ * sizeof(int16_t)));
    }

    // mpg123_seek returns the new position, or a negative value on error.
    bool Rewind() override { return mpg123_seek(handle_, 0, SEEK_SET) >= 0; }

private:
    mpg123_handle* handle_ = nullptr;
    uint32_t rate_ = 0;
    uint16_t channels_ = 0;
};

} // namespace

std::unique_ptr<MusicDecoder> CreateMpg123Decoder() {
    return std::make_unique<Mpg123Decoder>();
}

} // namespace platform
