/*
 * Lets tests check the order of behaviour callbacks: the overridden callbacks all go through one
 * helper that appends to a vector the test owns.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

// A behaviour that writes every callback it receives into a shared journal, as "name:callback".
class Recorder : public engine::Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;

  void note(const char* what) {
    if (journal) journal->push_back(label + ":" + what);
  }
  void onCreated() override { note("created"); }
  void onEnabled() override { note("enabled"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisabled() override { note("disabled"); }
  void onDestroyed() override { note("destroyed"); }
};

// Journal and label are set before the object takes ownership, so a callback made during
// attachment is already written. The journal must outlive the recorder, which keeps only its
// address.
inline Recorder& record(engine::GameObject& o, std::vector<std::string>& journal, std::string label) {
  auto r = std::make_unique<Recorder>();
  r->journal = &journal;
  r->label = std::move(label);
  return o.addBehaviour(std::move(r));
}
