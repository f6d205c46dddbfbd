/*
 * These cases check how the station learns, changes and stores its digipeater path. PathTnc stands
 * in for the radio side: it hooks the station's serial writes, keeps one UNPROTO setting and
 * answers queries from it, so QueryPath and ChangePath run their full exchange against it. What
 * they read back ends in settings.digiPath, with its leading blank and VIA kept. The saved-path
 * cases work directly on a Settings object, while the PathMenu case reaches the same list through
 * typed keys.
 */
#include "transmit/paths.h"

#include <gtest/gtest.h>

#include "setup/change_path.h"
#include "transmit/tnc.h"
#include "tx_fixture.h"

namespace kivo {
namespace {

// The place of VIA decides whether a path is taken. Counting from 0, it stands at 15 in the first
// two rows, at 8 in the early one and at 21 in the late one. Letter case is accepted and kept as
// the TNC sent it.
TEST(QueryPath, PathFromTheTncAnswer) {
  const struct {
    const char* answer;
    const char* path;
  } kCases[] = {
      {"UNPROTO KIVK01 VIA RELAY,WIDE", " VIA RELAY,WIDE"},
      {"unproto KIVK01 via WIDE2-2", " via WIDE2-2"},
      {"UNPROTO KIVK01", ""},
      {"UN APRS VIA WIDE", ""},               // "VIA" too early for the answer's form
      {"UNPROTO KIVK01-15    VIA WIDE", ""},  // and too late
      {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(PathFromUnprotoAnswer(c.answer), c.path);
  }
}

// A TNC that answers "UN " with its UNPROTO setting and takes new ones.
struct PathTnc {
  // The hook holds a pointer to this object, so it must outlive every serial write that can reach
  // the hook.
  explicit PathTnc(test::TxStation& s) : s_(s) {
    s.serial.onWrite = [this](int channel, std::string_view bytes) {
      if (channel != 1) return;
      line_ += bytes;
      std::size_t cr;
      // One write may hold several commands or only part of one. Complete lines are taken off the
      // front, and the rest waits in line_ for the next write.
      while ((cr = line_.find('\r')) != std::string::npos) {
        const std::string cmd = line_.substr(0, cr);
        line_.erase(0, cr + 1);
        // The bare query has to be tested first: it also begins with "UN ", so the branch below
        // would take it as a new, empty setting.
        if (cmd == "UN ") {
          // The answer is fed from inside the write, so it is already waiting when the caller
          // starts to read.
          s_.t.serial.Feed(1, "UNPROTO " + unproto + "\r");
        } else if (cmd.rfind("UN ", 0) == 0) {
          unproto = cmd.substr(3);
        }
      }
    };
  }
  std::string unproto = "KIVK01 VIA RELAY,WIDE";

 private:
  test::TxStation& s_;
  std::string line_;
};

TEST(QueryPath, AsksTheTncAndKeepsThePath) {
  test::TxStation s;
  PathTnc tnc(s);
  s.st.settings.digiPath.clear();
  QueryPath(s.st, s.p);
  EXPECT_EQ(s.st.settings.digiPath, " VIA RELAY,WIDE");
  // A silent TNC: after the second's wait the path is empty (one hop).
  s.serial.onWrite = nullptr;
  const double start = s.t.clock.Elapsed();
  // digiPath still holds the path from the first query, so the empty result shows that a missing
  // answer overwrites the old value.
  QueryPath(s.st, s.p);
  EXPECT_EQ(s.st.settings.digiPath, "");
  EXPECT_GE(s.t.clock.Elapsed() - start, 2.0);
}

TEST(ChangePath, SetsTheNewPathAndReadsItBack) {
  const struct {
    const char* keys;
    const char* unproto;
    const char* path;
  } kCases[] = {
      {"WIDE1-1,WIDE2-1{Enter}", "KIVK01 VIA WIDE1-1,WIDE2-1", " VIA WIDE1-1,WIDE2-1"},
      {"none{Enter}", "KIVK01", ""},
      {"{Enter}", "KIVK01 VIA RELAY,WIDE", " VIA RELAY,WIDE"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.keys);
    test::TxStation s;
    PathTnc tnc(s);
    // ChangePath puts the typed path behind this command: "UN KIVK01" becomes "UN KIVK01 VIA
    // WIDE1-1,WIDE2-1", and PathTnc keeps what follows "UN ". Enter alone leaves the TNC's setting
    // as it was, and digiPath is still filled from the TNC.
    s.st.transmit.unprotoCmd = "UN KIVK01";
    s.t.keys.Type(c.keys);
    ChangePath(s.st, s.p);
    EXPECT_EQ(tnc.unproto, c.unproto);
    EXPECT_EQ(s.st.settings.digiPath, c.path);
    ASSERT_FALSE(s.serial.writes.empty());
    // Ctrl-C brings the TNC to command mode, and "conv" must come last to put it back in converse
    // mode, or later payloads would be read as commands.
    EXPECT_EQ(s.serial.writes.front().bytes, "\x03");
    EXPECT_EQ(s.serial.Texts(1).back(), "conv");
  }
}

Settings DefaultPaths() {
  Settings s;
  // "*" marks a free row. A used row starts with a two-letter name, and the rest, blank included,
  // is the path.
  for (int i = 1; i <= 9; ++i) s.savedPaths[static_cast<std::size_t>(i)] = "*";
  s.savedPaths[10] = "NO VIA NONE";
  s.savedPaths[11] = "RW VIA RELAY,WIDE";
  s.savedPaths[12] = "WW VIA WIDE,WIDE";
  return s;
}

TEST(SavedPaths, SaveFindDelete) {
  Settings s = DefaultPaths();
  SavePath(s, "RW VIA RELAY,WIDE2-2");  // same name: replaced in place
  EXPECT_EQ(s.savedPaths[11], "RW VIA RELAY,WIDE2-2");
  SavePath(s, "W2 VIA WIDE2-2");  // new: the highest free row
  EXPECT_EQ(s.savedPaths[9], "W2 VIA WIDE2-2");
  // Row 9 already holds W2, so filling rows 1 to 8 leaves no "*" and the next new name overwrites
  // WW in row 12.
  for (int i = 1; i <= 8; ++i)
    s.savedPaths[static_cast<std::size_t>(i)] = "X" + std::to_string(i) + " VIA X";
  SavePath(s, "ZZ VIA ZZ");  // no free row: row 12
  EXPECT_EQ(s.savedPaths[12], "ZZ VIA ZZ");

  const SavedPath found = FindSavedPath(s, "RW");
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.path, " VIA RELAY,WIDE2-2");
  EXPECT_FALSE(FindSavedPath(s, "QQ").found);

  // With RW now in rows 3 and 11, the delete has to clear both, not just the first match.
  s.savedPaths[3] = "RW VIA OTHER";
  DeletePath(s, "RW");
  EXPECT_EQ(s.savedPaths[3], "*");
  EXPECT_EQ(s.savedPaths[11], "*");
}

TEST(PathMenu, AltPercentagesAndNames) {
  test::TxStation s;
  s.st.settings.savedPaths = DefaultPaths().savedPaths;
  // The three alternatives take 30 + 30 + 10 = 70 percent, which leaves 30 for the primary path.
  s.t.keys.Type("A{Enter}RW{Enter}30{Enter}WW{Enter}30{Enter}NO{Enter}10{Enter}");
  PathMenu(s.st, s.p);
  EXPECT_FLOAT_EQ(PrimaryPathPercent(s.st.settings), 30);
  EXPECT_FLOAT_EQ(s.st.settings.altPaths[0].percent, 30);  // shown by the page
  EXPECT_EQ(s.st.screen.currentPage, "DIGipath");

  // The 80 typed here is stored as 50. The empty name ends the entry early, and the second and
  // third alternatives of the previous round must be gone afterwards.
  s.t.keys.Type("A{Enter}RW{Enter}80{Enter}{Enter}");
  PathMenu(s.st, s.p);
  EXPECT_EQ(s.st.settings.altPaths[1].name, "RW");
  EXPECT_FLOAT_EQ(s.st.settings.altPaths[1].percent, 50);
  EXPECT_EQ(s.st.settings.altPaths[2].name, "");
  EXPECT_FLOAT_EQ(s.st.settings.altPaths[3].percent, 0);

  // digiPath gets a different value first, so the check below shows that the menu wrote it. The
  // name is typed in small letters and stored as "WW".
  s.st.settings.digiPath = " VIA WIDE";
  s.t.keys.Type("ww{Enter}");
  PathMenu(s.st, s.p);
  EXPECT_EQ(s.st.settings.altPaths[0].name, "WW");
  EXPECT_EQ(s.st.settings.digiPath, " VIA RELAY,WIDE");  // the home path

  s.t.keys.Type("S{Enter}W2 VIA WIDE2-2{Enter}");
  PathMenu(s.st, s.p);
  EXPECT_EQ(s.st.settings.savedPaths[9], "W2 VIA WIDE2-2");
}

// The flag is true for HF. An empty path becomes " VIA RELAY" on the way back to VHF, while a path
// chosen by the operator, such as " VIA WIDE", survives the move to HF.
TEST(BandPathChange, RelayGoesOnHfAndComesBackOnVhf) {
  Settings s;
  BandPathChange(s, true);
  EXPECT_EQ(s.digiPath, "");
  BandPathChange(s, false);
  EXPECT_EQ(s.digiPath, " VIA RELAY");
  s.digiPath = " VIA WIDE";
  BandPathChange(s, true);
  EXPECT_EQ(s.digiPath, " VIA WIDE");
}

}  // namespace
}  // namespace kivo
