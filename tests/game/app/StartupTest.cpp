/*
 * Checks what start-up chooses for a device and how the sound manager follows music and looping
 * effects. Apart from the language test, the tests hand the fixture's AppDelegate to a Harness and
 * then read the results from shared singletons such as the director, the file utilities and the
 * audio engine. That state outlives a single check, so the game manager is purged after each test.
 * The sound tests install a silent backend before they use the sound manager, so playback can be
 * queried without a sound device.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"
#include "game/progression/CMOXGameManager.h"
#include "game/screens/CMOXSettingsManager.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

using eng::test::Harness;
using eng::test::HarnessOptions;

namespace {

// One device and its expected results. An empty dir means that no density directory is expected in
// the search paths.
struct Fit {
    int dpi, inches;
    const char* dir;
    float scale;
    float imageX, fixedWidthX; // the two x scale getters
};

// The delegate is a member, so it outlives a Harness that is local to a test body. TearDown runs
// between the two: after the body's locals are gone and before app is destroyed.
class Startup : public ::testing::Test {
protected:
    void TearDown() override { CMOXGameManager::purgeSharedGameManager(); }
    AppDelegate app;
};

} // namespace

// With the formula below, 768 x 1.25 / 800 = 1.2, 768 x 0.78125 / 480 = 1.25 and 768 x 0.46875 /
// 320 = 1.125, so the sets are 800, 480 and 320 wide. Density alone does not decide: 160 dpi gives
// xhdpi at 7 inches but mdpi at 5.
TEST_F(Startup, DensityChoosesThePictureSetAndScales)
{
    // Image x scale: visible width 768 x content scale / the set's width.
    const Fit cases[] = {{320, 5, "xhdpi", 1.25f, 1.2f, 1.25f},
                         {480, 5, "xhdpi", 1.25f, 1.2f, 1.25f},
                         {160, 7, "xhdpi", 1.25f, 1.2f, 1.25f},
                         {240, 5, "hdpi", 0.78125f, 1.25f, 1.25f},
                         {160, 5, "mdpi", 0.46875f, 1.125f, 1.25f},
                         {120, 4, "mdpi", 0.46875f, 1.125f, 1.25f},
                         {213, 5, "", 1.0f, 0, 0}};
    for (const Fit& c : cases) {
        HarnessOptions o;
        o.app = &app;
        o.densityDpi = c.dpi;
        o.diagonalInches = c.inches;
        Harness h(o);
        const auto& paths = eng::FileUtils::getInstance().getSearchPaths();
        std::vector<std::string> expected;
        // The paths are compared by position, so the density directory must come first. The 213
        // dpi row expects just the two Common entries.
        if (*c.dir)
            expected.push_back(c.dir);
        expected.push_back("Common/Localization/mungo_en");
        expected.push_back("Common");
        EXPECT_EQ(paths, expected) << c.dpi;
        EXPECT_FLOAT_EQ(eng::Director::getInstance()->getContentScaleFactor(), c.scale) << c.dpi;
        EXPECT_FLOAT_EQ(CMOXGameUtils::getImageScaleFactorX(), c.imageX) << c.dpi;
        EXPECT_FLOAT_EQ(CMOXGameUtils::getFixedWidthImageScaleFactorX(), c.fixedWidthX) << c.dpi;
        // TearDown purges only after the last row, so each row drops its own manager before the
        // next Harness starts.
        CMOXGameManager::purgeSharedGameManager();
    }
}

// Codes 1 and 15 share one directory, and 42 shows that an unknown code falls back to English.
TEST_F(Startup, LanguageCodesPickTheirDirectory)
{
    EXPECT_EQ(CMOXGameUtils::LanguageDirectoryFor(1), "Common/Localization/mungo_zh");
    EXPECT_EQ(CMOXGameUtils::LanguageDirectoryFor(15), "Common/Localization/mungo_zh");
    EXPECT_EQ(CMOXGameUtils::LanguageDirectoryFor(16), "Common/Localization/mungo_zht");
    EXPECT_EQ(CMOXGameUtils::LanguageDirectoryFor(13), "Common/Localization/mungo_th");
    EXPECT_EQ(CMOXGameUtils::LanguageDirectoryFor(11), "Common/Localization/mungo_en");
    EXPECT_EQ(CMOXGameUtils::LanguageDirectoryFor(42), "Common/Localization/mungo_en");
}

TEST_F(Startup, PoliciesGiveTheVisibleSizes)
{
    HarnessOptions o;
    o.app = &app;
    o.framePixels = {1080, 1920};
    Harness h(o);
    auto* d = eng::Director::getInstance();
    CMOXGameUtils::SetUpResoltionPolicy(1);
    EXPECT_FLOAT_EQ(d->getVisibleSize().width, 768);
    EXPECT_FLOAT_EQ(d->getVisibleSize().height, 1024);
    // This policy keeps the width of 768 and derives the height from the frame: 1080 / 768 =
    // 1.40625, and 1920 / 1.40625 = 1365.33, rounded up to 1366. Policy 1 above gives 1024 for the
    // same frame.
    CMOXGameUtils::SetUpResoltionPolicy(3);
    EXPECT_FLOAT_EQ(d->getVisibleSize().width, 768);
    EXPECT_FLOAT_EQ(d->getVisibleSize().height, 1366); // ceil(1920 / (1080 / 768))
}

TEST_F(Startup, MusicSwitchedOffRecordsTheTrackWithoutPlayingIt)
{
    Harness h({.app = &app});
    auto& audio = eng::AudioEngine::getInstance();
    audio.setBackend(std::make_unique<eng::SilentAudioBackend>());
    CMOXSettingsManager::SharedSettingsManager()->SetMusic(false);
    CMOXSoundManager* sound = CMOXSoundManager::ShredSoundManager();
    // Stopping first means that a track seen playing later was started by this test.
    sound->StopBackgroundMusic();
    sound->PlayBackgroundMusic(AudioTitleAndMenu, true);
    EXPECT_EQ(sound->getCurrentBackGroundMusic(), AudioTitleAndMenu);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    CMOXSettingsManager::SharedSettingsManager()->SetMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()); // louder, but nothing started yet
    // Switching music on does not start the recorded track. Resuming does.
    sound->ResumeBackgroundMusic();
    // Without the generated assets the path is empty and nothing can play, so the expected value
    // follows the path and the test holds in both setups.
    EXPECT_EQ(audio.isBackgroundMusicPlaying(), !sound->GetFilePathFromEnum(AudioTitleAndMenu).empty());
}

TEST_F(Startup, ALoopingSoundPlayedTwiceStopsOnlyItsLastVoice)
{
    Harness h({.app = &app});
    auto& audio = eng::AudioEngine::getInstance();
    audio.setBackend(std::make_unique<eng::SilentAudioBackend>());
    CMOXSoundManager* sound = CMOXSoundManager::ShredSoundManager();
    if (sound->GetFilePathFromEnum(AudioBombRoll).empty())
        GTEST_SKIP() << "no generated asset tree";
    // The manager keeps one voice id per effect, so the second call replaces the first id.
    // StopMusic then reaches only the second voice, and the first keeps looping.
    unsigned first = sound->PlaySoundEffect(AudioBombRoll, true);
    unsigned second = sound->PlaySoundEffect(AudioBombRoll, true);
    ASSERT_NE(first, second);
    EXPECT_EQ(sound->GetSoundIdForEffect(AudioBombRoll), static_cast<int>(second));
    sound->StopMusic(AudioBombRoll);
    auto* silent = audio.getSilentBackend();
    ASSERT_NE(silent, nullptr);
    EXPECT_TRUE(silent->isEffectPlaying(first));
    EXPECT_FALSE(silent->isEffectPlaying(second));
    EXPECT_EQ(sound->GetSoundIdForEffect(AudioBombRoll), -1);
    // The two answers for "no voice" differ: this call returns 0, while the stored id after a stop
    // is -1.
    EXPECT_EQ(sound->PlaySoundEffect(static_cast<EAudioType>(31)), 0u);
    EXPECT_EQ(sound->GetStringFromEnum(static_cast<EAudioType>(0)), nullptr);
}
