// The themed backdrop: each stage's and the Endless sky's pieces, pieces
// coming back below the screen, rolling pieces laid and dropped, the picture
// wrapping round, the checkpoint banner, stages that share frame names, steady
// scrolling without allocations, missing art, and the backdrop in a real run.
#include "game/level/CMOXBackgroundLayer.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/scene/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXGameUtils.h"
#include "game/character/CMOXCharacter.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXGameLayer.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using eng::test::Harness;
using eng::test::HarnessOptions;

namespace {

// The null check has to come before is_directory(), which cannot build a path from a null pointer.
// An empty variable counts as unset.
bool haveAssets()
{
    const char* dir = std::getenv("MUNGO_ASSETS");
    return dir && *dir && std::filesystem::is_directory(dir);
}

// Lies outside the stage numbers 0 to 4. It is also compared with getTheme(), so it has to stay
// equal to what the layer reports for the Endless sky.
constexpr int kEndless = -1;

// Gives each test a headless harness without an app, so that backdrops can be built on their own,
// outside a run. The last test replaces this harness with one that boots the whole game.
class Backdrop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves h empty and the test body unrun. TearDown() still runs, and resetting
        // an empty pointer does nothing.
        if (!haveAssets())
            GTEST_SKIP() << "no generated asset tree (MUNGO_ASSETS)";
        h = std::make_unique<Harness>(HarnessOptions{.app = nullptr});
        CMOXGameUtils::SetUpContentScaleFactor();
        CMOXGameUtils::SetUpResoltionPolicy(3);
    }
    void TearDown() override
    {
        // The harness goes before the game manager, the same order that ItemsRun uses when it
        // tears down.
        h.reset();
        CMOXGameManager::purgeSharedGameManager();
    }

    // A backdrop of a stage (0 to 4) or of the Endless sky, as the run makes it.
    CMOXBackgroundLayer* build(int stage)
    {
        // create() is not told the stage, so the mode and theme must be on the shared manager
        // before it is called.
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        m->setGameMode(stage == kEndless ? GameModeEndless : GameModeArcade);
        if (stage != kEndless)
            m->setArcadeTheme(static_cast<EArcadeThemes>(stage));
        // The same picture name is passed for every stage, yet each backdrop ends up with its own
        // picture, so this argument does not choose it. Tests put the result in a RefPtr to keep
        // it.
        return CMOXBackgroundLayer::create("Pirate_ingame_bg.png", eng::Vec2(0, 1));
    }

    // Scrolls until `piece` stands `above` points higher than it does now.
    static void lift(CMOXBackgroundLayer* layer, const eng::Node* piece, float above)
    {
        // A piece moves by its ratio times the layer's scroll, so the wanted rise is divided by
        // that ratio: at 0.5, rising 10 points takes a scroll of 20. The whole layer moves, so the
        // other pieces shift too. A failed assertion here only returns from lift(), not from the
        // calling test.
        eng::Vec2 ratio;
        ASSERT_TRUE(layer->getRatio(piece, ratio));
        layer->moveBy(eng::Vec2(0, above / ratio.y));
    }

    static float H() { return eng::Director::getInstance()->getWinSize().height; }
    static float W() { return eng::Director::getInstance()->getWinSize().width; }

    std::unique_ptr<Harness> h;
};

TEST_F(Backdrop, EachStageAndTheEndlessSkyBuildTheirOwnPieces)
{
    struct Case {
        int stage;
        const char* picture;
        int layers; // how many of Layer1..Layer8 are set
        int rolling;
    };
    const Case cases[] = {
        {ThemePirate, "backgrounds/pirate/pirate_bg.jpg", 8, 1},
        {ThemeStoneAge, "backgrounds/stone_age/stone_age_bg.jpg", 8, 1},
        {ThemeEgyptianDesert, "backgrounds/egyptian/Egyptian_Desert_bg.jpg", 8, 1},
        {ThemeFoodFactory, "backgrounds/food_factory/food_factory_bg.jpg", 2, 1},
        {ThemeFuturisticCity, "backgrounds/futuristic_city/futuristic_city_bg.jpg", 8, 1},
        {kEndless, "backgrounds/normal/endless_bg.jpg", 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Opened before the build, so a warning about a missing frame or picture fails the case.
        eng::LogCapture log;
        eng::RefPtr<CMOXBackgroundLayer> layer = build(c.stage);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getTheme(), c.stage);
        ASSERT_TRUE(layer->getBackground());
        // Comparing pointers works because the cache gives back the texture it already holds for a
        // path.
        EXPECT_EQ(layer->getBackground()->getTexture(), eng::TextureCache::getInstance().addImage(c.picture));
        int layers = 0;
        for (eng::Sprite* s : {layer->getLayer1(), layer->getLayer2(), layer->getLayer3(), layer->getLayer4(),
                               layer->getLayer5(), layer->getLayer6(), layer->getLayer7(), layer->getLayer8()})
            layers += s != nullptr;
        EXPECT_EQ(layers, c.layers);
        EXPECT_EQ(static_cast<int>(layer->getRollingPieces().size()), c.rolling);
        // Pieces on both sides (walls, or clouds and balloons in the sky).
        int left = 0, right = 0;
        // A piece exactly on the middle line counts for neither side.
        for (std::size_t i = 0; i < layer->getRecycledPieces().size(); ++i) {
            const float x = layer->worldPositionOf(layer->getRecycledPieces()[i]).x;
            left += x < W() * 0.5f;
            right += x > W() * 0.5f;
        }
        EXPECT_GE(left, 2);
        EXPECT_GE(right, 2);
        // The text after the macro is evaluated only when the check fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
}

TEST_F(Backdrop, APieceLeavingTheTopReappearsOneScreenPlusItsHeightLower)
{
    struct Case {
        const char* what;
        int stage;
        // A plain function pointer is enough, since none of the lambdas below captures anything.
        eng::Node* (*pick)(CMOXBackgroundLayer*);
    };
    const Case cases[] = {
        {"near decoration", ThemePirate, [](CMOXBackgroundLayer* l) -> eng::Node* { return l->getLayer2(); }},
        {"far decoration", ThemeStoneAge, [](CMOXBackgroundLayer* l) -> eng::Node* { return l->getLayer7(); }},
        {"turned conveyor", ThemeFoodFactory, [](CMOXBackgroundLayer* l) -> eng::Node* { return l->getLayer4(); }},
        {"wall piece", ThemeEgyptianDesert,
         [](CMOXBackgroundLayer* l) -> eng::Node* { return l->getRecycledPieces()[1]; }},
        {"cloud", kEndless, [](CMOXBackgroundLayer* l) -> eng::Node* { return l->getLayer6(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::RefPtr<CMOXBackgroundLayer> layer = build(c.stage);
        ASSERT_TRUE(layer);
        layer->RepositionBackground(0); // pieces laid above the screen come round first
        // Taken after the first repositioning, which may itself have laid a piece, so the
        // comparison at the end covers only the recycling.
        const int rollingLaid = layer->getRollingPiecesLaid();
        eng::Node* piece = c.pick(layer.get());
        ASSERT_TRUE(piece);
        // The line a piece must pass is the screen height plus 0.55 of its own height. With a
        // screen of 1000 and a piece of 200 that is 1110: at 1109.5 the piece stays, and two
        // points higher, at 1111.5, it drops by 1200 to -88.5.
        const float height = CMOXBackgroundLayer::heightOf(piece);
        // Up to the line it stays.
        lift(layer.get(), piece, H() + 0.55f * height - 0.5f - layer->worldPositionOf(piece).y);
        layer->RepositionBackground(0);
        EXPECT_NEAR(layer->worldPositionOf(piece).y, H() + 0.55f * height - 0.5f, 0.1f);
        // Past it, it comes back below the screen at the same x.
        lift(layer.get(), piece, 2);
        // Read after the lift and before the repositioning, so the difference is the jump alone.
        const eng::Vec2 before = layer->worldPositionOf(piece);
        layer->RepositionBackground(0);
        const eng::Vec2 after = layer->worldPositionOf(piece);
        EXPECT_NEAR(after.y, before.y - (H() + height), 0.5f);
        EXPECT_FLOAT_EQ(after.x, before.x);
        // The same node is moved and stays a child of the layer; it is not removed and replaced.
        EXPECT_EQ(piece->getParent(), layer.get());
        // Recycling lays no rolling piece of its own.
        EXPECT_EQ(layer->getRollingPiecesLaid(), rollingLaid);
    }
}

TEST_F(Backdrop, RollingPiecesAlternateMirroredAndGoOnceAboveTheScreen)
{
    struct Case {
        int stage;
        float c; // how far each piece is pulled up
    };
    for (const Case& t : {Case{ThemePirate, -17}, Case{ThemeEgyptianDesert, 20}}) {
        SCOPED_TRACE(t.stage);
        eng::RefPtr<CMOXBackgroundLayer> layer = build(t.stage);
        ASSERT_TRUE(layer);
        ASSERT_EQ(layer->getRollingPieces().size(), 1u);
        eng::RefPtr<eng::Node> first = layer->getRollingPieces()[0];
        const float height = CMOXBackgroundLayer::heightOf(first.get());
        // These references keep every piece alive after the layer lets it go, so that its parent
        // can still be checked and no later piece can turn up at the same address.
        std::vector<eng::RefPtr<eng::Node>> laid{first};
        for (int k = 1; k <= 3; ++k) {
            eng::Node* last = laid.back().get();
            // Raises the newest piece to half its height plus one point above the bottom of the
            // screen, which is the moment the next one is due.
            lift(layer.get(), last, 0.5f * height + 1 - layer->worldPositionOf(last).y);
            layer->RepositionBackground(0);
            // One piece exists from the build, so after k rounds k + 1 have been laid.
            ASSERT_EQ(layer->getRollingPiecesLaid(), k + 1);
            eng::Node* next = layer->getRollingPieces()[layer->getRollingPieces().size() - 1];
            ASSERT_NE(next, last);
            // Pieces 2 and 4 are mirrored, and 1 and 3 are not.
            EXPECT_EQ(static_cast<eng::Sprite*>(next)->isFlipX(), k % 2 == 1) << "piece " << k + 1;
            eng::Vec2 offset;
            ASSERT_TRUE(layer->getOffset(next, offset));
            // Each piece lies half a height below the one before, and c is taken off once, not
            // once per piece. With a height of 800 and c of 20, the third piece (k = 2) sits at
            // -820; with c of -17 it sits at -783.
            EXPECT_NEAR(offset.y, -(height / 2) * static_cast<float>(k) - t.c, 0.01f);
            laid.emplace_back(next);
        }
        // The first goes once it has passed one screen plus about half its height.
        EXPECT_EQ(first->getParent(), layer.get());
        // This is the line that sends a recycled piece back below the screen, but a rolling piece
        // is removed from the layer there instead.
        lift(layer.get(), first.get(), H() + 0.55f * height + 1 - layer->worldPositionOf(first.get()).y);
        layer->RepositionBackground(0);
        EXPECT_EQ(first->getParent(), nullptr);
        EXPECT_FALSE(layer->getRecycledPieces().contains(first.get()));
        EXPECT_EQ(laid.back()->getParent(), layer.get());
    }
}

TEST_F(Backdrop, ThePictureWrapsRoundOnceItHalfAScreenAboveTheTop)
{
    eng::RefPtr<CMOXBackgroundLayer> layer = build(ThemeStoneAge);
    ASSERT_TRUE(layer && layer->getBackground());
    eng::Sprite* picture = layer->getBackground();
    const float height = CMOXBackgroundLayer::heightOf(picture);
    // Stops two points short of one and a half screens, so that the four points below carry the
    // picture just over the line.
    lift(layer.get(), picture, 1.5f * H() - layer->worldPositionOf(picture).y - 2);
    const float below = layer->worldPositionOf(picture).y;
    lift(layer.get(), picture, 4);
    // No RepositionBackground() call comes between: moveBy() wraps the picture itself. With a
    // screen of 1000 and a picture of 2000, it goes from 1498 to 1502 and on to -498.
    EXPECT_NEAR(layer->worldPositionOf(picture).y, below + 4 - height, 1.0f);
}

TEST_F(Backdrop, TheCheckpointBannerRisesFromBelowTheScreenAndGoesAtTheTopWhileDrifting)
{
    eng::RefPtr<CMOXBackgroundLayer> layer = build(ThemePirate);
    ASSERT_TRUE(layer);
    // An offset layer shows that the banner is placed by the screen and not by the layer's origin.
    layer->setPosition(0, 300); // somewhere down the fall
    layer->AddCheckPointLevelLabel();
    eng::Sprite* banner = layer->getCheckPointBanner();
    ASSERT_TRUE(banner);
    // Puts the children where the current scroll wants them; without it the world position read
    // next could be out of date.
    layer->updateChildPositions();
    eng::Vec2 at =
        banner->convertToWorldSpace(eng::Vec2(banner->getContentSize().width / 2, banner->getContentSize().height / 2));
    EXPECT_NEAR(at.x, W() / 2, 0.5f);
    EXPECT_NEAR(at.y, -110, 0.5f);
    // It rises at 0.7 of the level's scroll.
    layer->moveBy(eng::Vec2(0, 100));
    layer->updateChildPositions();
    at =
        banner->convertToWorldSpace(eng::Vec2(banner->getContentSize().width / 2, banner->getContentSize().height / 2));
    // 100 points of scroll at 0.7 raise the banner by 70, from -110 to -40.
    EXPECT_NEAR(at.y, -40, 0.5f);
    // While drifting, it goes once its top has left the screen.
    layer->setVelocity(eng::Vec2(0, 600));
    layer->setIsMotionEnabled(true);
    const float rise = H() + 40 - CMOXBackgroundLayer::heightOf(banner) / 2; // until its top leaves
    // With a screen of 1000 and a banner 100 high, the rise is 990 and frames comes to 143. The
    // first loop runs 139 frames, 973 points, and the banner is still there; eight more bring it
    // to 1029, past the top.
    const int frames = static_cast<int>(rise / (0.7f * 10)) + 2;             // 10 points a frame
    for (int i = 0; i < frames - 4; ++i)
        layer->update(1.0f / 60);
    EXPECT_TRUE(layer->getCheckPointBanner());
    for (int i = 0; i < 8; ++i)
        layer->update(1.0f / 60);
    EXPECT_FALSE(layer->getCheckPointBanner());
    // The plain pointer is still good here because the layer keeps the banner after taking it off
    // the screen, and shows the same node again below.
    EXPECT_EQ(banner->getParent(), nullptr);

    // The next checkpoint brings it back below the screen, pulsing, and
    // reaching one allocates nothing.
    layer->setIsMotionEnabled(false);
    long allocations = 0;
    {
        // Only the call itself is inside the counter's scope; the checks are made afterwards so
        // that their own allocations are not counted.
        AllocationCounter counter;
        layer->AddCheckPointLevelLabel();
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    ASSERT_EQ(layer->getCheckPointBanner(), banner);
    layer->updateChildPositions();
    at =
        banner->convertToWorldSpace(eng::Vec2(banner->getContentSize().width / 2, banner->getContentSize().height / 2));
    EXPECT_NEAR(at.y, -110, 0.5f);
    EXPECT_GT(banner->getNumberOfRunningActions(), 0);
}

TEST_F(Backdrop, AStageThatSharesFrameNamesWithAnotherStillShowsItsOwnPieces)
{
    // The food factory and the city both name their walls "wall_1.png".
    eng::RefPtr<CMOXBackgroundLayer> factory = build(ThemeFoodFactory);
    ASSERT_TRUE(factory);
    eng::Texture2D* factoryWalls = static_cast<eng::Sprite*>(factory->getRecycledPieces()[1])->getTexture();
    eng::RefPtr<CMOXBackgroundLayer> city = build(ThemeFuturisticCity);
    ASSERT_TRUE(city);
    eng::Texture2D* cityWalls = static_cast<eng::Sprite*>(city->getRecycledPieces()[1])->getTexture();
    // If the two stages shared a texture, the comparison after the rebuild would prove nothing.
    ASSERT_NE(factoryWalls, cityWalls);
    // Built after the city, when the shared frame names were last used for the city's pieces, so a
    // lookup by name alone could return the wrong art.
    eng::RefPtr<CMOXBackgroundLayer> again = build(ThemeFoodFactory);
    ASSERT_TRUE(again);
    for (std::size_t i = 0; i < again->getRecycledPieces().size(); ++i)
        EXPECT_EQ(static_cast<eng::Sprite*>(again->getRecycledPieces()[i])->getTexture(), factoryWalls) << i;
    // And the same for the stages that name their walls "Wall-1.png".
    eng::RefPtr<CMOXBackgroundLayer> pirate = build(ThemePirate);
    eng::RefPtr<CMOXBackgroundLayer> desert = build(ThemeEgyptianDesert);
    eng::RefPtr<CMOXBackgroundLayer> pirateAgain = build(ThemePirate);
    // All three are built before any comparison, and the desert comes between the two pirate ones
    // for the same reason as the city above.
    ASSERT_TRUE(pirate && desert && pirateAgain);
    EXPECT_NE(static_cast<eng::Sprite*>(desert->getRecycledPieces()[1])->getTexture(),
              static_cast<eng::Sprite*>(pirate->getRecycledPieces()[1])->getTexture());
    EXPECT_EQ(static_cast<eng::Sprite*>(pirateAgain->getRecycledPieces()[1])->getTexture(),
              static_cast<eng::Sprite*>(pirate->getRecycledPieces()[1])->getTexture());
}

TEST_F(Backdrop, ScrollingForMinutesAllocatesNothing)
{
    // The casts give the list one element type, since the themes are enumerators and kEndless is
    // an int.
    for (int stage : {int(ThemePirate), int(ThemeFoodFactory), kEndless}) {
        SCOPED_TRACE(stage);
        eng::RefPtr<CMOXBackgroundLayer> layer = build(stage);
        ASSERT_TRUE(layer);
        eng::Node* wall = layer->getRecycledPieces()[layer->getRecycledPieces().size() - 1];
        eng::Vec2 start;
        ASSERT_TRUE(layer->getOffset(wall, start));
        // One step before counting, so that work done only the first time is not charged to steady
        // scrolling.
        layer->RepositionBackground(1.0f / 60);
        long allocations = 0;
        {
            AllocationCounter counter;
            // Three minutes of a fast fall.
            for (int frame = 0; frame < 60 * 180; ++frame) {
                // 10800 frames of 4 points make 43200 points of scroll, many screens of it.
                layer->moveBy(eng::Vec2(0, 4));
                layer->RepositionBackground(1.0f / 60);
            }
            allocations = counter.count();
        }
        EXPECT_EQ(allocations, 0);
        eng::Vec2 now;
        ASSERT_TRUE(layer->getOffset(wall, now));
        // Each time a piece comes round its offset drops. A drop of more than a screen shows that
        // recycling really happened, since a backdrop that stood still would allocate nothing
        // either.
        EXPECT_LT(now.y, start.y - H()) << "the pieces never came round";
    }
}

// A plain TEST, because it needs no generated assets and must run without them. It therefore
// purges the game manager itself.
TEST(BackdropWithoutArt, MissingSheetsAndPicturesLeaveAnEmptyBackdropThatStillScrolls)
{
    const auto empty = std::filesystem::temp_directory_path() / "mungo-no-backdrop";
    std::filesystem::create_directories(empty);
    {
        // The empty folder is the only asset root, so every lookup fails. The inner scope ends the
        // harness before the manager is purged and the folder removed.
        Harness h(HarnessOptions{.app = nullptr, .assetRoots = {empty.string()}});
        CMOXGameUtils::SetUpContentScaleFactor();
        for (EGameModes mode : {GameModeArcade, GameModeEndless}) {
            CMOXGameManager::sharedGameManager()->setGameMode(mode);
            eng::LogCapture log;
            eng::RefPtr<CMOXBackgroundLayer> layer = CMOXBackgroundLayer::create("x.png", eng::Vec2(0, 1));
            ASSERT_TRUE(layer);
            EXPECT_FALSE(layer->getBackground());
            EXPECT_TRUE(layer->getRecycledPieces().empty());
            // Missing art is reported in the log, and create() still returns a layer.
            EXPECT_TRUE(log.contains("background"));
            // Scrolling, repositioning and asking for the banner must all cope with a layer that
            // has no pieces, and no banner may appear.
            layer->moveBy(eng::Vec2(0, 5000));
            layer->RepositionBackground(0);
            layer->AddCheckPointLevelLabel();
            EXPECT_FALSE(layer->getCheckPointBanner());
        }
    }
    CMOXGameManager::purgeSharedGameManager();
    std::filesystem::remove_all(empty);
}

TEST_F(Backdrop, ARunScrollsItsStageBackdropWithTheLevelAndShowsTheBannerAtACheckpoint)
{
    // The fixture's harness has to go first: assigning the new one directly would build it while
    // the old one was still running.
    h.reset();
    AppDelegate app;
    h = std::make_unique<Harness>(HarnessOptions{.app = &app});
    CMOXGameManager* m = CMOXGameManager::sharedGameManager();
    m->setGameMode(GameModeArcade);
    m->setArcadeTheme(ThemeStoneAge);
    m->setCheckPointType(static_cast<ECheckPointType>(1));
    m->loadGame();
    h->step(2);
    CMOXGameLayer* run = m->getGameLayer();
    ASSERT_TRUE(run && run->getBackgroundLayer() && run->getCharacter());
    CMOXBackgroundLayer* background = run->getBackgroundLayer();
    EXPECT_EQ(background->getTheme(), ThemeStoneAge);
    EXPECT_EQ(background->getParent(), run);
    EXPECT_EQ(background->getZOrder(), 5);
    // In a run the camera moves the backdrop, so its own drift has to be off or the two movements
    // would add up.
    EXPECT_FALSE(background->getIsMotionEnabled());

    // The camera moves the backdrop exactly as far as the level.
    const float backdropStart = background->getPositionY();
    const float levelStart = run->getBlockLayer()->getPositionY();
    h->stepSeconds(2);
    // Guards the comparison below, which would also hold if neither layer had moved.
    EXPECT_GT(background->getPositionY() - backdropStart, 100);
    EXPECT_FLOAT_EQ(background->getPositionY() - backdropStart, run->getBlockLayer()->getPositionY() - levelStart);

    // Passing the first checkpoint raises the banner.
    EXPECT_FALSE(background->getCheckPointBanner());
    // The fall is measured downward from half the visible height. With a start of 500, a
    // checkpoint at 100 m and 10 points a metre, the character would be put at y = -500.
    const int startY = static_cast<int>(eng::Director::getInstance()->getVisibleSize().height * 0.5f);
    run->getCharacter()->getElementSprite()->setPositionY(
        static_cast<float>(startY - run->getNextCheckpointDistance() * CMOXGameLayer::runMetre()));
    // Called directly instead of stepping a frame, so nothing moves the character between placing
    // it and checking the distance.
    run->UpdateCharacter();
    EXPECT_TRUE(background->getCheckPointBanner());
    // The app is a local of this test and the harness points at it, so the harness must end before
    // the body does; TearDown() would be too late.
    h.reset();
}

} // namespace
