/*
 * Keeps the music, sound-effect and steering choices in memory beside their stored copies in the
 * user defaults. LoadSettings fills the members, the getters answer from them without reading the
 * store, and each setter updates both.
 */
#include "game/screens/CMOXSettingsManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "game/progression/CMOXProfileKeys.h"

namespace {
eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}
} // namespace

CMOXSettingsManager* CMOXSettingsManager::SharedSettingsManager()
{
    // Built on the first call and never deleted. Until LoadSettings runs, the control type is the
    // tilt set by init, not the stored choice.
    static CMOXSettingsManager* instance = [] {
        auto* m = new CMOXSettingsManager();
        m->init();
        return m;
    }();
    return instance;
}

void CMOXSettingsManager::LoadSettings()
{
    isMusicOn = store().getBoolForKey(ProfileKeys::IsMusicOn, ProfileKeys::IsMusicOnDefault);
    isSFXOn = store().getBoolForKey(ProfileKeys::IsSFXOn, ProfileKeys::IsSFXOnDefault);
    // The flag is a bool; a number other than 0 or 1 in its place is not a
    // choice the player made and reads as the default (the buttons).
    const int tilt = store().getIntegerForKey(ProfileKeys::IsAccelerometer, 0);
    if (tilt != 0 && tilt != 1)
        eng::log("settings: \"%s\" holds %d, not a bool; steering with the buttons", ProfileKeys::IsAccelerometer,
                 tilt);
    controlType = tilt == 1 ? ControlTilt : ControlButtons;
}

void CMOXSettingsManager::SetTypeOfControl(EControlType type)
{
    controlType = type;
    // A type that is neither tilt nor buttons stays in memory only; the stored choice is left as
    // it was.
    if (type == ControlTilt || type == ControlButtons)
        store().setBoolForKey(ProfileKeys::IsAccelerometer, type == ControlTilt);
}

void CMOXSettingsManager::SetMusic(bool on)
{
    isMusicOn = on;
    store().setBoolForKey(ProfileKeys::IsMusicOn, on);
    // Switching off sets the volume to 0 and does not stop the track.
    eng::AudioEngine::getInstance().setBackgroundMusicVolume(on ? 1.0f : 0.0f);
}

void CMOXSettingsManager::SetSFX(bool on)
{
    isSFXOn = on;
    store().setBoolForKey(ProfileKeys::IsSFXOn, on);
    eng::AudioEngine::getInstance().setEffectsVolume(on ? 1.0f : 0.0f);
}
