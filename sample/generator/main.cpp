// morvaneth_pictures: draws the sample game's pictures and makes its sound.
//   morvaneth_pictures FONT_DIR OUT_DIR
#include "base/file_io.h"
#include "menu_pictures.h"
#include "picture_writer/picture_writer.h"
#include "pointers.h"
#include "scenes.h"
#include "vorbis_writer/vorbis_writer.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace pw = quorin::picture_writer;
using quorin::sample::ScenePicture;

// Encodes one picture and writes it under its own name. The flags are tested before the name, with
// alpha ahead of mask, and whatever matches no test becomes a JPEG. A failure is printed to stderr
// and returned as false, so the caller can go on with other pictures.
bool write(const fs::path& dir, const ScenePicture& picture) {
  std::vector<uint8_t> bytes;
  if (picture.alpha) {
    bytes = pw::encode_tga(picture.canvas.to_picture(), {pw::TgaType::RleColour, 32, true});
  } else if (picture.mask) {
    bytes = pw::encode_tga(picture.canvas.to_picture(), {pw::TgaType::RleGrey, 8, true});
  } else if (picture.name.ends_with(".tga")) {
    bytes = pw::encode_tga(picture.canvas.to_picture(), {pw::TgaType::RleColour, 32, true});
  } else {
    auto jpeg = pw::encode_jpeg(picture.canvas.to_picture(), {88, false});
    if (!jpeg) {
      std::fprintf(stderr, "morvaneth_pictures: %s: JPEG encoding failed\n", picture.name.c_str());
      return false;
    }
    bytes = std::move(*jpeg);
  }
  // The view only borrows the encoded bytes, so they must stay alive until the write returns.
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (auto written = quorin::write_file_atomically(dir / picture.name, view); !written) {
    std::fprintf(stderr, "morvaneth_pictures: %s\n", written.error().full().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: morvaneth_pictures FONT_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path fonts(argv[1]), out(argv[2]);
  auto serif = quorin::engine_data::FontFace::open(fonts / "DejaVuSerif.ttf");
  if (!serif) {
    std::fprintf(stderr, "morvaneth_pictures: %s\n", serif.error().full().c_str());
    return 1;
  }
  auto mono = quorin::engine_data::FontFace::open(fonts / "DejaVuSansMono.ttf");
  if (!mono) {
    std::fprintf(stderr, "morvaneth_pictures: %s\n", mono.error().full().c_str());
    return 1;
  }
  std::error_code ec;
  // The error_code overload reports a failure without throwing; the writes further down report
  // their own errors.
  fs::create_directories(out, ec);

  using Job = std::function<std::vector<ScenePicture>()>;
  // Jobs are only queued here and run later on the worker threads. The list must be complete
  // before those start, since they read it without a lock.
  std::vector<Job> jobs;
  for (int face = 1; face <= 6; ++face) {
    // The face number is captured by value because the loop variable is gone by the time the job
    // runs.
    jobs.push_back([face] { return quorin::sample::yard_face(face); });
    jobs.push_back([face] { return quorin::sample::roof_face(face); });
    jobs.push_back([face] { return quorin::sample::hall_face(face); });
    jobs.push_back([face] { return quorin::sample::desk_face(face); });
  }
  jobs.push_back([&serif] {
    // One job for every lettered picture: the font face is not shared between threads.
    std::vector<ScenePicture> v = quorin::sample::menu_pictures(*serif);
    for (ScenePicture& page : quorin::sample::ledger(*serif)) v.push_back(std::move(page));
    v.push_back(quorin::sample::brass_key());
    return v;
  });
  // This is the only job that uses the mono face, so it can run beside the one that holds the
  // serif face.
  jobs.push_back([&mono] {
    std::vector<ScenePicture> v = quorin::sample::item_icons();
    v.push_back(quorin::sample::journal_page());
    v.push_back(quorin::sample::journal_font(*mono));
    return v;
  });
  jobs.push_back([] { return quorin::sample::pointer_pictures(); });

  // The wind on the tower's roof: a low hum, looped by the script.
  const auto wind = quorin::vorbis_writer::vorbis_tone({22050, 1, 2.0, 110.0, 0.2});
  const std::string_view wind_bytes(reinterpret_cast<const char*>(wind.data()), wind.size());
  // The sound is written before any thread starts, so this early return leaves none to join. An
  // empty encoding counts as a failure even if the write succeeds.
  if (auto written = quorin::write_file_atomically(out / "wind.ogg", wind_bytes); wind.empty() || !written) {
    std::fprintf(stderr, "morvaneth_pictures: wind.ogg not written\n");
    return 1;
  }

  // A few threads keep the build step short without crowding a parallel build.
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  auto worker = [&] {
    // The atomic increment hands each index to exactly one thread. With 24 face jobs and 3 others,
    // indices 0 to 26 are work, and each thread stops at the first index of 27 or more that it
    // draws.
    for (size_t i = next++; i < jobs.size(); i = next++) {
      for (const ScenePicture& picture : jobs[i]()) {
        // A failed picture does not stop the rest. The flag only ever goes from true to false, so
        // the order in which threads finish does not matter.
        if (!write(out, picture)) ok = false;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) threads.emplace_back(worker);
  // The workers use the jobs, fonts and flags of this function by reference, so all must be joined
  // before the result is read and those locals go away.
  for (auto& t : threads) t.join();
  return ok ? 0 : 1;
}
