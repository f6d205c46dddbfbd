// The list pages and the backup's report over a table sized for an internet feed.
#include <fstream>
#include <string>

#include "files/backup.h"
#include "pages_fixture.h"

namespace kivo::test {
namespace {

// The fixed width gives calls of six characters, 1 becoming T00001 and 5000 T05000, so the first
// six columns of a record can be compared directly.
std::string Call(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "T%05d", n);
  return buf;
}

// Counts from 1 because row 0 holds the own station.
void Fill(PageStation& s, int n) {
  for (int i = 1; i <= n; ++i) AddStation(s.st, s.p, Call(i));
}

TEST(LargeTablePages, PositionsPageCountsItsPages) {
  const struct {
    int capacity, stations;
    int first;
    const char* indicator;
    // The own station adds a row: 339 + 1 = 340 rows need 22 pages of 16, 5001 need 313, and 20000
    // fill exactly 1250. An indicator longer than 12 characters starts further left so that it
    // still ends in column 80.
    int col;
  } kCases[] = {
      {340, 339, 0, "Pg 1 of 22 ", 69},  // 16 rows a page at 25 text rows
      {20000, 5000, 0, "Pg 1 of 313 ", 69},
      {20000, 5000, -1, "Pg 313 of 313 ", 67},  // the last page
      {20000, 19999, 0, "Pg 1 of 1250 ", 68},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.indicator);
    PageStation s;
    s.st.tables.SizeStationTable(c.capacity);
    s.st.tables.stationRecord[0].Set("N0OWN     @241200z4900.00N/07200.00W-own station");
    Fill(s, c.stations);
    ASSERT_EQ(s.st.tables.stationCount, c.stations);
    s.st.pages.posFirst = c.first;
    ShowPositionsPage(s.st, s.p);
    EXPECT_TRUE(s.Shows(5, c.col, c.indicator));
  }
}

TEST(LargeTablePages, ABackupLargerThanTheTableSaysWhatItLeftOut) {
  PageStation big;
  big.st.tables.SizeStationTable(20000);
  Fill(big, 5000);
  const std::vector<std::string> lines = BackupLines(big.st);

  PageStation s;
  {
    // Binary mode keeps the line ends exactly as written, on any host.
    std::ofstream out(s.t.HostPath("BAKS\\BIG.BK"), std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
  }
  s.st.tables.statusCount = 1;
  s.st.tables.stationCount = 1;
  s.st.screen.lastCommand = "L";
  s.st.error.fileName = "BIG";
  LoadBackup(s.st, s.p);
  const Tables& t = s.st.tables;
  // The newest stations win. The 339 free rows take T04662 to T05000, and the 4661 before them are
  // left out.
  ASSERT_EQ(t.stationCount, 339);
  EXPECT_EQ(std::string(t.stationRecord[1].Get(1, 6)), Call(5000 - 338));
  EXPECT_EQ(std::string(t.stationRecord[339].Get(1, 6)), Call(5000));
  EXPECT_EQ(s.st.files.leftOutStations, 5000 - 339);
  EXPECT_TRUE(s.Shows(1, 12, " 4661 older stations left out"));
}

}  // namespace
}  // namespace kivo::test
