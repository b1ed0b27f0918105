/*
 * Registers the cut-scene behaviours with the engine's type registry, tying a string name to each
 * class and to the members that are exposed. Fields are given as member pointers, and two of the
 * scripts also expose an operation that starts their sequence. The strings are independent of the
 * C++ identifiers, so renaming a member in code does not rename it for whatever looks it up by
 * string.
 */
#include "cutscenes/cutscenes_types.h"

#include "cutscenes/chracter_controller.h"
#include "cutscenes/cut_script.h"
#include "cutscenes/cut_script10.h"
#include "cutscenes/cut_script6.h"
#include "cutscenes/cut_script7.h"
#include "cutscenes/cut_script8.h"
#include "cutscenes/hele_small_fan.h"
#include "cutscenes/helecopter_logic.h"
#include "cutscenes/helefan.h"
#include "cutscenes/invoke_events.h"
#include "cutscenes/panel_slide.h"
#include "cutscenes/screen_fade.h"

namespace cutscenes {

// Each longer entry sits in its own block so that the short alias C can stand for a different
// class every time. A new public setting on one of these classes needs its own field line here to
// be registered.
void registerCutsceneTypes(engine::TypeRegistry& registry) {
  {
    using C = CutScript;
    // Close to the CutScript8 entry below, but the dialogue and helicopter sound fields carry
    // other names here (DialogueNo1, DialogueNo2, HelicopAudio), so the two field lists are not
    // interchangeable.
    registry.add<C>("CutScript")
        .field("DustParticle", &C::DustParticle)
        .field("CutScenCam", &C::CutScenCam)
        .field("MainCamera", &C::MainCamera)
        .field("Criminals", &C::Criminals)
        .field("LevelCriminals", &C::LevelCriminals)
        .field("criminalanima", &C::criminalanima)
        .field("GameCanvous", &C::GameCanvous)
        .field("HelicopterAnim", &C::HelicopterAnim)
        .field("HelicopterDown", &C::HelicopterDown)
        .field("HelicopterCam", &C::HelicopterCam)
        .field("fade", &C::fade)
        .field("DialogueNo1", &C::DialogueNo1)
        .field("DialogueNo2", &C::DialogueNo2)
        .field("HelicopAudio", &C::HelicopAudio)
        .field("LevelAudio", &C::LevelAudio);
  }
  {
    using C = CutScript6;
    // Exposes fields only, unlike CutScript10, which shares all of these names and adds an
    // operation.
    registry.add<C>("CutScript6")
        .field("CutScenCam1", &C::CutScenCam1)
        .field("CutScenCam2", &C::CutScenCam2)
        .field("GamePlayCam", &C::GamePlayCam)
        .field("CutSceneCriminals", &C::CutSceneCriminals)
        .field("LevelCriminals", &C::LevelCriminals)
        .field("CriminalAnima", &C::CriminalAnima)
        .field("GameCanvous", &C::GameCanvous)
        .field("AirplaneCam", &C::AirplaneCam)
        .field("Airplane1", &C::Airplane1)
        .field("MiniMap", &C::MiniMap)
        .field("Dialogue1", &C::Dialogue1)
        .field("Dialogue2", &C::Dialogue2)
        .field("CutSceneAudio", &C::CutSceneAudio)
        .field("LevelAudio", &C::LevelAudio);
  }
  {
    using C = CutScript7;
    // RunCSLvl7 is registered as an operation, so the sequence can be started by name as well as
    // through the static instance pointer. That pointer is run-time state and is not a field.
    registry.add<C>("CutScript7")
        .field("CutScenCam", &C::CutScenCam)
        .field("MainCamera", &C::MainCamera)
        .field("Criminals", &C::Criminals)
        .field("LevelCriminals", &C::LevelCriminals)
        .field("criminalanima", &C::criminalanima)
        .field("GameCanvous", &C::GameCanvous)
        .field("HelicopterAnim", &C::HelicopterAnim)
        .field("HelicopterCam", &C::HelicopterCam)
        .field("Dialogue2", &C::Dialogue2)
        .field("CutSceneAudio", &C::CutSceneAudio)
        .field("LevelAudio", &C::LevelAudio)
        .op("RunCSLvl7", &C::RunCSLvl7);
  }
  {
    using C = CutScript8;
    // Has every field of CutScript7 plus DustParticle, HelicopterDown, fade and Dialogue1. The
    // slow-motion target and speed are const members, so they are set in the class and not
    // registered here.
    registry.add<C>("CutScript8")
        .field("DustParticle", &C::DustParticle)
        .field("CutScenCam", &C::CutScenCam)
        .field("MainCamera", &C::MainCamera)
        .field("Criminals", &C::Criminals)
        .field("LevelCriminals", &C::LevelCriminals)
        .field("criminalanima", &C::criminalanima)
        .field("GameCanvous", &C::GameCanvous)
        .field("HelicopterAnim", &C::HelicopterAnim)
        .field("HelicopterDown", &C::HelicopterDown)
        .field("HelicopterCam", &C::HelicopterCam)
        .field("fade", &C::fade)
        .field("Dialogue1", &C::Dialogue1)
        .field("Dialogue2", &C::Dialogue2)
        .field("CutSceneAudio", &C::CutSceneAudio)
        .field("LevelAudio", &C::LevelAudio);
  }
  {
    using C = CutScript10;
    // The fields of CutScript6 with AirplaneCam1 added, and RunLvl10 as the operation.
    registry.add<C>("CutScript10")
        .field("CutScenCam1", &C::CutScenCam1)
        .field("CutScenCam2", &C::CutScenCam2)
        .field("GamePlayCam", &C::GamePlayCam)
        .field("CutSceneCriminals", &C::CutSceneCriminals)
        .field("LevelCriminals", &C::LevelCriminals)
        .field("CriminalAnima", &C::CriminalAnima)
        .field("GameCanvous", &C::GameCanvous)
        .field("AirplaneCam", &C::AirplaneCam)
        .field("AirplaneCam1", &C::AirplaneCam1)
        .field("Airplane1", &C::Airplane1)
        .field("MiniMap", &C::MiniMap)
        .field("Dialogue1", &C::Dialogue1)
        .field("Dialogue2", &C::Dialogue2)
        .field("CutSceneAudio", &C::CutSceneAudio)
        .field("LevelAudio", &C::LevelAudio)
        .op("RunLvl10", &C::RunLvl10);
  }
  // No fields: the base position and its flag are private state that the behaviour fills in at run
  // time.
  registry.add<PanelSlide>("PanelSlide");
  {
    using C = HelecopterLogic;
    // Only object references are exposed; the lengths of the steps are written into the routines
    // themselves.
    registry.add<C>("HelecopterLogic")
        .field("maincam", &C::maincam)
        .field("helecam", &C::helecam)
        .field("fadeinimage", &C::fadeinimage)
        .field("fadeoutimage", &C::fadeoutimage)
        .field("camerashow", &C::camerashow)
        .field("controols", &C::controols)
        .field("hele", &C::hele)
        .field("text1", &C::text1)
        .field("text2", &C::text2)
        .field("text3", &C::text3)
        .field("text4", &C::text4);
  }
  // Both rotor speeds are degrees per frame, so the visible rate follows the frame rate: 5 gives
  // 300 degrees per second at 60 frames per second and 150 at 30.
  registry.add<Helefan>("Helefan").field("speed", &Helefan::speed);
  registry.add<HeleSmallFan>("HeleSmallFan").field("speed", &HeleSmallFan::speed);
  registry.add<ChracterController>("ChracterController")
      .field("targetpositions", &ChracterController::targetpositions)
      .field("index", &ChracterController::index)
      .field("speed", &ChracterController::speed);
  // The two event lists run when the object's behaviour is enabled and disabled.
  registry.add<InvokeEvents>("InvokeEvents")
      .field("onEnable", &InvokeEvents::onEnable)
      .field("onDisable", &InvokeEvents::onDisable);
  // The direction of a fade is set by its end values: from 0 to 1 brings the group in, from 1 to 0
  // takes it out. The elapsed time is not registered, as it restarts on every enable.
  registry.add<ScreenFade>("ScreenFade")
      .field("from", &ScreenFade::from)
      .field("to", &ScreenFade::to)
      .field("seconds", &ScreenFade::seconds);
}

}  // namespace cutscenes
