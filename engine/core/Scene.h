// The root of a screen's node tree, as run, pushed and popped by the director.
#pragma once

#include "engine/core/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    // Sized to the director's window size.
    bool init() override;

    // Called by the director on the scene that has become current after the
    // scene above it was popped (after its onEnter).
    virtual void SceneWillPop() {}

protected:
    // Out of line: the vtable and the constructors live in one object file.
    Scene();
    ~Scene() override;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
};

} // namespace eng
