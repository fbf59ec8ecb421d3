/*
 * Holds the table of level names that sets the playing order. Awake publishes the instance and
 * fills an empty table from the shipped JSON file. ParseLevelRemoteData later replaces the table
 * with the stored order or, when none is stored, with the remote one, which it then stores. Both
 * texts pass through LevelList, and a refused text leaves names and case number as they were.
 */
#include "game/flow/get_remote_levels.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/flow/level_list.h"
#include "platform/engine/application.h"
#include "game/flow/sdk_bridge.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "platform/storage/player_prefs.h"

using tf::PlayerPrefs;

namespace {
const char* const StoredOrderKey = "Level_RemoteValues";
const char* const CaseEventSentKey = "IsLevelRemoteCaseEventSent";
const char* const RemoteKey = "LevelName_71_85";
}  // namespace

// Readers may look for the catalogue from their own Awake in the first scene, so it is published
// as early as it exists and again at Start.
void GetRemoteLevels::Awake() {
  Instance = this;
  if (levelNames.empty() && !catalogue.empty()) levelNames = ReadCatalogueFile(catalogue);
}

std::vector<std::string> GetRemoteLevels::ReadCatalogueFile(const std::string& path) {
  auto file = tf::Application::contentPath() / "Resources" / (path + ".json");
  std::ifstream in(file);
  if (!in) {
    tf::Debug::LogError(file.string() + ": missing; the catalogue has no levels");
    return {};
  }
  // With exceptions turned off, malformed text gives a discarded value, which the test below
  // catches.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> names;
  if (j.is_discarded() || !j.is_object() || !j.contains("levels") || !j["levels"].is_array()) {
    tf::Debug::LogError(file.string() + ": field 'levels': expected an array of level names");
    return {};
  }
  for (size_t i = 0; i < j["levels"].size(); ++i) {
    const auto& entry = j["levels"][i];
    if (!entry.is_string()) {
      tf::Debug::LogError(file.string() + ": field 'levels[" + std::to_string(i) + "]': expected a string; skipped");
      // Later names move up to close the gap: "A", 7, "B" gives A and B.
      continue;
    }
    names.push_back(entry.get<std::string>());
  }
  return names;
}

void GetRemoteLevels::Start() {
  Instance = this;
  if (!transform().parent()) tf::DontDestroyOnLoad(&gameObject());
}

void GetRemoteLevels::OnDestroy() {
  // Another instance may have published itself since, and its pointer must survive this one's end.
  if (Instance == this) Instance = nullptr;
}

void GetRemoteLevels::ParseLevelRemoteData() {
  // Once the key exists this branch always returns, even when the stored text is refused, so the
  // remote value is not consulted.
  if (PlayerPrefs::HasKey(StoredOrderKey)) {
    std::string stored = PlayerPrefs::GetString(StoredOrderKey);
    std::string error;
    auto list = LevelList::FromJson(stored, &error);
    if (!list) {
      tf::Debug::LogError("stored setting '" + std::string(StoredOrderKey) + "': " + error + "; the level order is unchanged");
      return;
    }
    levelNames = list->levels;
    caseNumber = list->caseNumber;
    tf::Debug::Log("Local Level RemoteValues : " + stored);
    return;
  }
  std::string text = SdkBridge::RemoteString(RemoteKey);
  // Counted in UTF-16 code units, as the server counts: anything shorter than "{ }" is no order.
  size_t units = 0;
  // Skips UTF-8 continuation bytes, and counts a lead byte of F0 or more as a surrogate pair.
  // "{é}" has 4 bytes but 3 units and goes on to the parser; "{}" has 2 and is ignored.
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;
    units += (c >= 0xF0) ? 2 : 1;
  }
  if (units < 3) return;
  std::string error;
  auto list = LevelList::FromJson(text, &error);
  if (!list) {
    tf::Debug::LogError("remote value '" + std::string(RemoteKey) + "': " + error + "; the level order is unchanged");
    return;
  }
  levelNames = list->levels;
  caseNumber = list->caseNumber;
  // The stored flag limits the event to the first accepted remote order.
  if (PlayerPrefs::GetInt(CaseEventSentKey) == 0) {
    PlayerPrefs::SetInt(CaseEventSentKey, 1);
    SdkBridge::SendAppMetricaEvent(AnalyticsType::Extras, {"Level ABTest Cases", std::to_string(caseNumber)});
  }
  // Stored only after the parse succeeded, so a refused text cannot become the pinned order.
  PlayerPrefs::SetString(StoredOrderKey, text);
  tf::Debug::Log("Cloud RemoteValues : " + text);
}

void GetRemoteLevels::CopyInto(std::vector<std::string>& table) {
  if (!Instance) return;
  const auto& names = Instance->levelNames;
  // Stops at the shorter list: 3 names copied into a table of 5 leave its last two entries
  // unchanged.
  for (size_t i = 0; i < names.size() && i < table.size(); ++i) table[i] = names[i];
}

TF_REGISTER(GetRemoteLevels) {
  type.Base<tf::Behaviour>()
      .Field("levelNames", &GetRemoteLevels::levelNames)
      .Field("catalogue", &GetRemoteLevels::catalogue)
      .Operation("ParseLevelRemoteData", &GetRemoteLevels::ParseLevelRemoteData);
}
