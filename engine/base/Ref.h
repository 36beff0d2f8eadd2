// Intrusive reference counting shared by every engine and game object.
// A new object starts with one reference owned by its creator; create()
// functions hand that reference to the current autorelease pool.
#pragma once

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object is deleted when none are left.
    void release();
    // Hands one reference to the current autorelease pool, which releases it
    // when it drains (after each frame).
    Ref* autorelease();
    int getReferenceCount() const { return m_refCount; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    int m_refCount = 1;
};

// Constructs T, runs its init(args...) and returns it autoreleased, or none
// when init fails. This is the body of every static create().
template <class T, class... Args>
T* createAutoreleased(Args&&... args)
{
    T* obj = new T();
    if (!obj->init(static_cast<Args&&>(args)...)) {
        delete obj;
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

} // namespace eng
