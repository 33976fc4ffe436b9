// morvaneth_media: the sample game's film, its sound track and the keeper's spoken lines.
//   morvaneth_media OUT_DIR
#include "base/file_io.h"
#include "theora_writer/theora_writer.h"
#include "vorbis_writer/vorbis_writer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace tw = quorin::theora_writer;
namespace vw = quorin::vorbis_writer;

constexpr double FILM_SECONDS = 3.0;
constexpr std::uint32_t FILM_FPS = 25;

bool write(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) {
    std::fprintf(stderr, "morvaneth_media: %s: encoding failed\n", name.c_str());
    return false;
  }
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (auto written = quorin::write_file_atomically(dir / name, view); !written) {
    std::fprintf(stderr, "morvaneth_media: %s\n", written.error().full().c_str());
    return false;
  }
  return true;
}

// Frames of this size fill the 1024 x 640 scene at the engine's film scaling.
constexpr std::uint32_t FILM_WIDTH = 640, FILM_HEIGHT = 352;

// Rain over the roof at dusk: a slate sky that darkens, streaks falling across it, a lit window.
tw::Rgb film_pixel(std::uint32_t frame, std::uint32_t x, std::uint32_t y) {
  const double t = frame / double(FILM_SECONDS * FILM_FPS);
  const double sky = 1.0 - 0.5 * t;
  constexpr std::uint32_t eaves = 246;
  tw::Rgb c{std::uint8_t(70 * sky), std::uint8_t(86 * sky), std::uint8_t(120 * sky)};
  if (y > eaves) c = {40, 34, 30};                                               // the roof's edge
  if (x > 420 && x < 472 && y > 264 && y < 310) c = {230, 190, 90};              // the window
  if ((x * 7 + y * 3 + frame * 41) % 151 < 2 && y < eaves) c = {180, 190, 210};  // rain
  return c;
}

// A speaking voice stand-in: a tone whose pitch wavers like speech.
std::vector<std::uint8_t> voice(double seconds, double pitch) {
  const std::uint32_t rate = 22050;
  std::vector<float> samples(std::size_t(seconds * rate));
  double phase = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = double(i) / rate;
    phase += 2 * M_PI * pitch * (1.0 + 0.15 * std::sin(2 * M_PI * 3 * t)) / rate;
    const double envelope = std::min(1.0, std::min(t, seconds - t) * 10);
    samples[i] = float(0.3 * envelope * std::sin(phase));
  }
  return vw::encode_vorbis(samples, 1, rate);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: morvaneth_media OUT_DIR\n");
    return 2;
  }
  const fs::path out(argv[1]);
  std::error_code ec;
  fs::create_directories(out, ec);

  tw::ClipSpec film;
  film.width = FILM_WIDTH;
  film.height = FILM_HEIGHT;
  film.fps_numerator = FILM_FPS;
  film.frames = std::uint32_t(FILM_SECONDS * FILM_FPS);
  bool ok = write(out, "roof_film.ogv", tw::encode_theora(film, film_pixel));
  // The film's sound: a low wind under the rain.
  ok = write(out, "roof_film.ogg",
             vw::vorbis_tone({.rate = 22050, .seconds = FILM_SECONDS, .frequency = 110, .amplitude = 0.2})) &&
       ok;
  ok = write(out, "keeper_1.ogg", voice(1.6, 180)) && ok;
  ok = write(out, "keeper_2.ogg", voice(1.4, 200)) && ok;
  ok = write(out, "keeper_3.ogg", voice(1.8, 170)) && ok;
  return ok ? 0 : 1;
}
