// The tab view: one content layer at a time in the parent, picked by its tab.
#include "game/ui/CMOXTabView.h"
#include "tests/game/ui/UiFixture.h"

using uitest::Recorder;
using Tabs = uitest::Widgets;

namespace {

bool showsPicture(CMOXButton* button, const char* frame)
{
    auto* sprite = dynamic_cast<eng::Sprite*>(button->getMenuItem()->getNormalImage());
    return sprite && sprite->isFrameDisplayed(eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frame));
}

} // namespace

TEST_F(Tabs, ATabShowsItsLayerAndOnlyIt)
{
    std::vector<CMOXButton*> buttons;
    std::vector<eng::Layer*> layers;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(CMOXButton::create(CMOXTabView::kNormalTabPicture, std::string(), recorder,
                                             menu_selector(Recorder::Pressed)));
        ASSERT_NE(buttons.back(), nullptr);
        buttons.back()->setPosition({150.0f + 230 * i, 900});
        layers.push_back(eng::Layer::create());
    }
    CMOXTabView* tabs = CMOXTabView::create(buttons, layers);
    ASSERT_NE(tabs, nullptr);
    scene->addChild(tabs);

    auto check = [&](int selected) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const bool on = i == selected;
            EXPECT_EQ(layers[i]->getParent() == scene, on);
            EXPECT_EQ(layers[i]->isVisible() && layers[i]->isTouchEnabled(), on);
            EXPECT_TRUE(
                showsPicture(buttons[i], on ? CMOXTabView::kSelectedTabPicture : CMOXTabView::kNormalTabPicture));
        }
        EXPECT_EQ(tabs->getEnabledTab(), selected);
    };
    tabs->setEnabledTab(1);
    check(1);
    EXPECT_EQ(layers[1]->getZOrder(), CMOXTabView::kContentZOrder);

    h->step();
    h->tap({150, 900});
    check(0);
    // Pressing the selected tab keeps it, and its layer usable.
    layers[0]->setTouchEnabled(false);
    h->tap({150, 900});
    check(0);
    // Out of range: nothing changes.
    tabs->setEnabledTab(3);
    tabs->setEnabledTab(-1);
    check(0);
    EXPECT_TRUE(recorder->calls.empty()); // the tabs answer to the tab view, not their first target
}
