/*
 * Runs a slot machine that spends stored spins on three reels and turns three equal pictures into
 * a prize for the run or the profile. A touch on the lever calls SlotMachineStarterCallback, which
 * gives each reel its target before starting it; each reel then steps itself, stops on that target
 * and reports to SlotMachineStopped. The last report compares the centred cells, books the prize,
 * saves the remaining spins and lets NextStep free the lever, continue the run or close. The
 * isRunning and closing flags keep these paths from overlapping, so every branch must leave them
 * right.
 */
#include "game/progression/CMOXSlotMachine.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/io/UserDefault.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"
#include "game/app/CMOXTextProvider.h"
#include "game/items/CMOXGadget.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXCollisionFunctions.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXScores.h"
#include "game/ui/CMOXButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

constexpr const char* kFont = "Common/Mungo.ttf";
constexpr int kTextSpinsLeft = 147;
// The texts of the prizes lie in prize order from here: prize 0 uses 148 and prize 9 uses 157,
// just below kTextNoWin. A new prize needs its text inserted in that sequence.
constexpr int kTextFirstPrize = 148;
constexpr int kTextNoWin = 158;
constexpr int kTextUseSpins = 159;
// Heights in the background picture, from its top, on its 1024-point height:
// the reel window's centre and the two light bars around it.
constexpr float kBackgroundHeight = 1024;
// Heights count down from the picture's top while positions count up, so callers use 1024 / 2
// minus the height. For 686 that gives -174, which puts the window 174 picture points, times the
// scale, below the middle of the screen.
constexpr float kWindowCentre = 686;
constexpr float kTopLights = 389;
constexpr float kBottomLights = 881;
constexpr int kLeverActionTag = 31;
// kLeverActionTag + 1, used for the delayed spin sound, is also 32. The two do not meet, because
// the sound action runs on the machine itself and the blink runs on the win label and the win
// picture.
constexpr int kBlinkActionTag = 32;

// The localized text is itself the format, so each translation of it must hold exactly one integer
// conversion. A result longer than 127 bytes is cut off.
std::string spinsLeftText(int spins)
{
    char text[128];
    std::snprintf(text, sizeof text, CMOXTextProvider::getLocalizedString(kTextSpinsLeft), spins);
    return text;
}

// A missing key counts as 0, and a negative amount spends from the stock. Nothing stops the sum
// from going below zero, so callers that spend check the stock first.
void addToKey(const char* key, int amount)
{
    store().setIntegerForKey(key, store().getIntegerForKey(key, 0) + amount);
}

} // namespace

// --- Cells ------------------------------------------------------------------------------

const char* CMOXSlotMachineItem::PictureForElement(int index)
{
    // The position in this table is the prize's identity: the reels compare it, ApplyPrize
    // switches on it, and PrizeName and the win texts are indexed by it. Reordering the pictures
    // alone would show one prize and pay out another.
    static const char* const pictures[CMOXSlotMachine::kTotalSlotItems] = {
        "apple.png",
        "user_interface/slot_machine/head_start_500.png",
        "user_interface/slot_machine/head_start_700.png",
        "user_interface/slot_machine/teddy_coins.png",
        "strawberry_sundae.png",
        "g_coin.png",
        "user_interface/slot_machine/three_extra_Spins.png",
        "user_interface/slot_machine/small_blast.png",
        "user_interface/slot_machine/atomic_blast.png",
        "user_interface/slot_machine/revival.png",
    };
    return index >= 0 && index < CMOXSlotMachine::kTotalSlotItems ? pictures[index] : nullptr;
}

CMOXSlotMachineItem* CMOXSlotMachineItem::create(int elementIndex)
{
    auto* item = eng::createAutoreleased<CMOXSlotMachineItem>();
    return item && item->initWithElement(elementIndex) ? item : nullptr;
}

bool CMOXSlotMachineItem::initWithElement(int index)
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // These fractions repeat the reel's own width and row height in
    // CMOXSlotMachineSlot::initWithMachine. If they differ, cells overlap or leave gaps, and the
    // test for the centred cell can miss.
    if (!initWithColor(eng::Color4B(0, 0, 0, 0), visible.width * 0.2f, visible.height * 0.1f))
        return false;
    elementIndex = index;
    Arrange();
    return true;
}

void CMOXSlotMachineItem::Arrange()
{
    // Old children go first, so the method can be called again after elementIndex changes without
    // stacking pictures.
    removeAllChildrenWithCleanup(true);
    eng::Sprite* picture =
        CMOXButton::spriteForPicture(PictureForElement(elementIndex) ? PictureForElement(elementIndex) : "");
    // A cell without a picture stays empty but keeps its place and its index, so the reel still
    // counts it as a row.
    if (!picture)
        return;
    const eng::Size cell = getContentSize();
    const eng::Size size = picture->getContentSize();
    // The picture fills most of the cell's height.
    if (size.height > 0 && size.width > 0)
        picture->setScale(std::min(0.9f * cell.height / size.height, 0.9f * cell.width / size.width));
    picture->setPosition({cell.width / 2, cell.height / 2});
    addChild(picture);
}

// --- Reels ------------------------------------------------------------------------------

CMOXSlotMachineSlot* CMOXSlotMachineSlot::create(CMOXSlotMachine* machine)
{
    auto* slot = eng::createAutoreleased<CMOXSlotMachineSlot>();
    return slot && slot->initWithMachine(machine) ? slot : nullptr;
}

bool CMOXSlotMachineSlot::initWithMachine(CMOXSlotMachine* owner)
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    itemHeight = visible.height * 0.1f;
    // The reel has as many rows below the centre row as above it. With the centre at row 3 that
    // makes seven rows, numbered 0 to 6 from the bottom.
    if (!initWithColor(eng::Color4B(255, 248, 230, 0), visible.width * 0.2f, itemHeight * (2 * kCentreRow + 1)))
        return false;
    machine = owner;
    for (int i = 0; i < CMOXSlotMachine::kTotalSlotItems; ++i) {
        CMOXSlotMachineItem* item = CMOXSlotMachineItem::create(i);
        if (!item)
            return false;
        // Cell i starts in row i, so the strip is stacked without gaps from the bottom up. The
        // wrapping in arrange depends on that spacing of exactly one itemHeight.
        item->setPosition({0, i * itemHeight});
        item->setCurrentId(i);
        items.pushBack(item);
        addChild(item);
    }
    topItem = items.at(items.size() - 1);
    // At rest the reel shows the prize of row 3 between its neighbours.
    callIndedChecker(0);
    return true;
}

// Sets the picture on which SlotStep will stop the reel. An index out of range leaves isWinningSet
// false, and SlotStep then does not finish the spin. The flag is used up by the stop, so each spin
// needs a new call.
void CMOXSlotMachineSlot::setWinningItem(int index)
{
    winningItem = index;
    isWinningSet = index >= 0 && index < getNumberOfSlotItems();
}

void CMOXSlotMachineSlot::SlotSpinStarterCallback()
{
    // This flag has to be cleared on all reels before the machine can judge the new spin, because
    // SlotMachineStopped waits until each of them has set it again.
    slotSpinComplete = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        CMOXSlotMachineItem* item = items[i];
        item->stopAllActions();
        item->setCurrentId(static_cast<int>(std::lround(item->getPositionY() / itemHeight)));
    }
    stopAllActions();
    // A final check still pending from the last spin would stop arrange and report this reel as
    // finished in the middle of the new spin.
    unschedule(schedule_selector(CMOXSlotMachineSlot::callIndedChecker));
    // A budget for SlotStep rather than the spin's length in seconds, since each step charges it
    // once per cell.
    spinDuration = 15;
    schedule(schedule_selector(CMOXSlotMachineSlot::SlotStep), kStepTime);
    // Without an interval this runs every frame, so cells that drop out at the bottom are put back
    // on top while SlotStep keeps them moving.
    schedule(schedule_selector(CMOXSlotMachineSlot::arrange));
    isSpinning = true;
}

// All cells get the same movement, so their spacing holds while the strip slides. Positions may go
// below zero here; arrange brings those cells back to the top.
void CMOXSlotMachineSlot::moveItemsDown(int rows, float seconds)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->runAction(eng::MoveBy::create(seconds, {0, -rows * itemHeight}));
}

void CMOXSlotMachineSlot::SlotStep(float)
{
    if (!isSpinning)
        return;
    if (spinDuration >= kStepTime) {
        // Nine rows per step is one short of the full set of ten, so each step leaves the strip
        // shifted by one picture instead of looking unchanged.
        moveItemsDown(9, kStepTime);
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i]->setCurrentId((items[i]->getCurrentId() + 9) % CMOXSlotMachine::kTotalSlotItems);
            // The charge is inside the loop: with ten cells one step takes ten times kStepTime
            // from the budget. Adding cells to the strip would therefore shorten the spin.
            spinDuration -= kStepTime;
        }
        return;
    }
    // The strip has come to rest on whole rows: one last run brings the
    // target to the centre. A reel without a target runs on.
    if (spinDuration < 1 && isWinningSet) {
        CMOXSlotMachineItem* target = nullptr;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->getElementIndex() == winningItem)
                target = items[i];
        if (!target)
            return;
        const float centre = kCentreRow * itemHeight;
        // Counts the rows the target still has to fall to reach the centre, wrapped into 0 to 9
        // because the strip only moves down. With the centre at row 3, a target in row 5 falls 2
        // rows. One in row 1 gives -2, which becomes 8: it leaves at the bottom and comes round to
        // the centre from above.
        int rows = static_cast<int>(std::lround((target->getPositionY() - centre) / itemHeight));
        rows %= CMOXSlotMachine::kTotalSlotItems;
        if (rows < 0)
            rows += CMOXSlotMachine::kTotalSlotItems;
        // One row per kStepTime is a ninth of the spinning speed, so the reel visibly slows before
        // it stops. With the target already centred nothing moves, and only the final check
        // remains.
        if (rows > 0)
            moveItemsDown(rows, rows * kStepTime);
        isSpinning = false;
        isWinningSet = false;
        unschedule(schedule_selector(CMOXSlotMachineSlot::SlotStep));
        // The check snaps the cells and ends the wrapping, so it must come after the last
        // movement. The extra 0.8 seconds leave room for that and hold the reel still for a moment
        // before it reports.
        scheduleOnce(schedule_selector(CMOXSlotMachineSlot::callIndedChecker), rows * kStepTime + 0.8f);
    }
}

// Keeps the strip endless while it moves, by lifting cells from the bottom to the top and hiding
// those far from the window. It needs topItem to be the highest cell, since each lifted cell is
// placed one row above it and then takes over that role.
void CMOXSlotMachineSlot::arrange(float)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        CMOXSlotMachineItem* item = items[i];
        // A cell that left the strip at the bottom goes on top of the highest one.
        if (item->getPositionY() + itemHeight / 2 < -itemHeight / 2 && topItem && item != topItem) {
            item->setPositionY(topItem->getPositionY() + itemHeight);
            topItem = item;
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float middle = items[i]->getPositionY() + itemHeight / 2;
        // Wider than the three rows shown at rest, so that a cell is already visible when it
        // slides into the window. The clip in visit cuts off what sticks out.
        items[i]->setVisible(middle >= 1.5f * itemHeight && middle <= 6 * itemHeight);
    }
}

// Ends a reel's movement: it snaps the cells to rows, finds the centred cell and its neighbours,
// hides the others and reports the stop. The order matters, because the searches compare positions
// and the machine reads centeredElement as soon as SlotSpinStopped calls it.
void CMOXSlotMachineSlot::callIndedChecker(float)
{
    unschedule(schedule_selector(CMOXSlotMachineSlot::arrange));
    // Whole rows again, so that runs of many spins keep their cells aligned.
    for (std::size_t i = 0; i < items.size(); ++i) {
        CMOXSlotMachineItem* item = items[i];
        const int row = static_cast<int>(std::lround(item->getPositionY() / itemHeight));
        item->setPositionY(row * itemHeight);
        item->setCurrentId(row);
    }
    // The middle of the centre row, half a row away from either edge, so small rounding
    // differences cannot make a neighbouring cell contain the point.
    const eng::Vec2 centre(getContentSize().width / 2, (kCentreRow + 0.5f) * itemHeight);
    centeredElement = elementAbove = elementBelow = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->getBoundingBox().containsPoint(centre))
            centeredElement = items[i];
    for (std::size_t i = 0; i < items.size(); ++i) {
        CMOXSlotMachineItem* item = items[i];
        if (centeredElement && std::fabs(item->getPositionY() - (centeredElement->getPositionY() + itemHeight)) < 1)
            elementAbove = item;
        if (centeredElement && std::fabs(item->getPositionY() - (centeredElement->getPositionY() - itemHeight)) < 1)
            elementBelow = item;
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setVisible(items[i] == centeredElement || items[i] == elementAbove || items[i] == elementBelow);
    // The highest cell is the top of the strip for the next run.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!topItem || items[i]->getPositionY() > topItem->getPositionY())
            topItem = items[i];
    SlotSpinStopped();
}

void CMOXSlotMachineSlot::visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld, bool parentDirty)
{
    if (!isVisible())
        return;
    const eng::AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    // Limits drawing to the centre row and one row on each side. The rectangle is turned into
    // world coordinates first, and each pushClip needs the popClip below, or later nodes would be
    // clipped too.
    renderer.pushClip(
        toWorld.apply(eng::Rect(0, (kCentreRow - 1) * itemHeight, getContentSize().width, 3 * itemHeight)));
    eng::LayerColor::visit(renderer, parentToWorld, parentDirty);
    renderer.popClip();
}

void CMOXSlotMachineSlot::SlotSpinStopped()
{
    // Only the change from spinning to stopped is reported. A repeated final check on a resting
    // reel therefore cannot make the machine judge the same spin twice.
    const bool wasRunning = !slotSpinComplete;
    slotSpinComplete = true;
    if (wasRunning && machine)
        machine->SlotMachineStopped(this);
}

// --- The machine -------------------------------------------------------------------------

eng::Scene* CMOXSlotMachine::GetScene()
{
    eng::Scene* scene = eng::Scene::create();
    CMOXSlotMachine* machine = create();
    if (!scene || !machine)
        return nullptr;
    scene->addChild(machine);
    return scene;
}

CMOXSlotMachine* CMOXSlotMachine::create()
{
    return eng::createAutoreleased<CMOXSlotMachine>();
}

CMOXSlotMachine::~CMOXSlotMachine()
{
    // The effect plays in the audio engine, not in this node, so it could outlast the machine if
    // it were destroyed during a spin.
    if (spinSoundId)
        eng::AudioEngine::getInstance().stopEffect(spinSoundId);
}

bool CMOXSlotMachine::init()
{
    if (!eng::Layer::init())
        return false;
    // Comes before the reels because their height on the screen uses the scale that the background
    // is given there.
    buildDecoration();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
    const float scale = machineSprite ? machineSprite->getScaleY() : visible.height / kBackgroundHeight;
    const float windowY = origin.y + visible.height / 2 + (kBackgroundHeight / 2 - kWindowCentre) * scale;
    for (int i = 0; i < kReels; ++i) {
        CMOXSlotMachineSlot* slot = CMOXSlotMachineSlot::create(this);
        if (!slot)
            return false;
        const float width = slot->getContentSize().width;
        // The offset of 1.5 widths centres the three reels: their left edges lie 1.5 and 0.5
        // widths left of the middle and 0.5 widths right of it. Vertically, the middle of the
        // centre row lands on windowY.
        slot->setPosition({origin.x + visible.width / 2 + (i - 1.5f) * width,
                           windowY - (CMOXSlotMachineSlot::kCentreRow + 0.5f) * slot->getItemHeight()});
        slots.pushBack(slot);
        addChild(slot, 1);
    }
    // The spins move from the profile into remainingSpins, and the stored count is emptied so the
    // same spins cannot be taken twice. A profile that never held the key gets one spin.
    // SlotMachineStopped writes back what is left after each spin.
    remainingSpins = store().getIntegerForKey(ProfileKeys::GCoins, 1);
    store().setIntegerForKey(ProfileKeys::GCoins, 0);
    buildLabels();
    schedule(schedule_selector(CMOXSlotMachine::LightAnimation), 0.3f);
    setTouchEnabled(true);
    return true;
}

void CMOXSlotMachine::buildDecoration()
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
    const eng::Vec2 middle(origin.x + visible.width / 2, origin.y + visible.height / 2);
    machineSprite = CMOXButton::spriteForPicture("user_interface/slot_machine/slot_machine_bg.jpg");
    float scale = visible.height / kBackgroundHeight;
    if (machineSprite) {
        const eng::Size size = machineSprite->getContentSize();
        // The larger ratio makes the picture cover the whole screen and crops what does not fit.
        // At 600 by 1200 points, a 768 by 1024 picture gets 1.17 from the height rather than 0.78
        // from the width.
        if (size.width > 0 && size.height > 0)
            scale = std::max(visible.width / size.width, visible.height / size.height);
        machineSprite->setScale(scale);
        machineSprite->setPosition(middle);
        addChild(machineSprite.get(), 0);
    }
    auto pictureY = [&](float fromTop) { return middle.y + (kBackgroundHeight / 2 - fromTop) * scale; };
    const float windowY = pictureY(kWindowCentre);

    leverBase = CMOXButton::spriteForPicture("lever_bg.png");
    // The lever, its base and its arrow stay whole inside the part of the
    // window the frame shows: a tall phone crops the machine's sides.
    const float leverHalf = leverBase ? leverBase->getContentSize().width / 2 : 0;
    // The lever sits at 93% of the width unless its base would then cross the shown right edge. In
    // that case it moves left until the base ends 8 points inside.
    const float leverX =
        std::min(origin.x + visible.width * 0.93f, CMOXGameUtils::getShownRect().getMaxX() - leverHalf - 8);
    if (leverBase) {
        leverBase->setPosition({leverX, windowY});
        addChild(leverBase.get(), 2);
    }
    leverSprite = CMOXButton::spriteForPicture("lever.png");
    if (leverSprite) {
        // Anchored at its lower end, so the lever stands up from the centre of its base.
        leverSprite->setAnchorPoint({0.5f, 0});
        leverSprite->setPosition({leverX, windowY});
        addChild(leverSprite.get(), 3);
    }
    goSign = CMOXButton::spriteForPicture("slot_machine_go.png");
    if (goSign) {
        goSign->setPosition({middle.x, origin.y + visible.height * 0.527f});
        addChild(goSign.get(), 2);
    }
    auto lightBar = [&](float y, eng::RefPtr<eng::Sprite>& bar, eng::RefPtr<eng::Sprite>& red,
                        eng::RefPtr<eng::Sprite>& green) {
        bar = CMOXButton::spriteForPicture("light_box.png");
        if (!bar)
            return;
        bar->setPosition({middle.x, y});
        addChild(bar.get(), 2);
        const eng::Size size = bar->getContentSize();
        red = CMOXButton::spriteForPicture("red_light.png");
        green = CMOXButton::spriteForPicture("green_light.png");
        if (red) {
            // The lights are children of the bar, so these positions are in the bar's own space.
            // Each light sits half the bar's height in from its end, red on the left and green on
            // the right.
            red->setPosition({size.height / 2, size.height / 2});
            bar->addChild(red.get());
        }
        if (green) {
            green->setPosition({size.width - size.height / 2, size.height / 2});
            bar->addChild(green.get());
        }
    };
    lightBar(pictureY(kTopLights), lightsTop, redBlinkTop, greenBlinkTop);
    lightBar(pictureY(kBottomLights), lightsBottom, redBlinkBottom, greenBlinkBottom);

    arrow = CMOXButton::spriteForPicture("arrow.png");
    if (arrow) {
        arrow->setPosition({leverX, windowY - 90 * scale});
        arrow->setRotation(-90);
        arrow->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::FadeTo::create(0.4f, 90), eng::FadeTo::create(0.4f, 255), nullptr)));
        addChild(arrow.get(), 2);
    }
    // This picture only marks the place. SlotMachineStopped swaps it for the picture of the prize
    // won and takes over its position, so without it no prize picture is shown.
    winSprite = CMOXButton::spriteForPicture("user_interface/slot_machine/revival.png");
    if (winSprite) {
        winSprite->setPosition({middle.x, origin.y + visible.height * 0.785f});
        winSprite->setVisible(false);
        addChild(winSprite.get(), 4);
    }
}

void CMOXSlotMachine::buildLabels()
{
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
    spinLabel = eng::Label::create(spinsLeftText(remainingSpins), kFont, 48);
    if (spinLabel) {
        spinLabel->setPosition({origin.x + visible.width / 2, origin.y + visible.height * 0.9f});
        addChild(spinLabel.get(), 4);
    }
    winLabel = eng::Label::create("", kFont, 48);
    if (winLabel) {
        winLabel->setColor(eng::Color3B(255, 230, 90));
        winLabel->setPosition({origin.x + visible.width / 2, origin.y + visible.height * 0.705f});
        addChild(winLabel.get(), 4);
    }
    const char* hint = CMOXTextProvider::getLocalizedString(kTextUseSpins);
    useSpinsBg = eng::Label::create(hint, kFont, 43);
    useSpins = eng::Label::create(hint, kFont, 43);
    const int language = eng::Application::getInstance().getCurrentLanguage();
    for (eng::Label* label : {useSpinsBg.get(), useSpins.get()}) {
        if (!label)
            continue;
        if (label->getContentSize().width > 0.85f * visible.width)
            label->setScale(0.75f);
        // The language scales replace the width-based one instead of multiplying with it, so the
        // check above has no effect for these two languages.
        if (language == 10)
            label->setScale(0.62f);
        else if (language == 6)
            label->setScale(0.7f);
        label->setPosition({origin.x + visible.width / 2, origin.y + visible.height * 0.04f});
        addChild(label, 4);
    }
    // The dark copy is moved one point right and down to act as a shadow. This has to follow the
    // loop, which puts both labels in the same place.
    if (useSpinsBg) {
        useSpinsBg->setColor(eng::Color3B(40, 20, 10));
        useSpinsBg->setPosition(useSpinsBg->getPosition() + eng::Vec2(1, -1));
    }
}

void CMOXSlotMachine::showSpinsLeft()
{
    if (spinLabel)
        spinLabel->setString(spinsLeftText(remainingSpins));
}

void CMOXSlotMachine::LightAnimation(float)
{
    // The phase flips between 0 and 1, so red and green take turns while the machine is idle.
    // During a spin both stay lit whatever the phase.
    lightPhase ^= 1;
    for (eng::Sprite* red : {redBlinkTop.get(), redBlinkBottom.get()})
        if (red)
            red->setVisible(lightPhase == 0 || isRunning);
    for (eng::Sprite* green : {greenBlinkTop.get(), greenBlinkBottom.get()})
        if (green)
            green->setVisible(lightPhase == 1 || isRunning);
}

bool CMOXSlotMachine::ccTouchBegan(eng::Touch* touch, eng::Event*)
{
    if (leverSprite && touch) {
        const eng::Rect box = leverSprite->getBoundingBox();
        // The lever's bounding box is in its parent's space, so the touch is converted to that
        // space rather than the lever's own.
        const eng::Vec2 point = leverSprite->getParent()->convertToNodeSpace(touch->getLocation());
        if (box.containsPoint(point))
            SlotMachineStarterCallback();
    }
    // The machine covers the run: no touch goes through.
    return true;
}

const char* CMOXSlotMachine::PrizeName(int index)
{
    static const char* const names[kTotalSlotItems] = {
        "double_lasagnas", "head_start_500", "head_start_750", "cookies_100",  "lasagnas_100",
        "extra_spin",      "extra_3_spins",  "small_blast",    "atomic_blast", "revival"};
    return index >= 0 && index < kTotalSlotItems ? names[index] : "none";
}

// Draws a prize that has not been won since the list was last cleared, so ten wins bring ten
// different prizes. Three equal reels can only come from an index drawn here, which keeps slotWins
// free of duplicates.
int CMOXSlotMachine::getRandom()
{
    // With all ten prizes in the list the loop below could never find a free one, so a new round
    // starts first.
    if (slotWins.size() > 9)
        slotWins.clear();
    auto won = [this](int index) {
        return std::find(slotWins.begin(), slotWins.end(), std::to_string(index)) != slotWins.end();
    };
    int index = getRandomNumber(0, kTotalSlotItems - 1);
    while (!slotWins.empty() && won(index))
        index = getRandomNumber(0, kTotalSlotItems - 1);
    return index;
}

void CMOXSlotMachine::SlotMachineStarterCallback()
{
    CMOXSoundManager* sound = CMOXSoundManager::ShredSoundManager();
    sound->PlaySoundEffect(AudioSlotMachinePull);
    stopActionByTag(kLeverActionTag + 1);
    // The spin sound starts a second after the pull. It is tagged so that a new pull or the first
    // reel to stop can cancel it while it is still waiting.
    eng::Action* spinSound =
        eng::Sequence::create(eng::DelayTime::create(1), eng::CallFunc::create([this] {
                                  // One spin sound at a time, so that the one playing can be stopped.
                                  if (spinSoundId)
                                      eng::AudioEngine::getInstance().stopEffect(spinSoundId);
                                  spinSoundId =
                                      CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioSlotMachineSpin);
                              }),
                              nullptr);
    spinSound->setTag(kLeverActionTag + 1);
    spinSoundAction = spinSound;
    runAction(spinSound);

    const bool lotto = CMOXGadget::IsGadgetEnabled(GadgetLottoTicket);
    if (lotto)
        CMOXMissionManager::sharedManager()->updateLottoData(1);

    for (eng::Node* shown : {static_cast<eng::Node*>(winLabel.get()), static_cast<eng::Node*>(winSprite.get())}) {
        if (!shown)
            continue;
        shown->stopActionByTag(kBlinkActionTag);
        shown->setVisible(false);
    }
    if (winLabel)
        winLabel->setString("");

    // A pull starts no spin while another runs or waits for its follow-up, with no spins left, or
    // once the machine is closing. NextStep or CheckRevivalsAndBlasts clears isRunning again.
    if (isRunning || remainingSpins <= 0 || closing)
        return;
    --remainingSpins;
    // A count-up from the last prize may still own the spin label. Both timers have to go before
    // the label is rewritten, or they would overwrite the new number.
    unschedule(schedule_selector(CMOXSlotMachine::CountUpTick));
    unschedule("spinsLeftAgain");
    showSpinsLeft();
    if (leverSprite) {
        leverSprite->stopActionByTag(kLeverActionTag);
        eng::Action* pull =
            eng::Sequence::create(eng::MoveBy::create(0.3f, {0, -300}), eng::MoveBy::create(0.4f, {0, 300}), nullptr);
        pull->setTag(kLeverActionTag);
        leverSprite->runAction(pull);
    }
    isRunning = true;

    const bool firstSpin = store().getIntegerForKey(ProfileKeys::FirstSlotSpin, 0) == 0;
    // A remainder of 7 to 10 out of 0 to 10 wins, which is 4 chances in 11. The enabled lotto
    // gadget and the first spin ever recorded in the profile win regardless of the draw.
    const bool win = lotto || eng::Random48::shared().lrand48() % 11 > 6 || firstSpin;
    if (win) {
        winningItem = getRandom();
        for (std::size_t i = 0; i < slots.size(); ++i)
            slots[i]->setWinningItem(winningItem);
        if (firstSpin)
            store().setIntegerForKey(ProfileKeys::FirstSlotSpin, 1);
    } else {
        winningItem = -1;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            int index = getRandomNumber(0, kTotalSlotItems - 1);
            // A third reel that matches the other two is redrawn from the prizes not yet won. The
            // redraw can give the same index again, so a spin from this branch may still pay. For
            // that reason SlotMachineStopped judges the cells at rest and not winningItem.
            if (i == 2 && slots[0]->getWinningItem() == slots[1]->getWinningItem() &&
                index == slots[0]->getWinningItem())
                index = getRandom();
            slots[i]->setWinningItem(index);
        }
    }
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i]->SlotSpinStarterCallback();
}

// Called once by each reel as it stops. The first call already ends the spin sound, while
// everything after the completion check runs only for the last reel.
void CMOXSlotMachine::SlotMachineStopped(CMOXSlotMachineSlot*)
{
    if (spinSoundId) {
        eng::AudioEngine::getInstance().stopEffect(spinSoundId);
        spinSoundId = 0;
    }
    stopActionByTag(kLeverActionTag + 1);
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (!slots[i]->getSlotSpinComplete())
            return;

    // Stays -1 unless all three reels have a centred cell and the cells carry the same element, so
    // a reel that found none counts as a loss.
    int prize = -1;
    if (slots.size() == kReels && slots[0]->getCenteredElement() && slots[1]->getCenteredElement() &&
        slots[2]->getCenteredElement()) {
        const int a = slots[0]->getCenteredElement()->getElementIndex();
        if (a == slots[1]->getCenteredElement()->getElementIndex() &&
            a == slots[2]->getCenteredElement()->getElementIndex())
            prize = a;
    }
    lastSpinWon = prize >= 0;
    ++spinsEvaluated;
    // ApplyPrize has not run yet, so the extra spins are added here for the log: winning three
    // spins with one left logs 4.
    eng::log("slot machine: spin %d %s, %d left", spinsEvaluated, lastSpinWon ? PrizeName(prize) : "lost",
             remainingSpins + (prize == SlotExtraSpin) + 3 * (prize == SlotExtra3Spins));
    if (lastSpinWon) {
        CMOXMissionManager::sharedManager()->updateSlotData(1);
        CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioSlotMachineWin);
        // Must come before the spins are saved further down, because an extra-spin prize changes
        // remainingSpins.
        ApplyPrize(prize);
        if (winLabel)
            winLabel->setString(CMOXTextProvider::getLocalizedString(kTextFirstPrize + prize));
        slotWins.push_back(std::to_string(prize));
        prizesWon.push_back(prize);
        if (winSprite) {
            if (eng::Sprite* picture = CMOXButton::spriteForPicture(CMOXSlotMachineItem::PictureForElement(prize))) {
                picture->setPosition(winSprite->getPosition());
                const float side = picture->getContentSize().height;
                if (side > 0)
                    picture->setScale(110 / side);
                winSprite->removeFromParentAndCleanup(true);
                winSprite = picture;
                addChild(picture, 4);
            }
        }
    } else if (winLabel) {
        winLabel->setString(CMOXTextProvider::getLocalizedString(kTextNoWin));
    }
    // The spins left, the extra ones just won included, wait in the run and
    // the profile until the machine closes or the continued run ends again.
    CMOXScores::getSharedScores()->setNumberOfGCoins(remainingSpins);
    store().setIntegerForKey(ProfileKeys::GCoins, remainingSpins);

    // After a loss only the text blinks, and the prize picture stays hidden. The blink holds for a
    // second, fades out in a tenth and returns at once, until the next pull stops it by tag.
    for (eng::Node* shown : {static_cast<eng::Node*>(winLabel.get()), static_cast<eng::Node*>(winSprite.get())}) {
        if (!shown || (shown == winSprite.get() && !lastSpinWon))
            continue;
        shown->setVisible(true);
        shown->setOpacity(255);
        eng::Action* blink = eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(1), eng::FadeOut::create(0.1f), eng::FadeIn::create(0), nullptr));
        blink->setTag(kBlinkActionTag);
        shown->runAction(blink);
    }
    // A running count-up owns the label and puts the spins text back itself a second after it
    // ends.
    if (!isScheduled(schedule_selector(CMOXSlotMachine::CountUpTick)))
        showSpinsLeft();
    NextStep();
}

void CMOXSlotMachine::NextStep()
{
    // Any stock counts here, not just what this spin won. isRunning stays true on this path, so
    // the lever is refused during the 1.5 seconds before the run continues.
    if (store().getIntegerForKey(ProfileKeys::Revival, 0) > 0 ||
        store().getIntegerForKey(ProfileKeys::AtomicBlast, 0) > 0 ||
        store().getIntegerForKey(ProfileKeys::SmallBlast, 0) > 0) {
        scheduleOnce([this](float) { CheckRevivalsAndBlasts(); }, "continueRun", 1.5f);
    } else if (remainingSpins > 0) {
        isRunning = false;
    } else {
        if (arrow) {
            arrow->stopAllActions();
            arrow->runAction(eng::FadeIn::create(0.3f));
        }
        // CloseButtonCallBack does nothing while isRunning is set, so it has to be cleared before
        // the delayed close. No new spin can slip in, because no spins remain.
        isRunning = false;
        scheduleOnce([this](float) { CloseButtonCallBack(); }, "close", 2.5f);
    }
}

void CMOXSlotMachine::ApplyPrize(int index)
{
    CMOXScores* scores = CMOXScores::getSharedScores();
    switch (index) {
    case SlotDoubleLasagnas: {
        const int before = scores->getLasagnas();
        scores->setLasagnas(before * 2);
        // A step of a tenth reaches the doubled amount in about ten ticks: 250 counts to 500 by
        // 25. Below 20 lasagnas the step is 1.
        StartCountUp(before, before * 2, std::max(1, before / 10));
        break;
    }
    case SlotHeadStart500:
        addToKey(ProfileKeys::HeadStart, 500);
        break;
    case SlotHeadStart750:
        addToKey(ProfileKeys::HeadStart, 750);
        break;
    case SlotCookies100: {
        const int before = store().getIntegerForKey(ProfileKeys::TotalBobbinCoins, 0);
        addToKey(ProfileKeys::TotalBobbinCoins, 100);
        StartCountUp(before, before + 100, 10);
        break;
    }
    case SlotLasagnas100: {
        const int before = store().getIntegerForKey(ProfileKeys::Lasagnas, 0);
        addToKey(ProfileKeys::Lasagnas, 100);
        StartCountUp(before, before + 100, 10);
        break;
    }
    case SlotExtraSpin:
        // No count-up here; SlotMachineStopped refreshes the spins label after the prize is
        // booked.
        ++remainingSpins;
        break;
    case SlotExtra3Spins:
        // Called before the addition so that it counts from the old number: with 2 spins left it
        // runs from 2 to 5.
        StartCountUp(remainingSpins, remainingSpins + 3, 1);
        remainingSpins += 3;
        break;
    case SlotSmallBlast:
        // One blast is stored as 250 units and an atomic one as 500, the same amounts
        // CheckRevivalsAndBlasts takes off. Each pair of numbers must change together.
        addToKey(ProfileKeys::SmallBlast, 250);
        break;
    case SlotAtomicBlast:
        addToKey(ProfileKeys::AtomicBlast, 500);
        break;
    case SlotRevival:
        addToKey(ProfileKeys::Revival, 1);
        break;
    default:
        break;
    }
}

void CMOXSlotMachine::StartCountUp(int from, int to, int step)
{
    currentIncrementValue = from;
    targetIncrementValue = to;
    incrementaalStepValue = std::max(1, step);
    unschedule("spinsLeftAgain");
    // Scheduled before the direct call below, because that first tick may already reach the target
    // and must then find the timer to stop it. This happens when 0 lasagnas are doubled.
    schedule(schedule_selector(CMOXSlotMachine::CountUpTick), 0.01f);
    CountUpTick(0);
}

void CMOXSlotMachine::CountUpTick(float)
{
    // The last step is cut to land exactly on the target: from 95 towards 100 by 10 shows 100, not
    // 105.
    currentIncrementValue = std::min(targetIncrementValue, currentIncrementValue + incrementaalStepValue);
    if (spinLabel) {
        char text[64];
        std::snprintf(text, sizeof text, "+%d         ", currentIncrementValue);
        spinLabel->setString(text);
    }
    if (currentIncrementValue >= targetIncrementValue) {
        unschedule(schedule_selector(CMOXSlotMachine::CountUpTick));
        scheduleOnce([this](float) { showSpinsLeft(); }, "spinsLeftAgain", 1);
    }
}

// Spends one aid to continue the run, with a revival first, then an atomic blast, then a small
// one. Whatever else is in stock stays for a later call.
void CMOXSlotMachine::CheckRevivalsAndBlasts()
{
    ERevivalTypes type = RevivalNone;
    if (store().getIntegerForKey(ProfileKeys::Revival, 0) > 0) {
        addToKey(ProfileKeys::Revival, -1);
        type = RevivalExtraLife;
    } else if (store().getIntegerForKey(ProfileKeys::AtomicBlast, 0) > 0) {
        addToKey(ProfileKeys::AtomicBlast, -500);
        type = RevivalAtomicBlast;
    } else if (store().getIntegerForKey(ProfileKeys::SmallBlast, 0) > 0) {
        addToKey(ProfileKeys::SmallBlast, -250);
        type = RevivalSmallBlast;
    }
    if (type == RevivalNone) {
        isRunning = false;
        return;
    }
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    if (!manager->getGameLayer()) {
        // No run to continue: the stock is kept for the next one.
        eng::log("slot machine: no run to continue with revival %d", static_cast<int>(type));
        isRunning = false;
        return;
    }
    closing = true;
    CMOXGameUtils::SetUpResoltionPolicy(3);
    // Set before the scene is popped, so the type is already in place when the scene below takes
    // over.
    manager->setRevivalType(type);
    manager->PopTopScene();
}

void CMOXSlotMachine::CloseButtonCallBack()
{
    // A close is ignored during a spin, and a second one is ignored once leaving has begun,
    // whether by this path or by continuing the run.
    if (isRunning || closing)
        return;
    closing = true;
    // Closing gives up the spins still left. The count in the scores is cleared before the run
    // saves its values; with no run to do that, the profile key is set to 0 directly.
    CMOXScores::getSharedScores()->setNumberOfGCoins(0);
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    if (CMOXGameLayer* run = manager->getGameLayer())
        run->UpdateUserDefaults();
    else
        store().setIntegerForKey(ProfileKeys::GCoins, 0);
    CMOXGameUtils::SetUpResoltionPolicy(1);
    manager->DestroyHUDLayer();
    manager->loadScene(SceneGameOver, true);
}
