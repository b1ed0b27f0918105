#pragma once
#include <string>

// Every scene name the game asks the loader for, as its callers spell it.
namespace flow::scenes {

inline constexpr const char* kSplash = "Splash";
// The menu scene is asked for under three spellings; the catalogue's lookup ignores case and spaces.
inline constexpr const char* kMainmenu = "Mainmenu";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kMainMenuSpaced = "Main Menu";
inline constexpr const char* kGameOver = "Game Over";
inline constexpr const char* kGameCompleted = "GameCompleted";
inline constexpr int kMaxLevel = 20;

// "Level" + N in decimal without leading zeros: Level1, Level12.
inline std::string levelSceneName(int level) { return "Level" + std::to_string(level); }

}  // namespace flow::scenes
