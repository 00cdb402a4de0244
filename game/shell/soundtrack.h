#pragma once
// Chooses, once a frame, the music that belongs to what the player is looking at: the main theme on
// the front-end screens, the situation music of full-screen windows, and on the galaxy map the calm
// or the uneasy space theme. The sound system plays, pauses and fades; this only decides. Also
// plays the two small combat cues of the map.
#include <cstdint>

class SoundSystem;

class OVSoundtrack {
public:
    explicit OVSoundtrack(SoundSystem* sound);

    void UpdateMusic();
    void PlayExplosionSound();
    void PlayShotSound();

    int32_t QuerySituationMusic() const { return situationMusic_; }

private:
    SoundSystem* sound_;
    int32_t situationMusic_ = 0;
};
