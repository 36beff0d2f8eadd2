// Frame animations: a list of sprite frames, each shown for a number of delay
// units, and a cache of named animations.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/scene/SpriteFrame.h"

#include <map>
#include <string>
#include <vector>

namespace eng {

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);
    bool init(SpriteFrame* frame, float delayUnits);

    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    void setSpriteFrame(SpriteFrame* f) { m_frame = f; }
    float getDelayUnits() const { return m_delayUnits; }
    void setDelayUnits(float d) { m_delayUnits = d; }

protected:
    AnimationFrame() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

private:
    RefPtr<SpriteFrame> m_frame;
    float m_delayUnits = 1;
};

class Animation : public Ref {
public:
    static Animation* create();
    // Each frame shown for `delayPerUnit` seconds; `loops` plays of the list per run.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned loops = 1);
    static Animation* create(const RefVector<AnimationFrame>& frames, float delayPerUnit, unsigned loops = 1);

    bool init();
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);
    bool init(const RefVector<AnimationFrame>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    // Loads the image through the texture cache; logs and skips when missing.
    void addSpriteFrameWithFile(const std::string& file);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rectInPoints);

    const RefVector<AnimationFrame>& getFrames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setDelayPerUnit(float d) { m_delayPerUnit = d; }
    float getTotalDelayUnits() const { return m_totalDelayUnits; }
    unsigned getLoops() const { return m_loops; }
    void setLoops(unsigned loops) { m_loops = loops; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool r) { m_restoreOriginalFrame = r; }
    // One play of the frame list, in seconds.
    float getDuration() const { return m_totalDelayUnits * m_delayPerUnit; }

    Animation* clone() const;

protected:
    Animation() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

private:
    RefVector<AnimationFrame> m_frames;
    float m_delayPerUnit = 0;
    float m_totalDelayUnits = 0;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

class AnimationCache {
public:
    static AnimationCache& getInstance();
    void addAnimation(Animation* animation, const std::string& name);
    // None, and one log line, when no animation has that name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations() { m_animations.clear(); }

private:
    AnimationCache() = default;
    std::map<std::string, RefPtr<Animation>> m_animations;
};

} // namespace eng
