/*
 * Checks that Receives() answers true for exactly the callbacks a component's class overrides, and
 * that IsBehaviour() tells behaviours from plain components. Small part types are put on one
 * object, and each table row pairs a part with the bits it should have. The loop then asks every
 * part about every callback bit, so a missing bit and a surplus bit both fail.
 */
#include "platform/engine/component.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// Each overrides exactly one callback, so a bit given to the wrong callback shows.
struct TriggerEnterOnly : Behaviour {
  void OnTriggerEnter2D(Collider2D&) override {}
};
struct TriggerExitOnly : Behaviour {
  void OnTriggerExit2D(Collider2D&) override {}
};
struct CollisionEnterOnly : Behaviour {
  void OnCollisionEnter2D(const Collision2D&) override {}
};
struct CollisionExitOnly : Behaviour {
  void OnCollisionExit2D(const Collision2D&) override {}
};
struct JointBreakOnly : Behaviour {
  void OnJointBreak2D(Joint2D&) override {}
};
struct MouseDownOnly : Behaviour {
  void OnMouseDown() override {}
};
struct MouseUpOnly : Behaviour {
  void OnMouseUp() override {}
};
struct AsButtonOnly : Behaviour {
  void OnMouseUpAsButton() override {}
};
// Update has no bit among those tested, so overriding it must leave them all clear.
struct HearsNothing : Behaviour {
  void Update() override {}
};
// Overrides nothing itself; the mouse down bit has to come from the override it inherits.
struct InheritsMouseDown : MouseDownOnly {};
struct PlainPart : Component {};
// The name lets AddComponent make the part from a string. The registered base is Behaviour, not
// MouseDownOnly, so the expected bit cannot come from the stated base type.
TF_REGISTER(InheritsMouseDown, "TestInheritsMouseDown") { type.Base<Behaviour>(); }

using ComponentTraitsTest = testing::EngineTest;

TEST_F(ComponentTraitsTest, APartReceivesExactlyTheCallbacksItsClassOverrides) {
  using C = Component;
  GameObject* o = GameObject::Create("o");
  struct Case {
    const char* type;
    Component* part;
    std::uint16_t expected;  // besides kBehaviourType for behaviours
    // Defaults to true, so only the plain component and the transform have to state it.
    bool behaviour = true;
  };
  const Case cases[] = {
      {"trigger enter", o->AddComponent<TriggerEnterOnly>(), C::kTriggerEnterCallback},
      {"trigger exit", o->AddComponent<TriggerExitOnly>(), C::kTriggerExitCallback},
      {"collision enter", o->AddComponent<CollisionEnterOnly>(), C::kCollisionEnterCallback},
      {"collision exit", o->AddComponent<CollisionExitOnly>(), C::kCollisionExitCallback},
      {"joint break", o->AddComponent<JointBreakOnly>(), C::kJointBreakCallback},
      {"mouse down", o->AddComponent<MouseDownOnly>(), C::kMouseDownCallback},
      {"mouse up", o->AddComponent<MouseUpOnly>(), C::kMouseUpCallback},
      {"as button", o->AddComponent<AsButtonOnly>(), C::kMouseUpAsButtonCallback},
      {"no callback", o->AddComponent<HearsNothing>(), 0},
      {"inherited, by type", o->AddComponent<InheritsMouseDown>(), C::kMouseDownCallback},
      {"inherited, by name", o->AddComponent("TestInheritsMouseDown"), C::kMouseDownCallback},
      {"plain component", o->AddComponent<PlainPart>(), 0, false},
      {"transform", &o->transform(), 0, false},
  };
  // A new callback bit must be added here too, or no row checks it. With these eight, the trigger
  // enter part must answer true once and false seven times.
  const std::uint16_t everyCallback[] = {C::kTriggerEnterCallback,  C::kTriggerExitCallback, C::kCollisionEnterCallback,
                                         C::kCollisionExitCallback, C::kJointBreakCallback,  C::kMouseDownCallback,
                                         C::kMouseUpCallback,       C::kMouseUpAsButtonCallback};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_NE(c.part, nullptr);
    EXPECT_EQ(c.part->IsBehaviour(), c.behaviour);
    for (std::uint16_t callback : everyCallback)
      EXPECT_EQ(c.part->Receives(callback), (c.expected & callback) != 0) << "callback bit " << callback;
  }
}

}  // namespace
}  // namespace tf
