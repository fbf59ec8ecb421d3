#include "platform/services/service_settings.h"

#include <algorithm>
#include <atomic>
#include <string_view>
#include <mutex>

#include "platform/device/reachability.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/debug.h"

namespace tf {
namespace {
std::mutex mutex;
nlohmann::json& Settings() {
  static nlohmann::json settings = nlohmann::json::object();
  return settings;
}

// The switch every stand-in asks about on its own thread, kept beside the document so that the
// question reads an atomic instead of taking the lock to walk it.
std::atomic<bool> offlineSwitch{false};

// Called with the lock held, after every change of the document.
void RereadOfflineSwitch() {
  static const nlohmann::json::json_pointer offlinePointer("/network/offline");
  const nlohmann::json& s = Settings();
  offlineSwitch.store(s.contains(offlinePointer) && s[offlinePointer].is_boolean() && s[offlinePointer].get<bool>(),
                      std::memory_order_relaxed);
}
}  // namespace

bool ServiceSettings::Offline() {
  return offlineSwitch.load(std::memory_order_relaxed) ||
         Reachability::internetReachability() == NetworkReachability::NotReachable;
}

bool ServiceSettings::Load(const std::filesystem::path& file) {
  nlohmann::json doc = ContentLoader::ReadJsonFile(file.string());
  std::lock_guard lock(mutex);
  if (doc.is_discarded() || !doc.is_object()) {
    if (!doc.is_discarded()) Debug::LogError(file.string() + ": expected a JSON object of service settings");
    Settings() = nlohmann::json::object();
    RereadOfflineSwitch();
    return false;
  }
  Settings() = std::move(doc);
  RereadOfflineSwitch();
  return true;
}

void ServiceSettings::Override(const std::string& pointer, nlohmann::json value) {
  std::lock_guard lock(mutex);
  // A section of the wrong type in the file ("privacy": 1) gives way to the command line's value.
  nlohmann::json::json_pointer p(pointer);
  for (nlohmann::json::json_pointer section = p.parent_pointer(); !section.empty(); section = section.parent_pointer()) {
    if (Settings().contains(section) && !Settings()[section].is_object()) {
      Debug::LogError("service settings: " + section.to_string() + " is not a section; replaced by what the command line sets");
      Settings()[section] = nlohmann::json::object();
      break;
    }
  }
  Settings()[p] = std::move(value);
  RereadOfflineSwitch();
}

namespace {
// The member at `pointer` when it names object members only ("/ads/fill"), walked in place, or
// nullptr; `plain` tells whether the pointer was of that kind. Stand-ins read settings on every
// request, and a JSON pointer object would be parsed into new strings each time.
const nlohmann::json* FindMember(const nlohmann::json& doc, std::string_view pointer, bool& plain) {
  plain = !pointer.empty() && pointer.front() == '/' && pointer.find('~') == std::string_view::npos;
  const nlohmann::json* node = &doc;
  for (size_t at = 1; plain && node; ) {
    const size_t end = std::min(pointer.find('/', at), pointer.size());
    if (!node->is_object()) {
      plain = !node->is_array();  // an index is for the full reading below
      return nullptr;
    }
    const auto member = node->find(pointer.substr(at, end - at));
    node = member == node->end() ? nullptr : &*member;
    at = end + 1;
    if (end == pointer.size()) break;
  }
  return plain ? node : nullptr;
}
}  // namespace

nlohmann::json ServiceSettings::Get(const std::string& pointer, const nlohmann::json& fallback) {
  std::lock_guard lock(mutex);
  const nlohmann::json& s = Settings();
  bool plain = false;
  const nlohmann::json* found = FindMember(s, pointer, plain);
  if (!plain) {
    nlohmann::json::json_pointer p(pointer);
    found = s.contains(p) ? &s[p] : nullptr;
  }
  if (!found) return fallback;
  const nlohmann::json& v = *found;
  bool sameKind = v.type() == fallback.type() || (v.is_number() && fallback.is_number()) || fallback.is_null();
  return sameKind ? v : fallback;
}

void ServiceSettings::Reset() {
  std::lock_guard lock(mutex);
  Settings() = nlohmann::json::object();
  RereadOfflineSwitch();
}

}  // namespace tf
