/*
 * Exercises DOS-style file access inside a home directory: name lookup, line reading and writing,
 * wildcard listing, and the seeding of a new home. The fixture builds a fresh home with known
 * files and links for each of its tests. Operations go through PosixFiles with DOS names, while
 * the helpers read and write host paths directly, so results are checked against the bytes on disk
 * and not against the code under test.
 */
#include "platform/posix/posix_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/errors.h"
#include "platform/home.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// Binary mode keeps CR LF visible to the comparisons. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces any existing content. The folder must already exist, since a failed open is not
// reported. The temporary stream closes at the end of the statement, so the bytes are on disk on
// return.
void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The home sits one level below the temporary directory, which leaves room for a file beside
    // it that names must not reach.
    home_ = dir_.path() + "/home";
    std::string why;
    // Has to come first: the files and links below go into folders this call creates.
    ASSERT_EQ(PrepareHome(home_, "", why), 0) << why;
    Put(home_ + "/CFIGkeps.KIV", "config\r\n");
    Put(home_ + "/SYSTEM/SYMBOLS.SYS", "symbols\r\n");
    Put(home_ + "/SYSTEM/CHARS.SYS", "chars\n");
    mkdir((home_ + "/MAPS/usa").c_str(), 0755);
    Put(home_ + "/MAPS/usa/Texas.map", "x");
    Put(dir_.path() + "/outside.txt", "secret");
    // Two links lead out of the home, one to a file and one to a folder; the third stays inside.
    // Lookup must tell them apart by where they end, not by being links.
    symlink((dir_.path() + "/outside.txt").c_str(), (home_ + "/LOGS/escape.txt").c_str());
    symlink(dir_.path().c_str(), (home_ + "/POS/up").c_str());
    symlink((home_ + "/SYSTEM/CHARS.SYS").c_str(), (home_ + "/POS/chars.lnk").c_str());
  }

  test::TempDir dir_;
  std::string home_;
};

TEST_F(FilesTest, DosNamesResolveCaseInsensitivelyAndStayInTheHome) {
  PosixFiles files(home_);
  const std::string h = files.home();
  const struct {
    const char* name;
    int code;
    const char* path;  // relative to the home; "" when not checked
    // False together with code 0 means the folder is there but the file is not, as for
    // BAKS\NEW.BK; such a name can still be used to create the file.
    bool exists;
  } kCases[] = {
      {"\\CFIGkeps.KIV", 0, "CFIGkeps.KIV", true},
      {"cfigKEPS.kiv", 0, "CFIGkeps.KIV", true},
      {"system\\Symbols.sys", 0, "SYSTEM/SYMBOLS.SYS", true},
      {"SYSTEM\\CHARS.SYS", 0, "SYSTEM/CHARS.SYS", true},
      {"/SYSTEM/chars.sys", err::kBadFileName, "", false},  // a host path
      {"system/chars.sys", 0, "SYSTEM/CHARS.SYS", true},
      {"\\maps\\USA\\texas.MAP", 0, "MAPS/usa/Texas.map", true},
      {"MAPS\\.\\usa\\\\Texas.map", 0, "MAPS/usa/Texas.map", true},
      {"BAKS\\NEW.BK", 0, "BAKS/NEW.BK", false},
      {"NOSUCH\\FILE.TXT", err::kPathNotFound, "", false},
      {"MAPS\\nosuch\\x.map", err::kPathNotFound, "", false},
      {"CFIGkeps.KIV\\x", err::kPathNotFound, "", false},  // a file is no folder
      {"..\\outside.txt", err::kBadFileName, "", false},
      {"SYSTEM\\..\\CFIGkeps.KIV", err::kBadFileName, "", false},
      {"/etc/passwd", err::kBadFileName, "", false},
      {"C:\\KIVO\\CFIGkeps.KIV", err::kBadFileName, "", false},
      {"LOGS\\escape.txt", err::kBadFileName, "", false},  // a link out of the home
      {"POS\\up\\outside.txt", err::kBadFileName, "", false},
      {"POS\\chars.lnk", 0, "POS/chars.lnk", true},  // a link that stays inside
      {"", err::kBadFileName, "", false},
      {"\\", err::kBadFileName, "", false},
      {"LOGS\\bad\x01name", err::kBadFileName, "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Resolved r;
    EXPECT_EQ(ResolveDosName(h, c.name, r), c.code);
    // On a refusal only the code counts; the path and flags in r are not compared.
    if (c.code == 0 && *c.path) {
      EXPECT_EQ(r.path, h + "/" + c.path);
      EXPECT_EQ(r.exists, c.exists);
    }
  }
}

TEST_F(FilesTest, ReadingReportsMissingFilesAndFolders) {
  PosixFiles files(home_);
  std::vector<std::string> lines;
  EXPECT_EQ(files.ReadLines("SYSTEM\\NOSUCH.SYS", lines), err::kFileNotFound);
  EXPECT_EQ(files.ReadLines("NOSUCH\\X.SYS", lines), err::kPathNotFound);
  EXPECT_EQ(files.ReadLines("..\\outside.txt", lines), err::kBadFileName);
  EXPECT_EQ(files.ReadLines("SYSTEM", lines), err::kFileNotFound);  // a folder
  EXPECT_EQ(files.Remove("SYSTEM\\NOSUCH.SYS"), err::kFileNotFound);
  std::string bytes;
  EXPECT_EQ(files.ReadBytes("LOGS\\escape.txt", bytes), err::kBadFileName);
  // The refused link must not let any of the outside file's text through.
  EXPECT_TRUE(bytes.empty());
}

TEST_F(FilesTest, LinesEndInCrLfOnWritingAndEitherOnReading) {
  PosixFiles files(home_);
  ASSERT_EQ(files.WriteLines("LOGS\\T.TXT", {"one", "", "three"}, Files::Write::kReplace), 0);
  // An empty string still becomes a line of its own, a bare CR LF.
  EXPECT_EQ(Slurp(home_ + "/LOGS/T.TXT"), "one\r\n\r\nthree\r\n");
  ASSERT_EQ(files.WriteLines("logs\\t.txt", {"four"}, Files::Write::kAppend), 0);
  EXPECT_EQ(Slurp(home_ + "/LOGS/T.TXT"), "one\r\n\r\nthree\r\nfour\r\n");

  // Covers CR LF, a lone LF, a blank line and a last line with no ending, which still counts as a
  // line.
  Put(home_ + "/LOGS/MIXED.TXT", "a\r\nb\nc\r\n\nlast");
  std::vector<std::string> lines;
  ASSERT_EQ(files.ReadLines("LOGS\\mixed.txt", lines), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "last"}));
  // A trailing 0x1A is the DOS end-of-file mark and must not show up as a second line. The
  // expected result also shows that reading replaces what the vector held before.
  Put(home_ + "/LOGS/DOS.TXT", "x\r\n\x1a");
  ASSERT_EQ(files.ReadLines("LOGS\\DOS.TXT", lines), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"x"}));
}

TEST_F(FilesTest, ReplaceKeepsTheStoredNameOfAFileInAnotherCase) {
  PosixFiles files(home_);
  ASSERT_EQ(files.WriteLines("system\\Symbols.sys", {"new"}, Files::Write::kReplace), 0);
  EXPECT_EQ(Slurp(home_ + "/SYSTEM/SYMBOLS.SYS"), "new\r\n");
  // On a case-sensitive file system this shows that no second file was created under the spelling
  // used by the caller.
  EXPECT_NE(access((home_ + "/SYSTEM/Symbols.sys").c_str(), F_OK), 0);
}

TEST_F(FilesTest, InterruptedReplaceLeavesTheOldFileIntact) {
  PosixFiles files(home_);
  ASSERT_EQ(files.WriteLines("BAKS\\BACKUP.BK", {"old 1", "old 2"}, Files::Write::kReplace), 0);
  // Each line takes 60 characters plus CR LF, so the whole text is 62000 bytes, long enough to be
  // cut off in the middle.
  const std::vector<std::string> big(1000, std::string(60, 'n'));
  files.FailWritesAfter(1000);  // the disk fills up part way
  EXPECT_EQ(files.WriteLines("BAKS\\BACKUP.BK", big, Files::Write::kReplace), err::kDeviceIo);
  // Lifts the simulated failure so that the later write can succeed.
  files.FailWritesAfter(-1);
  EXPECT_EQ(Slurp(home_ + "/BAKS/BACKUP.BK"), "old 1\r\nold 2\r\n");
  std::vector<std::string> names;
  ASSERT_EQ(files.List("BAKS\\*.*", names), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"BACKUP.BK"}));  // no temporary left behind
  // And the next write goes through.
  ASSERT_EQ(files.WriteLines("BAKS\\BACKUP.BK", big, Files::Write::kReplace), 0);
  std::vector<std::string> back;
  ASSERT_EQ(files.ReadLines("BAKS\\BACKUP.BK", back), 0);
  EXPECT_EQ(back, big);
}

TEST_F(FilesTest, WildcardListingMatchesDosPatterns) {
  PosixFiles files(home_);
  for (const char* n : {"A.BK", "b.bk", "C.BAK", "MAPLIST", "MAPLIST.USA", "x.txt"}) {
    // Empty files will do, since listing looks at names alone.
    Put(home_ + "/BAKS/" + n, "");
  }
  // Expected names are in byte order, so capitals come before small letters: MAPLIST.USA precedes
  // b.bk. Matching ignores case, and ? stands for exactly one character here: *.b?k finds C.BAK
  // but not A.BK. *.* also takes MAPLIST, which has no dot. An existing folder without a match
  // gives kFileNotFound, a missing folder kPathNotFound.
  const struct {
    const char* pattern;
    int code;
    std::vector<std::string> names;
  } kCases[] = {
      {"BAKS\\*.BK", 0, {"A.BK", "b.bk"}},
      {"baks/*.b?k", 0, {"C.BAK"}},
      {"BAKS\\MAPLIST.*", 0, {"MAPLIST", "MAPLIST.USA"}},
      {"BAKS\\*.*", 0, {"A.BK", "C.BAK", "MAPLIST", "MAPLIST.USA", "b.bk", "x.txt"}},
      {"BAKS\\*.ZZZ", err::kFileNotFound, {}},
      {"NOSUCH\\*.*", err::kPathNotFound, {}},
      {"..\\*.*", err::kBadFileName, {}},
      {"\\*.KIV", 0, {"CFIGkeps.KIV"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pattern);
    std::vector<std::string> names;
    EXPECT_EQ(files.List(c.pattern, names), c.code);
    EXPECT_EQ(names, c.names);
  }
}

// The contents tell the sides apart: "shipped" comes from the data folder, "mine" was in the home
// beforehand. Both the folder and the symbols file differ in case between the two, so seeding must
// compare names without regard to case or it would make duplicates.
TEST(Home, SeedingFillsANewHomeAndNeverOverwrites) {
  test::TempDir dir;
  const std::string data = dir.path() + "/data", home = dir.path() + "/home";
  mkdir(data.c_str(), 0755);
  mkdir((data + "/SYSTEM").c_str(), 0755);
  mkdir((data + "/MAPS").c_str(), 0755);
  Put(data + "/SYSTEM/Symbols.sys", "shipped");
  Put(data + "/SYSTEM/CHARS.SYS", "shipped");
  Put(data + "/MAPS/.gitkeep", "");
  mkdir(home.c_str(), 0755);
  mkdir((home + "/system").c_str(), 0755);
  Put(home + "/system/SYMBOLS.SYS", "mine");

  std::string why;
  ASSERT_EQ(PrepareHome(home, data, why), 0) << why;
  EXPECT_EQ(Slurp(home + "/system/SYMBOLS.SYS"), "mine");
  // Files the home lacks are still copied, into the existing lower-case folder.
  EXPECT_EQ(Slurp(home + "/system/CHARS.SYS"), "shipped");
  EXPECT_NE(access((home + "/SYSTEM").c_str(), F_OK), 0);  // "system" is that folder
  // The placeholder dot file is not carried over.
  EXPECT_NE(access((home + "/MAPS/.gitkeep").c_str(), F_OK), 0);
  // Every standard folder must resolve as a directory after seeding, whether it was created or
  // already there in another case.
  for (const char* f : kHomeFolders) {
    SCOPED_TRACE(f);
    PosixFiles files(home);
    Resolved r;
    EXPECT_EQ(ResolveDosName(files.home(), f, r), 0);
    EXPECT_TRUE(r.isDirectory);
  }
}

}  // namespace
}  // namespace kivo
