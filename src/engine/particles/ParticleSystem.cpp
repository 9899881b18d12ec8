/*
 * Simulates a particle emitter on a scene node and turns its living particles into flat quads for
 * the draw list. OnUpdate calls Step, which calls Advance to age and move particles and then emit
 * by rate, burst and distance; emission goes through EmitMany to EmitOne, and Draw builds its
 * vertices with BuildQuads and AppendVertices. Control calls and the simulation share state_ and
 * emitStopped_: a system whose emission has ended stays Playing until its last particle dies.
 * Random choices come from rng_, so for a fixed seed the order of the draws is part of the result.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/StaticReset.h"
#include "engine/host/EngineLoop.h"
#include "engine/particles/UIParticles.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {
constexpr float kGravity = 9.81f;
// The longest step Simulate takes at once: 0.04 s runs as two steps of 1/60 s and one of about
// 0.0067 s.
constexpr float kSimulateStep = 1.0f / 60.0f;

// A burst never asks for more than the system can hold (and NaN asks for none).
int BurstCount(float picked, int maxParticles) {
    // Written as a negated test because comparisons with NaN are false; `picked <= 0` would let it
    // through.
    if (!(picked > 0)) return 0;
    // The limit is applied in double before the cast, since casting a float beyond int's range is
    // undefined. With maxParticles 1000 a pick of 1e12 gives 1000, and a negative maxParticles
    // counts as 0.
    return static_cast<int>(std::min<double>(std::nearbyint(picked), std::max(0, maxParticles)));
}

float ParseNumber(std::string_view text) {
    auto v = ParseFloat(text);
    // Throwing here keeps half-read values out of the fields: the setters assign only after
    // parsing has succeeded.
    if (!v) throw FormatException("Bad number '" + std::string(text) + "'");
    return *v;
}

Color ParseColor(std::string_view text) {
    auto c = Color::FromHex(text);
    if (!c) throw FormatException("Bad colour '" + std::string(text) + "'");
    return *c;
}

// Supplies the seeds of systems with useAutoRandomSeed. `followed` remembers the shared seed this
// stream was derived from, so a change of that seed can be noticed.
struct EffectsStream {
    Random random{0};
    bool seeded = false;
    uint64_t followed = 0;
};

// A function-local static is built on first use, so it does not depend on the order in which
// static objects are initialised.
EffectsStream& Effects() {
    static EffectsStream stream;
    return stream;
}

// A start of the app seeds the shared numbers again, perhaps with the same seed as the last.
StaticReset::Registration resetEffects{[] { Effects().seeded = false; }};
}  // namespace

// Effects draw from this stream and not from Random::shared(), so the number of effects played
// does not shift the shared sequence. Each call compares seeds, and a new shared seed restarts the
// stream.
Random& ParticleSystem::EffectsRandom() {
    EffectsStream& e = Effects();
    const uint64_t seed = Random::shared().seed();
    if (!e.seeded || seed != e.followed) {
        // Not the shared seed itself: the two streams would then give the same numbers.
        e.random.SetSeed(seed ^ 0x5DEECE66Dull);
        // Holds the shared seed as it was before the XOR, because the test above compares it with
        // the unchanged one.
        e.followed = seed;
        e.seeded = true;
    }
    return e.random;
}

// "2" gives a constant and "1,3" a range from 1 to 3. The split is at the first comma, and the
// order of the two numbers is not checked here.
ParticleRange ParticleSystem::ParseRange(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return ParticleRange(ParseNumber(text));
    return ParticleRange(ParseNumber(text.substr(0, comma)), ParseNumber(text.substr(comma + 1)));
}

// The inverse of ParseRange: a constant is written as one number, so it reads back as a constant.
std::string ParticleSystem::RangeText(const ParticleRange& r) {
    if (r.isConstant()) return Format("{0}", r.min);
    return Format("{0},{1}", r.min, r.max);
}

ParticleColorRange ParticleSystem::ParseColorRange(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return ParticleColorRange(ParseColor(text));
    return ParticleColorRange(ParseColor(text.substr(0, comma)), ParseColor(text.substr(comma + 1)));
}

std::string ParticleSystem::ColorRangeText(const ParticleColorRange& r) {
    if (r.min == r.max) return r.min.ToHex();
    return r.min.ToHex() + "," + r.max.ToHex();
}

std::string ParticleBurst::countText() const { return ParticleSystem::RangeText(count); }
void ParticleBurst::setCountText(const std::string& text) { count = ParticleSystem::ParseRange(text); }

REFLECT_STRUCT(ParticleBurst) {
    r.Field("time", &ParticleBurst::time);
    // Exposed as text so that a burst can take either a fixed count such as "10" or a range such
    // as "10,20".
    r.Property("count", &ParticleBurst::countText, &ParticleBurst::setCountText);
    r.Field("cycles", &ParticleBurst::cycles);
    r.Field("interval", &ParticleBurst::interval);
    r.Field("probability", &ParticleBurst::probability);
}

namespace {
// Text properties for the range and curve fields, so content writes them as attributes.
template <ParticleRange ParticleSystem::*M>
std::string GetRange(const ParticleSystem& p) {
    return ParticleSystem::RangeText(p.*M);
}
// The member pointer is a template argument, so each instantiation is a plain function whose
// address r.Property can take. A bad text throws before the assignment and leaves the old range in
// place.
template <ParticleRange ParticleSystem::*M>
void SetRange(ParticleSystem& p, const std::string& text) {
    p.*M = ParticleSystem::ParseRange(text);
}
}  // namespace

REFLECT(ParticleSystem) {
    r.Field("duration", &ParticleSystem::duration);
    r.Field("looping", &ParticleSystem::looping);
    r.Property("startDelay", &GetRange<&ParticleSystem::startDelay>, &SetRange<&ParticleSystem::startDelay>);
    r.Property("startLifetime", &GetRange<&ParticleSystem::startLifetime>, &SetRange<&ParticleSystem::startLifetime>);
    r.Property("startSpeed", &GetRange<&ParticleSystem::startSpeed>, &SetRange<&ParticleSystem::startSpeed>);
    r.Property("startSize", &GetRange<&ParticleSystem::startSize>, &SetRange<&ParticleSystem::startSize>);
    r.Property("startRotation", &GetRange<&ParticleSystem::startRotation>, &SetRange<&ParticleSystem::startRotation>);
    r.Property("angularVelocity", &GetRange<&ParticleSystem::angularVelocity>,
               &SetRange<&ParticleSystem::angularVelocity>);
    r.Property(
        "startColor", [](const ParticleSystem& p) { return ParticleSystem::ColorRangeText(p.startColor); },
        [](ParticleSystem& p, const std::string& t) { p.startColor = ParticleSystem::ParseColorRange(t); });
    r.Field("gravityModifier", &ParticleSystem::gravityModifier);
    r.Field("drag", &ParticleSystem::drag);
    r.Field("simulationSpace", &ParticleSystem::simulationSpace);
    r.Field("scalingMode", &ParticleSystem::scalingMode);
    r.Field("simulationSpeed", &ParticleSystem::simulationSpeed);
    r.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    r.Field("maxParticles", &ParticleSystem::maxParticles);
    r.Field("playOnEnable", &ParticleSystem::playOnEnable);
    r.Field("stopAction", &ParticleSystem::stopAction);
    r.Field("randomSeed", &ParticleSystem::randomSeed);
    r.Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed);
    r.Field("emissionEnabled", &ParticleSystem::emissionEnabled);
    r.Field("rateOverTime", &ParticleSystem::rateOverTime);
    r.Field("rateOverDistance", &ParticleSystem::rateOverDistance);
    r.Field("bursts", &ParticleSystem::bursts);
    r.Field("shape", &ParticleSystem::shape);
    r.Field("shapeAngle", &ParticleSystem::shapeAngle);
    r.Field("shapeRadius", &ParticleSystem::shapeRadius);
    r.Field("shapeRadiusThickness", &ParticleSystem::shapeRadiusThickness);
    r.Field("shapeArc", &ParticleSystem::shapeArc);
    r.Field("shapeScale", &ParticleSystem::shapeScale);
    r.Field("shapePosition", &ParticleSystem::shapePosition);
    r.Field("shapeRotation", &ParticleSystem::shapeRotation);
    r.Field("shapeEmitFromEdge", &ParticleSystem::shapeEmitFromEdge);
    r.Field("shapeAlignDirection", &ParticleSystem::shapeAlignDirection);
    r.Field("shapeRandomizeDirection", &ParticleSystem::shapeRandomizeDirection);
    r.Field("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled);
    r.Property(
        "colorOverLifetime", [](const ParticleSystem& p) { return p.colorOverLifetime.ToString(); },
        [](ParticleSystem& p, const std::string& t) { p.colorOverLifetime = Gradient::Parse(t); });
    r.Field("sizeOverLifetimeEnabled", &ParticleSystem::sizeOverLifetimeEnabled);
    r.Property(
        "sizeOverLifetime", [](const ParticleSystem& p) { return p.sizeOverLifetime.ToString(); },
        [](ParticleSystem& p, const std::string& t) { p.sizeOverLifetime = AnimationCurve::Parse(t); });
    r.Field("velocityOverLifetimeEnabled", &ParticleSystem::velocityOverLifetimeEnabled);
    r.Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime);
    r.Field("sprite", &ParticleSystem::sprite);
    r.Field("material", &ParticleSystem::material);
    r.Field("sortMode", &ParticleSystem::sortMode);
    r.Field("sortingOrder", &ParticleSystem::sortingOrder);
    r.Field("uiScale", &ParticleSystem::uiScale);
    r.Op("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::PlayOp));
    r.Op("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::StopOp));
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

// Forms without arguments for the reflected operations; both also reach the child systems.
void ParticleSystem::PlayOp() { Play(true); }
void ParticleSystem::StopOp() { Stop(true); }

// ---- control ----

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // Refs: a callback of one system must not leave the others dangling.
    std::vector<Ref<ParticleSystem>> all;
    // The list is complete before the first call, so systems that a callback adds are not visited
    // in this pass.
    for (ParticleSystem* p : node().GetComponentsInChildren<ParticleSystem>(true)) all.emplace_back(p);
    for (auto& p : all)
        if (p) fn(*p);
}

// Advance indexes both arrays by position in `bursts`, so their lengths must match it whenever
// emission runs. Called at a start and at each loop of the cycle.
void ParticleSystem::ResetCycle() {
    burstCyclesDone_.assign(bursts.size(), 0);
    burstNextTime_.resize(bursts.size());
    for (size_t i = 0; i < bursts.size(); ++i) burstNextTime_[i] = bursts[i].time;
}

// A paused system resumes where it was and one still emitting is left alone. Otherwise a new cycle
// starts; particles left from a cycle whose emission was stopped live on beside the new ones.
void ParticleSystem::PlaySelf() {
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing && !emitStopped_) return;
    bool wasStopped = state_ == State::Stopped;
    state_ = State::Playing;
    {
        // Seeding happens only from a full stop, and must come before Pick(startDelay) below,
        // which already draws from rng_. With a fixed randomSeed the delay is therefore repeatable
        // too.
        if (wasStopped) {
            uint64_t seed = useAutoRandomSeed ? EffectsRandom().NextUInt() : randomSeed;
            rng_.SetSeed(seed);
        }
        emitStopped_ = false;
        time_ = 0;
        emitAccumulator_ = 0;
        distanceAccumulator_ = 0;
        // The first step of the new cycle then only records the position, so a move made while
        // stopped emits nothing.
        hasLastPosition_ = false;
        delayLeft_ = Pick(startDelay);
        ResetCycle();
    }
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        particles_.clear();
        state_ = State::Stopped;
        emitStopped_ = true;
        return;
    }
    emitStopped_ = true;
    // With nothing alive the system is finished at once. A paused one with living particles goes
    // back to Playing, since Advance does nothing while paused and they would never die.
    if (particles_.empty())
        state_ = State::Stopped;
    else if (state_ == State::Paused)
        state_ = State::Playing;
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& p) { p.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) {
        // A stopped system must not become Paused: PlaySelf would then resume it without seeding
        // or resetting the cycle.
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) {
        p.particles_.clear();
        // If emission is still on, the system plays on and refills. A paused one keeps its state,
        // and Advance stops it after it is resumed.
        if (p.emitStopped_ && p.state_ != State::Paused) p.state_ = State::Stopped;
    });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForEachSystem(withChildren, [seconds, restart](ParticleSystem& p) {
        // Going through Stopped makes PlaySelf take its full path, with a new seed and a reset
        // cycle, even if the system was paused or playing.
        if (restart) {
            p.particles_.clear();
            p.state_ = State::Stopped;
            p.emitStopped_ = false;
            p.PlaySelf();
        } else if (p.state_ == State::Stopped) {
            p.PlaySelf();
        }
        // Split into small steps because particles emitted in a step are not aged until the next
        // one: a single 2 s step would leave two seconds' worth of them at age zero. Advance
        // applies simulationSpeed, so `seconds` is time before that scaling.
        float left = seconds;
        while (left > 0) {
            float dt = std::min(left, kSimulateStep);
            p.Advance(dt);
            left -= dt;
        }
    });
}

// True while particles live or the schedule may still emit, which includes a paused system and one
// waiting for its start delay.
bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& p) {
        return !p.particles_.empty() || (p.state_ != State::Stopped && !p.emitStopped_);
    };
    if (!withChildren) return alive(*this);
    for (ParticleSystem* p : node().GetComponentsInChildren<ParticleSystem>(true))
        if (alive(*p)) return true;
    return false;
}

// ---- simulation ----

float ParticleSystem::Pick(const ParticleRange& r) {
    // A constant draws no random number, so turning a constant into a range shifts the later draws
    // for the same seed. For 2 to 6, a draw of 0.25 gives 3.
    if (r.isConstant()) return r.min;
    return r.min + (r.max - r.min) * static_cast<float>(rng_.NextDouble());
}

Color ParticleSystem::Pick(const ParticleColorRange& r) {
    if (r.min == r.max) return r.min;
    // One draw serves the whole colour, so the result lies on the line between the two colours and
    // the channels do not vary separately.
    return Color::LerpUnclamped(r.min, r.max, static_cast<float>(rng_.NextDouble()));
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    if (state_ == State::Stopped) {
        // Emitting by hand does not start the schedule.
        if (particles_.empty()) rng_.SetSeed(useAutoRandomSeed ? EffectsRandom().NextUInt() : randomSeed);
        // Playing lets Advance age these particles, while emitStopped_ keeps the rate and bursts
        // off. Once the last one dies, Advance sets Stopped again.
        state_ = State::Playing;
        emitStopped_ = true;
    }
    EmitMany(count);
}

void ParticleSystem::EmitMany(int count) {
    // What exceeds the limit is dropped, not kept for later: with 95 alive and a limit of 100, a
    // count of 10 adds 5. The cast to int keeps the comparison signed, so a negative limit emits
    // nothing.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

// Picks a point and direction in the shape's own space, applies the shape's rotation and offset,
// and for world space converts both through the node's matrix. Adding or reordering draws changes
// what a fixed seed produces.
void ParticleSystem::EmitOne() {
    Particle p;
    Vector3 pos, dir{0, 1, 0};
    auto u = [this] { return static_cast<float>(rng_.NextDouble()); };
    float arc = Mathf::Clamp(shapeArc, 0.0f, 360.0f) * Mathf::Deg2Rad;
    // The square root spreads points evenly over the area; without it they would crowd the centre.
    // At full thickness a draw of 0.25 lands at half the radius, the circle that holds a quarter
    // of the area. At thickness 0.5 the radii run from half to full.
    auto radial = [&]() {
        if (shapeEmitFromEdge) return shapeRadius;
        float inner = 1 - Mathf::Clamp01(shapeRadiusThickness);
        return shapeRadius * std::sqrt(inner * inner + (1 - inner * inner) * u());
    };
    switch (shape) {
        case ParticleShape::None:
            break;
        case ParticleShape::Cone: {
            float theta = arc * u();
            float r = radial();
            float c = std::cos(theta), s = std::sin(theta);
            pos = {c * r, 0, s * r};
            // The tilt grows with the distance from the axis: at shapeAngle 30 a particle from
            // halfway out leaves at 15 degrees and one from the rim at 30. A zero radius gives k =
            // 0, which avoids dividing by zero and sends particles straight up.
            float k = shapeRadius > 0 ? r / shapeRadius : 0;
            float tilt = Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad * k;
            dir = Vector3{c * std::sin(tilt), std::cos(tilt), s * std::sin(tilt)};
            break;
        }
        case ParticleShape::Circle: {
            float theta = arc * u();
            float r = radial();
            float c = std::cos(theta), s = std::sin(theta);
            pos = {c * r, s * r, 0};
            dir = {c, s, 0};
            break;
        }
        case ParticleShape::Box: {
            Vector3 h = shapeScale * 0.5f;
            // Braced lists are evaluated left to right, so x, y and z take their draws in a fixed
            // order.
            pos = {(u() * 2 - 1) * h.x, (u() * 2 - 1) * h.y, (u() * 2 - 1) * h.z};
            // The side is chosen at random in proportion to its length, so points spread evenly
            // along the outline. For a 6 by 2 box, h is 3 and 1, and three quarters of the
            // particles go to the top and bottom sides. The z drawn above is kept.
            if (shapeEmitFromEdge) {
                // Onto the nearest face in the x-y plane.
                int axis = h.x > 0 && h.y > 0 ? (u() < h.x / (h.x + h.y) ? 1 : 0) : (h.x > 0 ? 1 : 0);
                pos[axis] = (u() < 0.5f ? -1 : 1) * h[axis];
            }
            break;
        }
        case ParticleShape::Edge:
            pos = {(u() * 2 - 1) * shapeRadius, 0, 0};
            break;
        case ParticleShape::Sphere: {
            // A uniform z with a uniform angle gives directions spread evenly over the sphere.
            float z = u() * 2 - 1, theta = u() * 2 * Mathf::PI;
            float rr = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {rr * std::cos(theta), rr * std::sin(theta), z};
            // The cube root fills the volume evenly: a draw of 0.125 gives half the radius, the
            // ball that holds an eighth of the volume.
            pos = dir * (shapeEmitFromEdge ? shapeRadius : shapeRadius * std::cbrt(u()));
            break;
        }
    }
    // Straight up in the shape's space; shapeRotation below still turns it.
    if (!shapeAlignDirection) dir = {0, 1, 0};
    if (shapeRandomizeDirection > 0) {
        float z = u() * 2 - 1, theta = u() * 2 * Mathf::PI;
        float rr = std::sqrt(std::max(0.0f, 1 - z * z));
        Vector3 rnd{rr * std::cos(theta), rr * std::sin(theta), z};
        dir = Vector3::LerpUnclamped(dir, rnd, Mathf::Clamp01(shapeRandomizeDirection)).normalized();
        // Two opposite directions blended half and half cancel to zero, which would leave the
        // particle without a direction.
        if (dir == Vector3::zero()) dir = rnd;
    }
    Quaternion rot = Quaternion::Euler(shapeRotation);
    // Rotation comes before the offset, so shapePosition is not itself turned by shapeRotation.
    pos = rot * pos + shapePosition;
    dir = rot * dir;
    // Only the shape follows the node's scale.
    if (scalingMode == ParticleScalingMode::Shape) pos = Vector3::Scale(pos, transform().lossyScale());

    p.velocity = dir * Pick(startSpeed);
    p.position = pos;
    // World particles are converted once, at birth, and so stay behind when the node moves. Local
    // ones remain in the node's space and BuildQuads converts them for each drawing.
    if (simulationSpace == ParticleSpace::World) {
        Matrix4x4 m = simulationMatrix();
        p.position = m.MultiplyPoint3x4(pos);
        p.velocity = m.MultiplyVector(p.velocity);
    }
    // Keeps the lifetime above zero even when the range yields zero or a negative number.
    p.startLifetime = std::max(Pick(startLifetime), 0.0001f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = Pick(startSize);
    p.rotation = Pick(startRotation);
    p.angularVelocity = Pick(angularVelocity);
    p.startColor = Pick(startColor);
    p.randomSeed = rng_.NextUInt();
    // Appending keeps the list oldest first, an order BuildQuads relies on for sorting.
    particles_.push_back(p);
}

// Ageing comes before emission, so a new particle is first shown at its birth place with its whole
// lifetime left.
void ParticleSystem::Advance(float dt) {
    if (state_ != State::Playing || dt <= 0) return;
    // The start delay, duration and burst times below are all measured in this scaled time.
    dt *= simulationSpeed;

    // Age and move what lives.
    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    // World down is expressed in the node's space, so particles of a rotated node still fall
    // downwards. Turning only the unit direction and multiplying by the length afterwards keeps
    // the strength.
    if (simulationSpace == ParticleSpace::Local && gravityModifier != 0)
        gravity = transform().InverseTransformDirection(gravity.normalized()) * gravity.magnitude();
    // Drag 2 over a 0.1 s step keeps 0.8 of the velocity. The floor at zero stops a particle on a
    // long step, where 1 - drag * dt would turn negative and reverse it.
    float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
    // Survivors are moved down over the dead in a single pass, which keeps their order; swapping
    // with the last element would break the oldest-first rule.
    size_t out = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        Vector3 v = p.velocity;
        // Added to this move only and not stored in p.velocity, so it neither builds up from step
        // to step nor is reduced by drag.
        if (velocityOverLifetimeEnabled) v += velocityOverLifetime;
        p.position += v * dt;
        p.rotation += p.angularVelocity * dt;
        if (out != i) particles_[out] = p;
        ++out;
    }
    particles_.resize(out);

    // Emit.
    if (!emitStopped_) {
        // The part of the step beyond the delay is still used: with 0.05 s of delay left and a
        // step of 0.08 s, emission runs for 0.03 s.
        if (delayLeft_ > 0) {
            delayLeft_ -= dt;
            if (delayLeft_ > 0) return;
            dt = -delayLeft_;
            delayLeft_ = 0;
        }
        float remaining = dt;
        // A long step is cut at the end of each cycle: a looping system of duration 1 given 2.5 s
        // from time 0 runs spans of 1, 1 and 0.5, so no cycle's bursts are passed over.
        while (remaining > 0 && !emitStopped_) {
            float span = duration > 0 ? std::min(remaining, duration - time_) : remaining;
            // Negative when `duration` was lowered below time_ during play; an empty span then
            // simply reaches the end-of-cycle test.
            if (span < 0) span = 0;
            float from = time_;
            time_ += span;
            remaining -= span;
            if (emissionEnabled) {
                // Fractions carry over between steps: at 10 per second a 1/60 s step adds about
                // 0.17, so a particle comes roughly every sixth step.
                emitAccumulator_ += span * rateOverTime;
                int n = BurstCount(std::floor(emitAccumulator_), maxParticles);
                // When particles are due, the whole part is spent even if the limit cut the number
                // emitted, so a full system saves up no backlog. The max keeps a negative rate
                // from building a debt that later emission would have to repay.
                emitAccumulator_ =
                    n > 0 ? emitAccumulator_ - std::floor(emitAccumulator_) : std::max(emitAccumulator_, 0.0f);
                EmitMany(n);
                // Bursts fire in [from, to); the end of a cycle includes its last instant.
                bool cycleEnds = duration > 0 && time_ >= duration - 1e-5f * std::max(1.0f, duration);
                for (size_t b = 0; b < bursts.size(); ++b) {
                    const ParticleBurst& burst = bursts[b];
                    // A cycles value of 0 or less repeats without limit. One step can fire several
                    // repeats: with time 0.5 and interval 0.25, a step from 0.4 to 0.8 fires at
                    // 0.5 and 0.75.
                    while (burst.cycles <= 0 || burstCyclesDone_[b] < burst.cycles) {
                        float t = burstNextTime_[b];
                        if (t < from || t > time_ || (t == time_ && !cycleEnds)) break;
                        if (burst.probability >= 1 || rng_.NextDouble() < burst.probability)
                            EmitMany(BurstCount(Pick(burst.count), maxParticles));
                        // A burst that failed its probability roll still uses up one of its
                        // cycles.
                        ++burstCyclesDone_[b];
                        // The minimum makes time advance even for an interval of 0; with unlimited
                        // cycles the loop would otherwise never end.
                        burstNextTime_[b] += std::max(burst.interval, 0.001f);
                    }
                }
            }
            // Frame times summed in floats fall a hair short of the duration.
            if (duration <= 0 || time_ >= duration - 1e-5f * std::max(1.0f, duration)) {
                if (looping && duration > 0) {
                    // Only the time and the bursts start over. The emission fraction carries on,
                    // so the rate has no gap at the seam, and the start delay is not repeated.
                    time_ = 0;
                    ResetCycle();
                } else {
                    emitStopped_ = true;
                }
            }
        }
        // Distance emission (world movement of the node).
        if (rateOverDistance > 0 && emissionEnabled && !emitStopped_) {
            Vector3 now = transform().position();
            // Without an earlier position there is no distance to measure. At 2 per unit a move of
            // 0.75 adds 1.5: one particle now, 0.5 carried over.
            if (hasLastPosition_) {
                distanceAccumulator_ += Vector3::Distance(now, lastPosition_) * rateOverDistance;
                int n = BurstCount(std::floor(distanceAccumulator_), maxParticles);
                distanceAccumulator_ -= std::floor(distanceAccumulator_);
                EmitMany(n);
            }
            lastPosition_ = now;
            hasLastPosition_ = true;
        }
    }
    // The schedule's end alone does not stop the system; it stays Playing until the particles
    // already emitted have died.
    if (emitStopped_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::Step(float deltaSeconds) {
    totalTime_ += deltaSeconds;
    // Taken before Advance, which may remove the last particle.
    bool had = !particles_.empty();
    Advance(deltaSeconds);
    // Moving particles change the picture; so does the frame the last one dies.
    if (had || !particles_.empty()) Graphics::SetDirty();
}

void ParticleSystem::OnUpdate() {
    Step(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    // Between bursts, or before its start delay is over, a playing system shows nothing new yet.
    if (isPlaying() || !particles_.empty()) EngineLoop::instance().StayAwake();
}

void ParticleSystem::OnEnabled() {
    RegisterDrawSource();
    // Starts this system alone; a child system has a playOnEnable of its own.
    if (playOnEnable) Play(false);
}

void ParticleSystem::OnDisabled() {
    UnregisterDrawSource();
    // A deactivated system ends its particles; it plays again when enabled.
    particles_.clear();
    state_ = State::Stopped;
    emitStopped_ = false;
}

// ---- drawing ----

Matrix4x4 ParticleSystem::simulationMatrix() const {
    const Transform& t = transform();
    switch (scalingMode) {
        case ParticleScalingMode::Hierarchy:
            break;
        case ParticleScalingMode::Local:
            // Takes the node's own scale but world position and rotation, so a scaled parent moves
            // the particles without enlarging them.
            return Matrix4x4::TRS(t.position(), t.rotation(), t.localScale());
        case ParticleScalingMode::Shape:
            // No scale here, because EmitOne has already applied it to the start position.
            return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
    }
    return t.localToWorldMatrix();
}

// Worked out from the age at each drawing and not stored, so a changed curve shows at once on
// living particles.
float ParticleSystem::CurrentSize(const Particle& p) const {
    float s = p.startSize;
    if (sizeOverLifetimeEnabled) s *= sizeOverLifetime.Evaluate(p.normalizedAge());
    return s;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    Color c = p.startColor;
    if (colorOverLifetimeEnabled) c = c * colorOverLifetime.Evaluate(p.normalizedAge());
    return c;
}

void ParticleSystem::BuildQuads(std::vector<ParticleQuad>& out) const {
    out.clear();
    out.reserve(particles_.size());
    bool local = simulationSpace == ParticleSpace::Local;
    Matrix4x4 m = local ? simulationMatrix() : Matrix4x4::identity();
    // A quad has a single size, so the x scale stands for all axes. The absolute value keeps the
    // size positive on a mirrored node.
    float scale = local ? std::fabs(m.lossyScale().x) : 1.0f;
    for (const Particle& p : particles_) {
        ParticleQuad q;
        q.center = local ? m.MultiplyPoint3x4(p.position) : p.position;
        q.size = CurrentSize(p) * scale;
        q.rotation = p.rotation;
        q.color = CurrentColor(p);
        out.push_back(q);
    }
    if (sortMode == ParticleSortMode::None) return;
    // Particles are kept oldest first; drawing later puts in front.
    if (sortMode == ParticleSortMode::OldestInFront) std::reverse(out.begin(), out.end());
}

void ParticleSystem::AppendVertices(const std::vector<ParticleQuad>& quads, Vector3 right, Vector3 up,
                                    std::vector<DrawVertex>& out) const {
    Rect uv{0, 0, 1, 1};
    if (sprite) uv = sprite->uvRect();
    // Bottom left, top left, top right, bottom right: the same order as `corners` below, or the
    // picture would be turned or flipped.
    Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    for (const ParticleQuad& q : quads) {
        float h = q.size * 0.5f;
        // The minus sign makes a positive rotation turn clockwise as seen with `right` to the
        // right and `up` upwards.
        float rad = -q.rotation * Mathf::Deg2Rad;
        float c = std::cos(rad), s = std::sin(rad);
        Vector3 rx = (right * c + up * s) * h;
        Vector3 ry = (up * c - right * s) * h;
        Color32 col(q.color);
        Vector3 corners[4] = {q.center - rx - ry, q.center - rx + ry, q.center + rx + ry, q.center + rx - ry};
        for (int i = 0; i < 4; ++i) out.push_back({corners[i], col, uvs[i]});
    }
}

int ParticleSystem::drawLayer() const { return node().layer(); }

void ParticleSystem::Draw(DrawContext& context) {
    // A node that also has UIParticles adds nothing to this list.
    if (particles_.empty() || !context.list || GetComponent<UIParticles>()) return;
    std::vector<ParticleQuad> quads;
    BuildQuads(quads);
    // Without a camera the quads lie in the world's x-y plane; with one they take its right and up
    // axes and so face it.
    Vector3 right{1, 0, 0}, up{0, 1, 0};
    if (context.camera) {
        right = context.camera->transform().right();
        up = context.camera->transform().up();
    }
    std::vector<DrawVertex> vertices;
    AppendVertices(quads, right, up, vertices);
    DrawState state;
    state.material = material.get();
    if (sprite && sprite->texture()) state.texture = sprite->texture().get();
    int queue = material ? material->renderQueue() : 3000;
    // The whole system sorts as one group by the node's position, so its particles do not
    // interleave by depth with other objects.
    context.list->BeginGroup(queue, sortingOrder, context.DepthOf(transform().position(), queue));
    context.list->AddQuads(state, vertices);
    context.list->EndGroup();
}
