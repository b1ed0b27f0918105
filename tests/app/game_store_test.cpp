#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/game.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/dialogs.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The player hears once that progress is not being saved, and plays on with what the store holds.
TEST(GameStore, AStoreThatCannotBeWrittenIsToldOnceAndStillPlayed) {
  const testsupport::TempDir dir("game-store");
  const fs::path file = dir / "prefs.db";
  {
    engine::Log log;
    engine::PrefStore(file, log).setInt("TotalEarning", 700);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 9", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  app::Options options;
  options.headless = true;
  options.prefs = file.string();
  {
    app::Game game(options, true);
    auto& store = *game.world().system<engine::Preferences>();
    auto& dialogs = *game.world().system<engine::ui::Dialogs>();
    EXPECT_EQ(store.getInt("TotalEarning"), 700);
    EXPECT_EQ(dialogs.toastsShowing(), 1u);
    store.setInt("TotalEarning", 800);
    game.frame(1.0 / 60.0);
    EXPECT_EQ(store.getInt("TotalEarning"), 800);
    EXPECT_EQ(dialogs.toastsShowing(), 1u);
  }
  engine::Log log;
  EXPECT_EQ(engine::PrefStore(file, log).getInt("TotalEarning"), 700);  // the newer file is left as it was
}

}  // namespace
