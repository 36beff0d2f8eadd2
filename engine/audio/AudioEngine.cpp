/*
 * Checks and clamps what callers ask for, then forwards it to the backend it holds. A silent
 * backend is in place from construction, so m_backend is never null and the forwarding methods
 * need no test for it. openDevice swaps in the mixer once a device opens, and end puts a silent
 * backend back. The two volumes live in this class, because a replaced backend would take its
 * settings with it.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"

#include <filesystem>
#include <sys/stat.h>

namespace eng {

namespace {
float clampVolume(float v)
{
    // NaN fails the first comparison and so takes the last branch; 1.5 gives 1 and -0.2 gives 0.
    return v >= 0 ? (v <= 1 ? v : 1) : 0;
} // NaN gives 0
} // namespace

AudioEngine& AudioEngine::getInstance()
{
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : m_backend(std::make_unique<SilentAudioBackend>()) {}

bool AudioEngine::openDevice()
{
    // A mixer already in place is kept, so a repeated call neither reopens the device nor cuts off
    // what is playing.
    if (dynamic_cast<SdlMixerBackend*>(m_backend.get()))
        return true;
    std::string why;
    auto mixer = SdlMixerBackend::create(&why);
    if (!mixer) {
        if (!m_toldSilent)
            log("AudioEngine: no audio device (%s); sound is silent", why.c_str());
        m_toldSilent = true;
        if (!getSilentBackend())
            setBackend(std::make_unique<SilentAudioBackend>());
        return false;
    }
    setBackend(std::move(mixer));
    return true;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    if (!backend)
        backend = std::make_unique<SilentAudioBackend>();
    // The old backend is ended before it is destroyed; the new one knows nothing of the stored
    // volumes, so they are handed to it below.
    if (m_backend)
        m_backend->end();
    m_backend = std::move(backend);
    m_backend->setMusicVolume(m_musicVolume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

SilentAudioBackend* AudioEngine::getSilentBackend()
{
    return dynamic_cast<SilentAudioBackend*>(m_backend.get());
}

bool AudioEngine::checkFile(const std::string& path, const char* what) const
{
    // stat() on the name as it is: no path object is built for every sound played.
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes, while a directory is
    // refused.
    if (!path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return true;
    log("AudioEngine: no %s file %s", what, path.empty() ? "(no name)" : path.c_str());
    return false;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    if (checkFile(path, "music"))
        m_backend->playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic()
{
    m_backend->stopMusic();
}
void AudioEngine::pauseBackgroundMusic()
{
    m_backend->pauseMusic();
}
void AudioEngine::resumeBackgroundMusic()
{
    m_backend->resumeMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() const
{
    return m_backend->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    m_musicVolume = clampVolume(volume);
    m_backend->setMusicVolume(m_musicVolume);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop)
{
    if (!checkFile(path, "sound"))
        return 0;
    return m_backend->playEffect(path, loop);
}

void AudioEngine::stopEffect(unsigned id)
{
    if (id != 0)
        m_backend->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id)
{
    if (id != 0)
        m_backend->pauseEffect(id);
}

void AudioEngine::resumeEffect(unsigned id)
{
    if (id != 0)
        m_backend->resumeEffect(id);
}

bool AudioEngine::hasEffectEnded(unsigned id) const
{
    return id == 0 || m_backend->hasEffectEnded(id);
}

void AudioEngine::pauseAllEffects()
{
    m_backend->pauseAllEffects();
}
void AudioEngine::resumeAllEffects()
{
    m_backend->resumeAllEffects();
}
void AudioEngine::stopAllEffects()
{
    m_backend->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume)
{
    m_effectsVolume = clampVolume(volume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

void AudioEngine::preloadEffect(const std::string& path)
{
    if (checkFile(path, "sound"))
        m_backend->preloadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& path)
{
    // No file check here: the path only has to match a loaded sound, whose file may be gone by
    // now.
    m_backend->unloadEffect(path);
}

void AudioEngine::end()
{
    m_backend->end();
    // Not done through setBackend, which would end the old backend a second time. A silent backend
    // stays, and so do its recorded calls.
    if (!getSilentBackend()) {
        m_backend = std::make_unique<SilentAudioBackend>();
        m_backend->setMusicVolume(m_musicVolume);
        m_backend->setEffectsVolume(m_effectsVolume);
    }
}

} // namespace eng
