// Registration: the name comes from the class unless given, and a name taken twice stops the
// program at start, naming both registrations.

#include <gtest/gtest.h>

#include "platform/engine/component.h"
#include "platform/engine/type_registry.h"

namespace tf {
namespace {

class SelfNamedProbe : public Behaviour {};
TF_REGISTER(SelfNamedProbe) { type.Base<Behaviour>(); }

class OtherNamedProbe : public Behaviour {};
TF_REGISTER(OtherNamedProbe, "TestOtherName") { type.Base<Behaviour>(); }

TEST(TypeRegistryTest, NameComesFromTheClassUnlessGiven) {
  ASSERT_NE(TypeRegistry::Find("SelfNamedProbe"), nullptr);
  EXPECT_EQ(TypeRegistry::Find("SelfNamedProbe")->type, std::type_index(typeid(SelfNamedProbe)));
  EXPECT_EQ(TypeRegistry::Find("OtherNamedProbe"), nullptr);
  ASSERT_NE(TypeRegistry::Find("TestOtherName"), nullptr);
  EXPECT_NE(TypeRegistry::Find("TestOtherName")->where.find("type_registry_test.cpp:"), std::string::npos);
}

TEST(TypeRegistryDeathTest, DuplicateNameStopsNamingBothRegistrations) {
  class Intruder : public Behaviour {};
  EXPECT_DEATH(TypeRegistry::Add("SelfNamedProbe", typeid(Intruder), "intruder.cpp:7"),
               "type name \"SelfNamedProbe\" is registered twice: at .*type_registry_test.cpp:13 and at intruder.cpp:7");
}

}  // namespace
}  // namespace tf
