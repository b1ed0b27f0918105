#pragma once
#include <string>

// Every key of the preference store the game uses, in one place. Keys are case-sensitive.
namespace flow::keys {

// Progress, kept between runs.
inline constexpr const char* kTotalEarning = "TotalEarning";
inline constexpr const char* kUnlockedLevel = "UnlockedLevel";
inline constexpr const char* kShowRateDialog = "ShowRateDialog";  // read with the default 1
inline constexpr int kShowRateDialogDefault = 1;
inline constexpr const char* kAlreadyRated = "AlreadyRated";
inline constexpr const char* kRateUs = "RateUs";
inline constexpr int kVehicleCount = 8;
// "Vehicle1" ... "Vehicle8": 1 when that vehicle (1-based) is owned.
std::string vehicleOwnedKey(int vehicle);

// Hand-over between scenes (they persist like every key).
inline constexpr const char* kLevel = "Level";
inline constexpr const char* kVehicle = "Vehicle";
inline constexpr const char* kEarning = "Earning";
inline constexpr const char* kTime = "Time";
inline constexpr const char* kGameOver = "GameOver";  // string

// The values of "GameOver".
inline constexpr const char* kOutcomeLevelComplete = "LevelComplete";
inline constexpr const char* kOutcomeCrash = "Crash";
inline constexpr const char* kOutcomeTimeUp = "TimeUp";
inline constexpr const char* kOutcomeGameOver = "GameOver";

// Written and read by nobody, stored all the same.
inline constexpr const char* kPassenger = "Passenger";
inline constexpr const char* kTexture = "texture";
inline constexpr const char* kRateusPrompted = "Rateus";  // distinct from "RateUs"
inline constexpr const char* kUnlockLevelAdd = "unlockleveladd";
inline constexpr const char* kOne = "1";  // string, written "2 0"
inline constexpr const char* kOneValue = "2 0";

}  // namespace flow::keys
