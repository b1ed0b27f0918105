#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_types.h"
#include "support/test_world.h"

namespace engine {
namespace {

struct AudioFixture : ::testing::Test {
  testsupport::TestWorld world{registerAudioTypes};
  const std::vector<std::string>& lines = world.logLines();
  SilentAudio* audio = &world.withAudio().get<SilentAudio>();

  AudioSource& source(const std::string& name, const std::string& clip, bool loop, bool playOnAwake,
                      bool active = true) {
    auto o = world->createDetached(name);
    o->setActive(active);
    auto& s = o->addBehaviour<AudioSource>();
    s.clip = clip;
    s.loop = loop;
    s.playOnAwake = playOnAwake;
    world->attach(std::move(o));
    return s;
  }
  void run(int frames) { world.frames(frames); }
};

TEST_F(AudioFixture, LevelSoundsGoIntoTheRecord) {
  AudioSource& manager = source("Manager", "", false, true);
  AudioSource& heldHorn = source("HornSource", "horn_loop", true, false);
  source("LevelAudio", "level_ambience", true, true, false);
  EXPECT_TRUE(audio->played().empty());  // inactive ambience and playOnAwake off: silence

  manager.playOneShot("click");
  heldHorn.play();
  run(30);
  manager.playOneShot("horn", 0.5f);
  world->findPath("LevelAudio")->setActive(true);

  const auto& r = audio->played();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].clip, "click");
  EXPECT_TRUE(r[0].oneShot);
  EXPECT_EQ(r[0].source, "Manager");
  EXPECT_EQ(r[1].clip, "horn_loop");
  EXPECT_TRUE(r[1].loop);
  EXPECT_FALSE(r[1].oneShot);
  EXPECT_EQ(r[2].clip, "horn");
  EXPECT_FLOAT_EQ(r[2].volume, 0.5f);
  EXPECT_NEAR(r[2].time, 0.5, 1e-9);
  EXPECT_EQ(r[3].clip, "level_ambience");
}

TEST_F(AudioFixture, VoicesEndWithTheirSoundOrWhenTheirSourceStops) {
  AudioSource& s = source("Horn", "horn_loop", true, true);
  AudioSource& once = source("Result", "click", false, true);  // 0.06 s long
  run(1);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_TRUE(once.isPlaying());
  run(10);
  EXPECT_TRUE(s.isPlaying());  // a loop goes on
  EXPECT_FALSE(once.isPlaying());
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  s.play();
  s.gameObject().setActive(false);  // disabling a source silences it
  s.gameObject().setActive(true);
  EXPECT_TRUE(s.isPlaying());  // ... and playOnAwake starts it again
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, ListenerVolumeIsRecordedAndUnknownClipsAreLogged) {
  AudioSource& s = source("Manager", "", false, true);
  setListenerVolume(*world, 0.0f);  // the pause menu mutes everything
  s.playOneShot("click");
  setListenerVolume(*world, 1.0f);
  s.playOneShot("crash");
  ASSERT_EQ(audio->played().size(), 2u);
  EXPECT_FLOAT_EQ(audio->played()[0].listenerVolume, 0.0f);
  EXPECT_FLOAT_EQ(audio->played()[1].listenerVolume, 1.0f);

  s.playOneShot("no_such_sound");
  s.playOneShot("../sounds/click");  // clip names cannot leave the sounds folder
  EXPECT_EQ(audio->played().size(), 2u);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "no sound clip \"no_such_sound\"");
}

// The player's two volumes: a music source plays on the music bus only, and a change reaches what
// already plays. Suspending (the app in the background) holds voices without letting them run out.
TEST_F(AudioFixture, BusesScaleTheirOwnVoicesAndSuspendingHoldsEveryVoice) {
  AudioSource& music = source("Music", "level_ambience", true, false);
  music.bus = "music";
  AudioSource& effects = source("Manager", "", false, true);
  setBusVolume(*world, Bus::Music, 0.25f);
  setBusVolume(*world, Bus::Effects, 2.0f);  // clamped
  music.play();
  effects.playOneShot("click");
  ASSERT_EQ(audio->played().size(), 2u);
  EXPECT_EQ(audio->played()[0].bus, Bus::Music);
  EXPECT_FLOAT_EQ(audio->played()[0].busVolume, 0.25f);
  EXPECT_EQ(audio->played()[1].bus, Bus::Effects);
  EXPECT_FLOAT_EQ(audio->played()[1].busVolume, 1.0f);
  EXPECT_FLOAT_EQ(busVolume(*world, Bus::Music), 0.25f);

  setAudioSuspended(*world, true);
  effects.playOneShot("crash");  // 0.9 s long, asked for while held
  run(120);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(audio->played().size(), 3u);
  setAudioSuspended(*world, false);
  run(30);
  const VoiceId crash = 3;                  // voices count from 1: the music, the click, the crash
  EXPECT_NE(audio->voice(crash), nullptr);  // 0.5 s heard of 0.9
  run(30);
  EXPECT_EQ(audio->voice(crash), nullptr);
}

// A long headless run keeps the last sounds and a count of each clip, not every sound ever played.
TEST_F(AudioFixture, TheRecordOfSoundsStaysBounded) {
  AudioSource& s = source("Manager", "", false, true);
  for (int i = 0; i < 10000; ++i) s.playOneShot("click");
  s.playOneShot("crash");
  EXPECT_EQ(audio->played().size(), SilentAudio::kRecordLength);
  EXPECT_EQ(audio->played().back().clip, "crash");
  EXPECT_EQ(audio->timesPlayed("click"), 10000);
}

TEST_F(AudioFixture, PlayOneShotIsABindableOperation) {
  source("Manager", "", false, true);
  EXPECT_TRUE(invokeOperation(*world->find("Manager"), "AudioSource", "playOneShot", std::string("level_complete")));
  ASSERT_EQ(audio->played().size(), 1u);
  EXPECT_EQ(audio->played()[0].clip, "level_complete");
}

}  // namespace
}  // namespace engine
