/*
 * Reads typed remote values through a replaceable Reader and starts the remote fetch through a
 * replaceable hook. Each getter asks Installed for the reader: the one from SetReader if there is
 * one, otherwise a fallback that parses the texts of MonetizationLinks. One mutex guards both
 * slots; hooks are copied out under it and called after its release, so a hook may call back into
 * this class.
 */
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
// A function-local static is built on first use, so static initialisers in other files can install
// a hook.
AnalyticsRemote::Reader& ReaderSlot() {
  static AnalyticsRemote::Reader reader;
  return reader;
}
std::function<void()>& StarterSlot() {
  static std::function<void()> starter;
  return starter;
}

std::string Trimmed(std::string text) {
  text.erase(0, std::min(text.find_first_not_of(" \t\r\n"), text.size()));
  // For blank text the search returns npos, and npos + 1 wraps to 0, which erases from the start
  // and leaves "".
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  return text;
}

AnalyticsRemote::Reader Installed() {
  {
    std::lock_guard lock(mutex);
    // Only boolean is tested, so an installed Reader must fill all three functions; calling an
    // empty std::function throws.
    if (ReaderSlot().boolean) return ReaderSlot();
  }
  static const AnalyticsRemote::Reader linkTexts =
      AnalyticsRemote::TextReader([](const std::string& key) { return MonetizationLinks::Remote().GetString(key); });
  return linkTexts;
}

}  // namespace

AnalyticsRemote::Reader AnalyticsRemote::TextReader(std::function<std::string(const std::string& key)> text) {
  Reader reader;
  reader.boolean = [text](const std::string& key) {
    std::string value = Trimmed(text(key));
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    return value == "true" || value == "1" || value == "t" || value == "yes" || value == "y" || value == "on";
  };
  reader.single = [text](const std::string& key) { return static_cast<float>(ParseOrZero(text(key))); };
  reader.integer = [text](const std::string& key) {
    std::string value = Trimmed(text(key));
    int parsed = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // The whole text must be a number in int range: " 12 " gives 12, while "12px" stops early and
    // gives 0.
    return error == std::errc() && end == value.data() + value.size() ? parsed : 0;
  };
  return reader;
}

void AnalyticsRemote::SetReader(Reader reader) {
  std::lock_guard lock(mutex);
  ReaderSlot() = std::move(reader);
}

void AnalyticsRemote::SetStarter(std::function<void()> starter) {
  std::lock_guard lock(mutex);
  StarterSlot() = std::move(starter);
}

bool AnalyticsRemote::GetBool(const std::string& key) { return Installed().boolean(key); }
float AnalyticsRemote::GetFloat(const std::string& key) { return Installed().single(key); }
int AnalyticsRemote::GetInt(const std::string& key) { return Installed().integer(key); }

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
