/*
 * Builds the backdrop as parallax children whose place is an offset plus a ratio of the layer's
 * own position, so scrolling means changing that one position. At init the old sheet is dropped,
 * then a stage from a table or the Endless sky is built, which also settles the theme the later
 * code relies on. The picture sits in one list, wrapped on every move; the other pieces sit in a
 * second list that a scheduled per-frame pass recycles. Rolling pieces are in a third list as
 * well, so dropping one means taking it out of both lists and off the node.
 */
#include "game/level/CMOXBackgroundLayer.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXFrameProfile.h"

#include <algorithm>
#include <cmath>

namespace {

// What each Arcade stage is made of (EArcadeThemes order).
struct StageTheme {
    const char* sheet;
    const char* picture;
    const char* nearWall;  // the column at ratio 0.1
    const char* farWall;   // the column at ratio 0.2, or none
    const char* nearDeco;  // Layer2, 4, 6, 8 (ratio 0.1)
    const char* farDeco;   // Layer1, 3, 5, 7 (ratio 0.2)
    const char* leftTree;  // ratio 0.14, or none
    const char* rightTree; // ratio 0.17, mirrored
    bool shipWings;
    const char* rolling;
    float rollingC;   // how far each rolling piece is pulled up
    float rollingM;   // the share of the window's extra height below the visible area
    float firstRollY; // the first rolling piece's height, in window heights
    float pictureX;   // the picture's x scale when the view's two scales agree
    bool tallPicture; // the picture's y scale is the image y scale factor
    float pictureRatio;
};

// The stage number indexes this table directly, so the rows must keep the enum's order, and a new
// stage needs both a row here and a wider range in stageIndex. A null frame name is allowed:
// addPiece and addWallColumn skip it.
const StageTheme kStages[] = {
    {"backgrounds/pirate/pirateBackground.plist", "backgrounds/pirate/pirate_bg.jpg", "Wall-1.png", "Wall-3.png",
     "Wall-2.png", "Wall-4.png", "Tree-1.png", "Tree-1.png", true, "1Desert_bg.png", -17, 2.5f, 0.05f, 1.2f, false,
     0.001f},
    {"backgrounds/stone_age/stone_age.plist", "backgrounds/stone_age/stone_age_bg.jpg", "Wall-1.png", "Wall-3.png",
     "Wall-2.png", "Wall-4.png", "Tree-1.png", "Tree-2.png", false, "1Desert_bg.png", -17, 2.5f, 0.05f, 1.2f, false,
     0.001f},
    {"backgrounds/egyptian/EgyptianDesert.plist", "backgrounds/egyptian/Egyptian_Desert_bg.jpg", "Wall-1.png",
     "Wall-3.png", "Wall-2.png", "Wall-4.png", "Tree-1.png", "Tree-1.png", false, "Desert_bg.png", 20, 5, 0.05f, 1.2f,
     false, 0.001f},
    {"backgrounds/food_factory/food_factory.plist", "backgrounds/food_factory/food_factory_bg.jpg", "wall_1.png",
     nullptr, nullptr, nullptr, nullptr, nullptr, false, "wall_3.png", -17, 5, 0.5f, 1.4f, true, 0},
    {"backgrounds/futuristic_city/futuristic_city.plist", "backgrounds/futuristic_city/futuristic_city_bg.jpg",
     "wall_1.png", "wall_1.png", "wall_3.png", "wall_2.png", nullptr, nullptr, false, "building_bg.png", -17, 5, 0.05f,
     1.2f, false, 0.001f},
};

constexpr const char* kEndlessSheet = "backgrounds/normal/endless_background.plist";
constexpr const char* kEndlessPicture = "backgrounds/normal/endless_bg.jpg";
constexpr const char* kBannerPicture = "checkpoint/check_point.png";
// Not a valid index into kStages, so code that reads the table by theme has to test for it first.
constexpr int kEndlessTheme = -1;

// Stages outside the five known ones are built as the desert.
int stageIndex(int stage)
{
    // The range test relies on the five themes being consecutive values. It also keeps every table
    // access that goes through here in bounds.
    return stage >= ThemePirate && stage <= ThemeFuturisticCity ? stage : ThemeEgyptianDesert;
}

// Both bounds lose their fraction before the draw: 0.55 of a height of 1136 is 624.8 and becomes
// 624.
int randomIn(float low, float high)
{
    return getRandomNumber(static_cast<int>(low), static_cast<int>(high));
}

eng::Size winSize()
{
    return eng::Director::getInstance()->getWinSize();
}

eng::Size visibleSize()
{
    return eng::Director::getInstance()->getVisibleSize();
}

} // namespace

CMOXBackgroundLayer::~CMOXBackgroundLayer() = default;

// Until autorelease is called nobody else owns the layer, so a failed init has to delete it here.
// On success the caller must retain it or add it to a parent.
CMOXBackgroundLayer* CMOXBackgroundLayer::create(const std::string& name, eng::Vec2 point)
{
    auto* layer = new CMOXBackgroundLayer();
    if (!layer->initWithFile(name, point)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CMOXBackgroundLayer::initWithFile(const std::string& /*name*/, eng::Vec2 point)
{
    if (!eng::ParallaxNode::init())
        return false;
    // Set before any child is added, because each ratio is multiplied by it at the moment of
    // adding; changing it later would not affect pieces already placed.
    basePoint = point;
    const eng::Size win = winSize();
    const eng::Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    SpeedLevelLabelNode = eng::Node::create();
    CheckPointLabelNode = eng::Node::create();
    // With a base point of (0, 1) both label nodes move at 0.7 of the scroll, faster than the
    // pieces of the backdrop, whose ratios reach 0.22 at most.
    addChild(SpeedLevelLabelNode.get(), LabelNodeZOrder, eng::Vec2(0, 0.7f * basePoint.y), centre);
    addChild(CheckPointLabelNode.get(), LabelNodeZOrder, eng::Vec2(0, 0.7f * basePoint.y), centre);
    wrapAroundPieces.clear();
    recycledPieces.reserve(40);
    rollingPieces.reserve(4);
    // Must come before the build: the build loads the sheet again, and removing it afterwards
    // would take away the frames just loaded.
    removeTextures();
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    if (manager->getGameMode() == GameModeEndless)
        buildEndlessSky();
    else
        buildArcadeTheme(stageIndex(manager->getArcadeTheme()));
    // Only Arcade runs have checkpoints.
    if (theme != kEndlessTheme)
        prepareCheckPointBanner();
    // Runs whether motion is enabled or not, since the layer is also scrolled from outside through
    // moveBy.
    schedule(static_cast<eng::SEL_SCHEDULE>(&CMOXBackgroundLayer::RepositionBackground));
    return true;
}

void CMOXBackgroundLayer::removeTextures()
{
    // A stage's sheet is dropped before it is loaded again, so that its frames
    // replace those of another stage with the same names. The food factory
    // drops its own sheet too: it shares its frame names with the city's.
    const int stage = stageIndex(CMOXGameManager::sharedGameManager()->getArcadeTheme());
    // Goes by the Arcade stage even in Endless mode, where that stage's sheet is dropped and not
    // loaded again here.
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kStages[stage].sheet);
}

// --- Building ----------------------------------------------------------------

eng::Sprite* CMOXBackgroundLayer::addPiece(const char* frame, int z, float ratio, eng::Vec2 offset, bool mirrored)
{
    // Lets the builders pass the empty columns of the stage table straight through; callers must
    // expect null and keep it out of their lists.
    if (!frame)
        return nullptr;
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    if (!sprite)
        return nullptr;
    sprite->setFlipX(mirrored);
    // The horizontal ratio is 0, so moving the layer sideways leaves every piece at its x offset.
    addChild(sprite, z, eng::Vec2(0, ratio * basePoint.y), offset);
    return sprite;
}

eng::Sprite* CMOXBackgroundLayer::makeBackground(const std::string& picture, bool tall)
{
    eng::Sprite* sprite = eng::Sprite::create(picture);
    if (!sprite) {
        eng::log("background: no picture '%s'", picture.c_str());
        return nullptr;
    }
    auto* director = eng::Director::getInstance();
    const float sx = director->getViewScaleX();
    const float sy = director->getViewScaleY();
    // When the view is stretched unevenly, the picture is enlarged evenly by the larger scale over
    // the smaller: 1.5 and 1.2 give 1.25 on both axes. `tall` counts only when the two scales are
    // equal.
    if (sx > sy) {
        sprite->setScale(sx / sy);
    } else if (sx < sy) {
        sprite->setScale(sy / sx);
    } else if (tall) {
        sprite->setScaleX(1.4f);
        // Without a known density the factor is 0: the picture keeps its height
        // rather than vanishing.
        const float fy = CMOXGameUtils::getImageScaleFactorY();
        if (fy > 0)
            sprite->setScaleY(fy);
    } else {
        sprite->setScaleX(1.2f);
    }
    return sprite;
}

void CMOXBackgroundLayer::addWallColumn(const char* frame, float ratio, float leftFactor, float rightFactor)
{
    // The frame is looked up first for its size, which decides the spacing and the number of rows.
    eng::SpriteFrame* probe = frame ? eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frame) : nullptr;
    if (!probe)
        return;
    const eng::Size size = probe->getOriginalSize();
    // The height is the divisor for the row count below.
    if (size.height <= 0)
        return;
    const float width = winSize().width;
    const int n = static_cast<int>(winSize().height / size.height);
    // Gives n + 3 rows on each side. For a window 1280 high and a piece of 300, n is 4 and the
    // seven rows start at 0, 300 and so on up to 1800, which reaches past the top edge.
    for (int k = 0; k <= n + 2; ++k) {
        const float y = static_cast<float>(k) * size.height;
        // The factor places the centre in piece widths from the edge: at 0.4, a tenth of the piece
        // hangs outside the screen. Each piece enters the list right after it is added to the
        // node, which keeps the two orders equal for RepositionBackground.
        if (eng::Sprite* left = addPiece(frame, 1, ratio, eng::Vec2(leftFactor * size.width, y), false))
            recycledPieces.pushBack(left);
        if (eng::Sprite* right = addPiece(frame, 1, ratio, eng::Vec2(width - rightFactor * size.width, y), true))
            recycledPieces.pushBack(right);
    }
}

void CMOXBackgroundLayer::buildArcadeTheme(int stage)
{
    // Has to be set here, as layRollingPiece later reads the table row through it. The stage must
    // already have passed through stageIndex.
    theme = stage;
    const StageTheme& t = kStages[stage];
    const eng::Size win = winSize();
    const float W = win.width;
    const float H = win.height;
    if (!eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(t.sheet))
        eng::log("background: the stage's sheet '%s' is missing; its pieces are left out", t.sheet);

    // 1. The picture, covering the screen.
    if (eng::Sprite* picture = makeBackground(t.picture, t.tallPicture)) {
        Background = picture;
        addChild(picture, -1, eng::Vec2(0, t.pictureRatio * basePoint.y), eng::Vec2(W * 0.5f, H * 0.5f));
        // Not put into recycledPieces, so that only wrapAround ever shifts the picture.
        wrapAroundPieces.pushBack(picture);
    }

    // 2. The first rolling piece, at the bottom.
    const float extra = H / 2 - visibleSize().height / 2;
    // `extra` is half of what the window has beyond the visible height. With 1280 and 1136 it is
    // 72, so a first height of 0.05 gives 64 + 144 = 208. At ratio 0.001 the piece rises one point
    // for every 1000 points of scroll.
    if (eng::Sprite* roll = addPiece(t.rolling, 0, 0.001f, eng::Vec2(W * 0.5f, t.firstRollY * H + extra * 2), false)) {
        roll->setScaleX(1.2f);
        rollingPieces.pushBack(roll);
        recycledPieces.pushBack(roll);
        lastRollingPiece = roll;
        // The count starts at 1 because it is both the position and the mirroring of the next
        // piece. Without a first piece rollingPieces stays empty, and RepositionBackground then
        // lays none.
        rollingPiecesLaid = 1;
    }

    // 3. The near wall column.
    addWallColumn(t.nearWall, 0.1f, 0.4f, 0.4f);

    // Takes the layer number as the accessors count it, from 1. A missing sprite leaves its slot
    // empty and stays out of the recycled list.
    auto keep = [this](int layer, eng::Sprite* s) {
        if (!s)
            return;
        Layers[layer - 1] = s;
        recycledPieces.pushBack(s);
    };
    // A size of 0 stands for a missing frame, which edgePiece uses to skip the piece.
    auto sizeOf = [](const char* frame) {
        eng::SpriteFrame* f = frame ? eng::SpriteFrameCache::getInstance().findSpriteFrame(frame) : nullptr;
        return f ? f->getOriginalSize() : eng::Size(0, 0);
    };

    // This stage's row has no decorations, trees or far wall, so the build ends here and only
    // slots 2 and 4 are filled.
    if (stage == ThemeFoodFactory) {
        // Two sweet conveyors crossing the hall, one each way.
        if (eng::Sprite* upper = addPiece("wall_2.png", 1, 0.1f, eng::Vec2(W * 0.5f, 800), false)) {
            upper->setRotation(20);
            keep(2, upper);
        }
        if (eng::Sprite* lower = addPiece("wall_2.png", 1, 0.1f, eng::Vec2(W * 0.5f, 200), true)) {
            lower->setRotation(-20);
            keep(4, lower);
        }
        return;
    }

    // 4. Near decorations hugging the columns: upper ones somewhere in the
    // screen, lower ones a little below them.
    const eng::Size deco = sizeOf(t.nearDeco);
    // Each side's x is drawn once and shared by its upper and lower decoration; the far ones are
    // placed relative to it. A decoration 200 wide gets a value from 100 to 150, so it does not
    // cross the screen edge.
    const float nearLeftX = static_cast<float>(randomIn(std::max(60.f, deco.width * 0.5f), 150));
    const float nearRightX = W - static_cast<float>(randomIn(std::max(60.f, deco.width * 0.5f), 150));
    const float upperLeftY = static_cast<float>(randomIn(H * 0.55f, H * 0.95f));
    const float upperRightY = static_cast<float>(randomIn(H * 0.3f, H * 0.75f));
    // The gap starts at 0.9 of the decoration's height, so a piece 200 high is placed 180 to 250
    // below the upper one and overlaps it by 20 at most.
    const float lowerLeftY = upperLeftY - static_cast<float>(randomIn(deco.height * 0.9f, 250));
    const float lowerRightY = upperRightY - static_cast<float>(randomIn(deco.height * 0.9f, 350));
    keep(2, addPiece(t.nearDeco, 1, 0.1f, eng::Vec2(nearLeftX, upperLeftY), false));
    keep(4, addPiece(t.nearDeco, 1, 0.1f, eng::Vec2(nearRightX, upperRightY), true));
    keep(6, addPiece(t.nearDeco, 1, 0.1f, eng::Vec2(nearLeftX, lowerLeftY), false));
    keep(8, addPiece(t.nearDeco, 1, 0.1f, eng::Vec2(nearRightX, lowerRightY), true));

    // Trees (and the ship's wings) near the edges, at heights within the screen.
    auto edgePiece = [&](const char* frame, float ratio, bool right) {
        const eng::Size s = sizeOf(frame);
        if (s.height <= 0)
            return;
        // Up to 25 points of the piece may hang over the edge: a width of 100 puts its centre 25
        // to 50 points inside.
        const float inset = s.width * 0.5f - static_cast<float>(randomIn(0, 25));
        const float x = right ? W - inset : inset;
        const float y = static_cast<float>(randomIn(s.height * 0.5f, H - s.height * 0.5f));
        if (eng::Sprite* sprite = addPiece(frame, 1, ratio, eng::Vec2(x, y), right))
            recycledPieces.pushBack(sprite);
    };
    edgePiece(t.leftTree, 0.14f, false);
    edgePiece(t.rightTree, 0.17f, true);
    if (t.shipWings) {
        edgePiece("ship-wing.png", 0.22f, false);
        edgePiece("ship-wing.png", 0.2f, true);
    }

    // 5. The far wall column.
    if (t.farWall)
        addWallColumn(t.farWall, 0.2f, 0.3f, 0.5f);

    // 6. Far decorations beside the near ones, a little lower.
    keep(1, addPiece(t.farDeco, 1, 0.2f,
                     eng::Vec2(nearLeftX + static_cast<float>(randomIn(0, 100)),
                               upperLeftY - static_cast<float>(randomIn(0, 150))),
                     false));
    // The x shift is taken towards the middle of the screen, so it is subtracted on the right side
    // and added on the left.
    keep(3, addPiece(t.farDeco, 1, 0.2f,
                     eng::Vec2(nearRightX - static_cast<float>(randomIn(50, 100)),
                               upperRightY - static_cast<float>(randomIn(0, 150))),
                     true));
    keep(5, addPiece(t.farDeco, 1, 0.2f,
                     eng::Vec2(nearLeftX + static_cast<float>(randomIn(50, 100)),
                               lowerLeftY - static_cast<float>(randomIn(0, 150))),
                     false));
    keep(7, addPiece(t.farDeco, 1, 0.2f,
                     eng::Vec2(nearRightX - static_cast<float>(randomIn(0, 100)),
                               lowerRightY - static_cast<float>(randomIn(0, 150))),
                     true));
}

void CMOXBackgroundLayer::buildEndlessSky()
{
    theme = kEndlessTheme;
    const eng::Size win = winSize();
    if (!eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kEndlessSheet))
        eng::log("background: the sky's sheet '%s' is missing; its clouds are left out", kEndlessSheet);
    if (eng::Sprite* picture = makeBackground(kEndlessPicture, true)) {
        Background = picture;
        // A ratio of 0 keeps the sky picture in place however far the layer scrolls. The clouds
        // and balloons move past it.
        addChild(picture, -1, eng::Vec2(0, 0), eng::Vec2(win.width * 0.5f, win.height * 0.4f));
        wrapAroundPieces.pushBack(picture);
    }
    struct Decoration {
        const char* frame;
        bool mirrored;
        float ratio;
        int x0, x1, y0, y1;
    };
    static const Decoration kSky[] = {
        {"clouds_2.png", false, 0.16f, 200, 300, 200, 300},  {"clouds_2.png", true, 0.16f, 300, 600, 600, 1000},
        {"air_balloons.png", false, 0.2f, 0, 200, 400, 700}, {"clouds_1.png", false, 0.22f, 600, 800, 100, 200},
        {"clouds_1.png", true, 0.22f, 300, 600, 400, 900},   {"clouds_3.png", false, 0.1f, 600, 700, 500, 800},
        {"clouds_3.png", true, 0.1f, 300, 600, 700, 1000},   {"air_balloons.png", true, 0.2f, 500, 700, 200, 500},
    };
    int layer = 0;
    for (const Decoration& d : kSky) {
        const float x = static_cast<float>(getRandomNumber(d.x0, d.x1));
        const float y = static_cast<float>(getRandomNumber(d.y0, d.y1));
        if (eng::Sprite* s = addPiece(d.frame, 1, d.ratio, eng::Vec2(x, y), d.mirrored)) {
            Layers[layer] = s;
            recycledPieces.pushBack(s);
        }
        // Counts up even when a sprite is missing, so that a slot always matches its row in kSky.
        ++layer;
    }
}

// --- Scrolling ---------------------------------------------------------------

eng::Vec2 CMOXBackgroundLayer::worldPositionOf(const eng::Node* child) const
{
    eng::Vec2 ratio, offset;
    // A node that is not a direct parallax child has no ratio or offset; its plain position is
    // returned, in its own parent's space.
    if (!getRatio(child, ratio) || !getOffset(child, offset))
        return child->getPosition();
    // Drawn at offset + ratio x position in the parent's space.
    const eng::Vec2 pos = getPosition();
    // Worked out from the entry rather than read from the child, so it is right immediately after
    // setPosition. A layer at y 1000 with ratio 0.1 and offset 200 gives 300.
    const eng::Vec2 inParent(pos.x * ratio.x + offset.x, pos.y * ratio.y + offset.y);
    const eng::Node* parent = getParent();
    return parent ? parent->convertToWorldSpace(inParent) : inParent;
}

float CMOXBackgroundLayer::heightOf(const eng::Node* piece)
{
    // Rotation is ignored, so the tilted conveyors count with their upright height. The absolute
    // value keeps a negative scale from giving a negative height.
    return piece->getContentSize().height * std::fabs(piece->getScaleY());
}

void CMOXBackgroundLayer::shiftDown(eng::Node* piece, float by)
{
    // The shift goes into the offset because the child's position is derived from it.
    incrementOffset(eng::Vec2(0, -by), piece);
}

void CMOXBackgroundLayer::wrapAround()
{
    const float top = winSize().height * 1.5f;
    const float count = static_cast<float>(wrapAroundPieces.size());
    for (std::size_t i = 0; i < wrapAroundPieces.size(); ++i) {
        eng::Node* piece = wrapAroundPieces[i];
        // The centre must reach one and a half window heights. With a window of 1280 and a single
        // picture 1500 high, 1920 becomes 420. Each call shifts a piece once at most.
        if (worldPositionOf(piece).y >= top)
            shiftDown(piece, heightOf(piece) * count);
    }
}

void CMOXBackgroundLayer::moveBy(eng::Vec2 delta)
{
    setPosition(getPosition() + delta);
    // Checked at once, not left to the frame pass, which does not handle wrapAroundPieces.
    wrapAround();
}

void CMOXBackgroundLayer::update(float dt)
{
    setPosition(getPosition() + Velocity * dt);
    wrapAround();
    if (checkPointBanner) {
        // The banner's own y is relative to the label node, so the two heights are added before
        // half the banner is put on top.
        const float top = worldPositionOf(CheckPointLabelNode.get()).y + checkPointBanner->getPositionY() +
                          heightOf(checkPointBanner.get()) * 0.5f;
        if (top > visibleSize().height) {
            // The cleanup also ends the pulse. bannerSprite still holds the sprite, so
            // AddCheckPointLevelLabel finds it without a parent and adds it again.
            checkPointBanner->removeFromParentAndCleanup(true);
            checkPointBanner = nullptr;
        }
    }
}

void CMOXBackgroundLayer::setIsMotionEnabled(bool on)
{
    // Switches only the drift in update; the recycling pass is scheduled separately and goes on.
    IsMotionEnabled = on;
    if (on)
        scheduleUpdate();
    else
        unscheduleUpdate();
}

void CMOXBackgroundLayer::RepositionBackground(float /*dt*/)
{
    CMOXFrameProfile::Scope timed(CMOXFrameProfile::Background);
    const float H = winSize().height;
    const eng::Vec2 pos = getPosition();
    // The parent's transform is fetched once for the whole pass; worldY then does the same sum as
    // worldPositionOf without repeating that work for each piece.
    const eng::AffineTransform toWorld = getParent() ? getParent()->getNodeToWorldTransform() : eng::AffineTransform();
    auto worldY = [&](const Entry& e) {
        return toWorld.apply(eng::Vec2(pos.x * e.ratio.x + e.offset.x, pos.y * e.ratio.y + e.offset.y)).y;
    };
    // 1. Rolling pieces far above the screen go.
    for (std::size_t i = rollingPieces.size(); i-- > 0;) {
        // Walking backwards keeps the remaining indices valid when an element is erased.
        eng::Node* piece = rollingPieces[i];
        const Entry* e = find(piece);
        // Step 2 already drops rolling pieces at 0.55 of their height above the window, so this
        // step meets only those that passed both limits between two frames.
        if (!e || worldY(*e) <= H + 1.9f * heightOf(piece))
            continue;
        // Keeps the piece alive while both lists give up their references, as its pointer is still
        // needed for removeChild.
        eng::RefPtr<eng::Node> keep = piece;
        rollingPieces.erase(i);
        recycledPieces.eraseObject(piece);
        removeChild(piece, true);
    }
    // 2. Pieces that left the top come back below the screen; a rolling piece
    // that did so is dropped instead. The list holds its pieces in the order
    // they were added, as the node's entries do, so walking both backwards
    // finds each piece's entry where the last search stopped.
    std::size_t cursor = m_entries.size();
    for (std::size_t i = recycledPieces.size(); i-- > 0;) {
        eng::Node* piece = recycledPieces[i];
        Entry* e = nullptr;
        while (cursor > 0 && !e) {
            --cursor;
            if (m_entries[cursor].child == piece)
                e = &m_entries[cursor];
        }
        // Covers a piece that is out of order. The failed walk has brought the cursor to 0, so the
        // pieces still to come are found by a full search too: slower, with the same result.
        if (!e)
            e = find(piece);
        if (!e)
            continue;
        const float height = heightOf(piece);
        // At 0.55 of its height above the window the piece is fully out of view. With a window of
        // 1280 and a height of 200 the limit is 1390; the move of 1480 brings the centre to about
        // -90, its upper edge just at the bottom of the screen.
        if (worldY(*e) <= H + 0.55f * height)
            continue;
        if (rollingPieces.contains(piece)) {
            // Entries before the cursor stay where they are.
            eng::RefPtr<eng::Node> keep = piece;
            // `e` must not be used after this branch, since removeChild changes the entry list it
            // points into.
            recycledPieces.erase(i);
            rollingPieces.eraseObject(piece);
            removeChild(piece, true);
        } else {
            e->offset.y -= H + height;
        }
    }
    // 3. Once the last rolling piece has risen far enough, the next goes below it.
    if (!rollingPieces.empty() && lastRollingPiece) {
        const Entry* e = find(lastRollingPiece.get());
        // True once the last piece's lower edge has risen above the bottom of the screen: for a
        // height of 600, when its centre passes 300. One piece at most is laid per frame.
        if (e && worldY(*e) > 0.5f * heightOf(lastRollingPiece.get()))
            layRollingPiece();
    }
}

void CMOXBackgroundLayer::layRollingPiece()
{
    // The Endless theme is -1 and has no table row.
    if (theme == kEndlessTheme)
        return;
    const StageTheme& t = kStages[theme];
    const eng::Size win = winSize();
    const bool mirrored = rollingPiecesLaid % 2 == 1;
    // Made directly and not through addPiece, because its height is needed to work out the offset.
    // The same sprite then becomes the piece.
    eng::Sprite* probe = eng::Sprite::createWithSpriteFrameName(t.rolling);
    if (!probe)
        return;
    const float height = probe->getContentSize().height;
    const float extra = win.height / 2 - visibleSize().height / 2;
    // Every piece lies half a height below the one before. rollingC is subtracted, so -17 raises
    // the piece and 20 lowers it. With a height of 1000, one piece laid, rollingC -17, rollingM
    // 2.5 and `extra` 72, y is -500 + 17 + 180 = -303.
    const eng::Vec2 offset(win.width * 0.5f,
                           -(height / 2) * static_cast<float>(rollingPiecesLaid) - t.rollingC + extra * t.rollingM);
    probe->setScaleX(1.2f);
    probe->setFlipX(mirrored);
    addChild(probe, 0, eng::Vec2(0, 0.001f * basePoint.y), offset);
    // Counts pieces laid, not pieces present, and must not go down when one is dropped: the next
    // offset is derived from it.
    ++rollingPiecesLaid;
    lastRollingPiece = probe;
    rollingPieces.pushBack(probe);
    // Appended last, as the node's newest entry, which keeps the order the backward search in
    // RepositionBackground depends on.
    recycledPieces.pushBack(probe);
}

// --- The checkpoint banner -------------------------------------------------------

void CMOXBackgroundLayer::AddCheckPointLevelLabel()
{
    // Also the way out in Endless mode, where no banner is prepared.
    if (!bannerSprite || !CheckPointLabelNode) {
        eng::log("background: no checkpoint banner '%s'", kBannerPicture);
        return;
    }
    // Just below the screen's bottom edge, in the label node's space.
    updateChildPositions();
    // The label node moves with the scroll, so the same screen point is a different local one each
    // time. Its position has to be brought up to date first, or the conversion would use an
    // outdated one.
    bannerSprite->setPosition(CheckPointLabelNode->convertToNodeSpace(eng::Vec2(winSize().width * 0.5f, -110)));
    // Checkpoints lie far apart: the one banner has long left the screen when
    // the next is reached, so it is moved back below instead of made again.
    if (bannerSprite->getParent() != CheckPointLabelNode.get()) {
        // Done only when the banner has no place in the node yet; otherwise it would be added
        // twice and a second pulse started on it.
        CheckPointLabelNode->addChild(bannerSprite.get(), BannerZOrder);
        bannerSprite->runAction(bannerPulse.get());
    }
    checkPointBanner = bannerSprite;
}

void CMOXBackgroundLayer::prepareCheckPointBanner()
{
    eng::Sprite* banner = eng::Sprite::create(kBannerPicture);
    if (!banner)
        return;
    // The members keep the sprite and its action alive from init on, while neither has a parent or
    // a target yet.
    bannerSprite = banner;
    // One pulse takes 0.4 seconds, down to 0.95 of the size and up to 1.15, and repeats until the
    // sprite is cleaned up.
    bannerPulse = eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.2f, 0.95f), eng::ScaleTo::create(0.2f, 1.15f)));
}
