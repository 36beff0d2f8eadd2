#include "game/run/CMOXGameScene.h"

#include "game/run/CMOXGameLayer.h"

CMOXGameScene* CMOXGameScene::create()
{
    return eng::createAutoreleased<CMOXGameScene>();
}

void CMOXGameScene::SceneWillPop()
{
    if (auto* run = dynamic_cast<CMOXGameLayer*>(getChildByTag(kGameLayerTag)))
        run->ScenePopSetup();
}
