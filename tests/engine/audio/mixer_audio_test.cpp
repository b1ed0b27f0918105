#include "engine/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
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
    for (const char* clip : {"click", "horn", "crash", "level_complete", "cutscene_ambience", "level_ambience",
                             "engine", "skid", "door", "cash", "beep", "menu_music", "city_ambience"}) {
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
    audio.setPitch(v, 1.7f);
    audio.setBusVolume(Bus::Effects, 0.5f);
    audio.setSuspended(true);  // held voices still count as playing
    EXPECT_TRUE(audio.playing(v));
    audio.setSuspended(false);
    audio.stop(v);
    EXPECT_FALSE(audio.playing(v));
    PlayRequest missing;
    missing.clip = "no_such_sound";
    EXPECT_EQ(audio.play(missing), 0u);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"no sound clip \"no_such_sound\""}));
}

// The pitch of a loop is the rate its chunk is read at: 2 skips every other frame, 0.5 interpolates
// between frames, a loop wraps without a gap, and a one-shot read past its end is silence.
TEST(MixerAudio, APitchedVoiceReadsItsChunkAtItsRate) {
  std::vector<Sint16> ramp;  // mono: frame i holds i × 100
  for (int i = 0; i < 8; ++i) ramp.push_back(static_cast<Sint16>(i * 100));
  Mix_Chunk chunk{};
  chunk.abuf = reinterpret_cast<Uint8*>(ramp.data());
  chunk.alen = static_cast<Uint32>(ramp.size() * sizeof(Sint16));
  struct Case {
    float pitch;
    bool loop;
    std::vector<Sint16> heard;
  } cases[] = {
      {2.0f, true, {0, 200, 400, 600, 0, 200}},
      {0.5f, true, {0, 50, 100, 150, 200, 250}},
      {1.5f, true, {0, 150, 300, 450, 600, 350}},  // frame 7.5 blends frame 7 with frame 0 across the seam
      {2.0f, false, {0, 200, 400, 600, 0, 0}},
  };
  for (const Case& c : cases) {
    MixerAudio::Channel ch;
    ch.chunk = &chunk;
    ch.frameChannels = 1;
    ch.loop = c.loop;
    ch.pitch = c.pitch;
    std::vector<Sint16> out(c.heard.size(), -1);
    MixerAudio::resample(ch, out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(out, c.heard) << "pitch " << c.pitch << (c.loop ? " loop" : " once");
  }
}

}  // namespace
}  // namespace engine
