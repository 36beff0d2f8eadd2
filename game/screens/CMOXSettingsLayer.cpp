/*
 * Builds the settings screen in one pass of init and turns touches on it into stored settings. A
 * switch is a box, a track and a two-state knob; the menu and the end of a drag share one callback
 * per switch, which reads the knob's selected index, stores it through the settings manager and
 * snaps the knob to the matching end. The two arrows share a handler that stores the way of
 * steering and shows only the arrow leading to the other choice. Leaving depends on the delegate,
 * taken from the current run if there is one: with it the scene is popped, without it the main
 * menu is loaded.
 */
#include "game/screens/CMOXSettingsLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/screens/CMOXSettingsManager.h"
#include "game/ui/CMOXTiledSprite.h"

#include <algorithm>

namespace {

constexpr const char* kFont = "Common/Mungo.ttf";
constexpr const char* kVersion = "v1.0";
// Indices into the knob's two items, so they must follow the order in which makeKnob passes them:
// on first, off second.
constexpr unsigned kOn = 0, kOff = 1;
// Room kept between a piece and a cropped edge of the window.
constexpr float kEdgeMargin = 8;
const eng::Color3B kBlack(0, 0, 0);

// Returns null, after logging the name, when the picture is missing. Callers test for that, so a
// missing picture costs its own part of the screen and not the whole of it.
eng::Sprite* picture(const char* name)
{
    // The settings pictures are frames of the menu sheet, or files of their own.
    eng::Sprite* s = CMOXButton::spriteForPicture(name);
    if (!s)
        eng::log("settings: no picture \"%s\"", name);
    return s;
}

// A game layer held by the manager counts as a run. Init uses this to set the resolution policy
// and the delegate, and BackButtonCallback to set the policy again.
bool aRunExists()
{
    return CMOXGameManager::sharedGameManager()->getGameLayer() != nullptr;
}

// The number is a text id looked up in the player's language, not the text itself. The result may
// be null, so callers test it before placing it.
eng::Label* label(int text, float size, const eng::Color3B& colour = kBlack)
{
    eng::Label* l = eng::Label::create(CMOXTextProvider::getLocalizedString(text), kFont, size);
    if (l)
        l->setColor(colour);
    return l;
}

} // namespace

eng::Scene* CMOXSettingsLayer::GetScene()
{
    eng::Scene* scene = eng::Scene::create();
    CMOXSettingsLayer* layer = create();
    if (!scene || !layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

CMOXSettingsLayer* CMOXSettingsLayer::create()
{
    return eng::createAutoreleased<CMOXSettingsLayer>();
}

// On lies 0.2 of the scaled track width to the right of its centre, off as far to the left. With a
// track 200 wide centred at 300, on is 340 and off is 260. The drag limits and the release test
// use the same 0.2, so the three have to change together.
float CMOXSettingsLayer::knobX(eng::Sprite* track, bool on)
{
    const float w = track->getContentSize().width * track->getScaleX();
    return track->getPositionX() + (on ? 0.2f : -0.2f) * w;
}

// Returns null before adding anything when either picture is missing. The null track then makes
// makeKnob return null too, and the row has no switch.
eng::Sprite* CMOXSettingsLayer::addSwitchBox(float y)
{
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float f = CMOXGameUtils::getImageScaleFactorX();
    eng::Sprite* box = picture("user_interface/settings/sound_music_box.png");
    eng::Sprite* track = picture("user_interface/settings/sound_music_box_b.png");
    if (!box || !track)
        return nullptr;
    box->setScaleX(f);
    box->setPosition(win.width / 2, y);
    addChild(box);
    const float boxW = box->getContentSize().width * f;
    track->setScaleX(f);
    const float trackW = track->getContentSize().width * f;
    // The switch stays whole inside the part of the window the frame shows
    // (a tall phone crops the sides of the box); its knob follows the track.
    const eng::Rect shown = CMOXGameUtils::getShownRect();
    // The track wants to sit a quarter of the box to the right of its centre and is then clamped
    // to the shown part. With the box 600 wide at 320 and the track 120 wide, it wants 470; if the
    // frame shows 140 to 500, the right limit is 500 - 60 - 8 = 432, so it goes to 432.
    const float trackX =
        std::max(shown.getMinX() + trackW / 2 + kEdgeMargin,
                 std::min(box->getPositionX() + 0.25f * boxW, shown.getMaxX() - trackW / 2 - kEdgeMargin));
    track->setPosition(trackX, y);
    addChild(track);
    if (eng::Label* on = label(119, 32)) {
        on->setPosition(track->getPositionX() + 0.25f * trackW, y);
        addChild(on);
    }
    if (eng::Label* off = label(120, 32)) {
        off->setPosition(track->getPositionX() - 0.25f * trackW, y);
        addChild(off);
    }
    return track;
}

eng::MenuItemToggle* CMOXSettingsLayer::makeKnob(eng::SEL_MenuHandler action, bool on, eng::Sprite* track)
{
    // Both states look alike, since the place of the knob tells on from off, but a sprite can have
    // only one parent, so each state needs its own.
    eng::Sprite* a = picture("buttons.png");
    eng::Sprite* b = picture("buttons.png");
    if (!a || !b || !track)
        return nullptr;
    eng::MenuItemToggle* knob = eng::MenuItemToggle::createWithTarget(
        this, action, eng::MenuItemSprite::create(a, nullptr), eng::MenuItemSprite::create(b, nullptr), nullptr);
    if (!knob)
        return nullptr;
    // The index and the place are set together because they must agree: the callbacks read the
    // index and the release test reads the place.
    knob->setSelectedIndex(on ? kOn : kOff);
    knob->setPosition(knobX(track, on), track->getPositionY());
    return knob;
}

bool CMOXSettingsLayer::init()
{
    if (!eng::Layer::init())
        return false;
    // Done before the window and the shown rectangle are read below, so that the layout is
    // measured under the policy the screen is shown with. BackButtonCallback sets another policy
    // on leaving if a run exists.
    if (aRunExists())
        CMOXGameUtils::SetUpResoltionPolicy(1);
    auto* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    const float W = win.width, H = win.height;
    // The visible rectangle is the part of the window the frame shows: a
    // tall phone crops the sides.
    const eng::Rect shown = CMOXGameUtils::getShownRect();
    const float ox = shown.getMinX(), vw = shown.size.width;
    const float f = CMOXGameUtils::getImageScaleFactorX();
    CMOXSettingsManager* settings = CMOXSettingsManager::SharedSettingsManager();

    if (CMOXTiledSprite* bg = CMOXTiledSprite::createTiledSprite("user_interface/background_screens/bg01.png", W, H)) {
        bg->setAnchorPoint(eng::Vec2(0, 0));
        bg->setPosition(director->getVisibleOrigin());
        CMOXGameUtils::AspectScale(bg, f);
        addChild(bg);
    }
    if (eng::Sprite* header = picture("character_select.png")) {
        header->setScaleX(f);
        header->setPosition(W / 2, H - header->getContentSize().height / 2);
        addChild(header, 15);
    }
    eng::Label* titleBlack = label(118, 70);
    eng::Label* titleWhite = label(118, 70, eng::Color3B(255, 255, 255));
    if (titleBlack && titleWhite) {
        titleBlack->setPosition(0.505f * W, 0.9f * H);
        titleWhite->setPosition(0.5f * W, 0.898f * H);
        // The width is measured unscaled, and both copies shrink by the same factor so that the
        // black one stays a shadow of the white one.
        if (titleBlack->getContentSize().width > 0.8f * vw) {
            titleBlack->setScale(0.8f);
            titleWhite->setScale(0.8f);
        }
        addChild(titleBlack, 25);
        addChild(titleWhite, 25);
    }

    eng::Sprite* controlBox = picture("game_control_box.png");
    if (controlBox) {
        controlBox->setScaleX(f);
        controlBox->setPosition(W / 2, 0.3f * H);
        addChild(controlBox);
    }
    // The tracks come before the knobs, because makeKnob takes its x and y from the track.
    musicTrack = addSwitchBox(0.7f * H);
    sfxTrack = addSwitchBox(0.5f * H);
    musicToggle =
        makeKnob(menu_selector(CMOXSettingsLayer::MusicButtonCallback), settings->GetIsMusicOn(), musicTrack.get());
    sfxToggle = makeKnob(menu_selector(CMOXSettingsLayer::SFXButtonCallback), settings->GetIsSFXOn(), sfxTrack.get());
    if (eng::Label* music = label(121, 26)) {
        music->setPosition(ox + 0.28f * vw, 0.7f * H);
        addChild(music);
    }
    if (eng::Label* sfx = label(124, 26)) {
        sfx->setPosition(ox + 0.3f * vw, 0.5f * H);
        addChild(sfx);
    }

    // The arrows and labels sit a little above the centre of the control box: for H = 1000 and a
    // box 200 high, at 300 + 28 = 328. Without the box they fall back to 0.3 of the height.
    const float controlY =
        controlBox ? controlBox->getPositionY() + 0.14f * controlBox->getContentSize().height : 0.3f * H;
    eng::Sprite* left = picture("aero.png");
    eng::Sprite* right = picture("aero.png");
    if (left && right) {
        // One picture serves both arrows; the left one is turned half a circle.
        left->setRotation(180);
        leftArrow =
            eng::MenuItemSprite::create(left, nullptr, this, menu_selector(CMOXSettingsLayer::ControlsButtonCallback));
        rightArrow =
            eng::MenuItemSprite::create(right, nullptr, this, menu_selector(CMOXSettingsLayer::ControlsButtonCallback));
        leftArrow->setPosition(ox + 0.405f * vw, controlY);
        rightArrow->setPosition(ox + 0.945f * vw, controlY);
    }
    if (eng::Label* controls = label(128, 26)) {
        controls->setPosition(ox + 0.18f * vw, controlY);
        addChild(controls);
    }
    // Both labels take the same spot between the arrows. ControlsButtonCallback, called at the end
    // of init, hides the one that does not apply.
    tiltLabel = label(127, 32);
    buttonsLabel = label(129, 32);
    for (eng::Label* l : {tiltLabel.get(), buttonsLabel.get()}) {
        if (!l)
            continue;
        l->setScale(0.9f * f);
        l->setPosition(ox + 0.68f * vw, controlY);
        addChild(l);
    }
    if (tiltLabel) {
        if (eng::Application::getInstance().getCurrentLanguage() == 4)
            tiltLabel->setScale(0.68f);
        // Tested with the scale already applied, so it also catches a label that the language case
        // above has just resized. The test is against the shown width, not the whole window.
        if (tiltLabel->getContentSize().width * tiltLabel->getScaleX() > 0.15f * vw)
            tiltLabel->setScale(0.5f);
    }

    // Read here and written back unchanged in BackButtonCallback, as this screen has no control
    // for it.
    keptSensitivity = ProfileKeys::ReadSensitivity(ProfileKeys::SensitivityOnSettingsDefault);

    backButton =
        CMOXButton::createScalable("btn_back01.png", this, menu_selector(CMOXSettingsLayer::BackButtonCallback));
    if (backButton) {
        backButton->setPosition(ox + 0.2f * vw, 0.07f * H);
        addChild(backButton, 8);
        // Whole on screen where a narrow frame leaves less room at the side.
        CMOXGameUtils::FitInShownRect({backButton});
    }
    eng::Menu* menu = eng::Menu::create();
    if (menu) {
        menu->setPosition(0, 0);
        // Pieces that could not be built are null here and are skipped.
        for (eng::MenuItem* item : {static_cast<eng::MenuItem*>(musicToggle.get()),
                                    static_cast<eng::MenuItem*>(sfxToggle.get()), leftArrow.get(), rightArrow.get()})
            if (item)
                menu->addChild(item);
        addChild(menu);
    }
    if (eng::Label* version = eng::Label::create(kVersion, kFont, 26)) {
        version->setPosition(ox + 0.75f * vw, 0.08f * H);
        addChild(version, 60);
    }

    // Only a run gives a delegate here. Opened without one, the screen keeps a null delegate and
    // leaves for the main menu.
    if (aRunExists())
        Delegate = CMOXGameManager::sharedGameManager()->getGameLayer();
    setKeypadEnabled(true);
    // Calls the arrow's own handler to bring the arrows and labels into step, so the arrows and
    // labels must exist by now. It also stores the choice again: a control type not chosen yet is
    // stored as the buttons just by opening the screen. If the arrow is null the handler does
    // nothing.
    if (settings->GetControlType() != ControlTilt)
        ControlsButtonCallback(leftArrow.get());
    else
        ControlsButtonCallback(rightArrow.get());
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// --- Switches -----------------------------------------------------------------------

void CMOXSettingsLayer::MusicButtonCallback(eng::Ref* sender)
{
    auto* toggle = dynamic_cast<eng::MenuItemToggle*>(sender);
    if (!toggle || !musicTrack)
        return;
    // The index must be final before this runs: the menu passes the toggle itself, and releaseKnob
    // sets the index before calling. Setting x afterwards snaps a knob let go midway to its end.
    const bool on = toggle->getSelectedIndex() == kOn;
    CMOXSettingsManager::SharedSettingsManager()->SetMusic(on);
    toggle->setPositionX(knobX(musicTrack.get(), on));
}

void CMOXSettingsLayer::SFXButtonCallback(eng::Ref* sender)
{
    auto* toggle = dynamic_cast<eng::MenuItemToggle*>(sender);
    if (!toggle || !sfxTrack)
        return;
    const bool on = toggle->getSelectedIndex() == kOn;
    CMOXSettingsManager::SharedSettingsManager()->SetSFX(on);
    toggle->setPositionX(knobX(sfxTrack.get(), on));
}

bool CMOXSettingsLayer::ccTouchBegan(eng::Touch* touch, eng::Event*)
{
    const eng::Vec2 p = touch->getLocation();
    // The test uses the knob's box, not the track's, so a touch beside the knob starts no drag.
    // The flag set here tells the move and end handlers which knob to work on.
    if (musicToggle && musicToggle->getBoundingBox().containsPoint(p))
        draggingMusic = true;
    else if (sfxToggle && sfxToggle->getBoundingBox().containsPoint(p))
        draggingSfx = true;
    else
        return false; // the menu and the buttons have it
    return true;
}

void CMOXSettingsLayer::ccTouchMoved(eng::Touch* touch, eng::Event*)
{
    eng::MenuItemToggle* knob = draggingMusic ? musicToggle.get() : draggingSfx ? sfxToggle.get() : nullptr;
    eng::Sprite* track = draggingMusic ? musicTrack.get() : sfxTrack.get();
    if (!knob || !track)
        return;
    const float x = touch->getLocation().x;
    const float reach = 0.2f * track->getContentSize().width * track->getScaleX();
    // A touch beyond either end is ignored rather than clamped, so the knob stays at the last
    // place it had within reach. For a track 200 wide at 300, x follows the finger from 260 to
    // 340.
    if (x >= track->getPositionX() - reach && x <= track->getPositionX() + reach)
        knob->setPositionX(x);
}

void CMOXSettingsLayer::releaseKnob(eng::MenuItemToggle* knob, eng::Sprite* track)
{
    if (!knob || !track)
        return;
    const float w = track->getContentSize().width * track->getScaleX();
    const float x = knob->getPositionX(), t = track->getPositionX();
    // The border lies right of the centre: on a track 200 wide at 300, a knob let go from 260 to
    // 320 turns the switch off, and one beyond 320 turns it on.
    const bool off = x >= t - 0.2f * w && x <= t + 0.1f * w;
    knob->setSelectedIndex(off ? kOff : kOn);
    if (knob == musicToggle.get())
        MusicButtonCallback(knob);
    else
        SFXButtonCallback(knob);
}

void CMOXSettingsLayer::ccTouchEnded(eng::Touch*, eng::Event*)
{
    if (draggingMusic)
        releaseKnob(musicToggle.get(), musicTrack.get());
    else if (draggingSfx)
        releaseKnob(sfxToggle.get(), sfxTrack.get());
    draggingMusic = draggingSfx = false;
}

void CMOXSettingsLayer::ccTouchCancelled(eng::Touch* touch, eng::Event* event)
{
    // A cancelled touch settles the knob as a normal release does, so it is not left between the
    // ends with its drag flag still set.
    ccTouchEnded(touch, event);
}

// --- Controls and leaving -------------------------------------------------------------

void CMOXSettingsLayer::ControlsButtonCallback(eng::Ref* sender)
{
    // The sender decides the choice: the left arrow picks the buttons, the right one tilt. The
    // null tests matter because a missing arrow is also null and would otherwise match a null
    // sender.
    CMOXSettingsManager* settings = CMOXSettingsManager::SharedSettingsManager();
    auto show = [](eng::Node* n, bool on) {
        if (n)
            n->setVisible(on);
    };
    if (sender && sender == leftArrow.get()) {
        if (rightArrow)
            rightArrow->setScale(1.0f);
        settings->SetTypeOfControl(ControlButtons);
        show(leftArrow.get(), false);
        show(tiltLabel.get(), false);
        show(rightArrow.get(), true);
        show(buttonsLabel.get(), true);
    } else if (sender && sender == rightArrow.get()) {
        if (leftArrow)
            leftArrow->setScale(1.0f);
        settings->SetTypeOfControl(ControlTilt);
        show(rightArrow.get(), false);
        show(buttonsLabel.get(), false);
        show(leftArrow.get(), true);
        show(tiltLabel.get(), true);
    }
}

void CMOXSettingsLayer::keyBackClicked()
{
    BackButtonCallback(nullptr);
}

void CMOXSettingsLayer::BackButtonCallback(eng::Ref*)
{
    // The back key and the button may both ask: the screen closes once.
    if (leaving)
        return;
    leaving = true;
    if (aRunExists())
        CMOXGameUtils::SetUpResoltionPolicy(3);
    if (backButton)
        backButton->setEnabled(false);
    setKeypadEnabled(false);
    eng::UserDefault::getInstance().setFloatForKey(ProfileKeys::KeyOfAccelerometer, keptSensitivity);
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    // The delegate is told before the pop, while this scene is still on top. It is a plain
    // pointer, so it has to outlive this screen.
    if (Delegate) {
        Delegate->SettingsChanged();
        manager->PopTopScene();
    } else {
        manager->loadScene(SceneMainMenu);
    }
}
