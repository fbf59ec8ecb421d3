#pragma once
// The device log's line, "2026-12-25 04:05:08.123 I/TinyFixes: text": local date and time to
// the millisecond, the level's letter, the app's tag and the text. Every line of the engine
// console passes through it on its way to the file, so it is put together by hand, the date and
// time kept for the second they stand for, rather than through a general pattern's steps.

#include <spdlog/formatter.h>

#include <chrono>
#include <cstddef>
#include <memory>

namespace tf {

class DeviceLogLineFormatter final : public spdlog::formatter {
 public:
  /// Appends the line and the platform's end of line to `dest`. Called by the sink that owns
  /// this copy, under that sink's lock.
  void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override;
  /// A fresh formatter with nothing kept.
  std::unique_ptr<spdlog::formatter> clone() const override;

 private:
  std::chrono::seconds second_{-1};  // the second dateTime_ stands for
  char dateTime_[40] = {};           // "2026-12-25 04:05:08."
  std::size_t dateTimeSize_ = 0;
};

}  // namespace tf
