#include "game/run/CMOXGameScene.h"

#include "engine/scene/TextureCache.h"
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

void CMOXGameScene::onEnterTransitionDidFinish()
{
    eng::Scene::onEnterTransitionDidFinish();
    // The screen before is let go at the end of this frame (a fade still
    // holds it now), so the release waits for the next one.
    scheduleOnce([](float) { eng::TextureCache::getInstance().removeUnusedTextures(); }, "releaseUnusedPictures", 0);
}
