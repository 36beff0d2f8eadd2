// Named body shapes for Box2D, loaded from shape plists as physics editors
// write them (format 1: "metadata" with "ptm_ratio", "bodies" of fixtures).
// Shapes are checked when they are loaded, so building fixtures later never
// trips Box2D: polygons are convex, counter-clockwise, of 3 to 8 vertices
// with a real area; circles have a positive radius.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

#include <box2d/box2d.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct PhysicsFixtureDef {
    enum class Kind { Polygon, Circle };
    Kind kind = Kind::Polygon;
    std::string id;
    float density = 0;
    float friction = 0.2f;
    float restitution = 0;
    bool isSensor = false;
    b2Filter filter;
    // In metres: polygons counter-clockwise, one fixture each.
    std::vector<std::vector<b2Vec2>> polygons;
    b2Vec2 circleCenter{0, 0};
    float circleRadius = 0;
};

struct PhysicsShapeDef {
    // Relative to the sprite's size, as sprites take it for setAnchorPoint.
    Vec2 anchorPoint;
    std::vector<PhysicsFixtureDef> fixtures;
};

class PhysicsShapeCache {
public:
    static PhysicsShapeCache& getInstance();

    // Loads every body of a shape plist; bodies already known by the same
    // name are replaced. A body with a bad fixture is left out and logged;
    // the result is false when the file or any body was refused.
    bool addShapesWithFile(const std::string& plist);
    // The same for a dictionary already read; `sourceName` names it in logs.
    bool addShapesWithDictionary(const ValueMap& dict, const std::string& sourceName);

    // Creates the shape's fixtures on the body. False (and a log line) for an
    // unknown shape, no body, or a world in the middle of its step.
    bool addFixturesToBody(b2Body* body, const std::string& shape) const;
    // The shape's anchor point, (0, 0) for an unknown shape.
    Vec2 anchorPointForShape(const std::string& shape) const;
    // Points per metre of the last file loaded (1 before any).
    float getPtmRatio() const { return m_ptmRatio; }

    const PhysicsShapeDef* getShape(const std::string& shape) const;
    void removeAllShapes();

    // Checks a polygon in any winding and returns it counter-clockwise;
    // `why` says what is wrong when it is refused.
    static bool makeConvexPolygon(std::vector<b2Vec2> vertices, std::vector<b2Vec2>& out, std::string& why);

private:
    PhysicsShapeCache() = default;
    std::unordered_map<std::string, PhysicsShapeDef> m_shapes;
    float m_ptmRatio = 1;
};

} // namespace eng
