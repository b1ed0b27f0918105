/*
 * Forwards enabling and disabling to the matching event list.
 */
#include "cutscenes/invoke_events.h"

namespace cutscenes {

void InvokeEvents::onEnabled() { onEnable.invoke(); }

void InvokeEvents::onDisabled() { onDisable.invoke(); }

}  // namespace cutscenes
