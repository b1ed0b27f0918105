#include "engine/prefs/pref_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace engine {

namespace fs = std::filesystem;

namespace {

// One row per key; the kind says which getter sees it (a string key reads as absent to getInt).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),"
    " value NOT NULL) WITHOUT ROWID";
constexpr int kBusyTimeoutMs = 2000;

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Reads one value with the statement's key bound; resets it for the next use.
struct Bound {
  sqlite3_stmt* stmt;
  Bound(sqlite3_stmt* s, const std::string& key) : stmt(s) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }
  ~Bound() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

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

PrefStore::PrefStore(fs::path path, Log& log) : path_(std::move(path)), log_(log) {
  if (open(path_)) return;
  close();
  moveAside();
  if (open(path_)) return;
  close();
  report("cannot start a store at " + path_.string() + "; preferences last only this run");
  persistent_ = false;
  open(":memory:");
}

PrefStore::~PrefStore() { close(); }

void PrefStore::report(const std::string& what) { log_.write("prefs: " + what); }

bool PrefStore::open(const fs::path& file) {
  std::error_code ec;
  if (file != ":memory:" && file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return false;
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // quick_check reads every page, so a damaged file is caught here rather than at a later get.
  sqlite3_stmt* check = nullptr;
  bool healthy = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                 sqlite3_step(check) == SQLITE_ROW &&
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!healthy) return false;
  sqlite3_stmt* version = nullptr;
  int userVersion = -1;
  if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
      sqlite3_step(version) == SQLITE_ROW)
    userVersion = sqlite3_column_int(version, 0);
  sqlite3_finalize(version);
  if (userVersion < 0 || userVersion > kSchemaVersion) {
    if (userVersion > kSchemaVersion)
      report(path_.string() + " was written by a newer game (schema " + std::to_string(userVersion) + ")");
    return false;
  }
  if (!exec(db_, "PRAGMA journal_mode=WAL") || !exec(db_, "PRAGMA synchronous=NORMAL") || !exec(db_, kSchema) ||
      !exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str()))
    return false;
  auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
  };
  return prepare("SELECT value FROM prefs WHERE key = ?1 AND kind = 'int'", &getInt_) &&
         prepare("SELECT value FROM prefs WHERE key = ?1 AND kind = 'string'", &getString_) &&
         prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, 'int', ?2)", &setInt_) &&
         prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, 'string', ?2)", &setString_) &&
         prepare("SELECT 1 FROM prefs WHERE key = ?1", &has_);
}

void PrefStore::close() {
  for (sqlite3_stmt** s : {&getInt_, &getString_, &setInt_, &setString_, &has_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// The damaged file and its journal files keep one new name each; a stale WAL must not meet the fresh store.
void PrefStore::moveAside() {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::string aside = path_.string() + ".corrupt-" + timestamp();
  for (int n = 1; fs::exists(aside, ec); ++n)
    aside = path_.string() + ".corrupt-" + timestamp() + "-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  if (ec) {
    report("cannot move " + path_.string() + " aside: " + ec.message());
    return;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path side = path_.string() + suffix;
    if (fs::exists(side, ec)) fs::rename(side, aside + suffix, ec);
  }
  report(path_.string() + " could not be opened as a store; moved aside to " + aside + ", starting a fresh store");
}

int PrefStore::getInt(const std::string& key, int fallback) {
  Bound b(getInt_, key);
  return sqlite3_step(getInt_) == SQLITE_ROW ? sqlite3_column_int(getInt_, 0) : fallback;
}

std::string PrefStore::getString(const std::string& key, const std::string& fallback) {
  Bound b(getString_, key);
  if (sqlite3_step(getString_) != SQLITE_ROW) return fallback;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(getString_, 0));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(getString_, 0))) : fallback;
}

bool PrefStore::hasKey(const std::string& key) {
  Bound b(has_, key);
  return sqlite3_step(has_) == SQLITE_ROW;
}

void PrefStore::setInt(const std::string& key, int value) {
  Bound b(setInt_, key);
  sqlite3_bind_int(setInt_, 2, value);
  if (sqlite3_step(setInt_) != SQLITE_DONE) report("cannot store \"" + key + "\": " + sqlite3_errmsg(db_));
}

void PrefStore::setString(const std::string& key, const std::string& value) {
  Bound b(setString_, key);
  sqlite3_bind_text(setString_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(setString_) != SQLITE_DONE) report("cannot store \"" + key + "\": " + sqlite3_errmsg(db_));
}

}  // namespace engine
