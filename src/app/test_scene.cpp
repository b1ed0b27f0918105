#include "app/test_scene.h"

#include "app/countdown.h"
#include "app/spinner.h"

namespace app {

void registerAppTypes(engine::TypeRegistry& registry) {
  registry.add<Spinner>("Spinner").field("speed", &Spinner::speed).op("reverse", &Spinner::reverse);
  registry.add<Countdown>("Countdown")
      .field("seconds", &Countdown::seconds)
      .field("message", &Countdown::message)
      .field("target", &Countdown::target)
      .field("ticks", &Countdown::ticks);
}

void buildTestScene(engine::World& world) {
  world.setSceneName("TestScene");
  auto root = world.createDetached("World");
  auto box = world.createDetached("Box");
  box->transform().setLocalPosition({0.0f, 0.5f, 5.0f});
  box->setTag("cube");
  box->addBehaviour<Spinner>();
  auto lamp = world.createDetached("Lamp");
  lamp->transform().setLocalPosition({2.0f, 3.0f, 5.0f});
  auto timer = world.createDetached("Timer");
  auto& countdown = timer->addBehaviour<Countdown>();
  countdown.target = lamp->handle();
  engine::GameObject* r = root.get();
  r->addBehaviour<Spinner>().speed = 0.0f;
  world.attach(std::move(root));
  world.attach(std::move(box), r);
  world.attach(std::move(lamp), r);
  world.attach(std::move(timer), r);
}

}  // namespace app
