// Decides which items and obstacles go into each new level block, and when:
// every kind has its own next-spawn distance, boosters and obstacles are
// drawn from weighted tables ("ItemSpawningInfo.plist",
// "ObstacleSpawnInfo.plist"). Each frame it drops what scrolled away, makes
// the next booster ready and, after the first 1000 m, sends fireballs down
// one at a time. The block layer owns it and is its delegate.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/base/Value.h"
#include "game/app/CMOXTypes.h"
#include "game/run/CMOXNode.h"

#include <array>
#include <climits>
#include <map>
#include <string>
#include <vector>

class CMOXBlock;
class CMOXFireball;
class CMOXPhysicsElement;

class CMOXItemSpawningHandlerDelegate {
public:
    virtual ~CMOXItemSpawningHandlerDelegate() = default;
    // Metres of the run, for the coin kinds.
    virtual float getDistanceCovered() const = 0;
    virtual int GetNumbrOfCoinsTobeSpawn(CMOXBlock* block) = 0;
    // Non-zero while a booster acts on the character.
    virtual int GetItemAquiredByCharacter() = 0;
    virtual void AddItem(CMOXPhysicsElement* item) = 0;
    virtual void AddObstacle(CMOXPhysicsElement* obstacle) = 0;
    // Metres from the start of the mode, for boosters and obstacles.
    virtual float GetDistanceCoveredInGame() const = 0;
};

class CMOXItemSpawningHandler : public CMOXNode {
public:
    // A booster's distance window and weight.
    struct BoosterInfo {
        int minDistance = 0;
        int maxDistance = 0;
        int rate = 0;
    };
    // One entry of the obstacle table: from `range` metres on, these weights.
    struct ObstacleEntry {
        int range = 0;
        std::array<int, 4> weights{}; // by ERandomObstacleType
    };

    static CMOXItemSpawningHandler* create();
    bool init() override;

    virtual CMOXItemSpawningHandlerDelegate* getDelegate() const { return Delegate; }
    virtual void setDelegate(CMOXItemSpawningHandlerDelegate* delegate) { Delegate = delegate; }
    virtual eng::RefVector<CMOXPhysicsElement>& getRegularItems() { return RegularItems; }
    virtual eng::RefVector<CMOXPhysicsElement>& getEnemiesAndObstacles() { return EnemiesAndObstacles; }
    virtual eng::RefVector<CMOXPhysicsElement>& getFireBalls() { return FireBalls; }
    virtual bool getCanMoveBlocksOffTheScreen() const { return CanMoveBlocksOffTheScreen; }
    virtual void setCanMoveBlocksOffTheScreen(bool on) { CanMoveBlocksOffTheScreen = on; }

    // Obstacles, a ready booster, coins and the ladder and tunnel places.
    virtual void SpawnItemForBlock(CMOXBlock* block);
    // The block layer removed an element (collected, broken, scrolled away).
    virtual void ElementDestroyed(CMOXPhysicsElement* element);
    // Watches for the first cookies, booster, black hole and trap on screen
    // and asks the tutorial overlay to point at each, once per run.
    virtual void ShowTutorialForItems();
    // The hint kinds, in the order of tutorialShown.
    enum ETutorialKind { TutorialCookies = 0, TutorialBoosters = 1, TutorialBlackHole = 2, TutorialTraps = 3 };
    bool getTutorialShown(int kind) const { return kind >= 0 && kind < 4 && tutorialShown[std::size_t(kind)]; }

    // The per-frame work (scheduled at init).
    void UpdateItems(float dt);
    // The booster draw: a type, or ItemNone when none may spawn now.
    EIngameItemType GetItemTobeSpawned();
    // The obstacle draw: a type, or ObstacleNone when the table has none.
    ERandomObstacleType GetObstacleTobeSpawned();
    void SpawnFireBall(float dt = 0);
    // One hint kind's per-frame look for an object to explain.
    void CheckTutorialFor(int kind);
    void CheckCookiesTutorial(float dt);
    void CheckBoostersTutorial(float dt);
    void CheckBlackHoleTutorial(float dt);
    void CheckTrapsTutorial(float dt);

    // What the tables were read as.
    const std::map<EIngameItemType, BoosterInfo>& getBoosterTable() const { return boosterTable; }
    const std::vector<EIngameItemType>& getBoosterDrawList() const { return boosterDrawList; }
    const std::vector<ObstacleEntry>& getObstacleTable() const { return obstacleTable; }
    const std::vector<ERandomObstacleType>& getObstacleDrawList() const { return obstacleDrawList; }
    eng::RefVector<CMOXPhysicsElement>& getBoosters() { return Boosters; }
    int getNextBoosterDistance() const { return nextBoosterDistance; }
    bool getBoosterPrepared() const { return boosterPrepared; }
    EIngameItemType getLastBoosterType() const { return lastBoosterType; }
    void setLastBoosterType(EIngameItemType type) { lastBoosterType = type; }
    int getNextObstacleDistance() const { return nextObstacleDistance; }
    int getNextBigCoinDistance() const { return nextBigCoinDistance; }
    int getNextGCoinDistance() const { return nextGCoinDistance; }
    float getFireballInterval() const { return fireballInterval; }
    int getNextFireballStepDistance() const { return nextFireballStepDistance; }

    // The name table of both files: boosters by EIngameItemType, obstacles
    // by ERandomObstacleType; 0 for an unknown name.
    static int ValueForName(const std::string& name);

protected:
    CMOXItemSpawningHandler() = default;
    ~CMOXItemSpawningHandler() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    void readBoosterTable();
    void readObstacleTable();
    void PlotProbabilityVectorForObstacles(int distance);
    void spawnObstacle(CMOXBlock* block, int distance);
    void spawnBooster(CMOXBlock* block, int distance);
    void spawnCoins(CMOXBlock* block);
    void spawnOnLaddersAndTunnels(CMOXBlock* block);
    // A cookie (Arcade) or lasagna (Endless) at a point of the block layer.
    void addCurrencyAt(eng::Vec2 position);
    void addRegularItem(CMOXPhysicsElement* item);
    void waitForFirstFireball(float dt);
    void scheduleNextFireball();
    // True when the point (block layer space) lies inside the block.
    static bool insideBlock(CMOXBlock* block, eng::Vec2 position);
    static bool isGameModeArcade();

    CMOXItemSpawningHandlerDelegate* Delegate = nullptr;
    eng::RefVector<CMOXPhysicsElement> RegularItems;
    eng::RefVector<CMOXPhysicsElement> Boosters;
    eng::RefVector<CMOXPhysicsElement> EnemiesAndObstacles;
    eng::RefVector<CMOXPhysicsElement> FireBalls;
    int nextBoosterDistance = INT_MAX;
    int nextBigCoinDistance = 100;
    int nextGCoinDistance = 400;
    int nextObstacleDistance = 100;
    int nextObstacleTableDistance = 0;
    int nextFireballStepDistance = 1000;
    int obstacleTableIndex = -1;
    float fireballInterval = 5.5f;
    bool boosterPrepared = false;
    bool lastBoosterCollected = true;
    EIngameItemType lastBoosterType = ItemNone;
    CMOXPhysicsElement* lastBooster = nullptr; // not retained
    bool CanMoveBlocksOffTheScreen = false;
    bool waitingForFirstFireball = false;
    bool fireballScheduled = false;
    std::array<bool, 4> tutorialShown{};
    std::map<EIngameItemType, BoosterInfo> boosterTable;
    std::vector<EIngameItemType> boosterDrawList;
    std::vector<ObstacleEntry> obstacleTable;
    std::vector<ERandomObstacleType> obstacleDrawList;
    // The one fireball of the run, sent down again after each fall.
    eng::RefPtr<CMOXFireball> fireball;
    eng::Size fireballSize;
};
