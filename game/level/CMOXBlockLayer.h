// The scrolling column of level blocks under the falling character. It
// draws block files by weighted chance per stretch of distance, stacks them
// downward, keeps about two and a half screens of level below the view,
// recycles blocks that scrolled away above the screen, measures the metres
// covered and moves from one checkpoint to the next (the last one repeats
// for ever in Endless mode). The run controller owns it, scrolls it with
// moveBy every frame and is its delegate.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "engine/base/Value.h"
#include "engine/core/Layer.h"
#include "game/app/CMOXTypes.h"
#include "game/items/CMOXItemSpawningHandler.h"
#include "game/level/CMOXBlock.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/run/CMOXPhysicsElement.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class CMOXBlockLayerDelegate;

class CMOXBlockLayer : public eng::Layer,
                       public CMOXItemSpawningHandlerDelegate,
                       public CMOXDailyChallengeHandlerDelegate {
public:
    // z-orders of the layer's children.
    static constexpr int BlockZOrder = 10;
    static constexpr int ItemZOrder = 18;
    static constexpr int BombZOrder = 20;

    static CMOXBlockLayer* create(CMOXBlockLayerDelegate* delegate);
    // Blocks put their bodies into `world` instead of the current run's.
    static CMOXBlockLayer* create(CMOXBlockLayerDelegate* delegate, b2World* world);
    virtual bool initWithDelegate(CMOXBlockLayerDelegate* delegate);

    virtual eng::RefVector<CMOXPhysicsElement>& getFoodItems() { return FoodItems; }
    virtual void setFoodItems(const eng::RefVector<CMOXPhysicsElement>& items) { FoodItems = items; }
    virtual const eng::ValueMap& getBlockInfoDictionary() const { return BlockInfoDictionary; }
    virtual void setBlockInfoDictionary(const eng::ValueMap& info) { BlockInfoDictionary = info; }
    // Newest (lowest) block first.
    virtual eng::RefVector<CMOXBlock>& getBlocks() { return Blocks; }
    virtual eng::RefVector<CMOXPhysicsElement>& getFallingCoins() { return FallingCoins; }
    virtual eng::RefVector<CMOXPhysicsElement>& getBombs() { return Bombs; }
    // Metres from the start height down to the top of the next block to place.
    float getDistanceCovered() const override { return DistanceCovered; }
    virtual float getDistanceCoveredForCheckPoint() const { return DistanceCoveredForCheckPoint; }
    virtual float getDistanceCoveredForLastCheckPoint() const { return DistanceCoveredForLastCheckPoint; }
    virtual CMOXBlockLayerDelegate* getDelegate() const { return Delegate; }
    virtual void setDelegate(CMOXBlockLayerDelegate* delegate) { Delegate = delegate; }

    // Hosting of items, obstacles and meals, and the forwarding for the item
    // spawner and the daily challenge.
    void AddFoodItem(CMOXFoodItem* item) override;
    void DailyChallengeCompletedWonCoin(int coins) override;
    void DailyChallengeCompleterWonMystryBox(EMystryGiftType gift) override;
    // The character caught a meal.
    void CollectedFoodItem(CMOXPhysicsElement* item);
    // The daily challenge of an Endless run; none in Arcade mode, and none
    // once a newer run's column has taken the challenge over (a restart).
    CMOXDailyChallengeHandler* getDailyChallengeHandler() const
    {
        return dailyChallengeHandler && dailyChallengeHandler->getDelegate() == this ? dailyChallengeHandler.get()
                                                                                     : nullptr;
    }
    // Collectables for a block: the checkpoint's lasagnas spread in
    // proportion to the block's share of the checkpoint.
    int GetNumbrOfCoinsTobeSpawn(CMOXBlock* block) override;
    int GetLasangasToBeSpawnedInTheCurrentBlock(CMOXBlock* block) { return GetNumbrOfCoinsTobeSpawn(block); }
    int GetCoinsToBeSpawnedInTheCurrentBlock(CMOXBlock* block) { return GetNumbrOfCoinsTobeSpawn(block); }
    int GetItemAquiredByCharacter() override;
    void AddItem(CMOXPhysicsElement* item) override;
    void AddObstacle(CMOXPhysicsElement* obstacle) override;
    // Metres from the start of the mode.
    float GetDistanceCoveredInGame() const override { return float(previousCheckpointEnd) + DistanceCovered; }

    // Scrolls the column; pins it once the last block has come up.
    virtual void moveBy(eng::Vec2 delta);
    void update(float dt) override;

    void updateBlocks();
    void UpdateItems();
    void UpdateBombs();
    void TrackCharacterAndFoodItem();

    void MoveAllBlocksOffTheScreen();
    void MoveAllBlocksOffInsideScreen();
    // Anchor and superman: every bomb fades away.
    void MoveAllBombsOffScreen();
    // The dollar pack's shower of 18 cookies (Arcade) or lasagnas (Endless).
    void ShowFallingCoins(eng::Node* sender);
    // The first-time hints of items and bombs; clears the profile's item-hint flag.
    void ShowTutorialForItems();
    // The bomb hint's per-frame look for a bomb on screen.
    void CheckBombTutorial();
    static constexpr const char* kBombTutorialKey = "bombTutorial";
    CMOXItemSpawningHandler* getItemSpawner() const { return itemSpawner.get(); }
    void RemoveElement(CMOXPhysicsElement* element);
    void SetSpeedLevel(int level);
    int getSpeedLevel() const { return speedLevel; }

    // The checkpoint (1-based) the layer was built for.
    ECheckPointType getCurrentCheckPointType() const { return startCheckPoint; }
    // Run metres at which the start checkpoint begins (0 for checkpoint 1).
    int GetLastBlockCheckPointOfPreviousLevelCheckPoint() const;
    // The last "BlockCheckPoints" value of a checkpoint (1-based), where the
    // column moves on to the next checkpoint; 0 outside the mode file.
    int lastBlockCheckPointOf(int checkpoint) const;
    int getCheckPointCount() const { return checkPointCount; }

    // The checkpoint being placed now and where its blocks stand.
    ECheckPointType getCheckPoint() const { return checkPoint; }
    int getBlockCheckPointIndex() const { return blockCheckPointIndex; }
    int getCurrentBlockCheckPoint() const { return currentBlockCheckPoint; }
    bool getEndlessRepeat() const { return endlessRepeat; }
    bool getCreatingStopped() const { return creatingStopped; }
    // The column ran out because its last checkpoint was placed whole (Arcade).
    bool getReachedEndOfLevel() const { return creatingStopped && !levelFailed; }
    // The column stopped because the level data could not be turned into
    // blocks (no block checkpoints, an empty bag, no readable block file).
    bool getLevelFailed() const { return levelFailed; }
    // The file that made the level fail: the mode file or a block file.
    const std::string& getFailedFile() const { return failedFile; }
    const std::vector<std::string>& getBlockBag() const { return blockBag; }
    eng::Vec2 getNextBlockTop() const { return nextBlockTop; }
    // Points per run metre: (int)((width / 10 + 1) * 0.45).
    static int metreForWidth(float width);
    int getMetre() const { return metre; }
    // Totals of the run.
    int getBlocksCreated() const { return blocksCreated; }
    int getBlocksRecycled() const { return blocksRecycled; }

protected:
    CMOXBlockLayer() = default;
    ~CMOXBlockLayer() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    void InitializeCurrentCheckPoint();
    void generatePlotAndAvailabilityArrayForBlockCheckPointIndex(int index);
    int blockCheckPointValue(int index) const;
    void createBlocks();
    std::string getRandomBlockName();
    // A drawn block that loads, or none when no drawn file could be read.
    CMOXBlock* createRandomBlock();
    // The bomb cadence of a new block.
    void placeBombsForBlock(CMOXBlock* block);
    void SpawnBombForBlock(CMOXBlock* block);
    // Stops the column for good because the level cannot be built on.
    void failLevel(const std::string& file, const std::string& why);
    float screenHeight() const;

    CMOXBlockLayerDelegate* Delegate = nullptr;
    b2World* physicsWorld = nullptr; // none: the current run's
    std::string blockDirectory;
    eng::ValueMap gameInfo;
    EGameModes gameMode = GameModeEndless;
    ECheckPointType checkPoint = 1;
    ECheckPointType startCheckPoint = 1;
    eng::ValueMap BlockInfoDictionary;
    std::vector<std::string> blockBag;
    std::map<std::string, int> availability;
    eng::Vec2 nextBlockTop;
    int startHeight = 0;
    int blockCheckPointIndex = 0;
    int currentBlockCheckPoint = 0;
    int checkPointCount = 0;
    int blockCheckPointCount = 0;
    // Run metres at which the start checkpoint begins: block distances are
    // measured from there.
    int previousCheckpointEnd = 0;
    // Run metres at which the checkpoint being placed begins.
    int checkpointStart = 0;
    int checkpointLength = 0;
    bool endlessRepeat = false;
    float endlessBase = 0;
    int lasagnasOfCheckpoint = 0;
    int speedLevel = 1;
    int speedCounter = 0;
    float nextBombDistance = 0;
    int bombCount = 0;
    int burstCount = 0;
    bool platformsOffScreen = false;
    bool creatingStopped = false;
    bool levelFailed = false;
    std::string failedFile;
    std::string lastUnreadableFile;
    eng::RefPtr<CMOXItemSpawningHandler> itemSpawner; // also a child
    eng::RefVector<CMOXBlock> Blocks;
    eng::RefVector<CMOXPhysicsElement> FallingCoins;
    eng::RefVector<CMOXPhysicsElement> Bombs;
    eng::RefVector<CMOXPhysicsElement> FoodItems;
    eng::RefPtr<CMOXDailyChallengeHandler> dailyChallengeHandler;
    float DistanceCovered = 0;
    float DistanceCoveredForCheckPoint = 0;
    float DistanceCoveredForLastCheckPoint = 0;
    int metre = 35;
    int blocksCreated = 0;
    int blocksRecycled = 0;
    std::set<std::string> unreadableFiles;
};
