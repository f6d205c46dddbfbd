#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/web/console_queue.h"

namespace kivo {

struct WebServerConfig {
  std::string host = "127.0.0.1";
  int port = 8073;  // 0: any free port (tests)
  // Asked of every request when not empty; a non-loopback host needs one.
  std::string token;
  std::string page;          // the console page, served as it is
  std::string mapPage;       // the live map page
  std::string stationsPage;  // the station list
  std::string messagesPage;  // the messages, and a form to send one
  // Leaflet, from the installed files, read once at start; empty when not installed.
  std::string leafletJs;
  std::string leafletCss;
  int requestsPerSecond = 200;
  int eventStreams = 4;  // browsers watching at once
  // One line an event worth a service's log (a browser watching or leaving,
  // a request refused for its token); called on the server's threads.
  std::function<void(const std::string&)> log;
};

// The web console's HTTP server on threads of its own. It reaches the station
// only through the queue and nothing on disk at all.
class WebServer {
 public:
  WebServer(ConsoleQueue& queue, WebServerConfig config);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds and starts serving; false with the reason when it cannot bind or a
  // non-loopback host comes without a token.
  bool Start(std::string& whyNot);
  // Ends every request and the threads; safe to call twice.
  void Stop();
  int port() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace kivo
