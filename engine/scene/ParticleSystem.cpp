/*
 * Reads particle settings from a plist, then emits, moves and draws the particles as textured
 * quads in one call. Loading runs from initWithFile through ParticleConfig::fromDictionary and the
 * texture lookup to initWithConfig, which allocates the buffers for the largest particle count.
 * From then on update() adds and ages particles and draw() fills the vertices from them. Both rely
 * on the live particles filling the first m_count slots without gaps. Update is scheduled on
 * entering the scene and unscheduled on leaving it.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <zlib.h>

namespace eng {

namespace {

// 16 MiB (16,777,216 bytes), the most that inflateImage lets compressed image data grow to.
constexpr std::size_t kMaxEmbeddedImageBytes = 16u << 20;

float num(const ValueMap& d, const char* key, float fallback = 0)
{
    const Value& v = valueFor(d, key);
    if (v.isNull())
        return fallback;
    float f = v.asFloat();
    // NaN or infinity from the file would spread through each later sum, so it is replaced by the
    // fallback.
    return std::isfinite(f) ? f : fallback;
}

float clamp01(float v)
{
    return clampf(v, 0, 1);
}

// "startColorRed" ... and "startColorVarianceRed" ...: the channel comes last.
Color4F color(const ValueMap& d, const std::string& prefix)
{
    // The joined key, such as "startColor" + "Red", is a temporary that lives to the end of the
    // full expression, so its c_str() stays valid during the num call.
    auto k = [&](const char* ch) { return prefix + ch; };
    return {clamp01(num(d, k("Red").c_str())), clamp01(num(d, k("Green").c_str())), clamp01(num(d, k("Blue").c_str())),
            clamp01(num(d, k("Alpha").c_str()))};
}

BlendMode blendFrom(int src, int dst)
{
    constexpr int kOne = 1, kSrcAlpha = 770;
    // Destination 1 with source 1 or 770 adds the colours. Any other pair falls back to ordinary
    // alpha blending.
    if (dst == kOne && (src == kSrcAlpha || src == kOne))
        return BlendMode::Additive;
    return BlendMode::Alpha;
}

// Decodes both the standard and the URL alphabet, skips blanks and line breaks, and stops at the
// first '='. Any other character makes it fail, with the bytes decoded so far left in out.
bool base64Decode(const std::string& in, ByteVector& out)
{
    auto val = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+' || c == '-')
            return 62;
        if (c == '/' || c == '_')
            return 63;
        return -1;
    };
    out.clear();
    out.reserve(in.size() * 3 / 4);
    unsigned acc = 0;
    int bits = 0;
    for (char c : in) {
        if (c == '=')
            break;
        int v = val(c);
        if (v < 0) {
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
                continue;
            return false;
        }
        // Each character adds six bits and a byte is taken off the top once eight are there.
        // "TWFu" gives 0x4D with 4 bits left, 0x61 with 2 left, then 0x6E with none. Old bits
        // leave acc at the top, which is well defined for unsigned, and fewer than eight left at
        // the end are dropped.
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return true;
}

// Inflates gzip or zlib data; plain data (an uncompressed PNG) is passed through.
bool inflateImage(const ByteVector& in, ByteVector& out)
{
    // The PNG signature is eight bytes long and starts with 0x89 and 'P'.
    if (in.size() >= 8 && in[0] == 0x89 && in[1] == 'P') {
        out = in;
        return true;
    }
    // The zero fill matters: null allocator fields tell zlib to use its own.
    z_stream zs{};
    // 15 is the largest window, and adding 32 makes zlib detect a gzip or zlib header by itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK)
        return false;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    out.clear();
    std::uint8_t buf[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        // Input that ends too early makes a later call return Z_BUF_ERROR. That leaves the loop
        // and fails the final test, so a cut-off image is not accepted.
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
        // Checked after each block of at most 16384 bytes, so a small input cannot expand without
        // bound. The error code just has to differ from Z_STREAM_END.
        if (out.size() > kMaxEmbeddedImageBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

} // namespace

bool ParticleConfig::fromDictionary(const ValueMap& d, ParticleConfig& c, const std::string& source)
{
    // Starts from the defaults, so nothing remains from an earlier use of c.
    c = ParticleConfig{};
    int maxParticles = valueFor(d, "maxParticles").asInt();
    if (maxParticles <= 0) {
        log("ParticleSystem: '%s' has no particles (maxParticles %d)", source.c_str(), maxParticles);
        return false;
    }
    if (maxParticles > kMaxParticles) {
        log("ParticleSystem: '%s' asks for %d particles; limited to %d", source.c_str(), maxParticles, kMaxParticles);
        maxParticles = kMaxParticles;
    }
    c.maxParticles = maxParticles;
    c.mode = valueFor(d, "emitterType").asInt() == 1 ? Mode::Radius : Mode::Gravity;
    // A missing duration becomes -1, which update() takes as emitting without end.
    c.duration = num(d, "duration", -1);
    c.angle = num(d, "angle");
    c.angleVariance = num(d, "angleVariance");
    // Zero is a valid life and makes initWithConfig choose emission all at once.
    c.life = std::max(0.0f, num(d, "particleLifespan"));
    c.lifeVariance = num(d, "particleLifespanVariance");
    c.startColor = color(d, "startColor");
    c.startColorVariance = color(d, "startColorVariance");
    c.endColor = color(d, "finishColor");
    c.endColorVariance = color(d, "finishColorVariance");
    c.startSize = num(d, "startParticleSize");
    c.startSizeVariance = num(d, "startParticleSizeVariance");
    c.endSize = num(d, "finishParticleSize");
    c.endSizeVariance = num(d, "finishParticleSizeVariance");
    c.startSpin = num(d, "rotationStart");
    c.startSpinVariance = num(d, "rotationStartVariance");
    c.endSpin = num(d, "rotationEnd");
    c.endSpinVariance = num(d, "rotationEndVariance");
    c.sourcePosition = {num(d, "sourcePositionx"), num(d, "sourcePositiony")};
    c.sourcePositionVariance = {num(d, "sourcePositionVariancex"), num(d, "sourcePositionVariancey")};
    c.gravity = {num(d, "gravityx"), num(d, "gravityy")};
    c.speed = num(d, "speed");
    c.speedVariance = num(d, "speedVariance");
    c.radialAccel = num(d, "radialAcceleration");
    c.radialAccelVariance = num(d, "radialAccelVariance");
    c.tangentialAccel = num(d, "tangentialAcceleration");
    c.tangentialAccelVariance = num(d, "tangentialAccelVariance");
    // In radius mode a particle travels from maxRadius to minRadius, so these keys give the start
    // and the end.
    c.startRadius = num(d, "maxRadius");
    c.startRadiusVariance = num(d, "maxRadiusVariance");
    c.endRadius = num(d, "minRadius");
    c.endRadiusVariance = num(d, "minRadiusVariance");
    c.rotatePerSecond = num(d, "rotatePerSecond");
    c.rotatePerSecondVariance = num(d, "rotatePerSecondVariance");
    c.blend = blendFrom(valueFor(d, "blendFuncSource").asInt(), valueFor(d, "blendFuncDestination").asInt());
    c.textureFileName = valueFor(d, "textureFileName").asString();
    const std::string data = valueFor(d, "textureImageData").asString();
    if (!data.empty() && !base64Decode(data, c.textureImageData)) {
        log("ParticleSystem: '%s' has malformed textureImageData", source.c_str());
        // Bytes decoded before the bad character are dropped, so initWithFile does not try to use
        // half an image. The configuration still counts as read.
        c.textureImageData.clear();
    }
    return true;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    auto* p = createAutoreleased<ParticleSystem>();
    return p && p->initWithFile(plistFile) ? p : nullptr;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture2D* texture)
{
    auto* p = createAutoreleased<ParticleSystem>();
    return p && p->initWithConfig(config, texture) ? p : nullptr;
}

// Fails when the file, its settings or a texture is missing. The texture file named in the plist
// is tried first, and the image embedded in the plist serves when that gives none.
bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    FileUtils& fu = FileUtils::getInstance();
    std::string full = fu.fullPathForFilename(plistFile);
    if (full.empty()) {
        log("ParticleSystem: '%s' not found", plistFile.c_str());
        return false;
    }
    ValueMap dict = fu.getValueMapFromFile(full);
    if (dict.empty())
        return false; // the reader logged why
    ParticleConfig config;
    if (!ParticleConfig::fromDictionary(dict, config, full))
        return false;

    Texture2D* tex = nullptr;
    TextureCache& cache = TextureCache::getInstance();
    if (!config.textureFileName.empty()) {
        // The name is first resolved relative to the plist, then through the general file lookup
        // if isSafeRelativeName accepts it.
        std::string texPath = fu.fullPathFromRelativeFile(config.textureFileName, full);
        if (texPath.empty() && FileUtils::isSafeRelativeName(config.textureFileName))
            texPath = fu.fullPathForFilename(config.textureFileName);
        if (!texPath.empty())
            tex = cache.addImage(texPath);
    }
    if (!tex && !config.textureImageData.empty()) {
        // The key joins the plist path and the texture name, so a second system from the same
        // plist finds the texture in the cache and skips the inflating.
        const std::string key = full + "#" + config.textureFileName;
        tex = cache.getTextureForKey(key);
        ByteVector png;
        if (!tex && inflateImage(config.textureImageData, png)) {
            tex = Texture2D::createWithImageData(png, full);
            if (tex)
                cache.addTexture(tex, key);
        }
    }
    if (!tex) {
        log("ParticleSystem: '%s' has no usable texture", full.c_str());
        return false;
    }
    // The pixels are in the texture by now; emptying the data keeps it out of the copy that
    // initWithConfig stores.
    config.textureImageData.clear();
    config.textureImageData.shrink_to_fit();
    return initWithConfig(config, tex);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture2D* texture)
{
    // Checked here as well because createWithConfig does not go through fromDictionary and its
    // limit.
    if (config.maxParticles <= 0 || config.maxParticles > ParticleConfig::kMaxParticles)
        return false;
    m_config = config;
    m_texture = texture;
    m_random.srand48(Random48::shared().lrand48());
    m_allAtOnce = m_config.life <= 0;
    // The rate keeps about maxParticles alive: 100 particles living 2 seconds give 50 per second.
    m_emissionRate = m_allAtOnce ? 0 : static_cast<float>(m_config.maxParticles) / m_config.life;
    const auto n = static_cast<std::size_t>(m_config.maxParticles);
    m_particles.assign(n, Particle{});
    m_vertices.assign(n * 4, Vertex{});
    m_indices.resize(n * 6);
    for (std::size_t i = 0; i < n; ++i) {
        // Each quad has four vertices and two triangles; particle 1 uses 4, 5, 6 and 6, 5, 7.
        // Indices are 16 bits wide, so particle 16383 reaches 65535 and a higher one would wrap
        // round.
        const auto b = static_cast<std::uint16_t>(i * 4);
        std::uint16_t* idx = &m_indices[i * 6];
        idx[0] = b;
        idx[1] = static_cast<std::uint16_t>(b + 1);
        idx[2] = static_cast<std::uint16_t>(b + 2);
        idx[3] = static_cast<std::uint16_t>(b + 2);
        idx[4] = static_cast<std::uint16_t>(b + 1);
        idx[5] = static_cast<std::uint16_t>(b + 3);
    }
    setPosition(m_config.sourcePosition);
    setAnchorPoint({0.5f, 0.5f});
    m_count = 0;
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    return true;
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::resetSystem()
{
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    // Live particles vanish at once, as their slots count as free again.
    m_count = 0;
}

void ParticleSystem::stopSystem()
{
    // Just the emission ends; update() goes on moving the live particles until they die.
    m_active = false;
    m_elapsed = m_config.duration;
    m_emitCounter = 0;
}

// The reference point in the space that the position type calls for: world, the parent's, or none
// for Grouped. addParticle stores it at birth and draw() compares it with the current one.
Vec2 ParticleSystem::emitterPosition() const
{
    switch (m_positionType) {
    case PositionType::Free:
        return convertToWorldSpace(Vec2::Zero);
    case PositionType::Relative:
        return getPosition();
    case PositionType::Grouped:
        break;
    }
    return Vec2::Zero;
}

void ParticleSystem::addParticle()
{
    if (m_count >= m_config.maxParticles)
        return;
    const ParticleConfig& c = m_config;
    // Takes the first slot behind the live particles. It may hold a dead particle's values, so
    // each field that update() reads in the current mode has to be set below.
    Particle& p = m_particles[static_cast<std::size_t>(m_count++)];
    // Values are a base plus a variance times random11(): life 2 with variance 0.5 and a draw of
    // -0.4 gives 1.8 seconds.
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * random11());
    p.pos = {c.sourcePositionVariance.x * random11(), c.sourcePositionVariance.y * random11()};

    auto channel = [&](float base, float var) { return clamp01(base + var * random11()); };
    Color4F start{channel(c.startColor.r, c.startColorVariance.r), channel(c.startColor.g, c.startColorVariance.g),
                  channel(c.startColor.b, c.startColorVariance.b), channel(c.startColor.a, c.startColorVariance.a)};
    Color4F end{channel(c.endColor.r, c.endColorVariance.r), channel(c.endColor.g, c.endColorVariance.g),
                channel(c.endColor.b, c.endColorVariance.b), channel(c.endColor.a, c.endColorVariance.a)};
    p.color = start;
    // Turns a total change into a change per second: size 10 to 30 over 2 seconds gives 20 × 0.5 =
    // 10. A life of zero gives zero instead of a division by zero.
    const float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv, (end.a - start.a) * inv};

    const float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
    p.size = startSize;
    // This marker value in the end size means that the size stays as it was at birth.
    if (c.endSize == ParticleConfig::kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, c.endSize + c.endSizeVariance * random11());
        p.deltaSize = (endSize - startSize) * inv;
    }
    const float startSpin = c.startSpin + c.startSpinVariance * random11();
    const float endSpin = c.endSpin + c.endSpinVariance * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inv;
    p.startPos = emitterPosition();

    const float a = degToRad(c.angle + c.angleVariance * random11());
    if (c.mode == ParticleConfig::Mode::Gravity) {
        const float s = c.speed + c.speedVariance * random11();
        p.dir = Vec2(std::cos(a), std::sin(a)) * s;
        p.radialAccel = c.radialAccel + c.radialAccelVariance * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * random11();
    } else {
        const float startRadius = c.startRadius + c.startRadiusVariance * random11();
        const float endRadius = c.endRadius + c.endRadiusVariance * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * inv;
        p.angle = a;
        // Despite its name the field holds radians per second, to match p.angle, which update()
        // feeds to cos and sin.
        p.degreesPerSecond = degToRad(c.rotatePerSecond + c.rotatePerSecondVariance * random11());
    }
}

void ParticleSystem::update(float dt)
{
    // A negative step would give particles life back.
    if (dt < 0)
        dt = 0;
    if (m_active) {
        if (m_allAtOnce) {
            while (m_count < m_config.maxParticles)
                addParticle();
        } else if (m_emissionRate > 0) {
            const float rate = 1.0f / m_emissionRate;
            // Time is not saved up while the system is full; otherwise freed slots would be
            // refilled in a burst.
            if (m_count < m_config.maxParticles)
                m_emitCounter += dt;
            // At 50 per second the gap is 0.02. A step of 0.05 emits two particles and carries
            // 0.01 over to the next update.
            while (m_count < m_config.maxParticles && m_emitCounter > rate) {
                addParticle();
                m_emitCounter -= rate;
            }
        }
        m_elapsed += dt;
        if (m_config.duration != -1 && m_config.duration < m_elapsed)
            stopSystem();
    }

    const ParticleConfig& c = m_config;
    int i = 0;
    while (i < m_count) {
        Particle& p = m_particles[static_cast<std::size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            if (c.mode == ParticleConfig::Mode::Gravity) {
                Vec2 radial;
                // A particle exactly at the centre has no outward direction, and normalising needs
                // a length other than zero.
                if (p.pos.x != 0 || p.pos.y != 0)
                    radial = p.pos.normalized();
                // The outward unit vector turned a quarter counter-clockwise, so (1, 0) becomes
                // (0, 1). It is taken before radial is scaled by its own acceleration.
                Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
                radial *= p.radialAccel;
                p.dir += (radial + tangential + c.gravity) * dt;
                p.pos += p.dir * dt;
            } else {
                p.angle += p.degreesPerSecond * dt;
                p.radius += p.deltaRadius * dt;
                // The minus signs put a particle with angle 0 to the left of the centre, at
                // (-radius, 0).
                p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
            }
            p.color.r += p.deltaColor.r * dt;
            p.color.g += p.deltaColor.g * dt;
            p.color.b += p.deltaColor.b * dt;
            p.color.a += p.deltaColor.a * dt;
            p.size = std::max(0.0f, p.size + p.deltaSize * dt);
            p.rotation += p.deltaRotation * dt;
            ++i;
        } else {
            // Keep the live particles packed at the front.
            if (i != m_count - 1)
                p = m_particles[static_cast<std::size_t>(m_count - 1)];
            // i stays where it is, so the particle just moved into this slot is aged in the same
            // pass.
            --m_count;
        }
    }

    // Kept as the last step because removal from the parent may destroy this object.
    if (!m_active && m_count == 0 && m_autoRemoveOnFinish) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (m_count == 0 || !m_texture)
        return;
    // Subtracting the emitter's movement since birth leaves a particle where it was. Born with the
    // emitter at x 100 and drawn with it at 130, it is shifted by -30. Grouped particles skip this
    // and move with the node.
    const Vec2 current = emitterPosition();
    const float opacity = getDisplayedOpacity() / 255.0f;
    // Clamped first, as summed colour steps can run slightly past the range, then rounded to the
    // nearest: 0.5 gives 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); };
    for (int i = 0; i < m_count; ++i) {
        const Particle& p = m_particles[static_cast<std::size_t>(i)];
        Vec2 pos = p.pos;
        if (m_positionType != PositionType::Grouped)
            pos -= current - p.startPos;
        const float h = p.size * 0.5f;
        const Color4B col(byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a * opacity));
        Vertex* v = &m_vertices[static_cast<std::size_t>(i) * 4];
        // Lower left, lower right, upper left, upper right: the order that the indices from
        // initWithConfig and the texture coordinates below expect.
        const Vec2 corner[4] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
        // Particle spin is clockwise in degrees, as node rotation.
        const float r = -degToRad(p.rotation);
        const float cr = std::cos(r), sr = std::sin(r);
        for (int k = 0; k < 4; ++k) {
            Vec2 q = p.rotation != 0 ? Vec2(corner[k].x * cr - corner[k].y * sr, corner[k].x * sr + corner[k].y * cr)
                                     : corner[k];
            v[k].pos = nodeToWorld.apply(pos + q);
            v[k].color = col;
        }
        // v runs downwards, so the two lower corners take 1 and the two upper ones 0.
        v[0].u = 0, v[0].v = 1;
        v[1].u = 1, v[1].v = 1;
        v[2].u = 0, v[2].v = 0;
        v[3].u = 1, v[3].v = 0;
    }
    // The counts cover the live particles; the rest of both buffers is old data.
    renderer.drawTriangles(m_texture.get(), m_vertices.data(), m_count * 4, m_indices.data(), m_count * 6,
                           m_config.blend);
}

// Same steps as ParticleSystem::create, repeated because that one would build the base type.
ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile)
{
    auto* p = createAutoreleased<ParticleSystemQuad>();
    return p && p->initWithFile(plistFile) ? p : nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config, Texture2D* texture)
{
    auto* p = createAutoreleased<ParticleSystemQuad>();
    return p && p->initWithConfig(config, texture) ? p : nullptr;
}

} // namespace eng
