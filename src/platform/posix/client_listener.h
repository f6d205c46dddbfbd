#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/client_port.h"

namespace kivo {

// The local APRS-IS port on TCP. "PORT" alone listens on loopback; "HOST:PORT"
// where the operator says. 0 and the port, or a failure code and a reason.
int OpenClientListener(const std::string& hostPort, std::unique_ptr<ClientPort>& out,
                       std::string& whyNot);

class ClientListener : public ClientPort {
 public:
  static constexpr int kMaxClients = 32;
  static constexpr std::size_t kLongestLine = 512;

  ClientListener(int listenFd, std::string address);
  ~ClientListener() override;
  ClientListener(const ClientListener&) = delete;
  ClientListener& operator=(const ClientListener&) = delete;

  bool TakeEvent(ClientEvent& e) override;
  void Send(int id, std::string_view bytes) override;
  void Close(int id) override;
  std::string Address() const override { return address_; }

 private:
  struct Client {
    int id = 0;
    int fd = -1;
    std::string in, out;
  };
  void Pump();
  void Drop(std::size_t index, const std::string& why);
  Client* Find(int id);
  bool Flush(Client& c);

  int listen_ = -1;
  std::string address_;
  int nextId_ = 1;
  std::vector<Client> clients_;
  std::deque<ClientEvent> events_;
};

}  // namespace kivo
