#include "tests/window/harness/fake_x_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

// Far from the numbers Xvfb picks for the other tests.
constexpr int kFirstDisplayNumber = 1977;
constexpr int kLastDisplayNumber = 2976;
// The first bytes of a client's setup request: its byte order, one unused
// byte, the protocol version and two lengths.
constexpr size_t kSetupRequestHeader = 12;

FakeXServer ListenAsFakeXServer() {
  FakeXServer server = {-1, -1, "", ""};
  for (int number = kFirstDisplayNumber; number <= kLastDisplayNumber; ++number) {
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) break;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // sun_path[0] stays 0: the abstract namespace.
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(listener, 1) == 0) {
      server.listener = listener;
      server.name = ":" + std::to_string(number);
      return server;
    }
    close(listener);
  }
  server.error = std::string("no display number free for a fake X server: ") + std::strerror(errno);
  return server;
}

static bool ReadWithin(int descriptor, char* bytes, size_t count, Deadline deadline) {
  size_t got = 0;
  while (got < count) {
    if (HasPassed(deadline)) return false;
    pollfd ready = {descriptor, POLLIN, 0};
    if (poll(&ready, 1, 20) <= 0) continue;
    const ssize_t n = read(descriptor, bytes + got, count - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

bool AnswerFakeXClient(FakeXServer& server, const std::string& reply, Deadline deadline) {
  while (server.client < 0) {
    if (HasPassed(deadline)) {
      server.error = "no client connected to the fake X server on " + server.name;
      return false;
    }
    pollfd ready = {server.listener, POLLIN, 0};
    if (poll(&ready, 1, 20) > 0) server.client = accept4(server.listener, nullptr, nullptr, SOCK_CLOEXEC);
  }
  // The replies are laid out for a little-endian client.
  char request[kSetupRequestHeader];
  if (!ReadWithin(server.client, request, sizeof request, deadline) || request[0] != 'l') {
    server.error = "no little-endian setup request reached the fake X server";
    return false;
  }
  if (write(server.client, reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) {
    server.error = std::string("cannot answer the client: ") + std::strerror(errno);
    return false;
  }
  return true;
}

void CloseFakeXServer(FakeXServer& server) {
  if (server.client >= 0) close(server.client);
  if (server.listener >= 0) close(server.listener);
  server.client = -1;
  server.listener = -1;
}

// Both begin with a status byte, a byte of their own, the protocol version
// 11.0 and the length of what follows in units of four bytes.
static std::string SetupReplyHeader(char status, char second, int units) {
  const char header[8] = {status, second, 11, 0, 0, 0, static_cast<char>(units & 0xFF), static_cast<char>(units >> 8)};
  return std::string(header, sizeof header);
}

std::string HalfSetupReply() { return SetupReplyHeader(1, 0, 100) + std::string(40, '\0'); }

std::string SetupRefusal(const std::string& reason) {
  const std::string padded = reason + std::string((4 - reason.size() % 4) % 4, '\0');
  return SetupReplyHeader(0, static_cast<char>(reason.size()), static_cast<int>(padded.size() / 4)) + padded;
}
