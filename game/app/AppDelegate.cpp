/*
 * Launch applies the stored sound switches and the screen setup before the title scene is loaded.
 * The background and foreground handlers then work as a pair around the same shared managers: one
 * halts effects and the director and saves, the other restarts them in reverse order.
 */
#include "game/app/AppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/screens/CMOXSettingsManager.h"

bool AppDelegate::applicationDidFinishLaunching()
{
    auto* director = eng::Director::getInstance();
    auto& store = eng::UserDefault::getInstance();
    auto& audio = eng::AudioEngine::getInstance();
    // The GL view is the renderer the platform layer has already attached.
    audio.setBackgroundMusicVolume(store.getBoolForKey(ProfileKeys::IsMusicOn, true) ? 1.0f : 0.0f);
    // A key that was never stored reads as true, so sound starts at full volume until a false is
    // saved.
    audio.setEffectsVolume(store.getBoolForKey(ProfileKeys::IsSFXOn, true) ? 1.0f : 0.0f);
    CMOXGameUtils::SetUpContentScaleFactor();
    CMOXGameUtils::SetUpResoltionPolicy(1);
    director->setDisplayStats(false);
    CMOXDailyChallengeHandler::SharedHandler()->UpdateDailyChallengePreferences();
    CMOXMissionManager::sharedManager();
    director->setAnimationInterval(1.0 / 60);
    CMOXGameManager::sharedGameManager()->loadScene(SceneTitle);
    CMOXSettingsManager::SharedSettingsManager()->LoadSettings();
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    // The foreground handler has no counterpart to this call; it resumes only the effects and the
    // director.
    CMOXGameManager::sharedGameManager()->PauseGame();
    CMOXSoundManager::ShredSoundManager()->PauseAlleffects();
    auto* director = eng::Director::getInstance();
    director->stopAnimation();
    director->pause();
    CMOXMissionManager::sharedManager()->writeMissionDictionaryToPlist();
    // Flushing last also covers preferences that the calls above may have changed.
    eng::UserDefault::getInstance().flush();
}

void AppDelegate::applicationWillEnterForeground()
{
    CMOXGameUtils::SetUpContentScaleFactor();
    CMOXMissionManager::sharedManager()->LoadLocalizedDictionary();
    // Repeated from launch, since a process kept in the background returns without launching
    // again.
    CMOXDailyChallengeHandler::SharedHandler()->UpdateDailyChallengePreferences();
    CMOXSoundManager::ShredSoundManager()->ResumeAllEffects();
    auto* director = eng::Director::getInstance();
    director->resume();
    director->startAnimation();
}
