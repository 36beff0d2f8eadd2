/*
 * Checks how sprite sheets and pictures get from disk into the shared caches. Each test writes
 * small PNG and plist files under the fixture's temporary root, loads them through
 * SpriteFrameCache or TextureCache, and looks at the frames, pixels, counts and log lines that
 * result. The sheets are built by one helper that wraps frame XML in a plist of a chosen format.
 * Pointer equality stands for "cached once" throughout, so textures must stay referenced while
 * they are compared. Later tests cover loading several sheets in one call and decoding pictures
 * ahead of their use.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "SceneFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"

using namespace eng;
using scenetest::SceneFixture;

namespace {

// Builds a plist around the given frame entries, which go in as raw XML and must already be well
// formed. An empty textureName leaves the key out altogether, so the loader has to find the
// picture from the plist's own name. The declared size of {999,999} matches none of the pictures
// written here, so a loader that trusted it would be caught.
std::string sheet(int format, const std::string& frames, const std::string& textureName = "sheet.png")
{
    std::string meta = "<key>format</key><integer>" + std::to_string(format) + "</integer>";
    if (!textureName.empty())
        meta += "<key>textureFileName</key><string>" + textureName + "</string>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict>" + meta +
           "<key>size</key><string>{999,999}</string></dict></dict></plist>";
}

// One way of writing a frame, with the geometry expected from it. The expected values are in
// pixels and compared with the frame's InPixels getters.
struct FrameCase {
    const char* name;
    int format;
    std::string frameXml; // the dictionary of frame "f.png"
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the struct's raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

class SheetFormats : public SceneFixture, public ::testing::WithParamInterface<FrameCase> {};

// Takes one frame through the whole path for each format: written as a plist, loaded from file,
// then found by name.
TEST_P(SheetFormats, FrameGeometryIsRead)
{
    const FrameCase& c = GetParam();
    // The sheet names its texture as plain "sheet.png", which must resolve to the plist's own
    // directory, ui/.
    writePng("ui/sheet.png", 64, 64);
    write("ui/sheet.plist", sheet(c.format, "<key>f.png</key><dict>" + c.frameXml + "</dict>"));
    // ASSERT and not EXPECT, here and on the pointer below, because the later checks dereference
    // the frame.
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("ui/sheet.plist"));
    SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName("f.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRectInPixels(), c.rect);
    EXPECT_EQ(f->isRotated(), c.rotated);
    EXPECT_EQ(f->getOffsetInPixels(), c.offset);
    EXPECT_EQ(f->getOriginalSizeInPixels(), c.original);
    EXPECT_EQ(f->getTexture()->getPixelsWide(), 64); // the image, not the declared size
}

// Some cases pin down a rule. In format0 an original width of -14 must read as 14. In
// format1_spaces the trim rectangle would give a y offset of 8 - (6 + 6) = -4, so the expected -2
// shows that a written offset wins. Without one it comes from the trim: x = 4 + 28/2 - 32/2 = 2
// and y = 32/2 - (5 + 26/2) = -2. A colour rectangle holding just a size gives offset zero. A
// rotated frame keeps its upright 10 x 12 size.
INSTANTIATE_TEST_SUITE_P(
    AllFormats, SheetFormats,
    ::testing::Values(
        FrameCase{"format0",
                  0,
                  "<key>x</key><integer>2</integer><key>y</key><integer>4</integer>"
                  "<key>width</key><integer>10</integer><key>height</key><real>12</real>"
                  "<key>offsetX</key><real>1</real><key>offsetY</key><integer>-2</integer>"
                  "<key>originalWidth</key><integer>-14</integer><key>originalHeight</key><integer>16</integer>",
                  {2, 4, 10, 12},
                  false,
                  {1, -2},
                  {14, 16}},
        FrameCase{"format1_spaces",
                  1,
                  "<key>frame</key><string>{{2, 4}, {10, 12}}</string><key>offset</key><string>{1, -2}</string>"
                  "<key>sourceColorRect</key><string>{{3,6},{10,12}}</string>"
                  "<key>sourceSize</key><string>{14,16}</string>",
                  {2, 4, 10, 12},
                  false,
                  {1, -2},
                  {14, 16}},
        FrameCase{"format1_offset_from_trim",
                  1,
                  "<key>frame</key><string>{{0,0},{28,26}}</string>"
                  "<key>sourceColorRect</key><string>{{4,5},{28,26}}</string>"
                  "<key>sourceSize</key><string>{32,32}</string>",
                  {0, 0, 28, 26},
                  false,
                  {2, -2},
                  {32, 32}},
        FrameCase{"format1_bare_size_color_rect",
                  1,
                  "<key>frame</key><string>{{1,1},{6,6}}</string>"
                  "<key>sourceColorRect</key><string>{6,6}</string><key>sourceSize</key><string>{6,6}</string>",
                  {1, 1, 6, 6},
                  false,
                  {0, 0},
                  {6, 6}},
        FrameCase{"format2_rotated_fraction",
                  2,
                  "<key>frame</key><string>{{2,4},{10,12}}</string><key>rotated</key><true/>"
                  "<key>offset</key><string>{1.5,-2}</string><key>sourceSize</key><string>{14,16}</string>",
                  {2, 4, 10, 12},
                  true,
                  {1.5f, -2},
                  {14, 16}},
        FrameCase{"format3",
                  3,
                  "<key>textureRect</key><string>{{2,4},{10,12}}</string><key>textureRotated</key><false/>"
                  "<key>spriteOffset</key><string>{1,-2}</string><key>spriteSize</key><string>{10,12}</string>"
                  "<key>spriteSourceSize</key><string>{14,16}</string><key>aliases</key><array/>",
                  {2, 4, 10, 12},
                  false,
                  {1, -2},
                  {14, 16}}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers two things a sheet may leave to the loader: the picture's name, taken as mungo.png from
// mungo.plist, and extra names for a frame.
TEST_F(SceneFixture, SheetWithoutTextureNameUsesThePlistNameAndAliasesResolve)
{
    writePng("chars/mungo.png", 32, 32);
    write("chars/mungo.plist",
          sheet(3,
                "<key>run1.png</key><dict><key>textureRect</key><string>{{0,0},{8,8}}</string>"
                "<key>spriteSize</key><string>{8,8}</string><key>spriteSourceSize</key><string>{8,8}</string>"
                "<key>spriteOffset</key><string>{0,0}</string><key>textureRotated</key><false/>"
                "<key>aliases</key><array><string>stand.png</string></array></dict>",
                ""));
    auto& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("chars/mungo.plist"));
    EXPECT_NE(cache.getSpriteFrameByName("run1.png"), nullptr);
    // An alias must give the very same frame object, not an equal copy.
    EXPECT_EQ(cache.getSpriteFrameByName("stand.png"), cache.getSpriteFrameByName("run1.png"));

    // Removing by file has to take the aliases along with the frames; an alias left behind would
    // still answer to stand.png.
    cache.removeSpriteFramesFromFile("chars/mungo.plist");
    // Capturing starts after loading and removal, so the one line counted for stand.png comes from
    // the lookups below.
    LogCapture logs;
    EXPECT_EQ(cache.findSpriteFrame("run1.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("stand.png"), nullptr);
    EXPECT_EQ(logs.count("stand.png"), 1u);
}

// Each block that counts log lines has its own capture, so one bad sheet's messages do not add to
// another's count.
TEST_F(SceneFixture, BadSheetsAreRefusedOrTrimmedWithOneLogLine)
{
    writePng("sheet.png", 16, 16);
    auto& cache = SpriteFrameCache::getInstance();
    {
        // A frame reaching outside the image is skipped; the good one stays.
        write("out.plist", sheet(1, "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
                                    "<key>big.png</key><dict><key>frame</key><string>{{8,8},{9,4}}</string></dict>"));
        // big.png would span x from 8 to 8 + 9 = 17 in a picture 16 wide. The load still returns
        // true, since a sheet with one good frame is usable, and the skipped frame is reported
        // once under the sheet's name.
        LogCapture logs;
        EXPECT_TRUE(cache.addSpriteFramesWithFile("out.plist"));
        EXPECT_NE(cache.findSpriteFrame("ok.png"), nullptr);
        EXPECT_EQ(cache.findSpriteFrame("big.png"), nullptr);
        EXPECT_EQ(logs.count("out.plist"), 1u);
    }
    {
        // A texture named outside the asset root is not opened.
        write("escape.plist", sheet(1, "<key>e.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>",
                                    "../../etc/sheet.png"));
        // Without its texture the sheet has nothing to show, so the whole load fails and no frame
        // is registered, though e.png itself is well formed.
        LogCapture logs;
        EXPECT_FALSE(cache.addSpriteFramesWithFile("escape.plist"));
        EXPECT_EQ(cache.findSpriteFrame("e.png"), nullptr);
        EXPECT_TRUE(logs.contains("escape.plist"));
    }
    {
        // XML that breaks off halfway and a file that does not exist both end in a plain false,
        // not in an exception.
        write("broken.plist", "<plist><dict><key>frames</key>");
        EXPECT_FALSE(cache.addSpriteFramesWithFile("broken.plist"));
        EXPECT_FALSE(cache.addSpriteFramesWithFile("missing.plist"));
    }
}

// Follows one texture through its life in the cache: decoded, found again under another spelling
// of its path, kept while in use, then dropped.
TEST_F(SceneFixture, TexturesAreDecodedOnceAndDroppedWhenUnused)
{
    writePng("img/a.png", 4, 2);
    auto& tc = TextureCache::getInstance();
    Texture2D* t = tc.addImage("img/a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 4);
    EXPECT_EQ(tc.addImage(path("img/a.png")), t); // the full path names the same file
    {
        // Holding a reference before draining matters: the drain gives up what the pool still
        // owned, and removeUnusedTextures must then see a user besides the cache and keep the
        // entry.
        RefPtr<Texture2D> held(t);
        AutoreleasePool::current().drain();
        tc.removeUnusedTextures();
        EXPECT_EQ(tc.getTextureForKey("img/a.png"), t);
    }
    // The block's reference is gone, so the cache is the last owner and the texture goes. From
    // here on t must not be used.
    tc.removeUnusedTextures();
    EXPECT_EQ(tc.getTextureCount(), 0u);

    LogCapture logs;
    // A path that climbs out of the asset root gives null, as does a file below whose bytes are
    // not a picture.
    EXPECT_EQ(tc.addImage("../a.png"), nullptr);
    write("img/not.png", "not an image");
    EXPECT_EQ(tc.addImage("img/not.png"), nullptr);
}

} // namespace

namespace {

// Sheets loaded together come out as each would on its own: their pictures
// decoded once each (side by side), their frames named, and a bad sheet
// among them failing alone.
TEST_F(SceneFixture, SheetsLoadedTogetherAreEachLoadedAsAlone)
{
    // The last colour is half transparent, so the pixel check further down also shows that colour
    // values come back unchanged beside an alpha of 128.
    const Color4B colours[] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 128}};
    // All three pictures are called sheet.png and differ only in directory, so the cache key must
    // include the directory. The widths 8, 9 and 10 tell which picture a frame really got.
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k);
        writePng("s" + n + "/sheet.png", 8 + k, 8, [&](int, int) { return colours[k]; });
        write("s" + n + "/sheet.plist",
              sheet(3, "<key>f" + n + ".png</key><dict><key>textureRect</key><string>{{0,0},{4,4}}</string></dict>"));
    }
    writePng("other/pic.png", 6, 6);
    // This sheet's picture lies in another directory. The same path is also given as the second
    // member of its pair in the call below.
    write("s3.plist", sheet(3, "<key>g.png</key><dict><key>textureRect</key><string>{{1,1},{2,2}}</string></dict>",
                            "other/pic.png"));
    // The picture named here is never written, which makes this the one sheet in the batch that
    // cannot load.
    write("bad/sheet.plist", sheet(3, "<key>b.png</key><dict/>", "nowhere.png"));

    auto& cache = SpriteFrameCache::getInstance();
    // The bad sheet stands second in the list, so the three good ones checked below show that
    // loading goes on after a failure. The result is still false, because one failed. s1 is listed
    // twice and must not load twice.
    LogCapture logs;
    EXPECT_FALSE(cache.addSpriteFramesWithFiles({{"s0/sheet.plist", ""},
                                                 {"bad/sheet.plist", ""},
                                                 {"s1/sheet.plist", ""},
                                                 {"s2/sheet.plist", ""},
                                                 {"s1/sheet.plist", ""},
                                                 {"s3.plist", "other/pic.png"}}));
    EXPECT_EQ(logs.count("bad/sheet.plist"), 1u);
    for (int k = 0; k < 3; ++k) {
        SpriteFrame* f = cache.findSpriteFrame("f" + std::to_string(k) + ".png");
        ASSERT_NE(f, nullptr) << k;
        EXPECT_EQ(f->getTexture()->getPixelsWide(), 8 + k);
        EXPECT_EQ(f->getTexture()->getPixel(1, 1), colours[k]);
        // A frame's texture must be the cache's own object under the sheet's path, so that a later
        // addImage of that path would share it.
        EXPECT_EQ(TextureCache::getInstance().getTextureForKey("s" + std::to_string(k) + "/sheet.png"),
                  f->getTexture());
    }
    ASSERT_NE(cache.findSpriteFrame("g.png"), nullptr);
    EXPECT_EQ(cache.findSpriteFrame("g.png")->getTexture()->getPixelsWide(), 6);
    EXPECT_EQ(cache.findSpriteFrame("b.png"), nullptr);
    // Three sheet pictures and other/pic.png make four; the repeated s1 and the failed sheet add
    // none.
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 4u);
    // Loaded already: nothing more happens.
    EXPECT_TRUE(cache.addSpriteFramesWithFiles({{"s0/sheet.plist", ""}, {"s2/sheet.plist", ""}}));
    // The count is unchanged after asking again for sheets that are loaded, and the call above
    // reports success for them.
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 4u);
}

} // namespace

namespace {

// Pictures decoded ahead come out as those decoded when asked for: the same
// pixels, cached once, a bad one failing with its one log line when it is
// asked for; and what nothing asked for goes with the unused textures.
TEST_F(SceneFixture, PicturesDecodedAheadAreThoseDecodedWhenAskedFor)
{
    // Two colours, one of them half transparent, let the checks tell the pictures apart by their
    // pixels.
    const Color4B red{200, 0, 0, 255}, blue{0, 0, 200, 128};
    writePng("a/sheet.png", 8, 4, [&](int, int) { return red; });
    write("a/sheet.plist",
          sheet(3, "<key>fa.png</key><dict><key>textureRect</key><string>{{0,0},{4,4}}</string></dict>"));
    writePng("b.png", 5, 3, [&](int, int) { return blue; });
    writePng("c.png", 2, 2);
    writePng("unasked.png", 3, 3);
    write("bad.png", "not an image");

    auto& tc = TextureCache::getInstance();
    auto& frames = SpriteFrameCache::getInstance();
    // Prefetching a sheet decodes the picture it names: a/sheet.png counts as prefetched below
    // though only the plist was passed.
    frames.prefetchSpriteFramesWithFiles({{"a/sheet.plist", ""}});
    // Six names give 4: the second b.png and the absent missing.png do not count, while bad.png
    // does. Its file exists, and its failure shows only when it is asked for.
    EXPECT_EQ(tc.prefetchImages({"b.png", "c.png", "b.png", "bad.png", "missing.png", "unasked.png"}), 4u);
    EXPECT_TRUE(tc.isPrefetched("a/sheet.png"));
    EXPECT_EQ(tc.getTextureCount(), 0u); // nothing is cached before it is asked for

    // Loading the sheet now must give the same result as without the prefetch, down to the pixel
    // colour.
    EXPECT_TRUE(frames.addSpriteFramesWithFile("a/sheet.plist"));
    ASSERT_NE(frames.findSpriteFrame("fa.png"), nullptr);
    EXPECT_EQ(frames.findSpriteFrame("fa.png")->getTexture()->getPixel(1, 1), red);
    Texture2D* b = tc.addImage("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPixelsWide(), 5);
    // (4, 2) is the last pixel of the 5 x 3 picture, so a wrong row length or a cut-off buffer
    // would show here.
    EXPECT_EQ(b->getPixel(4, 2), blue);
    EXPECT_EQ(tc.addImage("b.png"), b);
    EXPECT_FALSE(tc.isPrefetched("b.png")); // taken, not decoded again
    // The result counts names, not textures: c.png is listed twice and b.png is cached already,
    // yet all three count.
    EXPECT_EQ(tc.addImages({"c.png", "b.png", "c.png"}), 3u);
    EXPECT_FALSE(tc.isPrefetched("c.png"));
    {
        // The capture starts after the prefetch, so the line it counts was logged while addImage
        // ran.
        LogCapture logs;
        EXPECT_EQ(tc.addImage("bad.png"), nullptr);
        EXPECT_EQ(logs.count("bad.png"), 1u);
    }
    // The textures asked for so far are a/sheet.png, b.png and c.png. The prefetched unasked.png
    // is not among them.
    EXPECT_EQ(tc.getTextureCount(), 3u);
    EXPECT_EQ(tc.prefetchImages({"b.png", "a/sheet.png"}), 0u); // cached already

    // b has been a bare pointer until now. It needs a reference of its own before the pool is
    // drained, or the cleanup could free the texture that the last check compares.
    RefPtr<Texture2D> held(b);
    AutoreleasePool::current().drain();
    tc.removeUnusedTextures();
    EXPECT_FALSE(tc.isPrefetched("unasked.png"));
    EXPECT_EQ(tc.getTextureForKey("b.png"), b);
}

} // namespace
