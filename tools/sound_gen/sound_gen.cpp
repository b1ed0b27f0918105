// sound_gen RECIPES.json OUT_DIR: synthesises the game's sounds as 16-bit mono WAV files.
// Each sound is a sum of layers (a tone or noise with a pitch sweep, an envelope and a tremolo), so
// every sound of the game is made here and nothing comes from elsewhere. A layer with "notes" is a
// tune: one copy of the layer per note, "step" seconds apart ("C5", "F#3", "Bb4"; "-" rests; on a
// noise layer any name is a hit), each lasting step × "hold".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

struct Layer {
  std::string wave = "sine";  // sine, square, saw, triangle, noise
  double freq = 440.0, freqEnd = -1.0, gain = 0.5;
  double start = 0.0, attack = 0.005, release = 0.05, length = -1.0;
  double tremoloRate = 0.0, tremoloDepth = 0.0;
  double lowpass = 0.0;  // noise smoothing in Hz, 0 for none
};

double oscillator(const std::string& wave, double phase, std::mt19937& rng) {
  const double p = phase - std::floor(phase);
  if (wave == "square") return p < 0.5 ? 1.0 : -1.0;
  if (wave == "saw") return 2.0 * p - 1.0;
  if (wave == "triangle") return 1.0 - 4.0 * std::abs(p - 0.5);
  if (wave == "noise") return std::uniform_real_distribution<double>(-1.0, 1.0)(rng);
  return std::sin(2.0 * std::numbers::pi * p);
}

void render(const Layer& l, int rate, double total, std::vector<double>& out, std::mt19937& rng) {
  const double len = l.length > 0.0 ? l.length : total - l.start;
  const double f1 = l.freqEnd > 0.0 ? l.freqEnd : l.freq;
  const std::size_t first = static_cast<std::size_t>(l.start * rate);
  const std::size_t n = static_cast<std::size_t>(len * rate);
  double phase = 0.0, smooth = 0.0;
  const double alpha = l.lowpass > 0.0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * l.lowpass / rate) : 1.0;
  for (std::size_t i = 0; i < n && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = l.freq + (f1 - l.freq) * (t / len);
    phase += f / rate;
    double s = oscillator(l.wave, phase, rng);
    smooth += alpha * (s - smooth);
    s = smooth;
    double env = 1.0;
    if (l.attack > 0.0 && t < l.attack) env = t / l.attack;
    if (l.release > 0.0 && len - t < l.release) env = std::min(env, (len - t) / l.release);
    if (l.tremoloDepth > 0.0)
      env *= 1.0 - l.tremoloDepth * 0.5 * (1.0 + std::sin(2.0 * std::numbers::pi * l.tremoloRate * t));
    out[first + i] += s * env * l.gain;
  }
}

// A note name's frequency in Hz (A4 = 440), or a negative number when it is not one.
double noteFrequency(const std::string& n) {
  static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (n.size() < 2 || n[0] < 'A' || n[0] > 'G') return -1.0;
  int note = semitone[n[0] - 'A'];
  std::size_t i = 1;
  if (n[i] == '#')
    ++note, ++i;
  else if (n[i] == 'b')
    --note, ++i;
  if (i + 1 != n.size() || n[i] < '0' || n[i] > '9') return -1.0;
  const int midi = (n[i] - '0' + 1) * 12 + note;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t j = text.find(' ', i);
    const std::size_t end = j == std::string::npos ? text.size() : j;
    if (end > i) out.push_back(text.substr(i, end - i));
    i = end + 1;
  }
  return out;
}

void put16(std::ofstream& f, std::uint16_t v) { f.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void put32(std::ofstream& f, std::uint32_t v) {
  put16(f, static_cast<std::uint16_t>(v & 0xffff));
  put16(f, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const std::string& path, int rate, const std::vector<double>& samples) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  put32(f, 36 + bytes);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, static_cast<std::uint32_t>(rate));
  put32(f, static_cast<std::uint32_t>(rate * 2));
  put16(f, 2);
  put16(f, 16);
  f.write("data", 4);
  put32(f, bytes);
  for (double s : samples)
    put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(s, -1.0, 1.0) * 32767.0)));
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: sound_gen RECIPES.json OUT_DIR\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  const auto recipes = nlohmann::json::parse(in, nullptr, false);
  if (recipes.is_discarded() || !recipes.is_array()) {
    std::cerr << "sound_gen: " << argv[1] << " is not a JSON array of sounds\n";
    return 1;
  }
  std::mt19937 rng(20240601u);  // fixed: the same recipes give the same files
  for (const auto& r : recipes) {
    const std::string name = r.at("name");
    const int rate = r.value("rate", 22050);
    const double seconds = r.at("seconds");
    const double crossfade = r.value("loopCrossfade", 0.0);
    std::vector<double> out(static_cast<std::size_t>((seconds + crossfade) * rate), 0.0);
    for (const auto& j : r.at("layers")) {
      Layer l;
      l.wave = j.value("wave", l.wave);
      l.freq = j.value("freq", l.freq);
      l.freqEnd = j.value("freqEnd", l.freqEnd);
      l.gain = j.value("gain", l.gain);
      l.start = j.value("start", l.start);
      l.attack = j.value("attack", l.attack);
      l.release = j.value("release", l.release);
      l.length = j.value("length", l.length);
      l.tremoloRate = j.value("tremoloRate", l.tremoloRate);
      l.tremoloDepth = j.value("tremoloDepth", l.tremoloDepth);
      l.lowpass = j.value("lowpass", l.lowpass);
      if (!j.contains("notes")) {
        render(l, rate, seconds + crossfade, out, rng);
        continue;
      }
      const double step = j.value("step", 0.25), hold = j.value("hold", 1.0), first = l.start;
      const auto notes = words(j.at("notes").get<std::string>());
      for (std::size_t n = 0; n < notes.size(); ++n) {
        if (notes[n] == "-") continue;
        Layer note = l;
        note.start = first + static_cast<double>(n) * step;
        note.length = step * hold;
        if (l.wave != "noise") {
          note.freq = noteFrequency(notes[n]);
          if (note.freq < 0.0) {
            std::cerr << "sound_gen: " << name << ": \"" << notes[n] << "\" is not a note\n";
            return 1;
          }
          note.freqEnd = -1.0;
        }
        render(note, rate, seconds + crossfade, out, rng);
      }
    }
    // A looping sound folds its tail over its head so the seam does not click.
    const auto fade = static_cast<std::size_t>(crossfade * rate);
    for (std::size_t i = 0; i < fade; ++i) {
      const double w = static_cast<double>(i) / fade;
      out[i] = out[i] * w + out[out.size() - fade + i] * (1.0 - w);
    }
    out.resize(out.size() - fade);
    const std::string path = std::string(argv[2]) + "/" + name + ".wav";
    if (!writeWav(path, rate, out)) {
      std::cerr << "sound_gen: cannot write " << path << "\n";
      return 1;
    }
    std::cout << path << "\n";
  }
  return 0;
}
