#pragma once
// ParticleSystem: a small emitter of round (or sprite) particles in world space. It emits
// continuously at emissionRate per second and in bursts at set times of each cycle of
// `duration` seconds; particles fly from a circle at the object's position within a cone about
// its up direction, fall with gravity and fade from startColor to endColor over their life.
// Stop() ends emission; live particles finish their lives. Simulation runs on game time in the
// animation phase, drawn or not; its random numbers are its own, so it leaves the game's alone.

#include <cstdint>
#include <random>
#include <vector>

#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/render/renderer.h"

namespace tf {

class Sprite;

struct ParticleBurst {
  /// Seconds into each cycle.
  float time = 0;
  int count = 10;
};

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0.2f;
};

class ParticleSystem : public Renderer {
 public:
  float duration = 1;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 1;
  float startSpeed = 2;
  /// World units across.
  float startSize = 0.2f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  /// Multiplies a gravity of 9.81 world units / s² downwards.
  float gravityModifier = 0;
  float emissionRate = 10;
  std::vector<ParticleBurst> bursts;
  int maxParticles = 200;
  /// Spawn circle radius, world units.
  float radius = 0;
  /// Half-angle of the emission cone in degrees (180: every direction).
  float coneAngle = 25;
  const Sprite* sprite = nullptr;
  unsigned randomSeed = 1;

  ~ParticleSystem() override;
  void Awake() override;
  /// Starts playing when playOnAwake, each time the effect is shown.
  void OnEnable() override;
  void OnDisable() override;

  /// Starts (or restarts) a cycle of emission. Main thread.
  void Play();
  /// Stops emitting; with `clear` also removes the live particles.
  void Stop(bool clear = false);
  /// True while emitting or while particles are alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  /// True between Play and Stop (or the end of a one-shot cycle).
  bool isEmitting() const { return emitting_; }
  /// Emits `count` particles at once, whether playing or not.
  void Emit(int count);
  /// Removes the live particles; emission goes on.
  void Clear() { particles_.clear(); }
  /// Live particles now; their list, for tests and effects that follow them.
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  /// Advances by `dt` seconds (the render module calls this every frame).
  void Simulate(float dt);
  void Draw(const RenderView& view) override;
  /// Every enabled system on an active object (the module simulates them).
  static void SimulateAll(float dt);
  /// Whether any system exists (enabled or not). Main thread.
  static bool AnyListed();

 private:
  float Random01();
  /// SimulateAll's work when there are systems; out of line, so that the scenes without any
  /// pay one test.
  [[gnu::noinline]] static void SimulateEach(float dt);
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitCarry_ = 0;
  std::minstd_rand rng_;
};

template <>
struct FieldCodec<ParticleBurst> {
  static bool Read(const nlohmann::json& j, ParticleBurst& v, ReadContext& ctx);
  static void Write(const ParticleBurst& v, nlohmann::json& j) { j = {{"time", v.time}, {"count", v.count}}; }
  static void Copy(const ParticleBurst& from, ParticleBurst& to, CloneContext&) { to = from; }
};

}  // namespace tf
