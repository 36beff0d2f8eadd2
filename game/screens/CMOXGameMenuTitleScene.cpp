/*
 * Builds the title screen in init(): a splash picture, three small buttons in a row, a Play
 * button, a legal notice and a hidden veil with a spinner. Play hands over to the main menu, while
 * the web page buttons go through the bridge and lock the screen first. That lock is
 * operationsEnabled together with the veil's visibility, and DisableOperations() and
 * EnableOperations() change the two as a pair. Popups report back through the delegate callbacks,
 * where the popup's screen number decides whether OK ends the app.
 */
#include "game/screens/CMOXGameMenuTitleScene.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CMOXAndroidInfo.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/screens/CMOXMenuScreens.h"

using namespace CMOXMenuScreens;

namespace {

constexpr const char* kSplashPicture = "user_interface/splash/splash.jpg";

// The loading spinner's pictures, 1 to 4.
std::string spinnerPicture(int i)
{
    return "user_interface/currency/loding_" + std::to_string(i) + ".png";
}

constexpr const char* kNotice = "(c) 2026 Mungo's Dazaduvad";

// Below the popup (-400) and its buttons, above every button of the screen.
constexpr int kTitleTouchPriority = -200;
// A lower number is asked first, so the visible veil takes touches even ahead of a popup at -400.
constexpr int kProgressTouchPriority = -700;

// Returns null when the button cannot be built; init() then gives up on the whole screen.
CMOXButton* smallButton(int text, CMOXGameMenuTitleScene* screen, eng::SEL_MenuHandler action)
{
    CMOXButton* b = CMOXButton::createScalable("splash_button_2.png", screen, action);
    if (!b)
        return nullptr;
    b->setText(CMOXTextProvider::getLocalizedString(text), kFont, 23);
    const float scale = CMOXGameUtils::getImageScaleFactorX();
    scalePicture(b, scale, scale);
    return b;
}

// The progress layer claims every touch while it is shown.
class ProgressVeil : public eng::LayerColor {
public:
    static ProgressVeil* create() { return eng::createAutoreleased<ProgressVeil>(); }
    bool init() override { return initWithColor(eng::Color4B(0, 0, 0, 150)); }
    // The veil stays registered for touches from init() on, so its visibility alone switches the
    // blocking on and off.
    bool ccTouchBegan(eng::Touch*, eng::Event*) override { return isVisible(); }

protected:
    ProgressVeil() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
};

} // namespace

// Lists five paths, the splash first and then the spinner's four, from the same constant and
// helper that init() uses, so the list and the screen cannot drift apart.
std::vector<std::string> CMOXGameMenuTitleScene::Pictures()
{
    std::vector<std::string> out = {kSplashPicture};
    for (int i = 1; i <= 4; ++i)
        out.push_back(spinnerPicture(i));
    return out;
}

eng::Scene* CMOXGameMenuTitleScene::GetScene()
{
    eng::Scene* scene = eng::Scene::create();
    CMOXGameMenuTitleScene* layer = create();
    if (!scene || !layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

CMOXGameMenuTitleScene* CMOXGameMenuTitleScene::create()
{
    return eng::createAutoreleased<CMOXGameMenuTitleScene>();
}

CMOXGameMenuTitleScene::~CMOXGameMenuTitleScene()
{
    // The popup holds a plain pointer to this screen as its delegate; clearing it keeps a popup
    // that outlives the screen from calling a destroyed object.
    if (popup)
        popup->setDelegate(nullptr);
}

bool CMOXGameMenuTitleScene::init()
{
    if (!Layer::init())
        return false;
    // The buttons' pictures are in the common sheet, which the first screen
    // after loading finds not yet loaded.
    if (!eng::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded("user_interface/genericSprites.plist"))
        CMOXGameManager::sharedGameManager()->LoadGenericSpritesheet();
    const eng::Size w = win();
    const eng::Vec2 origin = visibleOrigin();
    const eng::Size visible = visibleSize();
    const float imageScale = CMOXGameUtils::getImageScaleFactorX();

    // 1. The splash fills the window whatever its shape.
    Splash = eng::Sprite::create(kSplashPicture);
    if (Splash) {
        Splash->setPosition({w.width / 2, w.height / 2});
        CMOXGameUtils::AspectScale(Splash.get(), imageScale);
        addChild(Splash.get(), 0);
    } else {
        eng::log("title: the splash picture is missing");
    }

    // 2. The three small buttons in a row.
    MoreGamesButton = smallButton(182, this, menu_selector(CMOXGameMenuTitleScene::MoreGamesCallback));
    PrivacyPolicyButton = smallButton(183, this, menu_selector(CMOXGameMenuTitleScene::PrivacyPolicyCallback));
    ContactUsButton = smallButton(197, this, menu_selector(CMOXGameMenuTitleScene::ContactUsCallback));
    // 3. Play.
    PlayButton =
        CMOXButton::createScalable("splash_button_1.png", this, menu_selector(CMOXGameMenuTitleScene::PlayCallback));
    // The four buttons are required, since later code uses them unchecked. The splash, the veil,
    // the spinner and the notice may be missing and the screen still opens.
    if (!MoreGamesButton || !PrivacyPolicyButton || !ContactUsButton || !PlayButton)
        return false;
    // The x of the first button; each next one moves on by the scaled width of the button before
    // it. With origin 0, a visible width of 1000 and scale 1, the first is at 170, and a width of
    // 200 puts the second at 370.
    float x = origin.x + 0.17f * visible.width * imageScale;
    for (CMOXButton* b : {MoreGamesButton.get(), PrivacyPolicyButton.get(), ContactUsButton.get()}) {
        b->setPosition({x, 80});
        addChild(b, 2);
        x += b->getMenuItem()->getContentSize().width * imageScale;
    }
    // A tall phone crops the sides of the row: it is drawn together inside.
    CMOXGameUtils::FitInShownRect({MoreGamesButton.get(), PrivacyPolicyButton.get(), ContactUsButton.get()});
    scalePicture(PlayButton.get(), 1.05f, 1.05f);
    PlayButton->setText(CMOXTextProvider::getLocalizedString(187), kFont, 48);
    // Clear of the play sign at the left of the picture.
    PlayButton->setTextRoom(0.27f, 0.04f);
    PlayButton->setPosition({0.5f * w.width, 0.19f * w.height});
    addChild(PlayButton.get(), 2);
    setKeypadEnabled(true);

    // 4. The veil and loading animation shown while a web page is up.
    ProgressLayer = ProgressVeil::create();
    if (ProgressLayer) {
        ProgressLayer->setVisible(false);
        ProgressLayer->setTouchPriority(kProgressTouchPriority);
        ProgressLayer->setSwallowsTouches(true);
        ProgressLayer->setTouchEnabled(true);
        if (eng::Sprite* spinner = eng::Sprite::create(spinnerPicture(1))) {
            spinner->setPosition({w.width / 2, w.height / 2});
            spinner->setScale(1.2f);
            eng::RefVector<eng::AnimationFrame> frames;
            for (int i = 1; i <= 4; ++i) {
                std::string name = spinnerPicture(i);
                // A picture that fails to load is left out, so the animation runs with fewer
                // frames; with none at all the spinner stays a still picture.
                if (eng::Texture2D* t = eng::TextureCache::getInstance().addImage(name)) {
                    const eng::Rect pixels(0, 0, static_cast<float>(t->getPixelsWide()),
                                           static_cast<float>(t->getPixelsHigh()));
                    auto* frame = eng::SpriteFrame::createWithTexture(t, pixels);
                    frames.pushBack(eng::AnimationFrame::create(frame, 1));
                }
            }
            if (!frames.empty()) {
                eng::Animation* animation = eng::Animation::create(frames, 0.23f);
                spinner->runAction(eng::RepeatForever::create(
                    eng::Sequence::create(eng::Animate::create(animation), eng::DelayTime::create(0.01f))));
            }
            ProgressLayer->addChild(spinner);
        }
        addChild(ProgressLayer.get(), 50);
    }
    setTouchPriority(kTitleTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    // 5. The legal notice.
    NoticeLabel = eng::Label::create(kNotice, kFont, 26);
    if (NoticeLabel) {
        NoticeLabel->setPosition({0.5f * w.width, 0.015f * w.height});
        // Within the visible width whatever the scale.
        const float width = NoticeLabel->getContentSize().width * imageScale;
        // Shrinks the notice to exactly 95% of the visible width when it would be wider. At image
        // scale 1, a width of 1200 in a visible 1000 gives 950 / 1200, about 0.79.
        NoticeLabel->setScale(width > 0.95f * visible.width ? imageScale * 0.95f * visible.width / width : imageScale);
        // In the band under the row of small buttons, which would otherwise
        // hide the top of its letters.
        const float rowBottom = 80 - MoreGamesButton->getMenuItem()->getContentSize().height *
                                         MoreGamesButton->getMenuItem()->getScaleY() / 2;
        const float height = NoticeLabel->getContentSize().height * NoticeLabel->getScale();
        if (rowBottom > 0 && NoticeLabel->getPositionY() + height / 2 > rowBottom) {
            // In a band of 30, a notice 40 high is reduced to 27 and centred at 15, so it spans
            // 1.5 to 28.5. A lower one keeps its scale and is just centred.
            if (height > 0.9f * rowBottom)
                NoticeLabel->setScale(NoticeLabel->getScale() * 0.9f * rowBottom / height);
            NoticeLabel->setPositionY(rowBottom / 2);
        }
        addChild(NoticeLabel.get(), 2);
    }
    return true;
}

void CMOXGameMenuTitleScene::onEnter()
{
    Layer::onEnter();
    LoadSpriteSheets();
}

void CMOXGameMenuTitleScene::onExit()
{
    // Withdraws this screen only while it is still the registered delegate, so a registration made
    // by another object survives.
    if (CMOXVantorBridge::getGameMenuTitleDelegate() == this)
        CMOXVantorBridge::setGameMenuTitleDelegate(nullptr);
    Layer::onExit();
}

void CMOXGameMenuTitleScene::LoadSpriteSheets()
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    // Unloading first means the sheet is loaded anew on every entry, even when init() has just
    // loaded it.
    manager->UnloadGenericSpritesheet();
    manager->LoadGenericSpritesheet();
}

void CMOXGameMenuTitleScene::PlayCallback(eng::Ref*)
{
    // Disabled before the scene change is requested, so a second tap cannot request it again.
    PlayButton->setEnabled(false);
    CMOXGameManager::sharedGameManager()->loadScene(SceneMainMenu);
}

void CMOXGameMenuTitleScene::MoreGamesCallback(eng::Ref*)
{
    // The lock comes before the request: if noNetworkCallback() arrived during the call, the
    // opposite order would lock the screen again after it had been released.
    DisableOperations();
    CMOXVantorBridge::showMoreAppsWebPage(this);
}

void CMOXGameMenuTitleScene::PrivacyPolicyCallback(eng::Ref*)
{
    // Opened without the lock, so the title screen keeps reacting and needs no callback to release
    // it.
    CMOXAndroidInfo::openURL(kPrivacyPolicyURL);
}

void CMOXGameMenuTitleScene::ContactUsCallback(eng::Ref*)
{
    DisableOperations();
    CMOXVantorBridge::showContactUsWebPage(this);
}

void CMOXGameMenuTitleScene::DisableOperations()
{
    // The flag makes this layer claim touches ahead of its buttons and makes the back key do
    // nothing when no popup is open, so both hold even if the veil could not be built.
    operationsEnabled = false;
    if (ProgressLayer)
        ProgressLayer->setVisible(true);
}

void CMOXGameMenuTitleScene::EnableOperations()
{
    operationsEnabled = true;
    if (ProgressLayer)
        ProgressLayer->setVisible(false);
}

void CMOXGameMenuTitleScene::noNetworkCallback()
{
    // The veil has to go before the popup opens, because while visible it would take the touches
    // meant for the popup's OK button.
    EnableOperations();
    setKeypadEnabled(true);
    openPopup(kPopupNetwork, 209, 210, PopupTypeOk);
}

bool CMOXGameMenuTitleScene::ccTouchBegan(eng::Touch*, eng::Event*)
{
    // While a platform page is up nothing below reacts.
    return !operationsEnabled;
}

void CMOXGameMenuTitleScene::openPopup(int screen, int title, int message, EPopupType type)
{
    if (popup) {
        // Detached before it is closed, so the old popup's closing cannot call back into this
        // screen while its replacement is being set up.
        popup->setDelegate(nullptr);
        popup->CloseButtonCallback(nullptr);
    }
    CMOXPopup* p = CMOXPopup::createPopupWithType(type);
    if (!p) {
        eng::log("title: the popup could not be built");
        return;
    }
    // PopupOkCallBack() reads this number to tell the quit question from the network message.
    p->setPopupScreen(screen);
    p->SetTitle(CMOXTextProvider::getLocalizedString(title));
    p->SetDescription(CMOXTextProvider::getLocalizedString(message));
    p->setDelegate(this);
    addChild(p, 200);
    setPopup(p);
    // Raised here because setPopup() only ever lowers the flag, when it is given null.
    popupOpen = true;
}

void CMOXGameMenuTitleScene::setPopup(CMOXPopup* p)
{
    popup = p;
    if (!p)
        popupOpen = false;
}

void CMOXGameMenuTitleScene::keyBackClicked()
{
    // An open popup takes the back key first, so pressing back on the quit question closes it
    // instead of opening another.
    if (popup) {
        // This local reference keeps the popup alive through its own close call, during which a
        // callback may clear the member.
        eng::RefPtr<CMOXPopup> closing = popup;
        closing->CloseButtonCallback(nullptr);
        setPopup(nullptr);
        return;
    }
    if (!operationsEnabled)
        return;
    openPopup(kPopupQuit, 215, 216, PopupTypeYesNo);
}

void CMOXGameMenuTitleScene::PopupOkCallBack(CMOXPopup* p)
{
    setKeypadEnabled(true);
    // Read before setPopup(nullptr), which may drop the last reference to the popup. A null popup
    // gives 0.
    const int screen = p ? p->getPopupScreen() : 0;
    setPopup(nullptr);
    if (screen == kPopupQuit) {
        // Stored settings are written out before the director is told to end.
        eng::UserDefault::getInstance().flush();
        eng::Director::getInstance()->end();
    }
}

// Serves both kinds of popup: cancelling just forgets the popup and leaves the title screen in
// use.
void CMOXGameMenuTitleScene::PopupCancelCallBack(CMOXPopup*)
{
    setKeypadEnabled(true);
    setPopup(nullptr);
}
