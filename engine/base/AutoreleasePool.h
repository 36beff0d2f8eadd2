// Pools of pending releases. The director drains the current pool at the end
// of each frame; tests and tools can push a pool of their own around a block.
#pragma once

#include <vector>

namespace eng {

class Ref;

class AutoreleasePool {
public:
    AutoreleasePool();  // becomes the current pool
    ~AutoreleasePool(); // drains, then restores the previous pool
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void add(Ref* obj);
    // Releases every object added so far. Objects autoreleased while draining
    // (by destructors) are released too before this returns.
    void drain();
    bool contains(const Ref* obj) const;
    std::size_t size() const { return m_objects.size(); }

    // The innermost pool; a process-wide pool exists from first use.
    static AutoreleasePool& current();

private:
    std::vector<Ref*> m_objects;
    std::vector<Ref*> m_draining;
    AutoreleasePool* m_previous = nullptr;
    bool m_isRoot = false;
    struct RootTag {};
    explicit AutoreleasePool(RootTag);
};

} // namespace eng
