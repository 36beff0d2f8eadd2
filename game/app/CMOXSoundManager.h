// The game's single entry to sound: named sounds from "Audio/Audio.plist"
// played through the engine's audio, the last voice of each sound, and the
// rules that tie the music to the settings and to the app's life cycle.
#pragma once

#include "engine/base/Value.h"
#include "game/app/CMOXTypes.h"

#include <map>
#include <string>

class CMOXSoundManager {
public:
    static CMOXSoundManager* ShredSoundManager();

    // The name of a sound, or none (nullptr) outside 1 to 30.
    const char* GetStringFromEnum(EAudioType type) const;
    // "Audio/" + the file of the sound, or empty when the name or the entry is missing.
    std::string GetFilePathFromEnum(EAudioType type) const;
    // The last voice started for the sound, or -1.
    int GetSoundIdForEffect(EAudioType type) const;

    unsigned PlaySoundEffect(EAudioType type);
    unsigned PlaySoundEffect(EAudioType type, bool loop);
    // Sounds started by contacts, which are delivered every physics step:
    // plays the sound only when its last voice is over, so that a contact
    // that lasts does not pile copies of it up. 0 when nothing was started.
    unsigned PlaySoundEffectIfEnded(EAudioType type);
    // Whether the last voice started for the sound is still going.
    bool IsSoundEffectPlaying(EAudioType type) const;
    // Stops the voice recorded for the sound and forgets it.
    void StopMusic(EAudioType type);

    void PlayBackgroundMusic(EAudioType type, bool loop);
    void PauseBackgroundMusic();
    void ResumeBackgroundMusic();
    void StopBackgroundMusic();

    // The app goes to the background / comes back.
    void PauseAlleffects();
    void ResumeAllEffects();

    void ResetManager() { isPaused = false; }
    void EndManager();

    EAudioType getCurrentBackGroundMusic() const { return CurrentBackGroundMusic; }
    void setCurrentBackGroundMusic(EAudioType type) { CurrentBackGroundMusic = type; }
    bool getisPaused() const { return isPaused; }
    void setisPaused(bool paused) { isPaused = paused; }
    bool getMusicPaused() const { return musicPaused; }

private:
    CMOXSoundManager();
    bool init();
    // Whether the player's music switch is on.
    bool musicSwitchOn() const;
    bool runningSceneIsARun() const;
    // GetFilePathFromEnum's answer, kept from the dictionary: sounds play
    // many times a run and need not build their names each time.
    const std::string& soundFile(EAudioType type) const;

    // The last voice of each sound, 0 for none.
    unsigned voices[AudioGameOver + 1] = {};
    // Full paths found for each sound's file, looked up once.
    std::string resolvedPaths[AudioGameOver + 1];
    eng::ValueMap audioDictionary;
    std::string soundFiles[AudioGameOver + 1];
    EAudioType CurrentBackGroundMusic = AudioNone;
    bool musicPaused = false;
    bool isPaused = false;
};
