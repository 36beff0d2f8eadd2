/*
 * Builds a clear layer the size of the notification banner and lays the meals out on it in equal
 * cells, over a background strip when that picture exists. The lists items and ticked run
 * parallel, one entry per meal, so an index means the same meal in both even where a picture is
 * missing. Ticks are added above the meals as they are caught. A slide sets animating, which
 * refuses another slide until the closing callback clears it.
 */
#include "game/progression/CMOXDailyChallengePanel.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "game/ui/CMOXButton.h"
#include "game/ui/CMOXNotificationPanel.h"

CMOXDailyChallengePanel* CMOXDailyChallengePanel::createWithArray(const std::vector<std::string>& meals)
{
    auto* panel = new CMOXDailyChallengePanel();
    if (!panel->initWithArray(meals)) {
        panel->release();
        return nullptr;
    }
    // The caller gets no reference of its own and must retain the panel to keep it.
    panel->autorelease();
    return panel;
}

bool CMOXDailyChallengePanel::initWithArray(const std::vector<std::string>& meals)
{
    // As large as the notification panel, so that the strip sits in it.
    eng::Size size{560, 100};
    if (eng::Sprite* banner = CMOXButton::spriteForPicture(CMOXNotificationPanel::kBannerPicture))
        size = banner->getContentSize();
    if (!initWithColor(eng::Color4B(0, 0, 0, 0), size.width, size.height))
        return false;
    strip = CMOXButton::spriteForPicture(kStripFrame);
    eng::Size box = size;
    eng::Vec2 origin{0, 0};
    if (strip) {
        box = strip->getContentSize();
        strip->setPosition({size.width / 2, size.height / 2});
        addChild(strip.get(), 0);
        origin = {size.width / 2 - box.width / 2, size.height / 2 - box.height / 2};
    } else {
        eng::log("daily challenge: no picture \"%s\" for the meal strip", kStripFrame);
    }
    const std::size_t n = meals.size();
    items.resize(n);
    ticked.assign(n, false);
    if (n == 0)
        return true;
    // A strip 500 wide has a margin of 30; five meals then get cells of 88, with centres at 74,
    // 162 and so on from its left edge.
    const float margin = kMargin * box.width;
    const float cell = (box.width - 2 * margin) / float(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float x = origin.x + margin + cell * (float(i) + 0.5f);
        const float y = origin.y + box.height / 2;
        if (eng::Sprite* meal = CMOXButton::spriteForPicture(meals[i] + ".png")) {
            const eng::Size picture = meal->getContentSize();
            // Pictures are shrunk but not enlarged. In a cell of 88 on a strip 100 high the limit
            // is 70.4, so a picture 128 long is scaled by 0.55.
            const float fit = std::min(0.8f * cell, 0.8f * box.height);
            const float longest = std::max(picture.width, picture.height);
            if (longest > fit && longest > 0)
                meal->setScale(fit / longest);
            meal->setPosition({x, y});
            addChild(meal, 1);
            items[i] = meal;
        }
        if (i + 1 < n)
            if (eng::Sprite* plus = CMOXButton::spriteForPicture(kPlusFrame)) {
                plus->setPosition({origin.x + margin + cell * float(i + 1), y});
                addChild(plus, 2);
            }
    }
    return true;
}

void CMOXDailyChallengePanel::UpdatePanelForCollectedItemIndex(int index)
{
    if (index < 0 || std::size_t(index) >= items.size() || ticked[std::size_t(index)])
        return;
    // Marked before the picture is looked up, so the meal counts as ticked even when there is no
    // tick picture.
    ticked[std::size_t(index)] = true;
    eng::Sprite* tick = CMOXButton::spriteForPicture(kTickFrame);
    if (!tick)
        return;
    eng::Sprite* meal = items[std::size_t(index)].get();
    if (meal)
        tick->setPosition(meal->getPosition());
    addChild(tick, 3);
}

void CMOXDailyChallengePanel::AnimatePanelForCollectedItemIndex(int index)
{
    if (animating)
        return;
    UpdatePanelForCollectedItemIndex(index);
    animating = true;
    const float h = getContentSize().height;
    // Down, hold and back take 0.5 + 2 + 0.5 = 3 seconds. Code that stops the actions early must
    // call PanelAnimationEnded itself, or later slides are refused.
    runAction(eng::Sequence::create(eng::MoveBy::create(kSlideSeconds, {0, -h}), eng::DelayTime::create(kHoldSeconds),
                                    eng::MoveBy::create(kSlideSeconds, {0, h}),
                                    eng::CallFunc::create([this] { PanelAnimationEnded(); })));
}

void CMOXDailyChallengePanel::PanelAnimationEnded()
{
    animating = false;
}

bool CMOXDailyChallengePanel::IsItemTicked(int index) const
{
    return index >= 0 && std::size_t(index) < ticked.size() && ticked[std::size_t(index)];
}

eng::Sprite* CMOXDailyChallengePanel::getItemSprite(int index) const
{
    return index >= 0 && std::size_t(index) < items.size() ? items[std::size_t(index)].get() : nullptr;
}
