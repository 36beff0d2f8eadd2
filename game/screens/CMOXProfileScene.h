// The profile screen: the character selection and the gadget inventory under
// two tabs beside the back button. Both tabs keep their balances current, and
// the back key closes the popup of the tab shown before it leaves.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "game/screens/CMOXCharacterInventory.h"
#include "game/screens/CMOXCharacterSelectLayer.h"
#include "game/ui/CMOXButton.h"
#include "game/ui/CMOXTabView.h"

class CMOXProfileScene : public eng::Layer {
public:
    static constexpr int kSelectionTab = 0;
    static constexpr int kInventoryTab = 1;
    static constexpr int kInventoryTag = 123456;
    static constexpr int kLayerZ = 20;
    static constexpr int kSelectionText = 17;
    static constexpr int kInventoryText = 18;
    // Seconds between two refreshes of the balances.
    static constexpr float kCoinInterval = 1;

    // A new scene holding a new profile screen on the Selection tab; none
    // when the screen could not be built.
    static eng::Scene* GetScene();
    static CMOXProfileScene* create();

    // Both tabs show the balances of the profile.
    void UpdateCoins();
    void BackButtonCallback(eng::Ref* sender);
    void keyBackClicked() override;

    CMOXTabView* getTabView() const { return m_tabView.get(); }
    CMOXCharacterSelectLayer* getSelectLayer() const { return m_select.get(); }
    CMOXCharacterInventory* getInventory() const { return m_inventory.get(); }
    CMOXButton* getBackButton() const { return m_backButton.get(); }

protected:
    CMOXProfileScene() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool init() override;
    // Closes one open popup of the tab shown; false when it has none.
    bool CloseTabPopup();

private:
    eng::RefPtr<CMOXCharacterSelectLayer> m_select;
    eng::RefPtr<CMOXCharacterInventory> m_inventory;
    eng::RefPtr<CMOXTabView> m_tabView;
    eng::RefPtr<CMOXButton> m_backButton;
};
