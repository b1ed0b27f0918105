/*
 * Registers the level's behaviours with the engine's type registry, tying a string name to each
 * class listed here and to the public fields and methods it exposes. Callers enter through
 * registerLevelplayTypes, which runs the street, sound and guidance groups and then adds the
 * passenger, driver, HUD and ending types itself. The strings stand apart from the C++ names, so
 * renaming a member leaves its registered name unchanged until the string is edited too.
 */
#include "levelplay/levelplay_types.h"

#include "engine/core/game_object.h"
#include "levelplay/arrow.h"
#include "levelplay/arrow1.h"
#include "levelplay/boarding_ring.h"
#include "levelplay/bottlle.h"
#include "levelplay/chek_point.h"
#include "levelplay/chkpointsenable.h"
#include "levelplay/destroy_timer_controller.h"
#include "levelplay/drive_script.h"
#include "levelplay/end_point.h"
#include "levelplay/ending_show.h"
#include "levelplay/fare_counter.h"
#include "levelplay/finish_gate.h"
#include "levelplay/get_points.h"
#include "levelplay/guidance_types.h"
#include "levelplay/hud_btn_script.h"
#include "levelplay/hud_camera_script.h"
#include "levelplay/items.h"
#include "levelplay/near_walker_hider.h"
#include "levelplay/passanger_script.h"
#include "levelplay/passeneger_manager.h"
#include "levelplay/passenger.h"
#include "levelplay/passenger_enter_ai.h"
#include "levelplay/passenger_exit_ai.h"
#include "levelplay/player_triger.h"
#include "levelplay/playertriggercontroller.h"
#include "levelplay/sound_types.h"
#include "levelplay/steering_setup.h"

namespace levelplay {

namespace {
// Pickups, knock-over props, checkpoints, arrows and the level's trigger volumes.
void registerStreetTypes(engine::TypeRegistry& registry) {
  using G = GetPoints;
  // Each atLeast is chained right behind the array it limits, so keep the pairs together when
  // adding fields. The limits come from constants of GetPoints, but the messages are plain text: a
  // change to kEffectDraws needs the words "first five" changed by hand.
  registry.add<G>("GetPoints")
      .field("foot", &G::foot)
      .field("tri", &G::tri)
      .field("prefab", &G::prefab)
      .field("particles", &G::particles)
      .field("itemprops", &G::itemprops)
      .atLeast(G::kPropKinds, "one knocked-over template per prop kind, in the order of the prop tags")
      .field("itemparticles", &G::itemparticles)
      .atLeast(G::kEffectDraws, "the prop effect is drawn from the first five")
      .field("i", &G::i)
      .field("x", &G::x)
      .field("DestroyObj", &G::DestroyObj)
      .op("off", &G::off);
  registry.add<items>("items");
  registry.add<bottlle>("bottlle");
  registry.add<DestroyTimerController>("DestroyTimerController")
      .field("destroyAfter", &DestroyTimerController::destroyAfter);
  // Has no fields to register: it works from the contact's tag, the stored preferences and the
  // live FinalGameOver instance.
  registry.add<PlayerTriger>("PlayerTriger");
  using P = playertriggercontroller;
  registry.add<P>("playertriggercontroller")
      .field("check", &P::check)
      .field("targert", &P::targert)
      .field("force", &P::force);
  registry.add<chkpointsenable>("chkpointsenable").field("chkpoint", &chkpointsenable::chkpoint);
  registry.add<arrow>("arrow").field("circle", &arrow::circle);
  registry.add<arrow1>("arrow1").field("finishpoint", &arrow1::finishpoint);
  registry.add<ChekPoint>("ChekPoint");
  registry.add<EndPoint>("EndPoint");
}
}  // namespace

// The three group functions run first; a type that belongs to one of those groups is added in its
// function, not below.
void registerLevelplayTypes(engine::TypeRegistry& registry) {
  registerStreetTypes(registry);
  registerSoundTypes(registry);
  registerGuidanceTypes(registry);
  // start() clears isReached, so a value set through this field lasts only until then. During play
  // the drivers set it once the stop is delivered or given up.
  registry.add<Passenger>("Passenger").field("isReached", &Passenger::isReached);
  // Read on every update, so a change to the flag during play takes effect at the next one.
  registry.add<PassangerScript>("PassangerScript").field("animationPlay", &PassangerScript::animationPlay);
  // Of these fields only targetTagName outlasts start(), which sets speed to 2, clears isBusArrive
  // and points LevelPessenger at the walker's own waiting group. Setting isBusArrive later is what
  // sends the walker off.
  registry.add<PassengerEnterAI>("PassengerEnterAI")
      .field("speed", &PassengerEnterAI::speed)
      .field("targetTagName", &PassengerEnterAI::targetTagName)
      .field("isBusArrive", &PassengerEnterAI::isBusArrive)
      .field("LevelPessenger", &PassengerEnterAI::LevelPessenger)
      .op("setArrayFalseExcept", &PassengerEnterAI::setArrayFalseExcept);
  // start() overwrites speed with 2 but looks its target up by targetTagName, so the tag has to be
  // in place before start() runs.
  registry.add<PassengerExitAI>("PassengerExitAI")
      .field("speed", &PassengerExitAI::speed)
      .field("targetTagName", &PassengerExitAI::targetTagName);
  using D = DriveScript;
  // NearWalkerHider reads tempPassenger and tempDropPassenger at each late update to find the
  // walkers it may have to hide, so both matter beyond the driver itself.
  registry.add<D>("DriveScript")
      .field("CameraTarget", &D::CameraTarget)
      .field("backDoor", &D::backDoor)
      .field("passengers", &D::passengers)
      .field("tempDropPassenger", &D::tempDropPassenger)
      .field("policeArray", &D::policeArray)
      .field("hudCameraObj", &D::hudCameraObj)
      .field("hudScript", &D::hudScript)
      .field("tempPassenger", &D::tempPassenger)
      .field("passengerScript", &D::passengerScript)
      .field("endingCause", &D::endingCause)
      .op("rayCastFunction", &D::rayCastFunction)
      .op("pickDone", &D::pickDone)
      .op("dropDone", &D::dropDone)
      .op("pickPassengers", &D::pickPassengers)
      .op("passengerLost", &D::passengerLost)
      .op("dropPassenger", &D::dropPassenger)
      .op("WaitAndGeneratePassenger", &D::WaitAndGeneratePassenger)
      .op("generatePassenger", &D::generatePassenger);
  using R = PassenegerManager;
  // Each name here is also registered for DriveScript, so a name changed in one list should be
  // checked against the other. WaitAndGeneratePassenger is the one op here that takes an argument,
  // the wait in seconds, and returns a routine.
  registry.add<R>("PassenegerManager")
      .field("CameraTarget", &R::CameraTarget)
      .field("tempPassenger", &R::tempPassenger)
      .field("passengerScript", &R::passengerScript)
      .field("hudScript", &R::hudScript)
      .field("tempDropPassenger", &R::tempDropPassenger)
      .field("backDoor", &R::backDoor)
      .op("rayCastFunction", &R::rayCastFunction)
      .op("passengerLost", &R::passengerLost)
      .op("dropPassenger", &R::dropPassenger)
      .op("WaitAndGeneratePassenger", &R::WaitAndGeneratePassenger)
      .op("generatePassenger", &R::generatePassenger);
  using H = HudCameraScript;
  // driveScript is also the way NearWalkerHider reaches the driver; while it is unset, no walker
  // is hidden. The op setArrayFalseExcept shares its name with one on PassengerEnterAI, which
  // merely forwards to the live HUD.
  registry.add<H>("HudCameraScript")
      .field("EarningText", &H::EarningText)
      .field("pointget", &H::pointget)
      .field("Vehicle", &H::Vehicle)
      .field("passengersArray", &H::passengersArray)
      .field("driveScript", &H::driveScript)
      .op("passengerPickFunction", &H::passengerPickFunction)
      .op("setArrayFalseExcept", &H::setArrayFalseExcept)
      .op("setDestinationTrue", &H::setDestinationTrue)
      .op("pickPassengers", &H::pickPassengers)
      .op("setArrayOfUnreachedPassengers", &H::setArrayOfUnreachedPassengers)
      .op("passengerDroped", &H::passengerDroped)
      .op("passengerLost", &H::passengerLost);
  registry.add<BoardingRing>("BoardingRing")
      .field("ring", &BoardingRing::ring)
      .field("label", &BoardingRing::label)
      .field("boardingText", &BoardingRing::boardingText)
      .field("alightingText", &BoardingRing::alightingText);
  using E = EndingShow;
  registry.add<E>("EndingShow")
      .field("banner", &E::banner)
      .field("bannerText", &E::bannerText)
      .field("sparks", &E::sparks)
      .field("splash", &E::splash)
      .field("confetti", &E::confetti)
      .field("crashText", &E::crashText)
      .field("waterText", &E::waterText)
      .field("timeUpText", &E::timeUpText)
      .field("completeText", &E::completeText)
      .field("goodColor", &E::goodColor)
      .field("badColor", &E::badColor)
      .field("sinkSpeed", &E::sinkSpeed)
      .field("sinkDepth", &E::sinkDepth)
      .field("waterDrag", &E::waterDrag)
      .field("shown", &E::shown)
      .field("sunk", &E::sunk);
  registry.add<FareCounter>("FareCounter")
      .field("fareText", &FareCounter::fareText)
      .field("stopsText", &FareCounter::stopsText)
      .field("popup", &FareCounter::popup)
      .field("popupSeconds", &FareCounter::popupSeconds)
      .field("popupRise", &FareCounter::popupRise)
      .field("fares", &FareCounter::fares)
      .field("served", &FareCounter::served)
      .field("total", &FareCounter::total);
  // Measured in metres to the nearest height on the figure, not to its feet. With the camera 3 m
  // up and 4 m away along the ground, the nearest point is the head at 1.8 m, about 4.2 m off, so
  // the default 4.5 hides the figure.
  registry.add<NearWalkerHider>("NearWalkerHider").field("nearDistance", &NearWalkerHider::nearDistance);
  registry.add<FinishGate>("FinishGate")
      .field("stops", &FinishGate::stops)
      .field("openPoint", &FinishGate::openPoint)
      .field("closedLook", &FinishGate::closedLook)
      .field("isOpen", &FinishGate::isOpen)
      .op("open", &FinishGate::open);
  // oneOf limits the control field just before it, so a new control name must be added to this
  // list as well.
  registry.add<HudBtnScript>("HudBtnScript")
      .field("hudCamera", &HudBtnScript::hudCamera)
      .field("normalBtnSprite", &HudBtnScript::normalBtnSprite)
      .field("pressBtnSprite", &HudBtnScript::pressBtnSprite)
      .field("control", &HudBtnScript::control)
      .oneOf({"", "throttle", "steer", "brake"})
      .field("value", &HudBtnScript::value);
  registry.add<SteeringSetup>("SteeringSetup")
      .field("steering", &SteeringSetup::steering)
      .field("pedals", &SteeringSetup::pedals)
      .field("tiltRange", &SteeringSetup::tiltRange);
}

}  // namespace levelplay
