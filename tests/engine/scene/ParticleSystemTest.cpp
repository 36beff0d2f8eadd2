/*
 * Covers particle systems from reading their settings to the vertices they draw. Most tests start
 * from a dictionary, which makeSystem() turns into a ParticleConfig and then into a system; the
 * plist test instead writes files and loads them by name. Stepping is done either by frames of a
 * running scene or by calling update() directly, and the particle array is then inspected.
 * Randomness is handled by seeding or by wide bounds, so results hold from run to run.
 */
#include "engine/scene/ParticleSystem.h"

#include "SceneFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include <cmath>
#include <cstring>
#include <zlib.h>

using namespace eng;
using scenetest::RecordingRenderer;
using scenetest::SceneFixture;

namespace {

// A one-shot burst on which other tests build by overriding single keys. Some values are out of
// range on purpose, and the zero lifespan with its variance of 1.1 gives many particles no life at
// all.
ValueMap ringConfig()
{
    ValueMap d;
    d["maxParticles"] = 300;
    d["duration"] = 0.01;
    d["emitterType"] = 0;
    d["angle"] = 360;
    d["angleVariance"] = 360;
    d["speed"] = 240;
    d["speedVariance"] = 20;
    d["particleLifespan"] = 0;
    d["particleLifespanVariance"] = 1.1;
    d["startColorRed"] = 1.4; // clamped to 1
    d["startColorGreen"] = 0.5;
    d["startColorBlue"] = -0.2; // clamped to 0
    d["startColorAlpha"] = 1;
    d["finishColorRed"] = 0.4;
    d["finishColorAlpha"] = 0;
    d["startParticleSize"] = 34;
    d["startParticleSizeVariance"] = 38;
    d["finishParticleSize"] = 2;
    d["gravityy"] = -50;
    d["blendFuncSource"] = 770;
    d["blendFuncDestination"] = 1;
    return d;
}

// Gives null when the dictionary is refused, so callers assert on the result before using it.
ParticleSystem* makeSystem(const ValueMap& d, Texture2D* tex)
{
    ParticleConfig c;
    if (!ParticleConfig::fromDictionary(d, c, "test"))
        return nullptr;
    return ParticleSystemQuad::createWithConfig(c, tex);
}

TEST_F(SceneFixture, ParticleConfigIsReadWithClampedColoursAndRates)
{
    ParticleConfig c;
    ASSERT_TRUE(ParticleConfig::fromDictionary(ringConfig(), c, "ring"));
    EXPECT_EQ(c.maxParticles, 300);
    EXPECT_EQ(c.startColor, Color4F(1, 0.5f, 0, 1));
    EXPECT_EQ(c.blend, BlendMode::Additive);

    ValueMap steady = ringConfig();
    steady["particleLifespan"] = 2;
    RefPtr<Texture2D> tex = blankTexture(4, 4);
    RefPtr<ParticleSystem> p = makeSystem(steady, tex);
    ASSERT_NE(p, nullptr);
    // The rate is the particle limit divided by the mean lifespan: 300 / 2 = 150 a second. With a
    // lifespan of 0 there is no such rate, which is why the ring emits all at once.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 150);
    EXPECT_FALSE(p->emitsAllAtOnce());

    ValueMap none = ringConfig();
    none["maxParticles"] = 0;
    LogCapture logs;
    // A limit of zero particles is refused, and the name passed in appears once in the log so that
    // the bad file can be found.
    EXPECT_FALSE(ParticleConfig::fromDictionary(none, c, "empty.plist"));
    EXPECT_EQ(logs.count("empty.plist"), 1u);
}

TEST_F(SceneFixture, ZeroLifespanEmitsEverythingAtOnceThenTheSystemRemovesItself)
{
    Scene* scene = runScene();
    RefPtr<Texture2D> tex = blankTexture(4, 4);
    RefPtr<ParticleSystem> p = makeSystem(ringConfig(), tex);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->emitsAllAtOnce());
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    frame();
    // All 300 came out in the first frame; the half with a lifespan under one
    // frame (0 ± 1.1 s, cut at 0) are already gone.
    const int first = p->getParticleCount();
    // Lifespans spread evenly over -1.1..1.1 leave about 150 of the 300 alive. The bounds are wide
    // because the exact number depends on the seed.
    EXPECT_GT(first, 100);
    EXPECT_LT(first, 200);
    EXPECT_FALSE(p->isActive()); // 0.01 s duration is over
    for (int i = 0; i < p->getParticleCount(); ++i) {
        const auto& q = p->getParticles()[i];
        // With lifespans that can be 0, a change worked out per second of life could become
        // infinite or NaN; this would catch it.
        ASSERT_TRUE(std::isfinite(q.pos.x) && std::isfinite(q.pos.y) && std::isfinite(q.color.a));
        // A start size of 34 with a variance of 38 can come out as low as -4, so sizes have to be
        // held at 0 or above.
        ASSERT_GE(q.size, 0);
    }
    RecordingRenderer r;
    scene->visit(r, AffineTransform::Identity, true);
    ASSERT_EQ(r.draws.size(), 1u);
    // All particles go out in a single draw call, four vertices to each.
    EXPECT_EQ(r.draws[0].vertices.size(), std::size_t(4 * p->getParticleCount()));
    EXPECT_EQ(r.draws[0].blend, BlendMode::Additive);
    frame();
    EXPECT_LE(p->getParticleCount(), first); // nothing more is emitted
    // The longest life is 1.1 s, or 66 frames at 60 a second, so 80 are enough. The loop ends
    // early once the system has left its parent; p keeps it alive for the checks that follow.
    for (int i = 0; i < 80 && p->getParent(); ++i)
        frame();
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), nullptr);
}

// Every particle's state after some steps, as bytes.
std::vector<unsigned char> run(ParticleSystem* p, int steps)
{
    for (int i = 0; i < steps; ++i)
        p->update(1.0f / 60);
    // The live particles are copied out as raw bytes, so a difference in any field shows and the
    // result no longer depends on the system's array.
    const auto* b = reinterpret_cast<const unsigned char*>(p->getParticles());
    return {b, b + sizeof(ParticleSystem::Particle) * std::size_t(p->getParticleCount())};
}

TEST_F(SceneFixture, ParticlesRepeatExactlyForTheSameSeed)
{
    ValueMap d = ringConfig();
    d["particleLifespan"] = 1.5;
    d["duration"] = -1;
    d["radialAcceleration"] = 30;
    d["tangentialAccelVariance"] = 12;
    RefPtr<Texture2D> tex = blankTexture(4, 4);

    // Creation order matters here: a takes the first seed after 99 and b the next, and seeding
    // again gives a2 the same seed as a. The runs come later, one after another, and a and a2
    // still agree, so stepping one system does not disturb the numbers of another.
    Random48::shared().srand48(99);
    RefPtr<ParticleSystem> a = makeSystem(d, tex);
    RefPtr<ParticleSystem> b = makeSystem(d, tex);
    Random48::shared().srand48(99);
    RefPtr<ParticleSystem> a2 = makeSystem(d, tex);
    const auto ra = run(a, 40);
    EXPECT_FALSE(ra.empty());
    EXPECT_EQ(ra, run(a2, 40));
    EXPECT_NE(ra, run(b, 40)); // the next system draws the next seed

    // The seed is set before the reset so that the restart uses it. Both systems have run with
    // different seeds by now, so equal results also show that nothing is left over from before.
    b->setRandomSeed(5);
    b->resetSystem();
    a->setRandomSeed(5);
    a->resetSystem();
    EXPECT_EQ(run(a, 30), run(b, 30));
}

// Packs three bytes at a time into 24 bits and writes them as four characters of 6 bits. A short
// last group is filled with '=': the single byte 'M' becomes "TQ==".
std::string base64(const std::vector<unsigned char>& in)
{
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        // Bytes past the end count as 0, so the last group never reads outside the input.
        unsigned v = unsigned(in[i]) << 16 | (i + 1 < in.size() ? unsigned(in[i + 1]) << 8 : 0) |
                     (i + 2 < in.size() ? in[i + 2] : 0);
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += i + 1 < in.size() ? k[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? k[v & 63] : '=';
    }
    return out;
}

std::vector<unsigned char> gzip(const std::string& data)
{
    z_stream zs{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&zs, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The whole input is compressed by one deflate() call, so the buffer must hold the worst case;
    // the extra 64 bytes leave room for the larger gzip wrapper.
    std::vector<unsigned char> out(compressBound(uLong(data.size())) + 64);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(data.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Builds the smallest settings the tests need. The extra text goes straight into the dict, so it
// must consist of whole key and value pairs.
std::string plist(const std::string& extra)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
           "<key>maxParticles</key><integer>20</integer><key>particleLifespan</key><real>1</real>"
           "<key>duration</key><real>-1</real><key>startParticleSize</key><integer>8</integer>" +
           extra + "</dict></plist>";
}

TEST_F(SceneFixture, ParticlePlistLoadsItsEmbeddedOrNamedTexture)
{
    writePng("tmp.png", 6, 3);
    std::string png;
    {
        std::ifstream in(path("tmp.png"), std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    // No ring.png is ever written, so a width of 6 can only come from the embedded image, which is
    // gzipped and then base64 encoded.
    write("fx/ExplodingRing.plist", plist("<key>textureFileName</key><string>ring.png</string>"
                                          "<key>textureImageData</key><string>" +
                                          base64(gzip(png)) + "</string>"));
    ParticleSystem* embedded = ParticleSystemQuad::create("fx/ExplodingRing.plist");
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->getTexture()->getPixelsWide(), 6);

    writePng("fx/spark.png", 5, 5);
    // The plist is not there yet, so this gives null. The same name works once the file is
    // written, which shows that the failure is not remembered.
    ParticleSystem* named = ParticleSystemQuad::create("fx/Spark.plist");
    EXPECT_EQ(named, nullptr);
    write("fx/Spark.plist", plist("<key>textureFileName</key><string>spark.png</string>"));
    named = ParticleSystemQuad::create("fx/Spark.plist");
    ASSERT_NE(named, nullptr);
    // The plist names just spark.png, and the picture is found in the plist's own folder, fx.
    EXPECT_EQ(named->getTexture()->getPixelsWide(), 5);

    write("fx/Escape.plist", plist("<key>textureFileName</key><string>../../spark.png</string>"));
    LogCapture logs;
    // A texture name that climbs out of the plist's folder yields no system, and the log names the
    // plist concerned.
    EXPECT_EQ(ParticleSystemQuad::create("fx/Escape.plist"), nullptr);
    EXPECT_TRUE(logs.contains("Escape.plist"));
}

} // namespace

namespace {

TEST_F(SceneFixture, RadialParticlesCircleInwardOverTheirLife)
{
    ValueMap d;
    d["maxParticles"] = 4;
    d["emitterType"] = 1;
    d["particleLifespan"] = 1;
    d["duration"] = -1;
    d["maxRadius"] = 100;
    d["minRadius"] = 0;
    d["rotatePerSecond"] = 180;
    d["startParticleSize"] = 4;
    d["finishParticleSize"] = -1; // keeps its start size
    RefPtr<Texture2D> tex = blankTexture(2, 2);
    RefPtr<ParticleSystem> p = makeSystem(d, tex);
    ASSERT_NE(p, nullptr);
    // Grouped positions are measured from the emitter, so the length of pos is the radius itself.
    p->setPositionType(ParticleSystem::PositionType::Grouped);
    p->update(0.3f); // one particle every 0.25 s: the first comes out and ages 0.3 s
    // Checked before q is bound, as there must be a first particle to refer to.
    ASSERT_GE(p->getParticleCount(), 1);
    const auto& q = p->getParticles()[0];
    ASSERT_EQ(p->getParticleCount(), 1);
    // The radius shrinks from 100 to 0 over one second, so at 0.3 s it is 100 - 30 = 70. The
    // rotation turns the particle without changing that distance.
    EXPECT_NEAR(q.pos.length(), 70, 1e-3);
    EXPECT_NEAR(q.size, 4, 1e-6);
    EXPECT_NEAR(q.timeToLive, 0.7f, 1e-6);
}

} // namespace
