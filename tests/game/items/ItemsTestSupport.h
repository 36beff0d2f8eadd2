// Items and hazards inside a real run booted headless: the generated asset
// tree behind a scratch root (for data files written by a test), the run's
// world and character, and stand-ins for the spawner's block layer and for
// the run controller that record what they are told.
#pragma once

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "game/app/AppDelegate.h"
#include "game/character/CMOXCharacter.h"
#include "game/items/CMOXItemSpawningHandler.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXGameLayer.h"
#include "game/run/CMOXPhysicsElement.h"
#include "tests/support/Harness.h"
#include "tests/support/NullPhysicsElementDelegate.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace itemstest {

// The block layer's side of the spawner, with distances set by the test.
class FakeBlocks : public CMOXItemSpawningHandlerDelegate {
public:
    float covered = 0; // run metres, for the coin kinds
    float inGame = 0;  // metres from the start of the mode
    int coinsPerBlock = 0;
    int booster = 0; // the booster acting on the character
    std::vector<CMOXPhysicsElement*> items, obstacles;

    float getDistanceCovered() const override { return covered; }
    int GetNumbrOfCoinsTobeSpawn(CMOXBlock*) override { return coinsPerBlock; }
    int GetItemAquiredByCharacter() override { return booster; }
    void AddItem(CMOXPhysicsElement* item) override { items.push_back(item); }
    void AddObstacle(CMOXPhysicsElement* obstacle) override { obstacles.push_back(obstacle); }
    float GetDistanceCoveredInGame() const override { return inGame; }
};

// Records the reports an element makes to the run.
class RecordingRun : public NullPhysicsElementDelegate {
public:
    int enemy = 0, trap = 0, cookies = 0, lasagnas = 0, gcoins = 0, dollars = 0, items = 0, superman = 0;
    std::vector<float> freezes;
    std::vector<eng::Node*> destroyed;
    bool frozen = false;

    void CharacterDidCollideWithEnemy() override { ++enemy; }
    void CharacterDidCollideWithTrap() override { ++trap; }
    void CharacterDidCollectedBobbinCoin() override { ++cookies; }
    void CharacterDidCollectedLasagna() override { ++lasagnas; }
    void CharacterDidCollectedGCoin() override { ++gcoins; }
    void CharacterDidCollectedUSDollar() override { ++dollars; }
    void CharacterDidCollectedItem() override { ++items; }
    void CharacterDidCollectSuperman() override { ++superman; }
    void FreezeScreenForDuration(float seconds) override { freezes.push_back(seconds); }
    bool GetCanFreeze() override { return frozen; }
    void DestroyPhysicsElement(eng::Node* e) override { destroyed.push_back(e); }
};

// Points an element's reports at a recorder while it lives, and back at the
// run before it goes (the run keeps the list of live elements).
class Redirect {
public:
    Redirect(CMOXPhysicsElement* element, CMOXPhysicsElementDelegate* to)
        : element(element), before(element->getDelegate())
    {
        element->setDelegate(to);
    }
    ~Redirect() { element->setDelegate(before); }

private:
    CMOXPhysicsElement* element;
    CMOXPhysicsElementDelegate* before;
};

class ItemsRun {
public:
    explicit ItemsRun(EGameModes mode = GameModeArcade, ECharacterType who = CharacterMungo,
                      const std::vector<std::pair<std::string, std::string>>& files = {})
        : scratch(makeScratch())
    {
        for (const auto& [name, text] : files)
            write(name, text);
        std::vector<std::string> roots = {scratch};
        if (const char* env = std::getenv("MUNGO_ASSETS"); env && *env)
            roots.emplace_back(env);
        harness = std::make_unique<eng::test::Harness>(eng::test::HarnessOptions{.app = &app, .assetRoots = roots});
        CMOXGameManager* m = CMOXGameManager::sharedGameManager();
        m->setGameMode(mode);
        m->setArcadeTheme(ThemePirate);
        m->setCheckPointType(static_cast<ECheckPointType>(1));
        m->setCharacterType(who);
        m->loadGame();
        run = m->getGameLayer();
    }
    ~ItemsRun()
    {
        harness.reset();
        CMOXGameManager::purgeSharedGameManager();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }

    bool ready() const { return run && run->getCharacter() && run->getBlockLayer(); }
    CMOXCharacter* character() const { return run->getCharacter(); }

    std::string scratch;
    AppDelegate app;
    std::unique_ptr<eng::test::Harness> harness;
    CMOXGameLayer* run = nullptr;

private:
    void write(const std::string& name, const std::string& text)
    {
        const auto path = std::filesystem::path(scratch) / "Common" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    static std::string makeScratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mungo-items-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return {};
        return pattern;
    }
};

// A property list around `body`.
inline std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

} // namespace itemstest
