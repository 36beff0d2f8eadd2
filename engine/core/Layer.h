// Layers: nodes that take input (targeted touches, the device keys, tilt),
// and the colour layer that fills a rectangle.
#pragma once

#include "engine/core/Accelerometer.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace eng {

// Input registration follows the running state: a layer enabled for touches,
// keys or tilt is registered while it is on the running scene.
class Layer : public Node, public TouchDelegate, public KeypadDelegate, public AccelerometerDelegate {
public:
    static Layer* create();
    // Sized to the director's window size.
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Lower values are asked first (menus use -128). Default 0.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    // Whether a touch this layer claims is hidden from delegates after it. Default true.
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    // Registers with the touch dispatcher; subclasses may register otherwise.
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    // Default: claims nothing.
    bool ccTouchBegan(Touch* touch, Event* event) override { return false; }
    void ccTouchMoved(Touch* touch, Event* event) override {}
    void ccTouchEnded(Touch* touch, Event* event) override {}
    void ccTouchCancelled(Touch* touch, Event* event) override {}

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return m_accelerometerEnabled; }
    void setAccelerometerInterval(float seconds);
    void didAccelerate(Acceleration* acceleration) override {}

    void onEnter() override;
    void onExit() override;

    Ref* getTouchDelegateObject() override { return this; }
    Ref* getKeypadDelegateObject() override { return this; }
    Ref* getAccelerometerDelegateObject() override { return this; }

protected:
    Layer();
    ~Layer() override;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

private:
    bool m_touchEnabled = false;
    bool m_touchRegistered = false;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
    bool m_keypadEnabled = false;
    bool m_accelerometerEnabled = false;
};

// A rectangle of one colour over its content size; its opacity is the colour's alpha.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    // Covers the director's window size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor();
    ~LayerColor() override;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
};

} // namespace eng
