// The slot machine shown after an Endless run with free-spin coins: a lever,
// three reels of ten prize pictures and the prize of three equal pictures.
// Its reels (CMOXSlotMachineSlot) are strips of ten cells
// (CMOXSlotMachineItem) that run down and stop with a chosen prize centred.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/core/Layer.h"

#include <string>
#include <vector>

namespace eng {
class Action;
class Label;
class Scene;
class Sprite;
} // namespace eng

// The prizes, by the element index of a reel item.
enum ESlotMachine {
    SlotDoubleLasagnas = 0,
    SlotHeadStart500 = 1,
    SlotHeadStart750 = 2,
    SlotCookies100 = 3,
    SlotLasagnas100 = 4,
    SlotExtraSpin = 5,
    SlotExtra3Spins = 6,
    SlotSmallBlast = 7,
    SlotAtomicBlast = 8,
    SlotRevival = 9,
};

class CMOXSlotMachine;

// One cell of a reel: a transparent rectangle with its prize picture.
class CMOXSlotMachineItem : public eng::LayerColor {
public:
    static CMOXSlotMachineItem* create(int elementIndex);
    int getElementIndex() const { return elementIndex; }
    void setElementIndex(int index) { elementIndex = index; }
    int getCurrentId() const { return currentId; }
    void setCurrentId(int id) { currentId = id; }
    // Puts the prize picture at the cell's centre.
    void Arrange();
    // The picture of a prize (a loose picture or a sheet frame).
    static const char* PictureForElement(int index);

protected:
    CMOXSlotMachineItem() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

private:
    bool initWithElement(int index);
    int elementIndex = 0;
    int currentId = 0;
};

// One reel: ten cells in a strip that runs down and stops on its target.
class CMOXSlotMachineSlot : public eng::LayerColor {
public:
    // Row of the reel's centre point; the strip's visible band is rows 1.5 to 6.
    static constexpr int kCentreRow = 3;
    static constexpr float kStepTime = 0.5f;

    static CMOXSlotMachineSlot* create(CMOXSlotMachine* machine);

    int getNumberOfSlotItems() const { return static_cast<int>(items.size()); }
    const eng::RefVector<CMOXSlotMachineItem>& getItems() const { return items; }
    bool getIsWinningSet() const { return isWinningSet; }
    bool getSlotSpinComplete() const { return slotSpinComplete; }
    int getWinningItem() const { return winningItem; }
    // The prize this reel stops on.
    void setWinningItem(int index);
    void setSpinDuration(float seconds) { spinDuration = seconds; }
    float getSpinDuration() const { return spinDuration; }
    bool getIsSpinning() const { return isSpinning; }
    CMOXSlotMachineItem* getCenteredElement() const { return centeredElement; }
    CMOXSlotMachineItem* getElementAbove() const { return elementAbove; }
    CMOXSlotMachineItem* getElementBelow() const { return elementBelow; }
    float getItemHeight() const { return itemHeight; }

    void SlotSpinStarterCallback();
    // The reel step, every half second while spinning.
    void SlotStep(float dt);
    // Every frame: shows the cells in the band and moves a cell that ran out
    // at the bottom on top of the strip.
    void arrange(float dt);
    void callIndedChecker(float dt);
    void SlotSpinStopped();

    // Draws the strip inside the machine's window only: the centre row and its neighbours.
    void visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    CMOXSlotMachineSlot() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

private:
    bool initWithMachine(CMOXSlotMachine* owner);
    void moveItemsDown(int rows, float seconds);

    CMOXSlotMachine* machine = nullptr; // the owner, not retained
    eng::RefVector<CMOXSlotMachineItem> items;
    CMOXSlotMachineItem* topItem = nullptr;
    CMOXSlotMachineItem* centeredElement = nullptr;
    CMOXSlotMachineItem* elementAbove = nullptr;
    CMOXSlotMachineItem* elementBelow = nullptr;
    float itemHeight = 0;
    float spinDuration = 0;
    int winningItem = -1;
    bool isWinningSet = false;
    bool slotSpinComplete = true;
    bool isSpinning = false;
};

class CMOXSlotMachine : public eng::Layer {
public:
    static constexpr int kTotalSlotItems = 10;
    static constexpr int kReels = 3;

    static eng::Scene* GetScene();
    static CMOXSlotMachine* create();

    int getTotalSlotItems() const { return kTotalSlotItems; }
    const eng::RefVector<CMOXSlotMachineSlot>& getSlots() const { return slots; }
    bool getIsRunning() const { return isRunning; }
    void setIsRunning(bool running) { isRunning = running; }
    int getRemainingSpins() const { return remainingSpins; }
    void setRemainingSpins(int spins) { remainingSpins = spins; }
    int getWinningItem() const { return winningItem; }
    const std::vector<std::string>& getSlotWins() const { return slotWins; }
    eng::Label* getWinLabel() const { return winLabel.get(); }
    eng::Label* getSpinLabel() const { return spinLabel.get(); }
    eng::Label* getIncrementalLabel() const { return spinLabel.get(); }
    eng::Label* getUseSpins() const { return useSpins.get(); }
    eng::Label* getUseSpinsBg() const { return useSpinsBg.get(); }
    eng::Sprite* getMachineSprite() const { return machineSprite.get(); }
    eng::Sprite* getLeverSprite() const { return leverSprite.get(); }
    eng::Sprite* getWinSprite() const { return winSprite.get(); }
    eng::Sprite* getLightsTop() const { return lightsTop.get(); }
    eng::Sprite* getLightsBottom() const { return lightsBottom.get(); }
    eng::Sprite* getRedBlinkTop() const { return redBlinkTop.get(); }
    eng::Sprite* getGreenBlinkTop() const { return greenBlinkTop.get(); }
    eng::Sprite* getRedBlinkBottom() const { return redBlinkBottom.get(); }
    eng::Sprite* getGreenBlinkBottom() const { return greenBlinkBottom.get(); }
    int getCurrentIncrementValue() const { return currentIncrementValue; }
    int getTargetIncrementValue() const { return targetIncrementValue; }
    int getIncrementaalStepValue() const { return incrementaalStepValue; }
    eng::Action* getSpinSoundAction() const { return spinSoundAction.get(); }
    // The prizes won during this visit, in order.
    const std::vector<int>& getPrizesWon() const { return prizesWon; }
    // Whether the last evaluated spin won, and how many spins were evaluated.
    bool getLastSpinWon() const { return lastSpinWon; }
    int getSpinsEvaluated() const { return spinsEvaluated; }
    // Whether the machine has handed over: to the game-over screen or back to the run.
    bool getIsClosing() const { return closing; }
    // A prize's name for logs and reports ("double_lasagnas", ...).
    static const char* PrizeName(int index);

    // A pull of the lever.
    void SlotMachineStarterCallback();
    // Called by each reel when it has stopped.
    void SlotMachineStopped(CMOXSlotMachineSlot* reel);
    void CheckRevivalsAndBlasts();
    void CloseButtonCallBack();
    // A prize index from 0 to 9, not one won during this visit while fewer
    // than all ten have been won.
    int getRandom();

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

protected:
    CMOXSlotMachine() = default;
    ~CMOXSlotMachine() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

private:
    bool init() override;
    void buildDecoration();
    void buildLabels();
    void showSpinsLeft();
    void ApplyPrize(int index);
    void StartCountUp(int from, int to, int step);
    void CountUpTick(float dt);
    void LightAnimation(float dt);
    void NextStep();

    eng::RefVector<CMOXSlotMachineSlot> slots;
    eng::RefPtr<eng::Label> winLabel, spinLabel, useSpins, useSpinsBg;
    eng::RefPtr<eng::Sprite> machineSprite, leverSprite, leverBase, goSign, arrow, winSprite;
    eng::RefPtr<eng::Sprite> lightsTop, lightsBottom, redBlinkTop, greenBlinkTop, redBlinkBottom, greenBlinkBottom;
    eng::RefPtr<eng::Action> spinSoundAction;
    std::vector<std::string> slotWins;
    std::vector<int> prizesWon;
    unsigned spinSoundId = 0;
    int remainingSpins = 1;
    int winningItem = -1;
    int currentIncrementValue = 0;
    int targetIncrementValue = 0;
    int incrementaalStepValue = 1;
    int lightPhase = 0;
    int spinsEvaluated = 0;
    bool isRunning = false;
    bool lastSpinWon = false;
    bool closing = false;
};
