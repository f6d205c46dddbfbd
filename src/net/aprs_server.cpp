#include "net/aprs_server.h"

#include <cctype>
#include <vector>

#include "core/heard_line.h"
#include "net/served_filter.h"
#include "net/to_radio.h"
#include "text/text.h"
#include "transmit/send_pkt.h"

namespace kivo {
namespace {

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

ServedClient* Row(GateState& g, int id) {
  for (ServedClient& c : g.clients) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

void SendAll(NetParts& st, Platform& p, const std::string& line, int except = 0) {
  for (ServedClient& c : st.gate.clients) {
    if (c.id == 0 || !c.loggedIn || c.id == except) continue;
    ++st.gate.server.served;
    p.clients->Send(c.id, line);
  }
}

// A packet line (without its CR LF), to each client its filter lets it
// through to. The facts are taken only when some client has a filter.
void SendFiltered(NetParts& st, Platform& p, const std::string& line, const DecodeResult* r,
                  int except = 0) {
  const std::string out = line + "\r\n";
  if (!AnyClientFiltered(st.gate)) {
    SendAll(st, p, out, except);
    return;
  }
  const DecodeResult none;
  const FilterPacket facts = HeardFacts(line, r != nullptr ? *r : none);
  const TablePositions book(st.tables);
  for (ServedClient& c : st.gate.clients) {
    if (c.id == 0 || !c.loggedIn || c.id == except) continue;
    if (!FilterPasses(c.filter, facts, book, c.call)) {
      ++st.gate.server.filtered;
      continue;
    }
    ++st.gate.server.served;
    p.clients->Send(c.id, out);
  }
}

void Say(Platform& p, int id, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) p.clients->Send(id, l + "\r\n");
}

// A verified client's packet, as if the internet link had brought it.
void ClientPacket(NetParts& st, Platform& p, const ServedClient& c, std::string_view line) {
  const HeardLine h = SplitHeard(line);
  if (h.header.empty()) return;
  // Control characters would end or garble the line on the way on.
  for (char ch : line) {
    if (static_cast<unsigned char>(ch) < ' ') return;
  }
  ++st.gate.server.passedOn;
  const std::string own = OwnCall(st);
  if (st.transmit.netLink == NetLink::kVerified) WriteInternet(st, p, std::string(line) + "\r");
  // Not decoded here: the filters place it where the table last saw its sender.
  SendFiltered(st, p, std::string(h.header) + ",qAC," + own + ":" + std::string(h.payload), nullptr,
               c.id);
  InternetToRadio(st, p, line);
}

}  // namespace

int AprsPassCode(std::string_view call) {
  const std::string c = text::UpperText(call.substr(0, call.find('-')));
  int hash = 0x73e2;
  for (std::size_t i = 0; i < c.size(); i += 2) {
    hash ^= static_cast<unsigned char>(c[i]) << 8;
    if (i + 1 < c.size()) hash ^= static_cast<unsigned char>(c[i + 1]);
  }
  return hash & 0x7fff;
}

ClientLogin ParseClientLogin(std::string_view line) {
  const std::vector<std::string_view> w = Words(line);
  ClientLogin l;
  if (w.size() < 2 || w[0] != "user" || !CallText(w[1])) return l;
  l.call = text::UpperText(w[1]);
  for (std::size_t i = 2; i + 1 < w.size(); ++i) {
    if (w[i] == "pass") l.pass = std::string(w[i + 1]);
    if (w[i] == "filter") {
      for (std::size_t j = i + 1; j < w.size(); ++j) {
        if (!l.filter.empty()) l.filter += ' ';
        l.filter += w[j];
      }
      break;
    }
    if (w[i] == "vers") {
      l.software = std::string(w[i + 1]);
      if (i + 2 < w.size() && w[i + 2] != "filter") l.software += " " + std::string(w[i + 2]);
    }
  }
  l.ok = true;
  return l;
}

bool LoginVerified(const ClientLogin& login) {
  if (!login.ok || login.pass.empty() || login.pass.size() > 5) return false;
  for (char c : login.pass) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return std::stoi(login.pass) == AprsPassCode(login.call);
}

std::string LogrespLine(std::string_view call, bool verified, std::string_view serverCall) {
  return "# logresp " + std::string(call) + (verified ? " verified" : " unverified") + ", server " +
         std::string(serverCall);
}

std::string ServedLine(std::string_view line, bool fromRadio, std::string_view ownCall) {
  std::string text;
  for (char c : line) {
    if (c != '\r' && c != '\n') text += c;
  }
  const HeardLine h = SplitHeard(text);
  if (h.header.empty() || PathHolds(h.path, {"NOGATE", "RFONLY", "TCPXX"})) return {};
  if (!fromRadio) return text;
  return std::string(h.header) + ",qAR," + std::string(ownCall) + ":" + std::string(h.payload);
}

void ServeClients(NetParts& st, Platform& p) {
  if (p.clients == nullptr) return;
  GateState& g = st.gate;
  const std::string own = OwnCall(st);
  ClientEvent e;
  while (p.clients->TakeEvent(e)) {
    ServedClient* c = Row(g, e.id);
    if (e.kind == ClientEvent::Kind::kConnected) {
      ServedClient* free = Row(g, 0);
      if (free == nullptr) {
        p.clients->Send(e.id, "# server full\r\n");
        p.clients->Close(e.id);
        continue;
      }
      *free = ServedClient{};
      free->id = e.id;
      p.clients->Send(e.id, "# KIVOnet " + st.loop.versionCode + "\r\n");
      continue;
    }
    if (c == nullptr) continue;
    if (e.kind == ClientEvent::Kind::kClosed) {
      if (e.text.rfind("too slow", 0) == 0) ++g.server.cutOff;
      *c = ServedClient{};
      continue;
    }
    if (!c->loggedIn) {
      const ClientLogin login = ParseClientLogin(e.text);
      if (!login.ok) {
        if (!e.text.empty() && e.text[0] == '#') continue;
        p.clients->Send(e.id, "# Invalid login string, no 'user'\r\n");
        continue;
      }
      c->loggedIn = true;
      c->verified = LoginVerified(login);
      c->call = login.call;
      c->software = login.software;
      ++g.server.logins;
      p.clients->Send(e.id, LogrespLine(login.call, c->verified, own) + "\r\n");
      if (!login.filter.empty()) Say(p, e.id, SetClientFilter(*c, login.filter, false));
      continue;
    }
    if (const std::optional<std::string> filter = FilterCommand(e.text)) {
      Say(p, e.id, SetClientFilter(*c, *filter, true));
      continue;
    }
    if (e.text.empty() || e.text[0] == '#' || ToServer(e.text)) continue;
    if (!c->verified) {
      ++g.server.unverified;
      continue;
    }
    ClientPacket(st, p, *c, e.text);
  }
  const double now = p.clock.Elapsed();
  if (g.keepAliveAt < 0 || now - g.keepAliveAt >= kKeepAliveSec || now < g.keepAliveAt) {
    g.keepAliveAt = now;
    SendAll(st, p,
            "# KIVOnet " + st.loop.versionCode + " " + p.clock.DateText() + " " +
                p.clock.TimeText() + " " + own + "\r\n");
  }
}

void ServeHeard(NetParts& st, Platform& p, std::string_view line, bool fromRadio,
                const DecodeResult& r) {
  if (p.clients == nullptr) return;
  const std::string served = ServedLine(line, fromRadio, OwnCall(st));
  if (served.empty()) return;
  SendFiltered(st, p, served, &r);
}

}  // namespace kivo
