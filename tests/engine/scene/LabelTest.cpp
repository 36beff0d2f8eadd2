#include "engine/scene/Label.h"

#include "SceneFixture.h"
#include "engine/base/Log.h"
#include "engine/render/TextRenderer.h"

#include <filesystem>
#include <tuple>

using namespace eng;
using scenetest::RecordingRenderer;
using scenetest::SceneFixture;

namespace {

const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

class LabelTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        if (!std::filesystem::exists(kFont))
            GTEST_SKIP() << "fonts-comfortaa is not installed";
        std::filesystem::create_directories(path("Common"));
        std::filesystem::copy_file(kFont, path("Common/Mungo.ttf"));
    }
    Size measured(const std::string& text, int size, Size box = {})
    {
        TextStyle style;
        style.fontPath = path("Common/Mungo.ttf");
        style.size = size;
        style.dimensions = box;
        style.hAlign = TextHAlign::Center;
        return TextRenderer::getInstance().measure(text, style);
    }
};

TEST_F(LabelTest, ContentSizeIsTheRenderedSize)
{
    Label* l = Label::create("Use Your Free Spins", "Common/Mungo.ttf", 26);
    ASSERT_NE(l, nullptr);
    const Size s = measured("Use Your Free Spins", 26);
    ASSERT_GT(s.width, 0);
    EXPECT_EQ(l->getContentSize(), s);
    ASSERT_NE(l->getTexture(), nullptr);
    EXPECT_EQ(float(l->getTexture()->getPixelsWide()), s.width);

    // Wrapped to a width: the box is that wide, the lines stack.
    l->setDimensions(Size(120, 0));
    EXPECT_EQ(l->getContentSize(), measured("Use Your Free Spins", 26, Size(120, 0)));
    EXPECT_GT(l->getContentSize().height, s.height);
}

TEST_F(LabelTest, RendersAgainOnlyWhenTheTextChanges)
{
    RefPtr<Label> l = Label::create("12", "Common/Mungo.ttf", 30);
    ASSERT_NE(l, nullptr);
    RefPtr<Texture2D> first = l->getTexture();
    l->setString("12");
    l->setColor(Color3B(0, 0, 0));
    l->setOpacity(100);
    EXPECT_EQ(l->getTexture(), first.get());
    l->setString("1234");
    EXPECT_NE(l->getTexture(), first.get());
    EXPECT_GT(l->getContentSize().width, first->getPixelsWide());
    EXPECT_EQ(l->getString(), "1234");

    RecordingRenderer r;
    l->visit(r, AffineTransform::Identity, true);
    ASSERT_EQ(r.draws.size(), 1u);
    EXPECT_EQ(r.draws[0].vertices[0].color, Color4B(0, 0, 0, 100));

    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size::Zero);
    r.draws.clear();
    l->visit(r, AffineTransform::Identity, true);
    EXPECT_TRUE(r.draws.empty());
}

// A label that alone holds its picture draws a new text into it; what shows
// must be exactly what a new label of that text shows.
TEST_F(LabelTest, ANewTextDrawnIntoTheLabelsOwnPictureLooksAsOnANewLabel)
{
    struct Case {
        const char* from;
        const char* to;
        float size;
        Size box;
    };
    const Case cases[] = {
        {"8888", "1", 36, {}},                      // narrower: no ink left of the old text
        {"1", "12345", 36, {}},                     // wider than the storage it had
        {"987", "123", 36, {}},                     // the same length
        {"Use Your Free Spins", "12", 26, {}},      // fewer pieces and a shorter line
        {"7", "Use Your Free Spins", 26, {120, 0}}, // wrapped into lines
        {"Go", "Привет 42", 30, {}},                // a fallback font's piece beside the main font's
    };
    auto pixelsOf = [](const Texture2D* t) {
        return std::make_tuple(t->getPixelsWide(), t->getPixelsHigh(), t->getArgb());
    };
    // A label made afresh after another text, so that nothing of the last
    // render is reused.
    auto fresh = [&](const std::string& text, float size, Size box) {
        RefPtr<Label> other = Label::create("~", "Common/Mungo.ttf", size + 1);
        RefPtr<Label> l = Label::create(text, "Common/Mungo.ttf", size, box, TextHAlign::Center, TextVAlign::Top);
        return std::make_pair(pixelsOf(l->getTexture()), l->getContentSize());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        RefPtr<Label> l = Label::create(c.from, "Common/Mungo.ttf", c.size, c.box, TextHAlign::Center, TextVAlign::Top);
        ASSERT_NE(l, nullptr);
        AutoreleasePool::current().drain(); // a frame ends
        Texture2D* own = l->getTexture();
        ASSERT_EQ(own->getReferenceCount(), 1);
        l->setString(c.to);
        EXPECT_EQ(l->getTexture(), own);
        const auto want = fresh(c.to, c.size, c.box);
        EXPECT_EQ(l->getContentSize(), want.second);
        EXPECT_TRUE(pixelsOf(l->getTexture()) == want.first);
    }
}

TEST_F(LabelTest, APictureHeldElsewhereKeepsItsTextAndACopyOfTheLabelIsItsOwn)
{
    RefPtr<Label> l = Label::create("1234", "Common/Mungo.ttf", 36);
    RefPtr<Label> shadow = Label::create("1234", "Common/Mungo.ttf", 36);
    ASSERT_TRUE(l && shadow);
    // The shadow copy shows the same picture, in a texture of its own.
    EXPECT_NE(shadow->getTexture(), l->getTexture());
    EXPECT_EQ(shadow->getTexture()->getArgb(), l->getTexture()->getArgb());
    // The same text in another size is not that picture again.
    Label* small = Label::create("1234", "Common/Mungo.ttf", 20);
    EXPECT_EQ(small->getContentSize(), measured("1234", 20));
    AutoreleasePool::current().drain();

    RefPtr<Texture2D> kept = l->getTexture();
    const std::vector<std::uint32_t> before = kept->getArgb();
    l->setString("98");
    EXPECT_NE(l->getTexture(), kept.get());
    EXPECT_EQ(kept->getArgb(), before);
    EXPECT_EQ(kept->getPixelsWide(), int(measured("1234", 36).width));
}

TEST_F(LabelTest, MissingFontIsLoggedOnce)
{
    LogCapture logs;
    Label* l = Label::create("x", "Common/Missing.ttf", 20);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(logs.count("Common/Missing.ttf"), 1u);
}

} // namespace
