#include "platform/android/android_plugins.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <unordered_set>

#include "platform/android/android_java.h"
#include "platform/android/device_log_line.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"

namespace tf {

// ---- device log -------------------------------------------------------------------------------

struct DeviceLogSink {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> logger;      // console and file
  std::shared_ptr<spdlog::logger> fileLogger;  // file only
  std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console;
  std::filesystem::path openedFor;
  // The folder setting seen when the files were last checked against it.
  std::uint64_t checkedSets = 0;
  bool opened = false;
  std::vector<DeviceLogCapture*> captures;
  std::unordered_set<std::string> consoleErrors;  // SDK errors the console has shown this run

  static DeviceLogSink& Get() {
    static DeviceLogSink sink;
    return sink;
  }

  // The file follows the data directory, which the app sets once it has parsed its options;
  // a change (tests give each case its own folder) reopens the log there.
  void EnsureLogger() {
    // Every line: the folder is compared only once it has been set again.
    const std::uint64_t sets = Application::persistentDataPathSets();
    if (opened && sets == checkedSets) return;
    checkedSets = sets;
    const std::filesystem::path& dir = Application::persistentDataPath();
    if (opened && dir == openedFor) return;
    console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::vector<spdlog::sink_ptr> sinks{console};
    std::vector<spdlog::sink_ptr> fileSinks;
    if (!dir.empty()) {
      try {
        // Bounded: device.log and two older files of at most 4 MB each.
        fileSinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>((dir / "device.log").string(),
                                                                                  4 * 1024 * 1024, 2));
        sinks.push_back(fileSinks.back());
      } catch (const spdlog::spdlog_ex& e) {
        fprintf(stderr, "device log: cannot open %s: %s\n", (dir / "device.log").c_str(), e.what());
      }
    }
    consoleErrors.clear();
    logger = MakeLogger("device", sinks);
    fileLogger = MakeLogger("device-file", fileSinks);
    openedFor = dir;
    opened = true;
  }

  static std::shared_ptr<spdlog::logger> MakeLogger(const char* name, const std::vector<spdlog::sink_ptr>& sinks) {
    auto made = std::make_shared<spdlog::logger>(name, sinks.begin(), sinks.end());
    made->set_formatter(std::make_unique<DeviceLogLineFormatter>());
    made->set_level(spdlog::level::trace);
    // A device log is read after a crash too: every line reaches the file at once.
    made->flush_on(spdlog::level::trace);
    return made;
  }

  // The line goes in as it is, without a pass through the format parser.
  static void Emit(spdlog::logger& to, LogType type, std::string_view line) {
    const spdlog::string_view_t text(line.data(), line.size());
    switch (type) {
      case LogType::Warning: to.log(spdlog::level::warn, text); break;
      case LogType::Error:
      case LogType::Exception: to.log(spdlog::level::err, text); break;
      default: to.log(spdlog::level::info, text); break;
    }
  }

  // The console shows each of the SDK's errors the first time it comes; an ad network without
  // fill repeats its failure at every retry, and the repeats would bury everything else. Its
  // warnings are routine on a phone (a banner loading, its refresh switched). Both, with the
  // rest of its log, are on the console when the console is verbose, and always in the file.
  void Write(LogType type, const std::string& line) {
    std::lock_guard lock(mutex);
    EnsureLogger();
    for (DeviceLogCapture* c : captures) c->entries_.push_back({type, line});
    const bool verbose = Debug::IsVerbose();
    const bool error = type == LogType::Error || type == LogType::Exception;
    // Bounded: past that many distinct errors in a run, each shows as it comes.
    const bool repeated = error && consoleErrors.size() < 4096 && !consoleErrors.insert(line).second;
    if (!verbose && repeated) {
      Emit(*fileLogger, type, line);
      return;
    }
    console->set_level(verbose ? spdlog::level::trace : spdlog::level::err);
    Emit(*logger, type, line);
  }

  // The engine console's lines, for the file only (the console has printed what it shows).
  void WriteFileOnly(LogType type, std::string_view line) {
    std::lock_guard lock(mutex);
    EnsureLogger();
    Emit(*fileLogger, type, line);
  }
};

// Every line of the engine console reaches the device log's file too, so the file tells the
// whole story of a run.
const bool engineLinesInDeviceLog = [] {
  Debug::SetFileWriter([](LogType type, std::string_view line) { DeviceLogSink::Get().WriteFileOnly(type, line); });
  return true;
}();

DeviceLogCapture::DeviceLogCapture() {
  auto& sink = DeviceLogSink::Get();
  std::lock_guard lock(sink.mutex);
  sink.captures.push_back(this);
}

DeviceLogCapture::~DeviceLogCapture() {
  auto& sink = DeviceLogSink::Get();
  std::lock_guard lock(sink.mutex);
  std::erase(sink.captures, this);
}

std::vector<LogEntry> DeviceLogCapture::Entries() const {
  std::lock_guard lock(DeviceLogSink::Get().mutex);
  return entries_;
}

bool DeviceLogCapture::Has(const std::string& line) const {
  std::lock_guard lock(DeviceLogSink::Get().mutex);
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == line; });
}

int DeviceLogCapture::Count(LogType type, const std::string& fragment) const {
  std::lock_guard lock(DeviceLogSink::Get().mutex);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.type == type && e.text.find(fragment) != std::string::npos;
  }));
}

namespace {

// A Java call with a wrong argument fails on the device too; here it is a thrown error, which
// the bridge turns into one error line and an empty result.
const std::string& TextArgument(const JavaArgs& args, const char* method) {
  if (args.size() != 1 || !std::holds_alternative<std::string>(args[0]))
    throw std::invalid_argument(std::string(method) + " takes one text");
  return std::get<std::string>(args[0]);
}

JavaClassDefinition LoggerClass() {
  JavaClassDefinition def;
  auto level = [](const char* method, LogType type) {
    return std::pair{std::string(method), std::function<JavaValue(const JavaArgs&)>([method, type](const JavaArgs& a) {
                       DeviceLogSink::Get().Write(type, TextArgument(a, method));
                       return JavaValue{};
                     })};
  };
  def.staticMethods = {level("logMessage", LogType::Message), level("logWarning", LogType::Warning),
                       level("logError", LogType::Error)};
  return def;
}

// ---- advertising id ---------------------------------------------------------------------------

std::string NewInstallationId() {
  std::random_device device;
  std::uniform_int_distribution<int> nibble(0, 15);
  static const char* hex = "0123456789abcdef";
  std::string id = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
  for (char& c : id) {
    if (c == 'x') c = hex[nibble(device)];
    if (c == 'y') c = hex[8 + nibble(device) % 4];  // RFC 4122 variant bits
  }
  return id;
}

std::string AdvertisingId() {
  static std::mutex mutex;
  static std::string memoryOnly;
  std::lock_guard lock(mutex);
  const std::filesystem::path dir = Application::persistentDataPath();
  if (dir.empty()) {
    if (memoryOnly.empty()) memoryOnly = NewInstallationId();
    return memoryOnly;
  }
  const std::filesystem::path file = dir / "advertising_id";
  std::string id;
  if (std::ifstream in(file); in) std::getline(in, id);
  if (id.size() == 36) return id;
  id = NewInstallationId();
  std::ofstream out(file, std::ios::trunc);
  out << id << '\n';
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return id;
}

JavaClassDefinition DeviceInfoClass() {
  JavaClassDefinition def;
  def.staticMethods = {{"getAdvertisingId", [](const JavaArgs& args) -> JavaValue {
                          if (args.size() != 1 || !JavaObject(args[0]))
                            throw std::invalid_argument("getAdvertisingId takes the current activity");
                          return AdvertisingId();
                        }}};
  return def;
}

// ---- toast ------------------------------------------------------------------------------------

class ConsolePresenter final : public IToastPresenter {
 public:
  void Present(const std::string& text, bool isLong) override {
    Debug::Log(std::string("Toast (") + (isLong ? "long" : "short") + "): " + text);
  }
};

struct ToastState {
  std::mutex mutex;
  std::shared_ptr<IToastPresenter> presenter = std::make_shared<ConsolePresenter>();
  std::vector<ToastRecord> shown;
  static ToastState& Get() {
    static ToastState state;
    return state;
  }
};

struct PendingToast {
  std::string text;
  bool isLong;
};

JavaClassDefinition ToastJavaClass() {
  JavaClassDefinition def;
  def.staticFields = {{"LENGTH_SHORT", [] { return JavaValue{ToastLengthShort}; }},
                      {"LENGTH_LONG", [] { return JavaValue{ToastLengthLong}; }}};
  def.staticMethods = {{"makeText", [](const JavaArgs& a) -> JavaValue {
                          if (a.size() != 3 || !JavaObject(a[0]) || !std::holds_alternative<std::string>(a[1]) ||
                              !std::holds_alternative<int>(a[2]))
                            throw std::invalid_argument("makeText takes (activity, text, duration)");
                          auto toast = std::make_shared<PendingToast>(
                              PendingToast{std::get<std::string>(a[1]), std::get<int>(a[2]) == ToastLengthLong});
                          return AndroidJavaObject::Wrap(ToastClass, toast);
                        }}};
  def.methods = {{"show", [](AndroidJavaObject& self, const JavaArgs&) -> JavaValue {
                    auto* toast = self.State<PendingToast>();
                    if (!toast) throw std::logic_error("show on a toast that makeText did not build");
                    std::shared_ptr<IToastPresenter> presenter;
                    {
                      auto& state = ToastState::Get();
                      std::lock_guard lock(state.mutex);
                      state.shown.push_back({toast->text, toast->isLong});
                      presenter = state.presenter;
                    }
                    presenter->Present(toast->text, toast->isLong);
                    return {};
                  }}};
  return def;
}

JavaClassDefinition PlayerClass() {
  JavaClassDefinition def;
  def.staticFields = {{"currentActivity", [] { return JavaValue{CurrentActivity()}; }}};
  return def;
}

// Toasts are recorded per engine run, like the other device requests.
class AndroidModule final : public EngineModule {
 public:
  AndroidModule() : EngineModule(0, PhasesOf<AndroidModule>()) {}
  void Startup() override { AndroidToasts::ClearShown(); }
};
AndroidModule androidModule;

const bool registered = [] {
  JavaClassRegistry::Register(LoggerPluginClass, std::make_shared<JavaClassDefinition>(LoggerClass()));
  JavaClassRegistry::Register(DeviceInfoPluginClass, std::make_shared<JavaClassDefinition>(DeviceInfoClass()));
  JavaClassRegistry::Register(ToastClass, std::make_shared<JavaClassDefinition>(ToastJavaClass()));
  JavaClassRegistry::Register(PlayerActivityClass, std::make_shared<JavaClassDefinition>(PlayerClass()));
  return true;
}();

}  // namespace

void AndroidToasts::SetPresenter(std::shared_ptr<IToastPresenter> presenter) {
  auto& state = ToastState::Get();
  std::lock_guard lock(state.mutex);
  state.presenter = presenter ? std::move(presenter) : std::make_shared<ConsolePresenter>();
}

std::vector<ToastRecord> AndroidToasts::Shown() {
  auto& state = ToastState::Get();
  std::lock_guard lock(state.mutex);
  return state.shown;
}

void AndroidToasts::ClearShown() {
  auto& state = ToastState::Get();
  std::lock_guard lock(state.mutex);
  state.shown.clear();
}

}  // namespace tf
