#include "sdk/analytics/analytics_remote.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <mutex>

#include "sdk/analytics/analytics_text.h"
#include "sdk/core/message.h"
#include "sdk/core/monetization_links.h"

namespace Monetization::Runtime::Analytics {
namespace {

// Reads come from ad-service threads too, so the hooks are swapped under a lock.
std::mutex mutex;
AnalyticsRemote::Reader& ReaderSlot() {
  static AnalyticsRemote::Reader reader;
  return reader;
}
std::function<void()>& StarterSlot() {
  static std::function<void()> starter;
  return starter;
}

std::string Read(const std::string& key) {
  AnalyticsRemote::Reader reader;
  {
    std::lock_guard lock(mutex);
    reader = ReaderSlot();
  }
  return reader ? reader(key) : MonetizationLinks::Remote().GetString(key);
}

std::string Trimmed(std::string text) {
  text.erase(0, std::min(text.find_first_not_of(" \t\r\n"), text.size()));
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  return text;
}

}  // namespace

void AnalyticsRemote::SetReader(Reader reader) {
  std::lock_guard lock(mutex);
  ReaderSlot() = std::move(reader);
}

void AnalyticsRemote::SetStarter(std::function<void()> starter) {
  std::lock_guard lock(mutex);
  StarterSlot() = std::move(starter);
}

bool AnalyticsRemote::GetBool(const std::string& key) {
  std::string text = Trimmed(Read(key));
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text == "true" || text == "1" || text == "t" || text == "yes" || text == "y" || text == "on";
}

float AnalyticsRemote::GetFloat(const std::string& key) {
  return static_cast<float>(ParseOrZero(Read(key)));
}

int AnalyticsRemote::GetInt(const std::string& key) {
  std::string text = Trimmed(Read(key));
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void AnalyticsRemote::StartRemoteConfig() {
  std::function<void()> starter;
  {
    std::lock_guard lock(mutex);
    starter = StarterSlot();
  }
  if (starter) return starter();
  Message::LogWarning(Tag::Firebase, "Remote configuration is not linked; the remote fetch was not started");
}

}  // namespace Monetization::Runtime::Analytics
