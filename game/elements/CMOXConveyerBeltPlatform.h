// Conveyor belts: animated belt pictures over the tiles; the character reads
// direction and speed on contact and is carried along. The Sneakers3 gadget
// slows every belt down.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Sprite.h"
#include "game/elements/CMOXPlatform.h"

class CMOXConveyerBeltPlatform : public CMOXPlatform {
public:
    static CMOXConveyerBeltPlatform* create();
    static CMOXConveyerBeltPlatform* create(eng::Sprite* sprite, b2Body* body);

    bool init() override;
    bool initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body) override;

    // +1 carries to the right, -1 to the left.
    virtual int getConveyerBeltDirection() const { return ConveyerBeltDirection; }
    virtual void setConveyerBeltDirection(int direction) { ConveyerBeltDirection = direction; }
    // Points per second, the Sneakers3 reduction included.
    virtual float getConveyerBeltSpeed() const { return ConveyerBeltSpeed; }
    virtual void setConveyerBeltSpeed(float speed) { ConveyerBeltSpeed = speed; }
    virtual const eng::RefVector<eng::Sprite>& getArrayOfImages() const { return ArrayOfImages; }
    virtual void setArrayOfImages(const eng::RefVector<eng::Sprite>& images) { ArrayOfImages = images; }
    virtual const eng::RefVector<eng::Action>& getArrayOfAnimations() const { return ArrayOfAnimations; }
    virtual void setArrayOfAnimations(const eng::RefVector<eng::Action>& actions) { ArrayOfAnimations = actions; }
    virtual int getSneaker3SpeedFactor() const { return Sneaker3SpeedFactor; }
    virtual void setSneaker3SpeedFactor(int factor) { Sneaker3SpeedFactor = factor; }

    void destroyElement() override;
    // The belts stand still while frozen.
    void setFreezed(bool frozen) override;
    void MoveObstacleOffScreen(bool animated) override;
    void MoveObstacleInsideScreen(bool animated) override;
    // One animated belt picture per tile.
    void SetupPlatform() override;
    bool IsConveyerBeltPlatform() override { return true; }

    float getSpeedMultiplier() const { return speedMultiplier; }

protected:
    CMOXConveyerBeltPlatform();
    ~CMOXConveyerBeltPlatform() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    // Seconds per frame of the belt animation.
    virtual float frameDelay() const { return 0.07f; }
    void applySneakers();

    int ConveyerBeltDirection = 1;
    float ConveyerBeltSpeed = 50.0f;
    eng::RefVector<eng::Sprite> ArrayOfImages;
    eng::RefVector<eng::Action> ArrayOfAnimations;
    int Sneaker3SpeedFactor = 0;
    float speedMultiplier = 1.0f;
};

class CMOXTurboConveyerBeltPlatform : public CMOXConveyerBeltPlatform {
public:
    static CMOXTurboConveyerBeltPlatform* create();
    static CMOXTurboConveyerBeltPlatform* create(eng::Sprite* sprite, b2Body* body);
    bool IsTurboConveyerBeltPlatform() override { return true; }

protected:
    CMOXTurboConveyerBeltPlatform();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    float frameDelay() const override { return 0.04f; }
};
