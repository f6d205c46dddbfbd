#pragma once

namespace kivo {

// What the list pages keep between calls. Page starts persist, so returning
// to a page shows the same part of its list.
struct PageState {
  int pageLen = 16;        // rows per page: TextRows - 9
  int posFirst = 0;        // first station row of the positions, heard and digipeaters pages
  int posLast = 0;         // last row shown there
  int statusFirst = 0;     // first status row of the latest-status page
  int trafficFirst = 0;    // first traffic row of the ALL page
  float listCursorY = 0;   // pixel y of the list cursor (0: none drawn)
  float listCursorX = 75;  // pixel x: 75 positions, 76 heard and digipeaters, 131 status
  int listCursorStep = 0;  // rows moved per cursor key (-1, 0, +1)
  bool tcpipOnly = false;  // the digipeaters page shows only internet (TCPIP) paths
};

}  // namespace kivo
