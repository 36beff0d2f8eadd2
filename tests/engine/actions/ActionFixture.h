// A running root node and the director's action manager, stepped by hand
// with a fixed frame time.
#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"

#include <gtest/gtest.h>

class ActionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = eng::Node::create();
        m_root->onEnter();
    }

    void TearDown() override
    {
        m_root->onExit();
        m_root->cleanup();
        m_root = nullptr;
        eng::Director::getInstance()->reset();
    }

    eng::ActionManager& manager() { return *eng::Director::getInstance()->getActionManager(); }

    // A child of the running root, owned by the tree only once the pool drains.
    eng::Node* addNode(eng::Vec2 position = {})
    {
        eng::Node* n = eng::Node::create();
        n->setPosition(position);
        m_root->addChild(n);
        return n;
    }

    void step(float dt, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            manager().update(dt);
    }

    eng::AutoreleasePool m_pool;
    eng::RefPtr<eng::Node> m_root;
};
