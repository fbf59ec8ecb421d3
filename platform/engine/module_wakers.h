#pragma once
// The modules to wake when something they watch starts (a form opens, an ad comes up), so that
// they can sleep while it is not there. Declare one `constinit` instance beside the state it
// watches: modules in other files register from their constructors during static
// initialisation, which a constant-initialised list survives whatever the files' order.

#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/engine.h"

namespace tf {

class ModuleWakers {
 public:
  constexpr ModuleWakers() = default;
  /// Adds `module`; at most four. Static initialisation only (from a module's constructor).
  void Add(EngineModule& module) {
    if (count_ == static_cast<int>(modules_.size())) {
      std::fputs("ModuleWakers holds four modules; make it larger\n", stderr);
      std::abort();
    }
    modules_[count_++] = &module;
  }
  /// Wakes every module added. Any thread, after the work is visible.
  void WakeAll() const {
    for (int i = 0; i < count_; ++i) modules_[i]->Wake();
  }

 private:
  std::array<EngineModule*, 4> modules_{};
  int count_ = 0;
};

}  // namespace tf
