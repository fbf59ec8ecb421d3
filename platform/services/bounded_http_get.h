#pragma once
// A plain-http GET whose cost is bounded whatever the server does: one deadline for the whole
// exchange (connect, headers, body) and a cap on the bytes of the headers and of the body. The
// remote-configuration stand-in fetches its template with it, because a server that drips,
// floods or never ends its answer must become a failed fetch, never a frozen or exhausted game.

#include <cstddef>
#include <string>

namespace tf {

struct BoundedHttpLimits {
  /// Seconds for the whole exchange, from the connection attempt to the last body byte.
  double deadlineSeconds = 5;
  size_t maxHeaderBytes = 64 * 1024;
  size_t maxBodyBytes = 4 * 1024 * 1024;
};

struct BoundedHttpResult {
  bool ok = false;
  int status = 0;
  std::string body;
  /// Why the exchange failed ("no answer within 5 s", "body larger than 4194304 bytes"...).
  std::string error;
};

/// GETs `url` ("http://host[:port]/path"; https is not supported). `ok` means a complete answer
/// arrived within the limits, whatever its status. Blocks the calling thread for at most the
/// deadline (plus name resolution). Any thread.
BoundedHttpResult BoundedHttpGet(const std::string& url, const BoundedHttpLimits& limits = {});

}  // namespace tf
