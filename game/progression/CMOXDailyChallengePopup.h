// The prize of the daily challenge, shown when the run that won it ends, is
// restarted or is quit: the day's cookies, or the mystery box that opens on a
// tap to show its gift. OK or the back key closes it, and the game goes on
// with what was waiting for it.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXTypes.h"
#include "game/ui/CMOXButton.h"

class CMOXDailyChallengePopup : public eng::LayerColor {
public:
    static constexpr int kTouchPriority = -400;
    static constexpr std::uint8_t kShade = 125;
    static constexpr float kShadeSeconds = 2.0f;

    static CMOXDailyChallengePopup* create();

    void ShowPrize();
    void AddCoinImage();
    void AddBoxImage();
    void TappedOnMystryBox(eng::Ref* sender);
    void ShowMysteryGift();
    void OkButtonCallback(eng::Ref* sender);
    void keyBackClicked() override;

    // What the popup shows (tests).
    EDailyChallengePrizeType getShownPrize() const { return shownPrize; }
    EMystryGiftType getShownGift() const { return shownGift; }
    bool getIsBoxOpen() const { return boxOpen; }
    CMOXButton* getOkButton() const { return okButton.get(); }
    CMOXButton* getBoxButton() const { return boxButton.get(); }
    eng::Label* getPrizeLabel() const { return prizeLabel.get(); }
    eng::Sprite* getBackground() const { return background.get(); }

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

protected:
    CMOXDailyChallengePopup() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool init() override;
    void close();
    void RemovePopup(float dt);
    void addOkButton(eng::Vec2 at);
    eng::Label* addText(const std::string& text, float size, eng::Vec2 at);

private:
    eng::RefPtr<eng::LayerColor> shade;
    eng::RefPtr<eng::Sprite> background;
    eng::RefPtr<CMOXButton> okButton, boxButton;
    eng::RefPtr<eng::Sprite> openBox;
    eng::RefPtr<eng::Label> prizeLabel;
    EDailyChallengePrizeType shownPrize = PrizeNone;
    EMystryGiftType shownGift = GiftNone;
    bool boxOpen = false;
    bool closing = false;
};
