// The device log's hand-made line against the general pattern it stands for.

#include "platform/android/device_log_line.h"

#include <gtest/gtest.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>

#include <chrono>
#include <string>
#include <vector>

namespace tf {
namespace {

std::string Formatted(spdlog::formatter& formatter, const spdlog::details::log_msg& msg) {
  spdlog::memory_buf_t out;
  formatter.format(msg, out);
  return std::string(out.data(), out.size());
}

TEST(DeviceLogLineTest, WritesWhatTheDatedPatternWritesAcrossSecondsAndLevels) {
  spdlog::pattern_formatter pattern("%Y-%m-%d %H:%M:%S.%e %L/TinyFixes: %v");
  DeviceLogLineFormatter line;
  using std::chrono::milliseconds;
  const spdlog::log_clock::time_point start{milliseconds(1798171508000)};  // a whole second
  struct Case {
    milliseconds after;
    spdlog::level::level_enum level;
    const char* text;
  };
  // Repeats within a second, a step back, and a jump of a day: the kept date and time must
  // never stand for the wrong second.
  const std::vector<Case> cases = {
      {milliseconds(0), spdlog::level::info, "-0.4905 y value 0.4905 force value of Tooth"},
      {milliseconds(7), spdlog::level::warn, "{} braces stay as they are"},
      {milliseconds(999), spdlog::level::err, ""},
      {milliseconds(1000), spdlog::level::info, "next second"},
      {milliseconds(1050), spdlog::level::critical, "critical"},
      {milliseconds(450), spdlog::level::debug, "back in the first second"},
      {milliseconds(86'400'000 + 61'123), spdlog::level::trace, "a day and a minute on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    spdlog::details::log_msg msg(spdlog::source_loc{}, "device", c.level, c.text);
    msg.time = start + c.after;
    EXPECT_EQ(Formatted(line, msg), Formatted(pattern, msg));
  }
  spdlog::details::log_msg msg(spdlog::source_loc{}, "device", spdlog::level::info, "cloned");
  msg.time = start;
  EXPECT_EQ(Formatted(*line.clone(), msg), Formatted(pattern, msg));
}

}  // namespace
}  // namespace tf
