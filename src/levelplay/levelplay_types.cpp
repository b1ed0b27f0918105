#include "levelplay/levelplay_types.h"

#include "engine/core/game_object.h"
#include "levelplay/drive_script.h"
#include "levelplay/hud_btn_script.h"
#include "levelplay/hud_camera_script.h"
#include "levelplay/passanger_script.h"
#include "levelplay/passeneger_manager.h"
#include "levelplay/passenger.h"
#include "levelplay/passenger_enter_ai.h"
#include "levelplay/passenger_exit_ai.h"

namespace levelplay {

void registerLevelplayTypes(engine::TypeRegistry& registry) {
  registry.add<Passenger>("Passenger").field("isReached", &Passenger::isReached);
  registry.add<PassangerScript>("PassangerScript").field("animationPlay", &PassangerScript::animationPlay);
  registry.add<PassengerEnterAI>("PassengerEnterAI")
      .field("speed", &PassengerEnterAI::speed)
      .field("targetTagName", &PassengerEnterAI::targetTagName)
      .field("isBusArrive", &PassengerEnterAI::isBusArrive)
      .field("LevelPessenger", &PassengerEnterAI::LevelPessenger)
      .op("setArrayFalseExcept", &PassengerEnterAI::setArrayFalseExcept);
  registry.add<PassengerExitAI>("PassengerExitAI")
      .field("speed", &PassengerExitAI::speed)
      .field("targetTagName", &PassengerExitAI::targetTagName);
  using D = DriveScript;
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
      .op("rayCastFunction", &D::rayCastFunction)
      .op("pickDone", &D::pickDone)
      .op("dropDone", &D::dropDone)
      .op("pickPassengers", &D::pickPassengers)
      .op("passengerLost", &D::passengerLost)
      .op("dropPassenger", &D::dropPassenger)
      .op("WaitAndGeneratePassenger", &D::WaitAndGeneratePassenger)
      .op("generatePassenger", &D::generatePassenger);
  using R = PassenegerManager;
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
  registry.add<HudBtnScript>("HudBtnScript")
      .field("hudCamera", &HudBtnScript::hudCamera)
      .field("normalBtnSprite", &HudBtnScript::normalBtnSprite)
      .field("pressBtnSprite", &HudBtnScript::pressBtnSprite)
      .field("control", &HudBtnScript::control)
      .field("value", &HudBtnScript::value);
}

}  // namespace levelplay
