#pragma once
// The one place where the game model's real links, hooks and steps are registered: the program
// and the galaxy tool both call it before the galaxy is made, so both run the same game. What
// only the screens can answer (questions to the player, windows, the game screen's state) is
// left to the screens, which register their own when they are made.
#include <cstdint>

// What the host of the game model gives it.
struct GameModelHost {
    // Hands a message of the worker threads to the user-interface thread (the galaxy's
    // kMessage... codes).
    void (*report)(uint32_t message) = nullptr;
    // The "ShowAnomalyPopup" option.
    int (*showAnomalyPopup)() = nullptr;
};

// The tile maps' shared managers; the computer players' classes; the galaxy map with its stars' ship links, the probes'
// encounters and the arrivals at stars, anomalies and resources; the worker threads' steps and
// the turn sequence's ship mover; the host's message report and options.
void RegisterGameModelLinks(const GameModelHost& host);
