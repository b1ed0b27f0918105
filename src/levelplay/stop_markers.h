#pragma once
#include <cstddef>

// What both level drivers read from a stop and play on the vehicle: the same scene data serves either.
namespace levelplay::stops {

inline constexpr float kServiceYaw = 110.0f;     // the camera target turns to the vehicle's door side
inline constexpr std::size_t kWaitingGroup = 1;  // a stop's child holding its waiting passengers
inline constexpr const char* kPickTag = "PassengerStart";
inline constexpr const char* kDropTag = "PassengerEnd";
inline constexpr const char* kPickClip = "Passenger Pick";
inline constexpr const char* kDropClip = "Passenger Drop";

}  // namespace levelplay::stops
