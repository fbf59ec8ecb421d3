#include "sdk/core/event_system_enabler.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "tests/support/engine_fixture.h"

namespace Monetization {
namespace {

class InputModule : public tf::Behaviour {};

class EventSystemEnablerTest : public tf::testing::EngineTest {};

TEST_F(EventSystemEnablerTest, ATemplatesOwnEventSystemRunsOnlyWhereTheSceneHasNone) {
  for (bool sceneHasOne : {false, true}) {
    SCOPED_TRACE(sceneHasOne);
    tf::EventSystem* scene = nullptr;
    if (sceneHasOne) scene = tf::GameObject::Create("EventSystem")->AddComponent<tf::EventSystem>();
    // The usual template layout: its event system comes before the enabler, so it is enabled,
    // and current, by the time the enabler looks.
    tf::GameObject* panel = tf::GameObject::Create("Panel");
    panel->SetActive(false);
    auto* own = panel->AddComponent<tf::EventSystem>();
    auto* module = panel->AddComponent<InputModule>();
    auto* enabler = panel->AddComponent<EventSystemEnabler>();
    enabler->m_EventSystem = own;
    enabler->m_InputModule = module;
    panel->SetActive(true);
    EXPECT_EQ(own->enabled(), !sceneHasOne);
    EXPECT_EQ(module->enabled(), !sceneHasOne);
    EXPECT_EQ(tf::EventSystem::current(), sceneHasOne ? scene : own);
    tf::Destroy(panel);
    if (scene) tf::Destroy(&scene->gameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace Monetization
