// The revival popup: the rows it offers, the 3.25 s in which a choice counts,
// the time-out, and its place at the death of an Endless run.
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/character/CMOXCharacter.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXGameOverScene.h"
#include "game/screens/CMOXRevivalPopup.h"
#include "tests/game/ui/UiFixture.h"

#include <vector>

namespace keys = ProfileKeys;

namespace {

// Counts the time-outs and keeps every choice in order, so a test can see a second answer as well
// as a wrong one.
struct Answers : CMOXRevivalPopupDelegate {
    void RevivalPopupTimedout() override { ++timeouts; }
    void SelectedRevivalType(ERevivalTypes type) override { chosen.push_back(type); }
    int timeouts = 0;
    std::vector<ERevivalTypes> chosen;
};

// Writes all three counts, zeros included, so nothing held earlier stays. Atomic blasts belong to
// row 0 of the popup and lives to row 1.
void holdGifts(int atomic, int lives, int small)
{
    auto& store = eng::UserDefault::getInstance();
    store.setIntegerForKey(keys::DailyChallengeAtomicBlast, atomic);
    store.setIntegerForKey(keys::DailyChallengeRevival, lives);
    store.setIntegerForKey(keys::DailyChallengeSmallBlast, small);
}

// Shows the popup alone in an empty scene, without the application. SetUp therefore does what the
// popup needs from it: the search paths, the sprite sheet and a silent audio backend.
class RevivalPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!uitest::haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        // A frame of 1/64 s: the times of the test fall on frames exactly.
        h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.dt = 1.0f / 64});
        // Set before the sheet is loaded, because the sheet's relative name is looked up through
        // these paths.
        eng::FileUtils::getInstance().setSearchPaths({"xhdpi", "Common/Localization/mungo_en", "Common"});
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("user_interface/game_play/gameplaySprites.plist");
        eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::SilentAudioBackend>());
        scene = eng::Scene::create();
        h->show(scene);
    }
    void TearDown() override
    {
        // The caches are emptied after the harness is gone, so the next test loads its frames and
        // textures anew.
        h.reset();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        eng::TextureCache::getInstance().removeAllTextures();
    }
    CMOXRevivalPopup* open()
    {
        CMOXRevivalPopup* popup = CMOXRevivalPopup::create();
        if (popup) {
            // Set before the popup joins the scene, so no frame runs without a delegate. Tag 125
            // is the one a run gives its popup too.
            popup->setDelegate(&answers);
            scene->addChild(popup, 122, 125);
        }
        return popup;
    }
    std::unique_ptr<eng::test::Harness> h;
    eng::Scene* scene = nullptr;
    // The popup's delegate. TearDown resets the harness while this member still lives.
    Answers answers;
};

TEST_F(RevivalPopup, OffersOnlyTheKindsHeldWithTheirCounts)
{
    holdGifts(0, 2, 0);
    CMOXRevivalPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    const char* counts[3] = {"0", "2", "0"};
    for (int row = 0; row < 3; ++row) {
        // The label is cast to the type that has a string; the check below stops the test if it is
        // another kind of node.
        auto* count = dynamic_cast<eng::Label*>(popup->getRowBadge(row)->getButtonText()->getLabel());
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), counts[row]) << row;
        EXPECT_EQ(popup->getRowButton(row)->getEnabled(), row == 1) << row;
        EXPECT_EQ(popup->getRowBadge(row)->getEnabled(), row == 1) << row;
    }
    // Slides in from beyond the right edge to sit against it.
    const float W = h->director().getWinSize().width;
    // No frame has run yet, so the content's left edge lies on the window's right edge and all of
    // it is out of sight.
    EXPECT_EQ(popup->getContentLayer()->getPositionX(), W);
    h->stepSeconds(0.3f);
    // After 0.3 s the slide is over, and the content rests with its whole width inside the window.
    EXPECT_FLOAT_EQ(popup->getContentLayer()->getPositionX(), W - popup->getContentLayer()->getContentSize().width);

    // A tap on a row held none of does nothing; the badge chooses like its button.
    h->tap(eng::test::Harness::worldCenter(popup->getRowButton(0)->getMenuItem()));
    EXPECT_TRUE(answers.chosen.empty());
    h->tap(eng::test::Harness::worldCenter(popup->getRowBadge(1)->getMenuItem()));
    EXPECT_EQ(answers.chosen, std::vector<ERevivalTypes>{RevivalExtraLife});
}

TEST_F(RevivalPopup, AChoiceCountsUntilThreeAndAQuarterSecondsThenTheOfferTimesOut)
{
    holdGifts(1, 1, 1);
    struct Case {
        float tapAt;
        bool counted;
    };
    // At 1/64 s a frame, 3.25 s is exactly 208 frames, so the second case releases the tap on the
    // limit itself and shows that the limit no longer counts.
    for (Case c : {Case{3.2f, true}, Case{3.25f, false}}) {
        // Both cases report to the same object, so the first one's choice must be cleared.
        answers = {};
        CMOXRevivalPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        // The popup leaves the scene during the test, and this reference keeps it valid for the
        // getParent() check afterwards.
        eng::RefPtr<CMOXRevivalPopup> keep(popup);
        // The popup appears on the frame after it is made; the tap is down on
        // one frame and up on the next, so that its release comes tapAt later.
        h->step();
        h->stepSeconds(c.tapAt - h->dt());
        h->tap(eng::test::Harness::worldCenter(popup->getRowButton(0)->getMenuItem()));
        if (c.counted)
            EXPECT_EQ(answers.chosen, std::vector<ERevivalTypes>{RevivalAtomicBlast}) << c.tapAt;
        else
            EXPECT_TRUE(answers.chosen.empty()) << c.tapAt;
        h->stepSeconds(0.5f);
        EXPECT_EQ(popup->getParent(), nullptr) << c.tapAt;
        // Choice and time-out exclude each other: a counted tap must cancel the time-out, and a
        // late one must not stop it.
        EXPECT_EQ(answers.timeouts, c.counted ? 0 : 1) << c.tapAt;
        // Longer than a whole offer, so a time-out still pending after a choice, or a second one,
        // would push the sum above 1.
        h->stepSeconds(4);
        EXPECT_EQ(answers.timeouts + answers.chosen.size(), 1u) << c.tapAt;
    }
}

TEST_F(RevivalPopup, WithoutADelegateItStillLeaves)
{
    holdGifts(0, 1, 0);
    CMOXRevivalPopup* popup = CMOXRevivalPopup::create();
    ASSERT_NE(popup, nullptr);
    eng::RefPtr<CMOXRevivalPopup> keep(popup);
    scene->addChild(popup);
    // The popup is still in place at 3.45 s, after choices have stopped counting at 3.25 s, and is
    // gone by 3.55 s. Between the two it times out with nobody to tell.
    h->stepSeconds(3.45f);
    EXPECT_NE(popup->getParent(), nullptr);
    h->stepSeconds(0.1f);
    EXPECT_EQ(popup->getParent(), nullptr);
}

// The popup at the death of a run.
class RevivalInARun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!uitest::haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        // The whole application runs here, since the popup's delegate is the game layer of a real
        // run.
        h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app});
    }
    void TearDown() override
    {
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }
    // Starts a run the way the game does: the mode is set first because loadGame takes none. The
    // layer is read only after a second, when the scene change is over.
    CMOXGameLayer* startRun(EGameModes mode)
    {
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        m->setGameMode(mode);
        m->loadGame();
        h->stepSeconds(1);
        return m->getGameLayer();
    }
    AppDelegate app;
    std::unique_ptr<eng::test::Harness> h;
};

TEST_F(RevivalInARun, AnEndlessDeathWithGiftsWaitsForTheChoiceAndEndsWhenItTimesOut)
{
    holdGifts(0, 1, 0);
    CMOXGameLayer* run = startRun(GameModeEndless);
    ASSERT_NE(run, nullptr);
    // Keeps the layer alive for the checks below, even once the results have replaced its scene.
    eng::RefPtr<CMOXGameLayer> keep(run);
    // Called directly, this stands for a death without having to steer the character into one.
    run->EndgameSetup();
    ASSERT_NE(run->getRevivalPopup(), nullptr);
    EXPECT_EQ(run->getChildByTag(125), run->getRevivalPopup());
    EXPECT_EQ(run->getRevivalPopup()->getDelegate(), run);
    // The usual two seconds to the results pass: the run still waits.
    h->stepSeconds(2.5f);
    EXPECT_FALSE(run->hasFinished());
    // The clock is now 3.5 s after the death, by which time the offer has ended, plus the usual
    // two seconds to the results and a small margin.
    h->stepSeconds(1 + 2.1f);
    EXPECT_EQ(run->getRevivalPopup(), nullptr);
    EXPECT_TRUE(run->hasFinished());
    h->stepSeconds(1);
    EXPECT_NE(h->findFirst<CMOXGameOverScene>(), nullptr);
}

TEST_F(RevivalInARun, AChosenGiftIsUsedUpAndTheRunGoesOnWithNoSecondOffer)
{
    holdGifts(0, 2, 0);
    CMOXGameLayer* run = startRun(GameModeEndless);
    ASSERT_NE(run, nullptr);
    eng::RefPtr<CMOXGameLayer> keep(run);
    run->EndgameSetup();
    CMOXRevivalPopup* popup = run->getRevivalPopup();
    ASSERT_NE(popup, nullptr);
    h->stepSeconds(1);
    h->tap(eng::test::Harness::worldCenter(popup->getRowButton(1)->getMenuItem()));
    // The popup is given up with the tap itself, and one of the two lives is spent, which leaves
    // 1.
    EXPECT_EQ(run->getRevivalPopup(), nullptr);
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey(keys::DailyChallengeRevival, 0), 1);
    EXPECT_FALSE(run->isStopped());
    // Longer than the two seconds to the results, so an ending that was still scheduled would
    // show.
    h->stepSeconds(3);
    EXPECT_FALSE(run->hasFinished());
    // One gift a run: the next death ends it although one is left.
    run->EndgameSetup();
    EXPECT_EQ(run->getRevivalPopup(), nullptr);
    h->stepSeconds(2.1f);
    EXPECT_TRUE(run->hasFinished());
    // Lets the change to the results play out before the harness is taken down.
    h->stepSeconds(1);
}

TEST_F(RevivalInARun, AfterABlackHoleTheRevivedCharacterComesBackOutOfIt)
{
    holdGifts(0, 1, 0);
    CMOXGameLayer* run = startRun(GameModeEndless);
    ASSERT_NE(run, nullptr);
    eng::RefPtr<CMOXGameLayer> keep(run);
    h->stepSeconds(2); // past the start sequence, the character falling
    CMOXCharacter* character = run->getCharacter();
    eng::Sprite* sprite = character->getElementSprite();
    ASSERT_NE(sprite, nullptr);
    // Taken before the collision, because the black hole shrinks the sprite and the revival has to
    // bring these values back.
    const float scaleX = sprite->getScaleX(), scaleY = sprite->getScaleY(), rotation = sprite->getRotation();
    // Where the sprite sits on its body.
    auto offset = [&] {
        const b2Vec2 body = character->getElementBody()->GetPosition();
        // The factor 32 turns the body's metres into the sprite's points.
        return eng::Vec2(sprite->getPositionX() - body.x * 32, sprite->getPositionY() - body.y * 32);
    };
    const eng::Vec2 onBody = offset();
    run->CharacterDidCollideWithEnemy();
    // Gives the sprite time to vanish into the hole and the popup time to appear.
    h->stepSeconds(2.1f);
    CMOXRevivalPopup* popup = run->getRevivalPopup();
    ASSERT_NE(popup, nullptr);
    // Proves that the sprite really shrank; otherwise the comparisons below would hold without any
    // restoring.
    ASSERT_LT(sprite->getScale(), 0.01f);
    h->tap(eng::test::Harness::worldCenter(popup->getRowButton(1)->getMenuItem()));
    ASSERT_EQ(run->getRevivalPopup(), nullptr);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), scaleX);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), scaleY);
    EXPECT_FLOAT_EQ(sprite->getRotation(), rotation);
    h->stepSeconds(0.5f);
    // The sprite follows its body again, and the run goes on.
    EXPECT_NEAR(offset().x, onBody.x, 1);
    // One point of slack, as the character is moving while the offset is measured.
    EXPECT_NEAR(offset().y, onBody.y, 1);
    h->stepSeconds(2);
    EXPECT_FALSE(run->hasEnded());
}

TEST_F(RevivalInARun, NoOfferWithoutGiftsOrInArcadeMode)
{
    // The two reasons for no offer, one in each pair: Endless with nothing held, and Arcade with
    // three lives held. The first element names the pair type for the list, so the second can be
    // plain braces.
    for (auto [mode, lives] : {std::pair{GameModeEndless, 0}, {GameModeArcade, 3}}) {
        holdGifts(0, lives, 0);
        CMOXGameLayer* run = startRun(mode);
        ASSERT_NE(run, nullptr);
        eng::RefPtr<CMOXGameLayer> keep(run);
        run->EndgameSetup();
        EXPECT_EQ(run->getRevivalPopup(), nullptr) << mode;
        // Without an offer the run ends after the usual two seconds, with no wait for a choice.
        h->stepSeconds(2.1f);
        EXPECT_TRUE(run->hasFinished()) << mode;
        h->stepSeconds(1);
    }
}

} // namespace
