// A place in a level block where an item can go: one per map cell, plus the
// places that ladders and tunnels offer. The four cells of a 2 x 2 item form
// a group: the root (the square's lower-left cell) retains the other three,
// and occupying any of them occupies the whole group.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "engine/core/Node.h"

#include <cfloat>

class CMOXItemPlaceHolder : public eng::Node {
public:
    static CMOXItemPlaceHolder* create();
    static CMOXItemPlaceHolder* create(eng::Vec2 coordinate, bool canPlaceItem, bool isOccupied);

    bool init() override;
    virtual bool initWithParameters(eng::Vec2 coordinate, bool canPlaceItem, bool isOccupied);

    virtual eng::Vec2 getPositionWithinBlock() const { return PositionWithinBlock; }
    virtual void setPositionWithinBlock(eng::Vec2 position) { PositionWithinBlock = position; }
    // True when this place or any other place of its 2 x 2 group is taken.
    virtual bool getIsOccupied() const;
    // Also marks every other place of the group.
    virtual void setIsOccupied(bool occupied);
    virtual bool getCanPlaceItem() const { return CanPlaceItem; }
    virtual void setCanPlaceItem(bool on) { CanPlaceItem = on; }
    // Tile column and row in the block's map.
    virtual eng::Vec2 getCoordinate() const { return Coordinate; }
    virtual void setCoordinate(eng::Vec2 coordinate) { Coordinate = coordinate; }
    virtual CMOXItemPlaceHolder* getRootPlaceHolderForTwoCrossTwo() const { return RootPlaceHolderForTwoCrossTwo; }
    virtual void setRootPlaceHolderForTwoCrossTwo(CMOXItemPlaceHolder* root) { RootPlaceHolderForTwoCrossTwo = root; }
    // Empty unless this place is the root of a 2 x 2 group.
    virtual const eng::RefVector<CMOXItemPlaceHolder>& getOtherPlaceHoldersForTwoCrossTwoPlace() const
    {
        return OtherPlaceHoldersForTwoCrossTwoPlace;
    }
    // Keeps the places and makes this place the root of each of them.
    virtual void setOtherPlaceHoldersForTwoCrossTwoPlace(const eng::RefVector<CMOXItemPlaceHolder>& others);

protected:
    CMOXItemPlaceHolder() = default;
    ~CMOXItemPlaceHolder() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    eng::Vec2 PositionWithinBlock{FLT_MAX, FLT_MAX};
    bool IsOccupied = false;
    bool CanPlaceItem = false;
    eng::Vec2 Coordinate{FLT_MAX, FLT_MAX};
    CMOXItemPlaceHolder* RootPlaceHolderForTwoCrossTwo = nullptr; // not retained: the root outlives its group
    eng::RefVector<CMOXItemPlaceHolder> OtherPlaceHoldersForTwoCrossTwoPlace;
};
