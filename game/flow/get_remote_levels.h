#pragma once
// GetRemoteLevels: the level catalogue. Its authored list is the default playing order; the first
// remote order an installation accepts is stored and wins over the server from then on, so a
// player stays in the A/B case first assigned.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"

class GetRemoteLevels : public tf::Behaviour {
 public:
  static inline GetRemoteLevels* Instance = nullptr;
  std::vector<std::string> levelNames;
  std::int32_t caseNumber = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  /// Applies the pinned order, or else the server's "LevelName_71_85"; a bad text changes
  /// nothing and logs one line. Main thread.
  void ParseLevelRemoteData();
  /// Copies the names over `table` position by position; entries past its end are ignored.
  static void CopyInto(std::vector<std::string>& table);

  /// The names listed in content/Resources/<path>.json ({"levels": [...]}); empty, with one
  /// error line naming the file and field, when it is missing or malformed. Main thread.
  static std::vector<std::string> ReadCatalogueFile(const std::string& path);

  /// Resource path of the shipped catalogue, read at Awake when no names are authored.
  std::string catalogue = "Levels/catalogue";
};
