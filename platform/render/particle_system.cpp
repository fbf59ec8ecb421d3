/*
 * Runs particle effects: it keeps a list of the live ones, steps them by frame time and draws
 * their particles as sprites or plain circles. An effect joins the list in Awake and leaves it in
 * its destructor, so disabled effects stay listed and are passed over at each step. SimulateAll
 * drives Simulate, which ages and moves the particles, drops the expired ones and then asks for
 * new ones. Play, the bursts and the steady rate create particles through Emit alone, so
 * maxParticles limits them all.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/animation_module.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite.h"

namespace tf {
namespace {

// The pointers do not own their effects. As a function-local static, the list is built on first
// use, whatever order other statics start in.
std::vector<ParticleSystem*>& Systems() {
  static std::vector<ParticleSystem*> list;
  return list;
}

}  // namespace

ParticleSystem::~ParticleSystem() {
  auto& list = Systems();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void ParticleSystem::Awake() {
  // A seed of 0 becomes 1, so both give the same sequence. Seeding happens only here: a later
  // Play() continues the sequence instead of repeating it.
  rng_.seed(randomSeed ? randomSeed : 1);
  Systems().push_back(this);
  WakeAnimationModule();
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  // Deactivated effects start clean when shown again, as players expect.
  emitting_ = false;
  particles_.clear();
}

float ParticleSystem::Random01() { return std::uniform_real_distribution<float>(0, 1)(rng_); }

void ParticleSystem::Play() {
  emitting_ = true;
  cycleTime_ = 0;
  // Drops the fraction of a particle left from the last run, so a restart does not emit its first
  // one early.
  emitCarry_ = 0;
  // Bursts at time 0 go out at once so Play() followed by a check sees them.
  for (const ParticleBurst& b : bursts)
    if (b.time <= 0) Emit(b.count);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // Position and direction are read once per call, so particles already in flight do not follow
  // the object when it moves.
  Vector3 origin = transform().position();
  Vector3 up = transform().up();
  float baseAngle = std::atan2(up.y, up.x);
  // Once maxParticles are alive the rest of the request is dropped, not queued. A zero or negative
  // count emits nothing.
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
    // The square root spreads spawn points evenly over the circle's area: a draw of 0.25 gives
    // half the radius, and that inner circle holds a quarter of the area.
    float spawnAngle = Random01() * 2 * Pi, spawnRadius = radius * std::sqrt(Random01());
    // Random01() * 2 - 1 runs from -1 to 1. With up at 90 degrees and a coneAngle of 25,
    // directions fall between 65 and 115 degrees.
    float a = baseAngle + (Random01() * 2 - 1) * coneAngle * Deg2Rad;
    Particle p;
    p.position = origin + Vector3{std::cos(spawnAngle) * spawnRadius, std::sin(spawnAngle) * spawnRadius, 0};
    p.velocity = Vector3{std::cos(a), std::sin(a), 0} * startSpeed;
    // The minimum keeps the lifetime above zero, because Draw divides by it.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so this step's gravity already counts in the move: from
    // rest with a modifier of 1 and dt 0.1, velocity.y becomes -0.981 and the particle drops
    // 0.0981.
    p.velocity.y -= 9.81f * gravityModifier * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before any are emitted, which frees their places under maxParticles. The
  // order of the survivors, and so their drawing order, is kept.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  // Tested after the ageing above, so particles of a stopped effect still move and die.
  if (!emitting_) return;
  float before = cycleTime_, after = cycleTime_ + dt;
  // The range leaves out its start and includes its end, so a burst on a step boundary fires once:
  // one at 0.5 goes out in the step from 0.4 to 0.5, not in the next. Bursts at time 0 never match
  // here; Play and the loop restart send them.
  for (const ParticleBurst& b : bursts)
    if (b.time > before && b.time <= after) Emit(b.count);
  // Carries the fraction between steps. At 10 per second and dt 0.016 each step adds 0.16, so the
  // seventh reaches 1.12, emits one particle and keeps 0.12.
  emitCarry_ += emissionRate * dt;
  int whole = static_cast<int>(emitCarry_);
  emitCarry_ -= whole;
  Emit(whole);
  cycleTime_ = after;
  if (cycleTime_ >= duration) {
    if (looping) {
      cycleTime_ -= duration;
      for (const ParticleBurst& b : bursts)
        if (b.time <= 0) Emit(b.count);
    } else {
      emitting_ = false;
    }
  }
}

void ParticleSystem::Draw(const RenderView& view) {
  for (const Particle& p : particles_) {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color c = Color::Lerp(startColor, endColor, t);
    Vector2 centre = view.ToDraw(p.position);
    // Half the drawn width: a size of 0.2 at 100 pixels per unit gives 10. Particles face the
    // screen unrotated, as the corners are offset along the drawing axes.
    float half = p.size * view.pixelsPerUnit * 0.5f;
    if (sprite) {
      Vector2 corners[4] = {centre + Vector2{-half, -half}, centre + Vector2{half, -half}, centre + Vector2{half, half},
                            centre + Vector2{-half, half}};
      float uv[4];
      sprite->UV(uv);
      Graphics::DrawQuad(sprite->texture(), corners, uv, c);
    } else {
      Graphics::FillCircle(centre, half, c);
    }
  }
}

void ParticleSystem::SimulateAll(float dt) {
  if (!Systems().empty()) SimulateEach(dt);  // most scenes have none: one test
}

bool ParticleSystem::AnyListed() { return !Systems().empty(); }

void ParticleSystem::SimulateEach(float dt) {
  // Copy: an effect may be destroyed by code reacting to another's state, never mid-step. The
  // copy's storage is kept from frame to frame.
  static std::vector<ParticleSystem*> pass;
  pass.assign(Systems().begin(), Systems().end());
  // The list also holds disabled effects, since they join in Awake, so each one is checked here.
  for (ParticleSystem* s : pass)
    if (s->isActiveAndEnabled()) s->Simulate(dt);
}

bool FieldCodec<ParticleBurst>::Read(const nlohmann::json& j, ParticleBurst& v, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected {\"time\": seconds, \"count\": n}");
  bool ok = true;
  if (j.contains("time")) {
    auto scope = ctx.Enter("time");
    // The read stands before `&& ok`, so a bad time does not keep count from being read. A key
    // that is absent leaves its member as it was.
    ok = FieldCodec<float>::Read(j["time"], v.time, ctx) && ok;
  }
  if (j.contains("count")) {
    auto scope = ctx.Enter("count");
    ok = FieldCodec<int>::Read(j["count"], v.count, ctx) && ok;
  }
  return ok;
}

TF_REGISTER(ParticleSystem) {
  type.Base<Renderer>()
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("radius", &ParticleSystem::radius)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("sprite", &ParticleSystem::sprite)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop)
      .Operation("Clear", &ParticleSystem::Clear);
}

}  // namespace tf
