/*
 * Fills the blocks of a run with obstacles, boosters and coins, drops fireballs, and removes what
 * has left the screen. init reads two weighted tables; SpawnItemForBlock then draws from them as
 * the distance passes stored thresholds, hands each new element to Delegate and lists it here.
 * UpdateItems runs every frame: it advances pick-up fades, drops elements that scrolled away and
 * sets the next booster's distance, while ElementDestroyed unlists elements that end in another
 * way. Fireballs follow their own timer, one at a time. The hint checks search the same lists.
 */
#include "game/items/CMOXItemSpawningHandler.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXBox.h"
#include "game/elements/CMOXFireball.h"
#include "game/elements/CMOXStaticEnemy.h"
#include "game/elements/CMOXTrap.h"
#include "game/items/CMOXCollectableItem.h"
#include "game/items/CMOXItemBooster.h"
#include "game/level/CMOXBlock.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXFrameProfile.h"
#include "game/run/CMOXScores.h"
#include "game/ui/CMOXTutorialLayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <set>

namespace {

constexpr const char* kBoosterFile = "ItemSpawningInfo.plist";
constexpr const char* kObstacleFile = "ObstacleSpawnInfo.plist";

eng::Size screenSize()
{
    return eng::Director::getInstance()->getVisibleSize();
}

// Logs a line the first time it comes up: a bad table is read again for
// every run, and a block's bad place is offered again each time it is drawn.
__attribute__((format(printf, 1, 2))) void logOnce(const char* fmt, ...)
{
    // The set is static, so a line stays known across handlers and runs. It stops growing at 256
    // different lines, after which new ones are not logged either. A line over 511 characters is
    // cut before it is compared.
    static std::set<std::string> said;
    char line[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    if (said.size() < 256 && said.insert(line).second)
        eng::log("%s", line);
}

// A whole number written as a number or as text; none for anything else.
std::optional<int> integerValue(const eng::Value& v)
{
    switch (v.getType()) {
    case eng::Value::Type::Integer:
        return v.asInt();
    case eng::Value::Type::Real: {
        const double d = v.asDouble();
        // 3.0 gives 3 and 2.5 gives none. The bound of 2e9 lies below the largest 32-bit int,
        // 2147483647, so the cast cannot overflow.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2e9)
            return int(d);
        return std::nullopt;
    }
    case eng::Value::Type::String: {
        std::string s = v.asString();
        const auto first = s.find_first_not_of(" \t");
        const auto last = s.find_last_not_of(" \t");
        if (first == std::string::npos)
            return std::nullopt;
        s = s.substr(first, last - first + 1);
        int out = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole trimmed text must be a number: " 12 " gives 12, while "12m" stops early and a
        // number too big for an int sets ec, and both give none.
        if (ec != std::errc() || end != s.data() + s.size())
            return std::nullopt;
        return out;
    }
    default:
        return std::nullopt;
    }
}

// The integer under `key`; `fallback` when absent; none when of another type.
std::optional<int> integerField(const eng::ValueMap& map, const char* key, int fallback)
{
    auto it = map.find(key);
    if (it == map.end())
        return fallback;
    return integerValue(it->second);
}

// Where a node is on the screen.
eng::Vec2 worldPosition(eng::Node* node)
{
    // A node's position is in its parent's space, so the parent does the conversion. Without a
    // parent the position is returned unchanged.
    const eng::Vec2 p = node->getPosition();
    eng::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(p) : p;
}

} // namespace

CMOXItemSpawningHandler* CMOXItemSpawningHandler::create()
{
    // The handler comes back autoreleased, so a caller that keeps it must hold a reference. When
    // init fails the new object is released at once and null is returned.
    auto* handler = new CMOXItemSpawningHandler();
    if (!handler->init()) {
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

CMOXItemSpawningHandler::~CMOXItemSpawningHandler() = default;

// Maps the names used in both tables to type numbers, matching case exactly. An unknown name gives
// 0, and each reader tests the result against its own range of types.
int CMOXItemSpawningHandler::ValueForName(const std::string& name)
{
    static const std::map<std::string, int> names = {
        {"Pogostick", ItemExtremePogoStick},
        {"Toycar", ItemToyCar},
        {"Dollar", ItemUSDollar},
        {"Duck", ItemDucky},
        {"Icecube", ItemIceCube},
        {"Superman", ItemSuperman},
        {"Anchor", ItemAnchor},
        {"Thunderbolt", ItemThunderBolt},
        {"Enemy", ObstacleEnemy},
        {"Trap", ObstacleTrap},
        {"Box", ObstacleBox},
    };
    auto it = names.find(name);
    return it == names.end() ? 0 : it->second;
}

bool CMOXItemSpawningHandler::init()
{
    if (!CMOXNode::init())
        return false;
    // Both tables are read before the draw list is built from boosterTable. A missing or bad table
    // does not fail init; the run goes on without those spawns.
    readBoosterTable();
    readObstacleTable();
    // Each type goes in as many times as its weight, which makes an even draw a weighted one:
    // rates 3 and 1 give a list of four, and the first type comes up three times in four.
    for (const auto& [type, info] : boosterTable)
        for (int i = 0; i < info.rate; ++i)
            boosterDrawList.push_back(type);
    boosterDrawList.shrink_to_fit();

    if (eng::Sprite* picture = eng::Sprite::create(CMOXFireball::kPicture))
        fireballSize = picture->getContentSize();
    // The run's one fireball is made now and waits out of the world, so
    // that sending it down mid-run makes nothing.
    fireball = CMOXFireball::create(eng::Vec2(-fireballSize.width, -fireballSize.height));
    if (fireball)
        fireball->destroyElement();

    // An interval of 0 means every frame. The first booster's distance is set by UpdateItems and
    // not here.
    PerformSelectorRepeatForEver(0, schedule_selector(CMOXItemSpawningHandler::UpdateItems));
    nextBigCoinDistance = 100;
    nextGCoinDistance = getRandomNumber(400, 900);
    nextObstacleDistance = getRandomNumber(100, 150);
    tutorialShown.fill(false);
    nextFireballStepDistance = 1000;
    fireballInterval = 5.5f;
    waitingForFirstFireball = true;
    // Room for what a few screens of blocks hold, so that spawning into a
    // warm handler does not grow its lists.
    RegularItems.reserve(128);
    EnemiesAndObstacles.reserve(32);
    Boosters.reserve(4);
    FireBalls.reserve(2);
    return true;
}

// --- The two tables -----------------------------------------------------------------

void CMOXItemSpawningHandler::readBoosterTable()
{
    std::optional<eng::Value> root = eng::FileUtils::getInstance().getValueFromFile(kBoosterFile);
    if (!root) {
        logOnce("CMOXItemSpawningHandler: %s is missing or unreadable; no boosters spawn", kBoosterFile);
        return;
    }
    if (!root->isMap()) {
        logOnce("CMOXItemSpawningHandler: %s is not a dictionary; no boosters spawn", kBoosterFile);
        return;
    }
    for (const auto& [name, value] : root->asValueMap()) {
        const int type = ValueForName(name);
        if (type < ItemExtremePogoStick || type > ItemThunderBolt)
            continue; // not a booster: spawns nothing
        if (!value.isMap()) {
            logOnce("CMOXItemSpawningHandler: %s: %s is not a dictionary; it never spawns", kBoosterFile, name.c_str());
            continue;
        }
        const eng::ValueMap& entry = value.asValueMap();
        // A missing field counts as 0, while one that is present but not a whole number gives none
        // and drops the entire entry. A rate of 0 leaves the booster out without a log line.
        const std::optional<int> lo = integerField(entry, "SpawnLimitDistanceMin", 0);
        const std::optional<int> hi = integerField(entry, "SpawnLimitDistanceMax", 0);
        const std::optional<int> rate = integerField(entry, "SpawnRate", 0);
        if (!lo || !hi || !rate) {
            logOnce("CMOXItemSpawningHandler: %s: %s has a value that is not a whole number; it never spawns",
                    kBoosterFile, name.c_str());
            continue;
        }
        if (*rate <= 0) {
            if (*rate < 0)
                logOnce("CMOXItemSpawningHandler: %s: %s has a negative weight; it never spawns", kBoosterFile,
                        name.c_str());
            continue;
        }
        // Only a positive rate gets this far, so a type in the table has at least one place in the
        // draw list that init builds.
        boosterTable[EIngameItemType(type)] = BoosterInfo{*lo, *hi, *rate};
    }
}

void CMOXItemSpawningHandler::readObstacleTable()
{
    std::optional<eng::Value> root = eng::FileUtils::getInstance().getValueFromFile(kObstacleFile);
    if (!root) {
        logOnce("CMOXItemSpawningHandler: %s is missing or unreadable; no obstacles spawn", kObstacleFile);
        return;
    }
    if (!root->isVector()) {
        logOnce("CMOXItemSpawningHandler: %s is not an array; no obstacles spawn", kObstacleFile);
        return;
    }
    // Only the first complaint of a reading is logged. index counts the array's entries from 0,
    // including those left out of obstacleTable, so the message names the place in the file.
    bool complained = false;
    auto complain = [&](const char* what, int index) {
        if (!complained)
            logOnce("CMOXItemSpawningHandler: %s: entry %d %s; it is read as spawning nothing", kObstacleFile, index,
                    what);
        complained = true;
    };
    int index = 0;
    for (const eng::Value& value : root->asValueVector()) {
        ObstacleEntry entry;
        if (!value.isMap()) {
            complain("is not a dictionary", index++);
            continue;
        }
        const eng::ValueMap& map = value.asValueMap();
        const std::optional<int> range = integerField(map, "Range", 0);
        if (!range) {
            complain("has a range that is not a whole number", index++);
            continue;
        }
        entry.range = *range;
        auto probability = map.find("Probability");
        if (probability != map.end() && probability->second.isMap()) {
            for (const auto& [name, weight] : probability->second.asValueMap()) {
                const int type = ValueForName(name);
                if (type < ObstacleEnemy || type > ObstacleBox)
                    continue;
                const std::optional<int> w = integerValue(weight);
                if (!w)
                    complain("has a weight that is not a whole number", index);
                else if (*w < 0)
                    complain("has a negative weight", index);
                else
                    entry.weights[std::size_t(type)] = *w;
            }
        } else if (probability != map.end()) {
            complain("has weights that are not a dictionary", index);
        }
        // Entries keep the file's order. PlotProbabilityVectorForObstacles needs their ranges to
        // rise, since it turns a count of passed ranges into an index.
        obstacleTable.push_back(entry);
        ++index;
    }
}

// Moves to the next obstacle entry and rebuilds the draw list from its weights. The first move
// goes straight to the last entry passed: with ranges 0, 200 and 500 at distance 250, two are
// passed and the index goes from -1 to 1. Later calls advance by one entry.
void CMOXItemSpawningHandler::PlotProbabilityVectorForObstacles(int distance)
{
    const int before = obstacleTableIndex;
    if (obstacleTableIndex < 0) {
        for (const ObstacleEntry& entry : obstacleTable)
            if (entry.range < distance)
                ++obstacleTableIndex;
    } else if (obstacleTableIndex + 1 < int(obstacleTable.size())) {
        ++obstacleTableIndex;
    }
    // Either no range has been passed yet or the table has ended, so the old draw list stays. The
    // return also keeps an index of -1 away from the lookup below.
    if (obstacleTableIndex == before)
        return;
    obstacleDrawList.clear();
    const ObstacleEntry& entry = obstacleTable[std::size_t(obstacleTableIndex)];
    for (int type = ObstacleEnemy; type <= ObstacleBox; ++type)
        for (int i = 0; i < entry.weights[std::size_t(type)]; ++i)
            obstacleDrawList.push_back(ERandomObstacleType(type));
    const std::size_t next = std::size_t(obstacleTableIndex) + 1;
    // After the last entry the threshold is INT_MAX, which no distance exceeds, so
    // GetObstacleTobeSpawned asks for no further entry.
    nextObstacleTableDistance = next < obstacleTable.size() ? obstacleTable[next].range : INT_MAX;
}

ERandomObstacleType CMOXItemSpawningHandler::GetObstacleTobeSpawned()
{
    // Without a Delegate the distance counts as 0. The table is moved on only here, when an
    // obstacle is about to be drawn, and not as the distance grows.
    const int distance = Delegate ? int(Delegate->GetDistanceCoveredInGame()) : 0;
    if (nextObstacleTableDistance < distance)
        PlotProbabilityVectorForObstacles(distance);
    // An entry whose weights add up to nothing spawns nothing.
    if (obstacleDrawList.empty())
        return ObstacleNone;
    return obstacleDrawList[std::size_t(getRandomNumber(0, int(obstacleDrawList.size()) - 1))];
}

// Draws a booster kind by weight, at most nine times, and gives ItemNone when the tries run out. A
// kind whose stretch has not begun uses up a try but stays in the list for later.
EIngameItemType CMOXItemSpawningHandler::GetItemTobeSpawned()
{
    const int distance = Delegate ? int(Delegate->GetDistanceCoveredInGame()) : 0;
    for (int tries = 0; tries < 9 && !boosterDrawList.empty(); ++tries) {
        const EIngameItemType candidate =
            boosterDrawList[std::size_t(getRandomNumber(0, int(boosterDrawList.size()) - 1))];
        // The draw list holds only keys of boosterTable, so this lookup adds no entry.
        const BoosterInfo& info = boosterTable[candidate];
        // Both limits are inclusive. The kind spawned last is passed over here even when its
        // distance fits.
        if (distance >= info.minDistance && distance <= info.maxDistance && candidate != lastBoosterType)
            return candidate;
        if (distance > info.maxDistance) {
            // Its stretch of the run is over for good.
            boosterDrawList.erase(std::remove(boosterDrawList.begin(), boosterDrawList.end(), candidate),
                                  boosterDrawList.end());
            if (boosterDrawList.empty())
                return candidate;
        }
    }
    return ItemNone;
}

// --- Spawning into a block ------------------------------------------------------------

bool CMOXItemSpawningHandler::isGameModeArcade()
{
    return CMOXGameManager::sharedGameManager()->getGameMode() == GameModeArcade;
}

// A place is usable when it is valid and within the block's bounding box, edges included. p must
// be in the space the block itself is positioned in, not relative to the block.
bool CMOXItemSpawningHandler::insideBlock(CMOXBlock* block, eng::Vec2 p)
{
    if (!CMOXBlock::IsValidPosition(p))
        return false;
    const eng::Rect box = block->getBoundingBox();
    return p.x >= box.getMinX() && p.x <= box.getMaxX() && p.y >= box.getMinY() && p.y <= box.getMaxY();
}

// The obstacle and the booster ask for their places before the coins, whose loop may go on until
// the block has none left. With the coins first, the others could find no room.
void CMOXItemSpawningHandler::SpawnItemForBlock(CMOXBlock* block)
{
    if (!block)
        return;
    const int distance = Delegate ? int(Delegate->GetDistanceCoveredInGame()) : 0;
    spawnObstacle(block, distance);
    spawnBooster(block, distance);
    spawnCoins(block);
    spawnOnLaddersAndTunnels(block);
}

void CMOXItemSpawningHandler::spawnObstacle(CMOXBlock* block, int distance)
{
    if (CanMoveBlocksOffTheScreen || !(nextObstacleDistance < distance))
        return;
    // The threshold moves on before a place is known, so a block without room uses up its turn. It
    // grows from its old value, not from the distance: 120 becomes 150, and after a long jump
    // several blocks in a row can qualify.
    nextObstacleDistance += 30;
    const eng::Vec2 place = block->GetSpawnPositionForBoxInGamePlayArea();
    // An invalid place is the block's way of saying it has no room and is passed over in silence.
    // Only a valid place outside the block is logged.
    if (!CMOXBlock::IsValidPosition(place))
        return;
    if (!insideBlock(block, place)) {
        logOnce("CMOXItemSpawningHandler: block '%s' offers an obstacle place outside itself; skipped",
                block->getBlockIdentifier().c_str());
        return;
    }
    const float tileHeight = CMOXGameManager::sharedGameManager()->getTileSize().height;
    CMOXPhysicsElement* obstacle = nullptr;
    // The offered place is shifted by kind: with tiles 100 high, a box goes 10 lower (100 / 2 -
    // 40) and an enemy 40 higher (0.4 * 100), while a trap uses the place as it is.
    switch (GetObstacleTobeSpawned()) {
    case ObstacleTrap:
        obstacle = CMOXTrap::create(place);
        break;
    case ObstacleBox:
        obstacle = CMOXBox::create(eng::Vec2(place.x, place.y - (tileHeight / 2 - 40)));
        break;
    case ObstacleEnemy:
        obstacle = CMOXStaticEnemy::create(eng::Vec2(place.x, place.y + 0.4f * tileHeight));
        break;
    case ObstacleNone:
        break;
    }
    if (!obstacle)
        return;
    if (Delegate)
        Delegate->AddObstacle(obstacle);
    EnemiesAndObstacles.pushBack(obstacle);
}

void CMOXItemSpawningHandler::spawnBooster(CMOXBlock* block, int distance)
{
    // A booster needs both the go-ahead from UpdateItems and a distance beyond the one chosen
    // there.
    if (!boosterPrepared || !(nextBoosterDistance < distance))
        return;
    const eng::Vec2 place = block->GetSpawnPositionFor2x2ItemInGamePlayArea();
    if (!insideBlock(block, place)) {
        if (CMOXBlock::IsValidPosition(place))
            logOnce("CMOXItemSpawningHandler: block '%s' offers a booster place outside itself; skipped",
                    block->getBlockIdentifier().c_str());
        return; // the booster waits for the next block
    }
    // Cleared only once a place is found. If the draw then gives ItemNone, nothing is listed and
    // UpdateItems can prepare another, at least 100 further on.
    boosterPrepared = false;
    const EIngameItemType type = GetItemTobeSpawned();
    CMOXItemBooster* booster = nullptr;
    switch (type) {
    case ItemExtremePogoStick:
        booster = CMOXPogoStick::create(place);
        break;
    case ItemToyCar:
        booster = CMOXToyCarItem::create(place);
        break;
    case ItemUSDollar:
        booster = CMOXUSDollar::create(place);
        break;
    case ItemDucky:
        booster = CMOXDuckyFloatItem::create(place);
        break;
    case ItemIceCube:
        booster = CMOXIceCube::create(place);
        break;
    case ItemSuperman:
        booster = CMOXSuperman::create(place);
        break;
    case ItemAnchor:
        booster = CMOXAnchor::create(place);
        break;
    case ItemThunderBolt:
        booster = CMOXThunderBolt::create(place);
        break;
    default:
        break;
    }
    if (!booster)
        return;
    booster->setHandler(this);
    // The type is kept so that the next draw can pass it over, and the pointer so that
    // ElementDestroyed can see whether this booster was collected.
    lastBoosterType = type;
    lastBooster = booster;
    if (Delegate)
        Delegate->AddItem(booster);
    Boosters.pushBack(booster);
}

void CMOXItemSpawningHandler::addRegularItem(CMOXPhysicsElement* item)
{
    if (!item)
        return;
    // Items passed in must be CMOXCollectableItem objects: the cast is unchecked, and UpdateItems
    // repeats it on everything in RegularItems.
    static_cast<CMOXCollectableItem*>(item)->setHandler(this);
    if (Delegate)
        Delegate->AddItem(item);
    RegularItems.pushBack(item);
}

void CMOXItemSpawningHandler::addCurrencyAt(eng::Vec2 position)
{
    if (isGameModeArcade())
        addRegularItem(CMOXCoin::create(position));
    else
        addRegularItem(CMOXLasagna::create(position));
}

void CMOXItemSpawningHandler::spawnCoins(CMOXBlock* block)
{
    const float covered = Delegate ? Delegate->getDistanceCovered() : 0;
    const bool arcade = isGameModeArcade();
    // In both branches the threshold moves only when the place is usable, so otherwise the item
    // stays due for the next block. In arcade a covered distance of 230.7 sets the next at 330; in
    // other modes 950.4 sets it at 2150.
    if (arcade && covered > float(nextBigCoinDistance)) {
        const eng::Vec2 place = block->GetSpawnPositionFor2x2ItemInGamePlayArea();
        if (insideBlock(block, place)) {
            addRegularItem(CMOXGiantBobbinCoin::create(place));
            nextBigCoinDistance = int(covered) + 100;
        }
    } else if (!arcade && covered > float(nextGCoinDistance)) {
        const eng::Vec2 place = block->GetFirstPriorityTwoCrossTwoSpawnPositionInGamePlayArea();
        if (insideBlock(block, place)) {
            addRegularItem(CMOXGCoin::create(place));
            nextGCoinDistance = int(covered) + 1200;
        }
    }
    const int n = Delegate ? Delegate->GetNumbrOfCoinsTobeSpawn(block) : 0;
    for (int i = 0; i < n; ++i) {
        const eng::Vec2 place = block->GetSpawnPositionForItemInGamePlayArea();
        if (!CMOXBlock::IsValidPosition(place))
            break; // the block is full
        // A valid place outside the block costs one of the n tries, and the loop goes on to the
        // next.
        if (insideBlock(block, place))
            addCurrencyAt(place);
    }
}

void CMOXItemSpawningHandler::spawnOnLaddersAndTunnels(CMOXBlock* block)
{
    // Placeholders are stored relative to the block, so its position is added before testing and
    // spawning. The invalid marker is returned untouched, because adding to it could make it pass
    // as a real place.
    auto inLayer = [block](CMOXItemPlaceHolder* place) {
        const eng::Vec2 p = place->getPositionWithinBlock();
        if (!CMOXBlock::IsValidPosition(p))
            return p;
        return block->getPosition() + p;
    };
    eng::RefVector<CMOXItemPlaceHolder>& ladder = block->getPlaceHoldersOnLadder();
    if (!ladder.empty()) {
        // Takes between one and all of the ladder places, each from the first half of those left:
        // with 5 left the index is 0 to 2, with 4 it is 0 or 1.
        const int k = getRandomNumber(1, int(ladder.size()));
        for (int i = 0; i < k && !ladder.empty(); ++i) {
            const int index = getRandomNumber(0, (int(ladder.size()) - 1) / 2);
            const eng::Vec2 p = inLayer(ladder[std::size_t(index)]);
            if (insideBlock(block, p))
                addCurrencyAt(p);
            // The place leaves the block's own list whether or not it was usable, so it cannot be
            // picked twice.
            ladder.erase(std::size_t(index));
        }
    }
    // Each usable tunnel place gets an item, with no draw, and the list is left as it was.
    for (CMOXItemPlaceHolder* place : block->getPlaceHoldersOnTunnel()) {
        const eng::Vec2 p = inLayer(place);
        if (insideBlock(block, p))
            addCurrencyAt(p);
    }
}

// --- Every frame ------------------------------------------------------------------------

void CMOXItemSpawningHandler::UpdateItems(float dt)
{
    CMOXFrameProfile::Scope timed(CMOXFrameProfile::Spawning);
    // Pick-up fades first: an item that finishes asks to go and leaves
    // through ElementDestroyed after the next step.
    for (CMOXPhysicsElement* e : RegularItems)
        static_cast<CMOXCollectableItem*>(e)->AdvancePickUp(dt);
    for (CMOXPhysicsElement* e : Boosters)
        static_cast<CMOXCollectableItem*>(e)->AdvancePickUp(dt);

    const float top = screenSize().height;
    // Removes elements whose sprite lies more than half its height above the top of the screen.
    // The walk runs backwards so that an erase does not shift entries still to be visited, and
    // keep holds the element until both calls are done. Elements without a sprite stay listed.
    auto dropScrolledAway = [top](eng::RefVector<CMOXPhysicsElement>& list) {
        for (std::size_t i = list.size(); i-- > 0;) {
            CMOXPhysicsElement* e = list[i];
            eng::Sprite* sprite = e->getElementSprite();
            if (!sprite)
                continue;
            if (worldPosition(sprite).y <= top + sprite->getContentSize().height / 2)
                continue;
            eng::RefPtr<CMOXPhysicsElement> keep = e;
            e->destroyElement();
            list.erase(i);
        }
    };
    dropScrolledAway(RegularItems);
    const std::size_t boostersBefore = Boosters.size();
    dropScrolledAway(Boosters);
    // lastBooster must not go on pointing at a booster that has left the list.
    if (Boosters.size() != boostersBefore)
        lastBooster = nullptr;
    dropScrolledAway(EnemiesAndObstacles);

    // Fireballs leave at the bottom instead, once more than half their height below it, and each
    // departure starts the wait for the next.
    for (std::size_t i = FireBalls.size(); i-- > 0;) {
        CMOXPhysicsElement* e = FireBalls[i];
        eng::Sprite* sprite = e->getElementSprite();
        if (!sprite || worldPosition(sprite).y >= -sprite->getContentSize().height / 2)
            continue;
        eng::RefPtr<CMOXPhysicsElement> keep = e;
        e->destroyElement();
        FireBalls.erase(i);
        scheduleNextFireball();
    }

    if (waitingForFirstFireball)
        waitForFirstFireball(0);

    // Make the next booster ready.
    if (!Delegate || Delegate->GetItemAquiredByCharacter() || boosterPrepared || !Boosters.empty())
        return;
    // Reached only when no booster is prepared or listed and the Delegate reports no item acquired
    // by the character.
    boosterPrepared = true;
    // The gap is 100 plus 0 to 100, and after a collected booster the 100 may become 200. At
    // distance 640 with a = 2 and b = 35, the next booster is due beyond 875. The flag is then
    // reset, so one pick-up affects one gap.
    const int a = lastBoosterCollected ? getRandomNumber(1, 2) : 1;
    const int b = getRandomNumber(0, 100);
    nextBoosterDistance = int(Delegate->GetDistanceCoveredInGame()) + 100 * a + b;
    lastBoosterCollected = false;
}

// UpdateItems calls this every frame until the run passes 1000. From then on the end of each
// fireball schedules the next, and clearing the flag first makes the start happen once.
void CMOXItemSpawningHandler::waitForFirstFireball(float)
{
    if (!waitingForFirstFireball || !FireBalls.empty())
        return;
    if (CMOXScores::getSharedScores()->getDistance() > 1000) {
        waitingForFirstFireball = false;
        SpawnFireBall();
    }
}

void CMOXItemSpawningHandler::scheduleNextFireball()
{
    fireballScheduled = true;
    // The wait uses the interval as it stands, so a step taken in SpawnFireBall shortens the gap
    // that follows that fall.
    PerformSelector(fireballInterval, schedule_selector(CMOXItemSpawningHandler::SpawnFireBall));
}

void CMOXItemSpawningHandler::SpawnFireBall(float)
{
    CMOXFrameProfile::Scope timed(CMOXFrameProfile::Spawning);
    // Cancels a call still pending, whether the timer or waitForFirstFireball led here.
    StopSelector(schedule_selector(CMOXItemSpawningHandler::SpawnFireBall));
    fireballScheduled = false;
    // One spawn takes at most one step. The first, beyond 1000, already cuts 5.5 to 5.0 and puts
    // the next step at 2000; after seven steps the interval is 2.0 and stays there.
    if (CMOXScores::getSharedScores()->getDistance() > nextFireballStepDistance) {
        nextFireballStepDistance += 1000;
        fireballInterval = std::max(2.0f, fireballInterval - 0.5f);
    }
    if (!FireBalls.empty())
        return;
    // The size comes from the picture loaded in init; without a real size there are no columns to
    // choose from and nothing falls.
    const float w = fireballSize.width, h = fireballSize.height;
    if (w <= 0 || h <= 0)
        return;
    const eng::Size screen = screenSize();
    // The screen is divided into columns as wide as the fireball, at least one: a width of 640 and
    // a fireball of 100 give 6, and column 3 puts it at x = 250. It starts one full height above
    // the top.
    const int column = getRandomNumber(1, std::max(1, int(screen.width / w)));
    eng::Vec2 position(float(column) * w - w / 2, screen.height + h);
    // The place was worked out in screen space and has to be turned into the parent's space before
    // use.
    if (eng::Node* parent = getParent())
        position = parent->convertToNodeSpace(position);
    if (!fireball || !fireball->Rearm(position)) {
        // The first fall, or the last fireball is still out: a new one.
        fireball = CMOXFireball::create(position);
    }
    if (!fireball)
        return;
    if (Delegate)
        Delegate->AddObstacle(fireball.get());
    FireBalls.pushBack(fireball.get());
}

// Unlists an element that has ended and does the follow-up its kind needs. Collectable items
// return early, so the fireball and obstacle lists are searched only for the rest.
void CMOXItemSpawningHandler::ElementDestroyed(CMOXPhysicsElement* element)
{
    if (!element)
        return;
    // The lists may hold the last reference, so one is kept here until the erasing is done.
    eng::RefPtr<CMOXPhysicsElement> keep = element;
    if (element->IsCollectableItem()) {
        if (element == lastBooster) {
            // The collected state must be read before lastBooster is cleared. It lets UpdateItems
            // choose a longer gap before the next booster.
            if (static_cast<CMOXCollectableItem*>(element)->getIsCollected())
                lastBoosterCollected = true;
            lastBooster = nullptr;
        }
        // Boosters and regular items are listed apart, so one of these two calls finds nothing and
        // changes nothing.
        Boosters.eraseObject(element);
        RegularItems.eraseObject(element);
        return;
    }
    // The erase must come back true before a new wait starts, so a fireball that is not listed as
    // falling schedules nothing.
    if (element->IsFireball() && FireBalls.eraseObject(element))
        scheduleNextFireball();
    EnemiesAndObstacles.eraseObject(element);
}

// --- First-time hints -------------------------------------------------------------------

namespace {

// The order must match the values of the tutorial kinds, since a kind is the index used both to
// start its check and to stop it.
const eng::SEL_SCHEDULE kTutorialChecks[4] = {
    schedule_selector(CMOXItemSpawningHandler::CheckCookiesTutorial),
    schedule_selector(CMOXItemSpawningHandler::CheckBoostersTutorial),
    schedule_selector(CMOXItemSpawningHandler::CheckBlackHoleTutorial),
    schedule_selector(CMOXItemSpawningHandler::CheckTrapsTutorial),
};

} // namespace

// Starts a check on every frame for each hint not yet shown; CheckTutorialFor stops it again. Call
// it after init, which clears the shown flags.
void CMOXItemSpawningHandler::ShowTutorialForItems()
{
    for (int kind = 0; kind < 4; ++kind) {
        if (!tutorialShown[std::size_t(kind)])
            PerformSelectorRepeatForEver(0, kTutorialChecks[kind]);
    }
}

void CMOXItemSpawningHandler::CheckCookiesTutorial(float)
{
    CheckTutorialFor(TutorialCookies);
}
void CMOXItemSpawningHandler::CheckBoostersTutorial(float)
{
    CheckTutorialFor(TutorialBoosters);
}
void CMOXItemSpawningHandler::CheckBlackHoleTutorial(float)
{
    CheckTutorialFor(TutorialBlackHole);
}
void CMOXItemSpawningHandler::CheckTrapsTutorial(float)
{
    CheckTutorialFor(TutorialTraps);
}

// Looks through the list for one kind of hint, picks the visible element nearest to a fixed aim
// point and offers it to the tutorial layer. With no candidate it simply returns, and the check
// runs again on the next frame.
void CMOXItemSpawningHandler::CheckTutorialFor(int kind)
{
    if (kind < 0 || kind >= 4 || tutorialShown[std::size_t(kind)])
        return;
    const eng::Size screen = eng::Director::getInstance()->getWinSize();
    // On a screen of 640 by 960 the aim is (320, 288), and only sprites above y = 240 count, so an
    // element rising from the bottom is not pointed at too early.
    const eng::Vec2 aim(screen.width / 2, 0.3f * screen.height);
    eng::RefVector<CMOXPhysicsElement>& list = kind == TutorialCookies    ? RegularItems
                                               : kind == TutorialBoosters ? Boosters
                                                                          : EnemiesAndObstacles;
    eng::Sprite* best = nullptr;
    eng::Vec2 bestAt;
    float bestDistance = 0;
    for (CMOXPhysicsElement* element : list) {
        // Enemies and traps share one list, so these two kinds have to filter it; the other two
        // take any element of theirs.
        if (kind == TutorialBlackHole && !element->IsEnemy())
            continue;
        if (kind == TutorialTraps && !element->IsTrap())
            continue;
        eng::Sprite* sprite = element->getElementSprite();
        if (!sprite || !sprite->getParent() || !sprite->isVisible())
            continue;
        const eng::Vec2 at = sprite->getParent()->convertToWorldSpace(sprite->getPosition());
        if (at.y <= screen.height / 4)
            continue;
        const float d = at.distance(aim);
        // The first candidate is taken whatever its distance, and on a tie the earlier one in the
        // list stays.
        if (!best || d < bestDistance) {
            best = sprite;
            bestAt = at;
            bestDistance = d;
        }
    }
    if (!best)
        return;
    CMOXTutorialLayer* overlay = CMOXGameManager::sharedGameManager()->getTutorialLayer();
    if (!overlay) {
        // No hint is due in this run any more, and none will be.
        StopSelector(kTutorialChecks[kind]);
        return;
    }
    bool accepted = false;
    switch (kind) {
    case TutorialCookies:
        accepted = overlay->ShowInstructionForCookiesAndLasagnas(bestAt, best);
        break;
    case TutorialBoosters:
        accepted = overlay->ShowInstructionForItemBoosters(bestAt, best);
        break;
    case TutorialBlackHole:
        accepted = overlay->ShowInstructionForEnemy(bestAt, best);
        break;
    default:
        accepted = overlay->ShowInstructionForObstacles(bestAt, best);
        break;
    }
    // A refusal leaves both the flag and the check as they are, so the hint is offered again on
    // the next frame.
    if (!accepted)
        return;
    tutorialShown[std::size_t(kind)] = true;
    StopSelector(kTutorialChecks[kind]);
}
