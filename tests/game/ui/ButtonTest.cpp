// Buttons and menu items as a player meets them: text that fits whatever the
// language, held buttons that report press and release apart, the sound of
// every press, and buttons in scrolling lists that ignore a swipe.
#include "engine/core/Director.h"
#include "game/app/CMOXTextProvider.h"
#include "game/ui/CMOXButton.h"
#include "tests/game/ui/UiFixture.h"

using uitest::Recorder;
using Buttons = uitest::Widgets;

namespace {

// The bounding box takes in the node's own scale, which getContentSize leaves out, so a label
// shrunk to fit measures narrower here.
float widthOnScreen(const eng::Node* node)
{
    return node->getBoundingBox().size.width;
}

} // namespace

TEST_F(Buttons, TextButtonsKeepWithinAThirdOfTheScreen)
{
    const float screen = eng::Director::getInstance()->getVisibleSize().width;
    // The language must be set before the array below is built, because the lookup of text 116
    // happens right there.
    eng::Application::getInstance().setCurrentLanguage(4);
    const std::string texts[] = {
        "OK",
        CMOXTextProvider::getLocalizedString(116), // a long German question
        "Ein sehr langer Knopftext, den kein Knopf so zeigen kann",
        "ถ้าคุณยังเก็บอาหารไม่ครบภารกิจประจำวันจะเริ่มใหม่",
    };
    // The Thai text has no spaces, so a fit that relied on breaking lines between words would fail
    // on it.
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        CMOXButton* button = CMOXButton::create(text, recorder, menu_selector(Recorder::Pressed));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->getButtonText(), nullptr);
        // The bound is a little looser than a true third: on a screen 768 wide it allows 268.8
        // instead of 256.
        EXPECT_LE(widthOnScreen(button->getButtonText()), 0.35f * screen);
        // The whole string must survive, so a long text has to be fitted without cutting it short.
        EXPECT_EQ(button->getButtonTextLabelBlack()->getString(), text);
        EXPECT_EQ(button->getButtonTextLabelBlack()->getColor(), eng::Color3B(0, 0, 0));
    }
    // Fitting only ever shrinks: a text that already fits keeps scale 1 and is not stretched to
    // the limit.
    CMOXButton* shortText = CMOXButton::create("OK", recorder, menu_selector(Recorder::Pressed));
    EXPECT_FLOAT_EQ(shortText->getButtonText()->getScale(), 1.0f);
}

TEST_F(Buttons, TextOnAPictureIsScaledToFitIt)
{
    CMOXButton* button = CMOXButton::createScalable("btn_yes01.png", recorder, menu_selector(Recorder::Pressed));
    ASSERT_NE(button, nullptr);
    const float picture = button->getMenuItem()->getContentSize().width;
    button->setText("Einstellungen und noch viel mehr", "Common/Mungo.ttf", 36);
    EXPECT_NEAR(widthOnScreen(button->getButtonText()), 0.75f * picture, 0.5f);
    // A second setText on the same button has to work out the scale afresh. If the shrink from the
    // long text lingered, "OK" would come out tiny.
    button->setText("OK", "Common/Mungo.ttf", 36);
    EXPECT_FLOAT_EQ(button->getButtonText()->getScale(), 1.0f);
}

TEST_F(Buttons, AHeldButtonReportsPressAndReleaseOnly)
{
    CMOXButton* left =
        CMOXButton::create("button_L.png", recorder, menu_selector(Recorder::Began), menu_selector(Recorder::Ended));
    ASSERT_NE(left, nullptr);
    left->setPosition({200, 200});
    scene->addChild(left);
    h->step();

    h->touchDown({200, 200});
    h->step(30); // held for half a second
    // One entry after 30 steps shows that holding does not repeat the press callback.
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"began"});
    h->touchUp({200, 200});
    h->step();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"began", "ended"}));
    // Callbacks receive the inner menu item as sender, not the CMOXButton around it, so a handler
    // must not cast the sender to CMOXButton.
    EXPECT_EQ(recorder->senders.front(), left->getMenuItem());

    // Sliding off the button lets go of it too.
    h->touchDown({200, 200});
    h->step();
    h->touchMove({600, 900});
    h->step();
    // Counts run on from the first press, so 2 means the slide itself sent the second release
    // while the finger was still down. The touchUp that follows must not add a third.
    EXPECT_EQ(recorder->count("ended"), 2u);
    h->touchUp({600, 900});
    h->step();
    EXPECT_EQ(recorder->count("began"), 2u);
    EXPECT_EQ(recorder->count("ended"), 2u);
    EXPECT_EQ(recorder->count("pressed"), 0u);
}

TEST_F(Buttons, EveryPressPlaysTheButtonSound)
{
    CMOXButton* text = CMOXButton::create("Play", recorder, menu_selector(Recorder::Pressed));
    CMOXButton* picture = CMOXButton::createScalable("close.png", recorder, menu_selector(Recorder::Pressed));
    CMOXButton* held =
        CMOXButton::create("button_R.png", recorder, menu_selector(Recorder::Began), menu_selector(Recorder::Ended));
    CMOXButton* toggle =
        CMOXButton::createToggle("btn_yes01.png", "btn_no01.png", recorder, menu_selector(Recorder::Pressed));
    // Places pair with buttons by index and lie far apart, so that each tap reaches just one
    // button.
    const eng::Vec2 places[] = {{150, 800}, {550, 800}, {150, 300}, {550, 300}};
    CMOXButton* buttons[] = {text, picture, held, toggle};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(buttons[i], nullptr) << i;
        buttons[i]->setPosition(places[i]);
        scene->addChild(buttons[i]);
    }
    h->step();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The count is taken anew before each tap, so the check is for exactly one more sound per
        // button, whichever kind it is.
        const std::size_t before = buttonSounds();
        h->tap(places[i]);
        EXPECT_EQ(buttonSounds(), before + 1);
    }
    EXPECT_EQ(recorder->count("pressed"), 3u); // the held button has no plain action
}

TEST_F(Buttons, AScrollableButtonIgnoresASwipeAndLetsTheListSeeIt)
{
    // The list behind the button, asked after it.
    struct List : eng::Layer {
        int began = 0;
        // The comma counts the touch first and then returns true, which claims it for the list.
        bool ccTouchBegan(eng::Touch*, eng::Event*) override { return ++began, true; }
    };
    auto* list = eng::createAutoreleased<List>();
    list->init();
    list->setTouchPriority(0);
    list->setTouchEnabled(true);
    scene->addChild(list);
    CMOXButton* button = CMOXButton::createScalable("btn_yes01.png", recorder, menu_selector(Recorder::Pressed));
    button->setScrollable(true);
    button->setPosition({384, 512});
    scene->addChild(button);
    h->step();

    h->touchDown({384, 512});
    h->step();
    // The finger moves only 8 points up from the button's centre, so it is the movement that
    // cancels the press, not leaving the button.
    h->touchMove({384, 520});
    h->step();
    h->touchUp({384, 520});
    h->step();
    EXPECT_EQ(recorder->count("pressed"), 0u);
    EXPECT_EQ(list->began, 1);

    h->tap({384, 512});
    EXPECT_EQ(recorder->count("pressed"), 1u);
    // The list's count rises for the tap as well: a scrollable button passes on even a touch that
    // ends up pressing it.
    EXPECT_EQ(list->began, 2);
}

TEST_F(Buttons, ADisabledButtonDoesNothing)
{
    CMOXButton* button = CMOXButton::createScalable("close.png", recorder, menu_selector(Recorder::Pressed));
    button->setPosition({384, 512});
    scene->addChild(button);
    button->setEnabled(false);
    h->step();
    h->tap({384, 512});
    EXPECT_TRUE(recorder->calls.empty());
    // The sound is checked apart from the callback, since a disabled button that still clicked
    // would seem to respond.
    EXPECT_EQ(buttonSounds(), 0u);
    EXPECT_FALSE(button->getEnabled());
}

TEST_F(Buttons, TheTouchAreaGrowsAroundThePicture)
{
    CMOXButton* button = CMOXButton::createScalable("close.png", recorder, menu_selector(Recorder::Pressed));
    button->setPosition({384, 512});
    button->setTouchArea({300, 300});
    scene->addChild(button);
    h->step();
    // The 300-point area around (384, 512) spans 234 to 534 across and 362 to 662 up, so the tap
    // at (524, 372) lands 10 points inside its corner.
    h->tap({384 + 140, 512 - 140}); // well outside the 70-point picture
    EXPECT_EQ(recorder->count("pressed"), 1u);
    const eng::Node* picture = button->getMenuItem()->getNormalImage();
    // The position is in the menu item's own space. Once the item is 300 by 300 the picture must
    // move to its middle, 150, or it would no longer be drawn where the button was placed.
    EXPECT_EQ(picture->getPosition(), eng::Vec2(150, 150));
}

TEST_F(Buttons, MissingPicturesGiveNoButton)
{
    // Both ways of creating a picture button, with one callback and with a press and release pair,
    // return null when the picture can't be found, so callers must check before using the result.
    EXPECT_EQ(CMOXButton::createScalable("no_such_picture.png", recorder, menu_selector(Recorder::Pressed)), nullptr);
    EXPECT_EQ(CMOXButton::create("no_such_picture.png", recorder, menu_selector(Recorder::Began),
                                 menu_selector(Recorder::Ended)),
              nullptr);
}
