// A row of tab buttons over content layers: the selected tab's layer is shown
// and takes touches in the tab view's parent, the others leave it. The tab
// view keeps every content layer, shown or not; the shown one belongs to the
// parent's tree like any child.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"
#include "engine/core/Layer.h"
#include "game/ui/CMOXButton.h"

#include <string>
#include <vector>

class CMOXTabView : public eng::Layer {
public:
    static constexpr const char* kNormalTabPicture = "tab_normal.png";
    static constexpr const char* kSelectedTabPicture = "tab_selected.png";
    // The chosen content layer's z-order in the tab view's parent.
    static constexpr int kContentZOrder = 12;

    // Button i selects layer i: each button's tag becomes its index and its
    // press calls TabButtonCallback. No tab is selected until setEnabledTab.
    static CMOXTabView* create(const std::vector<CMOXButton*>& tabButtons, const std::vector<eng::Layer*>& layers);

    // Ignored outside 0 .. number of layers - 1.
    void setEnabledTab(int index);
    int getEnabledTab() const { return m_enabledTab; }
    // The tab buttons' selector: selects the sender's tab; the selected tab
    // pressed again stays selected and its layer takes touches again.
    void TabButtonCallback(eng::Ref* sender);

    const eng::RefVector<CMOXButton>& getTabButtons() const { return TabButtons; }
    const eng::RefVector<eng::Layer>& getContentLayers() const { return m_layers; }
    // The tab button pressed last.
    CMOXButton* getItem() const { return Item.get(); }

protected:
    CMOXTabView() = default;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);

    bool initWithTabs(const std::vector<CMOXButton*>& tabButtons, const std::vector<eng::Layer*>& layers);
    void showTabPicture(CMOXButton* button, bool selected);

    eng::RefVector<CMOXButton> TabButtons;
    eng::RefVector<eng::Layer> m_layers;
    eng::RefPtr<CMOXButton> Item;
    int m_enabledTab = -1;
};
