/*
 * Tests PrefStore against real files, processes and locks: what it reads back, what survives a
 * kill, and what it does with a file it cannot use. The fixture gives each test its own folder and
 * collects the log lines, so a test can also check how much was said. Work that must happen in
 * another process runs in forked children, which report through exit codes or pipes because a
 * failed expectation there would not reach the parent. Most faults come from file permissions,
 * from a Holder that keeps a lock, or from the fault VFS; several tests then reopen the file with
 * a plain store to see what was really kept.
 */
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "engine/prefs/fault_vfs.h"
#include "support/temp_dir.h"

using engine::Log;
using engine::PrefStore;
namespace fs = std::filesystem;

namespace {

struct PrefStoreTest : ::testing::Test {
  PrefStoreTest() {
    log.setEcho(false);
    log.addSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  fs::path file() const { return dir / "prefs.db"; }
  // Runs `body` in a forked child that exits 0 when it returns.
  template <class F>
  pid_t child(F&& body) {
    const pid_t pid = fork();
    if (pid == 0) {
      body();
      // _exit skips the exit handlers and buffered output inherited from the test process, which
      // must run only in the parent.
      _exit(0);
    }
    return pid;
  }
  // Waits for the child. One that died by a signal gives -1, so it cannot pass for a clean exit
  // with 0.
  static int exitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  testsupport::TempDir temp{"prefs"};
  const fs::path& dir = temp.path();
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
  EXPECT_EQ(store.getInt("GameOver", 7), 7);  // a string key reads as the default to getInt
  store.setInt("GameOver", 3);                // and a set of the other kind replaces it
  EXPECT_EQ(store.getString("GameOver"), "");
  EXPECT_EQ(store.getInt("GameOver"), 3);
  EXPECT_EQ(lines.size(), 3u);  // each of those three steps says so
  // Cleared so that the last check of the test sees only what the quoted SQL causes.
  lines.clear();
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
    // Leaves with a code of its own, since child() would report 0 however the comparison went.
    _exit(ok ? 0 : 3);
  });
  EXPECT_EQ(exitCode(reader), 0);
}

// The writer sends each index through the pipe only after both of its sets have returned, so every
// index the parent reads names sets that must survive the kill.
TEST_F(PrefStoreTest, KilledWriterLosesNoSetThatHadReturned) {
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  const pid_t writer = child([&] {
    close(pipefd[0]);
    engine::PrefStoreOptions often;
    often.checkpointPages = 4;  // killed while the log is being copied into the file, too
    often.checkpointQuietSeconds = 0.0;
    PrefStore store(file(), log, often);
    for (std::uint32_t i = 0;; ++i) {
      store.setInt("k" + std::to_string(i), static_cast<int>(i));
      store.setString("s" + std::to_string(i % 16), "v" + std::to_string(i));
      if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(2);
    }
  });
  // Without this the parent would hold a write end itself, and the read that drains the pipe after
  // the kill would never see its end.
  close(pipefd[1]);
  std::uint32_t last = 0;
  bool any = false;
  std::uint32_t got = 0;
  while (read(pipefd[0], &got, sizeof got) == sizeof got) {
    last = got;
    any = true;
    // Far enough in for many copies of the log to have started; the writer would otherwise go on
    // for ever.
    if (got >= 300) break;
  }
  // SIGKILL cannot be caught, so no destructor and no closing of the store helps the file.
  kill(writer, SIGKILL);
  while (read(pipefd[0], &got, sizeof got) == sizeof got) last = got;  // sets that returned before the kill
  close(pipefd[0]);
  int status = 0;
  waitpid(writer, &status, 0);
  // Shows that the kill ended the writer, not its own exit after a failed write.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(any);

  PrefStore store(file(), log);
  EXPECT_TRUE(lines.empty()) << lines.front();
  for (std::uint32_t i = 0; i <= last; ++i)
    ASSERT_EQ(store.getInt("k" + std::to_string(i), -1), static_cast<int>(i)) << i;
  // With last at 300 this reads s12, as 300 % 16 is 12, and expects v300. The writer can be at
  // most one unreported round further, which touches s13, so s12 still holds its value.
  EXPECT_EQ(store.getString("s" + std::to_string(last % 16)), "v" + std::to_string(last));
}

// The copy runs on its own connection, off the main thread, once the sets pause; the file alone then holds
// them, and the log starts over, cut back to twice the copy size (8 pages of 8 KiB here).
TEST_F(PrefStoreTest, TheLogIsCopiedIntoTheFileWhileTheStoreIsOpen) {
  engine::PrefStoreOptions options;
  options.checkpointPages = 8;
  options.checkpointQuietSeconds = 0.01;
  PrefStore store(file(), log, options);
  const fs::path alone = dir / "alone.db";
  Log quiet;  // a copy taken in the middle of a write may be torn, and is then set aside
  quiet.setEcho(false);
  // Polls for up to 500 waits of 10 ms, about 5 seconds, because the copy happens at a time the
  // test does not control.
  auto eventually = [](auto&& holds) {
    for (int wait = 0; wait < 500; ++wait) {
      if (holds()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  for (int round = 1; round <= 3; ++round) {
    for (int i = 0; i < 64; ++i) store.setInt("k" + std::to_string(i), round);
    EXPECT_TRUE(eventually([&] {
      // Copies the main file without its log, so a value found in the copy must have reached the
      // file itself.
      fs::copy_file(file(), alone, fs::copy_options::overwrite_existing);
      PrefStore copy(alone, quiet);
      // The first and the last key of the round; both must show this round's number, not that of
      // the round before.
      return copy.getInt("k0", -1) == round && copy.getInt("k63", -1) == round;
    })) << "round "
        << round;
  }
  // 64 sets wrote 64 pages of the log.
  EXPECT_TRUE(eventually([&] { return fs::file_size(dir / "prefs.db-wal") <= 8u * 8192u; }))
      << fs::file_size(dir / "prefs.db-wal");
  EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(PrefStoreTest, AFileThatIsNoStoreIsMovedAsideAndAFreshStoreStarts) {
  std::string junk(8192, '\0');
  // A fixed seed gives the same junk on every run.
  std::mt19937 rng(7);
  for (auto& c : junk) c = static_cast<char>(rng());
  std::ofstream(file(), std::ios::binary) << junk;
  {
    // Lives in its own block so that the store is closed before the folder is searched and the
    // file is opened again.
    PrefStore store(file(), log);
    EXPECT_TRUE(store.saving());
    EXPECT_EQ(store.getInt("TotalEarning"), 0);
    store.setInt("TotalEarning", 500);
    EXPECT_EQ(store.getInt("TotalEarning"), 500);
  }
  std::vector<fs::path> aside;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) aside.push_back(e.path());
  ASSERT_EQ(aside.size(), 1u);
  std::ifstream in(aside[0], std::ios::binary);
  // Compares all 8192 bytes with what was written at the start.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);  // nothing is lost
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("moved aside to " + aside[0].string()), std::string::npos) << lines[0];
  // A new store on the same path, so the 500 comes from the fresh file and not from memory.
  EXPECT_EQ(PrefStore(file(), log).getInt("TotalEarning"), 500);
}

// Raw SQL against a store file, as another program (or a hand edit) would do it.
void sql(const fs::path& file, const char* statements) {
  sqlite3* db = nullptr;
  // An ASSERT in this helper leaves only the helper: the failure is recorded, but the calling test
  // goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Another process that holds the store open with `statements` run, until release().
struct Holder {
  pid_t pid = -1;
  int release = -1;
  // Returns only once the child has reported through the ready pipe, so the lock is in place when
  // the test continues. The hold pipe carries no data: closing its write end is the signal to let
  // go.
  Holder(const fs::path& file, const char* statements) {
    int ready[2], hold[2];
    if (pipe(ready) != 0 || pipe(hold) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(ready[0]);
      // The child must drop its own copy of the write end, or its read on hold would never end.
      close(hold[1]);
      sqlite3* db = nullptr;
      sqlite3_open(file.c_str(), &db);
      // The statements leave their transaction open, and that is what keeps the lock.
      const char ok = sqlite3_exec(db, statements, nullptr, nullptr, nullptr) == SQLITE_OK ? 'y' : 'n';
      if (write(ready[1], &ok, 1) != 1) _exit(2);
      char c;
      while (read(hold[0], &c, 1) > 0) {
      }
      _exit(0);  // the open transaction ends with the process, unwritten
    }
    close(ready[1]);
    close(hold[0]);
    release = hold[1];
    char ok = 'n';
    // A child that died early closes the pipe, so the read gives 0 bytes and counts as a failure
    // too.
    if (read(ready[0], &ok, 1) != 1 || ok != 'y') ADD_FAILURE() << "the holder could not lock the store";
    close(ready[0]);
  }
  // Can be called more than once: release is -1 after the first call, and also when the pipes
  // could not be made. The close has to come before the wait, since the child stays until it sees
  // the pipe end. When this returns, the process and its lock are gone.
  void end() {
    if (release < 0) return;
    close(release);
    release = -1;
    waitpid(pid, nullptr, 0);
  }
  ~Holder() { end(); }
};

// What the player plays with after the store opens.
enum class Keeps { HeldValues, FreshStore, Defaults };

// One way for the file to be unusable or odd, and what the store must make of it. The pointer that
// arrange returns stands for the arranged state: dropping it undoes the permissions or ends the
// Holder, so it has to outlive the store's run.
struct StoreCase {
  const char* name;
  // Runs before the store opens, on a file that holds TotalEarning 5000 and UnlockedLevel 7.
  std::function<std::shared_ptr<void>(const fs::path& dir, const fs::path& file)> arrange;
  bool plainUser;  // the store runs without the right to ignore file permissions
  int writeFault;  // writes fail with this SQLite code
  // Tells what is read during the run. With Defaults the file itself still holds its 5000
  // afterwards; with FreshStore it does not.
  Keeps keeps;
  bool saves;  // new sets reach the file
  bool movedAside;
};

// Runs `body` in a child process (as an unprivileged user if asked and we are root); its message, or "".
std::string inChild(bool plainUser, const std::function<std::string()>& body) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    // The group goes first, because after setuid the process has no right left to change it. Root
    // ignores file permissions, so without this step the read-only cases would not bite.
    if (plainUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const std::string message = body();
    if (!message.empty() && write(out[1], message.data(), message.size()) < 0) _exit(2);
    _exit(0);
  }
  close(out[1]);
  std::string message;
  char buf[256];
  // Reads to the end before waiting for the child, so a long message cannot fill the pipe and
  // leave both sides stuck.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) message.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A crash becomes a message as well, so an empty result means both a clean exit and no
  // complaint.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) message += " (the store's process failed)";
  return message;
}

std::shared_ptr<void> nothing(const fs::path&, const fs::path&) { return nullptr; }
// Undoes permission changes when the case ends, so the file can be checked and removed.
std::shared_ptr<void> restorePermissions(const fs::path& dir, const fs::path& file) {
  // A shared_ptr made from a null pointer and a deleter still runs the deleter when its last owner
  // goes.
  return std::shared_ptr<void>(nullptr, [dir, file](void*) {
    // The error code keeps the calls from throwing inside a deleter.
    std::error_code ec;
    fs::permissions(dir, fs::perms::all, ec);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
  });
}

TEST_F(PrefStoreTest, ProgressIsSetAsideOnlyWhenTheFileIsTrulyDamaged) {
  // Registered before any fork, so each child inherits the VFS.
  fault_vfs::install();
  const StoreCase cases[] = {
      {"read-only file",
       [](const fs::path& d, const fs::path& f) {
         // Opens up the folder, so that the file's own mode is the only obstacle.
         fs::permissions(d, fs::perms::all);
         fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return restorePermissions(d, f);
       },
       true, SQLITE_OK, Keeps::HeldValues, false, false},
      {"read-only folder",
       [](const fs::path& d, const fs::path& f) {
         // When run as root, the file is given to the user the child will become. It stays
         // writable for that user, and only the folder stands in the way of new files beside it,
         // such as the log.
         if (geteuid() == 0 && chown(f.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown";
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         return restorePermissions(d, f);
       },
       true, SQLITE_OK, Keeps::HeldValues, false, false},
      {"full disk", nothing, false, SQLITE_FULL, Keeps::HeldValues, false, false},
      {"failing device", nothing, false, SQLITE_IOERR_WRITE, Keeps::HeldValues, false, false},
      {"written by another process",
       [](const fs::path&, const fs::path& f) -> std::shared_ptr<void> {
         // IMMEDIATE takes the write lock but lets others read, so the held values are still seen.
         return std::make_shared<Holder>(f, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES ('x', 'int', 1)");
       },
       false, SQLITE_OK, Keeps::HeldValues, false, false},
      {"locked by another process, even for reading",
       [](const fs::path&, const fs::path& f) -> std::shared_ptr<void> {
         // Exclusive locking mode shuts out readers as well, so the store can only play with
         // defaults.
         return std::make_shared<Holder>(
             f, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT OR REPLACE INTO prefs VALUES ('x', 'int', 1)");
       },
       false, SQLITE_OK, Keeps::Defaults, false, false},
      {"a folder at the path",
       [](const fs::path&, const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
         return std::shared_ptr<void>();
       },
       false, SQLITE_OK, Keeps::Defaults, false, false},
      {"newer schema", [](const fs::path&, const fs::path& f) { return sql(f, "PRAGMA user_version = 2"), nullptr; },
       false, SQLITE_OK, Keeps::HeldValues, false, false},
      {"renamed table",
       [](const fs::path&, const fs::path& f) { return sql(f, "ALTER TABLE prefs RENAME TO progress"), nullptr; },
       false, SQLITE_OK, Keeps::FreshStore, true, true},
      {"garbage",
       [](const fs::path&, const fs::path& f) {
         std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(4096, '\x5a');
         return std::shared_ptr<void>();
       },
       false, SQLITE_OK, Keeps::FreshStore, true, true},
      {"zero length",
       [](const fs::path&, const fs::path& f) {
         // SQLite takes an empty file for an empty database, so a fresh store starts in place and
         // nothing is moved aside.
         std::ofstream(f, std::ios::binary | std::ios::trunc);
         return std::shared_ptr<void>();
       },
       false, SQLITE_OK, Keeps::FreshStore, true, false},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      // Written through the default VFS and closed before the case is arranged, so the values are
      // in place whatever follows.
      PrefStore seed(file(), log);
      seed.setInt("TotalEarning", 5000);
      seed.setInt("UnlockedLevel", 7);
    }
    std::shared_ptr<void> undo = c.arrange(dir, file());
    const std::string failed = inChild(c.plainUser, [&]() -> std::string {
      engine::PrefStoreOptions options;
      options.busyTimeoutMs = 200;
      options.retryBusyTimeoutMs = 20;
      options.vfs = fault_vfs::kName;
      // Set in the child's own memory, so the parent and the later cases keep SQLITE_OK.
      fault_vfs::failure = c.writeFault;
      PrefStore store(file(), log, options);
      int notices = 0;
      store.onSaveTrouble([&] { ++notices; });
      // 0 is what getInt gives for an absent key, so it stands for both a fresh store and
      // defaults.
      const int want = c.keeps == Keeps::HeldValues ? 5000 : 0;
      if (store.getInt("TotalEarning") != want)
        return "plays with TotalEarning " + std::to_string(store.getInt("TotalEarning"));
      store.setInt("Earning", 100);
      // A second set while saving fails: the notice count below must stay at 1, not rise with each
      // set.
      store.setInt("Earning", 200);
      if (store.getInt("Earning") != 200) return std::string("a set is not seen by the next get");
      if (store.saving() != c.saves) return std::string(c.saves ? "does not save" : "claims to save");
      if (notices != (c.saves ? 0 : 1)) return "told the player " + std::to_string(notices) + " times";
      return "";
    });
    EXPECT_EQ(failed, "");
    // Ends the lock or restores the permissions before the parent looks at the folder and opens
    // the file.
    undo.reset();
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
      aside += e.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(aside, c.movedAside ? 1 : 0);
    if (fs::is_directory(file())) continue;  // nothing was renamed or written there
    PrefStore after(file(), log);
    // In the case locked even for reading, the child played with 0, yet the file must give 5000
    // again: not being able to read it is no reason to replace it.
    EXPECT_EQ(after.getInt("TotalEarning"), c.keeps == Keeps::FreshStore ? 0 : 5000);
    EXPECT_EQ(after.getInt("Earning"), c.saves ? 200 : 0);
  }
}

TEST_F(PrefStoreTest, SetsThatCouldNotBeSavedAreWrittenOnceTheFileTakesThemAgain) {
  fault_vfs::install();
  { PrefStore(file(), log).setInt("TotalEarning", 5000); }
  engine::PrefStoreOptions options;
  options.busyTimeoutMs = 200;
  options.retryBusyTimeoutMs = 20;
  options.vfs = fault_vfs::kName;
  {
    PrefStore store(file(), log, options);
    fault_vfs::failure = SQLITE_FULL;
    store.setInt("TotalEarning", 5100);
    store.setString("GameOver", "LevelComplete");
    // Two different keys are waiting, so the count is 2.
    EXPECT_EQ(store.unsaved(), 2u);
    // A retry while the disk is still full changes nothing, and both sets stay waiting.
    EXPECT_FALSE(store.retry());
    fault_vfs::failure = SQLITE_OK;  // room again
    EXPECT_TRUE(store.retry());
    EXPECT_TRUE(store.saving());
    // A second kind of trouble on the same open store: this time a lock, not a write error.
    Holder writer(file(), "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES ('x', 'int', 1)");
    store.setInt("UnlockedLevel", 3);
    EXPECT_FALSE(store.saving());
    // Returns after the holder has exited, so the retry that follows finds the lock gone.
    writer.end();
    EXPECT_TRUE(store.retry());
  }
  PrefStore after(file(), log);
  EXPECT_EQ(after.getInt("TotalEarning"), 5100);
  EXPECT_EQ(after.getString("GameOver"), "LevelComplete");
  EXPECT_EQ(after.getInt("UnlockedLevel"), 3);
  // The holder's insert was never committed and ended with its process.
  EXPECT_FALSE(after.hasKey("x"));
}

TEST_F(PrefStoreTest, ValuesThatAreNoIntReadAsTheDefaultOnceLoggedAndStayInTheFile) {
  { PrefStore(file(), log).setInt("Level", 3); }
  // Three ways for a value to be no int: too large for 32 bits, text under the int kind, and a key
  // of the string kind.
  sql(file(),
      "INSERT OR REPLACE INTO prefs VALUES ('TotalEarning', 'int', 9000000000);"
      "INSERT OR REPLACE INTO prefs VALUES ('Vehicle', 'int', 'two');"
      "INSERT OR REPLACE INTO prefs VALUES ('UnlockedLevel', 'string', 'five')");
  {
    PrefStore store(file(), log);
    for (int pass = 0; pass < 2; ++pass) {
      // Cut to 32 bits, 9000000000 would read as 410065408.
      EXPECT_EQ(store.getInt("TotalEarning"), 0);  // never a wrapped number
      EXPECT_EQ(store.getInt("Vehicle", 1), 1);
      EXPECT_EQ(store.getInt("UnlockedLevel"), 0);
      EXPECT_EQ(store.getInt("Level"), 3);
    }
    EXPECT_EQ(lines.size(), 3u);  // one line per key, not per read
  }
  PrefStore again(file(), log);
  EXPECT_EQ(again.getString("UnlockedLevel"), "five");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  // Asks SQLite directly, because getInt gives only the default for this key and cannot show that
  // the stored number is untouched.
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'TotalEarning'", -1, &s, nullptr);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int64(s, 0), 9000000000);
  sqlite3_finalize(s);
  sqlite3_close(db);
}

// An empty answer means the path can be used.
TEST(PrefsPathProblem, FoldersAndUnreachablePlacesAreRefusedReadOnlyOnesAreNot) {
  const testsupport::TempDir dir("prefs-path");
  fs::create_directories(dir / "folder.db");
  std::ofstream(dir / "plain") << "x";
  EXPECT_NE(engine::prefsPathProblem(dir / "folder.db"), "");
  // The parent is a plain file, so no folder can ever be made there.
  EXPECT_NE(engine::prefsPathProblem(dir / "plain" / "prefs.db"), "");
  // Missing folders are no problem in themselves.
  EXPECT_EQ(engine::prefsPathProblem(dir / "new" / "deeper" / "prefs.db"), "");
  // An existing file passes although it holds no database; the check does not judge its content.
  EXPECT_EQ(engine::prefsPathProblem(dir / "plain"), "");
}

TEST(PrefsPath, FlagThenEnvironmentThenDataFolder) {
  ::setenv("CURBSIDE_PREFS", "/tmp/env.db", 1);
  EXPECT_EQ(engine::resolvePrefsPath("/tmp/flag.db"), "/tmp/flag.db");
  // An empty flag counts as not given, so the environment decides.
  EXPECT_EQ(engine::resolvePrefsPath(""), "/tmp/env.db");
  ::unsetenv("CURBSIDE_PREFS");
  ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(engine::resolvePrefsPath(""), "/tmp/xdg/curbside/prefs.db");
  ::setenv("XDG_DATA_HOME", "relative", 1);
  ::setenv("HOME", "/home/p", 1);
  // A relative XDG_DATA_HOME is passed over, as the XDG rules ask for absolute paths, and the
  // folder under HOME is used.
  EXPECT_EQ(engine::resolvePrefsPath(""), "/home/p/.local/share/curbside/prefs.db");
}

}  // namespace
