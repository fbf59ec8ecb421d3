/*
 * Checks, through a table of small JSON documents, which joint-loss content loads and which is
 * refused with an exact error line. Rows are written out in full or built by a helper that makes a
 * basket, its slots and one cloth whose component text the row supplies. The fixture makes the
 * game scene first, then one loop hands every row to the shared content check under the file name
 * loss.json, which is why the expected errors begin with that name. An empty expected error means
 * the document must load.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/content_loader.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "tests/game/mechanics/mechanics_fixture.h"

// Joint-loss content that a watcher or the laundry line cannot work with is refused at load.

namespace tf::testing {
namespace {

class JointLossLimitsTest : public MechanicsTest {
 public:
  void SetUp() override {
    MechanicsTest::SetUp();
    MakeGameScene();
  }
};

// A basket with `slots` folded-cloth slots and three colours per channel, and a cloth on the line.
std::string Laundry(int slots, const std::string& cloth) {
  // The text is a comma-separated run of objects with no enclosing brackets, the same shape as the
  // rows written by hand. The basket has the id that the rows refer to as #basket.
  std::string objects = R"({"id": "basket", "name": "Basket", "components": [{"type": "UntieClothsManager",
      "clothColorsCode_1": [1, 0, 0], "clothColorsCode_2": [0, 1, 0], "clothColorsCode_3": [0, 0, 1],
      "clothSprites": [)";
  // The comma goes before every entry but the first, so two slots give "#slot0/SpriteRenderer",
  // "#slot1/SpriteRenderer" and none gives an empty list.
  for (int i = 0; i < slots; ++i)
    objects += std::string(i ? ", " : "") + "\"#slot" + std::to_string(i) + "/SpriteRenderer\"";
  objects += "]}]}";
  // These ids must match the #slot references written above, or a row would fail on a missing
  // object instead of the rule it tests.
  for (int i = 0; i < slots; ++i)
    objects += R"(, {"id": "slot)" + std::to_string(i) +
               R"(", "name": "Slot", "components": [{"type": "SpriteRenderer"}]})";
  return objects + R"(, {"name": "Cloth", "components": [{"type": "SpriteRenderer"}, )" + cloth + "]}";
}

// A cloth number must index all four of the basket's lists, so the shortest one sets the limit.
// With lengths 3, 3, 2 and 3, number 2 is refused and the message names the list of two. The last
// row gives no cloth number, and its error is expected on the basket itself.
TEST_F(JointLossLimitsTest, ContentAJointLossMechanicCannotWorkWithIsRefusedAtLoad) {
  const struct {
    const char* name;
    std::string objects, error;  // error "" when the document loads
  } cases[] = {
      {"a watcher on a hinged object",
       R"({"name": "Cork", "components": [{"type": "Rigidbody2D"}, {"type": "HingeJoint2D"},
           {"type": "OpenBottal"}]})",
       ""},
      {"a watcher with no hinge to watch",
       R"({"name": "Loose", "components": [{"type": "Rigidbody2D"}, {"type": "BreakJoints"}]})",
       "loss.json: Loose/JointLossWatcher: expected a HingeJoint2D on the object for BreakJoints to watch, found none"},
      {"a cloth its basket has a look for",
       Laundry(3, R"({"type": "UntieCloth", "clothsManager": "#basket/UntieClothsManager", "clothNumber": 2})"), ""},
      {"a cloth without a basket", Laundry(3, R"({"type": "UntieCloth", "clothNumber": 0})"),
       "loss.json: Cloth/UntieCloth: expected \"clothsManager\" to name an UntieClothsManager"},
      {"a cloth number beyond the lists",
       Laundry(3, R"({"type": "UntieCloth", "clothsManager": "#basket/UntieClothsManager", "clothNumber": 3})"),
       "loss.json: Cloth/UntieCloth: expected \"clothNumber\" from 0 to 2, the entries in \"clothSprites\" of "
       "\"clothsManager\", found 3"},
      {"a negative cloth number",
       Laundry(3, R"({"type": "UntieCloth", "clothsManager": "#basket/UntieClothsManager", "clothNumber": -1})"),
       "loss.json: Cloth/UntieCloth: expected \"clothNumber\" from 0 to 2, the entries in \"clothSprites\" of "
       "\"clothsManager\", found -1"},
      {"a cloth number held to the shortest list it indexes",
       R"({"id": "basket", "name": "Basket", "components": [{"type": "UntieClothsManager",
           "clothColorsCode_1": [1, 0, 0], "clothColorsCode_2": [0, 1, 0], "clothColorsCode_3": [0, 0],
           "clothSprites": ["#s/SpriteRenderer", "#s/SpriteRenderer", "#s/SpriteRenderer"]}]},
         {"id": "s", "name": "Slot", "components": [{"type": "SpriteRenderer"}]},
         {"name": "Cloth", "components": [{"type": "UntieCloth", "clothsManager": "#basket/UntieClothsManager",
           "clothNumber": 2}]})",
       "loss.json: Cloth/UntieCloth: expected \"clothNumber\" from 0 to 1, the entries in \"clothColorsCode_3\" of "
       "\"clothsManager\", found 2"},
      {"a basket short of slots",
       Laundry(2, R"({"type": "UntieCloth", "clothsManager": "#basket/UntieClothsManager"})"),
       "loss.json: Basket/UntieClothsManager: expected at least 3 entries in \"clothSprites\", found 2"},
  };
  for (const auto& c : cases) {
    // Failures inside the shared check would otherwise not tell which row they came from.
    SCOPED_TRACE(c.name);
    ExpectContent(c.objects, "loss.json", c.error);
  }
}

}  // namespace
}  // namespace tf::testing
