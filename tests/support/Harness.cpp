/*
 * Puts the engine's global singletons into a known state for one test and clears them afterwards.
 * The constructor resets them, gives files and profile a fresh directory, and pins clock, seed and
 * device before the app may launch, so start-up code already sees the fixed values. Time then
 * moves only when a test steps frames, and input goes through the director. Because that state is
 * global, harnesses must not overlap: building a second one resets the director under the first.
 */
#include "tests/support/Harness.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/DeviceInfo.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/SdlRenderer.h"
#include "game/progression/CMOXProfileKeys.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace eng::test {

namespace {

// mkdtemp replaces the six X's in place, so it needs a writable string. The result ends with a
// slash because file names are appended to it directly. On failure it is empty, which the
// destructor takes as nothing to remove.
std::string makeTempDir()
{
    std::string pattern = (fs::temp_directory_path() / "mungo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        log("Harness: cannot create a temporary directory");
        return {};
    }
    return pattern + "/";
}

} // namespace

Harness::Harness(HarnessOptions options) : m_options(std::move(options))
{
    // Whatever an earlier test left behind goes first.
    Director::getInstance()->reset();
    Application::getInstance().reset();

    m_dir = makeTempDir();
    auto& files = FileUtils::getInstance();
    files.setWritablePath(m_dir);
    std::vector<std::string> roots = m_options.assetRoots;
    // Roots given in the options win. The environment variable counts only if it is set, not empty
    // and names an existing directory; otherwise the list stays empty.
    if (roots.empty())
        if (const char* env = std::getenv("MUNGO_ASSETS"); env && *env && fs::is_directory(env))
            roots.emplace_back(env);
    files.setAssetRoots(roots);
    files.setSearchPaths({});
    UserDefault::getInstance().open(m_dir + "UserDefault.xml");
    // A stored false stands for a hint already seen. With runHints the keys are not written at
    // all, as for a new player.
    if (!m_options.runHints)
        for (const char* seen : ProfileKeys::FirstRunHints)
            UserDefault::getInstance().setBoolForKey(seen, false);

    Clock::setFixed(m_options.clock);
    Random48::shared().srand48(m_options.seed);
    Application::getInstance().setCurrentLanguage(m_options.language);
    DeviceInfo& device = DeviceInfo::current();
    device.densityDpi = m_options.densityDpi;
    device.diagonalInches = m_options.diagonalInches;
    device.screenPixels = m_options.framePixels;
    Director::getInstance()->setFrameSize(m_options.framePixels.width, m_options.framePixels.height);
    // m_renderer keeps ownership and the director gets a plain pointer, so the destructor must
    // reset the director before it frees the renderer.
    if (m_options.render) {
        m_renderer = SdlRenderer::createOffscreen(static_cast<int>(m_options.framePixels.width),
                                                  static_cast<int>(m_options.framePixels.height));
        Director::getInstance()->setRenderer(m_renderer.get());
    }

    if (m_options.app) {
        Application::getInstance().setDelegate(m_options.app);
        if (m_options.launch)
            launch();
    }
}

Harness::~Harness()
{
    // Pending profile changes land in the temporary directory before it goes,
    // so that the next store opened does not write into a removed directory.
    UserDefault::getInstance().flush();
    Director::getInstance()->reset();
    Application::getInstance().reset();
    // Objects released by the two resets may still wait in the pool. Draining it here lets them go
    // while the renderer still exists.
    AutoreleasePool::current().drain();
    m_renderer.reset();
    Clock::clearFixed();
    DeviceInfo::current() = DeviceInfo();
    auto& files = FileUtils::getInstance();
    files.setSearchPaths({});
    files.setWritablePath({});
    if (!m_dir.empty()) {
        // The error_code form does not throw, so a directory that cannot be removed does not end
        // the program from inside a destructor.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
}

bool Harness::launch()
{
    // A second call after a successful launch does nothing. A failed launch leaves the flag false,
    // so the next call tries again.
    if (m_launched)
        return true;
    m_launched = Application::getInstance().didFinishLaunching();
    return m_launched;
}

void Harness::enterBackground()
{
    Application::getInstance().didEnterBackground();
}

void Harness::enterForeground()
{
    Application::getInstance().willEnterForeground();
}

void Harness::step(int frames)
{
    for (int i = 0; i < frames; ++i)
        Director::getInstance()->mainLoop(m_options.dt);
}

void Harness::stepSeconds(float seconds)
{
    // The small subtraction absorbs float rounding: half a second at 1/60 may come out slightly
    // above 30 and would otherwise round up to 31 frames. A real remainder still counts: 0.51 s is
    // 30.6, so 31 frames. Zero seconds gives none.
    step(static_cast<int>(std::ceil(seconds / m_options.dt - 1e-4f)));
}

void Harness::stepFrame(float dt)
{
    Director::getInstance()->mainLoop(dt);
}

Scene* Harness::show(Scene* scene)
{
    Director* d = Director::getInstance();
    // A scene that is still pending counts too, since runWithScene is meant for a director that
    // has no scene yet.
    if (d->getRunningScene() || d->hasPendingScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
    // The change takes effect in a frame, so without this step the return value could still be the
    // old scene or null.
    step();
    return d->getRunningScene();
}

unsigned long Harness::frames() const
{
    return Director::getInstance()->getTotalFrames();
}

void Harness::touchDown(Vec2 point, int id)
{
    // Design points are turned into frame pixels first, so both kinds of touch take the same path
    // through the director.
    touchDownPixel(director().convertToUI(point), id);
}

void Harness::touchMove(Vec2 point, int id)
{
    touchMovePixel(director().convertToUI(point), id);
}

void Harness::touchUp(Vec2 point, int id)
{
    touchUpPixel(director().convertToUI(point), id);
}

void Harness::touchDownPixel(Vec2 pixel, int id)
{
    director().touchBegan(id, pixel);
}

void Harness::touchMovePixel(Vec2 pixel, int id)
{
    director().touchMoved(id, pixel);
}

void Harness::touchUpPixel(Vec2 pixel, int id)
{
    director().touchEnded(id, pixel);
}

void Harness::tap(Vec2 point, int id)
{
    touchDown(point, id);
    // Touches are delivered at the next frame; this step makes the press arrive in a frame of its
    // own before the release.
    step();
    touchUp(point, id);
    step();
}

bool Harness::tapNode(const Node* node, int id)
{
    // False means a null node and nothing else; true does not say that the node reacted to the
    // tap.
    if (!node)
        return false;
    tap(worldCenter(node), id);
    return true;
}

void Harness::back()
{
    director().keyBack();
    step();
}

void Harness::tilt(double x, double y, double z)
{
    Acceleration a;
    a.x = x;
    a.y = y;
    a.z = z;
    // Taken from the frame count, not from real time, so runs repeat exactly: frame 120 at 1/60 is
    // stamped about 2 seconds.
    a.timestamp = static_cast<double>(frames()) * m_options.dt;
    director().accelerate(a);
}

Scene* Harness::scene() const
{
    return director().getRunningScene();
}

Node* Harness::findByTag(int tag, Node* root) const
{
    Node* found = nullptr;
    // Returning true ends the walk, so with duplicate tags the first node in depth-first order
    // wins, a parent before its children. With no root and no running scene the result is null.
    walk(root ? root : scene(), [&](Node* n) {
        if (n->getTag() == tag)
            found = n;
        return found != nullptr;
    });
    return found;
}

Node* Harness::findByName(const std::string& name, Node* root) const
{
    Node* found = nullptr;
    walk(root ? root : scene(), [&](Node* n) {
        if (n->getName() == name)
            found = n;
        return found != nullptr;
    });
    return found;
}

Vec2 Harness::worldCenter(const Node* node)
{
    // The centre is taken in the node's own coordinates and then converted: a 100 by 40 node gives
    // the local point (50, 20).
    const Size& s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

PixelImage Harness::frameImage() const
{
    return m_renderer ? m_renderer->readFrame() : PixelImage();
}

bool Harness::screenshot(const std::string& path) const
{
    return m_renderer && m_renderer->saveScreenshot(path);
}

UserDefault& Harness::profile() const
{
    // The same store the app uses. With launch set to false, a test can write here first and so
    // choose the profile the app starts with.
    return UserDefault::getInstance();
}

bool Harness::profileBool(const std::string& key, bool def) const
{
    return profile().getBoolForKey(key, def);
}

int Harness::profileInt(const std::string& key, int def) const
{
    return profile().getIntegerForKey(key, def);
}

float Harness::profileFloat(const std::string& key, float def) const
{
    return profile().getFloatForKey(key, def);
}

std::string Harness::profileString(const std::string& key, const std::string& def) const
{
    return profile().getStringForKey(key, def);
}

} // namespace eng::test
