// The puff of dust under the character when it turns or speeds along. The
// run controller starts one per turn; a poof that finished can be started
// again, so the frame animation and the sprite are made once.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace eng {
class Action;
class Sprite;
} // namespace eng
class CMOXAnimationDelegate;
class CMOXCharacter;
class CMOXBlockLayer;

class CMOXDustPoof : public eng::Node {
public:
    // Frames "dust_01.png" to "dust_04.png" shown 0.08 s each.
    static constexpr int kFrames = 4;
    static constexpr float kFrameDelay = 0.08f;
    static constexpr int kZOrder = 301;

    // None when a dust frame is missing from the sprite-frame cache.
    static CMOXDustPoof* create(CMOXCharacter* character, CMOXBlockLayer* blocks, CMOXAnimationDelegate* delegate);
    virtual bool initWithCharacter(CMOXCharacter* character, CMOXBlockLayer* blocks, CMOXAnimationDelegate* delegate);

    // Puts the poof below and behind the character on the block layer and
    // plays it once; the delegate hears AnimationDidFinish(this) at the end.
    void startAnimation();
    // Ends it early, without telling the delegate.
    void stopAnimation();
    bool isRunning() const { return running; }
    eng::Sprite* getSprite() const { return sprite.get(); }

protected:
    CMOXDustPoof() = default;
    ~CMOXDustPoof() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    void animationFinished();

    CMOXCharacter* character = nullptr; // not retained: the run owns it
    CMOXBlockLayer* blocks = nullptr;   // not retained: the run owns it
    CMOXAnimationDelegate* delegate = nullptr;
    eng::RefPtr<eng::Action> action; // the frames, then the end call
    eng::RefPtr<eng::Sprite> sprite;
    bool running = false;
};
