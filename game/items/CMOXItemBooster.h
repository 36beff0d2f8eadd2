// The eight booster pick-ups. Each plays its idle animation where it waits;
// on contact with the character it is marked collected (which counts one
// power-up picked up) and tells the run, or the character, what to start.
#pragma once

#include "game/items/CMOXCollectableItem.h"

class CMOXItemBooster : public CMOXCollectableItem {
public:
    // Marking a booster collected also reports the pick-up, once: to the
    // run and to the missions' power-up count.
    void setIsCollected(bool collected) override;
    virtual bool IsItemBooster() { return true; }
    // What kind of booster this is.
    virtual EIngameItemType getBoosterType() const = 0;

protected:
    CMOXItemBooster();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    // The sprite from the frame `picture` on a booster sensor; with a
    // `format` (one %d) it loops frames 1 to `frames` of `delay` seconds
    // each, then stays still `still` seconds more.
    bool initBooster(eng::Vec2 position, const char* picture, const char* format = nullptr, int frames = 0,
                     float delay = 0, float still = 0);
    // The character when it is the element touched, else none.
    CMOXPhysicsElement* touchingCharacter() const;
};

class CMOXPogoStick : public CMOXItemBooster {
public:
    static CMOXPogoStick* create(eng::Vec2 position);
    bool initWithPosition(eng::Vec2 position) override;
    bool Collided() override;
    EIngameItemType getBoosterType() const override { return ItemExtremePogoStick; }

protected:
    CMOXPogoStick();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

class CMOXToyCarItem : public CMOXItemBooster {
public:
    static CMOXToyCarItem* create(eng::Vec2 position);
    bool initWithPosition(eng::Vec2 position) override;
    bool Collided() override;
    virtual bool IsToyCar() { return true; }
    EIngameItemType getBoosterType() const override { return ItemToyCar; }

protected:
    CMOXToyCarItem();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

class CMOXUSDollar : public CMOXItemBooster {
public:
    static CMOXUSDollar* create(eng::Vec2 position);
    bool initWithPosition(eng::Vec2 position) override;
    bool Collided() override;
    bool IsUSDollar() override { return true; }
    EIngameItemType getBoosterType() const override { return ItemUSDollar; }

protected:
    CMOXUSDollar();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

class CMOXDuckyFloatItem : public CMOXItemBooster {
public:
    static CMOXDuckyFloatItem* create(eng::Vec2 position);
    bool initWithPosition(eng::Vec2 position) override;
    bool Collided() override;
    bool IsDuckyFloatItem() override { return true; }
    EIngameItemType getBoosterType() const override { return ItemDucky; }

protected:
    CMOXDuckyFloatItem();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

class CMOXIceCube : public CMOXItemBooster {
public:
    static CMOXIceCube* create(eng::Vec2 position);
    bool initWithPosition(eng::Vec2 position) override;
    bool Collided() override;
    bool IsIceCube() override { return true; }
    EIngameItemType getBoosterType() const override { return ItemIceCube; }

protected:
    CMOXIceCube();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

class CMOXSuperman : public CMOXItemBooster {
public:
    static CMOXSuperman* create(eng::Vec2 position);
    bool initWithPosition(eng::Vec2 position) override;
    bool Collided() override;
    EIngameItemType getBoosterType() const override { return ItemSuperman; }

protected:
    CMOXSuperman();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

class CMOXAnchor : public CMOXItemBooster {
public:
    static CMOXAnchor* create(eng::Vec2 position);
    bool initWithPosition(eng::Vec2 position) override;
    bool Collided() override;
    bool IsAnchor() override { return true; }
    EIngameItemType getBoosterType() const override { return ItemAnchor; }

protected:
    CMOXAnchor();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

class CMOXThunderBolt : public CMOXItemBooster {
public:
    static CMOXThunderBolt* create(eng::Vec2 position);
    bool initWithPosition(eng::Vec2 position) override;
    bool Collided() override;
    virtual bool IsThunderBolt() { return true; }
    EIngameItemType getBoosterType() const override { return ItemThunderBolt; }

protected:
    CMOXThunderBolt();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};
