// The action that plays a frame animation on a sprite: over the animation's
// duration times its loops, each frame is shown from its share of the time.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"

#include <vector>

namespace eng {

class Animate : public ActionInterval {
public:
    // None when there is no animation.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return m_animation.get(); }

    Animate* clone() const override;
    Animate* reverse() const override;
    // The target must be a Sprite; on any other node the action only passes time.
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Animate() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

private:
    RefPtr<Animation> m_animation;
    std::vector<float> m_splitTimes; // start of each frame, 0..1 of one loop
    RefPtr<SpriteFrame> m_originalFrame;
    std::size_t m_nextFrame = 0;
    unsigned m_executedLoops = 0;
};

} // namespace eng
