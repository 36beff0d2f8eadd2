#include "game/run/CMOXGameScene.h"

#include "game/run/CMOXGameLayer.h"

CMOXGameScene* CMOXGameScene::create()
{
    return eng::createAutoreleased<CMOXGameScene>();
}

void CMOXGameScene::SceneWillPop()
{
    // The run controller is the child with the controller's tag.
    if (GameLayer && getChildByTag(kGameLayerTag) == static_cast<eng::Node*>(GameLayer))
        GameLayer->ScenePopSetup();
}
