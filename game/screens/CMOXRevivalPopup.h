// The panel that slides in over a stopped Endless run when the player holds
// revival gifts: one row per kind of revival with the number held, open for
// a few seconds. The choice, or its absence, goes to the delegate (the run
// controller), and the panel slides out and leaves its parent.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "game/app/CMOXTypes.h"
#include "game/run/CMOXRunDelegates.h"
#include "game/ui/CMOXButton.h"

#include <array>

class CMOXRevivalPopup : public eng::Layer {
public:
    static constexpr int kSlideActionTag = 275;
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr float kWaitSeconds = 3;

    // Builds the panel and starts its slide-in; none when its pictures are
    // not loaded.
    static CMOXRevivalPopup* create();

    // How many gifts of a kind the player holds for this run.
    static int RevivalsAvailable(ERevivalTypes kind);
    // One gift of the kind chosen is used up (never below none).
    static void RevivalConsumed(ERevivalTypes kind);

    virtual CMOXRevivalPopupDelegate* getDelegate() const { return Delegate; }
    virtual void setDelegate(CMOXRevivalPopupDelegate* delegate) { Delegate = delegate; }

    void PlayerRevivalCallback(eng::Ref* sender);
    void AtomicBlastCallback(eng::Ref* sender);
    void SmallBlastCallback(eng::Ref* sender);

    void AnimateContentLayerIn();
    void AnimateContentLayerOutWithTimeOut();
    void TimeOut();
    void ButtonAction();
    void StopAnimation();
    void AnimateContentLayerOut();
    void DisableAllButtons();
    void AnimationEnded();

    eng::LayerColor* getContentLayer() const { return contentLayer.get(); }
    // Row 0 atomic blast, 1 extra life, 2 small blast (top to bottom).
    CMOXButton* getRowButton(int row) const { return m_buttons[row].get(); }
    CMOXButton* getRowBadge(int row) const { return m_badges[row].get(); }

protected:
    CMOXRevivalPopup() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool init() override;

private:
    void choose(ERevivalTypes kind);

    CMOXRevivalPopupDelegate* Delegate = nullptr; // the run controller; not retained
    eng::RefPtr<eng::LayerColor> contentLayer;
    std::array<eng::RefPtr<CMOXButton>, 3> m_buttons;
    std::array<eng::RefPtr<CMOXButton>, 3> m_badges;
    bool m_answered = false;
};
