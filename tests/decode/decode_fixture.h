#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/station_table.h"
#include "decode/act_on_decoded.h"
#include "decode/do_rcv_pkt.h"
#include "support/test_station.h"
#include "ui/stored_position.h"

namespace kivo::test {

// A station that receives lines as the main loop hands them over: decode,
// then store the position the decoder left, then show and answer what it
// leaves for after the store.
class DecodeTest : public ::testing::Test {
 protected:
  DecodeTest() {
    Tables& t = st().tables;
    t.stationRecord[0].Set("N0OWN     @241200z4900.00N/07200.00W-own station");
    t.zuluStamp = "241200z";
    t.localStamp = "241200";
    t.localStampSp = "241200 ";
  }

  State& st() { return station.state; }
  DecodeResult last;  // of the line Receive took last
  Platform& pf() { return station.platform; }

  // Returns the disposition tag; the whole result stays in last.
  std::string Receive(std::string_view line) {
    last = DoRcvPkt(st(), pf(), line);
    if (last.positReady) StorePosition(st(), pf());
    ActOnDecoded(st(), pf(), last);
    return st().handover.dispositionTag;
  }

  // The station row of a key, or nullptr.
  const Record80* Row(std::string_view key) {
    const std::string k = PadTo9(key);
    for (int r = 1; r <= st().tables.stationCount; ++r) {
      if (st().tables.stationRecord[r].Get(1, 9) == k) return &st().tables.stationRecord[r];
    }
    return nullptr;
  }
  int RowNumber(std::string_view key) {
    const std::string k = PadTo9(key);
    for (int r = 1; r <= st().tables.stationCount; ++r) {
      if (st().tables.stationRecord[r].Get(1, 9) == k) return r;
    }
    return -1;
  }
  const Record80* Status(std::string_view key) {
    const std::string k = PadTo9(key);
    for (int r = 1; r <= st().tables.statusCount; ++r) {
      if (st().tables.statusTable[r].Get(1, 9) == k) return &st().tables.statusTable[r];
    }
    return nullptr;
  }

  static std::string PadTo9(std::string_view key) {
    std::string k(key.substr(0, 9));
    k.resize(9, ' ');
    return k;
  }

  TestStation station;
};

}  // namespace kivo::test
