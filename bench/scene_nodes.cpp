// Scene nodes at work: a 10 × 42 level block turned into tile sprites, a
// 300-particle exploding ring stepped and drawn, a 100-row table view
// scrolled, and 2 000 sprites visited, all against the counting renderer.
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TMXTiledMap.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TextureCache.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace eng;

namespace {

// Only BM_TMXMapNode needs files, and its static instance builds this tree on first use and
// removes it at program exit.
struct Assets {
    Assets()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mungo-scene-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        std::filesystem::create_directories(root + "/objects/platforms");
        PixelImage img;
        // 380 x 304 pixels hold 5 x 4 tiles of 76, the 20 tiles that blockXml declares for its
        // tileset.
        img.width = 380;
        img.height = 304;
        img.rgba.assign(std::size_t(img.width) * img.height * 4, 255);
        savePng(img, root + "/objects/platforms/platforms.png");
        FileUtils::getInstance().setAssetRoots({root});
        FileUtils::getInstance().setSearchPaths({});
    }
    ~Assets()
    {
        // With the error_code overload, a failed removal is ignored instead of throwing out of a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
};

std::string blockXml()
{
    std::string xml = "<?xml version=\"1.0\"?><map version=\"1.8\" orientation=\"orthogonal\" width=\"10\" "
                      "height=\"42\" tilewidth=\"76\" tileheight=\"76\"><tileset firstgid=\"1\" name=\"p\" "
                      "tilewidth=\"76\" tileheight=\"76\" tilecount=\"20\" columns=\"5\"><image "
                      "source=\"platforms.png\" width=\"380\" height=\"304\"/></tileset>";
    for (int layer = 0; layer < 3; ++layer) {
        xml += "<layer name=\"L" + std::to_string(layer) + "\" width=\"10\" height=\"42\"><data encoding=\"csv\">";
        for (int y = 0; y < 42; ++y)
            for (int x = 0; x < 10; ++x) {
                // Each layer fills every fifth row, and the layers' rows never coincide: layer 0
                // starts at row 2, layer 1 at row 1, layer 2 at row 0. In row 7 of layer 0 the run
                // goes from column 21 % 4 = 1 to column 8, as x must stay below 10 - 1.
                const bool solid = (y + layer) % 5 == 2 && x >= (y * 3) % 4 && x < 10 - y % 3;
                // Gid 0 means no tile; the others stay within 1 to 20, the range of the tileset.
                // Column 1 of row 7 in layer 0 gets 1 + 8 = 9.
                xml += std::to_string(solid ? 1 + (x + y + layer) % 20 : 0);
                // Every value but the last of the 420 is followed by a comma, also across row
                // ends.
                if (x < 9 || y < 41)
                    xml += ',';
            }
        xml += "</data></layer>";
    }
    return xml + "</map>";
}

void BM_TMXMapNode(benchmark::State& state)
{
    static Assets assets;
    const std::string xml = blockXml();
    std::size_t tiles = 0;
    for (auto _ : state) {
        // A pool per iteration lets go of what that iteration autoreleased before the next map is
        // built, and this cost is part of the measured time.
        AutoreleasePool pool;
        TMXTiledMap* map = TMXTiledMap::createWithXML(xml, "objects/platforms");
        if (!map) {
            state.SkipWithError("the block did not load");
            break;
        }
        // Reset for each map, so the counter reports the tiles of one map and not a sum over
        // iterations.
        tiles = 0;
        for (Node* layer : map->getChildren())
            tiles += layer->getChildrenCount();
    }
    state.counters["tiles"] = double(tiles);
}

ParticleConfig ring()
{
    ParticleConfig c;
    c.maxParticles = 300;
    c.duration = -1;
    c.angle = 360;
    c.angleVariance = 360;
    c.speed = 240;
    // With a mean life of zero, a particle's lifetime comes from the variance alone.
    c.life = 0;
    c.lifeVariance = 1.1f;
    c.startColor = {1, 0.6f, 0.2f, 1};
    c.endColor = {0.4f, 0, 0, 0};
    c.startSize = 34;
    c.startSizeVariance = 38;
    c.endSize = 4;
    c.blend = BlendMode::Additive;
    return c;
}

void BM_ParticleRingFrame(benchmark::State& state)
{
    AutoreleasePool pool;
    RefPtr<Texture2D> tex = Texture2D::createWithPixels(8, 8, std::vector<std::uint8_t>(256, 255));
    RefPtr<ParticleSystem> p = ParticleSystemQuad::createWithConfig(ring(), tex);
    // A fixed seed, together with the fixed step of 1/60 second, keeps runs comparable whatever
    // the speed of the machine.
    p->setRandomSeed(1);
    NullRenderer r;
    for (auto _ : state) {
        p->update(1.0f / 60);
        p->visit(r, AffineTransform::Identity, true);
    }
    state.counters["live"] = p->getParticleCount();
}

class Rows : public TableViewDataSource {
public:
    Size cellSizeForTable(TableView*) override { return Size(768, 138); }
    TableViewCell* tableCellAtIndex(TableView* t, unsigned) override
    {
        // A cell that scrolled out is used again when the table has one to give; a new one is made
        // only when dequeueCell returns null. Cells get no content, so the measurement is of the
        // table's own work.
        TableViewCell* c = t->dequeueCell();
        return c ? c : TableViewCell::create();
    }
    unsigned numberOfCellsInTableView(TableView*) override { return 100; }
};

void BM_TableViewScroll(benchmark::State& state)
{
    AutoreleasePool pool;
    Rows rows;
    // The table is given the address of rows, which must stay alive as long as the table may ask
    // it for cells.
    RefPtr<TableView> table = TableView::create(&rows, Size(768, 800));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
    table->reloadData();
    const float lo = table->minContainerOffset().y;
    float y = lo, step = 7;
    for (auto _ : state) {
        y += step;
        // The offset travels between lo and 0. It may overshoot an end by up to 7 for one frame,
        // and the reversed step brings it back on the next. At 7 per frame, a 138-high row passes
        // in about 20 frames.
        if (y > 0 || y < lo)
            step = -step;
        table->setContentOffset(Vec2(0, y));
        // The pool outlives the loop, so without this drain autoreleased objects would pile up
        // over the iterations.
        pool.drain();
    }
    state.counters["shown"] = double(table->getShownCellCount());
}

void BM_SpriteVisit2000(benchmark::State& state)
{
    AutoreleasePool pool;
    RefPtr<Texture2D> tex = Texture2D::createWithPixels(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255));
    RefPtr<Node> root = Node::create();
    for (int i = 0; i < 2000; ++i) {
        Sprite* s = Sprite::createWithTexture(tex, Rect(0, 0, 32, 32));
        // The sprites form 40 columns by 50 rows, 15 and 16 apart, covering about 600 x 800. The
        // row relies on integer division before the conversion: sprite 85 lands in column 5 of row
        // 2, at (75, 32).
        s->setPosition(float(i % 40) * 15, float(i / 40) * 16);
        s->setRotation(float(i % 90));
        root->addChild(s);
    }
    NullRenderer r;
    int frame = 0;
    for (auto _ : state) {
        // Moving the root re-transforms the whole tree each frame, as a scrolling run does.
        root->setPosition(0, float(frame++ % 100));
        root->visit(r, AffineTransform::Identity, true);
    }
}

} // namespace

BENCHMARK(BM_TMXMapNode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleRingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableViewScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteVisit2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
