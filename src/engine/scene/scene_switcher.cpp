/*
 * Normalises scene names and runs scenes made by C++ functions. scenes_ is keyed by normal name,
 * and switches and pending loads point at its entries instead of copying them. loadNow requests
 * the switch directly, while a background load counts down frames in onFrameEnd until it may
 * activate.
 */
#include "engine/scene/scene_switcher.h"

#include <algorithm>
#include <cctype>

#include "engine/core/world.h"

namespace engine {

std::string normalSceneName(const std::string& name) {
  std::string out;
  // The unsigned type matters: std::isspace and std::tolower are undefined for negative char
  // values.
  for (unsigned char c : name)
    if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
  return out;
}

void CodeSceneSwitcher::add(const std::string& name, Builder build) {
  scenes_[normalSceneName(name)] = Entry{name, std::move(build)};
}

void CodeSceneSwitcher::addBroken(const std::string& name) {
  scenes_[normalSceneName(name)] = Entry{name, nullptr, true};
}

void CodeSceneSwitcher::refuse(const Entry& e) {
  world_.log().write("scene \"" + e.name + "\" not loaded; the current scene stays");
  reportFailure(e.name);
}

const CodeSceneSwitcher::Entry* CodeSceneSwitcher::find(const std::string& name) const {
  auto it = scenes_.find(normalSceneName(name));
  return it == scenes_.end() ? nullptr : &it->second;
}

bool CodeSceneSwitcher::exists(const std::string& name) const { return find(name) != nullptr; }

bool CodeSceneSwitcher::sameScene(const std::string& a, const std::string& b) const {
  return normalSceneName(a) == normalSceneName(b);
}

void CodeSceneSwitcher::switchTo(const Entry& e) {
  // The lambda runs later, so it needs an entry that stays put; adding other scenes does not move
  // the nodes of a std::map.
  const Entry* entry = &e;
  world_.requestSceneSwitch([entry](World& w) {
    w.unloadScene();
    w.setSceneName(entry->name);
    entry->build(w);
  });
}

bool CodeSceneSwitcher::loadNow(const std::string& name) {
  const Entry* e = find(name);
  if (!e) {
    world_.log().write("scene loader: no scene named \"" + name + "\"");
    reportFailure(name);
    return false;
  }
  if (e->broken) {
    refuse(*e);
    return false;
  }
  switchTo(*e);
  return true;
}

std::shared_ptr<SceneLoad> CodeSceneSwitcher::loadInBackground(const std::string& name) {
  const Entry* e = find(name);
  if (!e) {
    world_.log().write("scene loader: no scene named \"" + name + "\"");
    reportFailure(name);
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  load->name = e->name;
  pending_.push_back({load, e, backgroundFrames_});
  return load;
}

void CodeSceneSwitcher::onFrameEnd(World&) {
  for (auto& p : pending_) {
    if (p.framesLeft > 0) --p.framesLeft;
    // With 3 frames the progress goes 1/3, 2/3, 1. Zero frames gives 1 at once and avoids a
    // division by zero.
    p.load->progress = backgroundFrames_ > 0 ? 1.0f - static_cast<float>(p.framesLeft) / backgroundFrames_ : 1.0f;
  }
  // Broken entries have no builder, so they must leave the list before the loop below could switch
  // to one.
  std::erase_if(pending_, [this](Pending& p) {
    if (p.framesLeft > 0 || !p.entry->broken) return false;
    p.load->failed = p.load->done = true;
    refuse(*p.entry);
    return true;
  });
  // The first ready load that may activate replaces the scene; the others are dropped with it.
  for (auto& p : pending_) {
    if (p.framesLeft == 0 && p.load->allowActivation) {
      p.load->done = true;
      switchTo(*p.entry);
      // p refers into pending_, so it must not be used after this.
      pending_.clear();
      return;
    }
  }
}

}  // namespace engine
