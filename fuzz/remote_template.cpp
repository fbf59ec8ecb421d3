// Remote-config templates as a server sends them: raw text parsed as the fetch parses it, then the
// template reader and its evaluation; and condition expressions on their own.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/services/remote_config_template.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string error;
  if (auto condition = tf::RemoteConfigCondition::Parse(text, error)) {
    const bool holds = condition->Holds("fuzz-installation");
    if (holds != condition->Holds("fuzz-installation")) std::abort();  // evaluation is a pure function
  } else if (error.empty()) {
    std::fprintf(stderr, "condition refused without a reason\n");
    std::abort();
  }

  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) return 0;
  error.clear();
  if (auto parsed = tf::RemoteConfigTemplate::Parse(document, error)) {
    parsed->Evaluate("fuzz-installation");
    parsed->Evaluate("");
  } else if (error.empty()) {
    std::fprintf(stderr, "template refused without a reason\n");
    std::abort();
  }
  return 0;
}
