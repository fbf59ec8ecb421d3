#pragma once
// Type names as people read them ("std::runtime_error"), for logs and error reports.

#include <string>
#include <typeinfo>

namespace Monetization {

/// The demangled name of a type given its compiler name (typeid(x).name()); the compiler name
/// when it cannot be demangled.
std::string ReadableTypeName(const char* compilerName);
inline std::string ReadableTypeName(const std::type_info& type) { return ReadableTypeName(type.name()); }

}  // namespace Monetization
