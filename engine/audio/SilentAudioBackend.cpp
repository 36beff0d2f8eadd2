/*
 * Stands in for a sound device by changing state and logging calls, without touching any audio. A
 * voice is a slot in m_voices, whose size stays fixed; id 0 marks a free slot, so ending a voice
 * means setting its id to 0. Queries such as isEffectPlaying read the slots, while countCalls
 * reads the log that record fills. Turning recording off stops the log but not the state changes.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

namespace eng {

namespace {
// One-shot voices of a silent backend would otherwise pile up for ever.
constexpr std::size_t kMaxVoices = 256;
} // namespace

// With 4096 entries held, the oldest 2048 go and the new call makes 2049, so the cost of erasing
// is spread over many calls.
void SilentAudioBackend::record(const char* op, const std::string& path, unsigned id, bool loop, float volume)
{
    if (!m_recording)
        return;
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

SilentAudioBackend::SilentAudioBackend()
{
    m_voices.resize(kMaxVoices);
    // Reserving here lets a path of up to 192 characters be stored in a slot without allocating.
    for (Voice& v : m_voices)
        v.path.reserve(192);
}

SilentAudioBackend::Voice* SilentAudioBackend::findVoice(unsigned id)
{
    // Free slots carry id 0, so a search for 0 would return one of them as a voice.
    if (id == 0)
        return nullptr;
    for (Voice& v : m_voices)
        if (v.id == id)
            return &v;
    return nullptr;
}

const SilentAudioBackend::Voice* SilentAudioBackend::findVoice(unsigned id) const
{
    return const_cast<SilentAudioBackend*>(this)->findVoice(id);
}

unsigned SilentAudioBackend::playEffect(const std::string& path, bool loop)
{
    const unsigned id = m_nextId++;
    if (m_nextId == 0)
        m_nextId = 1;
    // Slots are reused, so steady play allocates nothing once warm.
    Voice* slot = nullptr;
    for (Voice& v : m_voices)
        if (v.id == 0) {
            slot = &v;
            break;
        }
    // With orders 1 to 256 in use and order 1 looping, the slot of order 2 is taken, and its old
    // id then reads as ended. Looping voices are spared while a one-shot is left; when all loop,
    // the first slot goes.
    if (!slot) {
        // Drop the oldest one-shot voice, as a finished sound would be.
        for (Voice& v : m_voices)
            if (!v.loop && (!slot || v.order < slot->order))
                slot = &v;
        if (!slot)
            slot = &m_voices.front();
    }
    slot->id = id;
    slot->order = ++m_order;
    slot->path.assign(path);
    slot->loop = loop;
    slot->paused = false;
    record("playEffect", path, id, loop);
    return id;
}

// Ends the voice as stopEffect does but logs nothing, so the log holds only calls made through the
// backend interface.
void SilentAudioBackend::finishEffect(unsigned id)
{
    if (Voice* v = findVoice(id))
        v->id = 0;
}

void SilentAudioBackend::stopEffect(unsigned id)
{
    record("stopEffect", {}, id);
    if (Voice* v = findVoice(id))
        v->id = 0;
}

void SilentAudioBackend::pauseEffect(unsigned id)
{
    record("pauseEffect", {}, id);
    if (Voice* v = findVoice(id))
        v->paused = true;
}

void SilentAudioBackend::resumeEffect(unsigned id)
{
    record("resumeEffect", {}, id);
    if (Voice* v = findVoice(id))
        v->paused = false;
}

void SilentAudioBackend::pauseAllEffects()
{
    record("pauseAllEffects");
    // Free slots are flagged too, which has no effect because playEffect clears the flag when it
    // takes a slot.
    for (Voice& v : m_voices)
        v.paused = true;
}

void SilentAudioBackend::resumeAllEffects()
{
    record("resumeAllEffects");
    for (Voice& v : m_voices)
        v.paused = false;
}

void SilentAudioBackend::stopAllEffects()
{
    record("stopAllEffects");
    for (Voice& v : m_voices)
        v.id = 0;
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
    for (Voice& v : m_voices)
        if (v.id != 0 && v.path == path)
            v.id = 0;
}

void SilentAudioBackend::end()
{
    // The log, the id counter and the slots survive, so this object can go on being used, as it is
    // after AudioEngine::end.
    record("end");
    for (Voice& v : m_voices)
        v.id = 0;
    m_music.clear();
    m_musicPaused = false;
}

bool SilentAudioBackend::isEffectPlaying(unsigned id) const
{
    const Voice* v = findVoice(id);
    return v && !v->paused;
}

bool SilentAudioBackend::isEffectPaused(unsigned id) const
{
    const Voice* v = findVoice(id);
    return v && v->paused;
}

std::size_t SilentAudioBackend::voiceCount() const
{
    std::size_t n = 0;
    // Paused voices count too, since only id 0 marks a free slot.
    for (const Voice& v : m_voices)
        n += v.id != 0;
    return n;
}

} // namespace eng
