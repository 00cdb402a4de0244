#pragma once
// Starts the full-screen movies by number in the one movie window and, when a movie has ended or
// the player skipped it, closes the window, restores the display and the music, and goes on with
// what follows that movie (the opening menu after the intros and the credits).
#include <cstdint>

class BinkWindow;
class SoundSystem;

class MovieHandler {
public:
    // Why CheckMovieEnd is called: the frame loop's poll, or the movie window's end message.
    static constexpr uint32_t kFrameCheck = 1;
    static constexpr uint32_t kEndMessage = 3;

    MovieHandler(BinkWindow* window, SoundSystem* sound);
    ~MovieHandler() = default;
    MovieHandler(const MovieHandler&) = delete;
    MovieHandler& operator=(const MovieHandler&) = delete;

    void PlayMovie(uint32_t number);
    void CheckMovieEnd(uint32_t reason);
    uint32_t QueryMovieNumber() const { return number_; }

    // The file of a movie number, or null for a number the table does not hold.
    static const char* QueryMovieFile(uint32_t number);

private:
    void AfterMovie(uint32_t number);

    BinkWindow* window_;
    SoundSystem* sound_;
    uint32_t number_ = 0;
};
