#include "platform/web/web_server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/key_table.h"
#include "platform/web/access_token.h"

namespace kivo {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::size_t kMaxBody = 64;        // a key name or "X Y BUTTONS"
constexpr int kWorkerThreads = 8;           // event streams take at most half
constexpr milliseconds kSnapshotWait{500};  // the loop answers within a pass
constexpr milliseconds kEventPoll{1000};    // how often a stream looks for its end
constexpr int kKeepAliveEvery = 15;         // polls between comments on a quiet stream

// The host name of a Host header: "127.0.0.1:8073" or "[::1]:8073".
std::string_view HostName(std::string_view h) {
  if (!h.empty() && h[0] == '[') {
    const std::size_t end = h.find(']');
    return end == std::string_view::npos ? h : h.substr(0, end + 1);
  }
  return h.substr(0, h.find(':'));
}

// A key as the browser names it: one printable character, or a name of the
// scripted-key notation ("Enter", "F1", "Alt-X", "Ctrl-PgUp"...).
std::optional<Key> KeyFromBody(const std::string& body) {
  if (body.size() == 1 && body[0] >= 32 && body[0] < 127) return PrintableKey(body[0]);
  return KeyFromName(body);
}

bool ReadClick(const std::string& body, ConsoleClick& click) {
  int x = 0, y = 0, buttons = 0;
  char extra = 0;
  if (std::sscanf(body.c_str(), "%d %d %d %c", &x, &y, &buttons, &extra) != 3) return false;
  if (x < 0 || x > 639 || y < 0 || y > 349 || buttons < 0 || buttons > 7) return false;
  click = ConsoleClick{x, y, buttons};
  return true;
}

}  // namespace

struct WebServer::Impl {
  ConsoleQueue& queue;
  WebServerConfig config;
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> stopping{false};
  std::atomic<int> streams{0};
  int boundPort = 0;

  // The request budget: a bucket that fills at the configured rate.
  std::mutex rateMutex;
  double budget = 0;
  Clock::time_point budgetAt = Clock::now();
  Clock::time_point lastRefusalLog{};

  Impl(ConsoleQueue& q, WebServerConfig c) : queue(q), config(std::move(c)) {
    budget = config.requestsPerSecond;
  }

  bool TakeBudget() {
    std::lock_guard lock(rateMutex);
    const Clock::time_point now = Clock::now();
    const double rate = std::max(1, config.requestsPerSecond);
    budget = std::min(rate, budget + std::chrono::duration<double>(now - budgetAt).count() * rate);
    budgetAt = now;
    if (budget < 1) return false;
    budget -= 1;
    return true;
  }

  bool Authorised(const httplib::Request& req) const {
    if (config.token.empty()) {
      // Without a token only this computer's pages may speak to it: a page
      // from elsewhere reaching a loopback port by a rebound name is refused.
      return IsLoopbackHost(HostName(req.get_header_value("Host")));
    }
    const std::string given = req.has_header("X-Kivo-Token") ? req.get_header_value("X-Kivo-Token")
                                                             : req.get_param_value("token");
    return SameToken(given, config.token);
  }

  httplib::Server::HandlerResponse Screen(const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    auto refuse = [&](int status) {
      res.status = status;
      return httplib::Server::HandlerResponse::Handled;
    };
    if (!TakeBudget()) return refuse(429);
    if (!Authorised(req)) {
      Log("refused a request without the token from " + req.remote_addr, true);
      return refuse(401);
    }
    // Nothing here reads files; a climbing path is refused before routing all the same.
    if (req.path.find("..") != std::string::npos) return refuse(400);
    // Keys and clicks come only from the console page's own scripts, which
    // say so; a form posted from another site cannot add the header.
    if (req.method == "POST" && req.get_header_value("X-Kivo-Console") != "1") return refuse(403);
    return httplib::Server::HandlerResponse::Unhandled;
  }

  // A refusal is said at most every ten seconds, so a scan cannot flood the log.
  void Log(const std::string& text, bool refusal = false) {
    if (!config.log) return;
    if (refusal) {
      std::lock_guard lock(rateMutex);
      const Clock::time_point now = Clock::now();
      if (lastRefusalLog != Clock::time_point{} && now - lastRefusalLog < std::chrono::seconds(10))
        return;
      lastRefusalLog = now;
    }
    config.log("web console: " + text);
  }

  void Events(const httplib::Request& req, httplib::Response& res) {
    if (streams.fetch_add(1) >= config.eventStreams) {
      streams.fetch_sub(1);
      res.status = 503;
      Log("too many browsers: refused one from " + req.remote_addr);
      return;
    }
    Log("a browser watches from " + req.remote_addr + " (" + std::to_string(streams.load()) +
        " watching)");
    res.set_header("Cache-Control", "no-store");
    auto last = std::make_shared<uint64_t>(0);
    auto quiet = std::make_shared<int>(0);
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, last, quiet](std::size_t, httplib::DataSink& sink) {
          if (stopping.load() || !sink.is_writable()) return false;
          const ConsoleQueue::Frame f = queue.WaitFrame(*last, kEventPoll);
          if (stopping.load()) return false;
          std::string event;
          if (f.number > *last) {
            *last = f.number;
            *quiet = 0;
            event = "data: " + std::to_string(f.number) + "\n\n";
          } else if (++*quiet >= kKeepAliveEvery) {
            *quiet = 0;
            event = ": still here\n\n";
          }
          return event.empty() || sink.write(event.data(), event.size());
        },
        [this](bool) {
          const int left = streams.fetch_sub(1) - 1;
          Log("a browser left (" + std::to_string(left) + " watching)");
        });
  }

  void Routes() {
    server.set_payload_max_length(kMaxBody);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_max_count(100);
    server.set_keep_alive_timeout(5);
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    server.set_pre_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { return Screen(req, res); });

    server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Security-Policy",
                     "default-src 'none'; img-src 'self'; connect-src 'self'; "
                     "style-src 'unsafe-inline'; script-src 'unsafe-inline'");
      res.set_header("X-Frame-Options", "DENY");
      res.set_content(config.page, "text/html; charset=utf-8");
    });
    server.Get("/screen.png", [this](const httplib::Request&, httplib::Response& res) {
      const ConsoleQueue::Frame f = queue.WaitFrame(0, milliseconds(0));
      if (!f.png) {
        res.status = 503;
        return;
      }
      res.set_header("X-Kivo-Frame", std::to_string(f.number));
      res.set_content(*f.png, "image/png");
    });
    server.Get("/events",
               [this](const httplib::Request& req, httplib::Response& res) { Events(req, res); });
    auto snapshot = [this](ConsoleQueue::Snapshot which, const char* type) {
      return [this, which, type](const httplib::Request&, httplib::Response& res) {
        res.set_content(queue.TakeSnapshot(which, kSnapshotWait), type);
      };
    };
    server.Get("/stations.json", snapshot(ConsoleQueue::Snapshot::kStations, "application/json"));
    server.Get("/stations.geojson",
               snapshot(ConsoleQueue::Snapshot::kGeoJson, "application/geo+json"));
    server.Get("/status.json", snapshot(ConsoleQueue::Snapshot::kStatus, "application/json"));
    server.Post("/key", [this](const httplib::Request& req, httplib::Response& res) {
      const std::optional<Key> key = KeyFromBody(req.body);
      if (!key) {
        res.status = 400;
      } else {
        res.status = queue.PushKey(*key) ? 204 : 429;
      }
    });
    server.Post("/click", [this](const httplib::Request& req, httplib::Response& res) {
      ConsoleClick click;
      if (!ReadClick(req.body, click)) {
        res.status = 400;
      } else {
        res.status = queue.PushClick(click) ? 204 : 429;
      }
    });
  }
};

WebServer::WebServer(ConsoleQueue& queue, WebServerConfig config)
    : impl_(std::make_unique<Impl>(queue, std::move(config))) {}

WebServer::~WebServer() {
  Stop();
}

bool WebServer::Start(std::string& whyNot) {
  Impl& s = *impl_;
  if (s.config.token.empty() && !IsLoopbackHost(s.config.host)) {
    whyNot = "serving " + s.config.host + " needs an access token";
    return false;
  }
  s.Routes();
  std::string bindHost = s.config.host;
  if (bindHost.size() > 2 && bindHost.front() == '[' && bindHost.back() == ']')
    bindHost = bindHost.substr(1, bindHost.size() - 2);
  if (s.config.port == 0) {
    s.boundPort = s.server.bind_to_any_port(bindHost);
  } else if (s.server.bind_to_port(bindHost, s.config.port)) {
    s.boundPort = s.config.port;
  }
  if (s.boundPort <= 0) {
    whyNot = "cannot listen on " + s.config.host + ":" + std::to_string(s.config.port);
    return false;
  }
  s.thread = std::thread([&s] { s.server.listen_after_bind(); });
  return true;
}

void WebServer::Stop() {
  Impl& s = *impl_;
  if (!s.thread.joinable()) return;
  s.stopping.store(true);
  s.server.stop();
  s.thread.join();
}

int WebServer::port() const {
  return impl_->boundPort;
}

}  // namespace kivo
