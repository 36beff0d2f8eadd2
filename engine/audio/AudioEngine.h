// The engine's audio: one background-music channel and any number of effect
// voices, each known by the id that playing it returns. A facade over a
// backend: SDL_mixer once a device is opened, otherwise a silent one that
// records what it was asked to do.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace eng {

class SilentAudioBackend;

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // Opens the audio device through SDL_mixer. Without one (CI, headless
    // machines) sound stays silent, which is logged once; false then.
    bool openDevice();
    // Replaces the backend (tests); the volumes carry over.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend() { return *m_backend; }
    // The backend when it is the silent one, else none.
    SilentAudioBackend* getSilentBackend();

    // Paths are full paths. A file that does not exist is logged and nothing
    // plays.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // Volumes are clamped to [0, 1].
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }

    // A voice id of at least 1, or 0 when the file is missing or unplayable.
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    // Whether the voice played to its end or was stopped (true for id 0).
    bool hasEffectEnded(unsigned id) const;
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);

    // Stops everything and closes the device; sound is silent afterwards
    // until openDevice is called again.
    void end();

private:
    AudioEngine();
    bool checkFile(const std::string& path, const char* what) const;

    std::unique_ptr<AudioBackend> m_backend;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
    bool m_toldSilent = false;
};

} // namespace eng
