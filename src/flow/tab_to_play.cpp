/*
 * Takes one tap, shows the loading overlay while update fills the bar, then swaps the tap panel
 * for the main menu when the routine's wait ends.
 */
#include "flow/tab_to_play.h"

#include "flow/flow_services.h"
#include "flow/loading_patterns.h"

namespace flow {

void TabToPlay::update() { fillFrame(check, loadingbar); }

void TabToPlay::TabPlay() {
  playOneShot(*this, click);
  setActive(TabPlayBtn, false);
  setActive(Loading, true);
  check = true;
  startRoutine(MenuActive());
}

engine::Routine TabToPlay::MenuActive() {
  return panelSwitchAfter(
      kMenuActiveSeconds,
      [this] {
        setActive(MainMenuPanel, true);
        setActive(MainMenuScript, true);
        setActive(TabBtnPanel, false);
        setActive(TabBtnScript, false);
        // Cleared with the overlay, so update stops passing a running state to fillFrame.
        check = false;
        setActive(Loading, false);
      },
      Loading, check);
}

}  // namespace flow
