// The headless test harness: boots an app in a clean, fixed world (a
// temporary writable directory with its own profile store, a fixed clock,
// seed, language, density and frame size), steps frames with a fixed dt,
// injects touches, the back key and tilt, finds nodes in the running scene,
// and tears everything down again.
//
//   eng::test::Harness h({.app = &myDelegate});
//   h.step(10);
//   h.tap({384, 512});
//   auto* menu = h.findFirst<eng::Menu>();
#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class SdlRenderer;
struct PixelImage;
class UserDefault;

namespace test {

struct HarnessOptions {
    // The app to launch; none boots the engine only (engine tests).
    ApplicationDelegate* app = nullptr;
    // Launch the app in the constructor.
    bool launch = true;
    // 2026-03-02 10:00:00 UTC.
    std::time_t clock = 1772445600;
    long seed = 1;
    // The engine language code (0: English).
    int language = 0;
    int densityDpi = 320;
    int diagonalInches = 5;
    Size framePixels{768, 1024};
    float dt = 1.0f / 60;
    // Asset roots; empty: the generated tree named by $MUNGO_ASSETS, if any.
    std::vector<std::string> assetRoots = {};
    // Draw every frame into an off-screen surface of the frame size
    // (screenshots, pixel checks). Off: nothing is drawn.
    bool render = false;
    // A new player's first run stops at its first landing for the hints of
    // the controls and the game. Off: the profile starts with those seen, so
    // a run goes on by itself (most tests); on: the profile is left new.
    bool runHints = false;
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // The app's launch (done by the constructor unless options.launch is false).
    bool launch();
    bool launched() const { return m_launched; }
    void enterBackground();
    void enterForeground();

    // --- Time ---------------------------------------------------------------
    // Frames of the fixed dt.
    void step(int frames = 1);
    // Whole frames of the fixed dt covering `seconds`.
    void stepSeconds(float seconds);
    // One frame of any length.
    void stepFrame(float dt);
    // Steps frames until `done()` holds, at most `maxSeconds` of frame time;
    // returns whether it held.
    template <class Pred> bool stepUntil(Pred&& done, float maxSeconds = 10)
    {
        for (float t = 0; !done(); t += m_options.dt) {
            if (t >= maxSeconds)
                return false;
            step();
        }
        return true;
    }
    // Makes `scene` the running scene (run or replace) and steps one frame.
    Scene* show(Scene* scene);
    float dt() const { return m_options.dt; }
    unsigned long frames() const;

    // --- Input (delivered at the next frame) --------------------------------
    // Points (y up) of the design space.
    void touchDown(Vec2 point, int id = 0);
    void touchMove(Vec2 point, int id = 0);
    void touchUp(Vec2 point, int id = 0);
    // Down, one frame, up, one frame.
    void tap(Vec2 point, int id = 0);
    // A tap on the centre of a node's bounding box in world space.
    bool tapNode(const Node* node, int id = 0);
    // Frame pixels (y down), as the platform reports them.
    void touchDownPixel(Vec2 pixel, int id = 0);
    void touchMovePixel(Vec2 pixel, int id = 0);
    void touchUpPixel(Vec2 pixel, int id = 0);
    // The back key, then one frame.
    void back();
    // A tilt sample (in g), delivered at the next frame.
    void tilt(double x, double y = 0, double z = -1);

    // --- The node tree ------------------------------------------------------
    Scene* scene() const;
    // Searches `root` (default: the running scene) depth first, root included.
    Node* findByTag(int tag, Node* root = nullptr) const;
    Node* findByName(const std::string& name, Node* root = nullptr) const;
    template <class T> std::vector<T*> findAll(Node* root = nullptr) const
    {
        std::vector<T*> out;
        walk(root ? root : scene(), [&out](Node* n) {
            if (auto* t = dynamic_cast<T*>(n))
                out.push_back(t);
            return false;
        });
        return out;
    }
    template <class T> T* findFirst(Node* root = nullptr) const
    {
        T* found = nullptr;
        walk(root ? root : scene(), [&found](Node* n) {
            found = dynamic_cast<T*>(n);
            return found != nullptr;
        });
        return found;
    }
    // The world-space centre of a node's content.
    static Vec2 worldCenter(const Node* node);

    // --- The profile store and files ----------------------------------------
    UserDefault& profile() const;
    bool profileBool(const std::string& key, bool def = false) const;
    int profileInt(const std::string& key, int def = 0) const;
    float profileFloat(const std::string& key, float def = 0) const;
    std::string profileString(const std::string& key, const std::string& def = {}) const;
    // The temporary writable directory, ending with '/'.
    const std::string& writableDir() const { return m_dir; }

    // --- Pictures (with options.render) ----------------------------------------
    // The last frame drawn; empty without rendering.
    PixelImage frameImage() const;
    // Writes the last frame drawn as a PNG file; false without rendering.
    bool screenshot(const std::string& path) const;
    SdlRenderer* renderer() const { return m_renderer.get(); }

    Director& director() const { return *Director::getInstance(); }
    const HarnessOptions& options() const { return m_options; }

private:
    // Visits nodes depth first until `fn` returns true; true when it did.
    template <class F> static bool walk(Node* node, F&& fn)
    {
        if (!node)
            return false;
        if (fn(node))
            return true;
        for (Node* child : node->getChildren())
            if (walk(child, fn))
                return true;
        return false;
    }

    HarnessOptions m_options;
    std::unique_ptr<SdlRenderer> m_renderer;
    std::string m_dir;
    bool m_launched = false;
};

} // namespace test
} // namespace eng
