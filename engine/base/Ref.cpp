/*
 * Counts references and deletes the object at zero; autorelease changes no count but queues one
 * later release, so each call must have a reference to give up.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::retain()
{
    assert(m_refCount > 0 && "retain of a released object");
    ++m_refCount;
}

void Ref::release()
{
    assert(m_refCount > 0 && "release of a released object");
    if (--m_refCount == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::current().add(this);
    return this;
}

} // namespace eng
