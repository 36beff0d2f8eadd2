// The eight characters against the generated sprite sheets: their data, the
// body and picture they build, the frame names and timings of their
// animations, and which picture or animation each state shows.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/elements/CMOXPlatform.h"
#include "game/elements/CMOXTile.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "tests/game/character/CharacterTestSupport.h"
#include "tests/support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using chartest::FakeRun;
using chartest::InWorld;
using eng::test::Harness;
using eng::test::HarnessOptions;

namespace {

constexpr float kTile = 76.8f;

// Looks for the one folder the characters' sheets come from. The null test has to come before the
// string is built.
bool haveAssets()
{
    const char* root = std::getenv("MUNGO_ASSETS");
    return root && *root && std::filesystem::is_directory(std::string(root) + "/xhdpi/characters");
}

// One character built by its own rules (sprite and body made by the class),
// in the fixture's world.
using Make = std::function<CMOXCharacter*(b2World*, FakeRun*)>;
// Wraps the building of one class in a plain callable, so that a table can hold different
// characters side by side. The caller owns the reference returned; a failed init releases the
// object and gives null.
template <class T> Make maker()
{
    return [](b2World* w, FakeRun* run) -> CMOXCharacter* {
        auto* c = new InWorld<T>(w, run);
        if (!c->initWithSpriteAndBody(nullptr, nullptr)) {
            c->release();
            return nullptr;
        }
        return c;
    };
}

// One row of what sets a character apart. The offset is in pixels and says how far the picture
// sits below the body. The four integers after it are frame counts, and the delays are seconds per
// frame for run levels 1 to 4.
struct Expected {
    const char* name;
    Make make;
    ECharacterType type;
    int speed, weight;
    float yOffset;
    int running, ice, mud, landing;
    float delays[4];
    const char* standing;
};

const std::vector<Expected>& roster()
{
    // Static, so the table is built on the first call and the references handed out stay valid for
    // the rest of the program.
    static const std::vector<Expected> table = {
        {"Mungo",
         maker<CMOXMungoCharacter>(),
         CharacterMungo,
         30,
         22,
         3,
         20,
         14,
         32,
         7,
         {0.04f, 0.03f, 0.02f, 0.01f},
         "standing/normal/Mungo_standing.png"},
        {"Rusko",
         maker<CMOXRuskoCharacter>(),
         CharacterRusko,
         37,
         22,
         15,
         10,
         9,
         17,
         8,
         {0.05f, 0.04f, 0.03f, 0.02f},
         "standing/normal/rusko_standing.png"},
        {"Pipkin",
         maker<CMOXPipkinCharacter>(),
         CharacterPipkin,
         30,
         16,
         3,
         14,
         14,
         32,
         7,
         {0.07f, 0.06f, 0.05f, 0.04f},
         "standing/normal/pipkin_standing.png"},
        {"Hank",
         maker<CMOXHankCharacter>(),
         CharacterHank,
         30,
         22,
         3,
         17,
         9,
         22,
         7,
         {0.07f, 0.06f, 0.05f, 0.04f},
         "standing/normal/hank_standing.png"},
        {"Dottie",
         maker<CMOXDottieCharacter>(),
         CharacterDottie,
         30,
         22,
         3,
         17,
         9,
         32,
         8,
         {0.07f, 0.06f, 0.05f, 0.04f},
         "standing/normal/dottie_standing.png"},
        {"Barley",
         maker<CMOXBarleyCharacter>(),
         CharacterBarley,
         22,
         52,
         3,
         10,
         12,
         30,
         5,
         {0.07f, 0.06f, 0.05f, 0.04f},
         "standing/normal/barley_standing.png"},
        {"Nimbo",
         maker<CMOXNimboCharacter>(),
         CharacterNimbo,
         37,
         52,
         3,
         17,
         9,
         32,
         8,
         {0.07f, 0.06f, 0.05f, 0.04f},
         "standing/normal/nimbo_standing.png"},
        {"Bobbin",
         maker<CMOXBobbinCharacter>(),
         CharacterBobbin,
         45,
         16,
         10,
         9,
         12,
         20,
         7,
         {0.05f, 0.04f, 0.03f, 0.02f},
         "standing/normal/bobbin_standing.png"},
    };
    return table;
}

// The frame animation behind a running action (looping) or a one-shot.
eng::Animation* animationOf(eng::Action* action)
{
    // The loop has to be unwrapped first, since a RepeatForever is not itself an Animate. A null
    // action, or one that plays no frames, comes out as null.
    if (auto* loop = dynamic_cast<eng::RepeatForever*>(action))
        action = loop->getInnerAction();
    auto* animate = dynamic_cast<eng::Animate*>(action);
    return animate ? animate->getAnimation() : nullptr;
}

// Looks in the cache and loads nothing, so a name can be found once the character that brings its
// sheet has been made. Tests assert that the result is not null before they compare with it;
// otherwise two missing frames would count as equal.
eng::SpriteFrame* frame(const std::string& name)
{
    return eng::SpriteFrameCache::getInstance().findSpriteFrame(name);
}

// The node runs exactly this action (the character runs one at a time).
bool runsOn(eng::Action* action, eng::Node* node)
{
    // Compares the object itself, so another action with the same frames does not pass. The lookup
    // works because the character's actions carry no tag of their own, and the count of one makes
    // sure it is not just the first of several.
    return action && node->getNumberOfRunningActions() == 1 && node->getActionByTag(eng::Action::InvalidTag) == action;
}

// Keeps a list of the characters made and releases them in TearDown, before the fixture's world is
// destroyed. A test that releases characters earlier must also clear the list, or they would be
// released twice.
class Roster : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveAssets())
            GTEST_SKIP() << "no generated asset tree in MUNGO_ASSETS";
        eng::FileUtils::getInstance().setSearchPaths({"xhdpi"});
        CMOXGameManager::sharedGameManager()->setTileSize({kTile, kTile});
        // Made before the characters, which report to it: its start-up line
        // is not theirs.
        CMOXMissionManager::sharedManager();
    }
    void TearDown() override
    {
        for (CMOXCharacter* c : made)
            c->release();
        made.clear();
        // The cache is shared by the process, and sheets can carry frames of the same name, so
        // none may stay behind for the next test.
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        CMOXGameManager::purgeSharedGameManager();
    }
    // Records the character for release in TearDown, so the caller must not release the pointer. A
    // failed build gives null and is not recorded.
    CMOXCharacter* make(const Make& how)
    {
        CMOXCharacter* c = how(&world, &run);
        if (c)
            made.push_back(c);
        return c;
    }

    Harness harness{HarnessOptions{}};
    b2World world{b2Vec2(0, 0)};
    FakeRun run;
    std::vector<CMOXCharacter*> made;
};

TEST_F(Roster, EachCharacterBringsItsOwnData)
{
    const eng::Size screen = eng::Director::getInstance()->getVisibleSize();
    for (const Expected& e : roster()) {
        SCOPED_TRACE(e.name);
        // Opened before the character is made, so that a complaint about a frame missing from the
        // sheet lands in this log. A new one per row ties the complaint to its character.
        eng::LogCapture log;
        CMOXCharacter* c = make(e.make);
        ASSERT_NE(c, nullptr);
        // Every picture and frame the character names is in its sheet.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_EQ(c->getCharacterType(), e.type);
        EXPECT_EQ(c->getSpeed(), e.speed);
        EXPECT_EQ(c->getWeight(), e.weight);
        EXPECT_EQ(c->getElementType(), 1);
        EXPECT_EQ(c->getElementName(), "Character");
        EXPECT_TRUE(c->IsCharacter());
        // Listed in the order of the ECharacterType values, since the loop below compares the
        // index with the type. Just the query at the character's own index may answer true.
        const bool queries[8] = {c->IsMungoCharacter(), c->IsRuskoCharacter(),  c->IsPipkinCharacter(),
                                 c->IsHankCharacter(),  c->IsDottieCharacter(), c->IsBarleyCharacter(),
                                 c->IsNimboCharacter(), c->IsBobbinCharacter()};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(queries[i], i == e.type) << "query " << i;

        // The shared body: a dynamic hexagon below the top of the screen.
        b2Body* body = c->getElementBody();
        eng::Sprite* sprite = c->getElementSprite();
        ASSERT_TRUE(body && sprite);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_TRUE(body->IsFixedRotation());
        // A tenth of the weight becomes the gravity scale: 22 gives 2.2, so such a character falls
        // 2.2 times as fast as the world's gravity alone would make it.
        EXPECT_FLOAT_EQ(body->GetGravityScale(), e.weight / 10.0f);
        // Contacts lead from a body back to its element through this pointer, so it must name the
        // character.
        EXPECT_EQ(reinterpret_cast<CMOXPhysicsElement*>(body->GetUserData().pointer), c);
        const b2Fixture* f = body->GetFixtureList();
        ASSERT_NE(f, nullptr);
        // One fixture and no more, so code that reads or changes the filter of the first fixture
        // covers the whole body.
        EXPECT_EQ(f->GetNext(), nullptr);
        EXPECT_FLOAT_EQ(f->GetDensity(), 2.5f);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0);
        EXPECT_EQ(f->GetFilterData().categoryBits, 1);
        // A new character collides with every category; the modes take bits out of this mask and
        // put them back.
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
        EXPECT_EQ(static_cast<const b2PolygonShape*>(f->GetShape())->m_count, 6);
        const float h = sprite->getContentSize().height;
        EXPECT_GT(h, 0);
        EXPECT_FLOAT_EQ(body->GetPosition().x * PTM, screen.width / 2);
        // The body starts with its centre half the picture's height plus 150 pixels below the top
        // edge, so the picture's upper edge would be 150 pixels down if it were centred on the
        // body.
        EXPECT_NEAR(body->GetPosition().y * PTM, screen.height - (h / 2 + 150), 1e-3);
        ASSERT_NE(frame(e.standing), nullptr);
        EXPECT_TRUE(sprite->isFrameDisplayed(frame(e.standing)));

        // The picture sits below the body by the character's offset.
        c->updatePositions();
        // For example 15 pixels below the body for Rusko and 3 for Mungo. Horizontally there is no
        // offset.
        EXPECT_NEAR(sprite->getPositionY(), body->GetPosition().y * PTM - e.yOffset, 1e-3);
        EXPECT_NEAR(sprite->getPositionX(), body->GetPosition().x * PTM, 1e-3);
    }
}

TEST_F(Roster, AnimationFrameCountsAndDelays)
{
    using C = CMOXCharacter;
    for (const Expected& e : roster()) {
        SCOPED_TRACE(e.name);
        CMOXCharacter* c = make(e.make);
        ASSERT_NE(c, nullptr);
        // The mud animations do not use the character's own delays: these four hold for the whole
        // roster.
        const float mudDelays[4] = {0.04f, 0.03f, 0.02f, 0.01f};
        struct Set {
            int surface, frames;
            const float* delays;
        };
        for (const Set& s : {Set{C::SurfaceNormal, e.running, e.delays}, Set{C::SurfaceIce, e.ice, e.delays},
                             Set{C::SurfaceMud, e.mud, mudDelays}}) {
            // Run levels count from 1 and the delays from 0, hence level - 1. Rusko on normal
            // ground goes from 0.05 s per frame at level 1 to 0.02 s at level 4.
            for (int level = 1; level <= 4; ++level) {
                eng::Animation* a = animationOf(c->runningAction(s.surface, level));
                ASSERT_NE(a, nullptr) << "surface " << s.surface << " level " << level;
                EXPECT_EQ(a->getFrames().size(), static_cast<std::size_t>(s.frames)) << "surface " << s.surface;
                EXPECT_FLOAT_EQ(a->getDelayPerUnit(), s.delays[level - 1]) << "surface " << s.surface;
            }
        }
        // A belt runs the plain set.
        EXPECT_EQ(c->runningAction(C::SurfaceConveyor, 2), c->runningAction(C::SurfaceNormal, 2));
    }
}

// The frame names of the characters that differ from the common pattern, and
// a sample of the pattern itself, looked up in the generated sheets.
TEST_F(Roster, RunningFramesAreNumberedWithFourDigits)
{
    struct Frames {
        Make make;
        const char* first;
        const char* last;
    };
    const Frames cases[] = {
        {maker<CMOXMungoCharacter>(), "running/normal/Mungo_running0001.png", "running/normal/Mungo_running0020.png"},
        {maker<CMOXRuskoCharacter>(), "running/normal/rusko_run0001.png", "running/normal/rusko_run0010.png"},
        {maker<CMOXBobbinCharacter>(), "running/normal/bobbin_running0001.png",
         "running/normal/bobbin_running0009.png"},
    };
    for (const Frames& f : cases) {
        SCOPED_TRACE(f.first);
        CMOXCharacter* c = make(f.make);
        ASSERT_NE(c, nullptr);
        eng::Animation* a = animationOf(c->runningAction(CMOXCharacter::SurfaceNormal, 1));
        // More than one frame is needed for the first and last to be different checks.
        ASSERT_TRUE(a && a->getFrames().size() > 1);
        // Without these two asserts a name missing from the sheet would be compared as a null
        // pointer.
        ASSERT_NE(frame(f.first), nullptr);
        ASSERT_NE(frame(f.last), nullptr);
        EXPECT_EQ(a->getFrames().front()->getSpriteFrame(), frame(f.first));
        EXPECT_EQ(a->getFrames().back()->getSpriteFrame(), frame(f.last));
    }
}

TEST_F(Roster, PicturesShowTheirNamedFrames)
{
    // A pointer to the method that changes the picture, and the frame that must be shown after it.
    // Calling through the base class lets one table serve all the characters.
    struct Picture {
        void (CMOXCharacter::*show)();
        const char* name;
    };
    struct Case {
        const char* who;
        Make make;
        std::vector<Picture> pictures;
    };
    using C = CMOXCharacter;
    // Some pictures are shared on purpose of the expectation: Pipkin and Barley show Mungo's trap
    // frame, Dottie and Nimbo show Hank's, and the jetpack picture of Mungo and Bobbin is their
    // ladder frame.
    const Case cases[] = {
        {"Mungo",
         maker<CMOXMungoCharacter>(),
         {{&C::ChangeTextureToFallingImage, "falling/normal/Mungo_fall.png"},
          {&C::ChangeTextureToLadderFallingImage, "ladder/normal/Mungo_lader.png"},
          {&C::ChangeTextureToJetPackImage, "ladder/normal/Mungo_lader.png"},
          {&C::ChangeTextureToTrapImage, "trap/normal/Mungo_trap01.png"}}},
        {"Pipkin",
         maker<CMOXPipkinCharacter>(),
         {{&C::ChangeTextureToFallingImage, "falling/normal/pipkin_fall.png"},
          {&C::ChangeTextureToTrapImage, "trap/normal/Mungo_trap01.png"},
          {&C::ChangeTextureToStandingImage, "standing/normal/pipkin_standing.png"}}},
        {"Barley",
         maker<CMOXBarleyCharacter>(),
         {{&C::ChangeTextureToFallingImage, "falling/normal/barley_fall.png"},
          {&C::ChangeTextureToPogoStickImage, "pogostick/normal/barley_pogostic.png"},
          {&C::ChangeTextureToTrapImage, "trap/normal/Mungo_trap01.png"}}},
        {"Rusko",
         maker<CMOXRuskoCharacter>(),
         {{&C::ChangeTextureToFallingImage, "falling/normal/rusko_falling.png"},
          {&C::ChangeTextureToTrapImage, "trap/normal/Rusko_trap01.png"},
          {&C::ChangeTextureToAnchorImage, "anchor/normal/rusko_anchor.png"}}},
        {"Dottie",
         maker<CMOXDottieCharacter>(),
         {{&C::ChangeTextureToTrapImage, "trap/normal/Hank_trap01.png"},
          {&C::ChangeTextureToSupermanImage, "superman/normal/dottie_superman.png"}}},
        {"Nimbo",
         maker<CMOXNimboCharacter>(),
         {{&C::ChangeTextureToTrapImage, "trap/normal/Hank_trap01.png"},
          {&C::ChangeTextureToPogoStickImage, "pogostick/normal/nimbo_pogostick.png"}}},
        {"Bobbin",
         maker<CMOXBobbinCharacter>(),
         {{&C::ChangeTextureToJetPackImage, "ladder/normal/bobbin_ladder.png"},
          {&C::ChangeTextureToTrapImage, "trap/normal/Bobbin_trap01.png"},
          {&C::ChangeTextureToToycarFallingImage, "toycar/normal/bobbin_toycar0001.png"},
          {&C::ChangeTextureToToycarStandingImage, "toycar/normal/bobbin_toycar0001.png"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // One character at a time: some sheets carry frames of the same name
        // (the borrowed trap frames), and the cache keeps one of them.
        for (CMOXCharacter* old : made)
            old->release();
        made.clear();
        // Emptied after the old character is gone and before the next is made, so that the next
        // one loads its own sheet and a shared name leads to its own frame.
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        CMOXCharacter* character = make(c.make);
        ASSERT_NE(character, nullptr);
        for (const Picture& p : c.pictures) {
            SCOPED_TRACE(p.name);
            ASSERT_NE(frame(p.name), nullptr);
            (character->*p.show)();
            EXPECT_TRUE(character->getElementSprite()->isFrameDisplayed(frame(p.name)));
        }
    }
}

TEST_F(Roster, MissingWorldOrSheetGivesNoCharacter)
{
    eng::LogCapture log;
    // Outside a run there is no world to build the body in.
    EXPECT_EQ(CMOXMungoCharacter::create(nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.contains("no physics world"));
    // Cleared so that the message looked for next can come from the missing sheet alone.
    log.clear();
    // A sheet that cannot be found.
    eng::FileUtils::getInstance().setSearchPaths({"no-such-set"});
    // Frames already in the cache would hide that the sheet cannot be found.
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    EXPECT_EQ(make(maker<CMOXHankCharacter>()), nullptr);
    EXPECT_TRUE(log.contains("characters/hank/hank.plist"));
    // Both failures must leave the world as it was, without a body that belongs to no character.
    EXPECT_EQ(world.GetBodyCount(), 0);
}

// Adds one Mungo and shortcuts to its sprite and body. All three pointers are borrowed: the
// character stays in the base fixture's list, so a test that makes a new one has to set all three
// again.
class States : public Roster {
protected:
    void SetUp() override
    {
        Roster::SetUp();
        // A skip inside the base SetUp returns from that function alone, so without this check the
        // character would be made without assets.
        if (IsSkipped())
            return;
        // The downcast is valid because the maker for this class builds exactly an
        // InWorld<CMOXMungoCharacter>.
        c = static_cast<InWorld<CMOXMungoCharacter>*>(make(maker<CMOXMungoCharacter>()));
        ASSERT_NE(c, nullptr);
        c->setAcceleroPower(42);
        sprite = c->getElementSprite();
        body = c->getElementBody();
    }
    // Plays one frame of control. The velocity is written first because the state, picture and run
    // level are chosen from it, and it is written anew each time because the call may cap it.
    void drive(float input, float vx, float vy)
    {
        body->SetLinearVelocity({vx, vy});
        c->ApplyDirectionAndMotion(input);
    }
    InWorld<CMOXMungoCharacter>* c = nullptr;
    eng::Sprite* sprite = nullptr;
    b2Body* body = nullptr;
};

TEST_F(States, WalkingPicksTheActionOfSurfaceAndLevel)
{
    using C = CMOXCharacter;
    // With the run's tilt power of 42 the speed factor is negative: always the
    // slowest action, restarted only when the surface changes.
    drive(4.2f, 20, 0);
    EXPECT_EQ(c->getRunLevel(), 1);
    EXPECT_TRUE(runsOn(c->runningAction(C::SurfaceNormal, 1), sprite));
    c->surfaceType = C::SurfaceMud;
    drive(4.2f, 20, 0);
    EXPECT_TRUE(runsOn(c->runningAction(C::SurfaceMud, 1), sprite));
    // Changing the surface must replace the old action, not add a second one beside it.
    EXPECT_FALSE(runsOn(c->runningAction(C::SurfaceNormal, 1), sprite));
    c->surfaceType = C::SurfaceIce;
    drive(4.2f, 20, 0);
    EXPECT_TRUE(runsOn(c->runningAction(C::SurfaceIce, 1), sprite));

    // With power 1 the level follows the speed after the cap (Speed 30:
    // above 3, 6 and 10.5 m/s times 0.93).
    c->setAcceleroPower(1);
    c->surfaceType = C::SurfaceNormal;
    struct Case {
        float input;
        int level;
    };
    // The velocity set is 20 in each case, so the differences in level come from the input alone.
    // The limits work out at 2.79, 5.58 and 9.765 m/s.
    for (const Case& k : {Case{1, 1}, Case{1.5f, 2}, Case{4.2f, 3}, Case{5.1f, 4}}) {
        SCOPED_TRACE(k.input);
        drive(k.input, 20, 0);
        EXPECT_EQ(c->getRunLevel(), k.level);
        EXPECT_TRUE(runsOn(c->runningAction(C::SurfaceNormal, k.level), sprite));
    }
}

TEST_F(States, StandingFallingLadderAndLandingPictures)
{
    // Running first gives the standing state an action to stop; without it the check for no
    // running actions would prove nothing.
    drive(3, 0, 0);
    drive(0, 0, 0);
    EXPECT_EQ(c->getState(), CMOXCharacter::Standing);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("standing/normal/Mungo_standing.png")));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    drive(0, 0, -5);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("falling/normal/Mungo_fall.png")));

    c->ladderMode = CMOXCharacter::LadderAttached;
    // The ladder reaches from 10 pixels above the sprite to 400 below it at the same x, so the
    // character is within its span.
    c->ladderStart = {sprite->getPositionX(), sprite->getPositionY() + 10};
    c->ladderEnd = {sprite->getPositionX(), sprite->getPositionY() - 400};
    drive(0, 0, -5);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("ladder/normal/Mungo_lader.png")));

    // A platform right below: the landing animation plays, once.
    c->ladderMode = CMOXCharacter::LadderFree;
    const eng::Vec2 p = sprite->getPosition();
    const float h = sprite->getContentSize().height;
    // The box is centred three quarters of the picture's height below the sprite's position, near
    // enough for the fall to count as about to land. Positions are divided by PTM because Box2D
    // works in metres.
    b2Body* ground = chartest::makeStaticBox(world, {p.x / PTM, (p.y - 0.75f * h) / PTM}, 3, 0.2f);
    CMOXTile* tile = CMOXTile::create(nullptr, ground);
    ASSERT_NE(tile, nullptr);
    drive(0, 0, -5);
    EXPECT_EQ(c->getLadderMode(), CMOXCharacter::LandingAhead);
    // The landing replaces whatever ran before, so it must be the one action on the sprite.
    ASSERT_EQ(sprite->getNumberOfRunningActions(), 1u);
    eng::Animation* landing = animationOf(sprite->getActionByTag(eng::Action::InvalidTag));
    ASSERT_NE(landing, nullptr);
    // Seven is Mungo's landing count in the roster table.
    EXPECT_EQ(landing->getFrames().size(), 7u);
    drive(0, 0, -5); // not restarted while the landing is still ahead
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

TEST_F(Roster, EveryCharacterPlaysItsLandingUntilTouchdown)
{
    // Real falls under gravity onto a plain platform, from several heights
    // so that the last step before touchdown ends at different gaps.
    const float dt = 1.0f / 60;
    for (const Expected& e : roster()) {
        for (float drop : {2.0f, 3.1f, 4.3f, 5.7f, 7.2f, 9.6f, 12.5f}) {
            SCOPED_TRACE(testing::Message() << e.name << " from " << drop << " m");
            // A world of its own with gravity, as the fixture's has none and the fall has to come
            // from the physics.
            b2World fall(b2Vec2(0, -10));
            b2Body* ground = chartest::makeStaticBox(fall, {12, 5}, 6, 0.5f); // top at 5.5 m
            eng::RefPtr<CMOXTile> tile = CMOXTile::create(nullptr, ground);
            eng::RefPtr<CMOXPlatform> platform = CMOXPlatform::create();
            ASSERT_TRUE(tile && platform);
            // Links the tile to a plain platform, so that the ground below is one the character
            // can land on. The RefPtr holders keep both alive during the fall.
            tile->setPlatform(platform.get());
            CMOXCharacter* c = e.make(&fall, &run);
            ASSERT_NE(c, nullptr);
            made.push_back(c);
            c->setAcceleroPower(42);
            b2Body* body = c->getElementBody();
            // The distance from the body's origin to its lowest point. Adding it below makes the
            // drop count from the feet: a drop of 2 puts the lowest point at 7.5 m, over a top at
            // 5.5 m.
            const float bottom = body->GetPosition().y - getAABBForBody(body).lowerBound.y;
            body->SetTransform({12, 5.5f + bottom + drop}, 0);
            eng::Sprite* sprite = c->getElementSprite();

            // These flags follow the fall: it began, the landing animation appeared, the falling
            // state ended, and the landing was replaced while still falling.
            bool fell = false, landingStarted = false, landed = false, cut = false;
            int landingFrames = 0;
            // At most 600 frames, which is 10 s of frame time and 25 s in the world, so a
            // character that does not land fails the test and does not hang it.
            for (int frame = 0; frame < 600 && !landed; ++frame) {
                // The world moves 2.5 times the frame time, about 0.042 s per step. The sprite is
                // then brought to the body and the state chosen, so the choice rests on the
                // position just reached.
                fall.Step(dt * 0.05f / 0.02f, 8, 1);
                c->setDeltaTime(dt);
                c->updatePositions();
                c->ApplyDirectionAndMotion(0);
                if (c->getState() == CMOXCharacter::Falling) {
                    fell = true;
                    eng::Action* shown = sprite->getActionByTag(eng::Action::InvalidTag);
                    eng::Animation* animation = animationOf(shown);
                    // Recognised by the character's landing frame count and by not looping, which
                    // keeps a running cycle from being taken for it.
                    const bool landing = animation && int(animation->getFrames().size()) == e.landing &&
                                         !dynamic_cast<eng::RepeatForever*>(shown);
                    // Once the landing has started, a falling frame that shows anything else sets
                    // this flag, and it stays set.
                    cut = cut || (landingStarted && !landing);
                    landingStarted = landingStarted || landing;
                    landingFrames += landing;
                } else if (fell) {
                    landed = true;
                }
            }
            EXPECT_TRUE(landed);
            EXPECT_TRUE(landingStarted);
            EXPECT_FALSE(cut) << "the landing gave way to another picture before touchdown";
            // A landing that shows up in just one frame before touchdown would hardly be seen.
            EXPECT_GE(landingFrames, 2);
        }
    }
}

TEST_F(States, PowerUpPicturesAndSpeedLines)
{
    // Loaded before the character is made again, since the one from SetUp was built without the
    // frames of the speed lines.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("user_interface/game_play/gameplaySprites.plist");
    c->release();
    // The list still holds the released pointer; left there, it would be released again in
    // TearDown.
    made.clear();
    // Made again so that the speed lines find their frames.
    c = static_cast<InWorld<CMOXMungoCharacter>*>(make(maker<CMOXMungoCharacter>()));
    ASSERT_NE(c, nullptr);
    sprite = c->getElementSprite();
    body = c->getElementBody();

    auto childCount = [this] { return sprite->getChildrenCount(); };
    drive(0, 0, 0);
    // Taken after a plain frame, so the later counts show just what the power-ups add.
    const std::size_t bare = childCount();

    // The state and the type are set together: the state says that a power-up is on, the type says
    // which picture and attachments it brings.
    c->state = CMOXCharacter::PoweredUp;
    c->setPowerOnType(PowerOnSuperman);
    drive(0, 0, -5);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("superman/normal/Mungo_superman.png")));
    EXPECT_EQ(childCount(), bare + 2); // the cape and the speed lines
    // The speed lines are known by their z order of -10, behind the character. The pointer stays
    // null if no child has it.
    eng::Node* lines = nullptr;
    for (eng::Node* child : sprite->getChildren())
        if (child->getZOrder() == -10)
            lines = child;
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->isVisible());

    // Jetpack: the flame on top, and the superman picture.
    c->setPowerOnType(PowerOnJetPack);
    drive(0, 0, -5);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("superman/normal/Mungo_superman.png")));
    EXPECT_EQ(c->getLastPowerOnType(), PowerOnJetPack);

    c->setPowerOnType(PowerOnPogoStick);
    drive(0, 0, -5);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("pogostick/normal/Mungo_pogostick.png")));
    c->setPowerOnType(PowerOnAnchor);
    drive(0, 0, -5);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("anchor/normal/Mungo_anchor.png")));

    // The power-up ends: cape and flame go, the speed lines hide.
    c->state = CMOXCharacter::Standing;
    c->setPowerOnType(PowerOnNone);
    // Stopping a booster clears both types, so a test that sets them by hand has to clear both as
    // well.
    c->setLastPowerOnType(PowerOnNone);
    drive(0, 0, 0);
    // The one child left over is the speed lines, which are kept and hidden, not removed.
    EXPECT_EQ(childCount(), bare + 1);
    EXPECT_FALSE(lines->isVisible());
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("standing/normal/Mungo_standing.png")));
}

TEST_F(States, ToyCarStandsInForEveryRunningActionAndComesBack)
{
    using C = CMOXCharacter;
    // Kept to show at the end that the original action object comes back, not a new one like it.
    eng::Action* plain = c->runningAction(C::SurfaceNormal, 3);
    c->SetToyCarAnimations();
    EXPECT_TRUE(c->getIsToyCarEnabled());
    eng::Action* car = c->runningAction(C::SurfaceMud, 1);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(animationOf(car)->getFrames().size(), 4u);
    // Three surfaces at four levels make twelve lookups, and each must give the one car action.
    for (int s : {C::SurfaceNormal, C::SurfaceIce, C::SurfaceMud})
        for (int level = 1; level <= 4; ++level)
            EXPECT_EQ(c->runningAction(s, level), car);
    drive(3, 0, 0);
    EXPECT_TRUE(runsOn(car, sprite));
    drive(0, 0, 0);
    // Standing in the car shows the first frame of its animation in place of the usual standing
    // picture.
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("toycar/normal/Mungo_toycar0001.png")));
    c->ResetToyCarAnimations();
    EXPECT_FALSE(c->getIsToyCarEnabled());
    EXPECT_EQ(c->runningAction(C::SurfaceNormal, 3), plain);
}

} // namespace
