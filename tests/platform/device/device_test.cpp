/*
 * Covers opening addresses, keeping the screen awake, and reading the memory size and the decimal
 * separator. Launch tests write small shell scripts into a temporary directory, install one as the
 * opener, open an address and wait for the script to end before looking at its effects. Results
 * that belong to the main thread, such as a failed opener or a new sleep setting, take effect only
 * at a frame start, so those tests also advance frames. The parsing tests need no engine and work
 * on plain text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/device/device.h"
#include "platform/device/system_info.h"
#include "platform/engine/camera.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

using DeviceTest = testing::EngineTest;

// The scheme is matched without regard to case and something must follow it. Spaces and line
// breaks are refused anywhere, and so is a leading dash, which a command-line opener could read as
// an option. Each refusal logs exactly one warning.
TEST_F(DeviceTest, OnlyWebAndMailAddressesOpen) {
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://tidewharf.test/privacy", true},
      {"HTTP://example.test", true},
      {"mailto:help@example.test", true},
      {"https://", false},
      {"mailto:", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.test/a b", false},
      {"https://example.test/\n--help", false},
      {"-https://example.test", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    LogCapture log;
    EXPECT_EQ(Device::OpenURL(c.url), c.opens);
    EXPECT_EQ(log.Count(LogType::Warning), c.opens ? 0 : 1);
  }
  // Accepted addresses are kept in call order and as spelled, so HTTP stays in capitals; refused
  // ones leave no entry.
  EXPECT_EQ(Device::OpenedURLs(),
            (std::vector<std::string>{"https://tidewharf.test/privacy", "HTTP://example.test", "mailto:help@example.test"}));
  EXPECT_FALSE(Device::launchesURLs()) << "headless runs only record";
}

TEST_F(DeviceTest, ARefusedAddressCannotForgeALogLine) {
  LogCapture log;
  EXPECT_FALSE(Device::OpenURL("https://x.test/\n[error] forged line"));
  // The line break must reach the log as the four visible characters \x0A, which keeps the whole
  // message on one line.
  EXPECT_EQ(log.Count(LogType::Warning, "https://x.test/\\x0A[error] forged line"), 1);
  EXPECT_EQ(log.Count(LogType::Warning, "\n"), 0);
}

TEST_F(DeviceTest, TheOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  std::filesystem::path dir = TempDir();
  std::filesystem::path script = dir / "opener.sh", out = dir / "args.txt";
  // The script writes its argument count and first argument as "count|argument", so an address
  // split into pieces would show up as a count above 1.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  Device::SetLaunchesURLs(true);
  Device::SetURLOpener(script.string());
  // A shell would end the command at the semicolon, expand ${IFS} to whitespace and create the
  // file, and would also run $(id). The address holds no literal space, because that would be
  // refused before any launch.
  const std::string url = "https://example.test/?q=1;touch${IFS}" + (dir / "pwned").string() + "&x=$(id)";
  ASSERT_TRUE(Device::OpenURL(url));
  // The opener runs as a separate process, so its output file can be read only once it has ended.
  Device::WaitForLaunchedPrograms();
  std::stringstream args;
  args << std::ifstream(out).rdbuf();
  EXPECT_EQ(args.str(), "1|" + url);
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));

  // A program that cannot be started fails inside OpenURL itself, unlike one that starts and later
  // exits with an error. The one recorded address is from the launch above.
  Device::SetURLOpener((dir / "no-such-program").string());
  LogCapture log;
  EXPECT_FALSE(Device::OpenURL("https://example.test"));
  EXPECT_EQ(log.Count(LogType::Warning, "no-such-program"), 1);
  EXPECT_EQ(Device::OpenedURLs().size(), 1u) << "a failed launch is not recorded as opened";
}

// An opener that starts but cannot show the address is judged by how it ends: the caller hears
// of it on the main thread at the next frame start, once, with one warning.
TEST_F(DeviceTest, AnOpenerThatExitsWithAFailureIsReportedAtTheNextFrame) {
  const std::filesystem::path dir = TempDir();
  struct Case {
    // In the last case the shell kills itself, so it ends by a signal with no exit code of its
    // own; that must count as a failure too.
    const char* body;
    bool opened;
  } cases[] = {
      {"exit 0", true},
      {"exit 3", false},  // xdg-open: no browser found
      {"exit 4", false},  // xdg-open: the browser failed
      {"kill -9 $$", false},
  };
  Device::SetLaunchesURLs(true);
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::filesystem::path script = dir / ("opener" + std::to_string(index++) + ".sh");
    std::ofstream(script) << "#!/bin/sh\n" << c.body << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    Device::SetURLOpener(script.string());
    LogCapture log;
    int notices = 0;
    const std::thread::id main = std::this_thread::get_id();
    // OpenURL succeeds in all four cases because the script does start; the callback is called
    // only if it ends badly.
    ASSERT_TRUE(Device::OpenURL("https://example.test", [&] {
      EXPECT_EQ(std::this_thread::get_id(), main);
      ++notices;
    }));
    Device::WaitForLaunchedPrograms();
    EXPECT_EQ(notices, 0) << "not before a frame start";
    // The second frame would expose a notice that is delivered twice.
    Frames(2);
    EXPECT_EQ(notices, c.opened ? 0 : 1);
    EXPECT_EQ(log.Count(LogType::Warning, script.string()), c.opened ? 0 : 1);
  }
}

TEST_F(DeviceTest, TheScreenStaysAwakeOnlyWhileNeverSleepIsSet) {
  Frames(1);
  EXPECT_FALSE(Device::screenKeptAwake());
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_FALSE(Device::screenKeptAwake()) << "applied at the next frame start";
  Frames(1);
  EXPECT_TRUE(Device::screenKeptAwake());
  Screen::SetSleepTimeout(SleepTimeout::SystemSetting);
  Frames(1);
  EXPECT_FALSE(Device::screenKeptAwake());
}

// Kilobytes are divided by 1024 and rounded down: 3146751 gives 3072 and one more gives 3073. The
// label must start its line, the value must be a number and the unit must be kB; otherwise the
// result is -1.
TEST(SystemInfoTest, MemTotalIsReadInMegabytes) {
  struct Case {
    const char* text;
    int mb;
  } cases[] = {
      {"MemTotal:        8037052 kB\nMemFree:  100 kB\n", 7848},
      {"MemFree:  100 kB\nMemTotal: 3145728 kB\n", 3072},
      {"MemTotal: 3146751 kB\n", 3072},
      {"MemTotal: 3146752 kB\n", 3073},
      {"HugeMemTotal: 9 kB\n", -1},
      {"MemTotal: lots\n", -1},
      {"MemTotal: 1024 MB\n", -1},
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemInfo::ParseMemTotal(c.text), c.mb) << c.text;
}

TEST_F(DeviceTest, MemorySizeCanBeOverriddenUntilTheEngineShutsDown) {
  const int real = SystemInfo::systemMemorySize();
  EXPECT_GT(real, 0);
  SystemInfo::SetSystemMemorySizeOverride(3073);
  EXPECT_EQ(SystemInfo::systemMemorySize(), 3073);
  Engine::Shutdown();
  EXPECT_EQ(SystemInfo::systemMemorySize(), real);
  // Starts an engine again so that the fixture's TearDown has one to shut down.
  Engine::Initialize({});
}

// The language alone decides, whether or not a region, encoding or modifier follows it. The C
// locale and an empty name give a point.
TEST(SystemInfoTest, DecimalSeparatorFollowsTheLocalesLanguage) {
  struct Case {
    const char* locale;
    char separator;
  };
  for (Case c : {Case{"de_DE.UTF-8", ','}, Case{"fr_FR", ','}, Case{"ru", ','}, Case{"pt_BR.UTF-8@euro", ','},
                 Case{"en_US.UTF-8", '.'}, Case{"ja_JP", '.'}, Case{"C", '.'}, Case{"C.UTF-8", '.'}, Case{"", '.'}})
    EXPECT_EQ(SystemInfo::DecimalSeparatorOf(c.locale), c.separator) << c.locale;
}

}  // namespace
}  // namespace tf
