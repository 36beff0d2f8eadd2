// A meal of the daily challenge: a small sensor that only the character
// touches. Caught, it tells the run once and asks to go.
#pragma once

#include "game/app/CMOXTypes.h"
#include "game/run/CMOXPhysicsElement.h"

#include <string>

class CMOXFoodItem : public CMOXPhysicsElement {
public:
    // `name` is the meal's name, the base of its frame ("apple" shows "apple.png").
    static CMOXFoodItem* create(eng::Vec2 position, const std::string& name, EFoodItemType type);
    virtual bool initWithPosition(eng::Vec2 position);

    virtual bool getIsCollected() const { return IsCollected; }
    virtual void setIsCollected(bool collected) { IsCollected = collected; }
    virtual EFoodItemType getFooItemType() const { return FooItemType; }
    virtual void setFooItemType(EFoodItemType type) { FooItemType = type; }
    virtual bool getIsMissedByCharacter() const { return IsMissedByCharacter; }
    virtual void setIsMissedByCharacter(bool missed) { IsMissedByCharacter = missed; }
    const std::string& getFoodName() const { return foodName; }

    bool Collided() override;
    bool IsCollectableItem() override { return true; }
    bool IsFoodItem() override { return true; }

protected:
    CMOXFoodItem();
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool IsCollected = false;
    EFoodItemType FooItemType = FoodNone;
    bool IsMissedByCharacter = false;
    std::string foodName;
};
