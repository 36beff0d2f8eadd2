// The segment meter and the tiled sprite.
#include "engine/render/SdlRenderer.h"
#include "game/ui/CMOXMeter.h"
#include "game/ui/CMOXTiledSprite.h"
#include "tests/game/ui/UiFixture.h"

#include <algorithm>
#include <unistd.h>

using Meter = uitest::Widgets;

// Checks two widgets by the child nodes they build. The meter test feeds one meter several pairs
// of total and filled counts and sorts its children by tag. The tile test builds sprites from a 40
// by 40 picture and compares place, size and texture origin of the pieces with a table. Its
// fixture writes that picture to a temporary directory and then gives the directory to the harness
// as asset root.
TEST_F(Meter, SegmentsShowTheCountOutOfTheTotal)
{
    CMOXMeter* meter = CMOXMeter::create();
    ASSERT_NE(meter, nullptr);
    // The filled count is held between 0 and the total: 7 of 3 gives 3 orange, -1 of 4 gives none.
    struct Case {
        int total, filled;
        std::size_t segments, orange;
    } const cases[] = {{5, 0, 5, 0}, {5, 5, 5, 5}, {5, 2, 5, 2}, {3, 7, 3, 3}, {4, -1, 4, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + "/" + std::to_string(c.filled));
        // The same meter is set again for each case, so children left from the last call would
        // show up in the counts: 5 of 5 is followed by 2 of 5.
        meter->SetMeterWithValues(c.total, c.filled, "Streak");
        std::size_t segments = 0, orange = 0;
        for (eng::Node* child : meter->getChildren()) {
            // The comparison adds 0 or 1. A child has one tag, so a full meter of 5 holds ten
            // tagged children, five of each kind.
            segments += child->getTag() == CMOXMeter::kSegmentTag;
            if (child->getTag() == CMOXMeter::kFillTag) {
                ++orange;
                EXPECT_EQ(child->getColor(), eng::Color3B(255, 150, 0));
            }
        }
        EXPECT_EQ(segments, c.segments);
        EXPECT_EQ(orange, c.orange);
        const eng::Size segment = meter->getEmptySprite()->getContentSize();
        // The meter is one segment wider than its row: 5 segments make 6 widths, and a total of 0
        // still leaves one.
        EXPECT_FLOAT_EQ(meter->getContentSize().width, (c.segments + 1) * segment.width);
    }
    EXPECT_EQ(meter->getTitleLabel()->getString(), "Streak");
}

namespace {

class Tiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("mungo-tiles-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        eng::PixelImage image;
        image.width = image.height = 40;
        image.rgba.assign(40 * 40 * 4, 200);
        ASSERT_TRUE(eng::savePng(image, (dir / "tile.png").string()));
        h = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.assetRoots = {dir.string()}});
    }
    void TearDown() override
    {
        h.reset();
        // The texture cache is shared, so the tile is dropped here rather than left for a later
        // test.
        eng::TextureCache::getInstance().removeAllTextures();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<eng::test::Harness> h;
};

} // namespace

TEST_F(Tiles, PiecesCoverTheRectangleAndCutTheEdges)
{
    struct Piece {
        float x, y, w, h; // on screen
        float tx, ty;     // texture origin
        // Exact float comparison works here because the values are whole numbers.
        bool operator==(const Piece&) const = default;
    };
    // A width of 100 splits into 40, 40 and 20. A piece cut in height starts lower in the texture,
    // at 40 - h, so 30 high starts at 10, while a piece cut in width still starts at 0.
    struct Case {
        float width, height;
        std::vector<Piece> pieces;
    } const cases[] = {
        {100, 30, {{0, 0, 40, 30, 0, 10}, {40, 0, 40, 30, 0, 10}, {80, 0, 20, 30, 0, 10}}},
        {30, 30, {{0, 0, 30, 30, 0, 10}}},
        {40, 90, {{0, 0, 40, 40, 0, 0}, {0, 40, 40, 40, 0, 0}, {0, 80, 40, 10, 0, 30}}},
        {80, 50, {{0, 0, 40, 40, 0, 0}, {40, 0, 40, 40, 0, 0}, {0, 40, 40, 10, 0, 30}, {40, 40, 40, 10, 0, 30}}},
        {0, 50, {}},
        {60, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CMOXTiledSprite* tiled = CMOXTiledSprite::createTiledSprite("tile.png", c.width, c.height);
        ASSERT_NE(tiled, nullptr);
        std::vector<Piece> pieces;
        for (eng::Node* child : tiled->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(child);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->getAnchorPoint(), eng::Vec2(0, 0));
            const eng::Rect r = s->getTextureRect();
            pieces.push_back(
                {s->getPositionX(), s->getPositionY(), r.size.width, r.size.height, r.origin.x, r.origin.y});
        }
        // The order counts too: rows from y 0 upwards, each from left to right. A size of zero or
        // less gives a sprite without pieces, not null.
        EXPECT_EQ(pieces, c.pieces);
    }
    EXPECT_EQ(CMOXTiledSprite::createTiledSprite("missing.png", 10, 10), nullptr);
}
