// Sound through SDL_mixer: one music stream and a mixer channel per effect
// voice, with more channels allocated when all are busy.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlMixerBackend : public AudioBackend {
public:
    // Opens the audio device; none when there is none, with the reason in
    // *error when asked for, else in a log line.
    static std::unique_ptr<SdlMixerBackend> create(std::string* error = nullptr);
    ~SdlMixerBackend() override;

    const char* name() const override { return "SDL_mixer"; }

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    bool hasEffectEnded(unsigned id) const override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void end() override;

private:
    SdlMixerBackend() = default;
    Mix_Chunk* chunk(const std::string& path);
    int channelOf(unsigned id) const;

    bool m_open = false;
    Mix_Music* m_music = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    // The voice id last started on each channel. A channel that finished on
    // its own may be reused; the id then moves on, so old ids miss.
    std::vector<unsigned> m_channelVoice;
    unsigned m_nextId = 1;
    int m_effectsVolume = 128;
};

} // namespace eng
