/*
 * Creates item places and keeps the links and occupied flags of their groups. A root holds its
 * others in a retained list while they point back unretained, so no reference cycle forms, and
 * occupancy is read and written through that list.
 */
#include "game/level/CMOXItemPlaceHolder.h"

CMOXItemPlaceHolder* CMOXItemPlaceHolder::create()
{
    return eng::createAutoreleased<CMOXItemPlaceHolder>();
}

CMOXItemPlaceHolder* CMOXItemPlaceHolder::create(eng::Vec2 coordinate, bool canPlaceItem, bool isOccupied)
{
    auto* place = eng::createAutoreleased<CMOXItemPlaceHolder>();
    if (place)
        place->initWithParameters(coordinate, canPlaceItem, isOccupied);
    return place;
}

bool CMOXItemPlaceHolder::init()
{
    return eng::Node::init();
}

bool CMOXItemPlaceHolder::initWithParameters(eng::Vec2 coordinate, bool canPlaceItem, bool isOccupied)
{
    // PositionWithinBlock is left alone: on a new place it stays at FLT_MAX until its setter runs.
    Coordinate = coordinate;
    CanPlaceItem = canPlaceItem;
    IsOccupied = isOccupied;
    return true;
}

// The comparison with this spares a member that another root has since claimed.
CMOXItemPlaceHolder::~CMOXItemPlaceHolder()
{
    // A group member that outlives its root must not point back at it.
    for (auto& other : OtherPlaceHoldersForTwoCrossTwoPlace)
        if (other->RootPlaceHolderForTwoCrossTwo == this)
            other->RootPlaceHolderForTwoCrossTwo = nullptr;
}

bool CMOXItemPlaceHolder::getIsOccupied() const
{
    if (IsOccupied)
        return true;
    for (const auto& other : OtherPlaceHoldersForTwoCrossTwoPlace)
        if (other->IsOccupied)
            return true;
    return false;
}

void CMOXItemPlaceHolder::setIsOccupied(bool occupied)
{
    // Writes the others' fields directly, so the call does not go on into their own lists.
    IsOccupied = occupied;
    for (auto& other : OtherPlaceHoldersForTwoCrossTwoPlace)
        other->IsOccupied = occupied;
}

void CMOXItemPlaceHolder::setOtherPlaceHoldersForTwoCrossTwoPlace(const eng::RefVector<CMOXItemPlaceHolder>& others)
{
    // Copy first: `others` may be our own array.
    eng::RefVector<CMOXItemPlaceHolder> kept = others;
    OtherPlaceHoldersForTwoCrossTwoPlace = kept;
    for (auto& other : OtherPlaceHoldersForTwoCrossTwoPlace)
        other->setRootPlaceHolderForTwoCrossTwo(this);
}
