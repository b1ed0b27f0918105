#pragma once
#include <string>

// Every key of the preference store that the game uses, spelled exactly as stored. Keys are
// case-sensitive; "RateUs" and "Rateus" are two different keys.
namespace flow::keys {

// Progress, kept between runs.
inline constexpr const char* kTotalEarning = "TotalEarning";
inline constexpr const char* kUnlockedLevel = "UnlockedLevel";
inline constexpr const char* kShowRateDialog = "ShowRateDialog";
inline constexpr int kShowRateDialogDefault = 1;
inline constexpr const char* kAlreadyRated = "AlreadyRated";
inline constexpr const char* kRateUs = "RateUs";
// "Vehicle1" ... "Vehicle8": 1 when that vehicle is owned.
inline constexpr int kVehicleCount = 8;
inline std::string ownedVehicle(int number) { return "Vehicle" + std::to_string(number); }

// The player's settings: volumes 0..100 for sound effects and for music.
inline constexpr const char* kSoundVolume = "SoundVolume";
inline constexpr const char* kMusicVolume = "MusicVolume";
inline constexpr int kVolumeDefault = 100;
// How the player steers: "Buttons", "Swapped" (pedals on the left) or "Tilt" (where there is an
// accelerometer); the size of every label in percent of its designed size.
inline constexpr const char* kSteeringLayout = "SteeringLayout";
inline constexpr const char* kTextSize = "TextSize";
inline constexpr int kTextSizeDefault = 100;

// Hand-over between scenes.
inline constexpr const char* kLevel = "Level";
inline constexpr const char* kVehicle = "Vehicle";
inline constexpr const char* kEarning = "Earning";
inline constexpr const char* kTime = "Time";
inline constexpr const char* kGameOver = "GameOver";

// Outcomes stored under "GameOver".
inline constexpr const char* kLevelComplete = "LevelComplete";
inline constexpr const char* kCrash = "Crash";
inline constexpr const char* kTimeUp = "TimeUp";
inline constexpr const char* kGameOverOutcome = "GameOver";

// The first level's hints, 1 once seen: they never come back.
inline constexpr const char* kHintSteer = "HintSteer";
inline constexpr const char* kHintBrake = "HintBrake";
inline constexpr const char* kHintPark = "HintPark";

// Written and read by nobody, stored all the same.
inline constexpr const char* kPassenger = "Passenger";
inline constexpr const char* kTexture = "texture";
inline constexpr const char* kRateusShown = "Rateus";
inline constexpr const char* kUnlockLevelAdd = "unlockleveladd";
inline constexpr const char* kFirstRun = "1";
inline constexpr const char* kFirstRunValue = "2 0";

}  // namespace flow::keys
