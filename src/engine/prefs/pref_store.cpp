#include "engine/prefs/pref_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <thread>

#include "engine/core/worker_thread.h"
#include "engine/core/world.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// One row per key; the kind says which getter sees it.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),"
    " value NOT NULL) WITHOUT ROWID";

std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Only these two codes say the bytes themselves are wrong; everything else is the file's surroundings.
bool damaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A statement that finalizes itself.
struct Stmt {
  sqlite3_stmt* s = nullptr;
  int rc = SQLITE_OK;
  Stmt(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Stmt() { sqlite3_finalize(s); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  bool ok() const { return rc == SQLITE_OK; }
  int step() { return rc = sqlite3_step(s); }
};

// A path as an SQLite URI, for the immutable flag.
std::string uriOf(const fs::path& path) {
  std::string out = "file:";
  std::error_code ec;
  for (unsigned char c : fs::absolute(path, ec).string()) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "?immutable=1";
}

}  // namespace

fs::path resolvePrefsPath(const std::string& flag) {
  if (!flag.empty()) return flag;
  if (const char* env = std::getenv("CURBSIDE_PREFS"); env && *env) return env;
  // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return fs::path(xdg) / "curbside" / "prefs.db";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "curbside" / "prefs.db";
  return "curbside-prefs.db";
}

std::string prefsPathProblem(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (fs::exists(st)) {
    if (fs::is_directory(st)) return path.string() + " is a folder, not a store file";
    if (!fs::is_regular_file(st)) return path.string() + " is not a regular file";
    if (::access(path.c_str(), R_OK) != 0) return path.string() + " cannot be read: " + std::strerror(errno);
    return "";
  }
  // The nearest folder that exists must be one we can enter; a read-only one only means no saving.
  fs::path up = fs::absolute(path, ec).parent_path();
  while (!up.empty() && !fs::exists(up, ec) && up != up.root_path()) up = up.parent_path();
  if (fs::exists(up, ec) && !fs::is_directory(up, ec)) return path.string() + ": " + up.string() + " is not a folder";
  if (::access(up.c_str(), X_OK) != 0) return path.string() + ": cannot enter " + up.string();
  return "";
}

PrefStore::PrefStore(fs::path path, Log& log, PrefStoreOptions options)
    : path_(std::move(path)), log_(log), options_(options) {
  if (path_ == ":memory:") {
    openDb(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
    loaded_ = true;
    writable_ = prepareSchema();
    return;
  }
  std::string why;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::error_code ec;
    const bool existed = fs::exists(path_, ec);
    const int rc = openDb(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
    const Found found = rc == SQLITE_OK ? inspect(why) : Found::Trouble;
    if (rc != SQLITE_OK) {
      why = sqlite3_errstr(rc);
      code_ = rc;
    }
    if (found == Found::Damaged || found == Found::Unknown) {
      close();
      if (attempt == 0 && moveAside(why)) continue;
      // Never write over a file we could not move out of the way.
      frozen_ = true;
      trouble(why);
      return;
    }
    if (found == Found::Fresh || found == Found::Ours) {
      if (loadRows()) {
        loaded_ = true;
        writable_ = prepareSchema();
        if (!writable_) trouble(sqlite3_db_readonly(db_, "main") ? "the file is read-only" : sqlite3_errmsg(db_));
        return;
      }
      why = sqlite3_errmsg(db_);
      code_ = sqlite3_extended_errcode(db_);
    }
    close();
    if (found == Found::Newer) {
      if (openDb(SQLITE_OPEN_READONLY, false) == SQLITE_OK) loaded_ = loadRows();
      frozen_ = true;
      report(path_.string() + " was written by a newer game (" + why + "); it is only read and kept as it is");
      trouble("the store is newer than this game");
      return;
    }
    // Read-only, busy or failing: keep the file and read what can be read, without writing.
    for (const bool immutable : {false, true}) {
      // An immutable open ignores other processes' locks: only for files we cannot write, never while busy.
      if (immutable && ((code_ & 0xff) == SQLITE_BUSY || (code_ & 0xff) == SQLITE_LOCKED)) break;
      std::string ignored;
      if (openDb(SQLITE_OPEN_READONLY, immutable) == SQLITE_OK) {
        setBusyTimeout(options_.retryBusyTimeoutMs);
        const Found f = inspect(ignored);
        if ((f == Found::Ours || f == Found::Fresh) && loadRows()) {
          loaded_ = true;
          break;
        }
      }
      close();
    }
    if (!existed) loaded_ = true;  // nothing to hold; the file is made once its folder takes it
    // Writing over values we could not read would lose them.
    if (!loaded_) frozen_ = true;
    trouble(why);
    return;
  }
}

PrefStore::~PrefStore() {
  stopping_ = true;
  checkpointer_.reset();  // waits for a checkpoint under way
  if (checkpointDb_) sqlite3_close(checkpointDb_);
  if (!pending_.empty() && !frozen_) {
    if (db_) setBusyTimeout(options_.busyTimeoutMs);
    if (!write()) report(std::to_string(pending_.size()) + " sets could not be saved to " + path_.string());
  }
  close();
}

void PrefStore::report(const std::string& what) { log_.write("prefs: " + what); }

void PrefStore::reportOnce(const std::string& key, const std::string& what) {
  if (reported_.insert(key).second) report(what);
}

int PrefStore::openDb(int flags, bool immutable) {
  std::error_code ec;
  if ((flags & SQLITE_OPEN_CREATE) && path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  const std::string name = immutable ? uriOf(path_) : path_.string();
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags | (immutable ? SQLITE_OPEN_URI : 0), options_.vfs);
  if (db_) sqlite3_extended_result_codes(db_, 1);
  if (rc != SQLITE_OK) {
    close();
    return rc;
  }
  setBusyTimeout(options_.busyTimeoutMs);
  return SQLITE_OK;
}

PrefStore::Found PrefStore::inspect(std::string& why) {
  code_ = SQLITE_OK;
  auto fault = [&](int rc) {
    code_ = rc;
    why = std::string(sqlite3_errstr(rc)) + ": " + sqlite3_errmsg(db_);
    return damaged(rc) ? Found::Damaged : Found::Trouble;
  };
  {
    // quick_check reads every page, so a damaged file is caught here rather than at a later get.
    Stmt check(db_, "PRAGMA quick_check");
    if (check.ok()) check.step();
    if (check.rc != SQLITE_ROW) return fault(check.rc);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
    if (!text || std::strcmp(text, "ok") != 0) {
      why = std::string("it fails its integrity check: ") + (text ? text : "");
      return Found::Damaged;
    }
  }
  Stmt version(db_, "PRAGMA user_version");
  if (!version.ok() || version.step() != SQLITE_ROW) return fault(version.rc);
  const int userVersion = sqlite3_column_int(version.s, 0);
  if (userVersion > kSchemaVersion) {
    why = "schema " + std::to_string(userVersion);
    return Found::Newer;
  }
  Stmt tables(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table'");
  if (!tables.ok() || tables.step() != SQLITE_ROW) return fault(tables.rc);
  const int tableCount = sqlite3_column_int(tables.s, 0);
  const bool ours = Stmt(db_, "SELECT key, kind, value FROM prefs LIMIT 0").ok();
  if (ours) return Found::Ours;
  if (userVersion == 0 && tableCount == 0) return Found::Fresh;
  why = "its layout is not a store of this game (no table prefs(key, kind, value))";
  return Found::Unknown;
}

bool PrefStore::loadRows() {
  Stmt rows(db_, "SELECT key, kind, value FROM prefs");
  if (!rows.ok()) {
    Stmt any(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table'");
    return any.ok() && any.step() == SQLITE_DONE;  // a fresh file has no table yet
  }
  while (rows.step() == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 0));
    const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 1));
    if (!key || !kind) continue;
    Value v;
    v.isInt = std::strcmp(kind, "int") == 0;
    v.intStorage = sqlite3_column_type(rows.s, 2) == SQLITE_INTEGER;
    v.i = sqlite3_column_int64(rows.s, 2);
    if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 2)))
      v.s.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(rows.s, 2)));
    values_[key] = std::move(v);
  }
  return rows.rc == SQLITE_DONE;
}

bool PrefStore::prepareSchema() {
  if (sqlite3_db_readonly(db_, "main") != 0) return false;
  auto exec = [&](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
  if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") || !exec(kSchema) ||
      !exec(("PRAGMA journal_size_limit=" + std::to_string(logLimitBytes())).c_str()))
    return false;
  // Replaces SQLite's own checkpoint, which would copy the log into the file inside a set's commit.
  sqlite3_wal_hook(db_, &PrefStore::onWal, this);
  Stmt version(db_, "PRAGMA user_version");
  const bool current =
      version.ok() && version.step() == SQLITE_ROW && sqlite3_column_int(version.s, 0) == kSchemaVersion;
  if (!current && !exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str())) return false;
  // A set is three statements; parsing them again for every set cost more than running them.
  auto keep = [&](const char* sql, sqlite3_stmt** to) {
    return sqlite3_prepare_v2(db_, sql, -1, to, nullptr) == SQLITE_OK;
  };
  return keep("BEGIN IMMEDIATE", &begin_) &&
         keep("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", &put_) && keep("COMMIT", &commit_);
}

bool PrefStore::reopenForWriting() {
  close();
  std::string why;
  if (openDb(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false) != SQLITE_OK) return false;
  setBusyTimeout(options_.retryBusyTimeoutMs);
  const Found f = inspect(why);
  writable_ = (f == Found::Ours || f == Found::Fresh) && prepareSchema();
  return writable_;
}

void PrefStore::close() {
  for (sqlite3_stmt** kept : {&begin_, &put_, &commit_}) {
    sqlite3_finalize(*kept);
    *kept = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  writable_ = false;
}

// The damaged file and its journal files keep one new name each; a stale WAL must not meet the fresh store.
bool PrefStore::moveAside(const std::string& why) {
  std::error_code ec;
  if (!fs::is_regular_file(path_, ec)) return false;
  std::string aside = path_.string() + ".corrupt-" + timestamp();
  for (int n = 1; fs::exists(aside, ec); ++n)
    aside = path_.string() + ".corrupt-" + timestamp() + "-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  if (ec) {
    report("cannot move " + path_.string() + " aside: " + ec.message());
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path side = path_.string() + suffix;
    if (fs::exists(side, ec)) fs::rename(side, aside + suffix, ec);
  }
  report(path_.string() + " is no store of this game (" + why + "); moved aside to " + aside +
         ", starting a fresh store");
  return true;
}

void PrefStore::trouble(const std::string& why) {
  if (!troubled_) {
    troubled_ = true;
    report("cannot save progress to " + path_.string() + " (" + why + "); playing on with " +
           (loaded_ ? "the values it holds" : "defaults") +
           (frozen_ ? ", new values last this run" : ", new values are kept and saved when it takes them"));
    if (db_) setBusyTimeout(options_.retryBusyTimeoutMs);
  }
  if (!noticed_ && notice_) {
    noticed_ = true;
    notice_();
  }
}

void PrefStore::onSaveTrouble(std::function<void()> notice) {
  notice_ = std::move(notice);
  if (troubled_ && !noticed_ && notice_) {
    noticed_ = true;
    notice_();
  }
}

bool PrefStore::write() {
  if (pending_.empty()) return true;
  if (frozen_) return false;
  if (!writable_ && !reopenForWriting()) {
    trouble(db_ ? sqlite3_errmsg(db_) : "the file cannot be opened for writing");
    return false;
  }
  auto run = [](sqlite3_stmt* st, int done) {
    const bool ran = sqlite3_step(st) == done;
    sqlite3_reset(st);
    return ran;
  };
  bool ok = run(begin_, SQLITE_DONE);
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const auto& [key, v] = *it;
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(put_, 2, v.isInt ? "int" : "string", -1, SQLITE_STATIC);
    if (v.isInt) {
      sqlite3_bind_int64(put_, 3, v.i);
    } else {
      sqlite3_bind_text(put_, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
    }
    ok = run(put_, SQLITE_DONE);
  }
  sqlite3_clear_bindings(put_);
  if (ok) ok = run(commit_, SQLITE_DONE);
  if (!ok) {
    const std::string why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    trouble(why);
    return false;
  }
  pending_.clear();
  lastSetNs_.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
  if (checkpointWanted_) checkpoint();
  if (troubled_) {
    troubled_ = false;
    report("progress is saved again to " + path_.string());
  }
  if (committed_) committed_();
  return true;
}

bool PrefStore::retry() { return write(); }

int PrefStore::onWal(void* self, sqlite3*, const char*, int pages) {
  auto& store = *static_cast<PrefStore*>(self);
  if (pages >= store.options_.checkpointPages) store.checkpointWanted_ = true;
  return SQLITE_OK;
}

// A committed set is in the log, which survives a kill; copying the log into the file can wait and run
// elsewhere. A passive checkpoint never blocks the main connection's sets.
void PrefStore::checkpoint() {
#ifndef CURBSIDE_NO_THREADS
  if (checkpointing_.exchange(true)) return;
  checkpointWanted_ = false;
  if (!checkpointer_) checkpointer_ = std::make_unique<WorkerThread>();
  // Sets that asked for a copy while this one ran get one next, even if no set comes after them.
  checkpointer_->post([this] {
    do {
      runCheckpoint();
      checkpointing_ = false;
    } while (checkpointWanted_.exchange(false) && !checkpointing_.exchange(true));
  });
#endif
}

bool PrefStore::openCheckpointDb() {
  if (checkpointDb_) return true;
  auto exec = [&](const char* sql) { return sqlite3_exec(checkpointDb_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
  // A connection that has read nothing yet has not opened the log, and its checkpoints copy nothing.
  const bool ok = sqlite3_open_v2(path_.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE, options_.vfs) == SQLITE_OK &&
                  exec("PRAGMA synchronous=NORMAL") &&
                  exec(("PRAGMA journal_size_limit=" + std::to_string(logLimitBytes())).c_str()) &&
                  exec("SELECT 1 FROM sqlite_master LIMIT 1");
  if (!ok) {
    sqlite3_close(checkpointDb_);
    checkpointDb_ = nullptr;
    return false;
  }
  sqlite3_wal_autocheckpoint(checkpointDb_, 0);
  sqlite3_busy_timeout(checkpointDb_, options_.busyTimeoutMs);
  return true;
}

// Once the whole log is in the file, the next commit starts the log over and first syncs its new header
// (which keeps a power cut from mixing old and new log pages). That sync would fall to a set on the main
// thread, so the checkpointer makes that commit itself: it writes the schema version back unchanged. A set meanwhile
// waits for the lock at most that long; otherwise sets never meet the disk.
void PrefStore::runCheckpoint() {
  // Pages that sets added during a copy are copied after the next pause, without waiting for a later set
  // to ask; a reader of another process that keeps an old view gets a while to let go.
  for (bool first = true;; first = false) {
    if ((!first && !pause(std::max(options_.checkpointQuietSeconds, 0.05))) || !awaitQuiet() || !openCheckpointDb())
      return;
    int logPages = 0, copied = 0;
    if (sqlite3_wal_checkpoint_v2(checkpointDb_, "main", SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied) != SQLITE_OK ||
        logPages <= 0)
      return;
    if (copied == logPages) break;
  }
  auto exec = [&](const std::string& sql) {
    return sqlite3_exec(checkpointDb_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  };
  if (!exec("BEGIN IMMEDIATE")) return;
  // The version as it stands inside the write lock, so that it is never changed.
  int version = -1;
  {
    Stmt read(checkpointDb_, "PRAGMA user_version");
    if (read.ok() && read.step() == SQLITE_ROW) version = sqlite3_column_int(read.s, 0);
  }
  if (version < 0 || !exec("PRAGMA user_version=" + std::to_string(version)) || !exec("COMMIT")) exec("ROLLBACK");
}

// These wait on the checkpointer's thread; false when the store closes first.
bool PrefStore::awaitQuiet() const {
  using namespace std::chrono;
  const auto quiet = duration_cast<steady_clock::duration>(duration<double>(options_.checkpointQuietSeconds));
  for (;;) {
    const steady_clock::time_point last{steady_clock::duration(lastSetNs_.load(std::memory_order_relaxed))};
    const auto left = last + quiet - steady_clock::now();
    if (left <= steady_clock::duration::zero()) return !stopping_;
    if (!pause(duration<double>(left).count())) return false;
  }
}

bool PrefStore::pause(double seconds) const {
  using namespace std::chrono;
  const auto end = steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds));
  while (!stopping_ && steady_clock::now() < end)
    std::this_thread::sleep_for(std::min<steady_clock::duration>(end - steady_clock::now(), milliseconds(20)));
  return !stopping_;
}

// A log that has grown past this while sets kept coming is cut back to it when it starts over.
std::int64_t PrefStore::logLimitBytes() const { return static_cast<std::int64_t>(options_.checkpointPages) * 8192; }

// SQLite's own wait sleeps a millisecond and more at a time; a lock held for a sync is free again sooner.
int PrefStore::onBusy(void* self, int tries) {
  const auto& store = *static_cast<PrefStore*>(self);
  constexpr int kShortTries = 20;
  constexpr int kShortWaitUs = 50;
  const long waitedUs =
      tries <= kShortTries ? tries * kShortWaitUs : kShortTries * kShortWaitUs + (tries - kShortTries) * 1000L;
  if (waitedUs >= store.busyMs_ * 1000L) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(tries < kShortTries ? kShortWaitUs : 1000));
  return 1;
}

void PrefStore::setBusyTimeout(int ms) {
  busyMs_ = ms;
  if (db_) sqlite3_busy_handler(db_, ms > 0 ? &PrefStore::onBusy : nullptr, this);
}

void PrefStore::onFrameEnd(World& world) {
#ifdef CURBSIDE_NO_THREADS
  // No threads: between frames, never inside a set.
  if (checkpointWanted_ && db_) {
    checkpointWanted_ = false;
    sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
#endif
  if (pending_.empty() || frozen_) return;
  const double now = world.time().realTime;
  if (now < nextRetry_) return;
  nextRetry_ = now + options_.retrySeconds;
  write();
}

void PrefStore::set(const std::string& key, Value v) {
  if (auto it = values_.find(key); it != values_.end() && it->second.isInt != v.isInt)
    report("\"" + key + "\" held " + (it->second.isInt ? "an int" : "the string \"" + it->second.s + "\"") +
           "; it now holds " + (v.isInt ? "an int" : "a string"));
  reported_.erase(key);
  values_[key] = v;
  pending_[key] = std::move(v);
  write();
}

int PrefStore::getInt(const std::string& key, int fallback) {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const Value& v = it->second;
  if (v.isInt && v.intStorage && v.i >= std::numeric_limits<int>::min() && v.i <= std::numeric_limits<int>::max())
    return static_cast<int>(v.i);
  // Only a bad value pays for the message: reads run every frame.
  const std::string reading = "; reading the default " + std::to_string(fallback);
  if (!v.isInt) {
    reportOnce(key, "\"" + key + "\" holds a string, not an int" + reading);
  } else if (!v.intStorage) {
    reportOnce(key, "\"" + key + "\" holds \"" + v.s + "\", not a whole number" + reading);
  } else {  // outside the int range
    reportOnce(key, "\"" + key + "\" holds " + std::to_string(v.i) + ", outside the int range" + reading);
  }
  return fallback;
}

std::string PrefStore::getString(const std::string& key, const std::string& fallback) {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (it->second.isInt) {
    reportOnce(key, "\"" + key + "\" holds an int, not a string; reading the default \"" + fallback + "\"");
    return fallback;
  }
  return it->second.s;
}

bool PrefStore::hasKey(const std::string& key) { return values_.count(key) != 0; }

void PrefStore::setInt(const std::string& key, int value) {
  Value v;
  v.i = value;
  set(key, std::move(v));
}

void PrefStore::setString(const std::string& key, const std::string& value) {
  Value v;
  v.isInt = false;
  v.s = value;
  set(key, std::move(v));
}

std::vector<PrefStore::Entry> PrefStore::entries() const {
  std::vector<Entry> out;
  for (const auto& [key, v] : values_) out.push_back({key, v.isInt, static_cast<int>(v.i), v.s});
  return out;
}

}  // namespace engine
