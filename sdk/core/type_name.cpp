/*
 * Demangles a type name through the C++ ABI library, giving the input back on failure.
 */
#include "sdk/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Monetization {

std::string ReadableTypeName(const char* compilerName) {
  int status = 0;
  // __cxa_demangle allocates with malloc, so the buffer must go to free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(compilerName, nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? demangled.get() : compilerName;
}

}  // namespace Monetization
