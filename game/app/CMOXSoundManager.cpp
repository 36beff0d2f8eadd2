/*
 * Turns sound numbers into files and plays them through the engine's audio. init fills soundFiles
 * from the plist once; effects then go from number to file to full path to voice, and the voice
 * number is kept so that the sound can be queried or stopped later. Music follows its own path:
 * the wanted track is remembered even while the music switch is off, and musicPaused tells a later
 * resume whether to continue or to start that track.
 */
#include "game/app/CMOXSoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "game/run/CMOXGameScene.h"
#include "game/screens/CMOXSettingsManager.h"

namespace {

// Indexed by EAudioType, so the order must follow that enum; the null fills the place of
// AudioNone.
const char* const kNames[] = {
    nullptr,
    "Gameplay",
    "ScoreAndSlotMachine",
    "TitleAndMenu",
    "ButtonSelect",
    "Electricute",
    "BombRoll",
    "BombExplode",
    "BreakingFloor",
    "Fall",
    "Burn",
    "Car",
    "SpeedWalk",
    "CollectCookie",
    "CollectLasagnas",
    "Purchase",
    "StickyFloor",
    "BlackHole",
    "LadderSlide",
    "CountDown",
    "Drill",
    "SuperMan",
    "SlidePage",
    "SlotMachinePull",
    "SlotMachineSpin",
    "SlotMachineWin",
    "RubberDuck",
    "IceBlock",
    "BigCookie",
    "DollarPack",
    "GameOver",
};

CMOXSoundManager* g_manager = nullptr;

} // namespace

CMOXSoundManager::CMOXSoundManager() = default;

// Created on first use, and again on the first call after EndManager.
CMOXSoundManager* CMOXSoundManager::ShredSoundManager()
{
    if (!g_manager) {
        g_manager = new CMOXSoundManager();
        g_manager->init();
    }
    return g_manager;
}

bool CMOXSoundManager::init()
{
    audioDictionary = eng::FileUtils::getInstance().getValueMapFromFile("Audio/Audio.plist");
    for (int type = AudioGameplay; type <= AudioGameOver; ++type) {
        std::string file = eng::valueFor(audioDictionary, kNames[type]).asString();
        // A sound without an entry keeps an empty file name, which the play functions treat as
        // nothing to play.
        soundFiles[type] = file.empty() ? std::string() : "Audio/" + file;
    }
    return true;
}

void CMOXSoundManager::EndManager()
{
    eng::AudioEngine::getInstance().end();
    audioDictionary.clear();
    for (std::string& file : soundFiles)
        file.clear();
    // The shared manager deletes itself here, so pointers callers have kept are dead afterwards
    // and must be fetched again. No member may be touched after the delete.
    if (g_manager == this) {
        g_manager = nullptr;
        delete this;
    }
}

const char* CMOXSoundManager::GetStringFromEnum(EAudioType type) const
{
    if (type < AudioGameplay || type > AudioGameOver)
        return nullptr;
    return kNames[type];
}

std::string CMOXSoundManager::GetFilePathFromEnum(EAudioType type) const
{
    return soundFile(type);
}

const std::string& CMOXSoundManager::soundFile(EAudioType type) const
{
    // Returned by reference, so it has to outlive the call.
    static const std::string none;
    if (type < AudioGameplay || type > AudioGameOver)
        return none;
    return soundFiles[type];
}

int CMOXSoundManager::GetSoundIdForEffect(EAudioType type) const
{
    if (type < AudioGameplay || type > AudioGameOver || voices[type] == 0)
        return -1;
    return static_cast<int>(voices[type]);
}

unsigned CMOXSoundManager::PlaySoundEffect(EAudioType type)
{
    return PlaySoundEffect(type, false);
}

unsigned CMOXSoundManager::PlaySoundEffect(EAudioType type, bool loop)
{
    // An out-of-range type comes back as an empty file here, which keeps the array accesses below
    // within bounds.
    const std::string& file = soundFile(type);
    if (file.empty())
        return 0;
    // A path that was not found stays empty, so the lookup is repeated on the next play.
    std::string& path = resolvedPaths[type];
    if (path.empty())
        path = eng::FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty())
        return 0;
    unsigned id = eng::AudioEngine::getInstance().playEffect(path, loop);
    // Replaces the earlier voice of this sound: if that one is still going, StopMusic and
    // IsSoundEffectPlaying no longer refer to it.
    voices[type] = id;
    return id;
}

bool CMOXSoundManager::IsSoundEffectPlaying(EAudioType type) const
{
    if (type < AudioGameplay || type > AudioGameOver)
        return false;
    return !eng::AudioEngine::getInstance().hasEffectEnded(voices[type]);
}

unsigned CMOXSoundManager::PlaySoundEffectIfEnded(EAudioType type)
{
    if (IsSoundEffectPlaying(type))
        return 0;
    return PlaySoundEffect(type, false);
}

void CMOXSoundManager::StopMusic(EAudioType type)
{
    if (type < AudioGameplay || type > AudioGameOver || voices[type] == 0)
        return;
    unsigned id = voices[type];
    voices[type] = 0;
    eng::AudioEngine::getInstance().stopEffect(id);
}

bool CMOXSoundManager::musicSwitchOn() const
{
    return CMOXSettingsManager::SharedSettingsManager()->GetIsMusicOn();
}

bool CMOXSoundManager::runningSceneIsARun() const
{
    return dynamic_cast<CMOXGameScene*>(eng::Director::getInstance()->getRunningScene()) != nullptr;
}

void CMOXSoundManager::PlayBackgroundMusic(EAudioType type, bool loop)
{
    // Recorded before the switch is tested, so that ResumeBackgroundMusic can start the track once
    // music is turned on.
    CurrentBackGroundMusic = type;
    if (!musicSwitchOn())
        return;
    std::string file = GetFilePathFromEnum(type);
    if (file.empty())
        return;
    std::string path = eng::FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty())
        return;
    musicPaused = false;
    eng::AudioEngine::getInstance().playBackgroundMusic(path, loop);
}

void CMOXSoundManager::PauseBackgroundMusic()
{
    if (!musicSwitchOn())
        return;
    musicPaused = true;
    eng::AudioEngine::getInstance().pauseBackgroundMusic();
}

void CMOXSoundManager::ResumeBackgroundMusic()
{
    if (!musicSwitchOn())
        return;
    // Without a recorded pause the remembered track is started afresh, looping whatever the first
    // request said. After a pause, or with no track, the engine is asked to resume.
    if (CurrentBackGroundMusic != AudioNone && !musicPaused) {
        // The track was asked for while the switch was off: start it now.
        EAudioType track = CurrentBackGroundMusic;
        PlayBackgroundMusic(track, true);
    } else {
        eng::AudioEngine::getInstance().resumeBackgroundMusic();
    }
    musicPaused = false;
}

void CMOXSoundManager::StopBackgroundMusic()
{
    CurrentBackGroundMusic = AudioNone;
    musicPaused = false;
    eng::AudioEngine::getInstance().stopBackgroundMusic();
}

void CMOXSoundManager::PauseAlleffects()
{
    // The flag makes a repeated pause harmless and lets ResumeAllEffects act only after a pause.
    // While a CMOXGameScene is running, both change just the flag and leave the music alone.
    if (isPaused)
        return;
    isPaused = true;
    if (!runningSceneIsARun())
        PauseBackgroundMusic();
}

void CMOXSoundManager::ResumeAllEffects()
{
    if (!isPaused)
        return;
    isPaused = false;
    if (!runningSceneIsARun())
        ResumeBackgroundMusic();
}
