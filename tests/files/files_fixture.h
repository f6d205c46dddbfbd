#pragma once

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "station/dump_state.h"
#include "station/state.h"
#include "support/test_station.h"

namespace kivo::test {

// A station record row as the decoder leaves it (call, stamp, position, comment).
inline std::string Record(const std::string& call, const std::string& stamp, const std::string& pos,
                          const std::string& comment = "", char type = '!') {
  std::string r = call;
  r.resize(9, ' ');
  return r + " " + type + stamp + pos + comment;
}

// Fills a station with a small picture of every table a backup holds.
inline void FillPicture(State& st, const std::string& ownCall, int stations, int firstId = 0) {
  Tables& t = st.tables;
  t.stationRecord[0].Set(ownCall);
  t.statusTable[0].Set(ownCall + std::string(9 - ownCall.size(), ' ') + " 011200 own status");
  for (int i = 1; i <= stations; ++i) {
    const int id = firstId + i;
    const std::string call = "K" + std::to_string(id) + "AB";
    ++t.stationCount;
    t.stationRecord[t.stationCount].Set(Record(call, "0112" + std::to_string(10 + i) + "z",
                                               "3857.00N/07630.00W-",
                                               "090/020comment " + std::to_string(id)));
    t.stationPath[t.stationCount].Set("*" + call + ">APRS,WIDE2-1");
    t.stationHeard[t.stationCount].Set(std::string(1, static_cast<char>(33 + i)) + "  #");
    ++t.statusCount;
    t.statusTable[t.statusCount].Set(call + std::string(9 - call.size(), ' ') + " 0112" +
                                     std::to_string(10 + i) + " status " + std::to_string(id));
  }
  t.stationHeard[0].Set("LKJIHGFEDCBA@?>=<;:9876");
}

// The dump's lines of the named tables and values, for comparing pictures.
inline std::vector<std::string> DumpOf(const State& st, const std::set<std::string>& names) {
  std::vector<std::string> out;
  std::istringstream in(DumpState(st));
  std::string line;
  while (std::getline(in, line)) {
    if (names.count(line.substr(0, line.find('\t')))) out.push_back(line);
  }
  return out;
}

// Mail ring rows in ring order, oldest first.
inline std::vector<std::string> MailInOrder(const State& st) {
  std::vector<std::string> out;
  const int rows = st.screen.textRows - 2;
  int r = st.tables.mailRingPos;
  for (int i = 0; i < rows; ++i) {
    r = r >= rows ? 1 : r + 1;
    out.emplace_back(st.tables.mailRing[r].Trimmed());
  }
  return out;
}

}  // namespace kivo::test
