// A backend that plays nothing and records every call, keeping the state a
// real one would have (what music is on, which voices are alive), for tests
// and for machines without an audio device.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

namespace eng {

class SilentAudioBackend : public AudioBackend {
public:
    // Every voice slot is made up front, so playing allocates nothing later.
    SilentAudioBackend();
    struct Call {
        std::string op; // the backend function's name: "playEffect", "stopMusic", ...
        std::string path;
        unsigned id = 0; // the voice asked for, or the one returned by playEffect
        bool loop = false;
        float volume = 0;
    };

    const char* name() const override { return "silent"; }

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return !m_music.empty() && !m_musicPaused; }
    void setMusicVolume(float volume) override;

    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    bool hasEffectEnded(unsigned id) const override { return findVoice(id) == nullptr; }
    // The voice comes to its end by itself, as a real one does when its
    // sound is over (tests: a silent voice has no length of its own).
    void finishEffect(unsigned id);
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void end() override;

    // The calls recorded, oldest first; past kMaxRecordedCalls the older half is dropped.
    const std::vector<Call>& calls() const { return m_calls; }
    static constexpr std::size_t kMaxRecordedCalls = 4096;
    void clearCalls() { m_calls.clear(); }
    std::size_t countCalls(const std::string& op) const;

    const std::string& currentMusic() const { return m_music; }
    // Voices count as playing until stopped: a silent voice has no length.
    bool isEffectPlaying(unsigned id) const;
    bool isEffectPaused(unsigned id) const;
    std::size_t voiceCount() const;
    // Recording is on by default (tests read it); programs that never read
    // it turn it off.
    void setRecording(bool on) { m_recording = on; }

private:
    struct Voice {
        unsigned id = 0; // 0: a free slot
        unsigned long order = 0;
        std::string path;
        bool loop = false;
        bool paused = false;
    };
    Voice* findVoice(unsigned id);
    const Voice* findVoice(unsigned id) const;
    void record(const char* op, const std::string& path = {}, unsigned id = 0, bool loop = false, float volume = 0);

    std::vector<Call> m_calls;
    std::string m_music;
    bool m_musicPaused = false;
    std::vector<Voice> m_voices;
    unsigned long m_order = 0;
    bool m_recording = true;
    unsigned m_nextId = 1;
};

} // namespace eng
