/*
 * Every line funnels through Emit, which copies it to the live captures, then hands it to the file
 * writer, then to spdlog. The shared lists and the writer live in function-local statics, so they
 * are built on first use and logging works even during static initialisation. One mutex guards
 * both the capture list and the entries inside each capture.
 */
#include "platform/engine/debug.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace tf {
namespace {

std::mutex& CaptureMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

std::atomic<bool> verbose{false};
// Whether any capture exists, so that lines written without one take no lock.
std::atomic<bool> capturing{false};

std::function<void(LogType, std::string_view)>& FileWriter() {
  static std::function<void(LogType, std::string_view)> writer;
  return writer;
}

// Runs after Emit has released the capture mutex. With no writer set the line simply skips this
// stage.
void ToFile(LogType type, std::string_view text) {
  const auto& writer = FileWriter();
  if (!writer) return;
  if (type == LogType::Exception) writer(type, "Exception: " + std::string(text));
  else writer(type, text);
}

}  // namespace

void Debug::Log(std::string_view text) { Write(LogType::Message, text); }
void Debug::LogWarning(std::string_view text) { Write(LogType::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogType::Error, text); }
void Debug::LogException(const std::exception& error) { Write(LogType::Exception, error.what()); }

void Debug::SetVerbose(bool value) { verbose = value; }
bool Debug::IsVerbose() { return verbose; }
void Debug::SetFileWriter(std::function<void(LogType, std::string_view)> writer) { FileWriter() = std::move(writer); }

void Debug::Announce(std::string_view text) { Emit(LogType::Message, text, true); }
void Debug::Write(LogType type, std::string_view text) { Emit(type, text, false); }

// Captures store the raw text: an exception "boom" is captured as "boom" but reaches the file and
// the console as "Exception: boom". Verbosity affects only the console, and only Message lines.
void Debug::Emit(LogType type, std::string_view text, bool announced) {
  if (capturing.load(std::memory_order_acquire)) {
    std::lock_guard lock(CaptureMutex());
    for (LogCapture* capture : Captures()) capture->Add({type, std::string(text)});
  }
  ToFile(type, text);
  switch (type) {
    case LogType::Message:
      // The text is passed as an argument, not as the format, so braces in it print literally.
      if (announced || verbose) spdlog::info("{}", text);
      break;
    case LogType::Warning: spdlog::warn("{}", text); break;
    case LogType::Error: spdlog::error("{}", text); break;
    case LogType::Exception: spdlog::error("Exception: {}", text); break;
  }
}

LogCapture::LogCapture() {
  std::lock_guard lock(CaptureMutex());
  Captures().push_back(this);
  capturing.store(true, std::memory_order_release);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(CaptureMutex());
  auto& all = Captures();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // Recomputed from what is left, so ending an inner capture keeps an outer one receiving lines.
  capturing.store(!all.empty(), std::memory_order_release);
}

// Emit already holds the mutex, which is not recursive; locking here would deadlock.
void LogCapture::Add(const LogEntry& entry) { entries_.push_back(entry); }

// Returns a copy, because other threads may append once the lock is released.
std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(CaptureMutex());
  return entries_;
}

int LogCapture::Count(LogType type, std::string_view fragment) const {
  std::lock_guard lock(CaptureMutex());
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.type == type && e.text.find(fragment) != std::string::npos;
  }));
}

// An empty fragment matches as soon as one line is captured.
bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(CaptureMutex());
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
  std::lock_guard lock(CaptureMutex());
  entries_.clear();
}

}  // namespace tf
