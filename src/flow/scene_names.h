#pragma once
#include <string>

// Every scene name the game loads, spelled as each caller requests it. The catalogue's lookup ignores
// spaces and case, so the three spellings of the menu scene reach the same file.
namespace flow::scenes {

// The first scene the engine starts.
inline constexpr const char* kSplash = "Splash";
// The menu scene: from the splash and the result screen's menu action...
inline constexpr const char* kMainmenu = "Mainmenu";
// ...from the level manager's menu action...
inline constexpr const char* kMainMenu = "MainMenu";
// ...and from the game-completed screen's menu button.
inline constexpr const char* kMainMenuSpaced = "Main Menu";
inline constexpr const char* kGameOver = "Game Over";
inline constexpr int kMaxLevel = 20;

// "Level" followed by N in decimal without leading zeros: Level1, Level12.
std::string levelSceneName(int level);

}  // namespace flow::scenes
