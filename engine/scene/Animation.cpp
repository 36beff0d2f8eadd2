/*
 * Builds lists of timed sprite frames and keeps finished animations by name. Frames are added to
 * m_frames together with their delay in m_totalDelayUnits, so the duration is known without
 * walking the list. Images given by file or texture are turned into sprite frames and end in
 * addSpriteFrame(), which gives each one unit. AnimationCache holds a reference to each animation
 * until its name is removed or given to another.
 */
#include "engine/scene/Animation.h"

#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"

namespace eng {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits)
{
    return createAutoreleased<AnimationFrame>(frame, delayUnits);
}

bool AnimationFrame::init(SpriteFrame* frame, float delayUnits)
{
    if (!frame)
        return false;
    m_frame = frame;
    m_delayUnits = delayUnits;
    return true;
}

Animation* Animation::create()
{
    return createAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops)
{
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

Animation* Animation::create(const RefVector<AnimationFrame>& frames, float delayPerUnit, unsigned loops)
{
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init()
{
    return true;
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops)
{
    m_delayPerUnit = delayPerUnit;
    m_loops = loops;
    // Null entries are skipped by addSpriteFrame(), so the list can be shorter than the one given.
    // Four frames at 0.1 seconds per unit play for 0.4 seconds.
    for (SpriteFrame* f : frames)
        addSpriteFrame(f);
    return true;
}

bool Animation::init(const RefVector<AnimationFrame>& frames, float delayPerUnit, unsigned loops)
{
    m_delayPerUnit = delayPerUnit;
    m_loops = loops;
    // The AnimationFrame objects are shared with the given list, not copied. Their delays are
    // summed as they stand now: 1, 2 and 1 make 4 units.
    for (AnimationFrame* f : frames) {
        m_frames.pushBack(f);
        m_totalDelayUnits += f->getDelayUnits();
    }
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return;
    m_frames.pushBack(AnimationFrame::create(frame, 1));
    m_totalDelayUnits += 1;
}

void Animation::addSpriteFrameWithFile(const std::string& file)
{
    Texture2D* tex = TextureCache::getInstance().addImage(file);
    if (!tex)
        return;
    // Pixels become points here because the next call takes points and multiplies them back: at a
    // factor of 2, a 64 x 32 pixel image is passed as 32 x 16.
    float f = SpriteFrame::contentScaleFactor();
    addSpriteFrameWithTexture(tex, Rect(0, 0, tex->getPixelsWide() / f, tex->getPixelsHigh() / f));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rectInPoints)
{
    float f = SpriteFrame::contentScaleFactor();
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(rectInPoints.origin * f, rectInPoints.size * f)));
}

Animation* Animation::clone() const
{
    auto* a = create(m_frames, m_delayPerUnit, m_loops);
    // create() does not take this flag, so it has to be carried over separately.
    a->setRestoreOriginalFrame(m_restoreOriginalFrame);
    return a;
}

AnimationCache& AnimationCache::getInstance()
{
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    // A null animation leaves an entry already under that name as it was; any other replaces it.
    if (animation)
        m_animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const
{
    // A lookup with find() adds no empty entry for an unknown name, as indexing the map would.
    auto it = m_animations.find(name);
    if (it == m_animations.end()) {
        log("AnimationCache: animation '%s' not found", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name)
{
    m_animations.erase(name);
}

} // namespace eng
