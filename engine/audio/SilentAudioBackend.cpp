#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

namespace eng {

namespace {
// One-shot voices of a silent backend would otherwise pile up for ever.
constexpr std::size_t kMaxVoices = 256;
} // namespace

void SilentAudioBackend::record(const char* op, const std::string& path, unsigned id, bool loop, float volume)
{
    // Long headless runs play sounds for hours: keep the most recent calls only.
    if (m_calls.size() >= kMaxRecordedCalls)
        m_calls.erase(m_calls.begin(), m_calls.begin() + static_cast<std::ptrdiff_t>(kMaxRecordedCalls / 2));
    m_calls.push_back({op, path, id, loop, volume});
}

std::size_t SilentAudioBackend::countCalls(const std::string& op) const
{
    return std::size_t(std::count_if(m_calls.begin(), m_calls.end(), [&](const Call& c) { return c.op == op; }));
}

bool SilentAudioBackend::playMusic(const std::string& path, bool loop)
{
    record("playMusic", path, 0, loop);
    m_music = path;
    m_musicPaused = false;
    return true;
}

void SilentAudioBackend::stopMusic()
{
    record("stopMusic");
    m_music.clear();
    m_musicPaused = false;
}

void SilentAudioBackend::pauseMusic()
{
    record("pauseMusic");
    if (!m_music.empty())
        m_musicPaused = true;
}

void SilentAudioBackend::resumeMusic()
{
    record("resumeMusic");
    m_musicPaused = false;
}

void SilentAudioBackend::setMusicVolume(float volume)
{
    record("setMusicVolume", {}, 0, false, volume);
}

unsigned SilentAudioBackend::playEffect(const std::string& path, bool loop)
{
    const unsigned id = m_nextId++;
    if (m_nextId == 0)
        m_nextId = 1;
    if (m_voices.size() >= kMaxVoices) {
        // Drop the oldest one-shot voice, as a finished sound would be.
        auto it = std::find_if(m_voices.begin(), m_voices.end(), [](const auto& v) { return !v.second.loop; });
        m_voices.erase(it != m_voices.end() ? it : m_voices.begin());
    }
    m_voices[id] = {path, loop, false};
    record("playEffect", path, id, loop);
    return id;
}

void SilentAudioBackend::stopEffect(unsigned id)
{
    record("stopEffect", {}, id);
    m_voices.erase(id);
}

void SilentAudioBackend::pauseEffect(unsigned id)
{
    record("pauseEffect", {}, id);
    if (auto it = m_voices.find(id); it != m_voices.end())
        it->second.paused = true;
}

void SilentAudioBackend::resumeEffect(unsigned id)
{
    record("resumeEffect", {}, id);
    if (auto it = m_voices.find(id); it != m_voices.end())
        it->second.paused = false;
}

void SilentAudioBackend::pauseAllEffects()
{
    record("pauseAllEffects");
    for (auto& [id, v] : m_voices)
        v.paused = true;
}

void SilentAudioBackend::resumeAllEffects()
{
    record("resumeAllEffects");
    for (auto& [id, v] : m_voices)
        v.paused = false;
}

void SilentAudioBackend::stopAllEffects()
{
    record("stopAllEffects");
    m_voices.clear();
}

void SilentAudioBackend::setEffectsVolume(float volume)
{
    record("setEffectsVolume", {}, 0, false, volume);
}

bool SilentAudioBackend::preloadEffect(const std::string& path)
{
    record("preloadEffect", path);
    return true;
}

void SilentAudioBackend::unloadEffect(const std::string& path)
{
    record("unloadEffect", path);
    for (auto it = m_voices.begin(); it != m_voices.end();)
        it = it->second.path == path ? m_voices.erase(it) : std::next(it);
}

void SilentAudioBackend::end()
{
    record("end");
    m_voices.clear();
    m_music.clear();
    m_musicPaused = false;
}

bool SilentAudioBackend::isEffectPlaying(unsigned id) const
{
    auto it = m_voices.find(id);
    return it != m_voices.end() && !it->second.paused;
}

bool SilentAudioBackend::isEffectPaused(unsigned id) const
{
    auto it = m_voices.find(id);
    return it != m_voices.end() && it->second.paused;
}

} // namespace eng
