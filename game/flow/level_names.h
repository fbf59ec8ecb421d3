#pragma once
// The catalogue (content/Resources/Levels/catalogue.json) is the one list of the levels the
// game plays. A remote level order ("LevelName_71_85" in the remote-config template) only
// reorders it: each of its values must name levels that have resources and hold exactly the
// catalogue's levels, or some installations would never see a level.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace LevelNames {

/// The remote parameter that carries a level order.
inline constexpr const char* RemoteOrderKey = "LevelName_71_85";

/// What is wrong with the level orders of `remoteTemplate` (the parameter's default value and
/// every conditional value, under "parameters" or a parameter group), one text each, e.g.
/// "LevelName_71_85 value 'case_2': names \"Dirt2\", which has no level resource"; empty when
/// every order holds the catalogue's levels. A default that uses the in-app value is the
/// catalogue itself.
std::vector<std::string> RemoteOrderProblems(const nlohmann::json& remoteTemplate,
                                             const std::vector<std::string>& catalogue,
                                             const std::function<bool(const std::string&)>& hasResource);

}  // namespace LevelNames
