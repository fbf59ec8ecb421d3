/*
 * Keeps one active and one persistent scene and swaps the active one for a scene built from JSON.
 * A request is checked and stored as the single pending load; once its frame has come,
 * LoadSceneNow builds the replacement, destroys the old objects, switches over and tells the
 * listeners. The state behind S() is shared by these steps, and pendingLoadFrame_ mirrors the
 * frame of the pending entry, so the two must change together. Build indices resolve through the
 * list that LoadBuildList fills, so loading by index fails until that has run.
 */
#include "platform/engine/scene_manager.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/engine/application.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/debug.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"

namespace tf {
namespace {

struct State {
  std::unique_ptr<Scene> persistent;
  std::unique_ptr<Scene> active;
  std::vector<std::string> build;
  std::vector<std::pair<int, std::function<void(Scene&)>>> listeners;
  int nextListener = 1;
  struct Pending {
    std::string name;
    int notBeforeFrame = 0;
    std::shared_ptr<AsyncOperation> operation;
  };
  std::optional<Pending> pending;
};

State& S() {
  static State state;
  return state;
}

std::filesystem::path SceneFile(const std::string& name) {
  return Application::contentPath() / "Scenes" / (name + ".json");
}

// Returns the first position when a name is listed twice, and -1 for a scene outside the build
// list.
int IndexOf(const std::string& name) {
  const auto& build = S().build;
  auto it = std::find(build.begin(), build.end(), name);
  return it == build.end() ? -1 : static_cast<int>(it - build.begin());
}

// A scene is named, never reached by a path: a name cannot leave the Scenes folder.
bool IsSceneName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

bool IsKnown(const std::string& name) {
  if (!IsSceneName(name)) return false;
  // A scene file that is not in the build list is accepted too and loads with index -1. A listed
  // name passes without a look at the disk, so a missing file shows up only when the load is
  // performed.
  return IndexOf(name) >= 0 || std::filesystem::is_regular_file(SceneFile(name));
}

std::string NameAt(int index) {
  const auto& build = S().build;
  // With three scenes listed, 0 to 2 are valid and 3 or -1 logs an error. The empty result can
  // stand for failure because LoadBuildList rejects empty names.
  if (index < 0 || index >= static_cast<int>(build.size())) {
    Debug::LogError("Scene with build index " + std::to_string(index) + " couldn't be loaded: the build has " +
                    std::to_string(build.size()) + " scenes");
    return {};
  }
  return build[index];
}

}  // namespace

void SceneManager::Finish(AsyncOperation& op, bool succeeded, bool superseded) {
  // The flags are set before the callback runs, so it reads the final outcome from the operation.
  op.done_ = true;
  op.succeeded_ = succeeded;
  op.superseded_ = superseded;
  if (op.completed) op.completed(op);
}

void SceneManager::Request(const std::string& name, int delayFrames, std::shared_ptr<AsyncOperation> op) {
  if (!IsKnown(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build's scene list");
    return;
  }
  std::shared_ptr<AsyncOperation> replaced = S().pending ? std::move(S().pending->operation) : nullptr;
  // A load asked for in frame 100 is due from frame 100 with a delay of 0, and from frame 101 with
  // a delay of 1.
  S().pending = State::Pending{name, Time::frameCount() + delayFrames, std::move(op)};
  pendingLoadFrame_ = S().pending->notBeforeFrame;
  // The newer request wins; the older one's waiters must still hear that it is over. Its
  // callback runs after the new request is in place, so it may ask for yet another load.
  if (replaced) Finish(*replaced, false, true);
}

bool SceneManager::LoadBuildList() {
  std::string file = (Application::contentPath() / "Scenes" / "build.json").string();
  nlohmann::json doc = ContentLoader::ReadJsonFile(file);
  if (doc.is_discarded()) return false;
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    Debug::LogError(file + ": /scenes: expected a list of scene names");
    return false;
  }
  // Names are gathered aside, so one bad entry leaves the previous build list in place.
  std::vector<std::string> names;
  for (const auto& n : doc["scenes"]) {
    if (!n.is_string()) {
      Debug::LogError(file + ": /scenes: expected scene names as texts");
      return false;
    }
    if (!IsSceneName(n.get<std::string>())) {
      Debug::LogError(file + ": /scenes: expected scene names, not the path \"" + n.get<std::string>() + "\"");
      return false;
    }
    names.push_back(n.get<std::string>());
  }
  S().build = std::move(names);
  return true;
}

const std::vector<std::string>& SceneManager::BuildScenes() { return S().build; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().build.size()); }

void SceneManager::LoadScene(const std::string& name) { Request(name, 0, nullptr); }

void SceneManager::LoadScene(int buildIndex) {
  std::string name = NameAt(buildIndex);
  if (!name.empty()) LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  Request(name, 1, op);
  // The pending slot shows whether Request accepted the operation. A refused one never reaches
  // `completed`, since the caller has had no chance to set it yet.
  if (!S().pending || S().pending->operation != op) op->done_ = true;  // refused: done, not succeeded
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  std::string name = NameAt(buildIndex);
  if (name.empty()) {
    auto op = std::make_shared<AsyncOperation>();
    op->done_ = true;
    return op;
  }
  return LoadSceneAsync(name);
}

void SceneManager::ReloadActiveScene() { LoadScene(GetActiveScene().name()); }

void SceneManager::PerformLoad() {
  auto& pending = S().pending;
  if (!pending || Time::frameCount() < pending->notBeforeFrame) return;
  // The request is taken out and the slot cleared before loading. Listeners and object callbacks
  // may ask for another load meanwhile, and clearing afterwards would wipe that new request.
  State::Pending request = std::move(*pending);
  pending.reset();
  pendingLoadFrame_ = std::numeric_limits<int>::max();
  bool ok = LoadSceneNow(request.name);
  if (request.operation) Finish(*request.operation, ok, false);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  std::string file = SceneFile(name).string();
  // GetActiveScene creates an empty scene when there is none, which also guarantees that
  // S().active is not null when it is dereferenced below.
  const std::string kept = GetActiveScene().name();
  auto refuse = [&] {
    Debug::LogError("Scene '" + name + "' was not loaded; '" + kept + "' stays");
    return false;
  };
  if (!IsSceneName(name)) return refuse();
  nlohmann::json doc = ContentLoader::ReadJsonFile(file);
  if (doc.is_discarded()) return refuse();
  // Built aside and asleep: bad content is found (and rolled back by the loader) while the
  // running scene is untouched, and the new objects wake only once the old ones are gone,
  // so their Awake sees the new scene as the active one.
  auto fresh = std::make_unique<Scene>(name, IndexOf(name));
  Lifecycle::BeginBuild();
  BuildResult result = ContentLoader::Build(doc, file, *fresh);
  Lifecycle::EndBuild();
  if (!result.ok()) return refuse();
  // The old objects are destroyed while their scene is still the active one; only then does the
  // assignment free that scene.
  Lifecycle::DestroyAll(*S().active);
  S().active = std::move(fresh);
  if (!Lifecycle::IsBuilding())
    for (GameObject* root : result.roots)
      if (Ref<GameObject> alive(root); alive) Lifecycle::Refresh(*alive);
  // Iterates over a copy, so a listener may add or remove listeners during the round; one removed
  // meanwhile is still called this time. The active scene is looked up again for each call.
  for (auto& [id, listener] : std::vector(S().listeners)) listener(*S().active);
  return true;
}

Scene& SceneManager::CreateEmptyScene(const std::string& name) {
  // Leaves any pending load in place and does not call the scene-loaded listeners.
  if (S().active) Lifecycle::DestroyAll(*S().active);
  S().active = std::make_unique<Scene>(name, IndexOf(name));
  return *S().active;
}

Scene& SceneManager::GetActiveScene() {
  if (!S().active) S().active = std::make_unique<Scene>("Untitled", -1);
  return *S().active;
}

Scene& SceneManager::PersistentScene() {
  if (!S().persistent) S().persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  return *S().persistent;
}

// Unlike GetActiveScene and PersistentScene, this does not create a scene that is absent.
std::array<Scene*, 2> SceneManager::LoadedScenePair() { return {S().persistent.get(), S().active.get()}; }

std::vector<Scene*> SceneManager::LoadedScenes() {
  std::vector<Scene*> scenes;
  if (S().persistent) scenes.push_back(S().persistent.get());
  if (S().active) scenes.push_back(S().active.get());
  return scenes;
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  // Ids count up from 1 and are not reused, even after a removal or Reset, so an old id cannot
  // remove a newer listener.
  int id = S().nextListener++;
  S().listeners.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  auto& l = S().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [&](const auto& p) { return p.first == id; }), l.end());
}

void SceneManager::Reset() {
  auto& s = S();
  // Objects of both scenes are destroyed before either scene is freed. The build list and the
  // listeners outlive a reset.
  if (s.active) Lifecycle::DestroyAll(*s.active);
  if (s.persistent) Lifecycle::DestroyAll(*s.persistent);
  s.active.reset();
  s.persistent.reset();
  s.pending.reset();
  pendingLoadFrame_ = std::numeric_limits<int>::max();
}

}  // namespace tf
