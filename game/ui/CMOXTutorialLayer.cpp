/*
 * Shows one hint at a time on a shared overlay. The public Show methods check whether a hint may
 * appear and hand over to a common helper, which empties the layer with CleanupArea, places it
 * through Appear, sets the darkness and then adds arrow, text and button. Two kinds of darkness
 * are used: darkTexture, which can have a hole, and the layer's own flat colour. Most hints are
 * gated by profile flags through due and shown, while showSpot and ShowInstructionForLRButton use
 * hintShowing instead. ContinuePressed undoes Appear and then calls the opener.
 */
#include "game/ui/CMOXTutorialLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/app/CMOXTypes.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"

#include <algorithm>

namespace {

constexpr int kEnglish = 0;
// Used for whichever parent addToScene gets, a menu screen as well as the run.
constexpr int kOverRunZ = 100;
// Also used by showPointer; it puts the arrow above the text and button, which sit at kChildZ.
constexpr int kDailyArrowZ = 100;

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

// Reads a hint's flag; true means the hint has not been shown yet.
bool due(const char* flag)
{
    return store().getBoolForKey(flag, ProfileKeys::TutorialFlagDefault);
}

// Stores false, the value due reads as already shown.
void shown(const char* flag)
{
    store().setBoolForKey(flag, false);
}

eng::Size winSize()
{
    return eng::Director::getInstance()->getWinSize();
}

// Where a node is on the screen, or `fallback` for one that is not placed.
eng::Vec2 worldPositionOf(eng::Node* target, const eng::Vec2& fallback)
{
    if (!target || !target->getParent())
        return fallback;
    // A node's position is in its parent's space, so the parent does the conversion.
    return target->getParent()->convertToWorldSpace(target->getPosition());
}

eng::Size scaledSizeOf(eng::Node* target)
{
    // Without a target the size is zero, so the arrow lands on the point itself and the spotlight
    // gets radius 0.
    if (!target)
        return {};
    eng::Size s = target->getContentSize();
    // A negative scale mirrors a node, so the absolute value keeps the size positive. Scales of
    // the target's ancestors are not included.
    float sx = std::abs(target->getScaleX()), sy = std::abs(target->getScaleY());
    // A button is a menu as large as the window, and its item may take touches
    // far around it: what is seen of it is the item's picture.
    if (auto* button = dynamic_cast<CMOXButton*>(target); button && button->getMenuItem()) {
        const MOXMenuItem* item = button->getMenuItem();
        const eng::Node* picture = item->getNormalImage() ? item->getNormalImage() : item;
        s = picture->getContentSize();
        // Scales multiply down the chain button, item, picture: a 100 wide picture at scale 1 in
        // an item at 0.5 in a button at 2 measures 100.
        sx *= std::abs(item->getScaleX() * picture->getScaleX());
        sy *= std::abs(item->getScaleY() * picture->getScaleY());
    }
    return {s.width * sx, s.height * sy};
}

eng::Sprite* pictureSprite(const char* name)
{
    // A cached frame wins over a file of the same name. The result may be null, so callers check
    // it.
    if (eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name))
        return eng::Sprite::createWithSpriteFrameName(name);
    return eng::Sprite::create(name);
}

} // namespace

CMOXTutorialLayer* CMOXTutorialLayer::create(eng::Ref* target, eng::SEL_CallFunc selector)
{
    auto* layer = eng::createAutoreleased<CMOXTutorialLayer>();
    return layer && layer->initWithTarget(target, selector) ? layer : nullptr;
}

CMOXTutorialLayer::~CMOXTutorialLayer() = default;

bool CMOXTutorialLayer::initWithTarget(eng::Ref* target, eng::SEL_CallFunc selector)
{
    eng::Director* d = eng::Director::getInstance();
    const eng::Size win = d->getWinSize();
    // The veil is centred on the window but half as tall again as the visible area: a visible
    // height of 800 makes it 1200.
    const float height = d->getVisibleSize().height * 1.5f;
    // Alpha 0 leaves the layer's own colour unseen until RemoveSpotlight raises its opacity.
    if (!initWithColor(eng::Color4B(0, 0, 0, 0), win.width, height))
        return false;
    TargetForSelector = target;
    Selector = selector;

    darkTexture = eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(height));
    // Failing here makes create return null, which is why the other methods can use darkTexture
    // without a check.
    if (!darkTexture) {
        eng::log("tutorial: the dark veil cannot be made");
        return false;
    }
    darkTexture->setPosition({win.width * 0.5f, win.height * 0.5f});
    // The texture is filled with opaque black and dimmed through its sprite: 180 of 255 is about
    // 70 percent dark, and erased parts stay fully clear.
    darkTexture->getSprite()->setOpacity(kDarkTextureOpacity);
    darkTexture->getSprite()->setBlendMode(eng::BlendMode::Alpha);
    darkTexture->clear(0, 0, 0, 1);
    addChild(darkTexture.get());

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool CMOXTutorialLayer::ccTouchBegan(eng::Touch*, eng::Event*)
{
    // Nothing below the veil reacts while a hint is up.
    return true;
}

// --- Building blocks ----------------------------------------------------------------

void CMOXTutorialLayer::addToScene(eng::Node* scene)
{
    // Already on this parent: leaving it there avoids a needless removal and cleanup. From another
    // parent it has to be taken off first, since a node has one parent at a time.
    if (!scene || getParent() == scene)
        return;
    if (getParent())
        removeFromParentAndCleanup(true);
    scene->addChild(this, kOverRunZ);
}

// With a scene the overlay is just placed on it and nothing is paused here. Without one it goes
// over the current run and pauses it; when no run is on, it is placed nowhere.
void CMOXTutorialLayer::Appear(eng::Node* scene)
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    // ContinuePressed turned touches off when the last hint closed, so they must come back on
    // here.
    setTouchEnabled(true);
    if (scene) {
        addToScene(scene);
    } else if (manager->getCurrentScene() == SceneGameplay && manager->getGameLayer()) {
        addToScene(manager->getGameLayer());
        if (manager->getHudLayer()) {
            // These two calls are matched in ContinuePressed by ResumeGameWithoutContdown and
            // GameWillContinue; change them as a pair.
            manager->PauseGameWithNoPauseScene();
            manager->GameWillEnd();
        } else {
            // A run without its HUD (bots, tests) is paused directly.
            manager->getGameLayer()->PauseGameForTutorial();
        }
    }
    // A previous hint may have hidden the veil. Helpers that want it hidden must therefore do so
    // after Appear.
    darkTexture->setVisible(true);
}

void CMOXTutorialLayer::CleanupArea()
{
    // Keep the veil alive while the children go.
    eng::RefPtr<eng::RenderTexture> keep = darkTexture;
    removeAllChildrenWithCleanup(true);
    // Dropping these keeps getArrow, getText and getContinueButton from returning parts of the
    // last hint, and lets ShowInstructionForLRButton see that no arrow is set yet.
    m_arrow = nullptr;
    m_text = nullptr;
    m_continue = nullptr;
    // Added without a z-order of its own, so what the helpers add at kChildZ or higher draws over
    // it.
    addChild(darkTexture.get());
}

void CMOXTutorialLayer::ShowSpotlightAtPosition(const eng::Vec2& point, float radius)
{
    // The layer's flat colour would also darken the hole, so it is switched off and darkTexture
    // alone does the darkening.
    setOpacity(0);
    // The circle sits 20 below the point: (300, 400) gives a centre of (300, 380). The arrow is
    // placed from the unshifted point.
    spotlightCentre = {point.x, point.y - 20};
    spotlightRadius = radius;
    m_spotlightOn = true;
    redrawSpotlight();
}

void CMOXTutorialLayer::redrawSpotlight()
{
    // The target does not move while a hint is up (the run is paused), so
    // the veil is drawn again only when the circle changes.
    darkTexture->clear(0, 0, 0, 1);
    if (m_spotlightOn)
        darkTexture->eraseCircle(darkTexture->convertToNodeSpace(spotlightCentre), spotlightRadius);
}

void CMOXTutorialLayer::RemoveSpotlight()
{
    // Refills the texture so that no old hole returns when Appear shows it again. The flat colour
    // at 150 of 255, about 59 percent, takes over the darkening; the helpers that call this then
    // hide darkTexture, or the two would add up.
    m_spotlightOn = false;
    darkTexture->clear(0, 0, 0, 1);
    setOpacity(kVeilOpacity);
}

// Puts the arrow on the side of the target that faces the middle of the screen, 0.6 of the
// target's width from its centre. On a 640 x 960 window a 100 x 100 target at (160, 800) is left
// and high (above 672), so the arrow goes to (220, 790); one at (480, 300) gets it at (420, 310).
// A point exactly at half the width counts as right.
eng::Sprite* CMOXTutorialLayer::GetArrowSpriteForPosition(const eng::Vec2& point, eng::Node* target)
{
    eng::Sprite* arrow = pictureSprite(kArrowFrame);
    if (!arrow) {
        eng::log("tutorial: no arrow picture %s", kArrowFrame);
        return nullptr;
    }
    const eng::Size win = winSize();
    const eng::Size t = scaledSizeOf(target);
    const bool high = point.y > win.height * 0.7f;
    if (point.x < win.width * 0.5f) {
        arrow->setRotation(90);
        if (high) {
            arrow->setPosition({point.x + t.width * 0.6f, point.y - t.height * 0.1f});
        } else {
            arrow->setPosition({point.x + t.width * 0.6f, point.y + t.height * 0.1f});
            arrow->setFlipX(true);
        }
    } else {
        if (high) {
            arrow->setPosition({point.x - t.width * 0.6f, point.y - t.height * 0.1f});
            arrow->setFlipY(true);
            arrow->setRotation(90);
        } else {
            arrow->setPosition({point.x - t.width * 0.6f, point.y + t.height * 0.1f});
            arrow->setRotation(-90);
        }
    }
    return arrow;
}

void CMOXTutorialLayer::AddLabelWithRespectToArrowSprite(eng::Label* label, eng::Sprite* arrow)
{
    // Callers pass the result of textLabel unchecked, so null has to be accepted here.
    if (!label)
        return;
    if (!arrow) {
        // No arrow to stand beside: the text goes to the middle of the screen.
        const eng::Size win = winSize();
        label->setPosition({win.width * 0.5f, win.height * 0.5f});
        addChild(label, kChildZ);
        return;
    }
    const eng::Size win = winSize();
    const eng::Vec2 a = arrow->getPosition();
    const eng::Size as = arrow->getContentSize();
    const eng::Size ls = label->getContentSize();
    // Kept off the sides of what the frame shows: a tall phone crops the
    // window's sides on the screens between runs.
    const eng::Rect shown = CMOXGameUtils::getShownRect();
    float x = 0;
    // Half the label is 0.5 of its width, so 0.6 leaves a margin of a tenth. With the shown area
    // starting at 0, an arrow at 100 that is 80 wide asks for x = 108, but a 200 wide label needs
    // 120 and gets it, its left edge at 20.
    if (a.x < win.width * 0.5f)
        x = std::max(a.x + as.width * 0.1f, shown.getMinX() + ls.width * 0.6f);
    else
        x = std::min(a.x - as.width * 0.1f, shown.getMaxX() - ls.width * 0.6f);
    // Near the top the text goes below the arrow, otherwise above it. The label's near edge ends
    // 0.7 of the arrow's height from the arrow's centre: an arrow at 800, 100 high, puts a 60 high
    // label at 700.
    const float y =
        a.y > win.height * 0.7f ? a.y - as.height * 0.7f - ls.height * 0.5f : a.y + as.height * 0.7f + ls.height * 0.5f;
    label->setPosition({x, y});
    addChild(label, kChildZ);
}

void CMOXTutorialLayer::AddContinueLabel()
{
    CMOXButton* button =
        CMOXButton::createScalable("btn_me01.png", this, menu_selector(CMOXTutorialLayer::ContinueButtonCallback));
    if (!button) {
        eng::log("tutorial: no close button picture");
        return;
    }
    const float factor = CMOXGameUtils::getFixedWidthImageScaleFactorX();
    // The font size is divided by the image scale factor, so a factor of 0.5 asks for 72; a factor
    // of zero or less counts as 1, which avoids dividing by zero.
    button->setText(CMOXTextProvider::getLocalizedString(206), kFont, 36 / (factor > 0 ? factor : 1));
    const eng::Size win = winSize();
    button->setPosition({win.width * 0.5f, win.height * 0.12f});
    // The layer claims each touch that reaches it, so the button needs the lower number to be
    // asked first.
    button->setTouchPriority(kButtonPriority);
    addChild(button, kChildZ);
    m_continue = button;
}

void CMOXTutorialLayer::ContinueButtonCallback(eng::Ref*)
{
    ContinuePressed();
}

// Closes in a fixed order: overlay off the screen, run resumed, hintShowing cleared, opener called
// last. The opener thus finds everything settled and may open the next hint straight from its
// callback.
void CMOXTutorialLayer::ContinuePressed()
{
    // The caller may be the last owner of this layer's place in the scene.
    eng::RefPtr<CMOXTutorialLayer> self(this);
    setTouchEnabled(false);
    if (getParent())
        removeFromParentAndCleanup(true);
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    // Resuming depends on the current screen and not on how the hint was placed, so it also
    // happens for a hint that was given a scene during a run.
    if (manager->getCurrentScene() == SceneGameplay && manager->getGameLayer()) {
        if (manager->getHudLayer()) {
            manager->ResumeGameWithoutContdown();
            manager->GameWillContinue();
        } else {
            manager->getGameLayer()->ResumeGameForTutorial();
        }
    }
    // Must come before the callback, or showSpot would refuse a hint opened from there while the
    // layer is on a parent again.
    hintShowing = false;
    // The target is not retained, so an opener that goes away earlier has to be replaced or
    // cleared through setTargetForSelector.
    eng::Ref* target = TargetForSelector;
    eng::SEL_CallFunc selector = Selector;
    if (target && selector)
        (target->*selector)();
}

eng::Label* CMOXTutorialLayer::textLabel(int id, float size, float widthShare)
{
    // A share of 0.4 on a visible width of 640 wraps the text at 256; a share of 0 passes no
    // wrapping width.
    const float width = widthShare > 0 ? eng::Director::getInstance()->getVisibleSize().width * widthShare : 0;
    eng::Label* label =
        eng::Label::create(CMOXTextProvider::getLocalizedString(id), kFont, size, {width, 0}, eng::TextHAlign::Center);
    if (!label)
        eng::log("tutorial: the text %d cannot be shown", id);
    return label;
}

bool CMOXTutorialLayer::hintOpen()
{
    // A hint whose run went away with it (the run was left while it was up)
    // no longer blocks the next one.
    if (hintShowing && !getParent())
        hintShowing = false;
    return hintShowing;
}

// --- In-run hints ---------------------------------------------------------------------

bool CMOXTutorialLayer::showSpot(const eng::Vec2& point, eng::Node* target, int textId, float size, float widthShare)
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    // Refusals come before anything changes, so an open hint stays intact. No profile flag is read
    // or written on this path: a caller that wants the hint once has to see to that itself.
    if (hintOpen() || manager->getCurrentScene() != SceneGameplay || !manager->getGameLayer())
        return false;
    hintShowing = true;
    CleanupArea();
    Appear(nullptr);
    // The layer's children are placed with these world coordinates, which fits as long as the
    // layer's own space coincides with world space.
    const eng::Vec2 at = worldPositionOf(target, point);
    // The radius follows the width alone: a target 100 wide gets 70. One taller than 1.4 times its
    // width reaches outside the circle.
    ShowSpotlightAtPosition(at, 0.7f * scaledSizeOf(target).width);
    m_arrow = GetArrowSpriteForPosition(at, target);
    if (m_arrow)
        addChild(m_arrow.get(), kChildZ);
    m_text = textLabel(textId, size, widthShare);
    // Needs the arrow to be placed already, since the text's position is worked out from it.
    AddLabelWithRespectToArrowSprite(m_text.get(), m_arrow.get());
    AddContinueLabel();
    return true;
}

bool CMOXTutorialLayer::ShowInstructionForEnemy(const eng::Vec2& point, eng::Node* target)
{
    return showSpot(point, target, 177, 30, 0.4f);
}

bool CMOXTutorialLayer::ShowInstructionForObstacles(const eng::Vec2& point, eng::Node* target)
{
    return showSpot(point, target, 198, 30, 0);
}

bool CMOXTutorialLayer::ShowInstructionForCookiesAndLasagnas(const eng::Vec2& point, eng::Node* target)
{
    const bool arcade = CMOXGameManager::sharedGameManager()->getGameMode() == GameModeArcade;
    // The arcade text is wrapped at 0.4 of the visible width; the other modes get a different text
    // without wrapping.
    return arcade ? showSpot(point, target, 179, 28, 0.4f) : showSpot(point, target, 218, 28, 0);
}

bool CMOXTutorialLayer::ShowInstructionForItemBoosters(const eng::Vec2& point, eng::Node* target)
{
    return showSpot(point, target, 178, 30, 0.4f);
}

bool CMOXTutorialLayer::ShowInstructionForLRButton(eng::Node* left, eng::Node* right)
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    if (hintOpen() || manager->getCurrentScene() != SceneGameplay || !manager->getGameLayer())
        return false;
    hintShowing = true;
    // Cleared after the refusal check, so a refused hint keeps its flag. The flag is not read
    // here; checking it is left to the caller.
    shown(ProfileKeys::KeyCanShowLRTutorial);
    CleanupArea();
    Appear(nullptr);
    // The veil without a hole.
    m_spotlightOn = false;
    setOpacity(0);
    darkTexture->clear(0, 0, 0, 1);

    const eng::Size win = winSize();
    // Holds the highest arrow top so far, at least a quarter of the window, so the text clears
    // both arrows. On a 960 high window it starts at 240, and a 50 high text then sits at 240 + 25
    // + 10 = 275 unless an arrow reaches higher.
    float top = win.height * 0.25f;
    struct Control {
        eng::Node* button;
        const char* picture;
    };
    for (Control c : {Control{left, "button_L.png"}, Control{right, "button_R.png"}}) {
        // Either control may be missing; the other one is still explained.
        if (!c.button)
            continue;
        const eng::Vec2 at = worldPositionOf(c.button, c.button->getPosition());
        const eng::Size size = scaledSizeOf(c.button);
        if (eng::Sprite* picture = pictureSprite(c.picture)) {
            // The control itself, drawn over the veil.
            picture->setPosition(at);
            addChild(picture, kChildZ);
        }
        if (eng::Sprite* arrow = pictureSprite(kArrowFrame)) {
            // Just above the button, pointing down at it.
            arrow->setFlipX(c.button == right);
            const eng::Size as = arrow->getContentSize();
            // The arrow's lower edge ends a tenth of its height above the button: for a 60 high
            // arrow its centre is 36 above the button's top, its edge 6.
            arrow->setPosition({at.x, at.y + size.height * 0.5f + as.height * 0.6f});
            addChild(arrow, kChildZ);
            top = std::max(top, arrow->getPositionY() + as.height * 0.5f);
            // Keeps the first arrow made, the left one when both exist, as the one getArrow
            // reports.
            if (!m_arrow)
                m_arrow = arrow;
        }
    }
    m_text = textLabel(181, 30, 0.75f);
    if (m_text) {
        m_text->setPosition({win.width * 0.5f, top + m_text->getContentSize().height * 0.5f + 10});
        addChild(m_text.get(), kChildZ);
    }
    AddContinueLabel();
    return true;
}

void CMOXTutorialLayer::showGameplay(const eng::Vec2& point, eng::Node* scene, int textId, int secondTextId)
{
    CleanupArea();
    Appear(scene);
    RemoveSpotlight();
    // Must follow Appear, which shows the veil. What darkens the screen here is the flat colour
    // set by RemoveSpotlight.
    darkTexture->setVisible(false);
    m_text = textLabel(textId, 25, 0.75f);
    if (m_text) {
        m_text->setPosition(point);
        addChild(m_text.get(), kChildZ);
    }
    // A negative id means no second text.
    if (secondTextId >= 0) {
        if (eng::Label* more = textLabel(secondTextId, 25, 0.75f)) {
            const float below = m_text ? m_text->getContentSize().height * 0.5f : 0;
            // Leaves a gap of 20 between the texts: a 60 high text at y = 500 ends at 470, and a
            // 40 high second one goes to 430 with its top at 450.
            more->setPosition({point.x, point.y - below - more->getContentSize().height * 0.5f - 20});
            addChild(more, kChildZ);
        }
    }
    AddContinueLabel();
}

bool CMOXTutorialLayer::ShowinstructionForArcadeModeGameplay(const eng::Vec2& point, eng::Node*, eng::Node* scene)
{
    // The profile flag alone decides here; hintOpen is not asked and hintShowing is left as it is.
    if (!due(ProfileKeys::KeyCanShowArcadeTutorialGameplay))
        return false;
    shown(ProfileKeys::KeyCanShowArcadeTutorialGameplay);
    // The menu and stage selection pointers are gated by this flag and do not clear it themselves,
    // so they stop appearing once the arcade mode has been explained here.
    shown(ProfileKeys::KeyCanShowArcadeTutorialMainMenu);
    showGameplay(point, scene, 180, -1);
    return true;
}

bool CMOXTutorialLayer::ShowinstructionForEndlessModeGameplay(const eng::Vec2& point, eng::Node*, eng::Node* scene)
{
    if (!due(ProfileKeys::KeyCanShowEndlessTutorialGameplay))
        return false;
    shown(ProfileKeys::KeyCanShowEndlessTutorialGameplay);
    const bool english = eng::Application::getInstance().getCurrentLanguage() == kEnglish;
    // The second text is added for English; other languages pass -1 and get the first alone.
    showGameplay(point, scene, 199, english ? 205 : -1);
    return true;
}

// --- Hints of the screens between runs --------------------------------------------------------

bool CMOXTutorialLayer::showPicture(const char* flag, const char* picture, eng::Node* scene)
{
    if (!due(flag))
        return false;
    shown(flag);
    CleanupArea();
    Appear(scene);
    RemoveSpotlight();
    darkTexture->setVisible(false);
    if (eng::Sprite* sprite = pictureSprite(picture)) {
        const eng::Size win = winSize();
        sprite->setPosition({win.width * 0.5f, win.height * 0.5f});
        addChild(sprite, kChildZ);
    } else {
        // Without its picture the hint still counts as shown, and the continue button is still
        // added.
        eng::log("tutorial: no picture %s", picture);
    }
    AddContinueLabel();
    return true;
}

bool CMOXTutorialLayer::ShowInstructionForInventory(eng::Node* scene)
{
    return showPicture(ProfileKeys::CanShowInventoryTutorial, "user_interface/inventory_screen/selection_text.png",
                       scene);
}

bool CMOXTutorialLayer::ShowinstructionForShopScene(eng::Node* scene)
{
    return showPicture(ProfileKeys::CanShowShopTutorail, "user_interface/shop_screen/boster_gadet_text.png", scene);
}

bool CMOXTutorialLayer::showDailyChallenge(const char* flag, const eng::Vec2& point, eng::Node* target,
                                           eng::Node* scene, int textId)
{
    if (!due(flag))
        return false;
    shown(flag);
    CleanupArea();
    Appear(scene);
    RemoveSpotlight();
    darkTexture->setVisible(false);
    // The point is used as given, not worked out from the target, which supplies just its size
    // here. Callers must pass world coordinates.
    m_arrow = GetArrowSpriteForPosition(point, target);
    if (m_arrow)
        addChild(m_arrow.get(), kDailyArrowZ);
    m_text = textLabel(textId, 30, 0.4f);
    AddLabelWithRespectToArrowSprite(m_text.get(), m_arrow.get());
    AddContinueLabel();
    return true;
}

bool CMOXTutorialLayer::ShowinstructionForDailyChallengeScene(const eng::Vec2& point, eng::Node* target,
                                                              eng::Node* scene, const eng::Vec2& rewardPoint,
                                                              eng::Sprite* rewardSprite, const eng::Vec2& boxPoint,
                                                              eng::Sprite* boxSprite)
{
    // Checked here as well as in showDailyChallenge, so a refused call does not overwrite the
    // stored points and sprites. The flag must stay set until showDailyChallenge clears it, or the
    // hint would be refused there.
    if (!due(ProfileKeys::CanShowDailyChallengeTutorial))
        return false;
    DailyChallengePosition = rewardPoint;
    // Held for the getters and not drawn by this layer. The references keep both sprites alive
    // after the hint closes, until the next shown hint of this kind replaces them or the layer
    // goes.
    DailyChallengeRewardSprite = rewardSprite;
    DailyChallengeBoxPosition = boxPoint;
    DailyChallengeBoxSprite = boxSprite;
    return showDailyChallenge(ProfileKeys::CanShowDailyChallengeTutorial, point, target, scene, 176);
}

bool CMOXTutorialLayer::Showinstruction2ForDailyChallengeScene(const eng::Vec2& point, eng::Node* target,
                                                               eng::Node* scene)
{
    // This step and the third have flags of their own, so nothing here enforces the order of the
    // three; the caller does.
    return showDailyChallenge(ProfileKeys::CanShowDailyChallengeTutorial2, point, target, scene, 175);
}

bool CMOXTutorialLayer::Showinstruction3ForDailyChallengeScene(const eng::Vec2& point, eng::Node* target,
                                                               eng::Node* scene)
{
    return showDailyChallenge(ProfileKeys::CanShowDailyChallengeTutorial3, point, target, scene, 174);
}

void CMOXTutorialLayer::showPointer(const eng::Vec2& point, eng::Node* target, eng::Node* scene)
{
    CleanupArea();
    // Appear is skipped when no scene is given, so touches are turned on here. Calling Appear with
    // null instead would mean placing the overlay over a run.
    setTouchEnabled(true);
    if (scene)
        Appear(scene);
    // No continue button is added, so the screen needs a control that is asked before
    // kTouchPriority to lead the player on.
    RemoveSpotlight();
    darkTexture->setVisible(false);
    m_arrow = GetArrowSpriteForPosition(point, target);
    if (m_arrow)
        addChild(m_arrow.get(), kDailyArrowZ);
}

bool CMOXTutorialLayer::ShowinstructionForArcadeModeMenu(const eng::Vec2& point, eng::Node* target, eng::Node* scene)
{
    if (!due(ProfileKeys::KeyCanShowArcadeTutorialMainMenu))
        return false;
    // The flag stays set, so the pointer returns on later calls until the arcade gameplay hint
    // clears it.
    showPointer(point, target, scene);
    return true;
}

bool CMOXTutorialLayer::ShowinstructionForArcadeModeStageSelection(const eng::Vec2& point, eng::Node* target,
                                                                   eng::Node* scene)
{
    return ShowinstructionForArcadeModeMenu(point, target, scene);
}

bool CMOXTutorialLayer::ShowinstructionForEndlessModeMenu(const eng::Vec2& point, eng::Node* target, eng::Node*)
{
    if (!due(ProfileKeys::KeyCanShowEndlessTutorialMainMenu))
        return false;
    // Unlike the arcade pointer, this one clears its own flag and so appears once.
    shown(ProfileKeys::KeyCanShowEndlessTutorialMainMenu);
    // The menu has put the overlay on itself.
    showPointer(point, target, nullptr);
    return true;
}

bool CMOXTutorialLayer::ShowinstructionForShopModeMenu(const eng::Vec2& point, eng::Node* target, eng::Node*)
{
    if (!due(ProfileKeys::KeyCanShowFirstShopTutorial))
        return false;
    shown(ProfileKeys::KeyCanShowFirstShopTutorial);
    // As with the endless pointer, the scene argument is ignored and the overlay must already be
    // on the menu.
    showPointer(point, target, nullptr);
    return true;
}
