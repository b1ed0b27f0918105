#include "engine/audio/mixer_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(MixerAudio, OpensOnTheDummyDriverAndPlaysTheGameSounds) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Log log;
  std::vector<std::string> lines;
  log.setEcho(false);
  log.addSink([&](std::string_view l) { lines.emplace_back(l); });
  {
    MixerAudio audio(log);
    ASSERT_TRUE(audio.open()) << audio.error();
    for (const char* clip : {"click", "horn", "crash", "level_complete", "cutscene_ambience", "level_ambience"}) {
      PlayRequest r;
      r.clip = clip;
      EXPECT_NE(audio.play(r), 0u) << clip;
    }
    PlayRequest held;
    held.clip = "horn_loop";
    held.loop = true;
    const VoiceId v = audio.play(held);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(audio.playing(v));
    audio.setListenerVolume(0.0f);
    audio.stop(v);
    EXPECT_FALSE(audio.playing(v));
    PlayRequest missing;
    missing.clip = "no_such_sound";
    EXPECT_EQ(audio.play(missing), 0u);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"no sound clip \"no_such_sound\""}));
}

}  // namespace
}  // namespace engine
