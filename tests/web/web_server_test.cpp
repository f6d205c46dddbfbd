#include "platform/web/web_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/key_table.h"
#include "raw_http.h"

namespace kivo {
namespace {

using std::chrono::milliseconds;
using test::BodyOf;
using test::RawExchange;
using test::StatusOf;

// The wrong tokens below are built around its 32 characters: one shorter, one longer, and one of
// equal length with other digits.
const std::string kToken = "0123456789abcdef0123456789abcdef";

// The extra text goes in as it stands, so a header in it must end with its own CR LF or it would
// run into the Connection line.
std::string Get(const std::string& target, const std::string& extra = "") {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "Connection: close\r\n\r\n";
}

// A caller's own extra replaces the default, so a post that adds a token has to repeat the
// X-Kivo-Console header.
std::string Post(const std::string& target, const std::string& body,
                 const std::string& extra = "X-Kivo-Console: 1\r\n") {
  return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra +
         "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

class Served : public ::testing::Test {
 protected:
  void Serve(const std::string& host, const std::string& token, int rate = 1000) {
    WebServerConfig c;
    c.host = host;
    // Port 0 lets the system choose a free port; the real number is read back after Start.
    c.port = 0;
    c.token = token;
    c.page = "<html>console</html>";
    c.requestsPerSecond = rate;
    server = std::make_unique<WebServer>(queue, c);
    std::string why;
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    ASSERT_TRUE(server->Start(why)) << why;
    port = server->port();
    queue.PublishFrame("PNG");
  }
  // Members are destroyed in reverse order, so the server goes before the queue it was given.
  ConsoleQueue queue;
  std::unique_ptr<WebServer> server;
  int port = 0;
};

TEST_F(Served, AnOpenAddressWithoutATokenDoesNotServeAtAll) {
  for (const char* host : {"0.0.0.0", "192.0.2.1", "::"}) {
    SCOPED_TRACE(host);
    WebServerConfig c;
    c.host = host;
    c.port = 0;
    WebServer s(queue, c);
    std::string why;
    EXPECT_FALSE(s.Start(why));
    // The reason has to name the token, since a failed bind would make Start fail as well.
    EXPECT_NE(why.find("token"), std::string::npos);
  }
}

TEST_F(Served, WithoutTheTokenEveryRequestIs401AndNothingElse) {
  Serve("0.0.0.0", kToken);
  const std::vector<std::string> requests = {
      Get("/"),
      Get("/screen.png"),
      Get("/events"),
      Get("/stations.json"),
      Get("/stations.geojson"),
      Get("/status.json"),
      Get("/stations/N0CALL/history.json?since=0"),
      Get("/no-such-page"),
      Get("/../../etc/passwd"),
      Get("/?token=" + kToken.substr(0, 31)),
      Get("/?token=" + kToken + "0"),
      Get("/", "X-Kivo-Token: " + std::string(32, '0') + "\r\n"),
      Post("/key", "P"),
      Post("/click", "10 10 1"),
      Get("/map/base.geojson?bbox=-72,41,-70,43"),
      Get("/symbols/2f3e.png"),
      Post("/stations/W1BBB/hook", ""),
  };
  for (const std::string& r : requests) {
    SCOPED_TRACE(r.substr(0, r.find('\r')));
    const std::string answer = RawExchange(port, r);
    EXPECT_EQ(StatusOf(answer), 401);
    EXPECT_EQ(BodyOf(answer), "");
    EXPECT_EQ(answer.find("console"), std::string::npos);
    EXPECT_EQ(answer.find("PNG"), std::string::npos);
  }
  EXPECT_FALSE(queue.PopKey());
  EXPECT_FALSE(queue.PopClick());
  EXPECT_FALSE(queue.TakeOrder());

  // With it (in the address or in the header) the console answers.
  EXPECT_EQ(BodyOf(RawExchange(port, Get("/?token=" + kToken))), "<html>console</html>");
  EXPECT_EQ(BodyOf(RawExchange(port, Get("/screen.png", "X-Kivo-Token: " + kToken + "\r\n"))),
            "PNG");
  EXPECT_EQ(StatusOf(RawExchange(
                port, Post("/key", "P", "X-Kivo-Console: 1\r\nX-Kivo-Token: " + kToken + "\r\n"))),
            204);
  EXPECT_EQ(queue.PopKey()->ascii, 'P');
}

// A service's log says what was refused, once in a while rather than once a
// request, so that a scan cannot flood it.
TEST_F(Served, RefusalsAreLoggedWithoutFlooding) {
  std::mutex mutex;
  std::vector<std::string> logged;
  WebServerConfig c;
  c.host = "0.0.0.0";
  c.port = 0;
  c.token = kToken;
  c.log = [&](const std::string& line) {
    std::lock_guard lock(mutex);
    logged.push_back(line);
  };
  WebServer s(queue, c);
  std::string why;
  ASSERT_TRUE(s.Start(why)) << why;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(StatusOf(RawExchange(s.port(), Get("/"))), 401);
  s.Stop();
  std::lock_guard lock(mutex);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], "web console: refused a request without the token from 127.0.0.1");
}

TEST_F(Served, ClimbingPathsAndOversizedRequestsAreRefused) {
  Serve("127.0.0.1", "");
  // Dots come plain and percent-encoded, with plain and encoded slashes. A path is refused even
  // where resolving it would stay inside the site, as with /web/../console.html.
  for (const char* path : {"/../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/web/../console.html",
                           "/screen.png/..", "/..%2fSYSTEM%2fPORTS.SYS"}) {
    SCOPED_TRACE(path);
    const std::string answer = RawExchange(port, Get(path));
    EXPECT_EQ(StatusOf(answer), 400);
    EXPECT_EQ(BodyOf(answer), "");
  }
  EXPECT_EQ(StatusOf(RawExchange(port, Post("/key", std::string(100000, 'A')))), 413);
  // For an overlong address or header any error status will do, so only the lower bound is
  // checked.
  EXPECT_GE(StatusOf(RawExchange(port, Get("/" + std::string(20000, 'a')))), 400);
  EXPECT_GE(StatusOf(RawExchange(port, Get("/", "X-Big: " + std::string(20000, 'b') + "\r\n"))),
            400);
  EXPECT_FALSE(queue.PopKey());
  // The server is still there for the next request.
  EXPECT_EQ(StatusOf(RawExchange(port, Get("/status.json"))), 200);
}

TEST_F(Served, KeysAndClicksComeOnlyFromTheConsolesOwnScripts) {
  Serve("127.0.0.1", "");
  // A form posted by another site cannot carry the console's header.
  EXPECT_EQ(StatusOf(RawExchange(port, Post("/key", "P", ""))), 403);
  // Nor can a page that reached the port under a name of its own.
  EXPECT_EQ(StatusOf(RawExchange(port,
                                 "POST /key HTTP/1.1\r\nHost: evil.example:8073\r\n"
                                 "X-Kivo-Console: 1\r\nContent-Length: 1\r\n"
                                 "Connection: close\r\n\r\nP")),
            401);
  EXPECT_FALSE(queue.PopKey());

  // The browser's names are those of the key scripts.
  const struct {
    // A key with a character has it in the first place and 0 in the second; F1, Alt-X and PgUp
    // have 0 first and a code second. The later rows take their value from KeyFromName, so the
    // server must agree with the key table.
    const char* name;
    Key key;
  } kKeys[] = {
      {"P", {'P', 0}},
      {"p", {'p', 0}},
      {" ", {' ', 0}},
      {"F1", {0, 59}},
      {"Alt-X", {0, 45}},
      {"PgUp", {0, 73}},
      {"Enter", *KeyFromName("Enter")},
      {"Esc", *KeyFromName("Esc")},
      {"Ctrl-A", *KeyFromName("Ctrl-A")},
      {"Ctrl-PgUp", *KeyFromName("Ctrl-PgUp")},
      {"Shift-Tab", *KeyFromName("Shift-Tab")},
  };
  for (const auto& k : kKeys) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(StatusOf(RawExchange(port, Post("/key", k.name))), 204);
    // Popping in each round proves that one post queued exactly the expected key, and leaves the
    // queue clear for the next.
    const auto got = queue.PopKey();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, k.key);
  }
  // Here are an empty body, an unknown name, a control byte, a prefix with no key after it, and
  // two characters where one is allowed.
  for (const char* bad : {"", "NoSuchKey", "\x01", "Alt-", "PP"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(StatusOf(RawExchange(port, Post("/key", bad))), 400);
  }
  EXPECT_FALSE(queue.PopKey());

  EXPECT_EQ(StatusOf(RawExchange(port, Post("/click", "320 175 1"))), 204);
  const auto c = queue.PopClick();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->x, 320);
  EXPECT_EQ(c->y, 175);
  // Valid x ends at 639 and y at 349, so 640 and 350 are the first values outside. The others have
  // too few or too many numbers, a negative one, or letters.
  for (const char* bad : {"", "1 2", "640 0 1", "0 350 1", "-1 0 1", "1 2 3 4", "a b c"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(StatusOf(RawExchange(port, Post("/click", bad))), 400);
  }
  EXPECT_FALSE(queue.PopClick());
}

// The live map's questions reach the loop only as checked digits and hex;
// anything else is refused at the door.
TEST_F(Served, TheMapsQuestionsReachTheStationOnlyInTheirOwnForm) {
  Serve("127.0.0.1", "");
  std::mutex asked;
  std::vector<std::string> questions;
  std::atomic<bool> done{false};
  std::thread loop([&] {
    while (!done) {
      if (auto q = queue.TakeQuestion()) {
        std::lock_guard lock(asked);
        questions.push_back(q->second);
        queue.AnswerQuestion(q->first, ConsoleQueue::Reply{200, "image/png", "answer"});
      }
      if (auto o = queue.TakeOrder()) {
        std::lock_guard lock(asked);
        questions.push_back(o->second);
        queue.AnswerQuestion(o->first, ConsoleQueue::Reply{200, "application/json", "answer"});
      }
      std::this_thread::sleep_for(milliseconds(2));
    }
  });
  const struct {
    std::string target;
    int status;
    std::string question;  // empty: the loop is not asked
  } cases[] = {
      {"/symbols/2f3e.png", 200, "@symbol/2f3e"},
      {"/symbols/5c6b.png", 200, "@symbol/5c6b"},
      {"/symbols/2F3E.png", 404, ""},
      {"/symbols/2f3e0.png", 404, ""},
      {"/symbols/2f.png", 404, ""},
      {"/symbols/%2f%3e.png", 404, ""},
      {"/symbols/2f3e.png/x", 404, ""},
      {"/map/base.geojson?bbox=-72.5,41,-70,43", 200, "@base?bbox=-72.5,41,-70,43"},
      {"/map/base.geojson", 400, ""},
      {"/map/base.geojson?bbox=", 400, ""},
      {"/map/base.geojson?bbox=1;2,3,4", 400, ""},
      {"/map/base.geojson?bbox=1,2,3,4x", 400, ""},
      {"/map/base.geojson?bbox=1,2,3,4%0a", 400, ""},
      {"/map/base.geojson?bbox=" + std::string(200, '1'), 400, ""},
      {"/map/tracks.json", 200, "@tracks"},
      {"/stations/W1BBB/details.json", 200, "W1BBB/details.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    {
      std::lock_guard lock(asked);
      questions.clear();
    }
    const std::string answer = RawExchange(port, Get(c.target));
    EXPECT_EQ(StatusOf(answer), c.status);
    std::lock_guard lock(asked);
    if (c.question.empty()) {
      EXPECT_TRUE(questions.empty());
    } else {
      EXPECT_EQ(questions, std::vector<std::string>{c.question});
      EXPECT_EQ(BodyOf(answer), "answer");
    }
  }
  // A hook comes only from the console's own scripts, with a call of a call's form.
  const struct {
    std::string request;
    int status;
    std::string order;  // empty: the loop is not asked
  } hooks[] = {
      {Post("/stations/w1bbb-9/hook", ""), 200, "hook\nw1bbb-9"},
      {Post("/stations/W1BBB/hook", "", ""), 403, ""},
      {Get("/stations/W1BBB/hook"), 404, ""},
      {Post("/stations/W1BBB-1234/hook", ""), 404, ""},
      {Post("/stations/W1%20B/hook", ""), 404, ""},
      {Post("/stations/W1BBB/hook/x", ""), 404, ""},
  };
  for (const auto& h : hooks) {
    SCOPED_TRACE(h.request.substr(0, h.request.find('\r')));
    {
      std::lock_guard lock(asked);
      questions.clear();
    }
    EXPECT_EQ(StatusOf(RawExchange(port, h.request)), h.status);
    std::lock_guard lock(asked);
    EXPECT_EQ(questions,
              h.order.empty() ? std::vector<std::string>{} : std::vector<std::string>{h.order});
  }
  done = true;
  loop.join();
  // A station that does not take the order says so; nothing is carried out late.
  EXPECT_EQ(StatusOf(RawExchange(port, Post("/stations/K1AAA/hook", ""))), 503);
  EXPECT_FALSE(queue.TakeOrder());
}

TEST_F(Served, RequestsBeyondTheRateAreRefused) {
  Serve("127.0.0.1", "", 5);
  int refused = 0;
  for (int i = 0; i < 30; ++i) refused += StatusOf(RawExchange(port, Get("/screen.png"))) == 429;
  // At 5 a second, a run that touches two seconds may let about 10 of the 30 through, which still
  // leaves 20 refused.
  EXPECT_GE(refused, 20);
}

TEST_F(Served, WatchersAreBoundedAndOneThatLeavesCostsNothing) {
  Serve("127.0.0.1", "");
  // Four browsers watch; a fifth is told to come back later.
  std::vector<int> watchers;
  for (int i = 0; i < 4; ++i) {
    const int fd = test::ConnectLocal(port);
    ASSERT_GE(fd, 0);
    const std::string r = "GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(send(fd, r.data(), r.size(), MSG_NOSIGNAL), ssize_t(r.size()));
    char buf[512];
    std::string got;
    // The answer may arrive in pieces, so they are gathered until the first event shows. By then
    // this watcher is known to be connected, and the count is certain before the next one joins.
    while (got.find("data: 1") == std::string::npos) {
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      ASSERT_GT(n, 0);
      got.append(buf, size_t(n));
    }
    watchers.push_back(fd);
  }
  EXPECT_EQ(StatusOf(RawExchange(port, Get("/events"))), 503);
  // The limit is for event streams alone; an ordinary request still gets through while four are
  // open.
  EXPECT_EQ(StatusOf(RawExchange(port, Get("/screen.png"))), 200);
  // They go away without a word; the next frame finds them gone.
  for (int fd : watchers) close(fd);
  queue.PublishFrame("PNG2");
  // The first write to a closed peer can still succeed, and the error may show only at the next,
  // hence a second frame.
  queue.PublishFrame("PNG3");
  const std::string r = "GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  bool watching = false;
  // The server may need a moment to notice the closed sockets. Each failed attempt publishes
  // another frame, which gives it one more reason to write to them.
  for (int attempt = 0; attempt < 100 && !watching; ++attempt) {
    const int fd = test::ConnectLocal(port);
    ASSERT_GE(fd, 0);
    send(fd, r.data(), r.size(), MSG_NOSIGNAL);
    char buf[512];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    watching = n > 0 && std::string(buf, size_t(n)).find(" 200 ") != std::string::npos;
    close(fd);
    if (!watching) queue.PublishFrame("PNG");
  }
  EXPECT_TRUE(watching);
}

// Clients that trickle their requests a byte at a time hold no worker: the
// others are answered meanwhile, and the tricklers are cut off once their
// head has taken too long.
TEST_F(Served, SlowClientsCannotTakeTheConsoleAway) {
  Serve("127.0.0.1", "");
  const std::string head = Get("/status.json");
  std::vector<int> slow;
  for (int i = 0; i < 50; ++i) {
    const int fd = test::ConnectLocal(port);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(send(fd, head.data(), 3, MSG_NOSIGNAL), 3);
    slow.push_back(fd);
  }
  std::atomic<bool> done{false};
  std::thread drip([&] {
    for (std::size_t at = 3; !done.load() && at < head.size(); ++at) {
      for (int fd : slow) send(fd, head.data() + at, 1, MSG_NOSIGNAL);
      for (int i = 0; i < 20 && !done.load(); ++i) std::this_thread::sleep_for(milliseconds(100));
    }
  });
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(StatusOf(RawExchange(port, Get("/screen.png"))), 200);
  }
  // Past the head's deadline every trickler has been told and let go.
  int cut = 0;
  for (int fd : slow) {
    char buf[256];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    cut += n > 0 && StatusOf(std::string(buf, std::size_t(n))) == 408;
  }
  done.store(true);
  drip.join();
  for (int fd : slow) close(fd);
  EXPECT_EQ(cut, 50);
  EXPECT_EQ(StatusOf(RawExchange(port, Get("/status.json"))), 200);
}

// A flood without the token is refused as such and spends nothing of the
// token holder's budget.
TEST_F(Served, AFloodWithoutTheTokenDoesNotStopTheTokenHolder) {
  Serve("127.0.0.1", kToken, 20);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(StatusOf(RawExchange(port, Get("/screen.png"))), 401);
  int answered = 0;
  for (int i = 0; i < 10; ++i) {
    answered +=
        StatusOf(RawExchange(port, Get("/screen.png", "X-Kivo-Token: " + kToken + "\r\n"))) == 200;
  }
  EXPECT_EQ(answered, 10);
}

}  // namespace
}  // namespace kivo
