// The checkpoint screen of an Arcade stage: the stage's ten checkpoints side
// by side, one per page, with arrows and swipes between pages. An open
// checkpoint starts a run there; the next one can be bought with lasagnas
// through a confirmation popup, and the purchase is stored at once.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXTypes.h"
#include "game/ui/CMOXButton.h"
#include "game/ui/CMOXPopup.h"

#include <array>
#include <string>
#include <vector>

// The number of open checkpoints of an Arcade stage (1..10); 1 for any other
// theme, and for a stored value outside 1..10.
int GetNumberOfCheckPointsUnlocked(int theme);

class CMOXCheckPointSelectionScene : public eng::Layer, public CMOXPopupDelegate {
public:
    static constexpr int kCheckPoints = 10;
    static constexpr float kSwipeDistance = 60;
    static constexpr int kPopupConfirm = 3;
    static constexpr int kPopupInformation = 7;
    // The price of a checkpoint the price list does not price: it is not for sale.
    static constexpr int kNoPrice = -1;

    static eng::Scene* GetScene();
    static CMOXCheckPointSelectionScene* create();
    // The pictures the screen shows for the current Arcade stage, beside its
    // sheets (for decoding them ahead).
    static std::vector<std::string> Pictures();

    void ReloadStrings();
    void loadCheckPointLayer();
    void placeCheckPointFrames(int index);
    void placeStoneAgeCheckPointFrames(int index);
    void placeEgyptianCheckPointFrames(int index);
    void placePirateFoodFactoryFuturisticCityCheckPointFrames(int index);
    void CheckPointButtonBeginCallback(eng::Ref* sender);
    void CheckPointButtonEndCallback(eng::Ref* sender);
    void PopupOkCallBack(CMOXPopup* popup) override;
    void PopupCancelCallBack(CMOXPopup* popup) override;
    void UpdateScreen();
    void RightPressed(eng::Ref* sender = nullptr);
    void LeftPressed(eng::Ref* sender = nullptr);
    void MakeArrowHideAndShow(int page);
    void MakeSlidingFalse();
    void BackButtonCallback(eng::Ref* sender);
    void keyBackClicked() override;
    void ShowArcadeTutorial();
    void LockButtonsExceptParameter(CMOXButton* button);
    void DisableOperations() {}
    void EnableOperations() {}
    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void ccTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void ccTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void ccTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    CMOXPopup* getPopup() const { return popup.get(); }
    void setPopup(CMOXPopup* p) { popup = p; }
    int getmUnlockedCheckPointIndex() const { return mUnlockedCheckPointIndex; }
    void setmUnlockedCheckPointIndex(int n) { mUnlockedCheckPointIndex = n; }
    eng::Label* getUnlockRequirementString() const { return UnlockRequirementString.get(); }
    void setUnlockRequirementString(eng::Label* label) { UnlockRequirementString = label; }

    int getCurrentPage() const { return CurrentPage; }
    bool getSliding() const { return Sliding; }
    int getPendingUnlock() const { return PendingUnlock; }
    // The price of checkpoint `number` (1-based): the stage's price list
    // entry, a count of lasagnas; kNoPrice when absent or unusable.
    int priceOf(int number) const;
    CMOXButton* getCheckPointButton(int index) const;
    eng::Sprite* getLock(int index) const;
    eng::Node* getPages() const { return Pages.get(); }
    CMOXButton* getLeftArrow() const { return LeftArrow.get(); }
    CMOXButton* getRightArrow() const { return RightArrow.get(); }
    CMOXButton* getBackButton() const { return BackButton.get(); }
    eng::Label* getTitle() const { return Title.get(); }
    bool isShortOfLasagnas(int index) const { return index >= 0 && index < kCheckPoints && ShortOfLasagnas[index]; }

protected:
    CMOXCheckPointSelectionScene() = default;
    ~CMOXCheckPointSelectionScene() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool init() override;
    EArcadeThemes theme() const;
    // Moves the pages one page on (+1) or back (-1).
    void slideBy(int pages);
    void openPopup(int screen, int title, const std::string& message, EPopupType type);
    void placeFramePicture(int index, const char* picture, float xWidths, float yHeights);
    CMOXButton* makeButton(int index, const std::string& picture, const eng::Vec2& at, bool turned);
    bool onCheckPointButton(const eng::Vec2& point) const;

    struct Page {
        eng::RefPtr<CMOXButton> button;
        eng::RefPtr<eng::Sprite> lock, bubble, frame;
        std::vector<eng::RefPtr<eng::Sprite>> pictures; // the frame picture, and the tenth's two extras
        std::vector<eng::RefPtr<eng::Label>> texts;     // Locked, hint and price, each with its dark copy
    };

    int mUnlockedCheckPointIndex = 1;
    int CurrentPage = 1;
    int CheckPointCount = kCheckPoints;
    int PendingUnlock = 0;
    bool Sliding = false;
    bool Pressed = false;
    int PressedIndex = 0;
    eng::Touch* SwipeTouch = nullptr; // followed, not retained
    eng::Vec2 TouchStart;
    std::array<bool, kCheckPoints> ShortOfLasagnas{};
    std::array<std::string, kCheckPoints> PageTexts;
    eng::ValueMap PriceList, StagePrices;
    std::array<Page, kCheckPoints> PagesData;
    eng::RefPtr<eng::Node> Pages;
    eng::RefPtr<CMOXButton> LeftArrow, RightArrow, BackButton;
    eng::RefPtr<eng::Label> Title, TitleShadow;
    eng::RefPtr<eng::Sprite> Board, Background;
    eng::RefPtr<eng::LayerColor> TutorialVeil;
    eng::RefPtr<eng::Label> UnlockRequirementString;
    eng::RefPtr<CMOXPopup> popup;
};
