/*
 * Builds the shop screen: two boards, a title, the coin balance, and a tab view switching between
 * the gadgets and boosters pages. After init a timer keeps the title and balance current by
 * comparing them with the enabled tab and the stored coins, so the pages need not report changes
 * to this layer. Both ways back end in Leave, which pops the shop when it lies over another scene
 * and otherwise loads the main menu; the back key first lets the open page close a popup.
 */
#include "game/screens/CMOXShopScene.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kFont = "Common/Mungo.ttf";
constexpr int kGadgetsText = 9;
constexpr int kBoostersText = 10;

// The balance is read from the profile at each call, and a negative one shows as 0: a stored -5
// gives " 0".
std::string coinText()
{
    const int coins = eng::UserDefault::getInstance().getIntegerForKey(ProfileKeys::TotalBobbinCoins, 0);
    return " " + std::to_string(std::max(0, coins));
}

} // namespace

eng::Scene* CMOXShopScene::GetScene()
{
    // The layer is built first, so no scene is made when the shop cannot be. The tag lets the
    // layer be found again in its scene.
    CMOXShopScene* layer = create(kGadgetsTab);
    eng::Scene* scene = layer ? eng::Scene::create() : nullptr;
    if (!scene)
        return nullptr;
    scene->addChild(layer, 0, kLayerTag);
    return scene;
}

eng::Scene* CMOXShopScene::GetBoostersTab()
{
    CMOXShopScene* layer = create(kBoostersTab);
    eng::Scene* scene = layer ? eng::Scene::create() : nullptr;
    if (!scene)
        return nullptr;
    scene->addChild(layer, 0, kLayerTag);
    return scene;
}

// Null when initWithTab fails; callers must test for it.
CMOXShopScene* CMOXShopScene::create(int tab)
{
    auto* shop = eng::createAutoreleased<CMOXShopScene>();
    return shop && shop->initWithTab(tab) ? shop : nullptr;
}

bool CMOXShopScene::initWithTab(int tab)
{
    if (!eng::Layer::init())
        return false;
    eng::Director* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    const float W = win.width, H = win.height;

    // The pictures of this screen: the boards and rows, the gadgets, the
    // boosters and the cookie.
    auto& frames = eng::SpriteFrameCache::getInstance();
    // The sheets have to be loaded before the pictures below are asked for, since those may be
    // frames of them.
    for (const char* sheet :
         {"user_interface/genericSprites.plist", "objects/gadgets/gadgetSprites.plist",
          "objects/in_game_items/itemSprites.plist", "user_interface/game_play/gameplaySprites.plist"})
        frames.addSpriteFramesWithFile(sheet);

    eng::Sprite* top = CMOXButton::spriteForPicture("board_up01.png");
    eng::Sprite* bottom = CMOXButton::spriteForPicture("board_down01.png");
    m_backButton = CMOXButton::createScalable("btn_back01.png", this, menu_selector(CMOXShopScene::BackButtonCallback));
    CMOXButton* gadgetsTab = CMOXButton::create(CMOXTabView::kNormalTabPicture, std::string(), this, nullptr);
    CMOXButton* boostersTab = CMOXButton::create(CMOXTabView::kNormalTabPicture, std::string(), this, nullptr);
    // The required pictures are checked together before anything is added, so a failure here
    // leaves no half-built screen. The cookie is optional and is tested where it is placed.
    if (!top || !bottom || !m_backButton || !gadgetsTab || !boostersTab) {
        eng::log("shop: the screen's pictures are not loaded; the screen is not built");
        return false;
    }
    m_gadgets = CMOXGadgetsLayer::create();
    m_boosters = CMOXBoostersLayer::create();
    if (!m_gadgets || !m_boosters)
        return false;

    if (eng::LayerColor* background = eng::LayerColor::create(eng::Color4B(250, 226, 160, 255), W, H))
        addChild(background, -1);

    top->setAnchorPoint(eng::Vec2(0.5f, 1));
    top->setPosition(eng::Vec2(W / 2, H));
    // Stretches the board to the window's width only: a picture 480 wide in a window of 640 gets
    // 1.33. The height stays unscaled, so the touch rectangles below use the content height as it
    // is.
    top->setScaleX(W / top->getContentSize().width);
    addChild(top, 20);
    bottom->setAnchorPoint(eng::Vec2(0.5f, 0));
    bottom->setPosition(eng::Vec2(W / 2, 0));
    bottom->setScaleX(W / bottom->getContentSize().width);
    addChild(bottom, 20);
    m_topBoard = eng::Rect(0, H - top->getContentSize().height, W, top->getContentSize().height);
    m_bottomBoard = eng::Rect(0, 0, W, bottom->getContentSize().height);
    const float topY = H - top->getContentSize().height / 2;

    m_backButton->setPosition(eng::Vec2(W * 0.15f, topY));
    m_backButton->setContentSize(eng::Size(0, 0));
    m_backButton->setScale(0.8f);
    addChild(m_backButton.get(), 22);

    // The titles: a shadow under the text.
    m_titleShadow = eng::Label::create("", kFont, 44);
    m_title = eng::Label::create("", kFont, 44);
    if (!m_title || !m_titleShadow)
        return false;
    m_titleShadow->setColor(eng::Color3B(0, 0, 0));
    m_titleShadow->setPosition(eng::Vec2(W / 2 + 2, topY - 2));
    m_title->setPosition(eng::Vec2(W / 2, topY));
    addChild(m_titleShadow.get(), 21);
    addChild(m_title.get(), 22);

    // The balance by the part of the window the frame shows.
    const eng::Rect shown = CMOXGameUtils::getShownRect();
    if (eng::Sprite* cookie = CMOXButton::spriteForPicture("hud_coin.png")) {
        cookie->setScale(0.7f);
        cookie->setPosition(eng::Vec2(shown.getMinX() + 0.74f * shown.size.width, topY));
        addChild(cookie, 21);
    }
    m_coinLabel = eng::Label::create(coinText(), kFont, 34);
    if (!m_coinLabel)
        return false;
    m_coinLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    m_coinLabel->setPosition(eng::Vec2(shown.getMinX() + 0.77f * shown.size.width, topY));
    addChild(m_coinLabel.get(), 22);

    // The two tabs on the bottom board.
    gadgetsTab->setText(CMOXTextProvider::getLocalizedString(kGadgetsText), kFont, 30);
    boostersTab->setText(CMOXTextProvider::getLocalizedString(kBoostersText), kFont, 30);
    const float tabY = bottom->getContentSize().height / 2;
    gadgetsTab->setPosition(eng::Vec2(W * 0.3f, tabY));
    boostersTab->setPosition(eng::Vec2(W * 0.7f, tabY));
    // UpdateTitle and CloseTabPopup compare the enabled tab with kGadgetsTab and kBoostersTab, so
    // the order of buttons and pages here must agree with those constants.
    m_tabView = CMOXTabView::create({gadgetsTab, boostersTab}, {m_gadgets.get(), m_boosters.get()});
    if (!m_tabView)
        return false;
    addChild(m_tabView.get(), 22);
    // Any value other than the boosters tab opens the gadgets. UpdateTitle follows at once so that
    // the title is filled before the first tick.
    m_tabView->setEnabledTab(tab == kBoostersTab ? kBoostersTab : kGadgetsTab);
    UpdateTitle();
    // A tall phone crops the sides of the boards: back and the tabs stay whole
    // on screen, and back keeps clear of the wider of the two titles.
    CMOXGameUtils::FitInShownRect({m_backButton.get()});
    CMOXGameUtils::FitInShownRect({gadgetsTab, boostersTab});
    float titleWidth = 0;
    // Both titles are measured, so the size found for back holds on either tab and need not change
    // when the player switches.
    for (int id : {kGadgetsText, kBoostersText})
        if (eng::Label* probe = eng::Label::create(CMOXTextProvider::getLocalizedString(id), kFont, 44))
            titleWidth = std::max(titleWidth, probe->getContentSize().width);
    const eng::Rect back = CMOXGameUtils::getWorldBox(m_backButton.get());
    const float titleLeft = W / 2 - titleWidth / 2 - 8;
    if (back.getMaxX() > titleLeft && back.size.width > 0) {
        // Shrinks back until its right edge meets the title's left, but not below half its size.
        // With back from 40 to 180 and the title's left at 162, k = 122 / 140 = 0.87, and the
        // scale goes from 0.8 to about 0.7. Moving x by the same share keeps the left edge at 40.
        const float k = std::max(0.5f, (titleLeft - back.getMinX()) / back.size.width);
        m_backButton->setScale(m_backButton->getScale() * k);
        m_backButton->setPositionX(m_backButton->getPositionX() -
                                   (1 - k) * (m_backButton->getPositionX() - back.getMinX()));
    }

    // Touches on the boards go no further; the buttons on them are asked first.
    setTouchPriority(-127);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // The tab buttons were created without a handler of this layer, so polling is how it learns of
    // a new tab or balance.
    schedule(schedule_selector(CMOXShopScene::tick), kTitleInterval);
    return true;
}

void CMOXShopScene::tick(float)
{
    UpdateTitle();
}

void CMOXShopScene::UpdateCoins()
{
    const std::string s = coinText();
    // Sets the label only when the text differs, as this runs on every tick.
    if (m_coinLabel && m_coinLabel->getString() != s)
        m_coinLabel->setString(s);
}

void CMOXShopScene::UpdateTitle()
{
    const int tab = m_tabView ? m_tabView->getEnabledTab() : -1;
    // The tab shown last is remembered, so the title and its shadow change once per switch.
    // Without a tab view the index is -1 and the title is left alone.
    if (tab != m_shownTab && tab >= 0) {
        m_shownTab = tab;
        const std::string t = CMOXTextProvider::getLocalizedString(tab == kGadgetsTab ? kGadgetsText : kBoostersText);
        m_title->setString(t);
        m_titleShadow->setString(t);
    }
    UpdateCoins();
}

bool CMOXShopScene::ccTouchBegan(eng::Touch* touch, eng::Event*)
{
    const eng::Vec2 p = touch->getLocation();
    return m_topBoard.containsPoint(p) || m_bottomBoard.containsPoint(p);
}

// True tells keyBackClicked that the key has been used up and the shop stays open; false lets it
// go on to leave.
bool CMOXShopScene::CloseTabPopup()
{
    const int tab = m_tabView ? m_tabView->getEnabledTab() : -1;
    if (tab == kGadgetsTab)
        return m_gadgets->ClosePopup();
    if (tab == kBoostersTab)
        return m_boosters->ClosePopup();
    return false;
}

void CMOXShopScene::Leave(bool askLastPushed)
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    // The button passes true and so also counts a shop that was the last scene pushed; the back
    // key passes false and relies on the first two tests.
    const bool overAnother = manager->getBackgroundScene() == SceneGameOver ||
                             manager->getLastScene() == SceneProfile ||
                             (askLastPushed && manager->getLastPushedScene() == SceneShop);
    if (overAnother) {
        manager->PopTopScene();
        return;
    }
    // The scene and the three records are taken before loadScene, which may change the records
    // even when no menu comes up. An unchanged scene pointer afterwards means the load failed, and
    // the records are put back so that a later Leave decides from the same state.
    eng::Scene* before = manager->getCurrentSceneInstance();
    const ESceneType current = manager->getCurrentScene(), last = manager->getLastScene(),
                     background = manager->getBackgroundScene();
    manager->loadScene(SceneMainMenu);
    if (manager->getCurrentSceneInstance() != before)
        return;
    // No menu could be built: the shop stays, and so does the record of it.
    eng::log("shop: the main menu could not be opened; the shop stays");
    manager->setCurrentScene(current);
    manager->setLastScene(last);
    manager->setBackgroundScene(background);
}

void CMOXShopScene::BackButtonCallback(eng::Ref*)
{
    Leave(true);
}

void CMOXShopScene::keyBackClicked()
{
    if (CloseTabPopup())
        return;
    Leave(false);
}
