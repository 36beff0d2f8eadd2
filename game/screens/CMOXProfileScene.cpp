/*
 * Builds a screen with two tabs, character selection and inventory, and a back button beside the
 * tab buttons. init() creates both tab layers and hands them with their buttons to the tab view,
 * which decides which one is shown. A repeating action refreshes the balances of both layers,
 * shown or not. Leaving goes through the game manager to the main menu, but the back key first
 * deals with an open popup.
 */
#include "game/screens/CMOXProfileScene.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/ui/CMOXTiledSprite.h"

#include <algorithm>

eng::Scene* CMOXProfileScene::GetScene()
{
    // The layer is built first, so a failed init() gives no scene at all instead of an empty one.
    CMOXProfileScene* layer = create();
    eng::Scene* scene = layer ? eng::Scene::create() : nullptr;
    if (!scene)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

CMOXProfileScene* CMOXProfileScene::create()
{
    return eng::createAutoreleased<CMOXProfileScene>();
}

bool CMOXProfileScene::init()
{
    if (!eng::Layer::init())
        return false;
    eng::Director* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    const float W = win.width, H = win.height;
    const float ox = director->getVisibleOrigin().x;
    const float vw = director->getVisibleSize().width;
    // The visible share of the window's width, so r * W below is simply the visible width. With a
    // window of 1000 and 800 visible, r is 0.8; a window without width takes 1 to avoid dividing
    // by zero.
    const float r = W > 0 ? vw / W : 1;
    const float f = CMOXGameUtils::getImageScaleFactorX();

    // The sky, the light and the top decoration.
    if (CMOXTiledSprite* bg = CMOXTiledSprite::createTiledSprite("user_interface/background_screens/bg02.png", W, H)) {
        bg->setAnchorPoint(eng::Vec2::Zero);
        bg->setPosition(0, 0);
        CMOXGameUtils::AspectScale(bg, f);
        addChild(bg, -1);
    }
    if (eng::Sprite* light = CMOXButton::spriteForPicture("light01.png")) {
        light->setPosition(ox + 0.38f * r * W, 0.75f * H);
        addChild(light);
    }
    if (eng::Sprite* top = CMOXButton::spriteForPicture("tio01.png")) {
        // Half the picture's height is taken off so that its upper edge meets the top of the
        // window.
        top->setPosition(ox + 590 * r, H - top->getContentSize().height / 2);
        top->setScaleX(1.1f);
        addChild(top);
    }

    // The two tabs' layers.
    m_select = CMOXCharacterSelectLayer::create();
    m_inventory = CMOXCharacterInventory::create();
    m_backButton =
        CMOXButton::createScalable("btn_back01.png", this, menu_selector(CMOXProfileScene::BackButtonCallback));
    // The tab buttons get no handler here; they are passed to the tab view further down.
    CMOXButton* selectionTab = CMOXButton::create(CMOXTabView::kNormalTabPicture, std::string(), this, nullptr);
    CMOXButton* inventoryTab = CMOXButton::create(CMOXTabView::kNormalTabPicture, std::string(), this, nullptr);
    // Checked before any of these is added or used. The other methods rely on it and use both
    // layers and the back button without null checks.
    if (!m_select || !m_inventory || !m_backButton || !selectionTab || !inventoryTab) {
        eng::log("profile screen: its tabs or buttons could not be built; the screen is not built");
        return false;
    }
    m_inventory->setTag(kInventoryTag);
    addChild(m_select.get(), kLayerZ);
    addChild(m_inventory.get(), kLayerZ);

    // Back, and the tab buttons in a row beside it, one back button's width
    // apart; the row is drawn together where the window is too narrow for it.
    // Scaled about its own place, not about the middle of the window.
    m_backButton->setContentSize(eng::Size(0, 0));
    m_backButton->setScaleX(f);
    const float backWidth = m_backButton->getTouchArea().width * f;
    const float margin = 8 * r;
    // The back button sits at 17% of the visible width, scaled by f, but never so far left that
    // its touch area comes closer than the margin to the visible edge.
    const float backX = std::max(ox + 0.17f * r * W * f, ox + backWidth / 2 + margin);
    m_backButton->setPosition(backX, 0.07f * H);
    addChild(m_backButton.get(), kLayerZ);
    selectionTab->setText(CMOXTextProvider::getLocalizedString(kSelectionText));
    inventoryTab->setText(CMOXTextProvider::getLocalizedString(kInventoryText));
    const float tabHalf = inventoryTab->getTouchArea().width / 2;
    // The largest step that keeps the last tab inside the right margin. With ox 0, a visible width
    // of 400, margin 8, half a tab 60 and backX 100, room is 116. A back button 150 wide then
    // gives a step of 116, and the last tab is centred at 332 with its edge at 392. Negative room
    // becomes a step of 0, so the tabs never run to the left of the back button.
    const float room = (ox + vw - margin - tabHalf - backX) / 2;
    const float step = std::max(0.0f, std::min(backWidth, room));
    selectionTab->setPosition(backX + 1 * step, 0.07f * H);
    inventoryTab->setPosition(backX + 2 * step, 0.07f * H);
    CMOXGameUtils::FitInShownRect({m_backButton.get(), selectionTab, inventoryTab});
    // Both lists must keep the same order, and that order must match kSelectionTab (0) and
    // kInventoryTab (1), because CloseTabPopup() picks the popup by that index.
    m_tabView = CMOXTabView::create({selectionTab, inventoryTab}, {m_select.get(), m_inventory.get()});
    if (!m_tabView)
        return false;
    addChild(m_tabView.get(), kLayerZ);
    m_tabView->setEnabledTab(kSelectionTab);

    setKeypadEnabled(true);
    // The delay comes first in the sequence, so the first refresh happens one interval after the
    // screen is built.
    runAction(eng::RepeatForever::create(eng::Sequence::create(eng::DelayTime::create(kCoinInterval),
                                                               eng::CallFunc::create([this] { UpdateCoins(); }))));
    return true;
}

void CMOXProfileScene::UpdateCoins()
{
    m_select->UpdateCoins();
    m_inventory->UpdateCoins();
}

bool CMOXProfileScene::CloseTabPopup()
{
    // The popup's own NO path: it leaves the screen and its owner forgets it.
    CMOXPopup* popup = nullptr;
    const int tab = m_tabView->getEnabledTab();
    if (tab == kSelectionTab)
        popup = m_select->getUnlockPopup();
    else if (tab == kInventoryTab)
        popup = m_inventory->getPopup();
    // A popup that is still referenced but has no parent is already closed and does not count.
    if (!popup || !popup->getParent())
        return false;
    // Closing makes the owner drop its reference, so one is held here until the callback has
    // returned.
    eng::RefPtr<CMOXPopup> keep(popup);
    popup->NoButtonCallback(nullptr);
    return true;
}

void CMOXProfileScene::BackButtonCallback(eng::Ref*)
{
    // Disabled before the load so that a second press cannot ask for another one. An unchanged
    // current scene afterwards means the load led nowhere.
    m_backButton->setEnabled(false);
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    eng::Scene* before = manager->getCurrentSceneInstance();
    manager->loadScene(SceneMainMenu);
    // Nowhere to go: the screen stays usable.
    if (manager->getCurrentSceneInstance() == before)
        m_backButton->setEnabled(true);
}

void CMOXProfileScene::keyBackClicked()
{
    // Both tabs are checked, not just the one shown: a popup open on the hidden tab also keeps the
    // key from leaving the screen, although CloseTabPopup() does not close it.
    const bool selectOpen = m_select->getUnlockPopup() && m_select->getUnlockPopup()->getParent();
    const bool inventoryOpen = m_inventory->getPopup() && m_inventory->getPopup()->getParent();
    if (selectOpen || inventoryOpen) {
        // One popup at a time, and only the tab shown; the player stays.
        CloseTabPopup();
        return;
    }
    CMOXGameManager::sharedGameManager()->loadScene(SceneMainMenu);
}
