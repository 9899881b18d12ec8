#pragma once
#include <cstdint>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/base/Shared.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Behaviour.h"

class Sprite;
class Material;

/// A value picked per particle: constant when min equals max, else uniform in [min, max].
struct ParticleRange {
    float min = 0;
    float max = 0;
    ParticleRange() = default;
    ParticleRange(float v) : min(v), max(v) {}
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
    bool isConstant() const { return min == max; }
    bool operator==(const ParticleRange&) const = default;
};

/// A start colour: constant, or picked between two colours.
struct ParticleColorRange {
    Color min = Color::white();
    Color max = Color::white();
    ParticleColorRange() = default;
    ParticleColorRange(Color c) : min(c), max(c) {}
    ParticleColorRange(Color a, Color b) : min(a), max(b) {}
    bool operator==(const ParticleColorRange&) const = default;
};

struct ParticleBurst {
    CORVANE_STRUCT(ParticleBurst)
  public:
    float time = 0;
    /// Particles per burst (picked in the range each time).
    ParticleRange count{10};
    /// How many times it fires; 0 = every `interval` for as long as the system emits.
    int cycles = 1;
    float interval = 0.01f;
    /// Chance in [0, 1] that a cycle fires.
    float probability = 1;
    bool operator==(const ParticleBurst&) const = default;
    std::string countText() const;
    void setCountText(const std::string& text);
};

enum class ParticleShape : uint8_t { None, Cone, Circle, Box, Edge, Sphere };
/// World: particles stay where they were born when the node moves. Local: they move with it.
enum class ParticleSpace : uint8_t { Local, World };
enum class ParticleStopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };
/// Which scale a world system takes: its whole hierarchy's, only its own node's, or none but on
/// the emission shape.
enum class ParticleScalingMode : uint8_t { Hierarchy, Local, Shape };
enum class ParticleSortMode : uint8_t { None, OldestInFront, YoungestInFront };
ENUM_NAMES(ParticleShape, None, Cone, Circle, Box, Edge, Sphere)
ENUM_NAMES(ParticleSpace, Local, World)
ENUM_NAMES(ParticleStopBehavior, StopEmitting, StopEmittingAndClear)
ENUM_NAMES(ParticleScalingMode, Hierarchy, Local, Shape)
ENUM_NAMES(ParticleSortMode, None, OldestInFront, YoungestInFront)

/// One live particle.
struct Particle {
    Vector3 position;  // in the system's space (local or world)
    Vector3 velocity;
    float rotation = 0;  // degrees about the view axis
    float angularVelocity = 0;
    float startSize = 1;
    Color startColor = Color::white();
    float startLifetime = 1;
    float remainingLifetime = 1;
    uint32_t randomSeed = 0;
    float age() const { return startLifetime - remainingLifetime; }
    float normalizedAge() const { return startLifetime > 0 ? age() / startLifetime : 1.0f; }
};

/// A camera-facing quad of one particle, ready for the batcher: world centre, size, rotation,
/// colour.
struct ParticleQuad {
    Vector3 center;
    float size = 1;
    float rotation = 0;
    Color color;
};

/// Emits, moves and draws particles on its node, in the world (as camera-facing quads) or under a
/// canvas (as a UI graphic in canvas units). Deterministic: the same `randomSeed` and the same
/// frame times give the same particles. Steps in the update phase on game time (or unscaled).
class ParticleSystem : public Behaviour, public DrawSource {
    CORVANE_OBJECT(ParticleSystem, Behaviour)
  public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Main.
    float duration = 5;
    bool looping = true;
    ParticleRange startDelay{0};
    ParticleRange startLifetime{5};
    ParticleRange startSpeed{5};
    ParticleRange startSize{1};
    ParticleRange startRotation{0};    // degrees
    ParticleRange angularVelocity{0};  // degrees per second
    ParticleColorRange startColor;
    /// Times the world's gravity (9.81 units per second squared, down).
    float gravityModifier = 0;
    /// Velocity lost per second, as a fraction (0 = none).
    float drag = 0;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    /// Under a canvas the canvas places the system, so this acts on world systems only.
    ParticleScalingMode scalingMode = ParticleScalingMode::Hierarchy;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    bool playOnEnable = true;
    ParticleStopBehavior stopAction = ParticleStopBehavior::StopEmitting;
    /// When `useAutoRandomSeed` is false every Play starts from `randomSeed`; else from
    /// `EffectsRandom()`.
    uint32_t randomSeed = 0;
    bool useAutoRandomSeed = false;

    // Emission.
    bool emissionEnabled = true;
    /// Particles per second of system time.
    float rateOverTime = 10;
    /// Particles per unit the node moves (world space systems).
    float rateOverDistance = 0;
    std::vector<ParticleBurst> bursts;

    // Shape, in the node's space. Shapes lie in the x-y plane, the view plane of the table and of
    // the UI: the cone opens along +y from a base in the x-z plane, the circle emits outwards, the
    // box and edge emit along +y.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;  // cone half-angle, degrees
    float shapeRadius = 1;
    /// Fraction of the radius that stays empty in the middle, 0 to 1.
    float shapeRadiusThickness = 1;
    float shapeArc = 360;  // degrees, circle and cone
    Vector3 shapeScale{1, 1, 1};
    Vector3 shapePosition;
    Vector3 shapeRotation;  // degrees
    /// Emit from the surface only (box edges, circle rim).
    bool shapeEmitFromEdge = false;
    /// Directions follow the shape; else everything moves along +y.
    bool shapeAlignDirection = true;
    /// Up to 1: how much the direction is randomised.
    float shapeRandomizeDirection = 0;

    // Over lifetime. Disabled modules leave the start values alone.
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    bool sizeOverLifetimeEnabled = false;
    AnimationCurve sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 1);
    bool velocityOverLifetimeEnabled = false;
    Vector3 velocityOverLifetime;  // added, units per second

    // Rendering.
    Shared<Sprite> sprite;
    Shared<Material> material;
    ParticleSortMode sortMode = ParticleSortMode::None;
    int sortingOrder = 0;
    /// Scales sizes and speeds of a UI system from world units to canvas units.
    float uiScale = 1;

    // Control. `withChildren` also drives the systems on child nodes.
    void Play(bool withChildren = true);
    /// Play and Stop with children, as operations that content and clip events can call.
    void PlayOp();
    void StopOp();
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, outside the emission schedule.
    void Emit(int count);
    /// Runs `seconds` of simulation at once (fixed steps of 1/60 s), from the start when `restart`.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);
    /// Has particles, or will emit more (with children: any of the systems below).
    bool IsAlive(bool withChildren = true) const;

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && !emitStopped_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds since Play, within the current cycle of `duration`.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    /// One simulation step. The engine calls it for every enabled system each frame; tests call
    /// it directly.
    void Step(float deltaSeconds);
    /// Camera-facing quads of the live particles in world space, sorted by `sortMode`.
    void BuildQuads(std::vector<ParticleQuad>& out) const;
    /// Local to world as the scaling mode sees the node: the full matrix, or the node's place and
    /// turn with its own scale (Local) or none (Shape).
    Matrix4x4 simulationMatrix() const;
    /// Current size and colour of a particle (start values through the over-lifetime modules).
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    /// The numbers of what is only shown: the systems' auto seeds and other effects' draws. A stream
    /// apart from the shared one, so that an effect played or not never moves the deals and the
    /// computer players' choices. It starts from the shared generator's seed at each start of the app
    /// and whenever that seed changes, so a seeded run still draws the same.
    static Random& EffectsRandom();

    // Text forms of the ranges and curves, as content writes them: "5" or "1,3"; "#FFFFFF" or
    // "#FFFFFF,#FFD070"; gradients and curves in their own text forms.
    static ParticleRange ParseRange(std::string_view text);
    static std::string RangeText(const ParticleRange& r);
    static ParticleColorRange ParseColorRange(std::string_view text);
    static std::string ColorRangeText(const ParticleColorRange& r);

    int drawLayer() const override;
    void Draw(DrawContext& context) override;
    /// Adds the quads as camera-facing squares (right and up are the view's axes) to a list.
    void AppendVertices(const std::vector<ParticleQuad>& quads, Vector3 right, Vector3 up,
                        std::vector<DrawVertex>& out) const;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

  private:
    enum class State : uint8_t { Stopped, Playing, Paused };
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void EmitOne();
    void EmitMany(int count);
    float Pick(const ParticleRange& r);
    Color Pick(const ParticleColorRange& r);
    void ResetCycle();
    void Advance(float dt);
    template <class F>
    void ForEachSystem(bool withChildren, F&& fn);

    State state_ = State::Stopped;
    bool emitStopped_ = false;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitAccumulator_ = 0;
    float distanceAccumulator_ = 0;
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
    double totalTime_ = 0;
    std::vector<int> burstCyclesDone_;
    std::vector<float> burstNextTime_;
    std::vector<Particle> particles_;
    Random rng_{0};
};
