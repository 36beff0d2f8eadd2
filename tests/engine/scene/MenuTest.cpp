/*
 * Sends touches through a running scene to a Menu and checks which items fire and which touches
 * are left for a layer that listens after the menu. MenuTest builds that scene, and its Listener
 * records both the selector calls and the touches that get past. The tests on the plain
 * SceneFixture need no touches: they call toggle items, the align methods and image items
 * directly.
 */
#include "engine/scene/Menu.h"

#include "SceneFixture.h"
#include "engine/core/Layer.h"
#include "engine/scene/Sprite.h"

using namespace eng;
using scenetest::SceneFixture;

namespace {

// Counts the menu call-backs it receives and the touches that reach it.
class Listener : public Layer {
public:
    static Listener* create() { return createAutoreleased<Listener>(); }
    // The senders are kept as bare pointers, good for comparing identity but not for keeping an
    // item alive.
    void pressed(Ref* sender) { senders.push_back(sender); }
    // Claims each touch offered, so the count shows exactly the touches the menu let through.
    bool ccTouchBegan(Touch*, Event*) override
    {
        ++touches;
        return true;
    }
    std::vector<Ref*> senders;
    int touches = 0;
};

class MenuTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        scene = runScene();
        listener = Listener::create();
        listener->setTouchEnabled(true); // priority 0: after the menu
        scene->addChild(listener);
        RefPtr<Texture2D> tex = blankTexture(100, 50);
        // Both images show one 100 by 50 texture, so the item reaches 50 points sideways and 25 up
        // and down from the centre. An offset of (40, 20) hits it and (60, 0) misses.
        item = MenuItemSprite::create(Sprite::createWithTexture(tex), Sprite::createWithTexture(tex), listener,
                                      menu_selector(Listener::pressed));
        item->setPosition(Vec2(0, 0)); // the menu's origin is the window's centre
        menu = Menu::create(item, nullptr);
        scene->addChild(menu);
        frame();
    }
    Scene* scene = nullptr;
    Listener* listener = nullptr;
    MenuItemSprite* item = nullptr;
    Menu* menu = nullptr;
    const Vec2 centre{384, 512};
};

TEST_F(MenuTest, ReleaseOnTheItemActivatesItAndTheTouchIsSwallowed)
{
    touchDown(centre + Vec2(40, 20));
    frame();
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    touchUp(centre + Vec2(40, 20));
    frame();
    EXPECT_FALSE(item->isSelected());
    ASSERT_EQ(listener->senders.size(), 1u);
    EXPECT_EQ(listener->senders[0], item);
    // The menu is asked before the layer and claimed the touch, so the layer saw neither its start
    // nor its end.
    EXPECT_EQ(listener->touches, 0);
}

TEST_F(MenuTest, TouchesThatMissOrLeaveTheItemDoNotActivate)
{
    // Outside the item: the menu does not claim it; the layer below gets it.
    tap(centre + Vec2(60, 0));
    EXPECT_EQ(listener->touches, 1);
    // Dragged off before release.
    touchDown(centre);
    frame();
    // Leaving the item deselects it while the menu still holds the touch, so the release finds
    // nothing to activate.
    touchMove(centre + Vec2(200, 0));
    frame();
    EXPECT_FALSE(item->isSelected());
    touchUp(centre + Vec2(200, 0));
    frame();
    EXPECT_TRUE(listener->senders.empty());
    // Disabled item, and a disabled menu.
    item->setEnabled(false);
    tap(centre);
    item->setEnabled(true);
    menu->setEnabled(false);
    tap(centre);
    EXPECT_TRUE(listener->senders.empty());
    // One touch from the miss and one each from the disabled item and the disabled menu. The
    // dragged touch adds none, as the menu had claimed it when it went down.
    EXPECT_EQ(listener->touches, 3);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu)
{
    // The callback takes the menu out of the scene, which may drop the last other reference. This
    // one keeps the menu readable afterwards.
    RefPtr<Menu> keep(menu);
    // The callback works beside the selector given at creation: the listener still records one
    // press. The second tap adds none because the menu is gone.
    item->setCallback([&](Ref*) { menu->removeFromParent(); });
    tap(centre);
    EXPECT_EQ(menu->getParent(), nullptr);
    EXPECT_EQ(listener->senders.size(), 1u);
    tap(centre);
    EXPECT_EQ(listener->senders.size(), 1u);
}

TEST_F(SceneFixture, ToggleCyclesOnActivateAndReportsTheNewIndex)
{
    RefPtr<Texture2D> tex = blankTexture(10, 10);
    std::vector<unsigned> seen;
    // The last nullptr ends the item list; the first two stand for no target and no selector.
    MenuItemToggle* toggle = MenuItemToggle::createWithTarget(
        nullptr, nullptr, MenuItemSprite::create(Sprite::createWithTexture(tex), nullptr),
        MenuItemSprite::create(Sprite::createWithTexture(tex), nullptr), nullptr);
    ASSERT_NE(toggle, nullptr);
    toggle->setCallback([&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); });
    ASSERT_EQ(toggle->getSubItems().size(), 2u);
    toggle->activate();
    toggle->activate();
    toggle->activate();
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0, 1}));
    // Just the selected sub-item is a child of the toggle; the other waits in getSubItems() until
    // its turn.
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
    EXPECT_EQ(toggle->getChildren().at(0), toggle->getSelectedItem());
    // With two sub-items the valid indices are 0 and 1, so 5 leaves the selection at 1.
    toggle->setSelectedIndex(5); // ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    toggle->setSelectedIndex(0);
    EXPECT_EQ(toggle->getSelectedItem(), toggle->getSubItems().at(0));
}

TEST_F(SceneFixture, AlignItemsVerticallyStacksFromTheTop)
{
    RefPtr<Texture2D> tex = blankTexture(10, 20);
    Menu* m = Menu::create(MenuItemSprite::create(Sprite::createWithTexture(tex), nullptr),
                           MenuItemSprite::create(Sprite::createWithTexture(tex), nullptr), nullptr);
    // Two items of 20 and a gap of 10 make 50, centred on the menu's origin: the first item's
    // centre is at 25 - 10 = 15 and the second's at -15.
    m->alignItemsVerticallyWithPadding(10);
    EXPECT_EQ(m->getChildren().at(0)->getPosition(), Vec2(0, 15));
    EXPECT_EQ(m->getChildren().at(1)->getPosition(), Vec2(0, -15));
    // Side by side the widths add up to 20, so the first centre is at -10 + 5 = -5. The y values
    // from the vertical layout are reset to 0.
    m->alignItemsHorizontallyWithPadding(0);
    EXPECT_EQ(m->getChildren().at(0)->getPosition(), Vec2(-5, 0));
}

} // namespace

namespace {

TEST_F(SceneFixture, ImageItemTakesAFileOrElseASpriteFrame)
{
    writePng("ui/play.png", 30, 20);
    RefPtr<Texture2D> tex = blankTexture(64, 64);
    // The second image exists only as a named frame in the cache, not as a file, so finding it
    // proves the fallback.
    SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::createWithTexture(tex, Rect(0, 0, 30, 20)),
                                                   "play_pressed.png");
    MenuItemImage* item = MenuItemImage::create("ui/play.png", "play_pressed.png");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(30, 20));
    ASSERT_NE(item->getSelectedImage(), nullptr);
    EXPECT_EQ(static_cast<Sprite*>(item->getSelectedImage())->getTexture(), tex.get());
    // Without a normal image there is no item, even though the selected image can be found.
    EXPECT_EQ(MenuItemImage::create("ui/none.png", "play_pressed.png"), nullptr);
}

} // namespace
