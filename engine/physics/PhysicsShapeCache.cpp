/*
 * Turns shape plists into fixture definitions measured in metres, and later builds Box2D fixtures
 * from them. Loading runs from the file or dictionary through the file-wide checks to one body at
 * a time, where the points are parsed, divided by the file's points-per-metre ratio and tested for
 * a shape Box2D will take. A body enters the shared map under its name only once all of it has
 * passed, so one bad body does not stop the others. Building a body's fixtures then only looks up
 * the name and copies the stored numbers, and so needs the shape loaded beforehand.
 */
#include "engine/physics/PhysicsShapeCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <strings.h>

namespace eng {
namespace {

// "{x,y}" with optional spaces, as the shape tools write points. Read
// without the C locale, which could expect a decimal comma.
bool parsePoint(const std::string& text, Vec2& out)
{
    // Parsing moves `p` forward to `stop` and writes `out` only at the end, so a refused text
    // leaves the caller's point as it was. For example "{ 12 , -3.5 }" gives (12, -3.5).
    const char* p = text.c_str();
    const char* const stop = p + text.size();
    auto skip = [&] {
        while (p < stop && *p == ' ')
            ++p;
    };
    // Skips spaces on both sides of the character, because from_chars does not skip leading blanks
    // itself and would fail on the one after a comma.
    auto expect = [&](char c) {
        skip();
        if (p == stop || *p != c)
            return false;
        ++p;
        skip();
        return true;
    };
    float x = 0, y = 0;
    if (!expect('{'))
        return false;
    auto res = std::from_chars(p, stop, x);
    if (res.ec != std::errc())
        return false;
    p = res.ptr;
    if (!expect(','))
        return false;
    res = std::from_chars(p, stop, y);
    if (res.ec != std::errc())
        return false;
    p = res.ptr;
    // The whole text must be used up, so "{1,2}x" is refused. The finite tests are needed because
    // from_chars also reads "inf" and "nan" as numbers.
    if (!expect('}') || p != stop || !std::isfinite(x) || !std::isfinite(y))
        return false;
    out = Vec2(x, y);
    return true;
}

// The z part of the 3D cross product: positive when `b` points to the left of `a`, as (1,0) and
// (0,1) give 1. Both the winding and the convexity test rest on this sign.
float cross(b2Vec2 a, b2Vec2 b)
{
    return a.x * b.y - a.y * b.x;
}

// Reads an optional whole number within `lo` and `hi`; a null value takes `def`, and `out` stays
// untouched when the value is refused.
bool readFilterBits(const ValueMap& f, const char* key, int lo, int hi, int def, int& out)
{
    const Value& v = valueFor(f, key);
    if (v.isNull()) {
        out = def;
        return true;
    }
    const double d = v.asDouble();
    // Going through double lets fractions and oversized numbers be seen before the cast: 65535
    // passes as a mask, while 1.5 and 65536 are refused. The latter would wrap to 0 in 16 bits and
    // collide with nothing. The negated range test also turns NaN away.
    if (!(d >= lo && d <= hi) || d != std::floor(d))
        return false;
    out = int(d);
    return true;
}

// Fills `def` step by step, so after a false result it may be half filled and must be thrown away,
// as the caller does. `ptm` has to be positive and finite already, since every coordinate is
// divided by it.
bool readFixture(const ValueMap& f, float ptm, PhysicsFixtureDef& def, std::string& why)
{
    def.id = valueFor(f, "id").asString();
    def.density = valueFor(f, "density").asFloat();
    def.friction = valueFor(f, "friction").isNull() ? 0.2f : valueFor(f, "friction").asFloat();
    def.restitution = valueFor(f, "restitution").asFloat();
    def.isSensor = valueFor(f, "isSensor").asBool();
    // The finite tests come in addition to the sign tests because NaN compares false with
    // everything and would pass `< 0`.
    if (!std::isfinite(def.density) || !std::isfinite(def.friction) || !std::isfinite(def.restitution) ||
        def.density < 0 || def.friction < 0 || def.restitution < 0) {
        why = "density, friction and restitution must be numbers of at least 0";
        return false;
    }
    int category = 1, mask = 0xFFFF, group = 0;
    if (!readFilterBits(f, "filter_categoryBits", 0, 0xFFFF, 1, category) ||
        !readFilterBits(f, "filter_maskBits", 0, 0xFFFF, 0xFFFF, mask) ||
        !readFilterBits(f, "filter_groupIndex", -32768, 32767, 0, group)) {
        why = "collision filter out of range";
        return false;
    }
    def.filter.categoryBits = static_cast<uint16>(category);
    def.filter.maskBits = static_cast<uint16>(mask);
    def.filter.groupIndex = static_cast<int16>(group);

    const std::string type = valueFor(f, "fixture_type").asString();
    if (strcasecmp(type.c_str(), "POLYGON") == 0) {
        def.kind = PhysicsFixtureDef::Kind::Polygon;
        const ValueVector& polygons = valueFor(f, "polygons").asValueVector();
        if (polygons.empty()) {
            why = "polygon fixture without polygons";
            return false;
        }
        for (std::size_t i = 0; i < polygons.size(); ++i) {
            std::vector<b2Vec2> vertices;
            for (const Value& v : polygons[i].asValueVector()) {
                Vec2 p;
                if (!parsePoint(v.asString(), p)) {
                    why = "polygon " + std::to_string(i) + " has a bad vertex '" + v.asString() + "'";
                    return false;
                }
                // Points become metres here, before the polygon check, whose tolerances are Box2D
                // lengths in metres. With a ratio of 32, "{64,32}" becomes (2, 1).
                vertices.emplace_back(p.x / ptm, p.y / ptm);
            }
            std::vector<b2Vec2> polygon;
            std::string reason;
            if (!PhysicsShapeCache::makeConvexPolygon(std::move(vertices), polygon, reason)) {
                why = "polygon " + std::to_string(i) + " " + reason;
                return false;
            }
            def.polygons.push_back(std::move(polygon));
        }
    } else if (strcasecmp(type.c_str(), "CIRCLE") == 0) {
        def.kind = PhysicsFixtureDef::Kind::Circle;
        const Value& circle = valueFor(f, "circle");
        const float radius = circle["radius"].asFloat();
        Vec2 centre;
        // Written as `!(radius > 0)` so that NaN is refused together with zero and negative radii.
        if (!(radius > 0) || !std::isfinite(radius) || !parsePoint(circle["position"].asString(), centre)) {
            why = "circle needs a positive radius and a position";
            return false;
        }
        def.circleRadius = radius / ptm;
        def.circleCenter = b2Vec2(centre.x / ptm, centre.y / ptm);
    } else {
        why = "unknown fixture type '" + type + "'";
        return false;
    }
    return true;
}

} // namespace

PhysicsShapeCache& PhysicsShapeCache::getInstance()
{
    static PhysicsShapeCache cache;
    return cache;
}

// Takes the vertices by value because it may reverse them; `out` is written only on success. The
// order of the checks matters: the area must be known to be finite and not zero before its sign
// can decide the winding, and the convexity test expects counter-clockwise order.
bool PhysicsShapeCache::makeConvexPolygon(std::vector<b2Vec2> v, std::vector<b2Vec2>& out, std::string& why)
{
    const std::size_t n = v.size();
    if (n < 3) {
        why = "has fewer than 3 vertices";
        return false;
    }
    if (n > b2_maxPolygonVertices) {
        why = "has " + std::to_string(n) + " vertices, more than " + std::to_string(b2_maxPolygonVertices);
        return false;
    }
    // Box2D welds vertices closer than half the linear slop; a polygon that
    // loses vertices that way is not the one drawn.
    const float weld = 0.5f * b2_linearSlop;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (b2DistanceSquared(v[i], v[j]) < weld * weld) {
                why = "is degenerate (two vertices coincide)";
                return false;
            }
    // The shoelace sum is twice the signed area, positive for counter-clockwise order. The unit
    // square (0,0), (1,0), (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2, so its area is 1.
    float area2 = 0;
    for (std::size_t i = 0; i < n; ++i)
        area2 += cross(v[i], v[(i + 1) % n]);
    // Coordinates that were finite in the file can still overflow when divided by a tiny ratio or
    // multiplied here. NaN would also slip through the `<=` below.
    if (!std::isfinite(area2)) {
        why = "has vertices out of range";
        return false;
    }
    if (std::fabs(area2) * 0.5f <= b2_linearSlop * b2_linearSlop) {
        why = "is degenerate (no area)";
        return false;
    }
    if (area2 < 0)
        std::reverse(v.begin(), v.end());
    // Convex and simple: every vertex lies on the left of (or on) every edge.
    for (std::size_t i = 0; i < n; ++i) {
        const b2Vec2 a = v[i], e = v[(i + 1) % n] - a;
        const float len = e.Length();
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || j == (i + 1) % n)
                continue;
            // Dividing the cross product by both lengths would give the sine of the angle, so the
            // tolerance is an angle of about 0.006 degrees whatever the polygon's size. It
            // forgives rounding, and a vertex lying on a straight edge passes.
            if (cross(e, v[j] - a) < -1e-4f * len * (v[j] - a).Length()) {
                why = "is not convex";
                return false;
            }
        }
    }
    out = std::move(v);
    return true;
}

bool PhysicsShapeCache::addShapesWithFile(const std::string& plist)
{
    auto& fu = FileUtils::getInstance();
    const std::string full = fu.fullPathForFilename(plist);
    if (full.empty()) {
        log("PhysicsShapeCache: cannot find %s", plist.c_str());
        return false;
    }
    // The name as the caller gave it goes along, not the resolved path, so log lines show what was
    // asked for.
    return addShapesWithDictionary(fu.getValueMapFromFile(full), plist);
}

bool PhysicsShapeCache::addShapesWithDictionary(const ValueMap& dict, const std::string& sourceName)
{
    const char* src = sourceName.c_str();
    const Value& metadata = valueFor(dict, "metadata");
    const Value& bodies = valueFor(dict, "bodies");
    if (!metadata.isMap() || !bodies.isMap()) {
        log("PhysicsShapeCache: %s is not a shape file (no metadata or bodies)", src);
        return false;
    }
    // A file without a format entry is read as format 1.
    if (!metadata["format"].isNull() && metadata["format"].asInt() != 1) {
        log("PhysicsShapeCache: %s has unsupported format %d", src, metadata["format"].asInt());
        return false;
    }
    const float ptm = metadata["ptm_ratio"].asFloat();
    if (!(ptm > 0) || !std::isfinite(ptm)) {
        log("PhysicsShapeCache: %s has no positive ptm_ratio", src);
        return false;
    }

    // Remembers that some body failed while the loop carries on, so a false result can still mean
    // that other bodies were loaded.
    bool allGood = true;
    for (const auto& [name, body] : bodies.asValueMap()) {
        PhysicsShapeDef shape;
        bool good = true;
        std::string why;
        const Value& anchor = body["anchorpoint"];
        if (!anchor.isNull() && !parsePoint(anchor.asString(), shape.anchorPoint)) {
            why = "bad anchor point '" + anchor.asString() + "'";
            good = false;
        }
        const ValueVector& fixtures = body["fixtures"].asValueVector();
        // `good` in the condition skips the fixtures after a bad anchor point, which keeps the
        // first reason for the log line.
        for (std::size_t i = 0; good && i < fixtures.size(); ++i) {
            PhysicsFixtureDef def;
            if (!readFixture(fixtures[i].asValueMap(), ptm, def, why)) {
                why = "fixture " + std::to_string(i) + ": " + why;
                good = false;
                break;
            }
            shape.fixtures.push_back(std::move(def));
        }
        if (!good) {
            log("PhysicsShapeCache: %s: body '%s' refused: %s", src, name.c_str(), why.c_str());
            allGood = false;
            continue;
        }
        // Reached only by a body that passed completely. A refused one leaves an earlier shape of
        // the same name in place.
        m_shapes[name] = std::move(shape);
    }
    // Stored even when some bodies were refused, but not when the file failed the checks above.
    // The shapes are in metres already, so a new ratio does not rescale those from earlier files.
    m_ptmRatio = ptm;
    return allGood;
}

bool PhysicsShapeCache::addFixturesToBody(b2Body* body, const std::string& shapeName) const
{
    const PhysicsShapeDef* shape = getShape(shapeName);
    if (!shape || !body) {
        log("PhysicsShapeCache: %s '%s'", body ? "no shape named" : "no body for shape", shapeName.c_str());
        return false;
    }
    // Tested before the first fixture is created, so the body never ends up with only part of its
    // shape.
    if (body->GetWorld()->IsLocked()) {
        // Inside the world step (a contact callback): Box2D would refuse.
        log("PhysicsShapeCache: fixtures for '%s' asked for during the world step", shapeName.c_str());
        return false;
    }
    // One definition can yield several Box2D fixtures: three polygons become three, all with the
    // same material and filter.
    for (const PhysicsFixtureDef& f : shape->fixtures) {
        b2FixtureDef fd;
        fd.density = f.density;
        fd.friction = f.friction;
        fd.restitution = f.restitution;
        fd.isSensor = f.isSensor;
        fd.filter = f.filter;
        if (f.kind == PhysicsFixtureDef::Kind::Circle) {
            b2CircleShape circle;
            circle.m_radius = f.circleRadius;
            circle.m_p = f.circleCenter;
            // The shape may live on the stack because CreateFixture clones it; the pointer in `fd`
            // matters only during that call.
            fd.shape = &circle;
            body->CreateFixture(&fd);
            continue;
        }
        for (const auto& vertices : f.polygons) {
            b2PolygonShape polygon;
            polygon.Set(vertices.data(), static_cast<int32>(vertices.size()));
            fd.shape = &polygon;
            body->CreateFixture(&fd);
        }
    }
    return true;
}

Vec2 PhysicsShapeCache::anchorPointForShape(const std::string& shapeName) const
{
    const PhysicsShapeDef* shape = getShape(shapeName);
    return shape ? shape->anchorPoint : Vec2::Zero;
}

// The pointer leads into the map. It survives the loading of further shapes, though a reload of
// the same name changes what it points at, and removeAllShapes leaves it dangling.
const PhysicsShapeDef* PhysicsShapeCache::getShape(const std::string& shapeName) const
{
    const auto it = m_shapes.find(shapeName);
    return it == m_shapes.end() ? nullptr : &it->second;
}

void PhysicsShapeCache::removeAllShapes()
{
    m_shapes.clear();
    m_ptmRatio = 1;
}

} // namespace eng
