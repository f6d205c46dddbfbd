/*
 * Follows a help text from its name to its last page: HelpFileName builds the path, ShowTextFile
 * pages through the file and reports PagerStats, and HelpMenu opens a name typed by the user. Keys
 * are typed before the call, because the pager returns only on a closing key, a timeout or a
 * missing file. The trace text left in State tells how far the reading got.
 */
#include "ui/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_station.h"

namespace kivo {
namespace {

std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// A dot among the last four characters counts as an extension, as in A.B; in MY.NOTES it is sixth
// from the end, so .TXT is added. The mode picks the directory, and the case of the name is kept.
TEST(HelpFileName, ExtensionAndDirectoryRules) {
  const struct {
    const char* name;
    int mode;
    const char* file;
  } kCases[] = {
      {"KIVOHLP.sys", kHelpSystem, "SYSTEM\\KIVOHLP.sys"},
      {"GUIDE", kHelpReadme, "README\\GUIDE.TXT"},
      {"A.B", kHelpReadme, "README\\A.B"},
      {"PORTS", kHelpReadme, "README\\PORTS.TXT"},
      {"TNC.KISS.DOC", kHelpReadme, "README\\TNC.KISS.DOC"},
      {"MY.NOTES", kHelpReadme, "README\\MY.NOTES.TXT"},  // "." too far from the end
      {"\\README\\GUIDE.TXT", kHelpAsGiven, "\\README\\GUIDE.TXT"},
      {"\\NOTES\\TODAY", kHelpAsGiven, "\\NOTES\\TODAY.TXT"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HelpFileName(c.name, c.mode), c.file);
  }
}

TEST(ShowTextFile, ThirtyLinesPageAsTwentyThreeAndSeven) {
  test::TestStation t;
  ASSERT_EQ(t.files.WriteLines("README\\THIRTY.TXT", NumberedLines(30), Files::Write::kReplace), 0);
  // Enter turns to the remaining 30 - 23 = 7 lines and q closes the pager.
  t.keys.Type("{Enter}q");
  const PagerStats stats = ShowTextFile(t.state, t.platform, "THIRTY", kHelpReadme);
  EXPECT_TRUE(stats.found);
  EXPECT_EQ(stats.pageLines, (std::vector<int>{23, 7}));
  EXPECT_EQ(t.state.error.traceText, "Last line read:line 30");
  EXPECT_EQ(t.keys.pending(), 0u);
}

TEST(ShowTextFile, DownArrowAddsOneLine) {
  test::TestStation t;
  ASSERT_EQ(t.files.WriteLines("README\\THIRTY.TXT", NumberedLines(30), Files::Write::kReplace), 0);
  t.keys.Type("{Down}{Down}q");
  const PagerStats stats = ShowTextFile(t.state, t.platform, "THIRTY", kHelpReadme);
  EXPECT_EQ(stats.pageLines, (std::vector<int>{23, 23, 23}));
  EXPECT_EQ(t.state.error.traceText, "Last line read:line 25");
}

// No key is typed, so only the simulated clock can end the call; the upper bound of 76 catches a
// pager that overstays.
TEST(ShowTextFile, ClosesAfterSeventyFiveSecondsWithoutAKey) {
  test::TestStation t;
  ASSERT_EQ(t.files.WriteLines("README\\THIRTY.TXT", NumberedLines(30), Files::Write::kReplace), 0);
  const double start = t.clock.Elapsed();
  const PagerStats stats = ShowTextFile(t.state, t.platform, "THIRTY", kHelpReadme);
  EXPECT_TRUE(stats.timedOut);
  EXPECT_EQ(stats.pageLines, std::vector<int>{23});
  EXPECT_GE(t.clock.Elapsed() - start, 75);
  EXPECT_LT(t.clock.Elapsed() - start, 76);
}

TEST(ShowTextFile, AMissingFileEndsAtOnce) {
  test::TestStation t;
  const PagerStats stats = ShowTextFile(t.state, t.platform, "NOSUCH", kHelpReadme);
  EXPECT_FALSE(stats.found);
  EXPECT_TRUE(stats.pageLines.empty());
  // The full path is noted even though the file couldn't be opened.
  EXPECT_EQ(t.state.error.fileName, "README\\NOSUCH.TXT");
}

TEST(HelpMenu, FilesChoiceOpensTypedNames) {
  const struct {
    const char* typed;
    const char* opened;
  } kCases[] = {
      {"guide", "README\\GUIDE.TXT"},
      {"\\readme\\guide.txt", "\\README\\GUIDE.TXT"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    test::TestStation t;
    ASSERT_EQ(
        t.files.WriteLines("README\\GUIDE.TXT", {"first", "last of guide"}, Files::Write::kReplace),
        0);
    // F picks the files choice, Enter ends the name and q closes the pager. The lower-case name
    // must still find the upper-case file.
    t.keys.Type(std::string("F") + c.typed + "{Enter}q");
    HelpMenu(t.state, t.platform);
    EXPECT_EQ(t.state.error.traceText, "Last line read:last of guide");
    EXPECT_EQ(t.keys.pending(), 0u);
  }
}

TEST(HelpMenu, EndLeavesTheFilesChoice) {
  test::TestStation t;
  t.keys.Type("Fend{Enter}");
  HelpMenu(t.state, t.platform);
  // An empty trace shows that "end" was taken as the way out and no text was read.
  EXPECT_EQ(t.state.error.traceText, "");
}

TEST(HelpFiles, ShippedHelpTextsAreThere) {
  test::TestStation t;
  for (const char* name : {"SYSTEM\\KIVOHLP.sys", "SYSTEM\\UNPROTO.sys"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> lines;
    ASSERT_EQ(t.files.ReadLines(name, lines), 0);
    // More than 23 lines means more than one page, and 80 characters is the width of a text row.
    EXPECT_GT(lines.size(), 23u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  }
  std::vector<std::string> readmes;
  t.files.List("README\\*.*", readmes);
  EXPECT_GE(readmes.size(), 4u);
}

}  // namespace
}  // namespace kivo
