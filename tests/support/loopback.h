#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

namespace kivo::test {

// A socket bound to a loopback port (0: any free one), not yet listening;
// -1 when the bind fails. port is set to the port it holds.
inline int BindLoopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t len = sizeof a;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(a.sin_port);
  return fd;
}

// A loopback port that nobody listens on now. Taken below the kernel's
// ephemeral range: a port the kernel hands out is soon the local end of some
// other test's outgoing connection, and the station's bind then fails.
inline int FreeLoopbackPort() {
  static std::mt19937 pick(std::random_device{}());
  for (int tries = 0; tries < 64; ++tries) {
    int port = std::uniform_int_distribution<int>(20000, 32000)(pick);
    const int fd = BindLoopback(port);
    if (fd >= 0) {
      close(fd);
      return port;
    }
  }
  int port = 0;
  const int fd = BindLoopback(port);
  if (fd >= 0) close(fd);
  return port;
}

}  // namespace kivo::test
