// A server that floods, drips or never ends its answer gives a failed fetch within the limits;
// a well-formed answer (sized, chunked or ended by closing) arrives whole.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/services/bounded_http_get.h"

namespace tf {
namespace {

// One-connection loopback server that answers with `behave(fd)` and then closes.
class LoopbackServer {
 public:
  // The port is left at zero, so the kernel picks a free one, and getsockname reads it back for
  // Url(). listen() runs before the thread starts, so a client that connects as soon as the
  // constructor returns waits in the queue instead of being refused.
  explicit LoopbackServer(std::function<void(int fd, const std::atomic<bool>& stop)> behave) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(listener_, 1);
    thread_ = std::thread([this, behave] {
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) return;
      char request[4096];
      ::recv(fd, request, sizeof request, 0);
      behave(fd, stop_);
      ::close(fd);
    });
  }
  // The order matters: stop_ ends a Repeat loop, shutdown wakes an accept() that no client ever
  // reached, and join waits for the thread, which still uses the members, before they are
  // destroyed.
  ~LoopbackServer() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/remote_config.json"; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE would
// end the whole test process. True means that at least one byte was taken, not that all of `data`
// was.
bool Send(int fd, const std::string& data) { return ::send(fd, data.data(), data.size(), MSG_NOSIGNAL) > 0; }

// Sends `piece` until the client goes away or the server stops (bounded by the client's limits).
void Repeat(int fd, const std::atomic<bool>& stop, const std::string& head, const std::string& piece, int pauseMs) {
  Send(fd, head);
  while (!stop && Send(fd, piece))
    if (pauseMs) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
}

TEST(BoundedHttpGetTest, HostileServersGiveAFailedFetchWithinTheLimits) {
  struct Case {
    const char* name;
    std::function<void(int, const std::atomic<bool>&)> behave;
    const char* error;
  };
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  const Case cases[] = {
      {"endless body", [&](int fd, auto& stop) { Repeat(fd, stop, ok + "\r\n", std::string(8192, 'x'), 0); },
       "body larger than"},
      {"declared huge body", [&](int fd, auto&) { Send(fd, ok + "Content-Length: 99999999999\r\n\r\n{}"); },
       "body larger than"},
      {"header flood", [&](int fd, auto& stop) { Repeat(fd, stop, ok, "X-Flood: yyyyyyyyyyyyyyyy\r\n", 0); },
       "headers larger than"},
      {"drip", [&](int fd, auto& stop) { Repeat(fd, stop, ok + "Content-Length: 100\r\n\r\n", "{", 40); },
       "no complete answer within"},
      {"cut short", [&](int fd, auto&) { Send(fd, ok + "Content-Length: 100\r\n\r\n{\"a\""); },
       "closed before the answer was complete"},
      {"not http", [&](int fd, auto&) { Send(fd, "SSH-2.0-hello\r\n\r\n"); }, "not an HTTP answer"},
  };
  // The limits are small so that each flood passes them quickly. Eight pieces of 8192 bytes fill
  // the 64 KiB body and the ninth exceeds it; header lines of 27 bytes pass 4096 after about 150.
  // The drip sends one byte every 40 ms, so about ten of its 100 declared bytes arrive in 0.4 s.
  BoundedHttpLimits limits;
  limits.deadlineSeconds = 0.4;
  limits.maxHeaderBytes = 4096;
  limits.maxBodyBytes = 64 * 1024;
  for (const Case& c : cases) {
    LoopbackServer server(c.behave);
    BoundedHttpResult result = BoundedHttpGet(server.Url(), limits);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.name << ": " << result.error;
    EXPECT_LE(result.body.size(), limits.maxBodyBytes) << c.name;
  }
}

TEST(BoundedHttpGetTest, WellFormedAnswersArriveWhole) {
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  const struct {
    const char* name;
    // The chunked answer carries 4 bytes and then 7, which join to the same 11-byte text that the
    // sized one declares.
    std::string answer;
    int status;
  } cases[] = {
      {"sized", ok + "Content-Length: 11\r\n\r\n{\"a\": true}", 200},
      {"chunked", ok + "Transfer-Encoding: chunked\r\n\r\n4\r\n{\"a\"\r\n7\r\n: true}\r\n0\r\n\r\n", 200},
      {"until close", ok + "\r\n{\"a\": true}", 200},
      {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", 404},
  };
  for (const auto& c : cases) {
    LoopbackServer server([&](int fd, auto&) { Send(fd, c.answer); });
    BoundedHttpResult result = BoundedHttpGet(server.Url());
    // `ok` means that a complete answer arrived, whatever its status: the 404 row must pass here
    // too.
    ASSERT_TRUE(result.ok) << c.name << ": " << result.error;
    EXPECT_EQ(result.status, c.status) << c.name;
    if (c.status == 200) EXPECT_EQ(result.body, "{\"a\": true}") << c.name;
  }
}

TEST(BoundedHttpGetTest, AddressesItCannotUseAreRefusedBeforeConnecting) {
  // One address for each reason to refuse: two other schemes, an empty host and a space in the
  // path.
  for (const char* url : {"https://127.0.0.1/x", "ftp://x/y", "http:///path", "http://host/a b"})
    EXPECT_NE(BoundedHttpGet(url).error.find("not an http://"), std::string::npos) << url;
}

}  // namespace
}  // namespace tf
