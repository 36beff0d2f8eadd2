// Particle emitters described by particle plists: gravity and radial modes,
// variances, colours and sizes over life, a texture from a file or embedded
// in the plist. Each system draws from its own 48-bit generator, seeded from
// the shared one when it is made, so a seeded run repeats exactly.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Random.h"
#include "engine/base/Value.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };

    Mode mode = Mode::Gravity;
    int maxParticles = 0;
    float duration = -1;                // seconds; -1 forever
    float angle = 0, angleVariance = 0; // degrees
    float life = 0, lifeVariance = 0;
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F endColor, endColorVariance{0, 0, 0, 0};
    float startSize = 0, startSizeVariance = 0;
    float endSize = 0, endSizeVariance = 0; // endSize -1: same as the start size
    float startSpin = 0, startSpinVariance = 0;
    float endSpin = 0, endSpinVariance = 0;
    Vec2 sourcePosition, sourcePositionVariance;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    // Radius mode.
    float startRadius = 0, startRadiusVariance = 0;
    float endRadius = 0, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    BlendMode blend = BlendMode::Alpha;
    std::string textureFileName;
    ByteVector textureImageData; // base64-decoded, still gzip-compressed

    static constexpr int kMaxParticles = 10000;
    static constexpr float kStartSizeEqualToEndSize = -1;

    // Reads a particle plist dictionary. False (and one log line naming the
    // source) when it describes no particles.
    static bool fromDictionary(const ValueMap& dict, ParticleConfig& out, const std::string& sourceForLog);
};

class ParticleSystem : public Node {
public:
    enum class PositionType {
        Free,     // particles stay where they were emitted in the world
        Relative, // particles follow the emitter's parent
        Grouped,  // particles move with the emitter
    };

    // From a particle plist found through the search paths; none (logged)
    // when the file, its contents or its texture cannot be loaded.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture2D* texture);

    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config, Texture2D* texture);

    const ParticleConfig& getConfig() const { return m_config; }
    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    BlendMode getBlendMode() const { return m_config.blend; }
    void setBlendMode(BlendMode b) { m_config.blend = b; }

    void setPositionType(PositionType t) { m_positionType = t; }
    PositionType getPositionType() const { return m_positionType; }
    void setAutoRemoveOnFinish(bool r) { m_autoRemoveOnFinish = r; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    void setDuration(float d) { m_config.duration = d; }
    float getDuration() const { return m_config.duration; }
    int getTotalParticles() const { return m_config.maxParticles; }
    // Particles per second; 0 with a zero lifespan, which emits everything at once.
    float getEmissionRate() const { return m_emissionRate; }
    bool emitsAllAtOnce() const { return m_allAtOnce; }

    // Restarts emission from nothing.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    bool isActive() const { return m_active; }
    int getParticleCount() const { return m_count; }
    // Seeds this system's generator (tests, replays).
    void setRandomSeed(long seed) { m_random.srand48(seed); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode.
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    const Particle* getParticles() const { return m_particles.data(); }

protected:
    ParticleSystem() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);

    void addParticle();
    Vec2 emitterPosition() const;
    float random11() { return static_cast<float>(m_random.drand48() * 2.0 - 1.0); }

    ParticleConfig m_config;
    RefPtr<Texture2D> m_texture;
    Random48 m_random;
    std::vector<Particle> m_particles; // capacity maxParticles, first m_count alive
    std::vector<Vertex> m_vertices;
    std::vector<std::uint16_t> m_indices;
    int m_count = 0;
    float m_emissionRate = 0;
    bool m_allAtOnce = false;
    float m_emitCounter = 0;
    float m_elapsed = 0;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    PositionType m_positionType = PositionType::Free;
};

// The quad-drawing particle system of plist effects.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config, Texture2D* texture);

protected:
    ParticleSystemQuad() = default;
    template <class T, class... A> friend T* createAutoreleased(A&&...);
};

} // namespace eng
