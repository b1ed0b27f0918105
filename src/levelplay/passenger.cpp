#include "levelplay/passenger.h"

namespace levelplay {

// Every level starts with every stop waiting, whatever the scene file says.
void Passenger::start() { isReached = false; }

}  // namespace levelplay
