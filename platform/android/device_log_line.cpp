/*
 * Builds each log line in the caller's buffer from cached date text, three millisecond digits, the
 * level, a tag and the message. format() rebuilds the date text when a message's second differs
 * from the cached one, then sizes the buffer and copies the pieces in order. The cache is changed
 * without a lock here, so calls on one formatter must not overlap.
 */
#include "platform/android/device_log_line.h"

#include <fmt/format.h>
#include <spdlog/common.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/details/os.h>

#include <cstring>
#include <ctime>
#include <string_view>

namespace tf {

void DeviceLogLineFormatter::format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) {
  using namespace std::chrono;
  const auto sinceEpoch = msg.time.time_since_epoch();
  const auto second = duration_cast<seconds>(sinceEpoch);
  if (second != second_) {
    const std::tm local = spdlog::details::os::localtime(spdlog::log_clock::to_time_t(msg.time));
    const auto end = fmt::format_to_n(dateTime_, sizeof dateTime_, "{}-{:02}-{:02} {:02}:{:02}:{:02}.",
                                      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                      local.tm_min, local.tm_sec);
    // format_to_n reports the untruncated length, so it is capped at the 40 bytes that exist.
    dateTimeSize_ = end.size < sizeof dateTime_ ? end.size : sizeof dateTime_;
    second_ = second;
  }
  const unsigned millis =
      static_cast<unsigned>((duration_cast<milliseconds>(sinceEpoch) - duration_cast<milliseconds>(second)).count());
  const std::string_view level = spdlog::level::to_short_c_str(msg.level);
  constexpr std::string_view Tag = "/TinyFixes: ";
  const std::string_view eol = spdlog::details::os::default_eol;
  // Grown once and filled in place.
  const size_t start = dest.size();
  // The 4 is three millisecond digits and a space. The sum must match the writes below exactly,
  // since put checks no bounds.
  dest.resize(start + dateTimeSize_ + 4 + level.size() + Tag.size() + msg.payload.size() + eol.size());
  // Taken after the resize, which may move the storage.
  char* out = dest.data() + start;
  auto put = [&out](std::string_view part) {
    if (part.empty()) return;  // an empty text may have no storage at all
    std::memcpy(out, part.data(), part.size());
    out += part.size();
  };
  put({dateTime_, dateTimeSize_});
  *out++ = static_cast<char>('0' + millis / 100 % 10);
  *out++ = static_cast<char>('0' + millis / 10 % 10);
  *out++ = static_cast<char>('0' + millis % 10);
  *out++ = ' ';
  put(level);
  put(Tag);
  put({msg.payload.data(), msg.payload.size()});
  put(eol);
}

std::unique_ptr<spdlog::formatter> DeviceLogLineFormatter::clone() const {
  return std::make_unique<DeviceLogLineFormatter>();
}

}  // namespace tf
