/*
 * Builds the stage screen from the bottom up and sends each press on it to another scene or to a
 * popup. The stage index, 0 to 4, ties everything together: it picks the picture, the saved unlock
 * key and the locked text, and travels as the map item's tag into the press callback. The layer
 * watches touches beside the buttons without claiming them, so it can enlarge a lock while the map
 * button and the scroll view handle the same finger. The hint for a first visit runs last in init,
 * because it disables and reorders buttons that must already exist.
 */
#include "game/screens/CMOXStageSelectScene.h"

#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/screens/CMOXMenuScreens.h"
#include "game/screens/CMOXMenuTutorial.h"
#include "game/ui/CMOXTiledSprite.h"

using namespace CMOXMenuScreens;

namespace {

constexpr int kTouchPriority = -400;
constexpr int kKeptButtonPriority = -800;
// Indexed by stage, in the same order as kLockedTexts, the Locks and StageButtons arrays and the
// values cast to EArcadeThemes. Reordering one list alone would open the wrong stage.
constexpr const char* kMaps[] = {"pirate_map.png", "stone_map.png", "egyptian_map.png", "food_map.png",
                                 "futuristic_map.png"};
// The text that names the stage to finish first, per stage (none for Pirate).
constexpr int kLockedTexts[] = {0, 143, 144, 145, 146};

// Z orders inside the scroll view's content.
constexpr int kZBubble = 0;
// Locks use kZStage + 1, so they stay above their map but under the veil at 5. Only a button
// raised to kZKept shows above the veil.
constexpr int kZStage = 1;
constexpr int kZVeil = 5;
constexpr int kZKept = 10;

bool stageOpen(int theme)
{
    // The second argument is the default when nothing is saved yet: stage 0 starts open, the
    // others locked. The theme indexes the key table unchecked, so it must be 0 to 4.
    return eng::UserDefault::getInstance().getBoolForKey(ProfileKeys::StageUnlockedKeys[theme], theme == 0);
}

} // namespace

eng::Scene* CMOXStageSelectScene::GetScene()
{
    eng::Scene* scene = eng::Scene::create();
    CMOXStageSelectScene* layer = create();
    if (!scene || !layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

CMOXStageSelectScene* CMOXStageSelectScene::create()
{
    return eng::createAutoreleased<CMOXStageSelectScene>();
}

CMOXStageSelectScene::~CMOXStageSelectScene()
{
    // The popup holds a pointer back to this layer and may outlive it if something else still
    // refers to it, so the link is cut here.
    if (popup)
        popup->setDelegate(nullptr);
}

bool CMOXStageSelectScene::init()
{
    if (!Layer::init())
        return false;
    const eng::Size w = win();
    const eng::Vec2 origin = visibleOrigin();
    const eng::Size visible = visibleSize();

    // 1. Background, board, strip and the title.
    Background = CMOXTiledSprite::createTiledSprite("user_interface/background_screens/bg03.png", w.width, w.height);
    if (Background) {
        Background->setAnchorPoint({0, 0});
        addChild(Background.get(), 0);
    }
    Board = CMOXButton::spriteForPicture("character_select.png");
    if (Board) {
        Board->setPosition({0.5f * w.width, w.height - 0.2f * Board->getContentSize().height});
        addChild(Board.get(), 20);
    }
    Strip = CMOXButton::spriteForPicture("stage_border.png");
    if (Strip) {
        Strip->setPosition({0.5f * w.width, 0.12f * w.height});
        addChild(Strip.get(), 20);
    }
    const std::string title = CMOXTextProvider::getLocalizedString(91);
    TitleShadow = eng::Label::create(title, kFont, 70);
    Title = eng::Label::create(title, kFont, 70);
    if (Title && TitleShadow) {
        TitleShadow->setColor(eng::Color3B(0, 0, 0));
        Title->setColor(eng::Color3B(255, 255, 0));
        TitleShadow->setPosition({0.505f * w.width, 0.95f * w.height});
        Title->setPosition({0.5f * w.width, 0.95f * w.height});
        // A title taller than 90 % of the board shrinks to 0.7. The shadow takes the same scale,
        // or it would show around the letters.
        if (Board && Title->getContentSize().height > 0.9f * Board->getContentSize().height) {
            Title->setScale(0.7f);
            TitleShadow->setScale(0.7f);
        }
        addChild(TitleShadow.get(), 21);
        addChild(Title.get(), 22);
    }

    // 2. The scroll of stages.
    ScrollView = eng::ScrollView::create({w.width, 1.68f * w.height});
    if (!ScrollView)
        return false;
    ScrollView->setDirection(eng::ScrollView::Direction::Vertical);
    // The view is 1.68 screens high and the content 2, which leaves 0.32 of a screen to scroll.
    // The top map sits at 0.88 + 0.2 = 1.08 screen heights, so it needs that scroll to come down
    // to 0.76.
    ScrollView->setContentSize({w.width, 2 * w.height});
    ScrollView->setContentOffset({0, 0});
    ScrollView->setPosition({0, 0});
    addChild(ScrollView.get(), 5);
    eng::Node* content = ScrollView->getContainer();

    // 3. Each stage: bubble, map button, lock.
    for (int i = 0; i < kStages; ++i) {
        // Odd stages mirror even ones, giving a zigzag path. Stage 0 has its bubble at 0.42 of the
        // visible width and its map at 0.68; stage 1 has them at 0.62 and 0.32.
        const bool odd = i % 2 == 1;
        const bool open = stageOpen(i);
        eng::Sprite* bubble = CMOXButton::spriteForPicture("mungo_bubble.png");
        const float bubbleX = origin.x + (odd ? 0.62f : 0.42f) * visible.width;
        const float bubbleY = (0.2f * i + 0.08f) * w.height;
        if (bubble) {
            bubble->setPosition({bubbleX, bubbleY});
            if (odd) {
                bubble->setRotation(-8);
                bubble->setFlipX(true);
            }
            content->addChild(bubble, kZBubble);
            Bubbles[i] = bubble;
        }
        CMOXButton* map =
            CMOXButton::createScalable(kMaps[i], this, menu_selector(CMOXStageSelectScene::StageSelectedBeginCallBack),
                                       menu_selector(CMOXStageSelectScene::StageSelectedEndCallBack));
        // A missing map ends init with failure, while a missing bubble or lock is merely left out.
        // Code that uses Locks or Bubbles must therefore allow for null.
        if (!map)
            return false;
        // StageSelectedBeginCallBack reads the stage from the tag of its sender, so the menu item
        // needs the tag as well as the button around it.
        map->getMenuItem()->setTag(i);
        map->setTag(i);
        map->setScrollable(true);
        map->setPosition({bubbleX + (odd ? -0.3f : 0.26f) * visible.width, bubbleY + 0.2f * w.height});
        content->addChild(map, kZStage);
        StageButtons[i] = map;
        // A tall phone crops the sides: the map moves inward, its bubble and lock with it.
        const float before = map->getPositionX();
        CMOXGameUtils::FitInShownRect({map}, 8, true);
        const float moved = map->getPositionX() - before;
        if (bubble)
            bubble->setPositionX(bubble->getPositionX() + moved);
        eng::Sprite* lock = CMOXButton::spriteForPicture("lock.png");
        if (lock) {
            lock->setScale(0.6f);
            // An open stage gets a lock too, only hidden, so getLock can return a sprite for it.
            // Visibility is settled here once and is not refreshed when a stage unlocks later.
            lock->setVisible(!open);
            lock->setPosition(
                {origin.x + (odd ? 0.22f : 0.62f) * visible.width + moved, (0.2f * i + 0.23f) * w.height});
            content->addChild(lock, kZStage + 1);
            Locks[i] = lock;
        }
    }

    // 4. Back, touches and the back key.
    BackButton =
        CMOXButton::createScalable("btn_back01.png", this, menu_selector(CMOXStageSelectScene::BackButtonCallback));
    if (!BackButton)
        return false;
    BackButton->setPosition({origin.x + 0.8f * visible.width, 0.07f * w.height});
    BackButton->setTouchPriority(kTouchPriority);
    addChild(BackButton.get(), 25);
    CMOXGameUtils::FitInShownRect({BackButton.get()});
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // The keypad goes on before the hint below, which turns it off again. In the other order the
    // back key would stay live during the hint.
    setKeypadEnabled(true);

    // 5. The first visit's hint.
    if (eng::UserDefault::getInstance().getBoolForKey(ProfileKeys::KeyCanShowArcadeTutorialMainMenu, true))
        ShowArcadeTutorial();
    return true;
}

CMOXButton* CMOXStageSelectScene::getStageButton(int theme) const
{
    return theme >= 0 && theme < kStages ? StageButtons[theme].get() : nullptr;
}

eng::Sprite* CMOXStageSelectScene::getLock(int theme) const
{
    return theme >= 0 && theme < kStages ? Locks[theme].get() : nullptr;
}

// Tests the point in each item's own space, so scrolling and scaling are already accounted for.
// Edges count as inside, and where maps overlap the lowest index wins. The result is one more than
// the array index: the map at index 2 gives 3.
int CMOXStageSelectScene::stageUnder(const eng::Vec2& point) const
{
    for (int i = 0; i < kStages; ++i) {
        CMOXButton* b = StageButtons[i].get();
        if (!b)
            continue;
        eng::MenuItem* item = b->getMenuItem();
        const eng::Vec2 local = item->convertToNodeSpace(point);
        const eng::Size s = item->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height)
            return i + 1;
    }
    return 0;
}

bool CMOXStageSelectScene::ccTouchBegan(eng::Touch* touch, eng::Event*)
{
    PressedStage = stageUnder(touch->getLocation());
    Pressed = PressedStage != 0;
    // PressedStage is 1-based, hence the minus one. The lock grows from 0.6 to 0.645, and
    // StageSelectedEndCallBack brings it back.
    if (Pressed && Locks[PressedStage - 1])
        Locks[PressedStage - 1]->setScale(0.645f);
    // Never claimed: the scroll view keeps scrolling.
    return false;
}

void CMOXStageSelectScene::ccTouchMoved(eng::Touch* touch, eng::Event*)
{
    PressedStage = stageUnder(touch->getLocation());
}

void CMOXStageSelectScene::ccTouchEnded(eng::Touch*, eng::Event*)
{
    Pressed = false;
}

void CMOXStageSelectScene::StageSelectedBeginCallBack(eng::Ref* sender)
{
    auto* item = dynamic_cast<eng::Node*>(sender);
    const int theme = item ? item->getTag() : -1;
    // A sender that is null or not a node gives -1 and stops here. Everything below uses theme as
    // an array index.
    if (theme < 0 || theme >= kStages)
        return;
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    if (eng::UserDefault::getInstance().getBoolForKey(ProfileKeys::KeyCanShowArcadeTutorialMainMenu, true))
        CMOXMenuTutorial::Continue(manager->getTutorialLayer(), "stage screen");
    // Stage 0 opens whatever is saved for it. For the others the saved flag is read afresh on each
    // press.
    if (theme == 0 || stageOpen(theme)) {
        manager->setArcadeTheme(static_cast<EArcadeThemes>(theme));
        manager->loadScene(SceneCheckPointSelect);
        return;
    }
    if (popup) {
        // The delegate is cleared before closing, so the old popup cannot call back into this
        // layer while it is being replaced.
        popup->setDelegate(nullptr);
        popup->CloseButtonCallback(nullptr);
        popup = nullptr;
    }
    CMOXPopup* p = CMOXPopup::createPopupWithType(PopupTypeOk);
    if (!p) {
        eng::log("stage screen: the popup could not be built");
        return;
    }
    p->setPopupScreen(kPopupLocked);
    p->SetTitle(CMOXTextProvider::getLocalizedString(42));
    // Only stages 1 to 4 get this far; stage 2, for example, shows text 144. The 0 at the head of
    // the table just keeps the indexes aligned.
    p->SetDescription(CMOXTextProvider::getLocalizedString(kLockedTexts[theme]));
    p->setDelegate(this);
    addChild(p, 200);
    popup = p;
}

void CMOXStageSelectScene::StageSelectedEndCallBack(eng::Ref*)
{
    // Resets every lock instead of looking up one, so it does not matter over which stage the
    // finger was lifted.
    for (auto& lock : Locks)
        if (lock)
            lock->setScale(0.6f);
}

void CMOXStageSelectScene::BackButtonCallback(eng::Ref*)
{
    // Disabled first, so that a second tap cannot ask for the main menu again while the scene
    // changes.
    BackButton->setEnabled(false);
    CMOXGameManager::sharedGameManager()->loadScene(SceneMainMenu);
}

void CMOXStageSelectScene::keyBackClicked()
{
    if (popup) {
        // Closing may reach PopupOkCallBack or PopupCancelCallBack, which clear the member. This
        // local reference keeps the popup alive until the call returns. The key then stops here,
        // and only the next press leaves the screen.
        eng::RefPtr<CMOXPopup> closing = popup;
        closing->CloseButtonCallback(nullptr);
        popup = nullptr;
        return;
    }
    CMOXGameManager::sharedGameManager()->loadScene(SceneMainMenu);
}

void CMOXStageSelectScene::PopupOkCallBack(CMOXPopup*)
{
    setPopup(nullptr);
}

void CMOXStageSelectScene::PopupCancelCallBack(CMOXPopup*)
{
    setPopup(nullptr);
}

// Leaves one stage button usable, or none when given null. A button passed in must be a child of
// the scroll content, because it is reordered there.
void CMOXStageSelectScene::LockButtonsExceptParameter(CMOXButton* button)
{
    BackButton->setEnabled(false);
    eng::Node* content = ScrollView->getContainer();
    // Built once and reused by later calls. It is two screens high like the content and is added
    // to it, so it scrolls with the maps and keeps covering them.
    if (!TutorialVeil) {
        const eng::Size w = win();
        TutorialVeil = eng::LayerColor::create(eng::Color4B(0, 0, 0, 180), w.width, 2 * w.height);
        if (TutorialVeil)
            content->addChild(TutorialVeil.get(), kZVeil);
    }
    for (auto& b : StageButtons)
        if (b && b.get() != button)
            b->setEnabled(false);
    if (!button)
        return;
    button->setEnabled(true);
    content->reorderChild(button, kZKept);
    button->setTouchPriority(kKeptButtonPriority);
}

void CMOXStageSelectScene::ShowArcadeTutorial()
{
    setKeypadEnabled(false);
    eng::Layer* overlay = CMOXGameManager::sharedGameManager()->getTutorialLayerForArcadeStageScene();
    CMOXMenuTutorial::PointAt(overlay, "ShowinstructionForArcadeModeStageSelection",
                              StageButtons[0] ? StageButtons[0]->getMenuItem() : nullptr, this);
    // Without an overlay there is no hint to follow, so the stage buttons and Back are left
    // enabled.
    if (!overlay)
        return;
    LockButtonsExceptParameter(StageButtons[0].get());
}
