// The console page in a real browser (Debian's chromium, driven through
// chromedriver): it shows the station's own picture, types and clicks.
#include <gtest/gtest.h>
#include <httplib.h>
#include <png.h>
#include <sys/socket.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "gfx/png.h"
#include "integration/headless_home.h"
#include "kiss_tnc_fake.h"
#include "raw_http.h"
#include "station_process.h"
#include "support/loopback.h"

namespace kivo {
namespace {

using nlohmann::json;
using test::BodyOf;
using test::RawExchange;

constexpr const char* kChromium = "/usr/bin/chromium";
constexpr const char* kDriver = "/usr/bin/chromedriver";

// A decoded picture, row after row with no padding between rows.
struct Rgb {
  std::vector<uint8_t> pixels;  // 3 bytes a pixel
  int width = 0;
  int height = 0;
  // Checks no bounds, so callers keep x and y inside the picture. In a picture 640 wide, pixel
  // (10, 20) starts at byte (20 * 640 + 10) * 3 = 38430.
  const uint8_t* At(int x, int y) const {
    return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3];
  }
};

// Uses libpng's simplified interface: the first call reads the header, the last one the pixels.
// After a failure in the last call, out already has its size but no dependable pixels.
bool DecodePng(const std::string& bytes, Rgb& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  // Must come before PNG_IMAGE_SIZE, which works out the buffer from the format; it also makes
  // libpng convert whatever the file holds to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  out.width = int(image.width);
  out.height = int(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
}

// Collects six bits a character and gives out a byte whenever eight are there. The = padding is
// outside the alphabet and skipped, and bits left over at the end are dropped.
std::string Base64Decode(const std::string& in) {
  static const std::string kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int bits = 0, value = 0;
  for (char c : in) {
    const std::size_t v = kAlphabet.find(c);
    if (v == std::string::npos) continue;
    value = (value << 6) | int(v);
    bits += 6;
    // For "TWFu", T (19) and W (22) make 12 bits, 1238; shifted right by 4 that is 77, 'M', and 4
    // bits stay for the next byte. The whole gives "Man".
    if (bits >= 8) {
      bits -= 8;
      out += char((value >> bits) & 0xFF);
    }
  }
  return out;
}

// chromedriver in a process of its own and one headless chromium session.
class Browser {
 public:
  // Starts the driver, waits until it answers, then asks it for a session. A failure throws
  // nothing: session_ stays empty and why_ says what went wrong, so callers check ready() first.
  explicit Browser(const std::string& profileDir) : port_(test::FreeLoopbackPort()) {
    std::vector<std::string> args = {kDriver, "--port=" + std::to_string(port_)};
    // These pointers lead into the strings of args, which therefore must not change or go away
    // before the spawn. The list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the driver's standard output and error to /dev/null, apart from the test's own output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawn returns the error itself, and the pid is not to be relied on after one; -1 keeps
    // the destructor from signalling a process that was never started.
    if (posix_spawn(&driver_, kDriver, &actions, nullptr, argv.data(), environ) != 0) driver_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (driver_ < 0) {
      why_ = "chromedriver does not start";
      return;
    }
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_read_timeout(60, 0);
    // The driver needs a moment before it listens. This tries up to 100 times with 100 ms between,
    // about ten seconds; if it never answers, the session request below fails and sets why_.
    for (int i = 0; i < 100 && !client_->Get("/status"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The profile lies in the directory the caller gives, so the session does not touch a user's
    // own browser profile.
    json flags = {"--headless",
                  "--disable-gpu",
                  "--disable-quic",
                  "--no-first-run",
                  "--disable-background-networking",
                  "--disable-component-update",
                  "--disable-sync",
                  "--window-size=1400,1100",
                  "--user-data-dir=" + profileDir};
    if (geteuid() == 0) flags.push_back("--no-sandbox");  // chromium refuses root otherwise
    const json caps = {{"capabilities",
                        {{"alwaysMatch",
                          {{"browserName", "chrome"},
                           {"goog:chromeOptions", {{"binary", kChromium}, {"args", flags}}}}}}}};
    const json answer = Call("POST", "/session", caps);
    // A refusal comes back as JSON without a sessionId. When the driver gave no answer at all,
    // Call returns an empty object and the reason ends in "{}".
    if (!answer.contains("value") || !answer["value"].contains("sessionId")) {
      why_ = "chromium does not start: " + answer.dump().substr(0, 300);
      return;
    }
    session_ = "/session/" + answer["value"]["sessionId"].get<std::string>();
  }
  // The session goes first, while the driver is still there to close chromium. The waitpid then
  // reaps the driver, so no zombie is left behind.
  ~Browser() {
    if (!session_.empty()) Call("DELETE", session_, nullptr);
    if (driver_ > 0) {
      kill(driver_, SIGTERM);
      waitpid(driver_, nullptr, 0);
    }
  }
  const std::string& whyNot() const { return why_; }
  bool ready() const { return !session_.empty(); }

  // Sends one WebDriver command; the body counts only for POST, which is also what any method
  // other than GET and DELETE becomes. No answer gives an empty object, and a body that is not
  // JSON gives a discarded value instead of an exception.
  json Call(const std::string& method, const std::string& path, const json& body) {
    if (!client_) return json::object();
    httplib::Result r = method == "GET" ? client_->Get(path.c_str())
                        : method == "DELETE"
                            ? client_->Delete(path.c_str())
                            : client_->Post(path.c_str(), body.dump(), "application/json");
    if (!r) return json::object();
    return json::parse(r->body, nullptr, false);
  }
  // WebDriver wraps each result in a "value" member, which is taken out here. An answer without
  // one, such as Call's empty object, gives null.
  json Session(const std::string& method, const std::string& path, const json& body = nullptr) {
    return Call(method, session_ + path, body)["value"];
  }
  void Open(const std::string& url) { Session("POST", "/url", {{"url", url}}); }
  // WebDriver runs the code as the body of a function, so it needs a return to give anything back.
  json Script(const std::string& code) {
    return Session("POST", "/execute/sync", {{"script", code}, {"args", json::array()}});
  }
  // WebDriver hands over an element as an object with one member under a long fixed key; taking
  // the first value avoids naming that key.
  std::string ScreenElement() {
    const json e = Session("POST", "/element", {{"using", "css selector"}, {"value", "#screen"}});
    return e.is_object() && !e.empty() ? e.begin().value().get<std::string>() : std::string();
  }
  // The picture of the screen element as the browser shows it.
  std::string ElementShot(const std::string& element) {
    // The screenshot arrives as a PNG in base64. Anything but a string gives an empty result,
    // which DecodePng then refuses.
    const json v = Session("GET", "/element/" + element + "/screenshot");
    return v.is_string() ? Base64Decode(v.get<std::string>()) : std::string();
  }
  // Presses and releases one key. No element is named, so it goes to whatever has the focus in the
  // page.
  void Type(const std::string& key) {
    const json actions = {
        {"actions",
         {{{"type", "key"},
           {"id", "keys"},
           {"actions",
            {{{"type", "keyDown"}, {"value", key}}, {{"type", "keyUp"}, {"value", key}}}}}}}};
    Session("POST", "/actions", actions);
  }
  // A left click dx, dy CSS pixels from the element's centre.
  void Click(const std::string& element, int dx, int dy) {
    // The key is the WebDriver standard's fixed name for an element reference. With an element as
    // origin, x and y count from its centre, not from the window's corner.
    const json origin = {{"element-6066-11e4-a52e-4f735466cecf", element}};
    const json actions = {{"actions",
                           {{{"type", "pointer"},
                             {"id", "mouse"},
                             {"parameters", {{"pointerType", "mouse"}}},
                             {"actions",
                              {{{"type", "pointerMove"}, {"origin", origin}, {"x", dx}, {"y", dy}},
                               {{"type", "pointerDown"}, {"button", 0}},
                               {{"type", "pointerUp"}, {"button", 0}}}}}}}};
    Session("POST", "/actions", actions);
  }

  // The wheel turned over the element's centre: negative deltaY zooms a map in.
  void Wheel(const std::string& element, int deltaY) {
    const json origin = {{"element-6066-11e4-a52e-4f735466cecf", element}};
    const json actions = {{"actions",
                           {{{"type", "wheel"},
                             {"id", "wheel"},
                             {"actions",
                              {{{"type", "scroll"},
                                {"origin", origin},
                                {"x", 0},
                                {"y", 0},
                                {"deltaX", 0},
                                {"deltaY", deltaY}}}}}}}};
    Session("POST", "/actions", actions);
  }
  // A left-button drag from the element's centre by dx, dy CSS pixels.
  void Drag(const std::string& element, int dx, int dy) {
    const json origin = {{"element-6066-11e4-a52e-4f735466cecf", element}};
    const json actions = {
        {"actions",
         {{{"type", "pointer"},
           {"id", "mouse"},
           {"parameters", {{"pointerType", "mouse"}}},
           {"actions",
            {{{"type", "pointerMove"}, {"origin", origin}, {"x", 0}, {"y", 0}},
             {{"type", "pointerDown"}, {"button", 0}},
             {{"type", "pointerMove"},
              {"origin", origin},
              {"x", dx / 2},
              {"y", dy / 2},
              {"duration", 100}},
             {{"type", "pointerMove"}, {"origin", origin}, {"x", dx}, {"y", dy}, {"duration", 100}},
             {{"type", "pointerUp"}, {"button", 0}}}}}}}};
    Session("POST", "/actions", actions);
  }
  std::string Element(const std::string& css) {
    const json e = Session("POST", "/element", {{"using", "css selector"}, {"value", css}});
    return e.is_object() && !e.empty() ? e.begin().value().get<std::string>() : std::string();
  }

 private:
  int port_;
  // Stays -1 while no driver runs; the destructor relies on that.
  pid_t driver_ = -1;
  std::unique_ptr<httplib::Client> client_;
  // Path prefix "/session/" plus the id, put before every command of Session(); empty means there
  // is no session.
  std::string session_;
  std::string why_;
};

// Number 0 means the answer carried no frame number; a picture of width 0 means it could not be
// read.
struct StationFrame {
  uint64_t number = 0;
  Rgb picture;
};

// Where the test reaches the console, and the token header it needs there.
struct Console {
  int port = 0;
  // Either empty or a whole header line with its line end, because Get() pastes it into the
  // request as it is.
  std::string header;
  std::string Get(const std::string& path) const {
    return RawExchange(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + header +
                                 "Connection: close\r\n\r\n");
  }
};

// The station's own picture of now, with its frame number.
StationFrame StationPicture(const Console& console, const std::string& dir) {
  StationFrame f;
  const std::string answer = console.Get("/screen.png");
  const std::size_t at = answer.find("X-Kivo-Frame: ");
  // 14 is the length of "X-Kivo-Frame: "; stoull stops by itself at the line end after the digits.
  if (at != std::string::npos) f.number = std::stoull(answer.substr(at + 14));
  const std::string path = dir + "/station.png";
  // ReadPng wants a file. The stream is a temporary, closed at the end of this statement, so the
  // bytes are written out before they are read back.
  std::ofstream(path, std::ios::binary) << BodyOf(answer);
  gfx::IndexedImage image;
  std::string why;
  if (!gfx::ReadPng(path, &image, &why)) return f;
  f.picture.width = image.width;
  f.picture.height = image.height;
  for (uint8_t index : image.pixels) {
    // Only 16 colours are used, each as 0xRRGGBB: 0xFFFF55 becomes the bytes 255, 255, 85.
    const uint32_t c = image.palette[index & 15];
    f.picture.pixels.push_back(uint8_t(c >> 16));
    f.picture.pixels.push_back(uint8_t(c >> 8));
    f.picture.pixels.push_back(uint8_t(c));
  }
  return f;
}

// The share of the station's pixels whose colour the browser shows
// elsewhere at the middle of the pixel's scaled place.
double Mismatch(const Rgb& station, const Rgb& shown) {
  // An empty picture counts as wholly different, so a failed read cannot pass for a match.
  if (station.width == 0 || shown.width == 0) return 1;
  long wrong = 0;
  for (int y = 0; y < station.height; ++y)
    for (int x = 0; x < station.width; ++x) {
      // The half aims at the pixel's middle, away from edges that scaling may blur. With 640
      // pixels shown on 1280, x = 10 covers 20 and 21 and is looked up at 10.5 * 2 = 21.
      const int sx = std::min(shown.width - 1, int((x + 0.5) * shown.width / station.width));
      const int sy = std::min(shown.height - 1, int((y + 0.5) * shown.height / station.height));
      const uint8_t* a = station.At(x, y);
      const uint8_t* b = shown.At(sx, sy);
      // Scaling may shift colours a little, so the three differences are added up: 20 on each
      // channel makes 60 and still counts as equal, 61 does not.
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++wrong;
    }
  return double(wrong) / (double(station.width) * station.height);
}

json Status(const Console& console) {
  return json::parse(BodyOf(console.Get("/status.json")), nullptr, false);
}

// Waits until the browser shows the station's newest frame, then compares
// the two pictures; the mismatch, or 1 when they never met.
double CompareNow(Browser& browser, const std::string& element, const Console& port,
                  const std::string& dir, const std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The station keeps running, so its frame number is read before and after the screenshot. Only
    // when both agree with the number the page holds do the two pictures belong together;
    // otherwise the round starts again, 100 times at most.
    const StationFrame before = StationPicture(port, dir);
    const json shown = browser.Script("return document.getElementById('screen').dataset.frame;");
    if (!shown.is_string() || std::stoull(shown.get<std::string>()) != before.number) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    const std::string shot = browser.ElementShot(element);
    const StationFrame after = StationPicture(port, dir);
    if (after.number != before.number) continue;  // it changed meanwhile
    Rgb picture;
    // A screenshot that cannot be decoded ends the comparison as a full mismatch, without another
    // try.
    if (!DecodePng(shot, picture)) return 1;
    std::ofstream(dir + "/" + name + "-browser.png", std::ios::binary) << shot;
    // Shown 4:3, as the window shows it.
    EXPECT_NEAR(double(picture.width) / picture.height, 4.0 / 3.0, 0.02);
    return Mismatch(before.picture, picture);
  }
  return 1;
}

// The console served at the address, seen, typed on and clicked in the browser.
void BrowseTheConsole(const std::string& serve) {
  test::HeadlessHome home;
  home.WriteConfig(test::BostonStation(false, "Browser"));
  test::StationProcess station({"--home", home.path(), "--serve", serve, "--keys", "{Wait 1}"},
                               home.File("stderr.txt"));
  std::string address = station.ConsoleAddress();
  ASSERT_FALSE(address.empty()) << station.Errors();
  Console port;
  port.port = test::PortOf(address);
  if (const std::size_t at = address.find("?token="); at != std::string::npos)
    port.header = "X-Kivo-Token: " + address.substr(at + 7) + "\r\n";
  // An open address is reached here through this computer's own.
  if (address.rfind("0.0.0.0:", 0) == 0) address.replace(0, 7, "127.0.0.1");
  for (int i = 0; i < 200 && Status(port)["page"] != "MAP"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

  Browser browser(home.File("profile"));
  if (!browser.ready()) GTEST_SKIP() << browser.whyNot();
  browser.Open("http://" + address);
  const std::string element = browser.ScreenElement();
  ASSERT_FALSE(element.empty());

  EXPECT_LT(CompareNow(browser, element, port, home.path(), "map"), 0.01);

  browser.Type("P");
  json status;
  for (int i = 0; i < 200 && (status = Status(port))["page"] != "POSITS"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(status["page"], "POSITS");
  EXPECT_LT(CompareNow(browser, element, port, home.path(), "positions"), 0.01);

  browser.Type(" ");  // space: the map again
  for (int i = 0; i < 200 && (status = Status(port))["page"] != "MAP"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(status["page"], "MAP");
  CompareNow(browser, element, port, home.path(), "map-again");
  const StationFrame beforeClick = StationPicture(port, home.path());
  const json cursor = status["cursor"];
  // Right of and below the middle: the cursor goes east and south.
  browser.Click(element, 200, 120);
  for (int i = 0; i < 200 && (status = Status(port))["cursor"] == cursor; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_GT(status["cursor"]["lon"].get<double>(), cursor["lon"].get<double>());
  EXPECT_LT(status["cursor"]["lat"].get<double>(), cursor["lat"].get<double>());
  EXPECT_LT(CompareNow(browser, element, port, home.path(), "clicked"), 0.01);
  EXPECT_NE(StationPicture(port, home.path()).picture.pixels, beforeClick.picture.pixels);

  EXPECT_EQ(station.StopWith(SIGTERM), 0);
}

TEST(Browser, ShowsTheStationsPictureTypesAndClicks) {
  if (access(kChromium, X_OK) != 0 || access(kDriver, X_OK) != 0)
    GTEST_SKIP() << "no chromium or chromedriver here (scripts/install-deps --test)";
  // Port 0 lets the system pick a free one; the station's printed address tells which.
  BrowseTheConsole("127.0.0.1:0");
}

// As a browser on another computer would, with the token in the address.
TEST(Browser, OperatesAnOpenAddressWithTheToken) {
  if (access(kChromium, X_OK) != 0 || access(kDriver, X_OK) != 0)
    GTEST_SKIP() << "no chromium or chromedriver here (scripts/install-deps --test)";
  BrowseTheConsole("0.0.0.0:0");
}

// Until done, or thirty seconds.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 300 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return done();
}

// Why the live map cannot be browsed here; empty when it can.
std::string NoLiveMapHere() {
  if (access(kChromium, X_OK) != 0 || access(kDriver, X_OK) != 0)
    return "no chromium or chromedriver here (scripts/install-deps --test)";
  if (access("/usr/share/javascript/leaflet/leaflet.js", R_OK) != 0)
    return "no Leaflet here (scripts/install-deps)";
  return {};
}

// The Boston station served on a free loopback port, hearing the lines
// replayed on its TNC port, four a second.
test::StationProcess ServeReplay(const test::HeadlessHome& home,
                                 const std::vector<std::string>& capture,
                                 const std::vector<std::string>& more = {}) {
  home.WriteLines("LOGS/CAPTURE.TXT", capture);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 4\nCOM2: NET\n");
  home.WriteConfig(test::BostonStation(true, "Browser"));
  std::vector<std::string> args = {"--home",      home.path(), "--serve",
                                   "127.0.0.1:0", "--keys",    "{Wait 1}"};
  args.insert(args.end(), more.begin(), more.end());
  return test::StationProcess(args, home.File("stderr.txt"));
}

// The live map: every replayed station is a marker where it is, a station
// that moves is moved by the change events, the wheel and a drag steer the
// map, and a click opens a station's details.
TEST(Browser, TheLiveMapShowsTheStationsAndFollowsThem) {
  if (const std::string why = NoLiveMapHere(); !why.empty()) GTEST_SKIP() << why;
  test::HeadlessHome home;
  std::vector<std::string> capture;
  for (int i = 0; i < 20; ++i) {
    capture.push_back("K1AAA>APRS:!4230.00N/07110.00W-Home of K1AAA");
    capture.push_back("W1BBB>APRS:!4215.00N/07130.00W>090/025Rolling");
  }
  capture.push_back("W1BBB>APRS:!4200.00N/07100.00W>090/025Rolling on");
  for (int i = 0; i < 40; ++i) capture.push_back("K1AAA>APRS:>status " + std::to_string(i));
  test::StationProcess station = ServeReplay(home, capture);
  const std::string address = station.ConsoleAddress();
  ASSERT_FALSE(address.empty()) << station.Errors();
  Browser browser(home.File("profile"));
  if (!browser.ready()) GTEST_SKIP() << browser.whyNot();

  auto where = [&](const std::string& call) {
    return browser.Script(
        "const s = stations.get('" + call +
        "'); return s ? [s.marker.getLatLng().lat, s.marker.getLatLng().lng] : null;");
  };
  // The first reports are heard after the TNC's set-up; the page loads then.
  Console port;
  port.port = test::PortOf(address);
  ASSERT_TRUE(WaitFor(
      [&] { return BodyOf(port.Get("/stations.json")).find("W1BBB") != std::string::npos; }));
  browser.Open("http://" + address + "map");
  ASSERT_TRUE(WaitFor([&] { return where("W1BBB").is_array(); })) << station.Errors();
  const json aaa = where("K1AAA");
  ASSERT_TRUE(aaa.is_array());
  EXPECT_NEAR(aaa[0].get<double>(), 42.5, 1e-6);
  EXPECT_NEAR(aaa[1].get<double>(), -71 - 10.0 / 60, 1e-6);
  EXPECT_TRUE(where("K1KIV").is_array()) << "the own station too";

  // The move comes as a change event, without loading the table again.
  ASSERT_TRUE(WaitFor([&] {
    const json b = where("W1BBB");
    return b.is_array() && std::abs(b[0].get<double>() - 42.0) < 1e-6;
  }));
  EXPECT_NEAR(where("W1BBB")[1].get<double>(), -71.0, 1e-6);

  const std::string mapElement = browser.Element("#map");
  ASSERT_FALSE(mapElement.empty());
  const int zoom = browser.Script("return map.getZoom();").get<int>();
  browser.Wheel(mapElement, -300);
  EXPECT_TRUE(WaitFor([&] { return browser.Script("return map.getZoom();").get<int>() > zoom; }));
  const json centre = browser.Script("const c = map.getCenter(); return [c.lat, c.lng];");
  browser.Drag(mapElement, 200, 100);
  EXPECT_TRUE(WaitFor([&] {
    const json c = browser.Script("const c = map.getCenter(); return [c.lat, c.lng];");
    return c[1].get<double>() < centre[1].get<double>() &&
           c[0].get<double>() > centre[0].get<double>();
  })) << "dragged right and down: the view goes west and north";

  browser.Script("map.setView(stations.get('W1BBB').marker.getLatLng(), 10);");
  browser.Script("stations.get('W1BBB').marker.fire('click');");
  ASSERT_TRUE(WaitFor([&] {
    return browser.Script("return !!document.querySelector('.leaflet-popup-content');").get<bool>();
  }));
  const std::string popup =
      browser.Script("return document.querySelector('.leaflet-popup-content').textContent;")
          .get<std::string>();
  EXPECT_NE(popup.find("W1BBB"), std::string::npos) << popup;
  EXPECT_NE(popup.find("Rolling on"), std::string::npos) << popup;
  EXPECT_NE(popup.find("25 mph"), std::string::npos) << popup;
  EXPECT_NE(popup.find("mi at"), std::string::npos)
      << "distance and bearing from the own station: " << popup;
  EXPECT_EQ(station.StopWith(SIGTERM), 0);
}

// The live map draws on the station's own maps, shows each station with the
// station's own picture of its symbol, opens a station's details from the
// station, and hooks the station on the station's own screen.
TEST(Browser, TheLiveMapDrawsTheStationsOwnMapsAndSymbolsAndHooksAStation) {
  if (const std::string why = NoLiveMapHere(); !why.empty()) GTEST_SKIP() << why;
  test::HeadlessHome home;
  std::vector<std::string> capture;
  for (int i = 0; i < 10; ++i) {
    capture.push_back("K1AAA>APRS:!4230.00N/07110.00W-Home of K1AAA");
    capture.push_back("W1BBB>APRS,WIDE1-1:!4221.00N/07105.00W>090/025Rolling");
    capture.push_back("W1WX>APRS:!4222.00N/07100.00W_090/005g010t050Weather");
  }
  capture.push_back("W1BBB>APRS,WIDE1-1:!4220.00N/07104.00W>090/025Rolling on");
  for (int i = 0; i < 600; ++i) capture.push_back("K1AAA>APRS:>status " + std::to_string(i));
  test::StationProcess station =
      ServeReplay(home, capture, {"--dump-state", home.File("dump.txt")});
  const std::string address = station.ConsoleAddress();
  ASSERT_FALSE(address.empty()) << station.Errors();
  Console port;
  port.port = test::PortOf(address);
  ASSERT_TRUE(WaitFor([&] {
    const std::string list = BodyOf(port.Get("/stations.json"));
    return list.find("W1WX") != std::string::npos && list.find("Rolling on") != std::string::npos;
  })) << station.Errors();
  Browser browser(home.File("profile"));
  if (!browser.ready()) GTEST_SKIP() << browser.whyNot();
  browser.Open("http://" + address + "map");
  auto script = [&](const std::string& code) { return browser.Script(code); };
  // The page loaded the table and took the station's view: now ours.
  ASSERT_TRUE(
      WaitFor([&] { return script("return !!document.body.dataset.stations;").get<bool>(); }));
  ASSERT_TRUE(script("return stations.has('W1WX');").get<bool>());
  script("map.setView([42.36, -71.07], 12, {animate: false});");

  // Each marker is the station's own picture of its symbol, loaded.
  auto picture = [&](const std::string& call) {
    return script("const i = stations.get('" + call +
                  "').marker.getElement(); return i && i.complete ? [i.getAttribute('src'), "
                  "i.naturalWidth, i.naturalHeight] : null;");
  };
  ASSERT_TRUE(WaitFor([&] { return picture("W1BBB").is_array() && picture("W1WX").is_array(); }));
  for (const auto& [call, hex] :
       {std::pair{"W1BBB", "2f3e"}, {"W1WX", "2f5f"}, {"K1AAA", "2f2d"}}) {
    SCOPED_TRACE(call);
    ASSERT_TRUE(WaitFor([&] { return picture(call).is_array(); }));
    const json p = picture(call);
    EXPECT_EQ(p[0].get<std::string>(), std::string("symbols/") + hex + ".png");
    EXPECT_EQ(p[1].get<int>(), 32) << "the picture came from the station";
    EXPECT_EQ(p[2].get<int>(), 24);
  }
  EXPECT_EQ(BodyOf(port.Get("/symbols/2f3e.png")).substr(1, 3), "PNG");

  // The base layer: the station's Boston map, its lines drawn under the stations.
  ASSERT_TRUE(WaitFor([&] {
    const json maps = script("return document.body.dataset.baseMaps || '';");
    return maps.get<std::string>().find("BOSTON") != std::string::npos;
  })) << script("return document.body.dataset.baseMaps || '';");
  const int lines = std::stoi(script("return document.body.dataset.baseLines;").get<std::string>());
  EXPECT_GT(lines, 3) << "the coast, rivers and roads of Boston";
  EXPECT_EQ(
      script("return document.querySelectorAll('.leaflet-base-pane path').length;").get<int>(),
      lines);
  EXPECT_GT(
      script("return document.querySelectorAll('.leaflet-base-pane .place').length;").get<int>(), 0)
      << "place labels";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const json shot = browser.Session("GET", "/screenshot");
  ASSERT_TRUE(shot.is_string());
  Rgb page;
  ASSERT_TRUE(DecodePng(Base64Decode(shot.get<std::string>()), page));
  if (const char* keep = std::getenv("KIVO_KEEP_MAP_SHOTS"))
    std::ofstream(std::string(keep) + "/map.png", std::ios::binary)
        << Base64Decode(shot.get<std::string>());
  // The view elsewhere: no map of the station covers the open sea.
  script("map.setView([30, -40], 9, {animate: false});");
  EXPECT_TRUE(WaitFor(
      [&] { return script("return document.body.dataset.baseLines;").get<std::string>() == "0"; }));
  script("map.setView([42.36, -71.07], 12, {animate: false});");

  // A click on the car opens what the station knows of it; its button hooks it there.
  const std::string car = browser.Element("img.symbol[src^='symbols/2f3e']");
  ASSERT_FALSE(car.empty());
  browser.Click(car, 0, 0);
  ASSERT_TRUE(WaitFor([&] {
    return script("return !!document.querySelector('.leaflet-popup-content .header');").get<bool>();
  }));
  const std::string header =
      script("return document.querySelector('.leaflet-popup-content .header').textContent;")
          .get<std::string>();
  EXPECT_EQ(header, "W1BBB>APRS,WIDE1-1");
  EXPECT_TRUE(WaitFor([&] {
    return script(
               "const p = document.querySelector('.leaflet-popup-content .packet');"
               "return p ? p.textContent : '';")
               .get<std::string>() == "W1BBB>APRS,WIDE1-1:!4220.00N/07104.00W>090/025Rolling on";
  })) << "the last packet as it came, from the archive";
  EXPECT_EQ(
      script("return document.querySelector('.leaflet-popup-content a.send').getAttribute('href');")
          .get<std::string>(),
      "messages?to=W1BBB");
  script("document.querySelector('.leaflet-popup-content .hook').click();");
  EXPECT_TRUE(WaitFor([&] {
    return script("return document.querySelector('.leaflet-popup-content .hook').textContent;")
               .get<std::string>() == "Hooked on the station's screen";
  }));
  // The station's cursor goes to the hooked station.
  EXPECT_TRUE(WaitFor([&] {
    const json s = json::parse(BodyOf(port.Get("/status.json")), nullptr, false);
    return s.is_object() && std::abs(s["cursor"]["lat"].get<double>() - (42 + 20.0 / 60)) < 1e-3 &&
           std::abs(s["cursor"]["lon"].get<double>() + (71 + 4.0 / 60)) < 1e-3;
  })) << BodyOf(port.Get("/status.json"));
  // A weather station's popup carries its graph, drawn by the station.
  script("map.closePopup(); stations.get('W1WX').marker.fire('click');");
  EXPECT_TRUE(WaitFor([&] {
    return script(
               "const g = document.querySelector('.leaflet-popup-content img.weather');"
               "return !!g && g.complete && g.naturalWidth > 0;")
        .get<bool>();
  }));
  if (const char* keep = std::getenv("KIVO_KEEP_MAP_SHOTS")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::ofstream(std::string(keep) + "/screen.png", std::ios::binary)
        << BodyOf(port.Get("/screen.png"));
    const json popupShot = browser.Session("GET", "/screenshot");
    std::ofstream(std::string(keep) + "/popup.png", std::ios::binary)
        << Base64Decode(popupShot.get<std::string>());
  }
  EXPECT_EQ(station.StopWith(SIGTERM), 0);
  const test::StateDump dump(home.Read("dump.txt"));
  int row = -1;
  for (const auto& [r, text] : dump.tables.at("StationRecord"))
    if (text.rfind("W1BBB ", 0) == 0) row = r;
  ASSERT_GE(row, 0);
  EXPECT_EQ(dump.values.at("SelectedStation"), std::to_string(row)) << "hooked in the station";
}

// A street map imported from OpenStreetMap is one of the station's maps:
// the live map draws its streets close in, with the licence line.
TEST(Browser, TheLiveMapDrawsAnImportedStreetMap) {
  if (const std::string why = NoLiveMapHere(); !why.empty()) GTEST_SKIP() << why;
  test::HeadlessHome home;
  std::string osm = "<?xml version=\"1.0\"?>\n<osm version=\"0.6\">\n";
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      char node[128];
      std::snprintf(node, sizeof node,
                    " <node id=\"%d\" version=\"1\" lat=\"%.4f\" lon=\"%.4f\"/>\n", 1 + i * 4 + j,
                    42.350 + 0.003 * i, -71.070 + 0.004 * j);
      osm += node;
    }
  for (int i = 0; i < 4; ++i) {
    osm += " <way id=\"" + std::to_string(100 + i) + "\" version=\"1\">";
    for (int j = 0; j < 4; ++j) osm += "<nd ref=\"" + std::to_string(1 + i * 4 + j) + "\"/>";
    osm += "<tag k=\"highway\" v=\"residential\"/><tag k=\"name\" v=\"Row " + std::to_string(i) +
           " Street\"/></way>\n";
  }
  home.Write("streets.osm", osm + "</osm>\n");
  test::StationProcess import(
      {"--home", home.path(), "--import-osm", home.File("streets.osm"), "DOWNTOWN"},
      home.File("import.txt"));
  ASSERT_EQ(import.WaitForEnd(std::chrono::seconds(60)), 0) << import.Errors();
  test::StationProcess station = ServeReplay(home, {"K1AAA>APRS:!4221.00N/07103.80W-Downtown"});
  const std::string address = station.ConsoleAddress();
  ASSERT_FALSE(address.empty()) << station.Errors();
  Browser browser(home.File("profile"));
  if (!browser.ready()) GTEST_SKIP() << browser.whyNot();
  browser.Open("http://" + address + "map");
  // The page loaded the table and took the station's view: now ours.
  ASSERT_TRUE(WaitFor(
      [&] { return browser.Script("return !!document.body.dataset.stations;").get<bool>(); }));
  browser.Script("map.setView([42.3545, -71.064], 16, {animate: false});");
  ASSERT_TRUE(WaitFor([&] {
    const json maps = browser.Script("return document.body.dataset.baseMaps || '';");
    return maps.get<std::string>().find("OSM-") != std::string::npos;
  })) << browser.Script("return document.body.dataset.baseMaps || '';");
  EXPECT_EQ(browser.Script("return getComputedStyle(document.getElementById('licence')).display;")
                .get<std::string>(),
            "block")
      << "imported maps carry their licence line";
  EXPECT_GT(browser.Script("return document.querySelectorAll('.leaflet-base-pane path').length;")
                .get<int>(),
            3)
      << "the four streets";
  if (const char* keep = std::getenv("KIVO_KEEP_MAP_SHOTS")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const json shot = browser.Session("GET", "/screenshot");
    std::ofstream(std::string(keep) + "/streets.png", std::ios::binary)
        << Base64Decode(shot.get<std::string>());
  }
  EXPECT_EQ(station.StopWith(SIGTERM), 0);
}

// The station list holds a full table of 19 000 stations and finds one
// call among them as it is typed.
TEST(Browser, TheStationListFiltersAFullTable) {
  if (access(kChromium, X_OK) != 0 || access(kDriver, X_OK) != 0)
    GTEST_SKIP() << "no chromium or chromedriver here (scripts/install-deps --test)";
  constexpr int kStations = 19000;
  test::HeadlessHome home;
  std::vector<std::string> capture;
  char line[80];
  for (int i = 0; i < kStations; ++i) {
    std::snprintf(line, sizeof line, "K%05d>APRS:!%02d%02d.00N/07%d%02d.00W-x", i, 30 + i % 20,
                  i % 60, i / 100 % 10, i % 60);
    capture.push_back(line);
  }
  home.WriteLines("LOGS/CAPTURE.TXT", capture);
  home.Write("SYSTEM/PORTS.SYS", "COM1: REPLAY LOGS\\CAPTURE.TXT 5000\nCOM2: NET\n");
  home.WriteConfig(test::BostonStation(true, "List"));
  test::StationProcess station({"--home", home.path(), "--serve", "127.0.0.1:0", "--stations",
                                "20000", "--keys", "{Wait 1}"},
                               home.File("stderr.txt"));
  const std::string address = station.ConsoleAddress();
  ASSERT_FALSE(address.empty()) << station.Errors();
  Console port;
  port.port = test::PortOf(address);
  auto waitFor = [&](const std::function<bool()>& done, int tenths = 1200) {
    for (int i = 0; i < tenths && !done(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return done();
  };
  char last[16];
  std::snprintf(last, sizeof last, "K%05d", kStations - 1);
  ASSERT_TRUE(waitFor([&] {
    return BodyOf(port.Get("/stations.json")).find(last) != std::string::npos;
  })) << station.Errors();
  Browser browser(home.File("profile"));
  if (!browser.ready()) GTEST_SKIP() << browser.whyNot();
  browser.Open("http://" + address + "stations");
  auto shown = [&] {
    const json v = browser.Script("return document.body.dataset.shown || '0';");
    return v.is_string() ? std::stoi(v.get<std::string>()) : 0;
  };
  ASSERT_TRUE(waitFor([&] { return shown() > kStations; })) << "every station and the own";
  EXPECT_EQ(browser.Script("return document.querySelectorAll('#rows tr').length;").get<int>(), 100)
      << "a page at a time";
  browser.Script(
      "const f = document.getElementById('find'); f.value = 'k1234';"
      "f.dispatchEvent(new Event('input'));");
  EXPECT_TRUE(waitFor([&] { return shown() == 10; }, 50));
  const json calls = browser.Script(
      "return [...document.querySelectorAll('#rows tr')].map(r => r.dataset.call).sort();");
  ASSERT_TRUE(calls.is_array());
  ASSERT_EQ(calls.size(), 10u);
  EXPECT_EQ(calls[0], "K12340");
  EXPECT_EQ(calls[9], "K12349");
  EXPECT_EQ(station.StopWith(SIGTERM), 0);
}

// A message typed in the messages page's form (its addressee given by the
// link that opened it) goes out to the TNC with its number, and the page
// shows it acknowledged once the addressee's ack is heard.
TEST(Browser, AMessageTypedInTheFormGoesOutAndShowsItsAck) {
  if (access(kChromium, X_OK) != 0 || access(kDriver, X_OK) != 0)
    GTEST_SKIP() << "no chromium or chromedriver here (scripts/install-deps --test)";
  test::KissTncFake tnc;
  ASSERT_GT(tnc.port(), 0);
  test::HeadlessHome home;
  tnc.Serve(home);
  test::StationProcess station(tnc.ServeArgs(home, "127.0.0.1:0"), home.File("stderr.txt"));
  const std::string address = station.ConsoleAddress();
  ASSERT_FALSE(address.empty()) << station.Errors();
  Browser browser(home.File("profile"));
  if (!browser.ready()) GTEST_SKIP() << browser.whyNot();
  browser.Open("http://" + address + "messages?to=n3chat");
  auto waitFor = [&](const std::function<bool()>& done, int tenths = 300) {
    for (int i = 0; i < tenths && !done(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return done();
  };
  EXPECT_EQ(browser.Script("return document.getElementById('to').value;"), "N3CHAT");
  const std::string text = browser.Element("#text");
  const std::string send = browser.Element("#go");
  ASSERT_FALSE(text.empty());
  ASSERT_FALSE(send.empty());
  // Until its start-up is over the station says it is busy; the operator tries again.
  auto said = [&] {
    const json v = browser.Script("return document.getElementById('said').dataset.status || '';");
    return v.is_string() ? v.get<std::string>() : std::string();
  };
  for (int attempt = 0; attempt < 10 && said() != "200"; ++attempt) {
    browser.Script("document.getElementById('said').dataset.status = '';");
    browser.Script("document.getElementById('text').value = '';");
    browser.Session("POST", "/element/" + text + "/value", {{"text", "Typed in a browser"}});
    browser.Click(send, 0, 0);
    waitFor([&] { return !said().empty(); }, 100);
  }
  ASSERT_EQ(said(), "200")
      << browser.Script("return document.getElementById('said').textContent;").dump();
  EXPECT_EQ(browser.Script("return document.getElementById('said').textContent;"),
            "queued as line 1, number 1");
  const std::string frame =
      tnc.WaitForSent(":N3CHAT   :Typed in a browser{1", std::chrono::seconds(20));
  EXPECT_EQ(frame.substr(0, frame.find('>')), "K1KIV") << testing::PrintToString(tnc.Sent());

  auto lineState = [&] {
    const json v = browser.Script(
        "const r = document.querySelector('#outgoing tr[data-number=\"1\"]');"
        "return r ? r.dataset.state : '';");
    return v.is_string() ? v.get<std::string>() : std::string();
  };
  EXPECT_TRUE(waitFor([&] { return lineState() == "waiting"; }));
  ASSERT_TRUE(tnc.Hear("N3CHAT>APRS,WIDE1-1::K1KIV    :ack1"));
  EXPECT_TRUE(waitFor([&] { return lineState() == "acked"; })) << lineState();
  EXPECT_EQ(station.StopWith(SIGTERM), 0);
}

}  // namespace
}  // namespace kivo
