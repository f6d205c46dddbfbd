/*
 * Starts the whole station in this process through RunHeadless and judges it from outside: by the
 * exit code, the text on stderr and the files it leaves behind. Every test fills an Options over a
 * temporary directory of its own, so no run sees the home of another. The font test is the
 * exception to running in place: it needs a process of its own, because fonts are loaded once per
 * process and an earlier run would hide the failure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "gfx/png.h"
#include "station/launcher.h"
#include "support/test_station.h"

namespace kivo {
namespace {

// A path that does not exist gives false, not an error, so a directory that was not seeded fails
// the expectation by name.
bool IsDir(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(HeadlessRun, AnEmptyHomeIsSeededAndTheScreenshotWritten) {
  test::TempDir dir;
  const std::string home = dir.path() + "/station";
  mkdir(home.c_str(), 0755);
  Options o;
  o.headless = true;
  o.home = home;
  o.runSeconds = 2;
  o.screenshot = dir.path() + "/out.png";
  // The extra shot is due at 1 s, inside the run of 2 s; a time past the end of the run would not
  // exercise it.
  o.screenshotsAt.push_back(ScreenshotAt{1, dir.path() + "/at1.png"});
  EXPECT_EQ(RunHeadless(o), 0);
  for (const char* f : {"BAKS", "HSTS", "LOGS", "MAPS", "MAPLISTS", "POS", "README", "SYSTEM"}) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(IsDir(home + "/" + f));
  }
  EXPECT_EQ(access((home + "/SYSTEM/PORTS.SYS").c_str(), R_OK), 0);
  for (const std::string& png : {o.screenshot, dir.path() + "/at1.png"}) {
    SCOPED_TRACE(png);
    gfx::IndexedImage image;
    std::string why;
    ASSERT_TRUE(gfx::ReadPng(png, &image, &why)) << why;
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 350);
  }
}

TEST(HeadlessRun, AMissingFontIsOneClearMessageAndACode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: fonts load once
  test::TempDir dir;
  Options o;
  o.home = dir.path();
  o.runSeconds = 1;
  // The block runs in the child process, so the changed environment never reaches the other tests.
  // The result of RunHeadless becomes the exit status, which must be 53.
  EXPECT_EXIT(
      {
        setenv("KIVO_FONT_DIR", "/nonexistent-kivo-fonts", 1);
        std::exit(RunHeadless(o));
      },
      ::testing::ExitedWithCode(53), "kivo: .*Uni2-VGA14");
}

TEST(HeadlessRun, AnUnwritableHomeIsOneClearMessageAndACode) {
  test::TempDir dir;
  const std::string file = dir.path() + "/plain-file";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  Options o;
  // A path below a plain file cannot be created by anyone, not even by root, who would get past a
  // mere permission bit.
  o.home = file + "/home";
  o.runSeconds = 1;
  testing::internal::CaptureStderr();
  EXPECT_NE(RunHeadless(o), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("kivo: cannot prepare the station home"), std::string::npos) << err;
}

TEST(HeadlessRun, APrinterLineWithNoDeviceStartsAndSaysWhichLine) {
  for (const char* map : {"PRN\r\n", "PRN:"}) {
    SCOPED_TRACE(map);
    test::TempDir dir;
    mkdir((dir.path() + "/SYSTEM").c_str(), 0755);
    std::FILE* f = std::fopen((dir.path() + "/SYSTEM/PORTS.SYS").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(map, f);
    std::fclose(f);
    Options o;
    o.headless = true;
    o.home = dir.path();
    o.runSeconds = 2;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunHeadless(o), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("kivo: PRN: has no device in the port map SYSTEM\\PORTS.SYS (line 1)"),
              std::string::npos)
        << err;
  }
}

}  // namespace
}  // namespace kivo
