#pragma once
// MobileToast: the short on-screen notice, through the platform's toast class.

#include <string>

namespace Monetization {

class MobileToast {
 public:
  /// Shows `message` for a long or short time. Failures are written to the engine console and
  /// never reach the caller. Main thread.
  static void Show(const std::string& message, bool isLong);
};

}  // namespace Monetization
