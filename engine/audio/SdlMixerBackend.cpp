/*
 * Plays music and effects through SDL_mixer. An object comes from create, which sets m_open once
 * the device has opened; after end clears it, calls no longer reach the mixer. Loaded sounds are
 * cached by path in m_chunks, which owns them until unloadEffect or end. m_channelVoice, indexed
 * by mixer channel, ties the ids given to callers to channels, so an id that was cleared or
 * replaced finds nothing.
 */
#include "engine/audio/SdlMixerBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>

namespace eng {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;
// Maps 0 to 1 onto the mixer's integer scale, whose top is 128: 0.3 becomes 38.4 and rounds to 38.
int toMixVolume(float v)
{
    return int(std::lround(v * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::create(std::string* error)
{
    auto fail = [&](const char* what, const char* why) {
        const std::string reason = std::string(what) + ": " + (why ? why : "");
        if (error)
            *error = reason;
        else
            log("SdlMixerBackend: %s", reason.c_str());
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fail("cannot start SDL audio", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        fail("cannot open an audio device", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
    b->m_open = true;
    b->m_channelVoice.assign(std::size_t(Mix_AllocateChannels(kInitialChannels)), 0);
    return b;
}

SdlMixerBackend::~SdlMixerBackend()
{
    end();
}

void SdlMixerBackend::end()
{
    // The destructor calls this again after an explicit end, and the mixer must not be closed
    // twice.
    if (!m_open)
        return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music)
        Mix_FreeMusic(m_music);
    m_music = nullptr;
    for (auto& [path, c] : m_chunks)
        Mix_FreeChunk(c);
    m_chunks.clear();
    m_channelVoice.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
}

bool SdlMixerBackend::playMusic(const std::string& path, bool loop)
{
    if (!m_open)
        return false;
    // Load before stopping, so a file that cannot be loaded leaves the current music playing.
    Mix_Music* next = Mix_LoadMUS(path.c_str());
    if (!next) {
        log("SdlMixerBackend: cannot load music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    Mix_HaltMusic();
    if (m_music)
        Mix_FreeMusic(m_music);
    m_music = next;
    // This call counts plays, so 1 means once; Mix_PlayChannel counts extra repeats, so playEffect
    // passes 0 for the same thing. If starting fails, m_music still owns the loaded music until
    // the next play, stop or end.
    if (Mix_PlayMusic(m_music, loop ? -1 : 1) != 0) {
        log("SdlMixerBackend: cannot play music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerBackend::stopMusic()
{
    if (!m_open)
        return;
    Mix_HaltMusic();
    if (m_music)
        Mix_FreeMusic(m_music);
    m_music = nullptr;
}

void SdlMixerBackend::pauseMusic()
{
    if (m_open)
        Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic()
{
    if (m_open)
        Mix_ResumeMusic();
}

bool SdlMixerBackend::isMusicPlaying() const
{
    return m_open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerBackend::setMusicVolume(float volume)
{
    if (m_open)
        Mix_VolumeMusic(toMixVolume(volume));
}

// Returns the cached sound or loads it now. A failed load is not cached, so the next request tries
// the file again. The caller must not free the result.
Mix_Chunk* SdlMixerBackend::chunk(const std::string& path)
{
    if (auto it = m_chunks.find(path); it != m_chunks.end())
        return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        log("SdlMixerBackend: cannot load sound %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks[path] = c;
    return c;
}

bool SdlMixerBackend::hasEffectEnded(unsigned id) const
{
    // A channel keeps the id of its last voice after that voice finished.
    const int ch = channelOf(id);
    return ch < 0 || !m_open || Mix_Playing(ch) == 0;
}

// Gives -1 for id 0, for an id cleared or overwritten by a later voice, and for any id once end
// has emptied the table, so stopEffect and its like need no m_open test.
int SdlMixerBackend::channelOf(unsigned id) const
{
    if (id == 0)
        return -1;
    for (std::size_t ch = 0; ch < m_channelVoice.size(); ++ch)
        if (m_channelVoice[ch] == id)
            return int(ch);
    return -1;
}

unsigned SdlMixerBackend::playEffect(const std::string& path, bool loop)
{
    if (!m_open)
        return 0;
    Mix_Chunk* c = chunk(path);
    if (!c)
        return 0;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // Growth runs 16, 32, 64, 128, 256; with all 256 busy no more are added and the sound is
    // refused.
    if (ch < 0 && int(m_channelVoice.size()) < kMaxChannels) {
        // Every channel is busy: double them and try again.
        const int count = Mix_AllocateChannels(std::min(kMaxChannels, int(m_channelVoice.size()) * 2));
        m_channelVoice.resize(std::size_t(count), 0);
        // New channels start at full volume, so the stored level is set again on all of them.
        Mix_Volume(-1, m_effectsVolume);
        ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (ch < 0) {
        log("SdlMixerBackend: cannot play %s: %s", path.c_str(), Mix_GetError());
        return 0;
    }
    if (std::size_t(ch) >= m_channelVoice.size())
        m_channelVoice.resize(std::size_t(ch) + 1, 0);
    // When the counter wraps, 0 is skipped because it means no voice.
    const unsigned id = m_nextId++;
    if (m_nextId == 0)
        m_nextId = 1;
    // This drops the id of the voice that finished here, so later calls with that id cannot touch
    // the new sound.
    m_channelVoice[std::size_t(ch)] = id;
    return id;
}

void SdlMixerBackend::stopEffect(unsigned id)
{
    const int ch = channelOf(id);
    if (ch < 0)
        return;
    Mix_HaltChannel(ch);
    m_channelVoice[std::size_t(ch)] = 0;
}

void SdlMixerBackend::pauseEffect(unsigned id)
{
    if (const int ch = channelOf(id); ch >= 0)
        Mix_Pause(ch);
}

void SdlMixerBackend::resumeEffect(unsigned id)
{
    if (const int ch = channelOf(id); ch >= 0)
        Mix_Resume(ch);
}

void SdlMixerBackend::pauseAllEffects()
{
    if (m_open)
        Mix_Pause(-1);
}

void SdlMixerBackend::resumeAllEffects()
{
    if (m_open)
        Mix_Resume(-1);
}

void SdlMixerBackend::stopAllEffects()
{
    if (!m_open)
        return;
    Mix_HaltChannel(-1);
    std::fill(m_channelVoice.begin(), m_channelVoice.end(), 0u);
}

void SdlMixerBackend::setEffectsVolume(float volume)
{
    m_effectsVolume = toMixVolume(volume);
    if (m_open)
        Mix_Volume(-1, m_effectsVolume);
}

bool SdlMixerBackend::preloadEffect(const std::string& path)
{
    return m_open && chunk(path) != nullptr;
}

void SdlMixerBackend::unloadEffect(const std::string& path)
{
    auto it = m_chunks.find(path);
    if (it == m_chunks.end())
        return;
    // A chunk must not be freed while a channel plays it.
    for (std::size_t ch = 0; ch < m_channelVoice.size(); ++ch)
        if (Mix_GetChunk(int(ch)) == it->second) {
            // Mix_GetChunk also returns the last sound of a channel that has finished; halting
            // such a channel changes nothing.
            Mix_HaltChannel(int(ch));
            m_channelVoice[ch] = 0;
        }
    Mix_FreeChunk(it->second);
    m_chunks.erase(it);
}

} // namespace eng
