// The shop: the gadget and booster tabs between the top and bottom boards,
// the cookie balance, and the way back to where the player came from.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/scene/Label.h"
#include "game/screens/CMOXShopTabLayers.h"
#include "game/ui/CMOXButton.h"
#include "game/ui/CMOXTabView.h"

class CMOXShopScene : public eng::Layer {
public:
    static constexpr int kLayerTag = 1007;
    static constexpr int kTutorialZ = 100;
    static constexpr int kGadgetsTab = 0;
    static constexpr int kBoostersTab = 1;
    // Seconds between two looks at the tab shown and the balance.
    static constexpr float kTitleInterval = 0.2f;

    // A new scene holding a new shop on the gadget tab; none when the
    // screen's pictures are not loaded.
    static eng::Scene* GetScene();
    // The same with the booster tab selected.
    static eng::Scene* GetBoostersTab();
    static CMOXShopScene* create(int tab = kGadgetsTab);

    // The cookie label shows the balance (set only when its text differs).
    void UpdateCoins();
    // Both titles name the tab shown, when it changed; then UpdateCoins.
    void UpdateTitle();
    void BackButtonCallback(eng::Ref* sender);
    void keyBackClicked() override;

    bool ccTouchBegan(eng::Touch* touch, eng::Event* event) override;

    CMOXTabView* getTabView() const { return m_tabView.get(); }
    CMOXGadgetsLayer* getGadgetsLayer() const { return m_gadgets.get(); }
    CMOXBoostersLayer* getBoostersLayer() const { return m_boosters.get(); }
    eng::Label* getCoinLabel() const { return m_coinLabel.get(); }
    eng::Label* getTitleLabel() const { return m_title.get(); }
    CMOXButton* getBackButton() const { return m_backButton.get(); }

protected:
    CMOXShopScene() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool initWithTab(int tab);
    void tick(float dt);
    // The popup of the tab shown, closed; false when there was none.
    bool CloseTabPopup();
    void Leave(bool askLastPushed);

    eng::RefPtr<CMOXTabView> m_tabView;
    eng::RefPtr<CMOXGadgetsLayer> m_gadgets;
    eng::RefPtr<CMOXBoostersLayer> m_boosters;
    eng::RefPtr<eng::Label> m_title, m_titleShadow, m_coinLabel;
    eng::RefPtr<CMOXButton> m_backButton;
    eng::Rect m_topBoard, m_bottomBoard;
    int m_shownTab = -1;
};
