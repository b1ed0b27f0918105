#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

using engine::Log;
using engine::PrefStore;
namespace fs = std::filesystem;

namespace {

struct PrefStoreTest : ::testing::Test {
  PrefStoreTest() : dir(fs::temp_directory_path() / ("curbside-prefs-" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    log.setEcho(false);
    log.addSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~PrefStoreTest() override { fs::remove_all(dir); }
  fs::path file() const { return dir / "prefs.db"; }
  // Runs `body` in a forked child that exits 0 when it returns.
  template <class F>
  pid_t child(F&& body) {
    const pid_t pid = fork();
    if (pid == 0) {
      body();
      _exit(0);
    }
    return pid;
  }
  static int exitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir;
  Log log;
  std::vector<std::string> lines;
};

TEST_F(PrefStoreTest, AbsentKeysReadTheirDefaultsAndKindsAreSeparate) {
  PrefStore store(file(), log);
  EXPECT_EQ(store.getInt("TotalEarning"), 0);
  EXPECT_EQ(store.getInt("ShowRateDialog", 1), 1);
  EXPECT_EQ(store.getString("GameOver"), "");
  EXPECT_EQ(store.getString("GameOver", "none"), "none");
  store.setInt("ShowRateDialog", 2);
  EXPECT_EQ(store.getInt("ShowRateDialog", 1), 2);
  store.setString("GameOver", "Crash");
  EXPECT_EQ(store.getInt("GameOver", 7), 7);  // a string key reads as absent to getInt
  store.setInt("GameOver", 3);                // and a set of the other kind replaces it
  EXPECT_EQ(store.getString("GameOver"), "");
  EXPECT_EQ(store.getInt("GameOver"), 3);
  // Keys and values are data, never SQL.
  store.setString("x'); DROP TABLE prefs; --", "'\"; DELETE FROM prefs");
  EXPECT_EQ(store.getString("x'); DROP TABLE prefs; --"), "'\"; DELETE FROM prefs");
  EXPECT_EQ(store.getInt("GameOver"), 3);
  EXPECT_TRUE(lines.empty());
}

TEST_F(PrefStoreTest, ValuesSurviveBetweenProcesses) {
  EXPECT_EQ(exitCode(child([&] {
              PrefStore store(file(), log);
              store.setInt("UnlockedLevel", 21);
              store.setString("1", "2 0");
              store.setInt("Earning", -250);
            })),
            0);
  const pid_t reader = child([&] {
    PrefStore store(file(), log);
    const bool ok = store.getInt("UnlockedLevel") == 21 && store.getString("1") == "2 0" &&
                    store.getInt("Earning") == -250 && store.getInt("Time", 9) == 9;
    _exit(ok ? 0 : 3);
  });
  EXPECT_EQ(exitCode(reader), 0);
}

TEST_F(PrefStoreTest, KilledWriterLosesNoSetThatHadReturned) {
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  const pid_t writer = child([&] {
    close(pipefd[0]);
    PrefStore store(file(), log);
    for (std::uint32_t i = 0;; ++i) {
      store.setInt("k" + std::to_string(i), static_cast<int>(i));
      store.setString("s" + std::to_string(i % 16), "v" + std::to_string(i));
      if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(2);
    }
  });
  close(pipefd[1]);
  std::uint32_t last = 0;
  bool any = false;
  std::uint32_t got = 0;
  while (read(pipefd[0], &got, sizeof got) == sizeof got) {
    last = got;
    any = true;
    if (got >= 300) break;
  }
  kill(writer, SIGKILL);
  while (read(pipefd[0], &got, sizeof got) == sizeof got) last = got;  // sets that returned before the kill
  close(pipefd[0]);
  int status = 0;
  waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(any);

  PrefStore store(file(), log);
  EXPECT_TRUE(lines.empty()) << lines.front();
  for (std::uint32_t i = 0; i <= last; ++i)
    ASSERT_EQ(store.getInt("k" + std::to_string(i), -1), static_cast<int>(i)) << i;
  EXPECT_EQ(store.getString("s" + std::to_string(last % 16)), "v" + std::to_string(last));
}

TEST_F(PrefStoreTest, AFileThatIsNoStoreIsMovedAsideAndAFreshStoreStarts) {
  std::string junk(8192, '\0');
  std::mt19937 rng(7);
  for (auto& c : junk) c = static_cast<char>(rng());
  std::ofstream(file(), std::ios::binary) << junk;
  {
    PrefStore store(file(), log);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("TotalEarning"), 0);
    store.setInt("TotalEarning", 500);
    EXPECT_EQ(store.getInt("TotalEarning"), 500);
  }
  std::vector<fs::path> aside;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) aside.push_back(e.path());
  ASSERT_EQ(aside.size(), 1u);
  std::ifstream in(aside[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);  // nothing is lost
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("moved aside to " + aside[0].string()), std::string::npos) << lines[0];
  EXPECT_EQ(PrefStore(file(), log).getInt("TotalEarning"), 500);
}

TEST(PrefsPath, FlagThenEnvironmentThenDataFolder) {
  ::setenv("CURBSIDE_PREFS", "/tmp/env.db", 1);
  EXPECT_EQ(engine::resolvePrefsPath("/tmp/flag.db"), "/tmp/flag.db");
  EXPECT_EQ(engine::resolvePrefsPath(""), "/tmp/env.db");
  ::unsetenv("CURBSIDE_PREFS");
  ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(engine::resolvePrefsPath(""), "/tmp/xdg/curbside/prefs.db");
  ::setenv("XDG_DATA_HOME", "relative", 1);
  ::setenv("HOME", "/home/p", 1);
  EXPECT_EQ(engine::resolvePrefsPath(""), "/home/p/.local/share/curbside/prefs.db");
}

}  // namespace
