#include "engine/prefs/pref_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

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
        sqlite3_busy_timeout(db_, options_.retryBusyTimeoutMs);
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
  checkpointer_.reset();  // waits for a checkpoint under way
  if (checkpointDb_) sqlite3_close(checkpointDb_);
  if (!pending_.empty() && !frozen_) {
    if (db_) sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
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
  sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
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
  if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") || !exec(kSchema)) return false;
  // Replaces SQLite's own checkpoint, which would copy the log into the file inside a set's commit.
  sqlite3_wal_hook(db_, &PrefStore::onWal, this);
  Stmt version(db_, "PRAGMA user_version");
  if (version.ok() && version.step() == SQLITE_ROW && sqlite3_column_int(version.s, 0) == kSchemaVersion) return true;
  return exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
}

bool PrefStore::reopenForWriting() {
  close();
  std::string why;
  if (openDb(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false) != SQLITE_OK) return false;
  sqlite3_busy_timeout(db_, options_.retryBusyTimeoutMs);
  const Found f = inspect(why);
  writable_ = (f == Found::Ours || f == Found::Fresh) && prepareSchema();
  return writable_;
}

void PrefStore::close() {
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
    if (db_) sqlite3_busy_timeout(db_, options_.retryBusyTimeoutMs);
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
  auto exec = [&](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
  bool ok = exec("BEGIN IMMEDIATE");
  if (ok) {
    Stmt put(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
    ok = put.ok();
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
      const auto& [key, v] = *it;
      sqlite3_bind_text(put.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(put.s, 2, v.isInt ? "int" : "string", -1, SQLITE_STATIC);
      if (v.isInt) {
        sqlite3_bind_int64(put.s, 3, v.i);
      } else {
        sqlite3_bind_text(put.s, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
      }
      ok = put.step() == SQLITE_DONE;
      sqlite3_reset(put.s);
    }
  }
  if (ok) ok = exec("COMMIT");
  if (!ok) {
    const std::string why = sqlite3_errmsg(db_);
    exec("ROLLBACK");
    trouble(why);
    return false;
  }
  pending_.clear();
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
  checkpointer_->post([this] {
    runCheckpoint();
    checkpointing_ = false;
  });
#endif
}

void PrefStore::runCheckpoint() {
  if (!checkpointDb_ &&
      sqlite3_open_v2(path_.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE, options_.vfs) != SQLITE_OK) {
    sqlite3_close(checkpointDb_);
    checkpointDb_ = nullptr;
    return;
  }
  sqlite3_wal_checkpoint_v2(checkpointDb_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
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
