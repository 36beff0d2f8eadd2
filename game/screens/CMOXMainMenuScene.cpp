/*
 * Builds the main menu layer and sends its taps to other screens through the game manager. init
 * lays out the pictures, the selected character and the buttons from the window and visible sizes,
 * then may open one hint, which locks the menu to a single button. The callbacks that load a
 * screen disable their button first, so a second tap cannot start the load again; several then go
 * through notAvailable, which gives the button back if no new scene appeared. Hint flags in the
 * user defaults join the two ends: init reads them to open a hint, and the callback of the same
 * button reads them to close it.
 */
#include "game/screens/CMOXMainMenuScene.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXAchievements.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXLeaderboard.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/screens/CMOXMenuScreens.h"
#include "game/screens/CMOXMenuTutorial.h"
#include "game/ui/CMOXTiledSprite.h"

#include <algorithm>

using namespace CMOXMenuScreens;

namespace {

// Higher than the 100 at which CMOXMenuTutorial::PointAt adds the overlay, so the button a hint is
// about is drawn above the veil.
constexpr int kKeptButtonZ = 120;
constexpr int kKeptButtonPriority = -800;

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

// The main menu's picture of each character: a sprite frame, or an image file.
struct CharacterArt {
    const char* name;
    // True loads the name as an image path, false looks it up as a sprite frame, so a picture that
    // moves between an atlas and its own file needs this changed too.
    bool file;
};
// Indexed directly by the value of selectedCharacter(), with no range check at that point: the
// order and number of entries must follow ECharacterType.
constexpr CharacterArt kCharacterPictures[] = {
    {"mungo.png", false},
    {"rusko.png", false},
    {"user_interface/profile/pipkin.png", true},
    {"hank.png", false},
    {"user_interface/profile/dottie.png", true},
    {"user_interface/profile/barley.png", true},
    {"nimbo.png", false},
    {"bobbin.png", false},
};

// The share of a mode picture's width that its emblem (the flag, the rings)
// takes at the left, and of the rim at the right.
constexpr float kModeEmblemShare = 0.37f;
// Also used for the shop picture in the bottom row, so a change here moves that label as well.
constexpr float kRimShare = 0.04f;
// The cart of the shop picture.
constexpr float kCartShare = 0.32f;

// Makes one of the two large mode buttons with its label. Gives null when the picture cannot be
// made, which init treats as a failure of the whole menu.
CMOXButton* modeButton(const char* picture, int text, CMOXMainMenuScene* menu, eng::SEL_MenuHandler action)
{
    CMOXButton* b = CMOXButton::createScalable(picture, menu, action);
    if (!b)
        return nullptr;
    b->setText(CMOXTextProvider::getLocalizedString(text), kFont, 36);
    // The label sits right of the emblem, in the part of the picture left free.
    b->setTextRoom(kModeEmblemShare, kRimShare);
    // A label wider than half the picture is brought down to 0.8, unless its scale is already
    // smaller. On a picture 400 wide, a label 250 wide at scale 1 passes the limit of 200 and ends
    // 200 wide; one already at 0.7 is 175 wide and is left as it is.
    const float width = b->getMenuItem()->getContentSize().width;
    // The shadow is a child of the label and follows its scale.
    if (eng::MenuItemLabel* label = b->getButtonText())
        if (label->getContentSize().width * label->getScale() > width / 2)
            label->setScale(std::min(label->getScale(), 0.8f));
    return b;
}

// Two relative moves that cancel out, so the node is back where it began after four seconds and
// does not drift, wherever it was placed. A negative dy starts downwards.
eng::Action* bobbing(float dy)
{
    auto* move = eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(2, {0, dy}), eng::MoveBy::create(2, {0, -dy})));
    return move;
}

// The targets are absolute scales, not factors: a node with a scale of its own would lose it. That
// is why it suits the mode pictures but not the bottom row, whose pictures are narrowed by
// scalePicture.
eng::Action* breathing()
{
    return eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(2, 0.99f), eng::ScaleTo::create(2, 1.01f)));
}

} // namespace

// Gives null when either the scene or the layer could not be made, so the caller has to check
// before showing it.
eng::Scene* CMOXMainMenuScene::GetScene()
{
    eng::Scene* scene = eng::Scene::create();
    CMOXMainMenuScene* layer = create();
    if (!scene || !layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

CMOXMainMenuScene* CMOXMainMenuScene::create()
{
    return eng::createAutoreleased<CMOXMainMenuScene>();
}

// Fails when the base layer or one of the ten buttons cannot be made; a missing decoration or
// character picture is passed over. The drawing order runs from the background at 0 through frame
// and light, top bar and character to the buttons at 5 and 6.
bool CMOXMainMenuScene::init()
{
    if (!Layer::init())
        return false;
    // Comes before the sizes are read, so the whole layout below uses the values in force after
    // this call.
    CMOXGameUtils::SetUpResoltionPolicy(1);
    const eng::Size w = win();
    const eng::Vec2 origin = visibleOrigin();
    const eng::Size visible = visibleSize();
    const float imageScale = CMOXGameUtils::getImageScaleFactorX();

    // 1. Background, frame, light and top bar.
    Background = CMOXTiledSprite::createTiledSprite("user_interface/background_screens/bg01.png", w.width, w.height);
    if (Background) {
        Background->setAnchorPoint({0, 0});
        Background->setScaleX(imageScale);
        addChild(Background.get(), 0);
    }
    Frame = CMOXButton::spriteForPicture("user_interface/edge01.png");
    if (Frame) {
        Frame->setPosition({w.width / 2, w.height / 2});
        Frame->setScaleX(imageScale);
        addChild(Frame.get(), 1);
    }
    Light = CMOXButton::spriteForPicture("light01.png");
    if (Light) {
        Light->setPosition({0.5f * w.width, 0.6f * w.height});
        addChild(Light.get(), 1);
    }
    TopBar = CMOXButton::spriteForPicture("top01.png");
    // The centre line of the top row as well as of the bar: with a window 960 high and a bar 100
    // high, both sit at 910.
    float topBarY = w.height;
    if (TopBar) {
        topBarY = w.height - TopBar->getContentSize().height / 2;
        TopBar->setPosition({w.width / 2, topBarY});
        TopBar->setScaleX(imageScale);
        addChild(TopBar.get(), 2);
    }

    // 2. The selected character.
    DisplayCurrentlySlectedCharacter();

    // 3. The two modes.
    ArcadeButton = modeButton("btn_arcard01.png", 91, this, menu_selector(CMOXMainMenuScene::ArcadeButtonCallback));
    EndlessButton = modeButton("btn_endless01.png", 92, this, menu_selector(CMOXMainMenuScene::EndlessButtonCallback));
    // The lines below, and later the callbacks and hints, use these buttons without a null check,
    // so init must not go on without them.
    if (!ArcadeButton || !EndlessButton)
        return false;
    ArcadeButton->setPosition({origin.x + 0.75f * visible.width, 0.26f * w.height});
    EndlessButton->setPosition({origin.x + 0.3f * visible.width, 0.7f * w.height});
    // Position moves on the button and scale on its menu item. The button is a whole-screen menu,
    // so scaling the button itself would shift its picture. The differing distances and directions
    // keep the two modes from moving in step.
    ArcadeButton->runAction(bobbing(2));
    EndlessButton->runAction(bobbing(-1));
    ArcadeButton->getMenuItem()->runAction(breathing());
    EndlessButton->getMenuItem()->runAction(breathing());
    addChild(ArcadeButton.get(), 5);
    addChild(EndlessButton.get(), 5);
    // A tall phone crops the sides: each mode stays whole on screen.
    CMOXGameUtils::FitInShownRect({ArcadeButton.get()});
    CMOXGameUtils::FitInShownRect({EndlessButton.get()});

    // 4. The bottom row.
    MissionButton =
        CMOXButton::createScalable("btn_mission01.png", this, menu_selector(CMOXMainMenuScene::MissionsButtonCallback));
    MeButton =
        CMOXButton::createScalable("btn_me01.png", this, menu_selector(CMOXMainMenuScene::ProfileButtonCallback));
    ShopButton =
        CMOXButton::createScalable("btn_shop01.png", this, menu_selector(CMOXMainMenuScene::ShopButtonCallback));
    if (!MissionButton || !MeButton || !ShopButton)
        return false;
    // The order here is the order on screen from left to right; the number is the id of the
    // label's text.
    const std::pair<CMOXButton*, int> bottom[] = {
        {MissionButton.get(), 96}, {MeButton.get(), 95}, {ShopButton.get(), 94}};
    float scaleX = imageScale;
    // The distance between neighbouring centres is one scaled picture width, taken from the
    // mission button, so the three pictures are expected to be about equally wide.
    float step = MissionButton->getMenuItem()->getContentSize().width * scaleX;
    float x = origin.x + 0.17f * visible.width * imageScale;
    // Where the row would run past the visible area (pictures wider than the
    // row was laid out for), it is narrowed to fit and centred.
    const float firstHalf = MissionButton->getMenuItem()->getContentSize().width * scaleX / 2;
    const float lastHalf = ShopButton->getMenuItem()->getContentSize().width * scaleX / 2;
    // From the left edge of the first picture to the right edge of the last: two steps between
    // their centres plus the two outer halves.
    const float rowWidth = 2 * step + firstHalf + lastHalf;
    if (x - firstHalf < origin.x || x + 2 * step + lastHalf > origin.x + visible.width) {
        // With 640 visible from 0, an image scale of 1 and pictures 220 wide, the row is 660 and
        // starts at 108.8 - 110 = -1.2, so it is refitted: 627.2 / 660 gives a factor of about
        // 0.95. A row that is merely off to one side but narrow enough keeps the factor 1 and is
        // just centred.
        const float fit = std::min(1.0f, 0.98f * visible.width / rowWidth);
        scaleX *= fit;
        step *= fit;
        // x is the centre of the first picture, not its edge, hence the added half. In the example
        // above it is 320 - 313.6 + 104.5, about 111.
        x = origin.x + visible.width / 2 - rowWidth * fit / 2 + firstHalf * fit;
    }
    for (const auto& [button, text] : bottom) {
        button->setText(CMOXTextProvider::getLocalizedString(text), kFont, 36);
        if (button == ShopButton.get())
            button->setTextRoom(kCartShare, kRimShare);
        // Narrows the width alone; the height stays at 1, so the row keeps its height however far
        // it was squeezed.
        scalePicture(button, scaleX, 1);
        button->setPosition({x, 90});
        addChild(button, 5);
        x += step;
    }
    CMOXGameUtils::FitInShownRect({MissionButton.get(), MeButton.get(), ShopButton.get()});

    // 5. The top row.
    struct Top {
        // Points at the member to fill, so that one loop can create the five buttons and still
        // leave each in its own field.
        eng::RefPtr<CMOXButton>* button;
        const char* picture;
        // Where the button's centre lies across the visible width: 0.28 of 640 is 179.2 from the
        // visible left edge.
        float share;
        eng::SEL_MenuHandler action;
    } const top[] = {
        {&DailyChallengeButton, "user_interface/index-4.png", 0.12f,
         menu_selector(CMOXMainMenuScene::DailyChallengeButtonCallback)},
        {&HomeButton, "icon_home01.png", 0.28f, menu_selector(CMOXMainMenuScene::HomeButtonCallback)},
        {&AchievementsButton, "user_interface/index-2.png", 0.44f, menu_selector(CMOXMainMenuScene::ShowAchievements)},
        {&LeaderboardsButton, "user_interface/index-3.png", 0.67f, menu_selector(CMOXMainMenuScene::ShowLeaderboards)},
        {&SettingsButton, "icon_setting01.png", 0.83f, menu_selector(CMOXMainMenuScene::SettingsButtonCallback)},
    };
    for (const Top& t : top) {
        *t.button = CMOXButton::createScalable(t.picture, this, t.action);
        CMOXButton* b = t.button->get();
        // The callbacks and FitInShownRect below use these members, so a missing picture ends init
        // here.
        if (!b)
            return false;
        const eng::Size s = b->getMenuItem()->getContentSize();
        // The touch area is 30 percent wider than the picture, as these icons are small; a picture
        // 60 wide answers over 78.
        b->setTouchArea({1.3f * s.width, s.height});
        b->setPosition({origin.x + t.share * visible.width, topBarY});
        addChild(b, 6);
    }
    CMOXGameUtils::FitInShownRect({DailyChallengeButton.get(), HomeButton.get(), AchievementsButton.get(),
                                   LeaderboardsButton.get(), SettingsButton.get()});

    // 6. Back key and the first hint that applies.
    setKeypadEnabled(true);
    // At most one hint opens per visit, in the order arcade, Endless, shop. A flag that was never
    // stored counts as true, so a new profile begins with the arcade hint. This has to stay at the
    // end of init, because a hint disables the buttons made above and switches off the back key
    // enabled just before.
    if (store().getBoolForKey(ProfileKeys::KeyCanShowArcadeTutorialMainMenu, true)) {
        ShowArcadeTutorial();
    } else if (store().getBoolForKey(ProfileKeys::KeyCanShowEndlessTutorialMainMenu, true)) {
        ShowEndlessTutorial();
    } else if (store().getBoolForKey(ProfileKeys::KeyCanShowFirstShopTutorial, true) &&
               store().getIntegerForKey(ProfileKeys::KeyOfGameSessions, 0) > 4) {
        // The shop hint waits for a fifth session. If its second flag is already off, the first is
        // cleared too, so later visits skip this branch and ShopButtonCallback no longer tries to
        // end a hint.
        if (store().getBoolForKey(ProfileKeys::CanShowShopTutorail, true))
            ShowShopTutorial();
        else
            store().setBoolForKey(ProfileKeys::KeyCanShowFirstShopTutorial, false);
    }
    return true;
}

// Can be called again after the selection changes: the old sprite is taken out first, so two
// characters do not overlap.
void CMOXMainMenuScene::DisplayCurrentlySlectedCharacter()
{
    if (CharacterSprite) {
        CharacterSprite->removeFromParentAndCleanup(true);
        CharacterSprite = nullptr;
    }
    const CharacterArt& picture = kCharacterPictures[selectedCharacter()];
    // Set before the sprite is made, so getCharacterPicture names the wanted picture even when it
    // could not be loaded.
    CharacterPicture = picture.name;
    CharacterSprite =
        picture.file ? eng::Sprite::create(picture.name) : eng::Sprite::createWithSpriteFrameName(picture.name);
    if (!CharacterSprite) {
        eng::log("main menu: the character picture %s is missing", picture.name);
        // The menu works without the picture; CharacterSprite stays null, which the next call
        // allows for.
        return;
    }
    CharacterSprite->setPosition({visibleOrigin().x + visibleSize().width / 2, 0.45f * win().height});
    addChild(CharacterSprite.get(), 3);
}

// The buttons a hint has to switch off. A new button must be added here, or it stays usable while
// the menu is locked. Entries are null until init has made them.
std::vector<CMOXButton*> CMOXMainMenuScene::buttons() const
{
    return {ArcadeButton.get(),       EndlessButton.get(),     ShopButton.get(), MissionButton.get(),
            MeButton.get(),           SettingsButton.get(),    HomeButton.get(), DailyChallengeButton.get(),
            AchievementsButton.get(), LeaderboardsButton.get()};
}

// Switches off the whole menu and the back key, then gives back the one button. With null
// everything stays off and LockedTo keeps its value. Nothing in this class undoes the lock as a
// whole; the way on is the callback of the kept button.
void CMOXMainMenuScene::LockButtonsExceptParameter(CMOXButton* button)
{
    for (CMOXButton* b : buttons())
        if (b)
            b->setEnabled(false);
    setKeypadEnabled(false);
    if (!button)
        return;
    button->setEnabled(true);
    // Raised above the overlay's z order; disabling the others alone would leave this button under
    // the veil.
    reorderChild(button, kKeptButtonZ);
    button->setTouchPriority(kKeptButtonPriority);
    LockedTo = button;
}

// The lock comes first and does not depend on the overlay: when PointAt has no hint to show, the
// menu stays locked to this button. The target is the menu item, since the button itself spans the
// screen and its centre is not that of the picture.
void CMOXMainMenuScene::ShowArcadeTutorial()
{
    LockButtonsExceptParameter(ArcadeButton.get());
    CMOXMenuTutorial::PointAt(CMOXGameManager::sharedGameManager()->getTutorialLayerForArcadeMenuScene(),
                              "ShowinstructionForArcadeModeMenu", ArcadeButton->getMenuItem(), this);
}

void CMOXMainMenuScene::ShowEndlessTutorial()
{
    LockButtonsExceptParameter(EndlessButton.get());
    CMOXMenuTutorial::PointAt(CMOXGameManager::sharedGameManager()->getTutorialLayerForEndlessMenuScene(),
                              "ShowinstructionForEndlessModeMenu", EndlessButton->getMenuItem(), this);
}

void CMOXMainMenuScene::ShowShopTutorial()
{
    LockButtonsExceptParameter(ShopButton.get());
    CMOXMenuTutorial::PointAt(CMOXGameManager::sharedGameManager()->getTutorialLayerForFirstShopScene(),
                              "ShowinstructionForShopModeMenu", ShopButton->getMenuItem(), this);
}

// Tries to load a screen and tells success by whether the manager's current scene instance
// changed. On success the menu is left alone and the button stays disabled. The caller has to
// disable the button beforehand.
void CMOXMainMenuScene::notAvailable(CMOXButton* button, const char* what, ESceneType scene)
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    const eng::Scene* before = manager->getCurrentSceneInstance();
    // Taken before the load, because loadScene may change these records even when it builds
    // nothing; without putting them back, the manager would name a screen that is not showing.
    const ESceneType current = manager->getCurrentScene(), last = manager->getLastScene();
    manager->loadScene(scene);
    if (manager->getCurrentSceneInstance() == before) {
        // No screen was built: the menu stays, and so does the bookkeeping.
        eng::log("main menu: the %s screen is not available", what);
        manager->setCurrentScene(current);
        manager->setLastScene(last);
        button->setEnabled(true);
    }
}

// Ends the hint, if its flag is still set, before the stage selection replaces this menu.
void CMOXMainMenuScene::ArcadeButtonCallback(eng::Ref*)
{
    ArcadeButton->setEnabled(false);
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    if (store().getBoolForKey(ProfileKeys::KeyCanShowArcadeTutorialMainMenu, true))
        CMOXMenuTutorial::Continue(manager->getTutorialLayer(), "main menu");
    // The mode is set before the stage selection loads, so that it is already in place when that
    // screen is built.
    manager->setGameMode(GameModeArcade);
    manager->loadScene(SceneStageSelect);
}

// Unlike the other buttons this one starts a run directly, so it hides the menu and turns off the
// back key first, and checks for a game layer afterwards instead of a new scene.
void CMOXMainMenuScene::EndlessButtonCallback(eng::Ref*)
{
    EndlessButton->setEnabled(false);
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    if (store().getBoolForKey(ProfileKeys::KeyCanShowEndlessTutorialMainMenu, true))
        CMOXMenuTutorial::Continue(manager->getTutorialLayer(), "main menu");
    setKeypadEnabled(false);
    setVisible(false);
    manager->setGameMode(GameModeEndless);
    manager->loadGame();
    // Undoes the three changes made above. The game mode stays at Endless.
    if (!manager->getGameLayer()) {
        // The run could not start (its data is missing): the menu comes back.
        eng::log("main menu: the Endless run did not start; the menu stays");
        setVisible(true);
        setKeypadEnabled(true);
        EndlessButton->setEnabled(true);
    }
}

// Ends the shop hint if its flag is still set, then loads the shop; when no shop scene appears,
// just this button is enabled again.
void CMOXMainMenuScene::ShopButtonCallback(eng::Ref*)
{
    ShopButton->setEnabled(false);
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    if (store().getBoolForKey(ProfileKeys::KeyCanShowFirstShopTutorial, true))
        CMOXMenuTutorial::Continue(manager->getTutorialLayer(), "main menu");
    notAvailable(ShopButton.get(), "shop", SceneShop);
}

void CMOXMainMenuScene::MissionsButtonCallback(eng::Ref*)
{
    MissionButton->setEnabled(false);
    notAvailable(MissionButton.get(), "missions", SceneMissions);
}

void CMOXMainMenuScene::ProfileButtonCallback(eng::Ref*)
{
    MeButton->setEnabled(false);
    notAvailable(MeButton.get(), "profile", SceneProfile);
}

void CMOXMainMenuScene::SettingsButtonCallback(eng::Ref*)
{
    SettingsButton->setEnabled(false);
    notAvailable(SettingsButton.get(), "settings", SceneSettings);
}

void CMOXMainMenuScene::DailyChallengeButtonCallback(eng::Ref*)
{
    DailyChallengeButton->setEnabled(false);
    notAvailable(DailyChallengeButton.get(), "daily challenge", SceneDailyChallenge);
}

void CMOXMainMenuScene::HomeButtonCallback(eng::Ref*)
{
    HomeButton->setEnabled(false);
    CMOXGameManager::sharedGameManager()->loadScene(SceneTitle);
}

// Does not disable its button, as the leaderboards below do not either: neither asks the manager
// for another scene, so the menu stays and can be used again.
void CMOXMainMenuScene::ShowAchievements(eng::Ref*)
{
    CMOXAchievements::showAchievements();
}

void CMOXMainMenuScene::ShowLeaderboards(eng::Ref*)
{
    CMOXLeaderboard::showLeaderBoard();
}

// Goes to the same screen as the home button. While a hint holds the menu this is out of reach,
// because the lock turns the keypad off.
void CMOXMainMenuScene::keyBackClicked()
{
    CMOXGameManager::sharedGameManager()->loadScene(SceneTitle);
}
