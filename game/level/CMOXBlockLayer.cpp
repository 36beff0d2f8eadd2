/*
 * Builds a level as a column of blocks growing downwards and keeps it populated while the layer
 * scrolls. Starting up reads the checkpoint's data and creates blocks until they reach one and a
 * half screens below the bottom edge; each update then drops blocks that left at the top and
 * creates new ones below. nextBlockTop links these steps: block creation moves it down, distances
 * in metres are computed from it, and moveBy stops the scroll at it. Checkpoint data gives a
 * weighted bag of block names, and random draws from the bag choose the files. Coins, meals and
 * bombs hosted here are checked per frame and destroyed once they leave the screen.
 */
#include "game/level/CMOXBlockLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXObstacle.h"
#include "game/elements/CMOXPlatform.h"
#include "game/elements/CMOXSlowDownBomb.h"
#include "game/elements/CMOXTile.h"
#include "game/items/CMOXCollectableItem.h"
#include "game/level/CMOXBlockLayerDelegate.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXFrameProfile.h"
#include "game/run/CMOXRunTally.h"
#include "game/ui/CMOXTutorialLayer.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// Where the level blocks live below the resource set.
// How many drawn files may fail to load before a block is given up.
constexpr int kMaxUnreadableDraws = 20;
// How often a file known to be unreadable is drawn again before the draw
// gives up (every name of the bag is unreadable).
constexpr int kMaxRedraws = 200;

// A draw picks one of the bag's first hundred names; copies beyond them are
// never drawn, so the bag holds no more.
constexpr std::size_t kBagDraws = 100;

// A count from a mode file ("Probability", "AvailableBlocks"): a whole number
// above 0, saturating at INT_MAX; none for anything else.
std::optional<int> positiveCount(const eng::Value& v)
{
    long long n = 0;
    if (v.getType() == eng::Value::Type::Integer) {
        n = v.asInt64();
    } else if (v.getType() == eng::Value::Type::Real) {
        const double d = v.asDouble();
        // The negated comparison turns down NaN as well as fractions, since NaN is not equal to
        // itself.
        if (!(d == std::floor(d)))
            return std::nullopt;
        n = v.asInt64();
    } else if (v.getType() == eng::Value::Type::String) {
        // The whole string has to be digits: "12" gives 12, while "12a", " 12", "+12" and an empty
        // string give none.
        const std::string& s = v.asString();
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (p != s.data() + s.size() || s.empty())
            return std::nullopt;
        // An overflowing number still has all its digits consumed, so it gets past the check
        // above. A positive one becomes the largest value and is cut to INT_MAX below; a negative
        // one is no count.
        if (ec == std::errc::result_out_of_range && s[0] != '-')
            n = LLONG_MAX;
        else if (ec != std::errc())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (n <= 0)
        return std::nullopt;
    return static_cast<int>(std::min<long long>(n, INT_MAX));
}

std::string describe(const eng::Value& v)
{
    if (v.isNull())
        return "nothing";
    std::string quoted = "\"";
    quoted += v.asString();
    quoted += '"';
    return quoted;
}

const eng::Value& field(const eng::ValueMap& map, const char* key)
{
    // A missing key yields this static null value, so a reference can be returned in either case.
    // A found value lives in the map, and the reference holds only as long as that map is
    // unchanged.
    static const eng::Value none;
    auto it = map.find(key);
    return it == map.end() ? none : it->second;
}

const eng::ValueVector& checkPointsOf(const eng::ValueMap& gameInfo)
{
    const eng::Value& v = field(gameInfo, "CheckPoints");
    return v.asValueVector();
}

const eng::ValueVector& blockCheckPointsOf(const eng::ValueMap& checkpoint)
{
    // Read every frame the run checks its checkpoints: the key is made once
    // (it is too long to be made without the heap).
    static const std::string key = "BlockCheckPoints";
    auto it = checkpoint.find(key);
    static const eng::Value none;
    // Both branches are const lvalues, so no Value is copied and the returned reference does not
    // point into a temporary.
    return (it == checkpoint.end() ? none : it->second).asValueVector();
}

} // namespace

CMOXBlockLayer* CMOXBlockLayer::create(CMOXBlockLayerDelegate* delegate)
{
    // With a null world the blocks keep the physics world they pick themselves.
    return create(delegate, nullptr);
}

CMOXBlockLayer* CMOXBlockLayer::create(CMOXBlockLayerDelegate* delegate, b2World* world)
{
    auto* layer = new CMOXBlockLayer();
    layer->physicsWorld = world;
    if (!layer->initWithDelegate(delegate)) {
        // The destructor runs on a half-initialised layer here, which is why it tests itemSpawner
        // and the handler before using them.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CMOXBlockLayer::~CMOXBlockLayer()
{
    // What the layer hosts takes its bodies out of the world with it, like
    // the blocks below: an element must not outlive its body's user data.
    auto drop = [](eng::RefVector<CMOXPhysicsElement>& list) {
        for (auto& e : list)
            e->destroyElement();
        list.clear();
    };
    drop(Bombs);
    drop(FallingCoins);
    drop(FoodItems);
    if (itemSpawner) {
        // The delegate is cleared before the elements go, so the spawner cannot call back into a
        // layer that is being destroyed.
        itemSpawner->setDelegate(nullptr);
        drop(itemSpawner->getRegularItems());
        drop(itemSpawner->getBoosters());
        drop(itemSpawner->getEnemiesAndObstacles());
        drop(itemSpawner->getFireBalls());
    }
    for (auto& block : Blocks)
        block->destroy();
    // The handler is shared and outlives this layer. Another layer may have made itself the
    // delegate by now, and its registration must stay.
    if (dailyChallengeHandler && dailyChallengeHandler->getDelegate() == this)
        dailyChallengeHandler->setDelegate(nullptr);
}

int CMOXBlockLayer::metreForWidth(float width)
{
    // Points per metre, cut to a whole number: a width of 320 gives (32 + 1) * 0.45 = 14.85, so
    // 14.
    return int((width / 10 + 1) * 0.45f);
}

float CMOXBlockLayer::screenHeight() const
{
    return eng::Director::getInstance()->getVisibleSize().height;
}

// The order of steps matters. The start checkpoint and nextBlockTop must be set before
// InitializeCurrentCheckPoint reads them, and the spawner must exist before createBlocks, which
// uses it without a test.
bool CMOXBlockLayer::initWithDelegate(CMOXBlockLayerDelegate* delegate)
{
    if (!eng::Layer::init())
        return false;
    Delegate = delegate;
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    gameInfo = manager->getGameInfo();
    gameMode = manager->getGameMode();
    startCheckPoint = manager->getCheckPointType();
    checkPoint = startCheckPoint;
    const int available = int(checkPointsOf(gameInfo).size());
    // Checkpoints count from 1, so checkpoint n is entry n - 1 of the list.
    if (startCheckPoint < 1 || startCheckPoint > available) {
        eng::log("CMOXBlockLayer: the mode file has %d checkpoints, checkpoint %d was asked for", available,
                 startCheckPoint);
        return false;
    }
    const eng::Size screen = eng::Director::getInstance()->getVisibleSize();
    // At least 1, because distances are divided by it.
    metre = std::max(1, metreForWidth(screen.width));

    // The daily challenge's meals come only in Endless mode.
    if (gameMode == GameModeEndless) {
        dailyChallengeHandler = CMOXDailyChallengeHandler::SharedHandler();
        dailyChallengeHandler->setDelegate(this);
        dailyChallengeHandler->Reset();
    }

    // The first block hangs from the middle of the screen. Later blocks have smaller y values, so
    // distance grows as y falls below startHeight.
    nextBlockTop = eng::Vec2(0, screen.height * 0.5f);
    startHeight = int(nextBlockTop.y);
    previousCheckpointEnd = GetLastBlockCheckPointOfPreviousLevelCheckPoint();
    endlessBase = float(previousCheckpointEnd);
    InitializeCurrentCheckPoint();
    // In metres, compared with DistanceCovered: the first bomb comes somewhere after 300 to 500 m.
    nextBombDistance = float(getRandomNumber(300, 500));

    // A new run's level: what the last one met is forgotten.
    CMOXRunTally::shared().reset();
    itemSpawner = CMOXItemSpawningHandler::create();
    if (!itemSpawner)
        return false;
    itemSpawner->setDelegate(this);
    addChild(itemSpawner.get());

    createBlocks();
    scheduleUpdate();
    return true;
}

// --- Checkpoints ---------------------------------------------------------------

int CMOXBlockLayer::lastBlockCheckPointOf(int checkpoint) const
{
    const eng::ValueVector& checkpoints = checkPointsOf(gameInfo);
    if (checkpoint < 1 || std::size_t(checkpoint) > checkpoints.size())
        return 0;
    const eng::ValueVector& values = blockCheckPointsOf(checkpoints[std::size_t(checkpoint - 1)].asValueMap());
    // The last block checkpoint marks where the whole checkpoint ends, in metres. A checkpoint
    // outside the list or without values ends at 0.
    return values.empty() ? 0 : values.back().asInt();
}

int CMOXBlockLayer::GetLastBlockCheckPointOfPreviousLevelCheckPoint() const
{
    return startCheckPoint <= 1 ? 0 : lastBlockCheckPointOf(startCheckPoint - 1);
}

int CMOXBlockLayer::blockCheckPointValue(int index) const
{
    const eng::ValueVector& values = blockCheckPointsOf(BlockInfoDictionary);
    if (index < 0 || std::size_t(index) >= values.size())
        return 0;
    const int value = values[std::size_t(index)].asInt();
    // When the last checkpoint repeats, its values are shifted to follow the distance already
    // built. With a checkpoint from 3000 to 4000 m and endlessBase 4000, the value 3200 becomes
    // 4000 + 200 = 4200; the pass after that starts from 5000.
    if (endlessRepeat)
        return int(endlessBase + float(value - checkpointStart));
    return value;
}

// Loads the data of the checkpoint the game manager currently names, so a caller that moves on
// must call setCheckPointType first. It also restarts the block checkpoints at 0 and refills the
// bag.
void CMOXBlockLayer::InitializeCurrentCheckPoint()
{
    DistanceCoveredForCheckPoint = 0;
    // The distance built so far becomes the zero point for DistanceCoveredForCheckPoint.
    DistanceCoveredForLastCheckPoint = DistanceCovered;
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    const eng::ValueVector& checkpoints = checkPointsOf(gameInfo);
    checkPointCount = int(checkpoints.size());
    checkPoint = manager->getCheckPointType();
    gameMode = manager->getGameMode();
    if (checkPoint >= 1 && checkPoint <= checkPointCount)
        BlockInfoDictionary = checkpoints[std::size_t(checkPoint - 1)].asValueMap();
    else
        BlockInfoDictionary.clear();
    blockDirectory = CMOXGameManager::getBlockDirectoryPath();

    blockCheckPointCount = int(blockCheckPointsOf(BlockInfoDictionary).size());
    // Must be known before blockCheckPointValue is called below, which subtracts it in a repeated
    // checkpoint.
    checkpointStart = checkPoint <= 1 ? 0 : lastBlockCheckPointOf(checkPoint - 1);
    blockCheckPointIndex = 0;
    currentBlockCheckPoint = blockCheckPointValue(0);
    lasagnasOfCheckpoint = field(BlockInfoDictionary, "Lasagnas").asInt();
    // In metres; GetNumbrOfCoinsTobeSpawn spreads the checkpoint's lasagnas over this length.
    checkpointLength = lastBlockCheckPointOf(checkPoint) - checkpointStart;
    generatePlotAndAvailabilityArrayForBlockCheckPointIndex(0);
    if (Delegate)
        Delegate->BlockLayerStartedNewCheckpoint(checkPoint, convertToWorldSpace(nextBlockTop));
}

// Turns the weights into copies of a name, so a uniform draw from the bag is a weighted one:
// weights 3 and 1 give a bag of four names and chances of 75% and 25%. The index selects the entry
// of "Occurance" that holds the weight for this stretch.
void CMOXBlockLayer::generatePlotAndAvailabilityArrayForBlockCheckPointIndex(int index)
{
    blockBag.clear();
    availability.clear();
    for (const eng::Value& entry : field(BlockInfoDictionary, "Blocks").asValueVector()) {
        const eng::ValueMap& block = entry.asValueMap();
        const std::string name = field(block, "BlockName").asString();
        if (name.empty())
            continue;
        // A block without a usable variant count has its first variant only.
        const eng::Value& variants = field(block, "AvailableBlocks");
        const std::optional<int> available = positiveCount(variants);
        if (!available)
            eng::log("CMOXBlockLayer: block \"%s\" has %s as \"AvailableBlocks\"; its variant 1 is used", name.c_str(),
                     describe(variants).c_str());
        // Set before the weight is looked at, so each name in the bag has a variant count of at
        // least 1 for the draw. If a name is listed twice, the later count wins while the copies
        // of both entries add up.
        availability[name] = available.value_or(1);
        const eng::ValueVector& occurance = field(block, "Occurance").asValueVector();
        if (index < 0 || std::size_t(index) >= occurance.size())
            continue;
        // A block without a usable weight is not drawn at this block checkpoint.
        const eng::Value& weight = field(occurance[std::size_t(index)].asValueMap(), "Probability");
        const std::optional<int> copies = positiveCount(weight);
        if (!copies) {
            eng::log("CMOXBlockLayer: block \"%s\" has %s as \"Probability\" at block checkpoint %d; it is not "
                     "drawn there",
                     name.c_str(), describe(weight).c_str(), index);
            continue;
        }
        // The cap works in list order: weights of 60 and 70 leave 60 copies of the first name and
        // 40 of the second, and later blocks get none.
        for (int i = 0; i < *copies && blockBag.size() < kBagDraws; ++i)
            blockBag.push_back(name);
    }
}

// --- Creating blocks -------------------------------------------------------------

std::string CMOXBlockLayer::getRandomBlockName()
{
    // Draws up to six times to avoid the files of the two newest blocks, which sit at the front of
    // Blocks. The sixth draw is accepted even if it repeats one, so a bag with a single file still
    // works. An empty result means that nothing can be drawn.
    if (blockBag.empty())
        return {};
    // The bag is meant to hold at least 100 names; a shorter one is drawn
    // from whole instead of being read past its end.
    const int last = std::min(int(kBagDraws) - 1, int(blockBag.size()) - 1);
    int redraws = 0;
    for (int attempt = 0; attempt < 6;) {
        const std::string& name = blockBag[std::size_t(getRandomNumber(0, last))];
        const int variant = getRandomNumber(1, availability[name]);
        // Variants count from 1: name "A" with variant 2 gives "A_2.tmx" in the block directory.
        std::string file = blockDirectory + name + "_" + std::to_string(variant) + ".tmx";
        // A file that failed to load is drawn again without using up a try.
        if (unreadableFiles.count(file)) {
            if (++redraws > kMaxRedraws)
                return {};
            continue;
        }
        const bool recent = (Blocks.size() > 0 && Blocks[0]->getBlockIdentifier() == file) ||
                            (Blocks.size() > 1 && Blocks[1]->getBlockIdentifier() == file);
        if (!recent || attempt == 5)
            return file;
        ++attempt;
    }
    return {};
}

// Draws files until one loads. A file that fails is remembered in unreadableFiles, so
// getRandomBlockName passes over it for the rest of this layer's life. When it gives up, the level
// is marked as failed and null is returned.
CMOXBlock* CMOXBlockLayer::createRandomBlock()
{
    for (int draw = 0; draw < kMaxUnreadableDraws; ++draw) {
        const std::string file = getRandomBlockName();
        if (file.empty())
            break;
        if (CMOXBlock* block = CMOXBlock::create(file)) {
            // The identifier is the full file name, because getRandomBlockName compares it with
            // the files it draws.
            block->setBlockIdentifier(file);
            return block;
        }
        eng::log("CMOXBlockLayer: skipping level block '%s'; another one is drawn", file.c_str());
        unreadableFiles.insert(file);
        lastUnreadableFile = file;
    }
    // An empty bag is blamed on the mode file; otherwise the last file that failed to load is
    // named, if there was one.
    if (blockBag.empty())
        failLevel(CMOXGameManager::GetGameModeFileName(gameMode), "stretch " + std::to_string(blockCheckPointIndex) +
                                                                      " of checkpoint " + std::to_string(checkPoint) +
                                                                      " names no blocks");
    else
        failLevel(lastUnreadableFile.empty() ? CMOXGameManager::GetGameModeFileName(gameMode) : lastUnreadableFile,
                  "no readable level block was drawn for checkpoint " + std::to_string(checkPoint));
    return nullptr;
}

void CMOXBlockLayer::failLevel(const std::string& file, const std::string& why)
{
    // Block creation stops on each call, but the file and log line of the first failure are kept.
    creatingStopped = true;
    if (levelFailed)
        return;
    levelFailed = true;
    failedFile = file;
    eng::log("CMOXBlockLayer: the level stops at %.0f m: '%s': %s", double(GetDistanceCoveredInGame()), file.c_str(),
             why.c_str());
}

// Creates blocks until the lower end of the stack is one and a half screens below the bottom edge,
// or creation stops. Before each block it checks whether the next block checkpoint has been
// reached, so a new bag takes effect at a block boundary.
void CMOXBlockLayer::createBlocks()
{
    if (!creatingStopped && blockCheckPointCount == 0) {
        failLevel(CMOXGameManager::GetGameModeFileName(gameMode),
                  "checkpoint " + std::to_string(checkPoint) + " has no block checkpoints");
        return;
    }
    const float limit = -1.5f * screenHeight();
    while (!creatingStopped && blockCheckPointIndex < blockCheckPointCount &&
           convertToWorldSpace(nextBlockTop).y > limit) {
        // Metres from the start of the run to the top of the next block. With startHeight 240,
        // nextBlockTop.y -1160 and 14 points per metre this is 1400 / 14 = 100; a run started at a
        // checkpoint adds the end of the one before it.
        const float d = (float(startHeight) - nextBlockTop.y) / float(metre);
        // One step per block: a block that spans several block checkpoints is followed by catching
        // up one stretch at a time.
        if (d + float(previousCheckpointEnd) >= float(currentBlockCheckPoint)) {
            ++blockCheckPointIndex;
            if (blockCheckPointIndex >= blockCheckPointCount) {
                // Past the end of a checkpoint there are three ways on: the next checkpoint, the
                // end of the level in Arcade mode, or the last checkpoint once more.
                if (checkPoint < checkPointCount) {
                    ++checkPoint;
                } else if (gameMode == GameModeArcade) {
                    creatingStopped = true;
                    break;
                } else {
                    endlessRepeat = true;
                }
                // InitializeCurrentCheckPoint overwrites currentBlockCheckPoint and computes the
                // new one from endlessBase, so the old end has to be saved first. It also reads
                // the checkpoint back from the manager, hence the call to setCheckPointType before
                // it.
                endlessBase = float(currentBlockCheckPoint);
                CMOXGameManager::sharedGameManager()->setCheckPointType(checkPoint);
                InitializeCurrentCheckPoint();
                if (blockCheckPointCount == 0) {
                    failLevel(CMOXGameManager::GetGameModeFileName(gameMode),
                              "checkpoint " + std::to_string(checkPoint) + " has no block checkpoints");
                    break;
                }
            }
            currentBlockCheckPoint = blockCheckPointValue(blockCheckPointIndex);
            generatePlotAndAvailabilityArrayForBlockCheckPointIndex(blockCheckPointIndex);
        }

        CMOXBlock* block = createRandomBlock();
        if (!block)
            break;
        if (physicsWorld)
            block->setPhysicsWorld(physicsWorld);
        // A block's position is its lower edge, so its height is taken off to make its top meet
        // the block above. World and position are both set before addPhysicsToBlock creates the
        // bodies.
        block->setPosition(0, nextBlockTop.y - block->getContentSize().height);
        addChild(block, BlockZOrder);
        block->addPhysicsToBlock();
        // Newest first, as getRandomBlockName expects when it looks at the first two entries.
        Blocks.insert(0, block);
        ++blocksCreated;
        // While the platforms are moved away, a new block joins that state at once, without
        // animation.
        if (platformsOffScreen)
            block->MoveAllPlatformsOffTheScreen(false);

        // The lower edge of this block is the top of the next one, which also brings the loop
        // closer to its limit.
        nextBlockTop = block->getPosition();
        // This is the distance built, not the distance the character has travelled; it runs ahead
        // by the blocks still below.
        DistanceCovered = (float(startHeight) - nextBlockTop.y) / float(metre);
        DistanceCoveredForCheckPoint = DistanceCovered - DistanceCoveredForLastCheckPoint;

        CMOXFrameProfile::Scope timed(CMOXFrameProfile::Spawning);
        if (CMOXDailyChallengeHandler* daily = getDailyChallengeHandler())
            daily->SpawnFoodItemsForBlock(block);
        itemSpawner->SpawnItemForBlock(block);

        placeBombsForBlock(block);
    }
}

// At most one bomb per new block, once the distance built passes nextBombDistance. The count
// advances even when SpawnBombForBlock finds no spot or is held back by a booster.
void CMOXBlockLayer::placeBombsForBlock(CMOXBlock* block)
{
    if (!block->getCanSpawnBombInBlock() || !(DistanceCovered > nextBombDistance))
        return;
    ++bombCount;
    SpawnBombForBlock(block);
    if (bombCount % 3 != 0 || bombCount < 6) {
        nextBombDistance += 300;
        return;
    }
    // From the sixth bomb on, every third one is followed by a short burst.
    const int before = bombCount;
    // The count is taken back during a burst, so the next bomb brings it to the same multiple of
    // three and enters this branch again. It is put right when the burst ends.
    --bombCount;
    // The number of extra bombs, each 40 to 80 m after the last. Bomb 6 gives (6 - 1) / 3 = 1,
    // bomb 9 gives 2 and bomb 12 gives 3; beyond that the value wraps, so bomb 15 gives 4 % 3 = 1,
    // bomb 18 gives 2, and bomb 21 gives 0, raised to 1.
    int burst = (before - 1) / 3;
    if (burst > 3) {
        burst %= 3;
        if (burst == 0)
            burst = 1;
    }
    if (burstCount < burst) {
        ++burstCount;
        nextBombDistance += float(getRandomNumber(40, 80));
    } else {
        burstCount = 0;
        bombCount = before;
        nextBombDistance += 300;
    }
}

void CMOXBlockLayer::SpawnBombForBlock(CMOXBlock* block)
{
    // No bombs appear while one of these three boosters is active.
    const int booster = GetItemAquiredByCharacter();
    if (booster == ItemSuperman || booster == ItemExtremePogoStick || booster == ItemAnchor)
        return;
    auto& platforms = block->getPlatforms();
    if (platforms.empty())
        return;
    CMOXPlatform* platform = platforms[std::size_t(getRandomNumber(0, int(platforms.size()) - 1))];
    const auto& tiles = platform->getTileElements();
    if (tiles.empty())
        return;
    // The platform's second tile when it has one, otherwise its single tile.
    CMOXTile* tile = tiles.size() > 1 ? tiles[1] : tiles[0];
    if (!tile->getElementBody())
        return;
    const b2Vec2 at = tile->getElementBody()->GetPosition();
    // Body positions times PTM are points in this layer's space, so the bomb can be placed from
    // the tile's body without any conversion, however far the layer has scrolled.
    CMOXSlowDownBomb* bomb = CMOXSlowDownBomb::create(eng::Vec2(at.x * PTM + 38, at.y * PTM + 77 + 40));
    if (!bomb)
        return;
    Bombs.pushBack(bomb);
    if (eng::Sprite* sprite = bomb->getElementSprite())
        addChild(sprite, BombZOrder);
}

// --- Every frame -------------------------------------------------------------------

void CMOXBlockLayer::update(float)
{
    updateBlocks();
    UpdateItems();
    UpdateBombs();
    TrackCharacterAndFoodItem();
}

void CMOXBlockLayer::updateBlocks()
{
    const float top = screenHeight();
    // Walks backwards so that erasing an entry does not shift the ones still to be visited.
    for (std::size_t i = Blocks.size(); i-- > 0;) {
        CMOXBlock* block = Blocks[i];
        // The position is the block's lower edge, so the block goes only when all of it is above
        // the screen.
        if (convertToWorldSpace(block->getPosition()).y <= top)
            continue;
        // Keeps the block alive until both the scene and the list have let go of it.
        eng::RefPtr<CMOXBlock> keep = block;
        block->destroy();
        removeChild(block, true);
        Blocks.erase(i);
        ++blocksRecycled;
    }
    // The same limit as in createBlocks. Once creatingStopped is set the call has no effect, so it
    // may be repeated each frame.
    if (convertToWorldSpace(nextBlockTop).y > -1.5f * top)
        createBlocks();
}

// Falling coins leave through the bottom of the screen, unlike bombs and meals, which scroll out
// at the top. A coin is dropped when its upper edge is below the screen; one without a body is
// passed over.
void CMOXBlockLayer::UpdateItems()
{
    for (std::size_t i = FallingCoins.size(); i-- > 0;) {
        CMOXPhysicsElement* coin = FallingCoins[i];
        b2Body* body = coin->getElementBody();
        eng::Sprite* sprite = coin->getElementSprite();
        if (!body)
            continue;
        const eng::Vec2 p = convertToWorldSpace(eng::Vec2(body->GetPosition().x * PTM, body->GetPosition().y * PTM));
        const float half = sprite ? sprite->getContentSize().height / 2 : 0;
        if (p.y >= -half)
            continue;
        eng::RefPtr<CMOXPhysicsElement> keep = coin;
        coin->destroyElement();
        FallingCoins.erase(i);
    }
}

// Drops bombs whose lower edge is above the screen. Their sprites are children of this layer, so
// its own conversion gives their place on screen.
void CMOXBlockLayer::UpdateBombs()
{
    const float top = screenHeight();
    for (std::size_t i = Bombs.size(); i-- > 0;) {
        CMOXPhysicsElement* bomb = Bombs[i];
        eng::Sprite* sprite = bomb->getElementSprite();
        if (!sprite)
            continue;
        const eng::Vec2 p = convertToWorldSpace(sprite->getPosition());
        if (p.y <= top + sprite->getContentSize().height / 2)
            continue;
        eng::RefPtr<CMOXPhysicsElement> keep = bomb;
        bomb->destroyElement();
        Bombs.erase(i);
    }
}

void CMOXBlockLayer::TrackCharacterAndFoodItem()
{
    if (FoodItems.empty())
        return;
    // The first meal that went by more than 100 points above the character
    // is missed (one a frame); meals that scrolled away above the screen are
    // dropped.
    if (CMOXDailyChallengeHandler* daily = Delegate ? getDailyChallengeHandler() : nullptr) {
        const eng::Vec2 character = Delegate->BlockLayerGetCharacterPosition();
        for (CMOXPhysicsElement* e : FoodItems) {
            auto* meal = static_cast<CMOXFoodItem*>(e);
            // The flag set below keeps a missed meal from being reported again in later frames.
            // The height difference is in this layer's points, so the delegate has to give the
            // character's position in the same space.
            if (meal->getIsMissedByCharacter() || meal->getIsCollected() || !meal->getElementBody() ||
                !(meal->getElementBody()->GetPosition().y * PTM - character.y > 100))
                continue;
            meal->setIsMissedByCharacter(true);
            daily->ItemNotCollected(meal->getFooItemType());
            break;
        }
    }
    const float top = screenHeight();
    for (std::size_t i = FoodItems.size(); i-- > 0;) {
        CMOXPhysicsElement* meal = FoodItems[i];
        eng::Sprite* sprite = meal->getElementSprite();
        if (!sprite)
            continue;
        const eng::Vec2 p = convertToWorldSpace(sprite->getPosition());
        if (p.y <= top + sprite->getContentSize().height / 2)
            continue;
        eng::RefPtr<CMOXPhysicsElement> keep = meal;
        meal->destroyElement();
        FoodItems.erase(i);
    }
}

// --- Scrolling -------------------------------------------------------------------

void CMOXBlockLayer::moveBy(eng::Vec2 delta)
{
    const eng::Vec2 top = convertToWorldSpace(nextBlockTop);
    bool pinned = false;
    // The lower end of the last block may rise to the bottom edge of the screen and no further.
    // With that end at -30 and a step of 50, the step is cut to 30. The delegate is told on each
    // call that is cut, not just the first, and also when the level ended through failLevel.
    if (top.y + delta.y > 0) {
        delta.y = -top.y;
        pinned = true;
    }
    setPosition(getPosition() + delta);
    if (pinned && Delegate)
        Delegate->BlockLayerDidReachEndOfCheckPoint();
}

// --- Pogo stick, elements and forwarding ---------------------------------------------

void CMOXBlockLayer::MoveAllBlocksOffTheScreen()
{
    if (platformsOffScreen)
        return;
    // createBlocks reads this flag, so blocks made while it is set also start with their platforms
    // away.
    platformsOffScreen = true;
    itemSpawner->setCanMoveBlocksOffTheScreen(true);
    for (auto& block : Blocks)
        block->MoveAllPlatformsOffTheScreen(true);
    for (CMOXPhysicsElement* e : itemSpawner->getEnemiesAndObstacles())
        if (e->IsObstacle())
            static_cast<CMOXObstacle*>(e)->MoveObstacleOffScreen(true);
    for (CMOXPhysicsElement* bomb : Bombs)
        static_cast<CMOXSlowDownBomb*>(bomb)->EnableBomb();
}

void CMOXBlockLayer::MoveAllBlocksOffInsideScreen()
{
    platformsOffScreen = false;
    itemSpawner->setCanMoveBlocksOffTheScreen(false);
    for (auto& block : Blocks)
        block->MoveAllPlatformsIndideScreen(true);
    // The bombs rolled away for good.
    for (CMOXPhysicsElement* e : itemSpawner->getEnemiesAndObstacles())
        if (e->IsObstacle())
            static_cast<CMOXObstacle*>(e)->MoveObstacleInsideScreen(true);
}

void CMOXBlockLayer::MoveAllBombsOffScreen()
{
    for (CMOXPhysicsElement* e : Bombs) {
        auto* bomb = static_cast<CMOXSlowDownBomb*>(e);
        // The bombs stay in the list here; UpdateBombs drops them after they scroll out.
        bomb->DisableBomb();
        bomb->FadeOutBomb();
    }
}

// Drops 18 items from above the screen: coins in Arcade mode, lasagnas otherwise. UpdateItems
// removes those that fall past the bottom.
void CMOXBlockLayer::ShowFallingCoins(eng::Node*)
{
    const eng::Size screen = eng::Director::getInstance()->getVisibleSize();
    const bool arcade = gameMode == GameModeArcade;
    for (int i = 0; i < 18; ++i) {
        // Two rounds of nine columns at tenths of the width: 32 to 288 on a 320 wide screen. Item
        // i starts 200 * i to 200 * i + 600 points above the top, so the items arrive spread out
        // and in a partly mixed order.
        const eng::Vec2 world((float(i % 9) + 1) * screen.width / 10,
                              screen.height + float(getRandomNumber(200 * i, 200 * i + 600)));
        // The layer has usually scrolled by now, so the screen position must be converted into its
        // space before the item is created there.
        const eng::Vec2 p = convertToNodeSpace(world);
        CMOXCollectableItem* item = nullptr;
        if (arcade) {
            CMOXCoin* coin = CMOXCoin::create(p);
            if (coin)
                coin->setIsFallingCoin(true);
            item = coin;
        } else {
            CMOXLasagna* lasagna = CMOXLasagna::create(p);
            if (lasagna)
                lasagna->setIsFallingLasagna(true);
            item = lasagna;
        }
        if (!item)
            continue;
        if (b2Body* body = item->getElementBody()) {
            // A dynamic body is needed for gravity to move the item; a quarter of its gravity
            // scale slows the fall. The mask names just the character, so platforms do not stop
            // it.
            body->SetType(b2_dynamicBody);
            body->SetGravityScale(body->GetGravityScale() / 4);
            assignCategoryAndMaskToBody(body, CollisionCategory::Collectable, CollisionCategory::Character);
        }
        if (arcade)
            static_cast<CMOXCoin*>(item)->ShowFallingAnimation();
        if (eng::Sprite* sprite = item->getElementSprite())
            addChild(sprite, ItemZOrder);
        FallingCoins.pushBack(item);
    }
}

void CMOXBlockLayer::ShowTutorialForItems()
{
    if (itemSpawner)
        itemSpawner->ShowTutorialForItems();
    // Scheduled under a key, with which CheckBombTutorial ends its own calls after a hint was
    // shown.
    schedule([this](float) { CheckBombTutorial(); }, kBombTutorialKey);
    // Cleared as soon as the search for hints starts, whether or not one is shown later.
    eng::UserDefault::getInstance().setBoolForKey(ProfileKeys::KeyCanShowItemTutorial, false);
}

void CMOXBlockLayer::CheckBombTutorial()
{
    // The bomb on screen nearest to where the eye rests, as for the spawner's hints.
    const eng::Size screen = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 aim(screen.width / 2, 0.3f * screen.height);
    eng::Sprite* best = nullptr;
    eng::Vec2 bestAt;
    for (CMOXPhysicsElement* bomb : Bombs) {
        eng::Sprite* sprite = bomb->getElementSprite();
        if (!sprite || !sprite->getParent() || !sprite->isVisible())
            continue;
        const eng::Vec2 at = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
        // Bombs in the lowest quarter of the screen are left for a later call, when they have
        // scrolled further up.
        if (at.y <= screen.height / 4)
            continue;
        if (!best || at.distance(aim) < bestAt.distance(aim)) {
            best = sprite;
            bestAt = at;
        }
    }
    if (!best)
        return;
    // Without an overlay for this run no hint will come: stop looking.
    CMOXTutorialLayer* overlay = CMOXGameManager::sharedGameManager()->getTutorialLayer();
    // If the overlay does not show the hint, the check stays scheduled and tries again.
    if (!overlay || overlay->ShowInstructionForObstacles(bestAt, best))
        unschedule(kBombTutorialKey);
}

// Takes an element out of the lists that may hold it without destroying it. The extra reference
// keeps it valid through all the steps, since one of the lists may hold the last one.
void CMOXBlockLayer::RemoveElement(CMOXPhysicsElement* element)
{
    if (!element)
        return;
    eng::RefPtr<CMOXPhysicsElement> keep = element;
    if (element->IsPlatform())
        for (auto& block : Blocks)
            block->getPlatforms().eraseObject(static_cast<CMOXPlatform*>(element));
    FallingCoins.eraseObject(element);
    if (itemSpawner)
        itemSpawner->ElementDestroyed(element);
    FoodItems.eraseObject(element);
    Bombs.eraseObject(element);
}

void CMOXBlockLayer::SetSpeedLevel(int level)
{
    speedLevel = level;
    speedCounter = 0;
}

// Unlike AddItem and AddObstacle, this also keeps the item in FoodItems, where
// TrackCharacterAndFoodItem watches it and the destructor finds it.
void CMOXBlockLayer::AddFoodItem(CMOXFoodItem* item)
{
    if (!item)
        return;
    if (eng::Sprite* sprite = item->getElementSprite())
        addChild(sprite, ItemZOrder);
    FoodItems.pushBack(item);
}

// Just the sprite is added here; the item's lifetime remains with whoever holds the item, such as
// the spawner's lists.
void CMOXBlockLayer::AddItem(CMOXPhysicsElement* item)
{
    if (item && item->getElementSprite())
        addChild(item->getElementSprite(), ItemZOrder);
}

void CMOXBlockLayer::AddObstacle(CMOXPhysicsElement* obstacle)
{
    if (obstacle && obstacle->getElementSprite())
        addChild(obstacle->getElementSprite(), ItemZOrder);
}

void CMOXBlockLayer::CollectedFoodItem(CMOXPhysicsElement* item)
{
    CMOXDailyChallengeHandler* daily = getDailyChallengeHandler();
    if (item && item->IsFoodItem() && daily)
        daily->ItemCollected(static_cast<CMOXFoodItem*>(item)->getFooItemType());
}

void CMOXBlockLayer::DailyChallengeCompletedWonCoin(int coins)
{
    if (Delegate)
        Delegate->CharacterDidCompleteDailyChallengeWonCoins(coins);
}

void CMOXBlockLayer::DailyChallengeCompleterWonMystryBox(EMystryGiftType gift)
{
    if (Delegate)
        Delegate->CharacterDidCompleteDailyChallengeWonMystryBox(gift);
}

int CMOXBlockLayer::GetItemAquiredByCharacter()
{
    // Without a delegate no booster counts as active, so bombs can still appear.
    return Delegate ? Delegate->BlockLayerGetItemAquiredByCharacter() : ItemNone;
}

// The block's share of the checkpoint's lasagnas by height. The six-tile unit cancels out, leaving
// lasagnas * height / length: a block of 42 rows of 32 points at 14 points per metre is 96 m high,
// and with 53 lasagnas over 480 m it gets 10.6, cut to 10. A share below 1 gives 0.
int CMOXBlockLayer::GetNumbrOfCoinsTobeSpawn(CMOXBlock* block)
{
    if (!block || checkpointLength <= 0)
        return 0;
    const float tileHeight = block->getTileSize().height;
    const float six = tileHeight * 6 / float(metre);
    const float height = tileHeight * block->getMapSize().height / float(metre);
    // Guards the divisions by six below against a tile height of 0.
    if (six <= 0)
        return 0;
    return int(float(lasagnasOfCheckpoint) / (float(checkpointLength) / six) * (height / six));
}
