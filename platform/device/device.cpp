#include "platform/device/device.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/engine/camera.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"

extern char** environ;

namespace tf {
namespace {

// Openers that exited with a failure, reported by their reapers and handed to the main thread
// at the next frame start. Shared with the reapers, which may outlive an engine shutdown.
struct FailedOpens {
  std::mutex mutex;
  std::vector<std::function<void()>> notices;
  // Set under the lock whenever `notices` holds something, so that the frames without a
  // failure (nearly all) read one flag and take no lock.
  std::atomic<bool> any{false};
};

struct State {
  std::vector<std::string> opened;
  std::shared_ptr<FailedOpens> failed = std::make_shared<FailedOpens>();
  bool launch = false;
  std::string opener = "xdg-open";
  std::vector<std::thread> reapers;
  bool keptAwake = false;
};

State& S() {
  static State state;
  return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// What a reaped opener's status says: empty when it opened the address.
std::string FailureOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? "" : "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "";
}

bool Launch(const std::string& program, const std::string& url, std::function<void()> onNotOpened) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::string arg0 = program;
  std::string arg1 = url;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Debug::LogWarning("Device: could not start \"" + program + "\" to open an address: " + std::strerror(error));
    return false;
  }
  // Reap the opener so it leaves no zombie, and judge the open by its exit: xdg-open starts
  // whatever browser it finds and fails when there is none. Browsers it starts are their own
  // business.
  S().reapers.emplace_back([pid, program, failed = S().failed, onNotOpened = std::move(onNotOpened)]() mutable {
    int status = 0;
    pid_t reaped = -1;
    while ((reaped = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    const std::string failure = reaped == pid ? FailureOf(status) : "";
    if (failure.empty()) return;
    std::lock_guard lock(failed->mutex);
    failed->notices.emplace_back([program, failure, notice = std::move(onNotOpened)] {
      Debug::LogWarning("Device: \"" + program + "\" could not open an address (" + failure + "; no browser?)");
      if (notice) notice();
    });
    failed->any.store(true, std::memory_order_release);
  });
  return true;
}

// Out of line, so that the frames without a failure pay one flag test.
[[gnu::noinline]] void DeliverFailedOpens(FailedOpens& failed) {
  std::vector<std::function<void()>> notices;
  {
    std::lock_guard lock(failed.mutex);
    notices.swap(failed.notices);
    failed.any.store(false, std::memory_order_relaxed);
  }
  for (auto& notice : notices) notice();
}

void DetachReapers() {
  for (std::thread& t : S().reapers) t.detach();
  S().reapers.clear();
}

// Applies Screen::sleepTimeout at each frame start, the way a phone applies the app's flag.
class DeviceModule final : public EngineModule {
 public:
  DeviceModule() : EngineModule(70, PhasesOf<DeviceModule>()) {}
  void Startup() override {
    State& s = S();
    s.opened.clear();
    s.launch = !Engine::IsHeadless();
    s.keptAwake = false;
    s.failed = std::make_shared<FailedOpens>();  // a previous run's late failures are not this run's
    failed_ = s.failed.get();
    applied_ = false;
  }
  void Shutdown() override {
    DetachReapers();
    S().opener = "xdg-open";
  }
  void PlatformEvents() override {
    if (failed_->any.load(std::memory_order_acquire)) DeliverFailedOpens(*failed_);
    if (applied_ && Screen::sleepTimeout() == appliedTimeout_) return;
    ApplySleepTimeout();
  }

 private:
  // Out of line, so that the frames that change nothing (nearly all) pay two tests.
  [[gnu::noinline]] void ApplySleepTimeout() {
    const int timeout = Screen::sleepTimeout();
    applied_ = true;
    appliedTimeout_ = timeout;
    const bool keptAwake = S().keptAwake = timeout == SleepTimeout::NeverSleep;
    // A window holds the desktop's screen saver off by default; give it back unless the game
    // asked to stay awake, so the system setting means what it says.
    if (!Engine::IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO)) {
      if (keptAwake) SDL_DisableScreenSaver();
      else SDL_EnableScreenSaver();
    }
  }

  // This run's notices (owned by the state, which keeps them as long as a run lasts).
  FailedOpens* failed_ = nullptr;
  int appliedTimeout_ = 0;
  bool applied_ = false;
};
DeviceModule deviceModule;

}  // namespace

bool Device::IsOpenableURL(std::string_view url) {
  const bool schemeOk = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") ||
                        StartsWithNoCase(url, "mailto:");
  if (!schemeOk) return false;
  std::string_view rest = url.substr(url.find(':') + 1);
  if (rest.starts_with("//")) rest.remove_prefix(2);
  if (rest.empty()) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

bool Device::OpenURL(std::string_view url, std::function<void()> onNotOpened) {
  if (!IsOpenableURL(url)) {
    // Control characters are shown escaped: an address must not be able to forge a log line.
    std::string shown;
    for (char c : url.substr(0, 200)) {
      auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7F) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", u);
        shown += escape;
      } else {
        shown += c;
      }
    }
    Debug::LogWarning("Device: refused to open \"" + shown + "\"; only http, https and mailto addresses open");
    return false;
  }
  State& s = S();
  if (s.launch && !Launch(s.opener, std::string(url), std::move(onNotOpened))) return false;
  s.opened.emplace_back(url);
  return true;
}

const std::vector<std::string>& Device::OpenedURLs() { return S().opened; }
bool Device::launchesURLs() { return S().launch; }
void Device::SetLaunchesURLs(bool launch) { S().launch = launch; }
void Device::SetURLOpener(std::string program) { S().opener = std::move(program); }

void Device::WaitForLaunchedPrograms() {
  for (std::thread& t : S().reapers) t.join();
  S().reapers.clear();
}

bool Device::screenKeptAwake() { return S().keptAwake; }

}  // namespace tf
