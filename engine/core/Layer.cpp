/*
 * Ties a node's input registrations to its running state. The setters record what is wanted and
 * change the dispatchers only while the layer runs; onEnter registers what is enabled, and onExit
 * and the destructor take it back. Touch priority and swallowing are handed over at registration,
 * so changing either on a running layer means registering again. The colour layer stores its
 * colour, alpha and size in the node's own fields, and draw turns them into one quad.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/Renderer.h"

namespace eng {

Layer::Layer() = default;

Layer* Layer::create()
{
    return createAutoreleased<Layer>();
}

bool Layer::init()
{
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer()
{
    // Normally done by onExit; a layer freed while registered must not leave
    // a dangling delegate behind.
    Director* d = Director::getInstance();
    // Goes straight to the dispatcher, because a subclass's override of
    // unregisterWithTouchDispatcher can no longer be reached from this destructor.
    if (m_touchRegistered)
        d->getTouchDispatcher()->removeDelegate(this);
    // Keys and tilt have no registered flag, so removal is requested whether or not the layer was
    // added.
    d->getKeypadDispatcher()->removeDelegate(this);
    d->getAccelerometer()->removeDelegate(this);
}

void Layer::registerWithTouchDispatcher()
{
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
    // onExit and the destructor read this flag to decide whether there is a touch registration to
    // undo.
    m_touchRegistered = true;
}

void Layer::unregisterWithTouchDispatcher()
{
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    m_touchRegistered = false;
}

void Layer::setTouchEnabled(bool enabled)
{
    if (enabled == m_touchEnabled)
        return;
    m_touchEnabled = enabled;
    // Off the running scene only the wish is stored; onEnter acts on it later.
    if (!isRunning())
        return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

void Layer::setTouchPriority(int priority)
{
    if (priority == m_touchPriority)
        return;
    m_touchPriority = priority;
    // The dispatcher was given the old priority, so the layer leaves and registers anew. A layer
    // that is not running passes the new value in onEnter.
    if (m_touchEnabled && isRunning()) {
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setSwallowsTouches(bool swallows)
{
    if (swallows == m_swallowsTouches)
        return;
    m_swallowsTouches = swallows;
    if (m_touchEnabled && isRunning()) {
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (enabled == m_keypadEnabled)
        return;
    m_keypadEnabled = enabled;
    if (!isRunning())
        return;
    KeypadDispatcher* k = Director::getInstance()->getKeypadDispatcher();
    if (enabled)
        k->addDelegate(this);
    else
        k->removeDelegate(this);
}

void Layer::setAccelerometerEnabled(bool enabled)
{
    if (enabled == m_accelerometerEnabled)
        return;
    m_accelerometerEnabled = enabled;
    if (!isRunning())
        return;
    Accelerometer* a = Director::getInstance()->getAccelerometer();
    if (enabled)
        a->addDelegate(this);
    else
        a->removeDelegate(this);
}

void Layer::setAccelerometerInterval(float seconds)
{
    Director::getInstance()->getAccelerometer()->setAccelerometerInterval(seconds);
}

void Layer::onEnter()
{
    // Registered before the children, so that a child layer of the same
    // priority is asked first.
    Director* d = Director::getInstance();
    if (m_touchEnabled)
        registerWithTouchDispatcher();
    Node::onEnter();
    // Keys and tilt come after Node::onEnter, so an enabled child layer registers for them ahead
    // of its parent.
    if (m_accelerometerEnabled)
        d->getAccelerometer()->addDelegate(this);
    if (m_keypadEnabled)
        d->getKeypadDispatcher()->addDelegate(this);
}

void Layer::onExit()
{
    Director* d = Director::getInstance();
    // The enabled flags stay as they are, so the next onEnter registers the same inputs again.
    if (m_touchRegistered)
        unregisterWithTouchDispatcher();
    d->getAccelerometer()->removeDelegate(this);
    d->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

// --- LayerColor ---------------------------------------------------------------

LayerColor::LayerColor() = default;
LayerColor::~LayerColor() = default;

LayerColor* LayerColor::create()
{
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color)
{
    auto* layer = new LayerColor();
    // Not autoreleased yet at this point, so a failed layer is deleted directly.
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init()
{
    // Alpha 0 makes draw return early, so the layer shows nothing until it is given an opacity.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color)
{
    const Size& win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    // The base sets the window size first; setContentSize below replaces it with the requested
    // one.
    if (!Layer::init())
        return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float w)
{
    setContentSize(Size(w, getContentSize().height));
}

void LayerColor::changeHeight(float h)
{
    setContentSize(Size(getContentSize().width, h));
}

void LayerColor::changeWidthAndHeight(float w, float h)
{
    setContentSize(Size(w, h));
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    // The displayed values include what the parent cascades, so a fading parent fades the
    // rectangle too.
    std::uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0)
        return;
    const Size& s = getContentSize();
    Color4B c(getDisplayedColor(), alpha);
    Vertex quad[4];
    // The corners of a 100 by 50 layer go in the order (0,0), (100,0), (0,50), (100,50), each
    // moved to world space here.
    quad[0].pos = nodeToWorld.apply(Vec2(0, 0));
    quad[1].pos = nodeToWorld.apply(Vec2(s.width, 0));
    quad[2].pos = nodeToWorld.apply(Vec2(0, s.height));
    quad[3].pos = nodeToWorld.apply(Vec2(s.width, s.height));
    for (Vertex& v : quad)
        v.color = c;
    // Only a full alpha of 255 can skip blending; 254 is already blended.
    renderer.drawQuad(nullptr, quad, alpha == 255 ? BlendMode::Opaque : BlendMode::Alpha);
}

} // namespace eng
