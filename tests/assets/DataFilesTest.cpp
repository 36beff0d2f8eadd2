// The generated data files, read with the engine's own readers: every property
// list of the tree parses, the shape cache takes every body of
// "MOXPhysicsPlatforms.plist", and "ExplodingRing.plist" describes the burst of
// warm sparks the hazards expect.
#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ParticleSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace eng;
namespace fs = std::filesystem;

namespace {

fs::path assetDir()
{
    const char* dir = std::getenv("MUNGO_ASSETS");
    return dir ? fs::path(dir) : fs::path();
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class DataFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (assetDir().empty() || !fs::is_directory(assetDir() / "Common"))
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
    }

    // Uses ADD_FAILURE because an ASSERT cannot leave a function that returns a value. The caller
    // goes on with an empty map; the shape test, for one, then stops where it looks for "bodies".
    ValueMap readMap(const std::string& rel)
    {
        const fs::path path = assetDir() / "Common" / rel;
        std::optional<Value> value = PropertyList::parse(readFile(path), rel);
        if (!value || !value->isMap()) {
            ADD_FAILURE() << rel << " is not a dictionary";
            return {};
        }
        return value->asValueMap();
    }
};

TEST_F(DataFiles, EveryPropertyListOfTheTreeParses)
{
    LogCapture log;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assetDir())) {
        if (entry.path().extension() != ".plist")
            continue;
        ++files;
        // The path relative to the tree serves as the name given to the parser and as the failure
        // message, so equal file names in different sets stay apart.
        const std::string rel = fs::relative(entry.path(), assetDir()).string();
        std::optional<Value> value = PropertyList::parse(readFile(entry.path()), rel);
        // A list whose top value is a plain string or number fails too, as does one that does not
        // parse.
        EXPECT_TRUE(value && (value->isMap() || value->isVector())) << rel;
    }
    // Without this a tree that holds no property lists would pass.
    EXPECT_GT(files, 0);
}

TEST_F(DataFiles, TheShapeCacheTakesEveryBody)
{
    const ValueMap shapes = readMap("MOXPhysicsPlatforms.plist");
    PhysicsShapeCache& cache = PhysicsShapeCache::getInstance();
    // The cache is shared by the whole process. Emptying it first makes sure that the shapes found
    // below come from this dictionary, and the same call at the end leaves nothing for later
    // tests.
    cache.removeAllShapes();
    EXPECT_TRUE(cache.addShapesWithDictionary(shapes, "MOXPhysicsPlatforms.plist"));
    EXPECT_EQ(cache.getPtmRatio(), 32.0f);
    auto bodies = shapes.find("bodies");
    // Must stop the test here, since the loop dereferences the iterator.
    ASSERT_NE(bodies, shapes.end());
    for (const auto& [name, body] : bodies->second.asValueMap()) {
        // The dictionary's own keys drive the lookup, so a body added to the file is checked
        // without a change here. A body that is known but has no fixtures fails as well.
        const PhysicsShapeDef* def = cache.getShape(name);
        ASSERT_NE(def, nullptr) << name;
        EXPECT_FALSE(def->fixtures.empty()) << name;
    }
    cache.removeAllShapes();
}

TEST_F(DataFiles, TheExplodingRingIsAShortAdditiveBurst)
{
    ParticleConfig ring;
    ASSERT_TRUE(ParticleConfig::fromDictionary(readMap("ExplodingRing.plist"), ring, "ExplodingRing.plist"));
    EXPECT_EQ(ring.mode, ParticleConfig::Mode::Gravity);
    EXPECT_GE(ring.maxParticles, 100);
    // Together with the next line this bounds the duration to above 0 and below 0.1: 0.05 passes,
    // while 0 and 0.1 both fail.
    EXPECT_LT(ring.duration, 0.1f);
    EXPECT_GT(ring.duration, 0.0f);
    EXPECT_EQ(ring.blend, BlendMode::Additive);
    EXPECT_GT(ring.startColor.r, ring.startColor.b); // warm
    // The picture has to come inside the list itself; a texture file name alone would not satisfy
    // this.
    EXPECT_FALSE(ring.textureImageData.empty());
}

} // namespace
