/*
 * Checks the level orders in a remote configuration template against the catalogue and the
 * existing level resources. RemoteOrderProblems looks for RemoteOrderKey among the top-level
 * parameters and in each parameter group, CheckParameter splits an entry into its default and
 * conditional values, and CheckOrder judges one order. All three add to one list of messages, so a
 * bad order does not stop the others from being checked.
 */
#include "game/flow/level_names.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "game/flow/level_list.h"

namespace LevelNames {
namespace {

using nlohmann::json;

void CheckOrder(const json& value, const std::string& where, const std::set<std::string>& catalogue,
                const std::function<bool(const std::string&)>& hasResource, std::vector<std::string>& problems) {
  // An order that defers to the in-app default carries no list to check. The is_object test comes
  // first because json::value throws on other types.
  if (value.is_object() && value.value("useInAppDefault", false)) return;
  if (!value.is_object() || !value.contains("value") || !value["value"].is_string()) {
    problems.push_back(fmt::format("{}: expected a \"value\" text holding a level order", where));
    return;
  }
  std::string error;
  auto list = LevelList::FromJson(value["value"].get<std::string>(), &error);
  if (!list) {
    problems.push_back(fmt::format("{}: {}", where, error));
    return;
  }
  // The set drops repeats, so a name listed twice is reported at most once and the repeat itself
  // is no problem.
  const std::set<std::string> names(list->levels.begin(), list->levels.end());
  for (const std::string& name : names) {
    if (!hasResource(name))
      problems.push_back(fmt::format("{}: names \"{}\", which has no level resource", where, name));
    else if (!catalogue.count(name))
      problems.push_back(fmt::format("{}: names \"{}\", which the catalogue does not list", where, name));
  }
  // With a catalogue of A and B and an order of A and C, where C has a resource, the loop above
  // reports C as unlisted and this one reports B as left out.
  for (const std::string& name : catalogue)
    if (!names.count(name)) problems.push_back(fmt::format("{}: leaves out \"{}\" of the catalogue", where, name));
}

void CheckParameter(const json& parameter, const std::set<std::string>& catalogue,
                    const std::function<bool(const std::string&)>& hasResource, std::vector<std::string>& problems) {
  if (parameter.contains("defaultValue"))
    CheckOrder(parameter["defaultValue"], fmt::format("{} default value", RemoteOrderKey), catalogue, hasResource,
               problems);
  if (parameter.contains("conditionalValues") && parameter["conditionalValues"].is_object())
    for (const auto& [condition, value] : parameter["conditionalValues"].items())
      CheckOrder(value, fmt::format("{} value '{}'", RemoteOrderKey, condition), catalogue, hasResource, problems);
}

}  // namespace

std::vector<std::string> RemoteOrderProblems(const json& remoteTemplate, const std::vector<std::string>& catalogue,
                                             const std::function<bool(const std::string&)>& hasResource) {
  std::vector<std::string> problems;
  const std::set<std::string> listed(catalogue.begin(), catalogue.end());
  auto check = [&](const json& parameters) {
    if (parameters.is_object() && parameters.contains(RemoteOrderKey))
      CheckParameter(parameters[RemoteOrderKey], listed, hasResource, problems);
  };
  // On a template that is not an object, contains returns false, so the result is an empty list.
  // The const operator[] needs an existing key, hence the test before each access.
  if (remoteTemplate.contains("parameters")) check(remoteTemplate["parameters"]);
  if (remoteTemplate.contains("parameterGroups") && remoteTemplate["parameterGroups"].is_object())
    for (const auto& [group, body] : remoteTemplate["parameterGroups"].items())
      if (body.is_object() && body.contains("parameters")) check(body["parameters"]);
  return problems;
}

}  // namespace LevelNames
