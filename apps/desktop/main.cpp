// mungo: the game on a desktop, in a window or headless.
#include "apps/desktop/DesktopApp.h"
#include "apps/desktop/Options.h"
#include "apps/desktop/Showcase.h"

#include <cstdio>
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
    if (parsed.options.help) {
        std::fputs(desktop::usageText().c_str(), stdout);
        return 0;
    }
    desktop::ShowcaseDelegate showcase;
    desktop::GameHooks hooks;
    hooks.describe = [&showcase] { return showcase.describe(); };
    desktop::DesktopApp app(parsed.options, &showcase, hooks);
    return app.run();
}
