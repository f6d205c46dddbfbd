#pragma once

#include <string>
#include <string_view>

namespace kivo {

// Something that happened on a listening port.
struct ClientEvent {
  enum class Kind { kConnected, kLine, kClosed };
  Kind kind = Kind::kLine;
  int id = 0;        // the client, unique while the port lives
  std::string text;  // a line without its CR or LF; for kClosed, why
};

// A listening port that many line-speaking clients use at once (the local
// APRS-IS port). Nothing here blocks: a client that does not take what it is
// sent fast enough is cut off rather than holding the station up.
class ClientPort {
 public:
  // Output kept for one client beyond what its socket took.
  static constexpr std::size_t kQueueLimit = 64 * 1024;

  virtual ~ClientPort() = default;
  // Accepts, reads and sends what it can now, then gives the oldest event
  // not yet taken; false when there is none.
  virtual bool TakeEvent(ClientEvent& e) = 0;
  // Queues bytes for a client; past kQueueLimit the client is cut off (its
  // kClosed event follows). Unknown ids are ignored.
  virtual void Send(int id, std::string_view bytes) = 0;
  // Closes a client; no kClosed event follows.
  virtual void Close(int id) = 0;
  // "127.0.0.1:14580", as it listens.
  virtual std::string Address() const = 0;
};

}  // namespace kivo
