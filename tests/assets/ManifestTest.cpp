// Every asset the game's code asks for, looked up in the generated tree the
// way a device looks it up: for each resource set the search paths are the
// set's directory, the English language directory and "Common". Sheets are
// loaded into the sprite-frame cache and their frames found by name; a load
// that logs a missing or unreadable file fails. Runs of every character, started
// the way the game starts them, must log no missing asset either. A last check
// reads the game's sources for picture and list names, so a name added to the
// code later is caught as soon as the tree lacks it.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXSoundManager.h"
#include "game/progression/CMOXGameManager.h"
#include "tests/support/Harness.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Each name is also the set's directory in the tree, and useSet puts it into the search paths
// unchanged.
constexpr const char* kSets[] = {"xhdpi", "hdpi", "mdpi"};

fs::path assetDir()
{
    const char* dir = std::getenv("MUNGO_ASSETS");
    return dir ? fs::path(dir) : fs::path();
}

// The environment variable wins over the path compiled in, and a variable set to an empty string
// counts as unset. With neither, the result is empty and the source scan is skipped.
fs::path sourceDir()
{
    if (const char* dir = std::getenv("MUNGO_SOURCE_DIR"); dir && *dir)
        return dir;
#ifdef MUNGO_SOURCE_DIR
    return MUNGO_SOURCE_DIR;
#else
    return {};
#endif
}

// Log lines that tell of an asset the tree lacks or cannot give.
std::vector<std::string> assetProblems(const LogCapture& log)
{
    // Plain substrings, matched with case. A log message with a new wording for a lacking asset
    // has to be added here, or the tests that rely on the log will not notice it.
    static const char* const kWords[] = {"missing",    "cannot",        "not found", "refused", "skipped",
                                         "no texture", "does not hold", "not a PNG", "is empty"};
    std::vector<std::string> out;
    for (const std::string& line : log.lines())
        for (const char* word : kWords)
            if (line.find(word) != std::string::npos) {
                out.push_back(line);
                // One matching word is enough. Without the break a line holding both "missing" and
                // "skipped" would be listed twice.
                break;
            }
    return out;
}

// Each name starts a line of its own, newline first, so the list can follow a heading in a failure
// message. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += "\n  " + n;
    return out;
}

// Pads with zeros to at least `digits` places: prefix "fire_", 3, ".png" and 2 digits give
// "fire_03.png", and the default of 4 gives "fire_0003.png". A number with more places than asked
// for is printed in full.
std::string numbered(const std::string& prefix, int n, const std::string& suffix, int digits = 4)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", digits, n);
    return prefix + buf + suffix;
}

// The sheets the game manager's loaders add (title to run: UI, stage, gameplay).
const char* const kManagerSheets[] = {
    "user_interface/menuSprites.plist",
    "user_interface/genericSprites.plist",
    "user_interface/missions/missionSprites.plist",
    "objects/in_game_items/itemSprites.plist",
    "objects/gadgets/gadgetSprites.plist",
    "user_interface/stage/stageSprites.plist",
    "objects/food/foodSprites.plist",
    "user_interface/game_play/gameplaySprites.plist",
    "objects/obstacles/obstacles.plist",
    "objects/platforms/platform.plist",
};

// The roster: sheet word, name stem, trap stem, running word, frame counts of
// the running, ice, mud and landing animations, and the pictures whose names
// break the pattern.
struct Character {
    // Used twice in the sheet's path, as the directory and as the file name; see sheetOf.
    const char* sheet;
    const char* stem;
    // Kept apart from the stem because several characters' trap frames carry another's name:
    // pipkin's sheet has "Mungo_trap" and dottie's "Hank_trap".
    const char* trapStem;
    const char* runWord;
    // Each count is also the last frame number, as frames are numbered from 1 without gaps.
    int running, ice, mud, landing;
    // Null in this and the next two fields means that the name follows the pattern in framesOf.
    // Otherwise the field holds the whole frame name, directory included, and replaces the
    // pattern.
    const char* falling = nullptr;
    const char* ladder = nullptr;
    const char* pogoStick = nullptr;
};

// The order matters: ManifestRun casts an index of this table to ECharacterType and labels the run
// with the sheet word found there. Columns left out at the end of a row are null, so barley needs
// an explicit nullptr for the ladder to reach the pogo stick.
const Character kCharacters[] = {
    {"mungo", "Mungo", "Mungo", "running", 20, 14, 32, 7, "falling/normal/Mungo_fall.png",
     "ladder/normal/Mungo_lader.png"},
    {"rusko", "rusko", "Rusko", "run", 10, 9, 17, 8},
    {"pipkin", "pipkin", "Mungo", "running", 14, 14, 32, 7, "falling/normal/pipkin_fall.png"},
    {"hank", "hank", "Hank", "running", 17, 9, 22, 7},
    {"dottie", "dottie", "Hank", "running", 17, 9, 32, 8},
    {"barley", "barley", "Mungo", "run", 10, 12, 30, 5, "falling/normal/barley_fall.png", nullptr,
     "pogostick/normal/barley_pogostic.png"},
    {"nimbo", "nimbo", "Hank", "running", 17, 9, 32, 8},
    {"bobbin", "bobbin", "Bobbin", "running", 9, 12, 20, 7},
};

std::string sheetOf(const Character& c)
{
    return std::string("characters/") + c.sheet + "/" + c.sheet + ".plist";
}

// Lists by name what the character's sheet must hold: the numbered animations, then two trap
// frames, then six single pictures. For rusko that is 10 + 9 + 17 + 8 running, ice, mud and
// landing frames, 4 toy car frames, 2 traps and 6 pictures, 56 in all.
std::vector<std::string> framesOf(const Character& c)
{
    const std::string stem = c.stem;
    std::vector<std::string> names;
    // Adds frames 1 to count with four digits, so rusko's first running frame is
    // "running/normal/rusko_run0001.png".
    auto animation = [&](const std::string& prefix, int count) {
        for (int n = 1; n <= count; ++n)
            names.push_back(numbered(prefix, n, ".png"));
    };
    animation("running/normal/" + stem + "_" + c.runWord, c.running);
    animation("ice/normal/" + stem + "_ice", c.ice);
    animation("mud/normal/" + stem + "_mud", c.mud);
    animation("landing/normal/" + stem + "_landing", c.landing);
    animation("toycar/normal/" + stem + "_toycar", 4);
    // The trap frames take two digits instead of four and use the trap stem, so they do not go
    // through the lambda above.
    for (int n = 1; n <= 2; ++n)
        names.push_back(numbered(std::string("trap/normal/") + c.trapStem + "_trap", n, ".png", 2));
    names.push_back("standing/normal/" + stem + "_standing.png");
    names.push_back(c.falling ? c.falling : "falling/normal/" + stem + "_falling.png");
    names.push_back(c.ladder ? c.ladder : "ladder/normal/" + stem + "_ladder.png");
    names.push_back("superman/normal/" + stem + "_superman.png");
    names.push_back("anchor/normal/" + stem + "_anchor.png");
    names.push_back(c.pogoStick ? c.pogoStick : "pogostick/normal/" + stem + "_pogostick.png");
    return names;
}

class Manifest : public ::testing::Test {
protected:
    // The skip returns before the harness is built. GoogleTest still calls TearDown after a
    // skipped SetUp, where resetting the null m_harness does nothing.
    void SetUp() override
    {
        if (assetDir().empty() || !fs::is_directory(assetDir() / "Common"))
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        // The engine is set up without launching the game, so each test picks its own search paths
        // and sheets.
        m_harness = std::make_unique<test::Harness>(test::HarnessOptions{.launch = false});
    }

    // The harness goes last, so that the game manager and the two caches let go of their objects
    // while what it set up is still there.
    void TearDown() override
    {
        CMOXGameManager::purgeSharedGameManager();
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        m_harness.reset();
    }

    // The search paths of a device that uses `set`, with empty caches.
    static void useSet(const char* set)
    {
        // Emptying both caches is what makes each set's pass count: a frame or texture left over
        // from xhdpi would answer for one that hdpi lacks.
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        // Lets go of objects whose release waits in the pool, so they do not stay alive into the
        // next set's pass.
        AutoreleasePool::current().drain();
        FileUtils& files = FileUtils::getInstance();
        // The order is the order of the search: the set's own file wins over the language
        // directory's, and "Common" is the last resort.
        files.setSearchPaths({set, "Common/Localization/mungo_en", "Common"});
        // Comes after the paths are changed, so that a name looked up under the last set is
        // searched for again under this one.
        files.purgeCachedEntries();
    }

    // The sheets a run has loaded: the manager's, from the title on.
    static void loadRunSheets()
    {
        CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
        manager->LoadUISpriteSheet();
        manager->LoadStageSpritesheet();
        manager->LoadGameplaySpriteSheet();
        // Added by the end of a run for the game-over screen.
        SpriteFrameCache::getInstance().addSpriteFramesWithFile("user_interface/game_over/gameoverSprites.plist");
    }

    // Tells only that some search path has the file; it neither opens nor decodes it.
    static bool resolves(const std::string& name)
    {
        return !FileUtils::getInstance().fullPathForFilename(name).empty();
    }

    // A picture file that is found and decodes.
    static bool isPictureFile(const std::string& name)
    {
        // The texture cache is asked only for a name that resolves, so probing for an optional
        // file does not send it after one that is not there.
        return resolves(name) && TextureCache::getInstance().addImage(name) != nullptr;
    }

    // Looks among the sheets loaded so far and loads nothing, so a false result can also mean that
    // the caller has not loaded the sheet yet.
    static bool isFrame(const std::string& name)
    {
        return SpriteFrameCache::getInstance().findSpriteFrame(name) != nullptr;
    }

    // Held by pointer so that it can be built after the skip check and destroyed at a chosen point
    // in TearDown.
    std::unique_ptr<test::Harness> m_harness;
};

TEST_F(Manifest, TheGameManagersSheetsLoad)
{
    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        useSet(set);
        // Started after useSet, so only what the loaders log is judged.
        LogCapture log;
        loadRunSheets();
        for (const char* sheet : kManagerSheets)
            EXPECT_TRUE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(sheet)) << sheet;
        // Comparing with an empty list, instead of testing for emptiness, makes a failure print
        // the offending lines.
        EXPECT_EQ(assetProblems(log), std::vector<std::string>());
    }
}

TEST_F(Manifest, EveryCharacterHasItsSheetAndEveryFrame)
{
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        useSet(set);
        loadRunSheets();
        for (const Character& c : kCharacters) {
            SCOPED_TRACE(c.sheet);
            // A capture for each character ties a logged problem to the character named in the
            // trace.
            LogCapture log;
            // A run holds the gameplay sheets and one character's sheet.
            const bool loaded = cache.addSpriteFramesWithFile(sheetOf(c));
            EXPECT_TRUE(loaded) << joined(log.lines());
            // Without its sheet every one of the character's frames would be reported, which would
            // bury the real cause.
            if (!loaded)
                continue;
            std::vector<std::string> missing;
            for (const std::string& name : framesOf(c))
                if (!isFrame(name))
                    missing.push_back(name);
            EXPECT_TRUE(missing.empty()) << "frames missing:" << joined(missing);
            EXPECT_EQ(assetProblems(log), std::vector<std::string>());
            // Needed for the next character's check to mean anything. Mungo's and pipkin's lists
            // both name "trap/normal/Mungo_trap01.png", so with mungo's sheet still loaded a frame
            // lacking in pipkin's would go unnoticed.
            cache.removeSpriteFramesFromFile(sheetOf(c));
        }
    }
}

TEST_F(Manifest, EveryBackgroundThemeHasItsSheetPictureAndPieces)
{
    struct Theme {
        const char* sheet;
        const char* background; // a picture file
        // Frame names that must be found while this theme's sheet is loaded, unlike the
        // background, which is a file of its own.
        std::vector<const char*> pieces;
    };
    const Theme themes[] = {
        {"backgrounds/pirate/pirateBackground.plist",
         "backgrounds/pirate/pirate_bg.jpg",
         {"Wall-1.png", "Wall-2.png", "Wall-3.png", "Wall-4.png", "Tree-1.png", "ship-wing.png", "1Desert_bg.png"}},
        {"backgrounds/stone_age/stone_age.plist",
         "backgrounds/stone_age/stone_age_bg.jpg",
         {"Wall-1.png", "Wall-2.png", "Wall-3.png", "Wall-4.png", "Tree-1.png", "Tree-2.png", "1Desert_bg.png"}},
        {"backgrounds/egyptian/EgyptianDesert.plist",
         "backgrounds/egyptian/Egyptian_Desert_bg.jpg",
         {"Wall-1.png", "Wall-2.png", "Wall-3.png", "Wall-4.png", "Tree-1.png", "Desert_bg.png"}},
        {"backgrounds/food_factory/food_factory.plist",
         "backgrounds/food_factory/food_factory_bg.jpg",
         {"wall_1.png", "wall_2.png", "wall_3.png"}},
        {"backgrounds/futuristic_city/futuristic_city.plist",
         "backgrounds/futuristic_city/futuristic_city_bg.jpg",
         {"wall_1.png", "wall_2.png", "wall_3.png", "building_bg.png"}},
        {"backgrounds/normal/endless_background.plist",
         "backgrounds/normal/endless_bg.jpg",
         {"clouds_1.png", "clouds_2.png", "clouds_3.png", "air_balloons.png"}},
    };
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        useSet(set);
        loadRunSheets();
        LogCapture log;
        // The banner of a reached checkpoint.
        EXPECT_TRUE(isPictureFile("checkpoint/check_point.png"));
        for (const Theme& theme : themes) {
            SCOPED_TRACE(theme.sheet);
            // A run holds one theme's sheet at a time.
            EXPECT_TRUE(cache.addSpriteFramesWithFile(theme.sheet));
            EXPECT_TRUE(isPictureFile(theme.background)) << theme.background;
            std::vector<std::string> missing;
            for (const char* piece : theme.pieces)
                if (!isFrame(piece))
                    missing.push_back(piece);
            EXPECT_TRUE(missing.empty()) << "frames missing:" << joined(missing);
            // Themes share frame names: "Wall-1.png" is expected in three of them. If the sheet
            // stayed loaded, it would answer for the next theme's.
            cache.removeSpriteFramesFromFile(theme.sheet);
        }
        EXPECT_EQ(assetProblems(log), std::vector<std::string>());
    }
}

TEST_F(Manifest, ThePicturesOfARunAreThere)
{
    // How the code takes a picture: from a loaded sheet only, from a file
    // only, or from a sheet with a file of the same name as the fallback.
    enum class From { Frame, File, FrameOrFile };
    // Ties a name to the one way it may be found, so a picture that exists only as a file still
    // fails where the code takes it from a sheet.
    struct Picture {
        std::string name;
        From from;
    };
    // Built once, ahead of the loop over the sets, because the names are the same in each set and
    // only the files behind them differ.
    std::vector<Picture> pictures;
    auto add = [&](std::string name, From from) { pictures.push_back({std::move(name), from}); };
    // Platforms, tiles and their overlays.
    for (int pos = 1; pos <= 3; ++pos)
        add("objects/platforms/tiles-" + std::to_string(pos) + ".png", From::FrameOrFile);
    for (int n = 2; n <= 4; ++n)
        add("wafers-crack-" + std::to_string(n) + ".png", From::Frame);
    // The animation frame comes first and the belt part second, without padding: the twelve names
    // run from "conveyer_belt_tile_anim11.png" to "conveyer_belt_tile_anim43.png".
    for (int f = 1; f <= 4; ++f)
        for (int part = 1; part <= 3; ++part)
            add("conveyer_belt_tile_anim" + std::to_string(f) + std::to_string(part) + ".png", From::Frame);
    for (const char* name :
         {"objects/platforms/2_tiles-crack_1.png", "objects/platforms/2_tiles-crack_2.png",
          "objects/platforms/tiles-crack_3.png", "objects/platforms/light-2.png", "objects/platforms/light-3.png",
          "objects/platforms/light-4.png", "light11.png", "light15.png", "objects/platforms/red_such_button.png",
          "objects/platforms/greens_such_button.png", "tunnel_door.png"})
        add(name, From::FrameOrFile);
    // The screen burner's fire strip.
    for (int n = 1; n <= 9; ++n)
        add(numbered("objects/platforms/fire_", n, ".png", 2), From::FrameOrFile);
    // The character's speed lines, superman cape and jetpack flame.
    add("line_01.png", From::Frame);
    add("line_02.png", From::Frame);
    // The cape uses numbered's default of four digits, "superman_cape0001.png" to
    // "superman_cape0010.png", while the jetpack flame below has plain numbers.
    for (int n = 1; n <= 10; ++n)
        add(numbered("characters/cape_animation/superman_cape", n, ".png"), From::File);
    for (int n = 1; n <= 2; ++n)
        add("characters/jetpack_fire/jetpack_fire_" + std::to_string(n) + ".png", From::File);
    // Collectables and boosters, with the frames of their idle animations.
    add("objects/in_game_items/cookie_crumb_animation/cookie_crumb0001.png", From::File);
    for (const char* name : {"g_coin.png", "Gold-coin-154x154.png", "lasagna.png", "jack_hammer.png"})
        add(name, From::Frame);
    // The number of digits differs between the sheets' names, so it is part of each entry:
    // "toy_car_" with 2 gives "toy_car_01.png" and "dollar" with 4 gives "dollar0001.png".
    struct Animation {
        const char* prefix;
        int digits, frames;
    };
    for (const Animation& a : {Animation{"toy_car_", 2, 4}, Animation{"dollar", 4, 4}, Animation{"ducky_", 2, 2},
                               Animation{"ice_cube_", 2, 3}, Animation{"logo", 4, 5}, Animation{"anchor_", 2, 4},
                               Animation{"thunderbolt_", 2, 2}})
        for (int n = 1; n <= a.frames; ++n)
            add(numbered(a.prefix, n, ".png", a.digits), From::Frame);

    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        useSet(set);
        loadRunSheets();
        LogCapture log;
        std::vector<std::string> missing;
        for (const Picture& p : pictures) {
            // For FrameOrFile the sheets are asked first, and the file is looked up only if no
            // sheet has the name.
            const bool found = p.from == From::Frame  ? isFrame(p.name)
                               : p.from == From::File ? isPictureFile(p.name)
                                                      : isFrame(p.name) || isPictureFile(p.name);
            if (!found)
                missing.push_back(p.name);
        }
        EXPECT_TRUE(missing.empty()) << "pictures missing:" << joined(missing);
        // A picture that was not found is already named above, and the search for it may have
        // logged lines of its own. The log is judged only when it can tell something new.
        if (missing.empty()) {
            EXPECT_EQ(assetProblems(log), std::vector<std::string>());
        }
    }
}

TEST_F(Manifest, EverySoundOfTheAudioListIsThere)
{
    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        useSet(set);
        LogCapture log;
        const ValueMap sounds = FileUtils::getInstance().getValueMapFromFile("Audio/Audio.plist");
        // An exact count, so an entry added to or dropped from the list fails until this number is
        // changed with it.
        EXPECT_EQ(sounds.size(), 30u);
        std::vector<std::string> missing;
        for (const auto& [name, file] : sounds) {
            const std::string path = FileUtils::getInstance().fullPathForFilename("Audio/" + file.asString());
            // The order of the tests matters: file_size throws for a path that does not exist, so
            // an empty path has to be caught first. A file of less than 64 bytes counts as
            // missing.
            if (file.asString().empty() || path.empty() || fs::file_size(path) < 64)
                missing.push_back(name + " -> " + file.asString());
        }
        // Every sound the game plays by number has an entry.
        CMOXSoundManager* sound = CMOXSoundManager::ShredSoundManager();
        // Runs over the numbers from the first to the last value, both included, so each number
        // between them must have an entry. A sound placed after AudioGameOver in the enum would
        // not be covered.
        for (int type = AudioGameplay; type <= AudioGameOver; ++type) {
            const std::string path = sound->GetFilePathFromEnum(static_cast<EAudioType>(type));
            if (path.empty() || !resolves(path)) {
                // The name can be null, and building a string from a null pointer is undefined,
                // hence the substitute text in the message.
                const char* name = sound->GetStringFromEnum(static_cast<EAudioType>(type));
                missing.push_back("sound " + std::to_string(type) + " (" + (name ? name : "no name") + ")");
            }
        }
        // Ended before the log is judged, so anything logged while the manager shuts down counts
        // too.
        sound->EndManager();
        EXPECT_TRUE(missing.empty()) << "sounds missing:" << joined(missing);
        EXPECT_EQ(assetProblems(log), std::vector<std::string>());
    }
}

TEST_F(Manifest, TheDataFilesReadAsPropertyLists)
{
    const char* const files[] = {"GameModes/Arcade/arcade.plist",
                                 "GameModes/Endless/endless.plist",
                                 "CheckPoints.plist",
                                 "MOXPhysicsPlatforms.plist",
                                 "ExplodingRing.plist",
                                 "ItemSpawningInfo.plist",
                                 "ObstacleSpawnInfo.plist",
                                 "Gadgets.plist",
                                 "Boosters.plist",
                                 "BoosterPrice.plist",
                                 "MissionsData.plist",
                                 "DailyChallenge.plist",
                                 "DailyChallengeSpawning.plist"};
    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        useSet(set);
        LogCapture log;
        for (const char* file : files) {
            const std::optional<Value> value = FileUtils::getInstance().getValueFromFile(file);
            // Parsing is not enough: an empty dictionary or array fails, as does a file whose top
            // value is a plain string or number.
            const bool filled = value && ((value->isMap() && !value->asValueMap().empty()) ||
                                          (value->isVector() && !value->asValueVector().empty()));
            EXPECT_TRUE(filled) << file;
        }
        EXPECT_EQ(assetProblems(log), std::vector<std::string>());
    }
}

TEST_F(Manifest, EveryMealOfTheDailyChallengeHasItsPicture)
{
    // The meals a run spawns and the ones the daily-challenge screen shows;
    // each is a frame "<name>.png" of the food sheet and a word of the
    // game manager's meal table.
    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        useSet(set);
        FileUtils& files = FileUtils::getInstance();
        // A set, because the same meal may turn up on several days and in both files; each is
        // checked and reported once.
        std::set<std::string> meals;
        const ValueMap spawning = files.getValueMapFromFile("DailyChallengeSpawning.plist");
        for (const Value& day : valueFor(spawning, "Meals").asValueVector())
            for (const Value& meal : day.asValueVector())
                meals.insert(meal.asString());
        const ValueMap challenge = files.getValueMapFromFile("DailyChallenge.plist");
        // A reference into `challenge`, which therefore has to stay alive as long as the loop
        // below uses it.
        const ValueMap& screen = valueFor(challenge, "Meals").asValueMap();
        // The screen's keys run from "Meal1" to "Meal7", each with four entries. A day that is
        // absent reads as an empty map here and fails the count.
        for (int day = 1; day <= 7; ++day) {
            const ValueMap& items = valueFor(screen, "Meal" + std::to_string(day)).asValueMap();
            EXPECT_EQ(items.size(), 4u) << "Meal" << day;
            for (const auto& [key, meal] : items)
                meals.insert(meal.asString());
        }
        EXPECT_FALSE(meals.empty());
        CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
        // Only the food sheet is loaded by name here, not the run's sheets, so that a picture in
        // some other sheet does not stand in for a meal's.
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("objects/food/foodSprites.plist"));
        std::vector<std::string> problems;
        for (const std::string& meal : meals) {
            if (!isFrame(meal + ".png"))
                problems.push_back(meal + ".png: no frame");
            // A negative result means that the game's table does not know the word. This is
            // checked apart from the frame, so one meal can be reported for both reasons.
            if (manager->GetFoodItemEnumFromString(meal) < 0)
                problems.push_back(meal + ": not a meal of the game");
        }
        EXPECT_TRUE(problems.empty()) << joined(problems);
    }
}

TEST_F(Manifest, EveryLanguageDirectoryHoldsItsOwnMissionTexts)
{
    // The language directory comes before "Common" in the search paths, so a
    // language without its own file would silently show another's texts.
    std::set<std::string> dirs;
    for (int code = 0; code <= 17; ++code)
        dirs.insert(CMOXGameUtils::LanguageDirectoryFor(code));
    // The 18 codes give 15 directories, since some codes share one. The exact number catches a
    // language that suddenly falls back to another's directory.
    EXPECT_EQ(dirs.size(), 15u);
    FileUtils& files = FileUtils::getInstance();
    for (const std::string& dir : dirs) {
        SCOPED_TRACE(dir);
        // Sets the paths directly instead of through useSet, because here the language directory
        // is what changes and the resource set is fixed.
        files.setSearchPaths({"xhdpi", dir, "Common"});
        files.purgeCachedEntries();
        LogCapture log;
        const std::string path = files.fullPathForFilename("MissionsData.plist");
        // Made absolute and freed of "." and ".." parts, because the next line compares the paths
        // as text.
        const fs::path expected = fs::absolute(assetDir() / dir / "MissionsData.plist").lexically_normal();
        // Checks where the file was found and not merely that it was: the copy in "Common" would
        // resolve as well, and that is the very case the test is there to catch.
        EXPECT_EQ(path, expected.string());
        std::optional<Value> missions = files.getValueFromFile("MissionsData.plist");
        EXPECT_TRUE(missions && (missions->isMap() || missions->isVector()));
        EXPECT_EQ(assetProblems(log), std::vector<std::string>());
    }
}

TEST_F(Manifest, EveryBlockTheModeFilesCanDrawIsThere)
{
    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        useSet(set);
        // Collected from both modes before any file is looked up, so a block used at several
        // checkpoints is searched for and reported once.
        std::set<std::string> blocks;
        std::vector<std::string> problems;
        for (const char* mode : {"GameModes/Arcade/arcade.plist", "GameModes/Endless/endless.plist"}) {
            const ValueMap info = FileUtils::getInstance().getValueMapFromFile(mode);
            const ValueVector& checkpoints = valueFor(info, "CheckPoints").asValueVector();
            EXPECT_FALSE(checkpoints.empty()) << mode;
            for (std::size_t k = 0; k < checkpoints.size(); ++k) {
                for (const Value& entry : valueFor(checkpoints[k].asValueMap(), "Blocks").asValueVector()) {
                    const ValueMap& block = entry.asValueMap();
                    const std::string name = valueFor(block, "BlockName").asString();
                    // One occurrence with a probability above 0 is enough for a block to be
                    // required. If all are 0 the block cannot be drawn, and its files may be
                    // absent.
                    bool drawn = false;
                    for (const Value& occurance : valueFor(block, "Occurance").asValueVector())
                        drawn |= valueFor(occurance.asValueMap(), "Probability").asInt() > 0;
                    if (!drawn)
                        continue;
                    // The number of files the block has, numbered from 1: a name "x" with 3
                    // variants needs "TmxFiles/x_1.tmx" to "TmxFiles/x_3.tmx".
                    const int variants = valueFor(block, "AvailableBlocks").asInt();
                    // A drawable block with no variants would add no file names below and so slip
                    // through; it has to be reported here.
                    if (name.empty() || variants < 1)
                        problems.push_back(std::string(mode) + " checkpoint " + std::to_string(k + 1) + ": block '" +
                                           name + "' with " + std::to_string(variants) + " variants");
                    for (int v = 1; v <= variants; ++v)
                        blocks.insert("TmxFiles/" + name + "_" + std::to_string(v) + ".tmx");
                }
            }
        }
        EXPECT_FALSE(blocks.empty());
        for (const std::string& file : blocks)
            if (!resolves(file))
                problems.push_back(file);
        EXPECT_TRUE(problems.empty()) << "blocks missing:" << joined(problems);
    }
}

TEST_F(Manifest, TheFontsCoverTheScriptsOfTheLanguages)
{
    struct Font {
        const char* name;
        char32_t sample; // a letter of the script the font is there for
    };
    // The CJK font appears three times because one file has to serve three scripts, and a glyph of
    // one says nothing about the others.
    const Font fonts[] = {
        {"Common/Mungo.ttf", U'M'},
        {"Common/Fonts/DejaVuSans-Bold.ttf", U'\u0416'},  // Cyrillic Zhe
        {"Common/Fonts/Garuda-Bold.ttf", U'\u0E01'},      // Thai Ko Kai
        {"Common/Fonts/NotoSansCJK-Bold.ttc", U'\u4E2D'}, // Han "middle"
        {"Common/Fonts/NotoSansCJK-Bold.ttc", U'\uAC00'}, // Hangul Ga
        {"Common/Fonts/NotoSansCJK-Bold.ttc", U'\u3042'}, // Hiragana A
    };
    TextRenderer& text = TextRenderer::getInstance();
    const std::vector<std::string> fallbacks = text.getFallbackFonts();
    // With fallback fonts in place a glyph could be answered by another font than the one under
    // test. The old list is kept and put back at the end.
    text.setFallbackFonts({});
    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        useSet(set);
        LogCapture log;
        for (const Font& font : fonts) {
            const std::string path = FileUtils::getInstance().fullPathForFilename(font.name);
            EXPECT_FALSE(path.empty()) << font.name;
            // An empty font path would test whatever the renderer falls back on, so the glyph
            // check is left out once the file itself has been reported.
            if (path.empty())
                continue;
            TextStyle style;
            style.fontPath = path;
            EXPECT_TRUE(text.hasGlyph(font.sample, style)) << font.name << " U+" << std::hex << unsigned(font.sample);
        }
        EXPECT_EQ(assetProblems(log), std::vector<std::string>());
    }
    // The fallbacks the program picks are the tree's own, not the system's.
    const fs::path fontDir = fs::absolute(assetDir() / "Common" / "Fonts");
    const std::vector<std::string> picked = TextRenderer::defaultFallbackFonts(fontDir.string());
    EXPECT_FALSE(picked.empty());
    // A search backwards from position 0 can match only at the very start, so a result of 0 means
    // that the path begins with the tree's font directory.
    for (const std::string& path : picked)
        EXPECT_EQ(path.rfind(fontDir.string(), 0), 0u) << path;
    // The renderer is shared, so later tests would otherwise run without fallbacks. Purging its
    // cache afterwards drops what was built while the list was empty.
    text.setFallbackFonts(fallbacks);
    text.purgeCache();
}

// A run as the game starts it on a device of each resource set, with each
// character: the launch chooses the search paths, the run loads its sheets,
// character, level blocks and sounds, and nothing it asks for is missing.
TEST(ManifestRun, ARunOfEveryCharacterInEverySetLogsNoMissingAsset)
{
    if (assetDir().empty() || !fs::is_directory(assetDir() / "Common"))
        GTEST_SKIP() << "no generated asset tree (build the assets target)";
    struct Device {
        int densityDpi;
        const char* set;
    };
    // Pairs a screen density with the set that the launch is expected to choose for it; the search
    // paths are checked against this further down.
    const Device devices[] = {{320, "xhdpi"}, {240, "hdpi"}, {160, "mdpi"}};
    // One delegate serves all the runs, and it stands outside the loops so that it outlives each
    // harness that points to it.
    AppDelegate app;
    for (const Device& device : devices) {
        // With Endless run for the first character only, each set has 8 Arcade runs and 1 Endless
        // run, 27 in all.
        for (int character = 0; character < int(std::size(kCharacters)); ++character) {
            for (EGameModes mode : {GameModeArcade, GameModeEndless}) {
                // Endless once per set: the character makes no difference to the level.
                if (mode == GameModeEndless && character > 0)
                    continue;
                SCOPED_TRACE(std::string(device.set) + ", " + kCharacters[character].sheet +
                             (mode == GameModeEndless ? ", Endless" : ", Arcade"));
                // Opened outside the harness's block, so that the launch, the run, the shutdown
                // and the purges after it all land in the same log.
                LogCapture log;
                {
                    test::Harness h({.app = &app, .densityDpi = device.densityDpi});
                    ASSERT_TRUE(h.launched());
                    // Has to stop the test if it fails, since front() of an empty list is
                    // undefined.
                    ASSERT_FALSE(FileUtils::getInstance().getSearchPaths().empty());
                    EXPECT_EQ(FileUtils::getInstance().getSearchPaths().front(), device.set);
                    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
                    // The mode, theme, checkpoint and character are all set before loadGame, which
                    // starts the run.
                    manager->setGameMode(mode);
                    manager->setArcadeTheme(ThemePirate);
                    manager->setCheckPointType(static_cast<ECheckPointType>(1));
                    manager->setCharacterType(static_cast<ECharacterType>(character));
                    manager->loadGame();
                    EXPECT_NE(manager->getGameLayer(), nullptr);
                    // Runs on for two seconds, so that assets asked for only once the game is
                    // moving are covered as well as those of the loading.
                    h.stepSeconds(2);
                }
                // Empties the manager and caches between runs. Without this a later run could find
                // an asset that an earlier one had loaded, and its own request would go unseen.
                CMOXGameManager::purgeSharedGameManager();
                SpriteFrameCache::getInstance().removeSpriteFrames();
                TextureCache::getInstance().removeAllTextures();
                EXPECT_EQ(assetProblems(log), std::vector<std::string>());
            }
        }
    }
}

// --- Names in the game's sources -----------------------------------------------

struct SourceName {
    // The literal as the program sees it, without quotes and with simple escapes such as an
    // escaped quote resolved.
    std::string name;
    std::string where; // file:line
};

// String literals of C++ source that end in one of `suffixes`; comments are
// skipped, and so are formats ("%") and pieces appended to a computed name
// (a literal right after '+').
std::vector<SourceName> literalNames(const std::string& text, const std::string& file,
                                     const std::vector<std::string>& suffixes)
{
    // A single pass over the text with one index. Each branch for a comment, character or string
    // moves the index to the last character it used, and the loop's own step goes on from there.
    std::vector<SourceName> out;
    int line = 1;
    // Serves to recognise a piece of a computed name. Newlines and comments leave it alone, so a
    // '+' at the end of a line still counts for a literal on the next.
    char lastToken = 0; // the last character outside strings and comments that is not a space
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            // Steps back so that the loop's increment lands on the newline, which then goes
            // through the branch above and is counted.
            --i;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            // Newlines inside the comment are counted on the way, since they do not reach the
            // branch at the top. The step after the loop moves from the '*' to the closing '/'.
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                line += text[i] == '\n';
            ++i;
            continue;
        }
        // A quote right after a digit separates digits (10'000).
        if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])))) {
            for (++i; i < text.size() && text[i] != '\''; ++i)
                i += text[i] == '\\';
            lastToken = '\'';
            continue;
        }
        if (c == '"') {
            std::string literal;
            // The line on which the literal starts; a raw string may span several, and `line` has
            // moved on by the time the name is stored.
            const int at = line;
            if (i > 0 && text[i - 1] == 'R') {
                // A raw string: R"delimiter( ... )delimiter", taken as it stands.
                const std::size_t open = text.find('(', i);
                // The delimiter is what stands between the quote and the bracket: R"x( has to end
                // with )x", so quotes and brackets inside the text do not end it.
                const std::string close = ")" + text.substr(i + 1, open - i - 1) + "\"";
                const std::size_t end = open == std::string::npos ? open : text.find(close, open);
                // A raw string without an end leaves no point from which to go on, so the scan
                // stops and returns the names found so far.
                if (end == std::string::npos)
                    break;
                literal = text.substr(open + 1, end - open - 1);
                line += int(std::count(literal.begin(), literal.end(), '\n'));
                // Puts the index on the closing quote, so the loop continues right behind it.
                i = end + close.size() - 1;
            } else {
                for (++i; i < text.size() && text[i] != '"' && text[i] != '\n'; ++i) {
                    // Drops the backslash and takes the next character as it stands. That keeps an
                    // escaped quote from ending the string, and a \n inside a literal becomes a
                    // plain "n".
                    if (text[i] == '\\' && i + 1 < text.size())
                        ++i;
                    literal += text[i];
                }
            }
            // Read before lastToken is overwritten on the next line. In "x/" + stem +
            // "_standing.png" the last literal follows a '+', so it is a piece and is left out.
            const bool piece = lastToken == '+';
            lastToken = '"';
            if (piece || literal.find('%') != std::string::npos)
                continue;
            // The literal has to be longer than the suffix: ".png" alone is an ending that the
            // code works with and names no file.
            for (const std::string& suffix : suffixes)
                if (literal.size() > suffix.size() &&
                    literal.compare(literal.size() - suffix.size(), suffix.size(), suffix) == 0)
                    out.push_back({literal, file + ":" + std::to_string(at)});
            continue;
        }
        // A carriage return counts as a space, so sources with either kind of line ending give the
        // same result.
        if (c != ' ' && c != '\t' && c != '\r')
            lastToken = c;
    }
    return out;
}

TEST(ManifestScanner, FindsWholeNamesAndSkipsPiecesFormatsAndComments)
{
    // Each line of this source holds one case: comments, a joined name, a format, a quote as a
    // character, an escaped quote, a bare suffix, a digit separator and a raw string. A name that
    // follows the awkward part shows that the scanner finds its way back.
    const std::string source = "// \"commented.png\"\n"
                               "auto a = \"objects/a.png\"; /* \"also/commented.plist\" */\n"
                               "auto b = std::string(\"x/\") + stem + \"_standing.png\";\n"
                               "auto c = \"fire_0%d.png\";\n"
                               "auto d = '\"'; auto e = \"Audio/Audio.plist\";\n"
                               "auto f = \"escaped \\\" quote.png\";\n"
                               "auto g = \".png\";\n"
                               "int n = 10'000; auto h = \"after/separator.png\";\n"
                               "auto r = R\"x(raw \"inner.png\" text.plist)x\"; auto i = \"next.png\";\n";
    const std::vector<SourceName> found = literalNames(source, "f.cpp", {".png", ".plist"});
    std::vector<std::string> names;
    // The line number is part of what is compared, so a slip in the counting fails even if every
    // name is found.
    for (const SourceName& n : found)
        names.push_back(n.name + "@" + n.where);
    EXPECT_EQ(names, (std::vector<std::string>{"objects/a.png@f.cpp:2", "Audio/Audio.plist@f.cpp:5",
                                               "escaped \" quote.png@f.cpp:6", "after/separator.png@f.cpp:8",
                                               "raw \"inner.png\" text.plist@f.cpp:9", "next.png@f.cpp:9"}));
}

TEST_F(Manifest, EveryPictureAndListNamedInTheGameCodeIsThere)
{
    const fs::path gameDir = sourceDir() / "game";
    // The empty path needs its own test: gameDir would then be plain "game" and could match a
    // directory where the test happens to run.
    if (sourceDir().empty() || !fs::is_directory(gameDir))
        GTEST_SKIP() << "the game's sources are not at MUNGO_SOURCE_DIR";
    std::vector<SourceName> names;
    for (const auto& entry : fs::recursive_directory_iterator(gameDir)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Relative to the source root, so a failure message names the file in the same way on each
        // machine.
        const std::string rel = fs::relative(entry.path(), sourceDir()).string();
        for (SourceName& n : literalNames(text.str(), rel, {".png", ".plist"}))
            names.push_back(std::move(n));
    }
    // If the scanner or the directory walk found nothing, the loop below would pass without
    // checking a single name.
    ASSERT_FALSE(names.empty()) << "no picture or list names found under " << gameDir;
    // Names the code passes along but never opens: the run's backdrop takes
    // its pictures from the stage, not from the name it is created with.
    const std::set<std::string> unopened = {"Pirate_ingame_bg.png"};
    // The backdrops' sheets, one per stage and the Endless sky.
    const char* const backdropSheets[] = {
        "backgrounds/pirate/pirateBackground.plist",         "backgrounds/stone_age/stone_age.plist",
        "backgrounds/egyptian/EgyptianDesert.plist",         "backgrounds/food_factory/food_factory.plist",
        "backgrounds/futuristic_city/futuristic_city.plist", "backgrounds/normal/endless_background.plist",
    };

    for (const char* set : kSets) {
        SCOPED_TRACE(set);
        useSet(set);
        // Every sheet the game ever loads, so a frame name is found in any of them.
        loadRunSheets();
        for (const Character& c : kCharacters)
            SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetOf(c));
        for (const char* sheet : backdropSheets)
            EXPECT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet)) << sheet;
        std::vector<std::string> missing;
        for (const SourceName& n : names) {
            // Compared as a whole name, so another picture that merely ends the same way is still
            // checked.
            if (unopened.count(n.name))
                continue;
            // Files the game itself writes into the writable directory.
            if (n.name == "MissionsDocData.plist")
                continue;
            const bool picture = n.name.size() > 4 && n.name.compare(n.name.size() - 4, 4, ".png") == 0;
            // A picture may be a frame of a sheet or a file, and the literal alone does not tell
            // which, so either will do. A property list is only looked up here; whether such files
            // parse is checked in other tests.
            const bool found = picture ? isFrame(n.name) || isPictureFile(n.name) : resolves(n.name);
            if (!found)
                missing.push_back(n.name + " (" + n.where + ")");
        }
        // Reported together with the place in the sources, so that a misspelt name can be told
        // from a picture the tree lacks.
        EXPECT_TRUE(missing.empty()) << "named in the code, missing from the tree:" << joined(missing);
    }
}

} // namespace
