#include "serve.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/home.h"
#include "platform/web/access_token.h"
#include "platform/web/console_queue.h"
#include "platform/web/web_server.h"
#include "station/launcher.h"

namespace kivo {

extern const char* const kConsolePage;
extern const char* const kMapPage;
extern const char* const kStationsPage;
extern const char* const kMessagesPage;

namespace {

// An installed file read whole, or empty.
std::string ReadInstalled(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return in ? text.str() : std::string();
}

}  // namespace

int RunServed(Options o) {
  // A browser watches in real time; a simulated clock would race past it.
  o.headless = true;
  o.realtime = true;
  WebServerConfig config;
  config.host = o.serveHost;
  config.port = o.servePort;
  config.page = kConsolePage;
  // A service's log: who watches, and what was refused.
  config.log = [](const std::string& text) {
    std::fprintf(stderr, "kivo: %s\n", text.c_str());
    std::fflush(stderr);
  };
  config.mapPage = kMapPage;
  config.stationsPage = kStationsPage;
  config.messagesPage = kMessagesPage;
  config.leafletJs = ReadInstalled(KIVO_LEAFLET_DIR "/leaflet.js");
  config.leafletCss = ReadInstalled(KIVO_LEAFLET_DIR "/leaflet.css");
  if (config.leafletJs.empty())
    std::fprintf(stderr, "kivo: no Leaflet in %s: the live map page cannot draw\n",
                 KIVO_LEAFLET_DIR);
  std::string why;
  if (!IsLoopbackHost(o.serveHost)) {
    const std::string home = ChooseHome(o.home);
    if (PrepareHome(home, InstallDataDir(), why) != 0 ||
        !LoadOrMakeToken(home, config.token, why)) {
      std::fprintf(stderr, "kivo: no web console: %s\n", why.c_str());
      return 2;
    }
  }
  ConsoleQueue queue;
  WebServer server(queue, config);
  if (!server.Start(why)) {
    std::fprintf(stderr, "kivo: no web console: %s\n", why.c_str());
    return 2;
  }
  // The one place the token is ever written out: the operator needs it once.
  std::string url = "http://" + o.serveHost + ":" + std::to_string(server.port()) + "/";
  if (!config.token.empty()) url += "?token=" + config.token;
  std::fprintf(stderr, "kivo: web console on %s\n", url.c_str());
  std::fflush(stderr);
  const int status = RunHeadless(o, &queue);
  server.Stop();
  return status;
}

}  // namespace kivo
