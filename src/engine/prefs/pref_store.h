#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class WorkerThread;

struct PrefStoreOptions {
  // How long a set waits for another process that holds the file; retries wait much less.
  int busyTimeoutMs = 2000;
  int retryBusyTimeoutMs = 50;
  // Real seconds between attempts to write sets that could not be saved yet.
  double retrySeconds = 5.0;
  // The SQLite VFS to use (tests inject faults through one); null is the default.
  const char* vfs = nullptr;
  // Pages in the write-ahead log after which it is copied into the file: on a worker thread of its own
  // connection, so that no set waits for it (between frames where there are no threads).
  int checkpointPages = 1000;
  // The copy waits until no set has come for this long: its syncs slow down writes to the same log, and
  // sets come in bursts.
  double checkpointQuietSeconds = 0.25;
};

// Int and string values by key in one SQLite file. Every set is committed before it returns (WAL,
// synchronous NORMAL: a crash of the game loses nothing). The file's values are read once when the store
// opens; reads come from memory, so a file that becomes unreadable later costs nothing already read.
//
// Progress is thrown away only when the file is truly damaged: a file that is not a database, fails its
// integrity check or has a layout this game does not know is moved aside (never deleted) and a fresh store
// starts. A file that is read-only, on a full disk, locked by another process or failing with I/O errors
// is kept: the game plays on with the values it holds, sets are kept in memory and written when the file
// takes them again. A store written by a newer game is only read. The game provides it as Preferences, so
// behaviours reach it with world.system<engine::Preferences>() (or world.system<engine::PrefStore>()).
class PrefStore : public Preferences {
 public:
  // The schema this build writes (PRAGMA user_version).
  static constexpr int kSchemaVersion = 1;

  PrefStore(std::filesystem::path path, Log& log, PrefStoreOptions options = {});
  ~PrefStore() override;
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int getInt(const std::string& key, int fallback = 0) override;
  std::string getString(const std::string& key, const std::string& fallback = "") override;
  void setInt(const std::string& key, int value) override;
  void setString(const std::string& key, const std::string& value) override;
  bool hasKey(const std::string& key) override;
  // Every value held, by key (for a recording of where a run started).
  struct Entry {
    std::string key;
    bool isInt = true;
    int i = 0;
    std::string s;
  };
  std::vector<Entry> entries() const;

  // Retries sets that are waiting, every retrySeconds of real time.
  void onFrameEnd(World& world) override;

  const std::filesystem::path& path() const { return path_; }
  // True while every set so far is in the file.
  bool saving() const { return pending_.empty() && !frozen_; }
  // Sets waiting for the file to take them.
  std::size_t unsaved() const { return pending_.size(); }
  // Whether the values of the file could be read when the store opened.
  bool heldFileValues() const { return loaded_; }
  // Called once, the first time progress cannot be saved (at once if that is already so): the game
  // tells the player.
  void onSaveTrouble(std::function<void()> notice);
  // Called after every commit; a platform whose file system is a mirror (the browser's) flushes it here.
  void onCommitted(std::function<void()> fn) { committed_ = std::move(fn); }
  // Writes waiting sets now; true when nothing is left waiting.
  bool retry();

 private:
  struct Value {
    bool isInt = true;
    bool intStorage = true;  // an int row holds an SQLite INTEGER (not text or a real)
    std::int64_t i = 0;
    std::string s;
  };
  enum class Found { Fresh, Ours, Newer, Unknown, Damaged, Trouble };

  int openDb(int flags, bool immutable);
  Found inspect(std::string& why);
  bool loadRows();
  bool prepareSchema();
  bool reopenForWriting();
  void close();
  bool moveAside(const std::string& why);
  void set(const std::string& key, Value v);
  bool write();
  void trouble(const std::string& why);
  void report(const std::string& what);
  void reportOnce(const std::string& key, const std::string& what);
  static int onWal(void* self, sqlite3* db, const char* name, int pages);
  void checkpoint();
  bool openCheckpointDb();
  void runCheckpoint();
  bool awaitQuiet() const;
  bool pause(double seconds) const;
  std::int64_t logLimitBytes() const;
  static int onBusy(void* self, int tries);
  void setBusyTimeout(int ms);

  std::filesystem::path path_;
  Log& log_;
  PrefStoreOptions options_;
  sqlite3* db_ = nullptr;
  // The statements of a set, kept while db_ is open for writing.
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  int busyMs_ = 0;
  bool writable_ = false;  // db_ is open for writing and has the table
  bool loaded_ = false;    // values_ started from the file's rows
  bool frozen_ = false;    // never write this file (newer schema, or its values could not be read)
  bool troubled_ = false;  // the last attempt to save failed
  bool noticed_ = false;   // the player was told
  std::map<std::string, Value> values_;
  std::map<std::string, Value> pending_;
  std::set<std::string> reported_;
  std::function<void()> notice_;
  std::function<void()> committed_;
  double nextRetry_ = 0.0;
  int code_ = 0;  // SQLite's code for the last failure while opening
  std::atomic<bool> checkpointWanted_{false};
  std::atomic<bool> checkpointing_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<std::int64_t> lastSetNs_{0};  // steady clock, for the checkpointer's quiet spell
  sqlite3* checkpointDb_ = nullptr;         // used by the checkpoint worker only, while it lives
  std::unique_ptr<WorkerThread> checkpointer_;
};

// The store's file: the --prefs flag if given, else $CURBSIDE_PREFS, else $XDG_DATA_HOME/curbside/prefs.db,
// else ~/.local/share/curbside/prefs.db.
std::filesystem::path resolvePrefsPath(const std::string& flag);
// Why `path` cannot be a store file (a directory, an unreadable file, a parent that is not a folder), or
// "" when it can. A read-only file or folder is usable: the store then only reads.
std::string prefsPathProblem(const std::filesystem::path& path);

}  // namespace engine
