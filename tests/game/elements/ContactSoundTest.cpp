// Sounds started by contacts: a contact that lasts is delivered every step,
// and must not start a new copy of its sound each time.
#include "ElementsTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "game/app/CMOXSoundManager.h"
#include "game/elements/CMOXLadderPlatform.h"

#include <gtest/gtest.h>
#include <memory>

using namespace elementstest;

namespace {

class ContactSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.write("Audio/Audio.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>StickyFloor</key><string>squelch.wav</string>
<key>LadderSlide</key><string>slide.wav</string>
</dict></plist>)");
        w.write("Audio/squelch.wav", "RIFF");
        w.write("Audio/slide.wav", "RIFF");
        // A manager that reads this test's sound table, over a silent device.
        CMOXSoundManager::ShredSoundManager()->EndManager();
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::SilentAudioBackend>());
        silent = eng::AudioEngine::getInstance().getSilentBackend();
        sound = CMOXSoundManager::ShredSoundManager();
    }
    void TearDown() override { CMOXSoundManager::ShredSoundManager()->EndManager(); }

    std::size_t starts(const std::string& file) const
    {
        std::size_t n = 0;
        for (const auto& call : silent->calls())
            n += call.op == "playEffect" && call.path.ends_with(file);
        return n;
    }
    // One frame of the run: a step's contact between the two, then the frame ends.
    void contactFrame(CMOXPhysicsElement* platform, CMOXPhysicsElement* other)
    {
        ElementsWorld::touch(platform, other);
        w.harness.step();
    }

    ElementsWorld w;
    eng::SilentAudioBackend* silent = nullptr;
    CMOXSoundManager* sound = nullptr;
};

TEST_F(ContactSounds, MudSquelchesOnLandingAndWalkingOneVoiceAtATime)
{
    auto* mud = w.platform<CMOXMuddyPlatform, CMOXMuddyTile>(2, 4);
    StandInCharacter* character = w.character({6, 11});
    b2Body* body = character->getElementBody();

    // Walking through the mud for two seconds: one squelch while it lasts.
    body->SetLinearVelocity({2, 0});
    for (int i = 0; i < 120; ++i)
        contactFrame(mud, character);
    EXPECT_EQ(starts("squelch.wav"), 1u);
    // Once it is over, walking on squelches again.
    silent->finishEffect(unsigned(sound->GetSoundIdForEffect(AudioStickyFloor)));
    contactFrame(mud, character);
    EXPECT_EQ(starts("squelch.wav"), 2u);

    // Standing still in the mud is quiet once the squelch is over ...
    silent->finishEffect(unsigned(sound->GetSoundIdForEffect(AudioStickyFloor)));
    body->SetLinearVelocity({0, 0});
    for (int i = 0; i < 60; ++i)
        contactFrame(mud, character);
    EXPECT_EQ(starts("squelch.wav"), 2u);
    // ... until the character leaves it and lands on it again.
    w.harness.step(10);
    contactFrame(mud, character);
    EXPECT_EQ(starts("squelch.wav"), 3u);

    // Whatever else rests on the mud makes no sound.
    silent->finishEffect(unsigned(sound->GetSoundIdForEffect(AudioStickyFloor)));
    auto* other = w.platform<CMOXPlatform>(8, 1);
    for (int i = 0; i < 30; ++i)
        contactFrame(mud, other->getTileElements()[0]);
    EXPECT_EQ(starts("squelch.wav"), 3u);
}

TEST_F(ContactSounds, LaddersCloseTogetherDoNotPileSlidesUp)
{
    auto* first = w.platform<CMOXLadderPlatform>(2, 3, 320);
    auto* second = w.platform<CMOXLadderPlatform>(2, 3, 200);
    auto* third = w.platform<CMOXLadderPlatform>(2, 3, 80);
    first->AllowPassThrough();
    first->AllowPassThrough();
    second->AllowPassThrough(); // while the first slide still plays
    EXPECT_EQ(starts("slide.wav"), 1u);
    EXPECT_TRUE(second->getPassThroughAllowed());
    silent->finishEffect(unsigned(sound->GetSoundIdForEffect(AudioLadderSlide)));
    third->AllowPassThrough();
    EXPECT_EQ(starts("slide.wav"), 2u);
}

} // namespace
