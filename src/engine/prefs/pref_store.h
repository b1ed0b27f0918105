#pragma once
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Int and string values by key in one SQLite file. Every set is committed before it returns (WAL,
// synchronous NORMAL: a crash of the game loses nothing). A file that is not a store we can open is
// moved aside, never deleted, and a fresh store starts. The game provides it as Preferences, so
// behaviours reach it with world.system<engine::Preferences>() (or world.system<engine::PrefStore>()).
class PrefStore : public Preferences {
 public:
  // The schema this build writes (PRAGMA user_version).
  static constexpr int kSchemaVersion = 1;

  PrefStore(std::filesystem::path path, Log& log);
  ~PrefStore() override;
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int getInt(const std::string& key, int fallback = 0) override;
  std::string getString(const std::string& key, const std::string& fallback = "") override;
  void setInt(const std::string& key, int value) override;
  void setString(const std::string& key, const std::string& value) override;
  bool hasKey(const std::string& key) override;

  const std::filesystem::path& path() const { return path_; }
  // False when even a fresh file could not be made; the store then lives in memory for this run.
  bool persistent() const { return persistent_; }

 private:
  bool open(const std::filesystem::path& file);
  void close();
  void moveAside();
  void report(const std::string& what);

  std::filesystem::path path_;
  Log& log_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* getInt_ = nullptr;
  sqlite3_stmt* getString_ = nullptr;
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* setString_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  bool persistent_ = true;
};

// The store's file: the --prefs flag if given, else $CURBSIDE_PREFS, else $XDG_DATA_HOME/curbside/prefs.db,
// else ~/.local/share/curbside/prefs.db.
std::filesystem::path resolvePrefsPath(const std::string& flag);

}  // namespace engine
