/*
 * Plays a movie file through FFmpeg: pictures are decoded one at a time into a 32-bit pixel
 * buffer, and sound met on the way is resampled and queued for the mixer. Open must succeed before
 * the decoding calls, as it sets up the codecs and buffers they use. DecodeNext reads packets
 * until one picture is ready, so sound is queued only as far as pictures are asked for. The sound
 * queue is shared with the mixer and has its own lock.
 */
#include "platform/sdl/ffmpeg_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <deque>
#include <mutex>

namespace platform {

namespace {

// The movie's sound, queued by the decoder and played by the mixer.
class MovieSound final : public AudioSource {
public:
    // The object registers its own address with the mixer and takes it back on destruction, so it
    // must not move and the mixer must outlive it.
    explicit MovieSound(AudioMixer& mixer) : mixer_(mixer) { mixer_.AddSource(this); }
    ~MovieSound() override { mixer_.RemoveSource(this); }

    // A frame is one left and one right sample, hence twice as many values as frames.
    void Push(const int16_t* samples, size_t frames) {
        std::lock_guard lock(mutex_);
        queue_.insert(queue_.end(), samples, samples + frames * 2);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        queue_.clear();
    }
    void Mix(int32_t* mix, uint32_t frames, uint32_t) override {
        // The mixer never waits for the decoder: if the queue is being filled, this call adds
        // nothing and the samples stay for the next one.
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock()) {
            return;
        }
        // A request for 1024 frames wants 2048 values; if only 500 are queued, those are added and
        // the rest of the mix stays as it was.
        const size_t count = std::min<size_t>(queue_.size(), static_cast<size_t>(frames) * 2);
        for (size_t i = 0; i < count; ++i) {
            mix[i] += queue_[i];
        }
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
    }

private:
    AudioMixer& mixer_;
    std::mutex mutex_;
    std::deque<int16_t> queue_;
};

class FfmpegVideoDecoder final : public VideoDecoder {
public:
    ~FfmpegVideoDecoder() override {
        // The sound goes first, so the mixer has let go of it before the rest is torn down. The
        // FFmpeg calls below accept null, which lets a half-finished Open be cleaned up here too.
        sound_.reset();
        sws_freeContext(scaler_);
        swr_free(&resampler_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&video_);
        avcodec_free_context(&audio_);
        avformat_close_input(&format_);
    }

    bool Open(const std::filesystem::path& path, AudioMixer* soundMixer) override {
        if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) != 0 ||
            avformat_find_stream_info(format_, nullptr) < 0) {
            return false;
        }
        videoIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoIndex_ < 0 || !OpenCodec(videoIndex_, video_)) {
            return false;
        }
        AVStream* stream = format_->streams[videoIndex_];
        summary_.width = static_cast<uint32_t>(video_->width);
        summary_.height = static_cast<uint32_t>(video_->height);
        AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
        // An unknown rate leaves the summary's initial values in place.
        if (rate.num > 0 && rate.den > 0) {
            summary_.rateNumerator = static_cast<uint32_t>(rate.num);
            summary_.rateDenominator = static_cast<uint32_t>(rate.den);
        }
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (frame_ == nullptr || packet_ == nullptr || summary_.width == 0 || summary_.height == 0) {
            return false;
        }
        // Counting reads the file to its end, which is why Open finishes with a Rewind.
        summary_.frames = CountFrames();
        // Opaque black, so Pixels has a full picture to show before the first frame is decoded.
        pixels_.assign(static_cast<size_t>(summary_.width) * summary_.height, 0xFF000000u);
        if (soundMixer != nullptr) {
            // Sound is optional: if any step here fails, sound_ stays null and the movie plays
            // silently.
            audioIndex_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, videoIndex_, nullptr, 0);
            if (audioIndex_ >= 0 && OpenCodec(audioIndex_, audio_)) {
                AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
                // The output is interleaved 16-bit stereo at the mixer's rate, the layout that
                // Push expects.
                if (swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, static_cast<int>(soundMixer->Rate()),
                                        &audio_->ch_layout, audio_->sample_fmt, audio_->sample_rate, 0, nullptr) == 0 &&
                    swr_init(resampler_) == 0) {
                    sound_ = std::make_unique<MovieSound>(*soundMixer);
                }
            }
        }
        return summary_.frames > 0 && Rewind();
    }

    VideoSummary Summary() const override { return summary_; }

    // One packet need not give one picture, so the decoder is asked first and fed only when it
    // wants more. False means the end of the movie or a decoding error.
    bool DecodeNext() override {
        while (true) {
            const int received = avcodec_receive_frame(video_, frame_);
            if (received == 0) {
                Convert();
                av_frame_unref(frame_);
                return true;
            }
            // EAGAIN is the decoder asking for input; any other code, the end of the stream
            // included, stops the loop.
            if (received != AVERROR(EAGAIN)) {
                return false;
            }
            if (av_read_frame(format_, packet_) < 0) {
                // The null packet switches the decoder to draining. Later calls get the remaining
                // pictures from the receive at the top of the loop, until it reports the end.
                avcodec_send_packet(video_, nullptr); // drain the frames still held
                if (avcodec_receive_frame(video_, frame_) == 0) {
                    Convert();
                    av_frame_unref(frame_);
                    return true;
                }
                return false;
            }
            if (packet_->stream_index == videoIndex_) {
                avcodec_send_packet(video_, packet_);
            } else if (packet_->stream_index == audioIndex_ && sound_) {
                DecodeSound();
            }
            // Each packet read holds a reference to its data, including those of streams that are
            // ignored, so it is released on every pass.
            av_packet_unref(packet_);
        }
    }

    bool Rewind() override {
        // If seeking in the video stream fails, a second attempt seeks the file as a whole to a
        // point no later than zero.
        if (av_seek_frame(format_, videoIndex_, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
            avformat_seek_file(format_, -1, INT64_MIN, 0, 0, 0) < 0) {
            return false;
        }
        // Flushing drops pictures held from the old position and also ends draining; without it a
        // movie played to its end would give no more frames.
        avcodec_flush_buffers(video_);
        if (audio_ != nullptr) {
            avcodec_flush_buffers(audio_);
        }
        if (sound_) {
            // Otherwise sound still queued from the old position would play over the new start.
            sound_->Clear();
        }
        return true;
    }

    const uint32_t* Pixels() const override { return pixels_.data(); }

private:
    // The context is stored in the caller's member even when a later step fails, so the destructor
    // frees it.
    bool OpenCodec(int index, AVCodecContext*& context) {
        const AVCodecParameters* parameters = format_->streams[index]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        if (codec == nullptr) {
            return false;
        }
        context = avcodec_alloc_context3(codec);
        return context != nullptr && avcodec_parameters_to_context(context, parameters) >= 0 &&
               avcodec_open2(context, codec, nullptr) == 0;
    }

    uint32_t CountFrames() {
        // Containers do not all record a count; the packets of the video stream are exact.
        uint32_t count = 0;
        while (av_read_frame(format_, packet_) >= 0) {
            if (packet_->stream_index == videoIndex_) {
                ++count;
            }
            av_packet_unref(packet_);
        }
        return count;
    }

    void Convert() {
        // The scaler is reused while the frame's size and format stay the same and rebuilt when
        // they change. The target is always the summary's size, so pixels_ never needs resizing.
        scaler_ =
            sws_getCachedContext(scaler_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                 static_cast<int>(summary_.width), static_cast<int>(summary_.height), AV_PIX_FMT_BGRA,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
        // Without a scaler the previous picture stays in the buffer.
        if (scaler_ == nullptr) {
            return;
        }
        uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels_.data()), nullptr, nullptr, nullptr};
        // Bytes per row at four per pixel: a width of 640 gives 2560.
        int pitches[4] = {static_cast<int>(summary_.width * 4), 0, 0, 0};
        sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, pitches);
    }

    void DecodeSound() {
        if (avcodec_send_packet(audio_, packet_) != 0) {
            return;
        }
        AVFrame* samples = av_frame_alloc();
        // One packet can hold several sound frames, so all of them are taken before the next is
        // sent.
        while (samples != nullptr && avcodec_receive_frame(audio_, samples) == 0) {
            // FFmpeg gives an upper bound that includes samples the resampler still holds; 32 more
            // are spare. The capacity counts samples per channel, so the buffer is twice as long.
            const int capacity = swr_get_out_samples(resampler_, samples->nb_samples) + 32;
            std::vector<int16_t> out(static_cast<size_t>(capacity) * 2);
            uint8_t* target[1] = {reinterpret_cast<uint8_t*>(out.data())};
            const int got = swr_convert(resampler_, target, capacity,
                                        const_cast<const uint8_t**>(samples->extended_data), samples->nb_samples);
            if (got > 0) {
                sound_->Push(out.data(), static_cast<size_t>(got));
            }
            av_frame_unref(samples);
        }
        av_frame_free(&samples);
    }

    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    SwsContext* scaler_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    // Until a stream is found the index is -1, which matches no packet.
    int videoIndex_ = -1;
    int audioIndex_ = -1;
    VideoSummary summary_;
    std::vector<uint32_t> pixels_;
    std::unique_ptr<MovieSound> sound_;
};

} // namespace

std::unique_ptr<VideoDecoder> CreateFfmpegVideoDecoder() {
    return std::make_unique<FfmpegVideoDecoder>();
}

} // namespace platform
