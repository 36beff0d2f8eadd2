// Items of a menu: something touchable with a normal, selected and disabled
// look that calls back its target when activated. The target is not retained.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/core/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    static MenuItem* create(Callback callback);

    bool init() override;
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);
    bool initWithCallback(Callback callback);

    void setTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(Callback callback) { m_callback = std::move(callback); }

    // Calls the target's selector, then the function, with this item; nothing when disabled.
    virtual void activate();
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // The item's rectangle in its parent's space (position, anchor and content size).
    Rect rect() const;

protected:
    MenuItem() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    Ref* m_target = nullptr;
    SEL_MenuHandler m_selector = nullptr;
    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

// An item drawn by up to three nodes (usually sprites), shown one at a time.
// The selected and disabled images fall back to the normal one.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target, SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);

    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target, SEL_MenuHandler selector);

    Node* getNormalImage() const { return m_normal.get(); }
    Node* getSelectedImage() const { return m_selectedImage.get(); }
    Node* getDisabledImage() const { return m_disabled.get(); }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    void replaceImage(RefPtr<Node>& slot, Node* image);
    void updateImagesVisibility();

    RefPtr<Node> m_normal, m_selectedImage, m_disabled;
};

// A sprite item made from image files, or sprite frames of those names when
// no such file exists; none when the normal image cannot be found.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile = {});
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Ref* target,
                                 SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Ref* target, SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Callback callback);

    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile, const std::string& disabledFile,
                       Ref* target, SEL_MenuHandler selector);

protected:
    MenuItemImage() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
};

// An item showing a label (any node; Labels get setString). Selecting it
// zooms it to 1.2 times; disabling greys it.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, Ref* target, SEL_MenuHandler selector);
    static MenuItemLabel* create(Node* label, Callback callback);

    bool initWithLabel(Node* label, Ref* target, SEL_MenuHandler selector);

    Node* getLabel() const { return m_label.get(); }
    void setLabel(Node* label);
    // Changes the text when the label is a Label, and the item's size with it.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& c) { m_disabledColor = c; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    static constexpr int kZoomActionTag = 0xC0C1;

protected:
    MenuItemLabel() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    RefPtr<Node> m_label;
    Color3B m_colorBackup = Color3B::White;
    Color3B m_disabledColor{126, 126, 126};
    float m_originalScale = 1;
};

// Cycles through its sub-items on each activation; shows the selected one.
class MenuItemToggle : public MenuItem {
public:
    // createWithTarget(target, sel, item1, item2, ..., nullptr): the list ends at the first none.
    template <class... More>
    static MenuItemToggle* createWithTarget(Ref* target, SEL_MenuHandler selector, MenuItem* first, More... more)
    {
        MenuItem* list[] = {first, static_cast<MenuItem*>(more)...};
        std::vector<MenuItem*> items;
        for (MenuItem* i : list) {
            if (!i)
                break;
            items.push_back(i);
        }
        return createWithTarget(target, selector, items);
    }
    static MenuItemToggle* createWithTarget(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items);
    static MenuItemToggle* createWithCallback(Callback callback, const std::vector<MenuItem*>& items);
    static MenuItemToggle* create(MenuItem* item);

    bool initWithTarget(Ref* target, SEL_MenuHandler selector, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const RefVector<MenuItem>& getSubItems() const { return m_subItems; }
    MenuItem* getSelectedItem() const;
    unsigned getSelectedIndex() const { return m_selectedIndex; }
    // Out-of-range indices are ignored.
    void setSelectedIndex(unsigned index);

    // Moves to the next sub-item, then calls back.
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    RefVector<MenuItem> m_subItems;
    unsigned m_selectedIndex = 0;
    bool m_hasShown = false;
};

} // namespace eng
