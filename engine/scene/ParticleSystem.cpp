/*
 * Simulates and draws the particles of one emitter. Creation loads the config and texture,
 * entering the scene schedules update, and each update ages and moves the live particles before
 * emitting new ones; draw then turns the survivors into quads. The active flag gates emission
 * only, so particles already born play out after a stop. A system whose file was unusable has no
 * texture, which keeps it inactive even after a reset and makes draw return at once.
 */
#include "engine/scene/ParticleSystem.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& file) {
    FileUtils& files = FileUtils::instance();
    ParticleConfig config;
    bool usable = false;
    if (!files.isFileExist(file)) {
        files.reportMissing("particle file", file);
    } else {
        std::string error;
        usable =
            ParticleConfig::read(files.getStringFromFile(file), directoryOf(file), config, error);
        if (!usable) files.reportOnce("particle file \"" + file + "\": " + error);
    }
    // Built even when the file failed, so the caller gets a node either way; `usable` keeps it
    // from loading a texture or emitting.
    auto* system = new ParticleSystem();
    system->initWithConfig(config, usable);
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleSystem();
    system->initWithConfig(config, true);
    system->autorelease();
    return system;
}

ParticleSystem::~ParticleSystem() {
    if (texture_) texture_->release();
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, bool usable) {
    config_ = config;
    if (usable) {
        assignRetained(texture_, TextureCache::instance().addImage(config_.texture));
        // The live count is capped at maxParticles, so reserving it here avoids reallocation while
        // emitting.
        particles_.reserve(std::size_t(config_.maxParticles));
    }
    active_ = usable;
    return true;
}

// Same state layout as srand48: a fixed low word, then the seed's low and high halves. Seed 0
// equals the initial state, so a system that was never seeded replays as seed 0.
void ParticleSystem::setSeed(unsigned seed) {
    random_[0] = 0x330e;
    random_[1] = static_cast<unsigned short>(seed & 0xffff);
    random_[2] = static_cast<unsigned short>(seed >> 16);
}

float ParticleSystem::spread(float variance) {
    // Returns without drawing a number, so switching a variance between zero and non-zero shifts
    // the values that later calls get for the same seed.
    if (variance <= 0) return 0;
    // nrand48: 31 random bits from this system's own state.
    double u = double(nrand48(random_)) / double(0x7fffffff);
    return float((u * 2 - 1) * variance);
}

void ParticleSystem::stopSystem() {
    active_ = false;
    pending_ = 0;
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    pending_ = 0;
    active_ = texture_ != nullptr;
}

// The statements draw from the generator in a fixed order (life, position, angle, speed);
// reordering them changes what a given seed replays.
void ParticleSystem::emit() {
    Particle p;
    // A variance larger than the life could give zero or less, so the floor keeps the division in
    // draw valid.
    p.life = std::max(1e-3f, config_.life + spread(config_.lifeVariance));
    p.position = Vec2(spread(config_.positionVariance.x), spread(config_.positionVariance.y));
    double angle = double(config_.angle + spread(config_.angleVariance)) * std::numbers::pi / 180.0;
    float speed = config_.speed + spread(config_.speedVariance);
    p.velocity = Vec2(float(std::cos(angle)) * speed, float(std::sin(angle)) * speed);
    particles_.push_back(p);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    if (dt <= 0) return;
    // Age first, so a particle born this frame is drawn where it was born.
    std::size_t kept = 0;
    // Compacts in place: `kept` never passes the particle being read, and survivors stay in order
    // of birth. Velocity is updated before position, so from rest a gravity of -30 over 0.1 s
    // gives velocity -3 and a move of -0.3.
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity += config_.gravity * dt;
        p.position += p.velocity * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);
    if (!active_) return;
    elapsed_ += dt;
    pending_ += double(config_.rate) * dt;
    // The fraction carries over: rate 30 and dt 0.05 owe 1.5, so one is emitted and 0.5 waits. At
    // the cap the debt is still paid off, so no burst follows when room appears.
    while (pending_ >= 1) {
        pending_ -= 1;
        if (particles_.size() < std::size_t(config_.maxParticles)) emit();
    }
    // Checked after emitting, so the update that reaches the duration still emits its share. A
    // negative duration never ends.
    if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
}

void ParticleSystem::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    if (!texture_ || texture_->empty()) return;
    Rect whole(0, 0, float(texture_->pixelsWide()), float(texture_->pixelsHigh()));
    Color3B tint = getColor();
    for (const Particle& p : particles_) {
        // Stays below 1 because update drops a particle once its age reaches its life.
        float t = p.age / p.life;
        float side = config_.startSize + (config_.endSize - config_.startSize) * t;
        if (side <= 0) continue;
        Color4B c = config_.colorAt(t);
        c.r = uint8_t(unsigned(c.r) * tint.r / 255);
        c.g = uint8_t(unsigned(c.g) * tint.g / 255);
        c.b = uint8_t(unsigned(c.b) * tint.b / 255);
        c.a = uint8_t(unsigned(c.a) * opacity / 255);
        Rect local(p.position.x - side / 2, p.position.y - side / 2, side, side);
        addQuad(list, transform, local, texture_, whole, false, false, c);
    }
}

}  // namespace engine
