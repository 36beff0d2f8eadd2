// What the audio engine asks of a sound backend. Paths arrive resolved and
// checked; volumes arrive clamped to [0, 1].
#pragma once

#include <string>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // A voice id (never 0, never reused) or 0 when the file cannot be played.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    // Ids of voices that ended or were stopped are ignored: they never touch
    // a later voice.
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    // Whether a voice is over: it played to its end or was stopped. A paused
    // voice is not over.
    virtual bool hasEffectEnded(unsigned id) const = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual bool preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;

    // Stops everything and releases the device.
    virtual void end() = 0;
};

} // namespace eng
