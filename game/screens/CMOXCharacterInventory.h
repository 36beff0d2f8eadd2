// The inventory tab of the profile screen: the selected character and the
// three gadget slots that the next run uses. Slot 1 is always open; slots 2
// and 3 are bought with cookies. A slot is chosen first, then a gadget from
// the list of owned gadgets (CMOXGadgetSelectionLayer) goes into it; the same
// gadget is never in two slots.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/core/Layer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/CMOXTypes.h"
#include "game/items/CMOXGadget.h"
#include "game/screens/CMOXGadgetSelectionLayer.h"
#include "game/ui/CMOXButton.h"
#include "game/ui/CMOXPopup.h"

#include <array>

class CMOXCharacterInventory : public eng::Layer, public CMOXPopupDelegate {
public:
    static constexpr int kSlotCount = 3;
    static constexpr int kSlotPrice = 2000;
    static constexpr int kNoSlot = -1;
    static constexpr int kPopupZ = 50;
    static constexpr int kTutorialZ = 100;
    // Popup screens of this tab.
    static constexpr int kScreenBuySlot2 = 0;
    static constexpr int kScreenBuySlot3 = 1;
    static constexpr int kScreenNotEnoughCookies = 8;

    static CMOXCharacterInventory* create();

    void Slot1ButtonCallback(eng::Ref* sender);
    void Slot2ButtonCallback(eng::Ref* sender);
    void Slot3ButtonCallback(eng::Ref* sender);
    // A gadget chosen from the list: into the current slot.
    void GadgetSelectionCallback(EGadgetType gadget);
    void ResetSlot(int slot);
    void SetGadgetImageForSlot(EGadgetType gadget, int slot);
    void UpdateSlotHighlighted();
    void UpdateScreen();
    // The list recounts the owned gadgets.
    void UpdateGadgets();
    void UpdateCharacter();
    void UpdateCoins();
    void ReloadStrings();
    void setVisible(bool visible) override;
    // Back from a screen opened over this one (the shop): what was bought there shows.
    void onEnter() override;
    void PopupOkCallBack(CMOXPopup* popup) override;
    void PopupCancelCallBack(CMOXPopup* popup) override;

    // The gadget a slot (1 to 3) holds by the run's own rule, or 10 (none).
    static EGadgetType GadgetInSlot(int slot) { return CMOXGadget::GadgetInSlot(slot, "inventory"); }
    static bool IsSlotBought(int slot) { return CMOXGadget::IsSlotBought(slot); }

    int getCurrentSlot() const { return m_currentSlot; }
    // The tab's popup, or the list's question while one is open.
    CMOXPopup* getPopup() const { return m_popup ? m_popup.get() : m_selection ? m_selection->getPopup() : nullptr; }
    CMOXGadgetSelectionLayer* getGadgetSelectionLayer() const { return m_selection.get(); }
    CMOXButton* getSlotButton(int slot) const { return m_slots[slot - 1].get(); }
    eng::Sprite* getSlotHighlight(int slot) const { return m_highlights[slot - 1].get(); }
    eng::Sprite* getGadgetImage(int slot) const { return m_images[slot - 1].get(); }
    eng::Label* getPriceLabel(int slot) const { return m_priceLabels[slot - 1].get(); }
    eng::Sprite* getLockIcon(int slot) const { return m_locks[slot - 1].get(); }
    eng::Label* getCookieLabel() const { return m_cookieLabel.get(); }
    eng::Sprite* getCharacterPicture() const { return m_character.get(); }

protected:
    CMOXCharacterInventory() = default;
    ~CMOXCharacterInventory() override;
    template <class T, class... A> friend T* eng::createAutoreleased(A&&...);
    bool init() override;

private:
    void slotPressed(int slot);
    void openPopup(int screen, const std::string& title, const std::string& description, EPopupType type);
    bool popupOpen() const;
    std::string gadgetImage(EGadgetType gadget) const;

    int m_currentSlot = kNoSlot;
    eng::ValueMap m_gadgets;
    eng::RefPtr<CMOXPopup> m_popup;
    std::array<eng::RefPtr<CMOXButton>, kSlotCount> m_slots;
    std::array<eng::RefPtr<eng::Sprite>, kSlotCount> m_highlights, m_images, m_locks;
    std::array<eng::RefPtr<eng::Label>, kSlotCount> m_priceLabels;
    eng::RefPtr<eng::Label> m_cookieLabel;
    eng::RefPtr<eng::Sprite> m_character;
    eng::RefPtr<CMOXGadgetSelectionLayer> m_selection;
};
