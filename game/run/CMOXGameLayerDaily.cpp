// The run's part in the daily challenge: a caught meal goes to the block
// layer, which tells the challenge.
#include "game/items/CMOXCollectableItem.h"
#include "game/level/CMOXBlockLayer.h"
#include "game/run/CMOXGameLayer.h"

void CMOXGameLayer::CharacterDidCollectFoodItem(eng::Node* food)
{
    auto* meal = dynamic_cast<CMOXFoodItem*>(food);
    if (meal && getBlockLayer())
        getBlockLayer()->CollectedFoodItem(meal);
}
