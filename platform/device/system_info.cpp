/*
 * Reports the device's physical memory and its decimal separator, each from an override when one
 * is set and otherwise from the system. Memory comes from /proc/meminfo by way of ParseMemTotal,
 * with sysconf as the fallback, and is measured once. The separator is worked out on every call
 * from the first non-empty locale variable. A static engine module drops both overrides in its
 * Shutdown.
 */
#include "platform/device/system_info.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/engine/engine.h"

namespace tf {
namespace {

// -1 means no override. 0 is a real override, because systemMemorySize tests for >= 0.
int memoryOverride = -1;
std::atomic<char> separatorOverride{'\0'};

// Languages whose numbers are written with a decimal comma.
constexpr std::string_view CommaLanguages[] = {"af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et",
                                               "eu", "fi", "fo", "fr", "gl", "hr", "hu", "hy", "id", "is", "it", "ka",
                                               "kk", "ky", "lt", "lv", "mk", "mn", "nb", "nl", "nn", "no", "pl", "pt",
                                               "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi"};

int ReadSystemMemory() {
  std::ifstream in("/proc/meminfo");
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    // Failure (-1) and sizes that round down to 0 MB both go on to sysconf.
    if (int mb = SystemInfo::ParseMemTotal(text.str()); mb > 0) return mb;
  }
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  // Widened before the multiplication, since long may have 32 bits: 1048576 pages of 4096 bytes
  // make 4096 MB.
  if (pages > 0 && pageSize > 0) return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  return 0;
}

class SystemInfoModule final : public EngineModule {
 public:
  SystemInfoModule() : EngineModule(0, PhasesOf<SystemInfoModule>()) {}
  void Shutdown() override {
    memoryOverride = -1;
    separatorOverride = '\0';
  }
};
SystemInfoModule systemInfoModule;

}  // namespace

int SystemInfo::systemMemorySize() {
  if (memoryOverride >= 0) return memoryOverride;
  // Kept from the first call that finds no override, even when the result is 0.
  static const int measured = ReadSystemMemory();
  return measured;
}

void SystemInfo::SetSystemMemorySizeOverride(int megabytes) { memoryOverride = megabytes < 0 ? -1 : megabytes; }

char SystemInfo::decimalSeparator() {
  if (char chosen = separatorOverride.load()) return chosen;
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return DecimalSeparatorOf(value);
  return '.';
}

void SystemInfo::SetDecimalSeparatorOverride(char separator) { separatorOverride = separator; }

char SystemInfo::DecimalSeparatorOf(std::string_view locale) {
  // Without a delimiter the whole name is kept: "de_DE.UTF-8" gives "de", while "C" stays "C" and
  // matches no language.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  for (std::string_view comma : CommaLanguages)
    if (language == comma) return ',';
  return '.';
}

int SystemInfo::ParseMemTotal(std::string_view meminfo) {
  constexpr std::string_view key = "MemTotal:";
  size_t at = 0;
  while ((at = meminfo.find(key, at)) != std::string_view::npos) {
    // The key counts only at the start of a line; a match inside a longer key is skipped and the
    // search goes on.
    if (at == 0 || meminfo[at - 1] == '\n') break;
    at += key.size();
  }
  if (at == std::string_view::npos) return -1;
  std::string_view rest = meminfo.substr(at + key.size());
  size_t digits = rest.find_first_not_of(' ');
  if (digits == std::string_view::npos) return -1;
  rest = rest.substr(digits);
  long long kb = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), kb);
  if (ec != std::errc() || kb <= 0) return -1;
  std::string_view unit = std::string_view(end, rest.data() + rest.size() - end);
  size_t unitStart = unit.find_first_not_of(" \t");
  // The unit must follow the number: "MemTotal: 2048000 kB" gives 2048000 / 1024 = 2000.
  if (unitStart == std::string_view::npos || unit.substr(unitStart, 2) != "kB") return -1;
  return static_cast<int>(kb / 1024);
}

}  // namespace tf
