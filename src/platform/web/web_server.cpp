#include "platform/web/web_server.h"

#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/key_table.h"
#include "platform/web/access_token.h"
#include "platform/web/front_door.h"

namespace kivo {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::size_t kMaxBody = 512;         // a key, a click or a message form
constexpr int kWorkerThreads = 8;             // event streams take at most half
constexpr milliseconds kSnapshotWait{500};    // the loop answers within a pass
constexpr milliseconds kHistoryWait{3000};    // a month of a busy station from disk
constexpr milliseconds kOrderWait{3000};      // the loop may be drawing a page meanwhile
constexpr milliseconds kEventPoll{1000};      // how often a stream looks for its end
constexpr int kKeepAliveEvery = 15;           // polls between comments on a quiet stream
constexpr int kIoTimeoutMs = 5000;            // a worker waits no longer for a slow reader
constexpr std::size_t kBudgetClients = 1024;  // addresses whose budgets are kept at once

// A request that came whole through the front door: the bytes already read,
// then the socket itself for what the answer needs.
class HandedStream : public httplib::Stream {
 public:
  HandedStream(int fd, std::string readSoFar, std::string address)
      : fd_(fd), buffered_(std::move(readSoFar)), address_(std::move(address)) {}

  bool is_readable() const override { return at_ < buffered_.size() || Ready(POLLIN); }
  bool is_writable() const override { return Ready(POLLOUT); }
  ssize_t read(char* ptr, size_t size) override {
    if (at_ < buffered_.size()) {
      const size_t n = std::min(size, buffered_.size() - at_);
      std::copy_n(buffered_.data() + at_, n, ptr);
      at_ += n;
      return static_cast<ssize_t>(n);
    }
    if (!Ready(POLLIN)) return -1;
    return recv(fd_, ptr, size, 0);
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!Ready(POLLOUT)) return -1;
    return send(fd_, ptr, size, MSG_NOSIGNAL);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = address_;
    port = 0;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip.clear();
    port = 0;
  }
  socket_t socket() const override { return fd_; }

 private:
  bool Ready(short what) const {
    pollfd p{fd_, what, 0};
    return poll(&p, 1, kIoTimeoutMs) > 0 && (p.revents & (what | POLLHUP)) != 0 &&
           (p.revents & POLLERR) == 0;
  }

  int fd_;
  std::string buffered_;
  size_t at_ = 0;
  std::string address_;
};

// cpp-httplib's routing and answers, fed requests that came whole.
class ConsoleHttp : public httplib::Server {
 public:
  // The answers that stream (the events) go on while this is on; the front
  // door owns the listening socket, the library only needs to know it serves.
  void Serving(int listenFd) { svr_sock_ = listenFd; }
  void Ending() { svr_sock_ = INVALID_SOCKET; }
  void Answer(int fd, std::string readSoFar, const std::string& address) {
    HandedStream stream(fd, std::move(readSoFar), address);
    bool closed = false;
    process_request(stream, true, closed,
                    [&address](httplib::Request& req) { req.remote_addr = address; });
    shutdown(fd, SHUT_WR);
    close(fd);
  }
};

// The host name of a Host header: "127.0.0.1:8073" or "[::1]:8073".
std::string_view HostName(std::string_view h) {
  // A bracketed IPv6 address has colons of its own, so it is cut after the bracket: "[::1]:8073"
  // gives "[::1]".
  if (!h.empty() && h[0] == '[') {
    const std::size_t end = h.find(']');
    return end == std::string_view::npos ? h : h.substr(0, end + 1);
  }
  return h.substr(0, h.find(':'));
}

// A key as the browser names it: one printable character, or a name of the
// scripted-key notation ("Enter", "F1", "Alt-X", "Ctrl-PgUp"...).
std::optional<Key> KeyFromBody(const std::string& body) {
  // A single printable character is taken as itself, space included; everything else has to be a
  // key name.
  if (body.size() == 1 && body[0] >= 32 && body[0] < 127) return PrintableKey(body[0]);
  return KeyFromName(body);
}

bool ReadClick(const std::string& body, ConsoleClick& click) {
  int x = 0, y = 0, buttons = 0;
  char extra = 0;
  // The trailing %c catches leftovers: "320 100 1" converts three items and passes, "320 100 1 x"
  // converts four and is refused. Trailing blanks are skipped and do no harm.
  if (std::sscanf(body.c_str(), "%d %d %d %c", &x, &y, &buttons, &extra) != 3) return false;
  // The screen is 640 by 350, and the buttons are a three-bit mask. Out-of-range clicks are
  // refused here, not clamped, and `click` is left untouched.
  if (x < 0 || x > 639 || y < 0 || y > 349 || buttons < 0 || buttons > 7) return false;
  click = ConsoleClick{x, y, buttons};
  return true;
}

}  // namespace

struct WebServer::Impl {
  ConsoleQueue& queue;
  WebServerConfig config;
  ConsoleHttp server;
  std::unique_ptr<httplib::ThreadPool> workers;
  std::unique_ptr<FrontDoor> door;
  std::atomic<bool> stopping{false};
  std::atomic<int> streams{0};
  int boundPort = 0;

  // The request budget of each client address: a bucket that fills at the
  // configured rate, so that one client's flood costs only its own answers.
  struct Bucket {
    double budget = 0;
    Clock::time_point at;
  };
  std::mutex rateMutex;
  std::unordered_map<std::string, Bucket> budgets;
  Clock::time_point lastRefusalLog{};

  Impl(ConsoleQueue& q, WebServerConfig c) : queue(q), config(std::move(c)) {}

  bool TakeBudget(const std::string& client) {
    std::lock_guard lock(rateMutex);
    const Clock::time_point now = Clock::now();
    const double rate = std::max(1, config.requestsPerSecond);
    if (budgets.size() >= kBudgetClients && budgets.find(client) == budgets.end()) {
      budgets.clear();  // a crowd of addresses: every one starts afresh
    }
    auto [it, added] = budgets.try_emplace(client, Bucket{rate, now});
    Bucket& b = it->second;
    b.budget = std::min(rate, b.budget + std::chrono::duration<double>(now - b.at).count() * rate);
    b.at = now;
    if (b.budget < 1) return false;
    b.budget -= 1;
    return true;
  }

  // With a token configured the Host header plays no part. The token may come in the query as
  // well, because a browser's event stream and image requests cannot set headers of their own;
  // when the header is present it alone counts.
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
    // The token first: a client without it is answered 401 and spends no
    // one else's budget.
    if (!Authorised(req)) {
      Log("refused a request without the token from " + req.remote_addr, true);
      return refuse(401);
    }
    if (!TakeBudget(req.remote_addr)) return refuse(429);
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

  // The live map's changes as they come: a "change" event a station, a
  // "reset" when this watcher fell so far behind that it must start afresh.
  void MapEvents(httplib::Response& res) {
    if (streams.fetch_add(1) >= config.eventStreams) {
      streams.fetch_sub(1);
      res.status = 503;
      return;
    }
    queue.Watch(true);
    res.set_header("Cache-Control", "no-store");
    auto last = std::make_shared<uint64_t>(queue.changeNumber());
    auto quiet = std::make_shared<int>(0);
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, last, quiet](std::size_t, httplib::DataSink& sink) {
          if (stopping.load() || !sink.is_writable()) return false;
          const ConsoleQueue::Changes c = queue.WaitChanges(*last, kEventPoll);
          if (stopping.load()) return false;
          std::string event;
          if (c.reset) {
            event = "event: reset\ndata: {}\n\n";
          } else {
            for (const std::string& item : c.items)
              event += "event: change\ndata: " + item + "\n\n";
          }
          *last = c.upTo;
          if (!event.empty()) {
            *quiet = 0;
          } else if (++*quiet >= kKeepAliveEvery) {
            *quiet = 0;
            event = ": still here\n\n";
          }
          return event.empty() || sink.write(event.data(), event.size());
        },
        [this](bool) {
          queue.Watch(false);
          streams.fetch_sub(1);
        });
  }

  void Routes() {
    server.set_payload_max_length(kMaxBody);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_pre_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { return Screen(req, res); });

    // A page of the console with what it may load: its own scripts and styles only.
    auto page = [](const std::string& html, const char* policy) {
      return [&html, policy](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Security-Policy", policy);
        res.set_header("X-Frame-Options", "DENY");
        res.set_content(html, "text/html; charset=utf-8");
      };
    };
    server.Get("/", page(config.page,
                         "default-src 'none'; img-src 'self'; connect-src 'self'; "
                         "style-src 'unsafe-inline'; script-src 'unsafe-inline'"));
    server.Get("/map", page(config.mapPage,
                            "default-src 'none'; img-src 'self' data:; connect-src 'self'; "
                            "style-src 'self' 'unsafe-inline'; script-src 'self' 'unsafe-inline'"));
    server.Get("/stations", page(config.stationsPage,
                                 "default-src 'none'; connect-src 'self'; "
                                 "style-src 'unsafe-inline'; script-src 'unsafe-inline'"));
    server.Get("/messages", page(config.messagesPage,
                                 "default-src 'none'; connect-src 'self'; "
                                 "style-src 'unsafe-inline'; script-src 'unsafe-inline'"));
    server.Get("/messages.json", [this](const httplib::Request&, httplib::Response& res) {
      ConsoleQueue::Reply reply = queue.Ask("messages.json", kSnapshotWait);
      res.status = reply.status;
      if (!reply.body.empty()) res.set_content(std::move(reply.body), reply.type);
    });
    // A message for the station's outgoing list: "to" and "text" as a form
    // sends them; the station says whether it took the line, and why not.
    server.Post("/messages", [this](const httplib::Request& req, httplib::Response& res) {
      httplib::Params form;
      httplib::detail::parse_query_text(req.body, form);
      auto field = [&form](const char* name) {
        const auto it = form.find(name);
        return it == form.end() ? std::string() : it->second;
      };
      ConsoleQueue::Reply reply = queue.Order(MessageOrder(field("to"), field("text")), kOrderWait);
      res.status = reply.status;
      if (reply.body.empty() && reply.status == 503)
        reply = {503, "application/json",
                 "{\"refused\":\"the station is busy (starting, or at a prompt): try again\"}\n"};
      if (!reply.body.empty()) res.set_content(std::move(reply.body), reply.type);
    });
    server.Get("/map/events",
               [this](const httplib::Request&, httplib::Response& res) { MapEvents(res); });
    auto asset = [this](const std::string& text, const char* type) {
      return [&text, type](const httplib::Request&, httplib::Response& res) {
        if (text.empty()) {
          res.status = 404;
          return;
        }
        res.set_header("Cache-Control", "max-age=3600");
        res.set_content(text, type);
      };
    };
    server.Get("/leaflet/leaflet.js", asset(config.leafletJs, "text/javascript"));
    server.Get("/leaflet/leaflet.css", asset(config.leafletCss, "text/css"));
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
    // e.g. /stations/N1XYZ-9/history.json?since=2026-01-01T12:00:00Z
    server.Get(R"(/stations/([A-Za-z0-9-]{1,9})/history\.json)",
               [this](const httplib::Request& req, httplib::Response& res) {
                 HistoryAsk ask;
                 ask.call = req.matches[1];
                 ask.since = req.get_param_value("since");
                 ask.until = req.get_param_value("until");
                 const std::optional<ConsoleAnswer> a = queue.AskHistory(ask, kHistoryWait);
                 if (!a) {
                   res.status = 503;
                   return;
                 }
                 res.status = a->status;
                 res.set_content(a->body, "application/json");
               });
    // One station's telemetry and weather: the call and the file are all the
    // loop is asked, with a span of hours in digits.
    server.Get(
        R"(/stations/([A-Za-z0-9-]{1,9})/(telemetry\.png|weather\.png|telemetry\.json|details\.json))",
        [this](const httplib::Request& req, httplib::Response& res) {
          std::string question = req.matches[1].str() + "/" + req.matches[2].str();
          if (req.has_param("hours")) {
            const std::string hours = req.get_param_value("hours");
            if (hours.empty() || hours.size() > 3 ||
                hours.find_first_not_of("0123456789") != std::string::npos) {
              res.status = 400;
              return;
            }
            question += "?hours=" + hours;
          }
          ConsoleQueue::Reply reply = queue.Ask(std::move(question), kSnapshotWait);
          res.status = reply.status;
          if (!reply.body.empty()) res.set_content(std::move(reply.body), reply.type);
        });
    // The web map's own questions: the base layer of one view, one symbol's
    // picture, the tracks in memory. Only checked digits and hex reach the loop.
    auto askLoop = [this](std::string question, httplib::Response& res, const char* cache) {
      ConsoleQueue::Reply reply = queue.Ask(std::move(question), kSnapshotWait);
      res.status = reply.status;
      if (reply.status == 200) res.set_header("Cache-Control", cache);
      if (!reply.body.empty()) res.set_content(std::move(reply.body), reply.type);
    };
    server.Get("/map/base.geojson", [askLoop](const httplib::Request& req, httplib::Response& res) {
      const std::string box = req.get_param_value("bbox");
      if (box.empty() || box.size() > 96 ||
          box.find_first_not_of("0123456789.,-") != std::string::npos) {
        res.status = 400;
        return;
      }
      askLoop(std::string(kBaseLayerQuestion) + "bbox=" + box, res, "no-store");
    });
    server.Get(R"(/symbols/([0-9a-f]{4})\.png)",
               [askLoop](const httplib::Request& req, httplib::Response& res) {
                 askLoop(std::string(kSymbolQuestion) + req.matches[1].str(), res, "max-age=3600");
               });
    server.Get("/map/tracks.json", [askLoop](const httplib::Request&, httplib::Response& res) {
      askLoop(std::string(kTracksQuestion), res, "no-store");
    });
    // Hooks a station on the station's own screen, as a key would.
    server.Post(R"(/stations/([A-Za-z0-9-]{1,9})/hook)", [this](const httplib::Request& req,
                                                                httplib::Response& res) {
      ConsoleQueue::Reply reply = queue.Order(HookOrder(req.matches[1].str()), kOrderWait);
      res.status = reply.status;
      if (!reply.body.empty()) res.set_content(std::move(reply.body), reply.type);
    });
    server.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
      std::string text = queue.TakeSnapshot(ConsoleQueue::Snapshot::kMetrics, kSnapshotWait);
      text +=
          "# HELP kivo_console_frames_total Pictures of the screen made for the console.\n"
          "# TYPE kivo_console_frames_total counter\n"
          "kivo_console_frames_total " +
          std::to_string(queue.frames()) + "\n";
      res.set_content(text, "text/plain; version=0.0.4");
    });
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
  s.workers = std::make_unique<httplib::ThreadPool>(kWorkerThreads);
  s.door = std::make_unique<FrontDoor>(
      FrontDoorLimits{}, [&s](int fd, std::string readSoFar, std::string address) {
        s.workers->enqueue([&s, fd, bytes = std::move(readSoFar), from = std::move(address)] {
          s.server.Answer(fd, bytes, from);
        });
      });
  if (!s.door->Listen(bindHost, s.config.port, whyNot)) {
    whyNot = "cannot listen on " + s.config.host + ":" + std::to_string(s.config.port);
    return false;
  }
  s.boundPort = s.door->port();
  s.server.Serving(s.door->listeningSocket());
  s.door->Start();
  return true;
}

void WebServer::Stop() {
  Impl& s = *impl_;
  if (!s.door) return;
  s.stopping.store(true);
  s.server.Ending();
  s.door->Stop();
  s.workers->shutdown();
  s.door.reset();
}

int WebServer::port() const {
  return impl_->boundPort;
}

}  // namespace kivo
