#include "engine/scene/Label.h"

#include "SceneFixture.h"
#include "engine/base/Log.h"
#include "engine/render/TextRenderer.h"

#include <filesystem>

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

TEST_F(LabelTest, MissingFontIsLoggedOnce)
{
    LogCapture logs;
    Label* l = Label::create("x", "Common/Missing.ttf", 20);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(logs.count("Common/Missing.ttf"), 1u);
}

} // namespace
