// The character tab of the profile screen: a strip of the eight characters
// to browse with the arrows or a swipe, the lock banner and unlock button of
// each locked one, the question that unlocks it for cookies or lasagnas (or
// the stage that unlocks it), and the button that picks the shown character
// for the next run.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXTypes.h"
#include "game/ui/CMOXButton.h"
#include "game/ui/CMOXPopup.h"

#include <array>
#include <string>
#include <vector>

class CMOXCharacterSelectLayer : public eng::Layer, public CMOXPopupDelegate {
public:
    static constexpr int kCharacterCount = 8;
    static constexpr int kPopupZ = 50;
    static constexpr int kScreenConfirmUnlock = 14;
    static constexpr int kScreenNotEnoughCookies = 8;
    static constexpr float kSwipeDistance = 60;

    static CMOXCharacterSelectLayer* create();
    // The pictures of its own files that the tab shows, beside its sheets
    // (for decoding them ahead).
    static std::vector<std::string> Pictures();

    // What unlocking a character asks for; price 0 for the stage characters.
    struct Unlock {
        int price;
        bool lasagnas;
        int offerText;
        int shortText;
    };
    static const Unlock& UnlockFor(ECharacterType type);
    static bool IsCharacterUnlocked(ECharacterType type);

    void LeftPressed(eng::Ref* sender);
    void RightPressed(eng::Ref* sender);
    void SelectButtonCallback(eng::Ref* sender);
    void UnlockButtonCallback(eng::Ref* sender);
    void UnLockRusko();
    void UnLockPipkin();
    void UnlockHank();
    void UnlockDottie();
    void UnLockBarley();
    void UnlockNimbo();
    void UnlockBobbin();
    void UpdateTheUIForTheCharacterUnlocked(ECharacterType type);
    void UpdateSelectButton();
    void UpdateCharacterUnlockString();
    void MakeArrowHideAndShow(ECharacterType type);
    void AddBanner(ECharacterType type);
    void RemoveBanner(ECharacterType type);
    void MakeSlidingFalse();
    void UpdateCoins();
    void ReloadStrings();
    void PopupOkCallBack(CMOXPopup* popup) override;
    void PopupCancelCallBack(CMOXPopup* popup) override;

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // --- What the tab shows ---
    ECharacterType getInitialCharacter() const { return m_initial; }
    ECharacterType getShownCharacter() const { return m_shown; }
    bool getSliding() const { return m_sliding; }
    CMOXButton* getSelectButton() const { return m_selectButton.get(); }
    eng::Label* getSelectedLabel() const { return m_selectedLabel.get(); }
    CMOXCharacterSelectPopup* getUnlockPopup() const { return m_popup.get(); }
    eng::Label* getCookieLabel() const { return m_cookieLabel.get(); }
    eng::Label* getLasagnaLabel() const { return m_lasagnaLabel.get(); }
    eng::Label* getUnlockLabel() const { return m_unlockLabel.get(); }
    eng::Sprite* getBanner(ECharacterType type) const { return m_banners[type].get(); }
    CMOXButton* getUnlockButton(ECharacterType type) const { return m_unlockButtons[type].get(); }
    CMOXButton* getLeftArrow() const { return m_left.get(); }
    CMOXButton* getRightArrow() const { return m_right.get(); }
    eng::Node* getStrip() const { return m_strip.get(); }

protected:
    CMOXCharacterSelectLayer() = default;
    ~CMOXCharacterSelectLayer() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool init() override;

private:
    // Moves the strip by one character; +1 shows the next one.
    void browse(int step);
    void openUnlockPopup(ECharacterType type);
    void placeSelectedMarker();
    float stripStep() const;
    bool popupOpen() const;

    ECharacterType m_initial = CharacterMungo;
    ECharacterType m_shown = CharacterMungo;
    bool m_sliding = false;
    eng::RefPtr<eng::Node> m_strip;
    eng::RefPtr<CMOXButton> m_selectButton, m_left, m_right;
    eng::RefPtr<eng::Label> m_selectedLabel, m_cookieLabel, m_lasagnaLabel, m_unlockLabel, m_nameLabel;
    // The band between the name board and the unlock buttons that the
    // unlock text keeps to: its middle and its height.
    float m_unlockBandY = 0;
    float m_unlockBandHeight = 0;
    void fitUnlockLabel(float share);
    eng::RefPtr<CMOXCharacterSelectPopup> m_popup;
    std::array<eng::RefPtr<eng::Sprite>, kCharacterCount> m_banners;
    std::array<eng::RefPtr<CMOXButton>, kCharacterCount> m_unlockButtons;
};
