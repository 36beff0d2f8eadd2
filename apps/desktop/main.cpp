// mungo: the game on a desktop, in a window or headless.
#include "apps/desktop/DesktopApp.h"
#include "apps/desktop/GameBridge.h"
#include "apps/desktop/Options.h"
#include "apps/desktop/Showcase.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/level/CMOXBlockLint.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "mungo: %s\nTry 'mungo --help'.\n", parsed.error.c_str());
        return 2;
    }
    desktop::Options options = parsed.options;
    if (options.help) {
        std::fputs(desktop::usageText().c_str(), stdout);
        return 0;
    }
    if (options.lint) {
        // A level check touches no profile: the store lives in memory only.
        eng::UserDefault::getInstance().openInMemory();
        // The blocks are read as the game reads them: below the asset tree,
        // with the largest picture set.
        std::string assets = options.assetsDir.empty() ? std::string(MUNGO_DEFAULT_ASSETS) : options.assetsDir;
        auto& files = eng::FileUtils::getInstance();
        std::vector<std::string> roots{std::filesystem::absolute(assets).string()};
        for (const auto& p : options.lintPaths) {
            std::filesystem::path dir = std::filesystem::absolute(p);
            roots.push_back((std::filesystem::is_directory(dir) ? dir : dir.parent_path()).string());
        }
        files.setAssetRoots(roots);
        files.setSearchPaths({"xhdpi", "Common"});
        eng::Director::getInstance()->setContentScaleFactor(1.25f);
        auto reports = CMOXBlockLint::lintPaths(options.lintPaths);
        if (reports.empty()) {
            // Empty directories checked nothing, which is not a pass.
            std::fprintf(stderr, "mungo: --lint-levels found no level block (.tmx) in the paths given\n");
            eng::Director::getInstance()->reset();
            return 2;
        }
        std::fputs((options.json ? CMOXBlockLint::toJson(reports) : CMOXBlockLint::toText(reports)).c_str(), stdout);
        bool bad = CMOXBlockLint::anyProblem(reports);
        eng::Director::getInstance()->reset();
        return bad ? 1 : 0;
    }
    if (options.demo) {
        // A newcomer on a machine without a display sees the bot play a run.
        options.autoplay = true;
        if (!options.start)
            options.start = desktop::StartRequest{};
        if (options.seconds <= 0)
            options.seconds = 20;
    }

    // The engine showcase on its own, without the game.
    if (options.showcase) {
        desktop::ShowcaseDelegate showcase;
        desktop::GameHooks hooks;
        hooks.describe = [&showcase] { return showcase.describe(); };
        desktop::DesktopApp app(options, &showcase, hooks);
        return app.run();
    }
    AppDelegate game;
    desktop::GameBridge bridge;
    desktop::DesktopApp app(options, &game, bridge.hooks());
    return app.run();
}
