#pragma once
// FetchSource and the resolved value of one remote-configuration read.

#include <cstdint>

namespace Monetization::Runtime::RemoteConfig {

/// The step a read resolved at. Numbered as the remote service numbers its sources, so a source
/// reported by the service is stored unchanged.
enum class FetchSource : std::int32_t { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };

/// "StaticValue", "RemoteValue" or "DefaultValue".
const char* FetchSourceName(FetchSource source);

/// The result of a read: the value and the step that produced it; fixed at construction.
template <class T>
class RemoteValue {
 public:
  RemoteValue(T value, FetchSource source) : Value(std::move(value)), Source(source) {}
  const T Value;
  const FetchSource Source;
};

}  // namespace Monetization::Runtime::RemoteConfig
