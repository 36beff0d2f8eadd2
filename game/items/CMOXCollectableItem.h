// What the character picks up in a run: the cookie, the free-spin G-coin, the
// giant coin, the lasagna and the meals of the daily challenge (the boosters
// build on the same base). An item is a small sensor that only the
// character touches; on contact it marks itself collected, tells the run what
// was collected and either asks to go at once or shows its pick-up first and
// then asks to go.
#pragma once

#include "engine/base/RefPtr.h"
#include "game/app/CMOXTypes.h"
#include "game/run/CMOXPhysicsElement.h"

#include <cstdint>
#include <string>

namespace eng {
class Texture2D;
}
class CMOXItemSpawningHandler;

class CMOXCollectableItem : public CMOXPhysicsElement {
public:
    virtual bool getIsCollected() const { return IsCollected; }
    virtual void setIsCollected(bool collected) { IsCollected = collected; }
    // The spawner that made the item (not retained); none for the others.
    virtual CMOXItemSpawningHandler* getHandler() const { return Handler; }
    virtual void setHandler(CMOXItemSpawningHandler* handler) { Handler = handler; }
    virtual bool getIsMoveScheduled() const { return IsMoveScheduled; }
    virtual void setIsMoveScheduled(bool on) { IsMoveScheduled = on; }

    virtual bool initWithPosition(eng::Vec2 position) = 0;
    // Reports a collected item to the run; the item stays.
    bool Collided() override;
    bool IsCollectableItem() override { return true; }

    // The magnet: from the first call on, every frame the item is pulled
    // toward the target's sprite (its body turns dynamic). Only cookies,
    // G-coins and lasagnas answer it.
    virtual void MoveToBody(eng::Node* sender, CMOXPhysicsElement* target);
    // One frame of the pick-up fade of an item of a spawner (its frame
    // calls it); nothing otherwise.
    void AdvancePickUp(float dt);

protected:
    CMOXCollectableItem();
    ~CMOXCollectableItem() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    // Puts the sprite at the position on a static sensor circle of `radius`
    // points that collides only with the character.
    bool initItem(eng::Sprite* sprite, eng::Vec2 position, float radius, std::uint16_t category);
    // The pull of the magnet per point of distance; 0: not attracted.
    virtual float attractionFactor() const { return 0; }
    // Fades the sprite out over `fade` seconds, waits `hold` more, then asks
    // the run to remove the item.
    void StartPickUpFade(float fade, float hold);
    bool hasDynamicBody() const;

    bool IsCollected = false;
    CMOXItemSpawningHandler* Handler = nullptr;
    bool IsMoveScheduled = false;

private:
    void attractTick(float dt);
    void pickUpTick(float dt);

    eng::RefPtr<CMOXPhysicsElement> attractionTarget;
    float fadeSeconds = 0, holdSeconds = 0, pickUpElapsed = 0;
    bool pickUpRunning = false;
};

// A cookie: the soft currency of Arcade mode.
class CMOXCoin : public CMOXCollectableItem {
public:
    static CMOXCoin* create(eng::Vec2 position);
    bool initWithPosition(eng::Vec2 position) override;

    virtual bool getIsFallingCoin() const { return IsFallingCoin; }
    virtual void setIsFallingCoin(bool on) { IsFallingCoin = on; }
    // A cookie of the coin shower goes after 5 s unless collected before.
    void ShowFallingAnimation();

    bool Collided() override;
    bool IsCoin() override { return true; }

protected:
    CMOXCoin();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    float attractionFactor() const override { return 6; }

    bool IsFallingCoin = false;

private:
    void fallingTimeOver(float dt);
    eng::RefPtr<eng::Texture2D> crumbs; // the bitten cookie shown on pick-up
};

// The free-spin coin of Endless mode.
class CMOXGCoin : public CMOXCoin {
public:
    static CMOXGCoin* create(eng::Vec2 position);
    bool initWithPosition(eng::Vec2 position) override;
    bool Collided() override;
    bool IsGCoin() override { return true; }

protected:
    CMOXGCoin();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    float attractionFactor() const override { return 5; }
};

// The giant coin of Arcade mode: five cookies at once, in a burst of crumbs.
class CMOXGiantBobbinCoin : public CMOXCoin {
public:
    static CMOXGiantBobbinCoin* create(eng::Vec2 position);
    bool initWithPosition(eng::Vec2 position) override;
    bool Collided() override;

protected:
    CMOXGiantBobbinCoin();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

// A lasagna: the currency of Endless mode that buys checkpoints.
class CMOXLasagna : public CMOXCollectableItem {
public:
    static CMOXLasagna* create(eng::Vec2 position);
    bool initWithPosition(eng::Vec2 position) override;

    virtual bool getIsFallingLasagna() const { return IsFallingLasagna; }
    virtual void setIsFallingLasagna(bool on) { IsFallingLasagna = on; }

    bool Collided() override;
    bool IsLasagna() override { return true; }

protected:
    CMOXLasagna();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    float attractionFactor() const override { return 6; }

    bool IsFallingLasagna = false;
};

// A meal of the daily challenge.
class CMOXFoodItem : public CMOXCollectableItem {
public:
    // `name` is the meal's frame ("Apple" or "Apple.png").
    static CMOXFoodItem* create(eng::Vec2 position, const std::string& name, EFoodItemType type);
    bool initWithPosition(eng::Vec2 position) override;

    virtual EFoodItemType getFooItemType() const { return FooItemType; }
    virtual void setFooItemType(EFoodItemType type) { FooItemType = type; }
    virtual bool getIsMissedByCharacter() const { return IsMissedByCharacter; }
    virtual void setIsMissedByCharacter(bool missed) { IsMissedByCharacter = missed; }
    const std::string& getFoodName() const { return foodName; }

    bool Collided() override;
    bool IsFoodItem() override { return true; }

protected:
    CMOXFoodItem();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    EFoodItemType FooItemType = FoodNone;
    bool IsMissedByCharacter = false;
    std::string foodName;
};
