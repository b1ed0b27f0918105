#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace engine {
class Behaviour;
class Preferences;
class SceneSwitcher;
class World;
}  // namespace engine

// The small services every screen of the flow uses, in one place.
namespace flow {

// The world's preference store and scene loader; a world without them is a set-up fault (throws).
engine::Preferences& prefs(engine::World& world);
engine::SceneSwitcher& sceneLoader(engine::World& world);

// Plays `clip` once on the audio source of the behaviour's own object (nothing without one).
void playOneShot(engine::Behaviour& owner, const std::string& clip);

// The engine's: an unset reference is a scene-data fault (throws).
using engine::setActive;

// The back key (escape elsewhere), once per press: true for the first screen that asks in that frame.
bool backPressed(engine::World& world);
// A referenced object that is set and active in the hierarchy (a dialog that shows).
bool showing(const engine::ObjectRef& object);

// Money and counter arithmetic that saturates at the int limits instead of wrapping, so a long-played
// store never turns negative.
int saturatingAdd(int total, long long amount);

// Progress values read as the nearest value the game can play with, with a log line when the store held
// another: "UnlockedLevel" at least 1, "Level" within 1..the last level.
int readUnlockedLevel(engine::World& world);
int readLevel(engine::World& world);

// Opens the web link stored under `key` in assets/data/links.json through the device service.
// A missing file, key or device writes a log line and opens nothing.
bool openLink(engine::World& world, const std::string& key);

}  // namespace flow
