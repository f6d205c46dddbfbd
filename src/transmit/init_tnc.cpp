#include <vector>

#include "core/error_trap.h"
#include "core/grid.h"
#include "core/prompt.h"
#include "core/station_table.h"
#include "transmit/num_text.h"
#include "transmit/send_pkt.h"
#include "transmit/tnc.h"

namespace kivo {

std::string InitFileName(int tncType) {
  switch (tncType) {
    case -1:
      return "SYSTEM\\initAEA.tnc";
    case 3:
      return "SYSTEM\\initKAN.TNC";
    case 9:
      return "SYSTEM\\initPICO.tnc";
    default:
      return "SYSTEM\\initTAPR.TNC";
  }
}

namespace {

// Own position of row 0 in degrees (north and west positive).
std::pair<double, double> OwnLatLon(const Record80& own) {
  const RecordPosition pos = ReadRecordPosition(own.view());
  return {pos.lat, pos.lon};
}

void Command(TransmitParts& st, Platform& p, std::string_view text) {
  WriteTnc(st, p, text);
  TncPause(st, p, 0.05);
}

}  // namespace

std::string BuildUnprotoCmd(const TransmitParts& st) {
  const Settings& s = st.settings;
  std::string cmd = "UN KIV" + st.loop.versionCode;
  if (s.specialMode != 0) cmd = "UN SPCL";
  if (!s.altNetDest.empty()) cmd = "UN " + s.altNetDest;
  if (s.gridFromDest != 0) {
    const auto [lat, lon] = OwnLatLon(st.tables.stationRecord[0]);
    cmd = "UN " + GridLocator(lat, lon);
  }
  return cmd;
}

std::vector<std::string> BandCommands(const Settings& s) {
  std::vector<std::string> out;
  const bool aea = s.tncType == -1;
  if (s.hfBand != 0) {
    if (s.dualPortType == 1) {
      out.push_back("~a");
    } else if (s.dualPortType == 2) {
      out.push_back("|0");
    } else if (aea) {
      out.push_back("HBAUD 300");
      out.push_back("VHF off");
    }
    out.push_back("MAX 1");
    out.push_back("AX25 off");
  } else {
    if (s.dualPortType != 0) out.push_back("|A");
    // Type 2 skips these even on an AEA; types 0 and 1 get them.
    if (s.dualPortType != 2 && aea) {
      out.push_back("HBAUD 1200");
      out.push_back("VHF on");
    }
  }
  // A dual-port setup answers to both aliases on either band: hfAlias "HF" gives "MYA HF/RELAY".
  std::string alias = s.hfBand != 0 ? s.hfAlias : "RELAY";
  if (s.dualPortType != 0) alias = s.hfAlias + "/RELAY";
  out.push_back("MYA " + alias);
  return out;
}

void InitTnc(TransmitParts& st, Platform& p, bool full) {
  ShowCorner(st, p, "* Initializing TNC *", 14);
  TransmitState& tx = st.transmit;
  tx.unprotoCmd = BuildUnprotoCmd(st);

  WriteTnc(st, p, "\x03\x03\x03");  // command mode, whatever state the TNC is in
  TncPause(st, p, 1.1);

  if (full) {
    std::vector<std::string> lines;
    const int code = p.files.ReadLines(InitFileName(st.settings.tncType), lines);
    if (code != 0) {
      ErrorTrap(st, p, code);
    } else {
      for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '*') continue;  // comment
        Command(st, p, line);
      }
    }
  }

  Command(st, p, tx.unprotoCmd + st.settings.homePath);
  Command(st, p, "MYCALL " + OwnCall(st));
  for (const std::string& cmd : BandCommands(st.settings)) Command(st, p, cmd);
  Command(st, p, "conv");
  ShowCorner(st, p, " ", 14);
}

}  // namespace kivo
