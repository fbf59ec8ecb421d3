/*
 * Performs one GET over a non-blocking socket, holding every wait for the peer to a single
 * deadline fixed at entry. The address is split, the resolved endpoints are tried in turn, the
 * request is sent, and a loop then alternates between examining the bytes gathered so far and
 * waiting for more. The headers are parsed once and cut off the buffer, which from then on holds
 * body bytes alone. The body ends at its declared length, at the zero-size chunk or when the
 * server closes. Failures return early with `ok` still false.
 */
#include "platform/services/bounded_http_get.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>

namespace tf {
namespace {

using Clock = std::chrono::steady_clock;

// Closes the descriptor on whichever return path BoundedHttpGet takes. A negative value, as
// Connect returns on failure, is held without being closed.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same number twice, and by then another thread might have been given
  // that number.
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

struct Url {
  std::string host;
  std::string port = "80";
  std::string path = "/";
};

std::optional<Url> ParseUrl(const std::string& url) {
  const std::string scheme = "http://";
  if (url.rfind(scheme, 0) != 0) return std::nullopt;
  Url out;
  size_t hostStart = scheme.size();
  size_t pathStart = url.find('/', hostStart);
  std::string authority = url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  if (pathStart != std::string::npos) out.path = url.substr(pathStart);
  size_t colon = authority.rfind(':');
  if (colon != std::string::npos) {
    out.port = authority.substr(colon + 1);
    authority.resize(colon);
  }
  out.host = authority;
  // The path is copied verbatim into the request line, where a space would end it early and a line
  // break would begin another header.
  if (out.host.empty() || out.port.empty() || out.path.find_first_of("\r\n ") != std::string::npos) return std::nullopt;
  return out;
}

// Milliseconds left before the deadline, at least 0.
int MillisLeft(Clock::time_point deadline) {
  // Rounds down, so less than a millisecond left counts as expired. The lower bound matters
  // because poll takes a negative timeout as "wait forever"; the upper one keeps the value within
  // int.
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

// True means poll reported something, which includes an error or hang-up; the socket call that
// follows finds out which. An interrupted poll is repeated with the time that remains, so signals
// cannot extend the deadline.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  pollfd p{fd, events, 0};
  for (;;) {
    int left = MillisLeft(deadline);
    if (left == 0) return false;
    int r = ::poll(&p, 1, left);
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

// Returns a connected descriptor that the caller must close, or -1 with `error` filled in.
int Connect(const Url& url, Clock::time_point deadline, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int rc = ::getaddrinfo(url.host.c_str(), url.port.c_str(), &hints, &found); rc != 0) {
    error = "cannot resolve " + url.host + " (" + gai_strerror(rc) + ")";
    return -1;
  }
  // Stands as the reason for any failed attempt unless a wait for the connection runs out.
  error = "connection refused";
  int connected = -1;
  for (addrinfo* a = found; a && connected < 0; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
    // A non-blocking connect normally finishes later. The socket turns writable on success and on
    // failure alike, so SO_ERROR has to be read to tell them apart.
    if (rc < 0 && errno == EINPROGRESS) {
      if (WaitFor(fd, POLLOUT, deadline)) {
        int soError = 0;
        socklen_t len = sizeof soError;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
        rc = soError == 0 ? 0 : -1;
      } else {
        error = "no connection within the deadline";
      }
    }
    if (rc == 0)
      connected = fd;
    else
      ::close(fd);
  }
  ::freeaddrinfo(found);
  return connected;
}

// One send may accept only part of the data, so each pass resumes at `sent`. MSG_NOSIGNAL turns a
// write to a closed connection into an error return instead of a SIGPIPE, which would by default
// end the process.
bool SendAll(int fd, const std::string& data, Clock::time_point deadline) {
  size_t sent = 0;
  while (sent < data.size()) {
    if (!WaitFor(fd, POLLOUT, deadline)) return false;
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (n > 0) sent += static_cast<size_t>(n);
  }
  return true;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Decodes a complete chunked body; nullopt while it is incomplete, "" error when malformed.
std::optional<std::string> Dechunk(const std::string& raw, bool& malformed) {
  // Starts from the first chunk at each call. For "3\r\nabc\r\n0\r\n" the size line gives 3 and
  // data starts at 3; "abc" is appended, `pos` moves to 8, and the 0 there ends the body.
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t lineEnd = raw.find("\r\n", pos);
    if (lineEnd == std::string::npos) return std::nullopt;
    size_t size = 0;
    try {
      // Parsing stops at the first non-hex character, so an extension after the size is ignored; a
      // line without a number throws and marks the body malformed.
      size = std::stoul(raw.substr(pos, lineEnd - pos), nullptr, 16);
    } catch (...) {
      malformed = true;
      return std::nullopt;
    }
    pos = lineEnd + 2;
    if (size == 0) return out;
    // The two extra bytes are the line break that closes each chunk's data.
    if (raw.size() < pos + size + 2) return std::nullopt;
    out.append(raw, pos, size);
    pos += size + 2;
  }
}

}  // namespace

BoundedHttpResult BoundedHttpGet(const std::string& url, const BoundedHttpLimits& limits) {
  BoundedHttpResult result;
  const auto seconds = std::chrono::duration<double>(limits.deadlineSeconds);
  const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(seconds);
  // Cuts the number to four characters, so a limit of 5 reads "5.00 s".
  auto late = [&] {
    result.error = "no complete answer within " + std::to_string(limits.deadlineSeconds).substr(0, 4) + " s";
    return result;
  };
  auto parsed = ParseUrl(url);
  if (!parsed) {
    result.error = "not an http://host[:port]/path address";
    return result;
  }
  Socket socket(Connect(*parsed, deadline, result.error));
  if (socket.fd() < 0) return result;
  // Asking the server to close lets a body with neither a length nor chunks end with the
  // connection.
  const std::string request = "GET " + parsed->path + " HTTP/1.1\r\nHost: " + parsed->host +
                              "\r\nAccept: application/json\r\nConnection: close\r\n\r\n";
  if (!SendAll(socket.fd(), request, deadline)) return late();

  std::string received;
  size_t headerEnd = std::string::npos;
  std::optional<size_t> contentLength;
  bool chunked = false;
  char buffer[16 * 1024];
  for (;;) {
    if (headerEnd == std::string::npos) {
      headerEnd = received.find("\r\n\r\n");
      // Tested after each read while the blank line is still missing, so headers that never end
      // stop here.
      if (headerEnd == std::string::npos && received.size() > limits.maxHeaderBytes) {
        result.error = "headers larger than " + std::to_string(limits.maxHeaderBytes) + " bytes";
        return result;
      }
      if (headerEnd != std::string::npos) {
        const std::string head = received.substr(0, headerEnd);
        if (head.rfind("HTTP/1.", 0) != 0 || head.size() < 12) {
          result.error = "not an HTTP answer";
          return result;
        }
        // The code follows the nine characters of "HTTP/1.1 "; the minimum of 12 checked above
        // leaves room for three digits.
        result.status = std::atoi(head.c_str() + 9);
        size_t line = head.find("\r\n");
        // `line` sits on the line break before each field, so the status line is skipped and the
        // last field ends at the end of `head`.
        while (line != std::string::npos) {
          size_t next = head.find("\r\n", line + 2);
          std::string field = head.substr(line + 2, next == std::string::npos ? std::string::npos : next - line - 2);
          size_t colon = field.find(':');
          if (colon != std::string::npos) {
            std::string name = Lower(field.substr(0, colon));
            std::string value = field.substr(colon + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            if (name == "content-length") contentLength = std::strtoull(value.c_str(), nullptr, 10);
            if (name == "transfer-encoding" && Lower(value).find("chunked") != std::string::npos) chunked = true;
          }
          line = next;
        }
        received.erase(0, headerEnd + 4);
        // Refuses an oversized body by its announced length, before reading the rest of it.
        if (contentLength && *contentLength > limits.maxBodyBytes) {
          result.error = "body larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
          return result;
        }
      }
    }
    if (headerEnd != std::string::npos) {
      // Chunked bytes are still encoded here, so size lines get an allowance: with a 4194304-byte
      // cap, 524288 + 64 more, or 4718656 in all.
      if (received.size() > limits.maxBodyBytes + (chunked ? limits.maxBodyBytes / 8 + 64 : 0)) {
        result.error = "body larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
        return result;
      }
      // Bytes past the declared length are dropped, and a length of 0 completes at once without
      // another read.
      if (contentLength && received.size() >= *contentLength) {
        result.body = received.substr(0, *contentLength);
        result.ok = true;
        return result;
      }
      if (chunked) {
        bool malformed = false;
        if (auto body = Dechunk(received, malformed)) {
          result.body = std::move(*body);
          result.ok = true;
          return result;
        }
        if (malformed) {
          result.error = "malformed chunked body";
          return result;
        }
      }
    }
    if (!WaitFor(socket.fd(), POLLIN, deadline)) return late();
    ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;  // closed by the server
    received.append(buffer, static_cast<size_t>(n));
  }
  // A close is a valid end only if the headers announced neither a length nor chunks; otherwise
  // part of the body is missing.
  if (headerEnd == std::string::npos || contentLength || chunked) {
    result.error = "the connection closed before the answer was complete";
    return result;
  }
  result.body = std::move(received);  // a body delimited by the end of the connection
  result.ok = true;
  return result;
}

}  // namespace tf
