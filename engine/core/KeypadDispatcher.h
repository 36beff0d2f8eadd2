// The device keys: back and menu. Every registered delegate receives them,
// in the order they registered.
#pragma once

#include <vector>

namespace eng {

class Ref;

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    // Kept alive while the dispatcher calls the delegate.
    virtual Ref* getKeypadDelegateObject() { return nullptr; }
};

class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const KeypadDelegate* delegate) const;
    std::size_t getDelegateCount() const;

    enum class Key { Back, Menu };
    // Delegates added during a dispatch receive the next key, not this one.
    void dispatchKey(Key key);

private:
    struct Entry {
        KeypadDelegate* delegate;
        bool removed;
    };
    std::vector<Entry> m_delegates;
    std::vector<KeypadDelegate*> m_toAdd;
    bool m_locked = false;
};

} // namespace eng
