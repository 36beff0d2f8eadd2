/*
 * Draws the in-run display and turns its buttons into calls on Delegate, which does the actual
 * starting, steering, pausing and resuming. Whether the run is paused is read from the game
 * manager, while gameStarted, countingDown and controlsDisabled track the HUD's own phases.
 * PlayPauseGame is the central switch: it pauses a run, breaks off a countdown, or begins the
 * countdown whose last step resumes the run. A booster bar runs either on time, stopping and
 * resuming with the run, or on the distance covered. Number setters and timers accept missing
 * labels and pictures, so a lacking asset costs only its own display.
 */
#include "game/screens/CMOXGameHudLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"
#include "game/app/CMOXTextProvider.h"
#include "game/items/CMOXGadget.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/screens/CMOXPauseScreen.h"
#include "game/screens/CMOXSettingsManager.h"
#include "game/ui/CMOXTutorialLayer.h"

#include <cstdio>

namespace {

constexpr const char* kFont = "Common/Mungo.ttf";
constexpr float kLabelSize = 36;
const eng::Color3B kLabelColour(195, 64, 25);
constexpr int kGoTimerZ = 40;
constexpr int kPauseButtonZ = 3;

// Indexed by the countdown value: 3, 2, 1, and 0 for the go picture.
const char* const kCountPictures[4] = {"countdown_timer_go.png", "countdown_timer_1.png", "countdown_timer_2.png",
                                       "countdown_timer_3.png"};

// Returns null after logging a missing frame, so callers check the result and leave that piece
// out.
eng::Sprite* frameSprite(const char* name)
{
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(name);
    if (!s)
        eng::log("hud: no picture \"%s\"", name);
    return s;
}

// The fixed-width picture scale, which is 0 for the densities it has no
// figure for: the HUD is then drawn at its own size rather than at none.
float fixedWidthScale()
{
    const float s = CMOXGameUtils::getFixedWidthImageScaleFactorX();
    return s > 0 ? s : 1.0f;
}

bool isGameMode(EGameModes mode)
{
    return CMOXGameManager::sharedGameManager()->getGameMode() == mode;
}

} // namespace

CMOXGameHudLayer* CMOXGameHudLayer::create()
{
    return eng::createAutoreleased<CMOXGameHudLayer>();
}

// A countdown fade ends in a callback that captures this layer, so it must not be left to run once
// the layer is gone.
CMOXGameHudLayer::~CMOXGameHudLayer()
{
    // Pictures kept while off screen may still hold a fade.
    for (auto& image : countImages)
        if (image)
            image->stopAllActions();
}

// Returns null when the label cannot be made. Callers add the shadow first, one point right and
// down, so that the coloured label added after it at the same depth covers it.
eng::Label* CMOXGameHudLayer::addLabel(float x, float y, bool shadow)
{
    eng::Label* label = eng::Label::create("0", kFont, kLabelSize);
    if (!label)
        return nullptr;
    label->setColor(shadow ? eng::Color3B(0, 0, 0) : kLabelColour);
    label->setPosition(x, y);
    addChild(label);
    return label;
}

// The level matters for the hamster ball only: 2 is wired, 3 is steel, and any other value, 0
// included, gives plastic. An unlisted gadget gives null and gets no icon.
const char* CMOXGameHudLayer::GadgetIconFor(int gadget, int level)
{
    switch (gadget) {
    case GadgetLottoTicket:
        return "lotto_ticket.png";
    case 1:
        return "sneakers-1- slow_surface.png";
    case 2:
        return "sneakers-2-icy_surface.png";
    case 3:
        return "sneakers-3-moving_platform.png";
    case GadgetGravityBelt:
        return "gravity_belt.png";
    case GadgetHamsterBall:
        return level == 2   ? "hamster_ball-wired.png"
               : level == 3 ? "hamster_ball-steel.png"
                            : "hamster_ball-plastic.png";
    case GadgetTurboOven:
        return "turbo_oven.png";
    case GadgetFreePass:
        return "free_pass.png";
    case GadgetTvRemote:
        return "tv_remote.png";
    case GadgetJetpack:
        return "jetpack.png";
    default:
        return nullptr;
    }
}

void CMOXGameHudLayer::addGadgets(float W, float H, float s)
{
    // A run loads no gadget pictures of its own: the HUD brings them.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("objects/gadgets/gadgetSprites.plist");
    for (int slot = 0; slot < 3; ++slot) {
        // Only what the run really grants gets an icon: an owned gadget in an
        // open slot, once.
        const EGadgetType gadget = CMOXGadget::GadgetInSlot(slot + 1, "hud");
        if (gadget == GadgetNone)
            continue;
        const int level = gadget == GadgetHamsterBall ? CMOXGadget::GetLevelForGadget(GadgetHamsterBall) : 0;
        const char* icon = GadgetIconFor(gadget, level);
        if (!icon)
            continue;
        eng::Sprite* box = frameSprite("hud_box.png");
        if (!box)
            continue;
        const float b = box->getContentSize().width;
        // The place depends on the slot, not on how many icons came before, so an empty slot
        // leaves a gap. With a box of 100 points at scale 1 the three centres lie at -150, -50 and
        // +50 from the middle of the window.
        const float x = W / 2 + (static_cast<float>(slot) - 1.5f) * b * s;
        box->setScale(s);
        box->setPosition(x, H - H / 14);
        addChild(box);
        if (eng::Sprite* picture = frameSprite(icon)) {
            picture->setScale(0.8f * s);
            picture->setPosition(x, H - H / 16);
            addChild(picture);
            gadgetIcons[slot] = picture;
        }
    }
}

bool CMOXGameHudLayer::init()
{
    if (!eng::Layer::init())
        return false;
    // Most pieces are placed by fractions of the window's size, while the steering buttons use the
    // visible part, so that a cropped window does not push them out of sight.
    auto* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    const float W = win.width, H = win.height;
    const float ox = director->getVisibleOrigin().x, vw = director->getVisibleSize().width;
    const float s = fixedWidthScale();

    if (eng::Sprite* box = frameSprite("hud_box_1.png")) {
        box->setScale(s);
        box->setPosition(W - W / 7, H - H / 14);
        addChild(box);
    }
    distanceShadow = addLabel(W - W / 5.5f + 1, H - H / 11.8f - 1, true);
    distanceLabel = addLabel(W - W / 5.5f, H - H / 11.8f, false);
    if (eng::Sprite* metre = frameSprite("hud_meter.png")) {
        metre->setPosition(W - W / 14, H - H / 11);
        addChild(metre);
    }

    pauseButton =
        CMOXButton::createScalable("hud_pause_button.png", this, menu_selector(CMOXGameHudLayer::PlayPauseGame));
    if (pauseButton) {
        pauseButton->setScaleForSelectedItem(1.2f);
        // The picture is scaled, not the button's screen-sized menu, which
        // would carry the picture away from its place as it grew.
        pauseButton->getMenuItem()->setScale(s);
        pauseButton->setPosition(W / 14 * s, H - H / 14);
        addChild(pauseButton, kPauseButtonZ);
    }

    addGadgets(W, H, s);

    // Each steering button has two callbacks, one for the press and one for the release, because
    // steering lasts as long as the finger stays down.
    leftButton = CMOXButton::create("button_L.png", this, menu_selector(CMOXGameHudLayer::LeftClickBegin),
                                    menu_selector(CMOXGameHudLayer::LeftClickEnd));
    rightButton = CMOXButton::create("button_R.png", this, menu_selector(CMOXGameHudLayer::RightClickBegin),
                                     menu_selector(CMOXGameHudLayer::RightClickEnd));
    if (leftButton) {
        // The touch area is a half of the window wide and high, far more than the picture, so the
        // player need not look for the button.
        leftButton->setTouchArea(eng::Size(W / 2, H / 2));
        leftButton->setPosition(ox + 0.2f * vw, 0.2f * H);
        addChild(leftButton);
    }
    if (rightButton) {
        rightButton->setTouchArea(eng::Size(W / 2, H / 2));
        rightButton->setPosition(ox + 0.8f * vw, 0.2f * H);
        addChild(rightButton);
    }

    // Only one pair of counters is built. The labels of the other pair stay null, which
    // writeNumber accepts.
    if (isGameMode(GameModeArcade)) {
        if (eng::Sprite* coin = frameSprite("hud_coin.png")) {
            coin->setPosition(W - W / 14, H - H / 22);
            addChild(coin);
        }
        cookieShadow = addLabel(W - W / 5.5f + 1, H - H / 20 - 1, true);
        cookieLabel = addLabel(W - W / 5.5f, H - H / 20, false);
    } else {
        if (eng::Sprite* lasagna = frameSprite("lasagna.png")) {
            lasagna->setScale(0.65f);
            lasagna->setPosition(W - W / 14, H - H / 22);
            addChild(lasagna);
        }
        lasagnaShadow = addLabel(W - W / 5.5f + 1, H - H / 22 - 1, true);
        lasagnaLabel = addLabel(W - W / 5.5f, H - H / 22, false);
    }

    // The four pictures are made once and held here, so that they survive being taken off screen
    // and can be used again by the next countdown.
    for (int i = 0; i < 4; ++i)
        countImages[i] = frameSprite(kCountPictures[i]);

    // Needs both steering buttons to exist, since it only sets their visibility.
    ChangeHudLayerControlls();
    setKeypadEnabled(true);
    // Comes last because ShowGoImage disables the buttons it finds among the children; one added
    // afterwards would stay enabled during the start sequence.
    if (isGameMode(GameModeEndless))
        ShowGoImage();
    return true;
}

// --- Texts --------------------------------------------------------------------------

void CMOXGameHudLayer::writeNumber(eng::Label* label, eng::Label* shadow, int value, int& shown)
{
    // Called every frame with the same distance: only a new number is
    // written, and only its own label renders it again.
    if (!label || value == shown)
        return;
    // The remembered value belongs to one counter and changes only when its label is really
    // written.
    shown = value;
    // The longest int, -2147483648, takes 11 characters and the end mark, so 16 bytes are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    const std::string line(text); // short enough to need no allocation
    label->setString(line);
    if (shadow)
        shadow->setString(line);
}

void CMOXGameHudLayer::SetDistance(int metres)
{
    // A negative distance is shown as 0.
    writeNumber(distanceLabel.get(), distanceShadow.get(), metres < 0 ? 0 : metres, shownDistance);
}

void CMOXGameHudLayer::SetCoins(int coins)
{
    if (isGameMode(GameModeArcade))
        writeNumber(cookieLabel.get(), cookieShadow.get(), coins, shownCoins);
}

void CMOXGameHudLayer::SetLasangas(int lasagnas)
{
    if (isGameMode(GameModeEndless))
        writeNumber(lasagnaLabel.get(), lasagnaShadow.get(), lasagnas, shownLasagnas);
}

// --- Buttons --------------------------------------------------------------------------

void CMOXGameHudLayer::setButtonsEnabled(bool enabled)
{
    // Only direct children are tried, so buttons nested inside another child, such as the pause
    // screen, are not affected.
    for (eng::Node* child : getChildren())
        if (auto* button = dynamic_cast<CMOXButton*>(child))
            button->setEnabled(enabled);
}

// The flag is no counter: two calls in a row are undone by a single EnableButtonsAndControlls. It
// also blocks the back key.
void CMOXGameHudLayer::DisableButtonsAndControlls()
{
    if (controlsDisabled)
        return;
    controlsDisabled = true;
    setButtonsEnabled(false);
}

void CMOXGameHudLayer::EnableButtonsAndControlls()
{
    if (!controlsDisabled)
        return;
    controlsDisabled = false;
    setButtonsEnabled(true);
}

void CMOXGameHudLayer::ChangeHudLayerControlls()
{
    // Tilt control hides the steering buttons and every other control type shows them. The method
    // can be called again whenever the setting changes.
    const bool buttons = CMOXSettingsManager::SharedSettingsManager()->GetControlType() != ControlTilt;
    if (leftButton)
        leftButton->setVisible(buttons);
    if (rightButton)
        rightButton->setVisible(buttons);
}

// The four steering callbacks only pass the press or release on; with no Delegate set it is
// dropped.
void CMOXGameHudLayer::LeftClickBegin(eng::Ref*)
{
    if (Delegate)
        Delegate->LeftControlButtonPressed();
}
void CMOXGameHudLayer::LeftClickEnd(eng::Ref*)
{
    if (Delegate)
        Delegate->LeftControlButtonReleased();
}
void CMOXGameHudLayer::RightClickBegin(eng::Ref*)
{
    if (Delegate)
        Delegate->RightControlButtonPressed();
}
void CMOXGameHudLayer::RightClickEnd(eng::Ref*)
{
    if (Delegate)
        Delegate->RightControlButtonReleased();
}

void CMOXGameHudLayer::keyBackClicked()
{
    // The back key acts like the pause button, so it has to be held off by hand while the buttons
    // are disabled.
    if (!controlsDisabled)
        PlayPauseGame();
}

// --- Start, pause and resume ------------------------------------------------------------

void CMOXGameHudLayer::ShowGoImage()
{
    // The controls stay off until StartEndlessGamePlay turns them on again.
    DisableButtonsAndControlls();
    gameStarted = false;
    auto* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    goImage = frameSprite("countdown_timer_go.png");
    if (goImage) {
        goImage->setPosition(win.width / 2, win.height / 2);
        addChild(goImage, kGoTimerZ);
        // The wait and the fade take 0.7 + 0.7 = 1.4 s, so the picture is gone just before the run
        // starts at 1.5 s.
        goImage->runAction(eng::Sequence::create(eng::DelayTime::create(0.7f), eng::FadeOut::create(0.7f),
                                                 eng::CallFunc::create([this] { DestroyGoImage(); }), nullptr));
    }
    // Stands outside the picture check, so the run starts even when there is no picture to show.
    scheduleOnce(schedule_selector(CMOXGameHudLayer::StartEndlessGamePlay), 1.5f);
}

void CMOXGameHudLayer::DestroyGoImage()
{
    if (!goImage)
        return;
    // This runs from the picture's own action, so a local reference keeps the picture alive until
    // it has been removed.
    eng::RefPtr<eng::Sprite> keep = goImage;
    goImage = nullptr;
    keep->removeFromParent();
}

// Reached from the timer or directly from InternalPauseGame. Dropping the timer first keeps the
// run from being started twice.
void CMOXGameHudLayer::StartEndlessGamePlay(float)
{
    unschedule(schedule_selector(CMOXGameHudLayer::StartEndlessGamePlay));
    gameStarted = true;
    if (Delegate)
        Delegate->StartEndlessGame();
    EnableButtonsAndControlls();
}

bool CMOXGameHudLayer::runPaused() const
{
    return CMOXGameManager::sharedGameManager()->IsGamePaused();
}

// Three cases. A running game is paused and the pause screen comes up; a countdown is broken off
// and the pause screen returns; a game paused without a countdown begins one. During the countdown
// the game still counts as paused, since the resume comes only after the last step.
void CMOXGameHudLayer::PlayPauseGame(eng::Ref*)
{
    if (!runPaused()) {
        // A start still waiting on its timer is not lost: InternalPauseGame carries it out at
        // once.
        unschedule(schedule_selector(CMOXGameHudLayer::StartEndlessGamePlay));
        InternalPauseGame();
        callPauseScreen();
    } else if (countingDown) {
        StopGameStartCountDown();
        InternalPauseGame();
        callPauseScreen();
    } else {
        BeginGameStartCountDown();
    }
}

void CMOXGameHudLayer::InternalPauseGame()
{
    if (!gameStarted) {
        // A run paused during its start sequence is started first, so that
        // it has an update to pause.
        gameStarted = true;
        // This also turns the controls back on, which the start sequence had switched off.
        StartEndlessGamePlay();
    }
    PauseProgressbar();
    if (Delegate)
        Delegate->PauseGame();
}

// Called by RemoveCountLabel when the countdown has run out, not by the pause button itself.
void CMOXGameHudLayer::InternalResumeGame()
{
    ResumeProgressbar();
    if (Delegate)
        Delegate->ResumeGame();
}

CMOXPauseScreen* CMOXGameHudLayer::getPauseScreen() const
{
    // The screen is searched for among the children instead of being remembered, so no pointer has
    // to be cleared when it goes away.
    for (eng::Node* child : getChildren())
        if (auto* screen = dynamic_cast<CMOXPauseScreen*>(child))
            return screen;
    return nullptr;
}

void CMOXGameHudLayer::callPauseScreen()
{
    // One pause screen at a time: a second pause request finds it up.
    if (getPauseScreen())
        return;
    CMOXPauseScreen* screen = CMOXPauseScreen::create();
    // The game is already paused here. Without a screen, another press of the pause button still
    // begins the countdown.
    if (!screen) {
        eng::log("hud: the pause screen could not be built; the run stays paused");
        return;
    }
    screen->setPosition(0, 0);
    addChild(screen, kPauseScreenZ);
    const char* paused = CMOXTextProvider::getLocalizedString(117);
    if (screen->getTitle())
        screen->getTitle()->setString(paused);
    if (screen->getTitleShadow())
        screen->getTitleShadow()->setString(paused);
}

void CMOXGameHudLayer::PauseGamePlay()
{
    // With the game already paused and no countdown running, PlayPauseGame would begin to resume
    // it, so the call ends here. During a countdown it goes on and breaks the countdown off.
    if (runPaused() && !countingDown)
        return;
    PlayPauseGame();
}

void CMOXGameHudLayer::ResumeGamePlay()
{
    // During a countdown PlayPauseGame would stop it and bring the pause screen back, so a resume
    // already under way is left alone.
    if (!runPaused() || countingDown)
        return;
    ResumeProgressbar();
    PlayPauseGame();
}

// Pauses for a hint: the bar stops and the Delegate is told, but no pause screen appears.
// ResumeGamePlayWithoutCountdown is its counterpart.
void CMOXGameHudLayer::PauseGameWithNoPauseScene()
{
    if (runPaused())
        return;
    PauseProgressbar();
    if (Delegate)
        Delegate->PauseGameForTutorial();
}

// Resumes at once, with neither the countdown nor the pause screen involved.
void CMOXGameHudLayer::ResumeGamePlayWithoutCountdown()
{
    if (!runPaused())
        return;
    ResumeProgressbar();
    if (Delegate)
        Delegate->ResumeGameForTutorial();
}

// --- Countdown ---------------------------------------------------------------------------

void CMOXGameHudLayer::BeginGameStartCountDown()
{
    // AddCountLabel lowers the value before using it, so starting at 4 shows 3, 2, 1 and then go.
    // An earlier schedule is dropped first so that steps do not overlap.
    countdownValue = 4;
    countingDown = true;
    unschedule(schedule_selector(CMOXGameHudLayer::AddCountLabel));
    schedule(schedule_selector(CMOXGameHudLayer::AddCountLabel), 0.85f);
}

void CMOXGameHudLayer::AddCountLabel(float)
{
    countdownValue -= 1;
    // The go step is the last one. The resume itself waits for its fade to end.
    if (countdownValue <= 0)
        unschedule(schedule_selector(CMOXGameHudLayer::AddCountLabel));
    if (countImage) {
        // A picture left from the step before is taken down here directly and not through
        // RemoveCountLabel, which at value 0 would resume the run before the go picture had shown.
        countImage->stopAllActions();
        countImage->removeFromParent();
        countImage = nullptr;
    }
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioCountDown);
    const int index = countdownValue < 0 ? 0 : countdownValue;
    eng::Sprite* picture = countImages[index].get();
    if (!picture) {
        // No picture to fade: the step still counts.
        if (countdownValue <= 0)
            RemoveCountLabel();
        return;
    }
    auto* director = eng::Director::getInstance();
    countImage = picture;
    // The pictures are reused and an earlier fade left this one transparent.
    picture->setOpacity(255);
    picture->setPosition(director->getVisibleOrigin().x + director->getVisibleSize().width / 2,
                         director->getWinSize().height / 2);
    addChild(picture, kCountZ);
    // The fade of 0.5 s fits inside the 0.85 s between steps, so each picture is normally gone
    // before the next one comes.
    picture->runAction(eng::Sequence::create(eng::FadeOut::create(0.5f),
                                             eng::CallFunc::create([this] { RemoveCountLabel(); }), nullptr));
}

void CMOXGameHudLayer::RemoveCountLabel()
{
    if (countImage) {
        // Called from the picture's own action, so the local reference holds the picture while it
        // is being removed.
        eng::RefPtr<eng::Sprite> keep = countImage;
        countImage = nullptr;
        keep->removeFromParent();
    }
    // Runs after each fade but resumes only after the last. Clearing countingDown first makes sure
    // that the resume happens once.
    if (countdownValue <= 0 && countingDown) {
        countingDown = false;
        InternalResumeGame();
    }
}

// Breaks the countdown off without resuming. The fade is stopped before the picture is removed, so
// its callback cannot call RemoveCountLabel later.
void CMOXGameHudLayer::StopGameStartCountDown()
{
    countingDown = false;
    unschedule(schedule_selector(CMOXGameHudLayer::AddCountLabel));
    if (countImage) {
        eng::RefPtr<eng::Sprite> keep = countImage;
        countImage = nullptr;
        keep->stopAllActions();
        keep->removeFromParent();
    }
}

// --- Booster timer bar ----------------------------------------------------------------------

void CMOXGameHudLayer::initProgressbarWithDuration(float length)
{
    // A length of 0 or less builds no bar, which also keeps the percentage from being divided by
    // zero. Callers recognise this by timerBar being null.
    if (length <= 0)
        return;
    timerTotal = length;
    timerBack = frameSprite("timer_bar.png");
    timerFill = frameSprite("timer_bar_colour.png");
    // The background and the fill are used together or not at all.
    if (!timerBack || !timerFill) {
        timerBack = timerFill = nullptr;
        return;
    }
    timerBack->setPosition(30, 750);
    addChild(timerBack);
    timerBar = eng::ProgressTimer::create(timerFill.get());
    if (!timerBar)
        return;
    timerBar->setType(eng::ProgressTimer::Type::Bar);
    // The bar changes in height only, and its midpoint at the bottom edge makes it sink downwards
    // as the percentage falls.
    timerBar->setBarChangeRate(eng::Vec2(0, 1));
    timerBar->setMidpoint(eng::Vec2(0.5f, 0));
    timerBar->setPercentage(100);
    timerBar->setPosition(30, 750);
    addChild(timerBar);
}

void CMOXGameHudLayer::AnimateInProgressbar()
{
    if (!timerBack || !timerBar)
        return;
    // Both parts start transparent and fade in over the same 0.3 s, so they appear as one.
    timerBack->setOpacity(0);
    timerBar->setOpacity(0);
    timerBack->runAction(eng::FadeIn::create(0.3f));
    timerBar->runAction(eng::FadeIn::create(0.3f));
}

void CMOXGameHudLayer::ShowTimerWithDuration(float seconds)
{
    unschedule(schedule_selector(CMOXGameHudLayer::updateProgressbar));
    timeBarScheduled = false;
    // The old bar and its values go first, since the reset sets the total to 0 and would wipe the
    // new duration if it came later.
    ResetProgessbarData();
    initProgressbarWithDuration(seconds);
    AnimateInProgressbar();
    timerByDistance = false;
    if (!timerBar)
        return;
    schedule(schedule_selector(CMOXGameHudLayer::updateProgressbar));
    timeBarScheduled = true;
}

void CMOXGameHudLayer::updateProgressbar(float dt)
{
    if (!timerBar)
        return;
    timerElapsed += dt;
    // The bar empties with time: after 2.5 s of 10 s it stands at 75 percent.
    timerBar->setPercentage(100 - timerElapsed / timerTotal * 100);
    if (timerElapsed >= timerTotal) {
        unschedule(schedule_selector(CMOXGameHudLayer::updateProgressbar));
        timeBarScheduled = false;
        // The elapsed time stays at or above the total while the bar fades, which keeps
        // ResumeProgressbar from starting it again.
        RemoveProgressbar();
    }
}

void CMOXGameHudLayer::ShowTimerForDistance(float metres)
{
    unschedule(schedule_selector(CMOXGameHudLayer::updateProgressbarForDistance));
    ResetProgessbarData();
    timerByDistance = true;
    initProgressbarWithDuration(metres);
    AnimateInProgressbar();
    if (!timerBar) {
        timerByDistance = false;
        return;
    }
    // The two fields change meaning for a distance bar: timerElapsed holds the distance at the
    // start and timerTotal the distance at the end. From 1200 with 300 metres they become 1200 and
    // 1500.
    const float here = static_cast<float>(CMOXScores::getSharedScores()->getCurrentLevelDistance());
    timerTotal = here + metres;
    timerElapsed = here;
    schedule(schedule_selector(CMOXGameHudLayer::updateProgressbarForDistance));
}

void CMOXGameHudLayer::updateProgressbarForDistance(float)
{
    if (!timerBar)
        return;
    const float now = static_cast<float>(CMOXScores::getSharedScores()->getCurrentLevelDistance());
    // The share of the stretch still ahead: between 1200 and 1500, a distance of 1275 gives 100 -
    // 75 / 300 x 100 = 75 percent. The frame time is not used, so the bar stands still whenever
    // the distance does.
    const float p = 100 - (now - timerElapsed) / (timerTotal - timerElapsed) * 100;
    timerBar->setPercentage(p);
    if (p <= 0) {
        unschedule(schedule_selector(CMOXGameHudLayer::updateProgressbarForDistance));
        RemoveProgressbar();
    }
}

void CMOXGameHudLayer::RemoveProgressbar()
{
    // The data is reset only when the bar's fade is over; the background fades for the same 0.3 s.
    // If a new timer is shown in between, ResetProgessbarData stops this fade, so its callback
    // cannot clear the new bar.
    if (timerBar)
        timerBar->runAction(eng::Sequence::create(eng::FadeOut::create(0.3f),
                                                  eng::CallFunc::create([this] { ResetProgessbarData(); }), nullptr));
    if (timerBack)
        timerBack->runAction(eng::FadeOut::create(0.3f));
}

// Drops the bar, its update schedules and its values, and can be called when there is no bar.
void CMOXGameHudLayer::ResetProgessbarData()
{
    if (timerBack) {
        eng::RefPtr<eng::Sprite> keep = timerBack;
        timerBack = nullptr;
        keep->stopAllActions();
        keep->removeFromParent();
    }
    if (timerBar) {
        unschedule(schedule_selector(CMOXGameHudLayer::updateProgressbar));
        unschedule(schedule_selector(CMOXGameHudLayer::updateProgressbarForDistance));
        timeBarScheduled = false;
        // This may be running from the bar's own fade action, so the bar is held until its actions
        // are stopped and it has left its parent.
        eng::RefPtr<eng::ProgressTimer> keep = timerBar;
        timerBar = nullptr;
        keep->stopAllActions();
        keep->removeFromParent();
        timerFill = nullptr;
    }
    timerElapsed = timerTotal = 0;
    timerByDistance = false;
}

// True for a time bar that exists, even while it is stopped or fading out; timeBarScheduled tells
// whether it is counting.
bool CMOXGameHudLayer::timeBarRunning() const
{
    return timerBar && !timerByDistance;
}

void CMOXGameHudLayer::PauseProgressbar()
{
    // A distance bar needs no stopping, since it follows the distance and not the clock.
    if (!timeBarRunning())
        return;
    unschedule(schedule_selector(CMOXGameHudLayer::updateProgressbar));
    timeBarScheduled = false;
}

void CMOXGameHudLayer::ResumeProgressbar()
{
    // ResumeGamePlay and InternalResumeGame can both call this for one resume, so a bar already
    // counting is not scheduled again, and neither is one that has run out.
    if (!timeBarRunning() || timeBarScheduled || timerElapsed >= timerTotal)
        return;
    schedule(schedule_selector(CMOXGameHudLayer::updateProgressbar));
    timeBarScheduled = true;
}

// Slots count from 1 to 3. Other numbers, and slots that got no icon, give null.
eng::Sprite* CMOXGameHudLayer::getGadgetIcon(int slot) const
{
    return slot >= 1 && slot <= 3 ? gadgetIcons[slot - 1].get() : nullptr;
}

// --- First hints ------------------------------------------------------------------------------

void CMOXGameHudLayer::ShowInstruction()
{
    // Without an overlay no hint is shown.
    if (CMOXTutorialLayer* overlay = CMOXGameManager::sharedGameManager()->getTutorialLayer())
        overlay->ShowInstructionForLRButton(leftButton.get(), rightButton.get());
}

namespace {

// The gameplay hint's arrow picture at (W/2, 0.7 H), handed to the overlay
// with that point.
template <class Show> void showGameplayHint(eng::Node* hud, Show show)
{
    CMOXTutorialLayer* overlay = CMOXGameManager::sharedGameManager()->getTutorialLayer();
    if (!overlay)
        return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 point(win.width / 2, win.height * 0.7f);
    eng::Sprite* arrow = nullptr;
    // The arrow is optional. Its frame is looked up first, and without it the hint is shown with a
    // null arrow.
    if (eng::SpriteFrameCache::getInstance().getSpriteFrameByName("user_interface/game_play/tutorial_arrow.png"))
        arrow = eng::Sprite::createWithSpriteFrameName("user_interface/game_play/tutorial_arrow.png");
    if (arrow)
        arrow->setPosition(point);
    // The HUD's parent serves as the scene, or the running scene while the HUD is not attached.
    // The arrow is positioned but not added to anything here; the overlay receives it together
    // with the scene.
    eng::Node* scene = hud->getParent() ? hud->getParent() : eng::Director::getInstance()->getRunningScene();
    show(overlay, point, arrow, scene);
}

} // namespace

// Differs from ShowEndlessInstruction only in the overlay method that the lambda calls; the point,
// arrow and scene come from showGameplayHint.
void CMOXGameHudLayer::ShowArcadeInstruction()
{
    showGameplayHint(this, [](CMOXTutorialLayer* o, const eng::Vec2& p, eng::Node* arrow, eng::Node* scene) {
        o->ShowinstructionForArcadeModeGameplay(p, arrow, scene);
    });
}

void CMOXGameHudLayer::ShowEndlessInstruction()
{
    showGameplayHint(this, [](CMOXTutorialLayer* o, const eng::Vec2& p, eng::Node* arrow, eng::Node* scene) {
        o->ShowinstructionForEndlessModeGameplay(p, arrow, scene);
    });
}
