#pragma once
// Holds the galaxy's lock while a screen writes the player's choices into the model, so a change
// never lands in the middle of a step that takes the lock. Nothing is held without a galaxy.
class classGalaxy;

class PlayerChange {
public:
    PlayerChange();
    ~PlayerChange();
    PlayerChange(const PlayerChange&) = delete;
    PlayerChange& operator=(const PlayerChange&) = delete;

private:
    classGalaxy* galaxy_ = nullptr;
};
