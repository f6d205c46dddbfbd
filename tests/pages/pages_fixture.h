#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/station_table.h"
#include "decode/act_on_decoded.h"
#include "decode/do_rcv_pkt.h"
#include "decode/outgoing.h"
#include "gfx/screen.h"
#include "pages/pages.h"
#include "support/golden.h"
#include "support/test_station.h"
#include "ui/stored_position.h"

namespace kivo::test {

// A few stations as they come off a 2 m channel and the internet.
inline constexpr const char* kChannel[] = {
    "N1XYZ>APRS,WIDE2-1:!4135.00N/07255.00W-Net control",
    "N0CALL>APRS,WIDE2-1:!4903.50N/07201.75W-Test station",
    "W1AW>APRS,WIDE1-1,WIDE2-1:=4140.10N/07244.50W#PHG5132 W1AW digi Newington",
    "KB2ABC-9>APRS,W1AW*,WIDE2-1:!4112.34N/07354.21W>090/045 mobile on I-84",
    "K1ABC>APRS,TCPIP*,qAC,T2TEST:>Monitoring 144.39 and 446.00",
    "KC2DEF>APRS,W1AW*,WIDE2-1:>On the air from Albany",
    "K9NET>APRS,TCPIP*,qAC,T2EAST:=4145.00N/07215.00W&IGate Hartford",
    "WX4XYZ>APRS,WIDE2-1:@092345z4130.00N/07250.00W_180/010g015t068r000p000P000h50b10150",
    "N1XYZ>APRS,WIDE2-1::BLN1     :Club meeting Tuesday 7pm at the firehouse",
    "N1XYZ>APRS,WIDE2-1::BLN2     :Bring your HT for the fox hunt",
    "W2QRP>APRS,WIDE2-1::BLNAWX   :Winter storm watch Friday",
    "W2QRP>APRS,WIDE2-1::BLN1     :Repeater down for maintenance Saturday",
    "N1XYZ>APRS,WIDE2-1:>Net tonight 8pm on 146.94",
    "N1XYZ>APRS,WIDE2-1:;FIELDDAY *092345z4130.00N/07300.00W-Field day site",
};

// A station with an own call, the decoder and the list pages installed, on
// a cleared page in 25 or 43 text rows.
struct PageStation {
  TestStation t;
  State& st = t.state;
  Platform& p = t.platform;

  explicit PageStation(int rows = 25) {
    st.tables.stationRecord[0].Set("N0OWN     @241200z4900.00N/07200.00W-own station");
    st.tables.statusTable[0].Set("N0OWN     241200 >KIVO station");
    st.tables.localStamp = "241200";
    st.tables.localStampSp = "241200 ";
    st.tables.zuluStamp = "241200z";
    st.settings.tncPresent = -1;
    st.settings.myCall = "N0OWN    ";
    st.screen.currentPage = "MAP";
    SetRows(rows);
    p.serial.Open(1, "COM1:", 4800);
    t.host.SetRunSeconds(1e7);
  }

  void SetRows(int rows) {
    st.screen.textRows = rows;
    st.screen.maxTextRows = 43;
    st.screen.rowHeight = rows == 43 ? 8 : 14;
    t.screen.SetTextRows(rows);
  }

  void Receive(std::string_view line) {
    std::string copy(line);
    Tables& tb = st.tables;
    tb.viewBuffer[static_cast<std::size_t>(tb.viewPos)] = copy;
    tb.viewPos = (tb.viewPos + 1) % kViewRing;
    const DecodeResult r = DoRcvPkt(st, p, copy);
    ShowNewStatusLine(st, p);
    if (st.handover.positReady && st.tables.currentStation >= 0) StorePosition(st, p);
    ActOnDecoded(st, p, r);
  }

  void ReceiveChannel() {
    for (const char* line : kChannel) Receive(line);
  }

  // n stations with calls T0001.. spread over a grid.
  void ReceiveMany(int n) {
    for (int i = 1; i <= n; ++i) {
      char line[120];
      std::snprintf(line, sizeof line, "T%04d>APRS,WIDE2-1:!41%02d.%02dN/072%02d.%02dW-Station %d",
                    i, i % 60, i % 100, (i * 7) % 60, (i * 3) % 100, i);
      Receive(line);
    }
  }

  // True when the screen shows the text at the row and column in the colour
  // (each cell compared with the same text drawn on a scratch screen).
  ::testing::AssertionResult Shows(int row, int col, std::string_view text, int colour = 15) const {
    gfx::Screen scratch;
    scratch.SetTextRows(st.screen.textRows);
    scratch.PrintAt(row, col, text, colour);
    const int h = scratch.cellHeight();
    // The outer pixels of a cell may carry a row's frame: only the inner ones count.
    for (int y = (row - 1) * h + 1; y < row * h - 1; ++y) {
      for (int x = std::max(1, (col - 1) * 8);
           x < std::min<int>(639, (col - 1 + int(text.size())) * 8); ++x) {
        if (scratch.Point(x, y) != t.screen.Point(x, y)) {
          return ::testing::AssertionFailure()
                 << "row " << row << " col " << col << " does not show \"" << text << "\" (pixel "
                 << x << "," << y << ")";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

}  // namespace kivo::test
