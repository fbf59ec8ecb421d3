#pragma once
// The consent flow's shapes: the decision handed to each network, the consent platform's
// interface as the SDK uses it, and the configuration object the start-up passes to it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/scriptable_object.h"

namespace Monetization {

/// The stored decision, as each network is told it.
struct ConsentInfo {
  ConsentInfo(bool isEuropeArea, bool isPersonalized) : IsEuropeArea(isEuropeArea), IsPersonalized(isPersonalized) {}
  const bool IsEuropeArea;
  const bool IsPersonalized;
};

/// Settings of the consent request, shipped at "Configurations/ConsentDebugging".
class ConsentConfiguration : public tf::ScriptableObject {
 public:
  enum class DebugGeography : std::int32_t { Disabled = 0, GDPR = 1, Other = 2 };

  bool PauseTimeScale = true;
  bool MuteAudioListener = true;
  DebugGeography Geography = DebugGeography::Disabled;
  /// Test devices the debug geography applies to; "SIMULATOR" stands for emulated devices.
  std::vector<std::string> DeviceIds{"SIMULATOR", "5C1F0B7E9A2D4C86B3E1F07A6D9C2B41", "A83D6E20F4B9157C0E2A9D3B8F61C7E5"};
};

using ConsentCallback = std::function<void(const std::string&)>;
/// Gets the error message, or nullopt on success.
using PrivacyOptionsCallback = std::function<void(const std::optional<std::string>&)>;

class IUserMessagingPlatformService {
 public:
  virtual ~IUserMessagingPlatformService() = default;
  /// Gathers consent; `onComplete` gets exactly one outcome text, on the platform's thread. Main thread.
  virtual void Initialize(const ConsentConfiguration& settings, ConsentCallback onComplete) = 0;
  /// Opens the privacy options; `onComplete` gets the error or nullopt, on the platform's thread. Main thread.
  virtual void ShowPrivacyOptionsForm(PrivacyOptionsCallback onComplete) = 0;
  /// Whether the user must be offered the privacy options. Any thread.
  virtual bool PrivacyOptionsRequired() const = 0;
};

class IConsentSettingsService {
 public:
  virtual ~IConsentSettingsService() = default;
  /// Tells one network the decision. Main thread.
  virtual void ApplySettings(const ConsentInfo& consentInfo) = 0;
};

}  // namespace Monetization
