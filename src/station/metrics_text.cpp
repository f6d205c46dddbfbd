#include "station/metrics_text.h"

#include <algorithm>
#include <string_view>

#include "core/drop_counts.h"
#include "core/gate_state.h"

namespace kivo {
namespace {

void Metric(std::string& out, std::string_view name, std::string_view type, std::string_view help) {
  out += "# HELP kivo_";
  out += name;
  out += " ";
  out += help;
  out += "\n# TYPE kivo_";
  out += name;
  out += " ";
  out += type;
  out += "\n";
}

void Sample(std::string& out, std::string_view name, std::string_view labels, long long value) {
  out += "kivo_";
  out += name;
  if (!labels.empty()) {
    out += "{";
    out += labels;
    out += "}";
  }
  out += " " + std::to_string(value) + "\n";
}

std::string PortName(const std::string& name) {
  std::string out;
  for (const char c : name) {
    if (c != ' ' && c != '"' && c != '\\' && c >= 32 && c < 127) out += c;
  }
  return out;
}

}  // namespace

std::string MetricsText(const State& st, const Serial& serial) {
  const LoopState& l = st.loop;
  const Tables& t = st.tables;
  const Settings& s = st.settings;
  std::string out;
  Metric(out, "lines_read_total", "counter", "Lines read from the ports.");
  Sample(out, "lines_read_total", "", l.rxLines);
  Metric(out, "lines_decoded_total", "counter", "Lines whose header the decoder read.");
  Sample(out, "lines_decoded_total", "", l.rxDecoded);
  Metric(out, "lines_dropped_total", "counter", "Lines read but not stored, by reason.");
  for (std::size_t i = 0; i < kDropReasonKeys.size(); ++i) {
    Sample(out, "lines_dropped_total", "reason=\"" + std::string(kDropReasonKeys[i]) + "\"",
           l.drops.counts[i]);
  }
  Metric(out, "gate_decisions_total", "counter",
         "Packets gated, digipeated or refused, by the reason given.");
  for (std::size_t i = 0; i < kGateReasonKeys.size(); ++i) {
    Sample(out, "gate_decisions_total", "reason=\"" + std::string(kGateReasonKeys[i]) + "\"",
           st.gate.counts.counts[i]);
  }
  Metric(out, "aprs_server_logins_total", "counter", "Logins on the local APRS-IS port.");
  Sample(out, "aprs_server_logins_total", "", st.gate.server.logins);
  Metric(out, "aprs_server_cut_off_total", "counter", "Clients cut off for not keeping up.");
  Sample(out, "aprs_server_cut_off_total", "", st.gate.server.cutOff);
  Metric(out, "stations", "gauge", "Rows of the station table in use.");
  Sample(out, "stations", "", std::clamp(t.stationCount, 0, t.StationCapacity()));
  Metric(out, "station_capacity", "gauge", "Rows the station table holds.");
  Sample(out, "station_capacity", "", t.StationCapacity());
  Metric(out, "messages", "gauge", "Message lines held.");
  Sample(out, "messages", "direction=\"in\"", std::clamp(t.incomingCount, 0, kMessageRows));
  Sample(out, "messages", "direction=\"out\"", std::clamp(t.outgoingCount, 0, kMessageRows));
  Metric(out, "archive_lines_total", "counter",
         "Lines heard that ARCHIVE.DB wrote, or missed (queue full, archive stopped).");
  Sample(out, "archive_lines_total", "outcome=\"written\"", st.archive.written);
  Sample(out, "archive_lines_total", "outcome=\"missed\"", st.archive.missed);
  Metric(out, "port_up", "gauge", "1 while a port the station uses is open.");
  auto port = [&](const char* role, int channel, int present, const std::string& name) {
    const bool up = present != 0 && serial.IsOpen(channel);
    Sample(out, "port_up", std::string("role=\"") + role + "\",port=\"" + PortName(name) + "\"",
           up ? 1 : 0);
  };
  port("tnc", 1, s.tncPresent, s.tncPortName);
  port("internet", 2, s.telnetPresent, s.telnetPortName);
  return out;
}

}  // namespace kivo
