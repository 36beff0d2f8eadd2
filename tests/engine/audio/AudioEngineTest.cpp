/*
 * Drives the process-wide AudioEngine through two kinds of backend and checks voice ids, music
 * state, volumes and fallback. The fixture installs a silent backend that records its calls, so
 * tests can compare what the engine was asked with what it passed on. The device tests call
 * openDevice with SDL_AUDIODRIVER set, once to a driver that does not exist and once to SDL's
 * dummy driver, where SDL_mixer's own channel count is the witness. Since the engine outlives each
 * test, set-up resets its backend and volumes, and tear-down ends it.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit WAV of the given length.
void writeWav(const fs::path& path, int milliseconds)
{
    // Two bytes per mono sample: 500 ms gives 11025 samples and 22050 bytes. The product is
    // 32-bit, so lengths beyond about 194 s would wrap.
    const std::uint32_t rate = 22050, samples = rate * std::uint32_t(milliseconds) / 1000, bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Numbers go out in the host's byte order, while WAV wants the low byte first, so this relies
    // on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(std::uint16_t(std::int16_t(8000 * std::sin(i * 0.1))));
}

// The engine owns the backend and silent only borrows it, so the pointer has to be fetched again
// whenever a test installs another one.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's files.
        dir = fs::temp_directory_path() / ("mungo_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        for (const char* name : {"a.wav", "b.wav", "music.wav"})
            writeWav(dir / name, 500);
        engine.setBackend(std::make_unique<SilentAudioBackend>());
        engine.setBackgroundMusicVolume(1);
        engine.setEffectsVolume(1);
        silent = engine.getSilentBackend();
        ASSERT_TRUE(silent);
        // Drops the calls made by set-up itself, so that index 0 is the first call of the test.
        silent->clearCalls();
    }
    void TearDown() override
    {
        engine.end();
        fs::remove_all(dir);
    }
    std::string file(const char* name) const { return (dir / name).string(); }

    fs::path dir;
    AudioEngine& engine = AudioEngine::getInstance();
    SilentAudioBackend* silent = nullptr;
};

TEST_F(AudioTest, VoicesHaveDistinctIdsAndStopOneByOne)
{
    const unsigned a = engine.playEffect(file("a.wav"));
    const unsigned b = engine.playEffect(file("a.wav"), true);
    const unsigned c = engine.playEffect(file("b.wav"));
    EXPECT_GE(a, 1u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);

    engine.stopEffect(b);
    EXPECT_TRUE(silent->isEffectPlaying(a));
    EXPECT_FALSE(silent->isEffectPlaying(b));
    EXPECT_TRUE(silent->isEffectPlaying(c));

    engine.pauseEffect(a);
    EXPECT_TRUE(silent->isEffectPaused(a));
    EXPECT_TRUE(silent->isEffectPlaying(c));
    engine.pauseAllEffects();
    EXPECT_TRUE(silent->isEffectPaused(c));
    // Resuming all also wakes a, which was paused on its own before the general pause.
    engine.resumeAllEffects();
    EXPECT_TRUE(silent->isEffectPlaying(a));
    // A voice is over once stopped or played to its end; paused it is not.
    EXPECT_FALSE(engine.hasEffectEnded(a));
    EXPECT_TRUE(engine.hasEffectEnded(b));
    engine.pauseEffect(c);
    EXPECT_FALSE(engine.hasEffectEnded(c));
    silent->finishEffect(c);
    EXPECT_TRUE(engine.hasEffectEnded(c));
    EXPECT_TRUE(engine.hasEffectEnded(0));
    engine.stopAllEffects();
    EXPECT_EQ(silent->voiceCount(), 0u);

    // The calls are recorded in order, with what they were given.
    ASSERT_GE(silent->calls().size(), 3u);
    // Index 1 is the second playEffect, the looping voice b.
    const auto& first = silent->calls()[1];
    EXPECT_EQ(first.op, "playEffect");
    EXPECT_EQ(first.path, file("a.wav"));
    EXPECT_TRUE(first.loop);
    EXPECT_EQ(first.id, b);
}

TEST_F(AudioTest, MissingFilesLogAndPlayNothing)
{
    LogCapture logs;
    EXPECT_EQ(engine.playEffect(file("nope.wav")), 0u);
    engine.playBackgroundMusic(file("nope.ogg"), true);
    EXPECT_EQ(engine.playEffect(""), 0u);
    EXPECT_EQ(logs.count("nope.wav"), 1u);
    EXPECT_EQ(logs.count("nope.ogg"), 1u);
    // The engine turns a missing file away itself, so the backend never hears of it.
    EXPECT_EQ(silent->countCalls("playEffect"), 0u);
    EXPECT_EQ(silent->countCalls("playMusic"), 0u);
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.stopEffect(0); // the id of a sound that never played
    EXPECT_EQ(silent->countCalls("stopEffect"), 0u);
}

TEST_F(AudioTest, MusicChannelPlaysPausesResumesAndStops)
{
    engine.playBackgroundMusic(file("music.wav"), true);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    EXPECT_EQ(silent->currentMusic(), file("music.wav"));
    engine.pauseBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.resumeBackgroundMusic();
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.stopBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.resumeBackgroundMusic(); // nothing to resume
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
}

TEST_F(AudioTest, VolumesClampToTheUnitRange)
{
    // NaN is the awkward row: it compares false with both limits, so a plain clamp would let it
    // through, but it has to end up as 0.
    const struct {
        float given, kept;
    } cases[] = {{0.25f, 0.25f}, {-1, 0}, {3, 1}, {0, 0}, {1, 1}, {NAN, 0}};
    for (const auto& c : cases) {
        engine.setBackgroundMusicVolume(c.given);
        engine.setEffectsVolume(c.given);
        EXPECT_EQ(engine.getBackgroundMusicVolume(), c.kept) << c.given;
        EXPECT_EQ(engine.getEffectsVolume(), c.kept) << c.given;
        // Effects volume was set last, so the newest call shows that the backend gets the clamped
        // value, not the given one.
        EXPECT_EQ(silent->calls().back().volume, c.kept) << c.given;
    }
    // A new backend gets the volumes in force.
    engine.setEffectsVolume(0.5f);
    engine.setBackend(std::make_unique<SilentAudioBackend>());
    silent = engine.getSilentBackend();
    ASSERT_GE(silent->countCalls("setEffectsVolume"), 1u);
    // Music volume is still 0 from the last row, so 0.5 can only be the effects volume, and it has
    // to be handed over last.
    EXPECT_EQ(silent->calls().back().volume, 0.5f);
}

TEST_F(AudioTest, NoDeviceFallsBackToSilenceAndSaysSoOnce)
{
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer from getenv; later old serves only to tell
    // an unset variable from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture logs;
    EXPECT_FALSE(engine.openDevice());
    EXPECT_FALSE(engine.openDevice());
    EXPECT_EQ(logs.count("sound is silent"), 1u);
    EXPECT_EQ(logs.lines().size(), 1u) << "one line says it all";
    EXPECT_TRUE(engine.getSilentBackend());
    EXPECT_GE(engine.playEffect(file("a.wav")), 1u);
    if (old)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioTest, MixerVoicesSurviveStaleIdsAndGrowChannels)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(engine.openDevice());
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(engine.getSilentBackend());

    // A stopped voice's id does not stop the voice that takes its channel.
    const unsigned first = engine.playEffect(file("a.wav"), true);
    ASSERT_GE(first, 1u);
    engine.stopEffect(first);
    const unsigned second = engine.playEffect(file("a.wav"), true);
    ASSERT_GE(second, 1u);
    EXPECT_NE(first, second);
    engine.stopEffect(first);
    // Only the second voice is left playing; the stale id stopped nothing, although its channel
    // may have been taken over.
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_TRUE(engine.hasEffectEnded(first));
    EXPECT_FALSE(engine.hasEffectEnded(second));
    engine.pauseEffect(second);
    EXPECT_FALSE(engine.hasEffectEnded(second));
    engine.resumeEffect(second);
    // A short voice ends by itself.
    writeWav(dir / "short.wav", 20);
    const unsigned brief = engine.playEffect(file("short.wav"));
    ASSERT_GE(brief, 1u);
    // The mixer plays in real time, so this polls for up to 200 * 10 ms = 2 s for a 20 ms sound.
    for (int i = 0; i < 200 && !engine.hasEffectEnded(brief); ++i)
        SDL_Delay(10);
    EXPECT_TRUE(engine.hasEffectEnded(brief));

    // More voices than channels: channels are added, every voice plays.
    std::vector<unsigned> ids;
    for (int i = 0; i < 40; ++i)
        ids.push_back(engine.playEffect(file(i % 2 ? "a.wav" : "b.wav"), true));
    for (unsigned id : ids)
        EXPECT_GE(id, 1u);
    // The 40 new voices and the looping second one.
    EXPECT_EQ(Mix_Playing(-1), 41);
    engine.stopEffect(ids[5]);
    EXPECT_EQ(Mix_Playing(-1), 40);
    engine.unloadEffect(file("b.wav")); // halts the voices that play it
    // Voice 5 was one of the twenty on a.wav. Without it and the twenty on b.wav, 19 and the
    // second voice remain.
    EXPECT_EQ(Mix_Playing(-1), 20);

    engine.playBackgroundMusic(file("music.wav"), true);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.pauseBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.end();
    EXPECT_TRUE(engine.getSilentBackend());
}

} // namespace
