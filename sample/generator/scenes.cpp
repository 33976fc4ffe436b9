/*
 * Paints the faces of the yard, roof, hall and desk, the ledger close-up and a small key picture,
 * and returns each as named ScenePictures. Each builder fills its canvas first and then lays
 * shapes over it from back to front, so the order of the calls decides what hides what. Where
 * something can be taken or changed, the canvas is copied partway through, and the copies become
 * variants that match everywhere else. The yard and roof builders also paint a mask beside the
 * picture, white where something stands before the sky. The textures come from two noise fields,
 * built on first use and shared by all the painters.
 */
#include "scenes.h"

#include "engine_data/shapes.h"
#include "props.h"

#include <cmath>
#include <string>

namespace quorin::sample {
namespace {

using engine_data::Canvas;
using engine_data::clamp01;
using engine_data::hash01;
using engine_data::length;
using engine_data::mix;
using engine_data::Rgba;
using engine_data::scaled;
using engine_data::smoothstep;
using engine_data::TileNoise;

constexpr float N = FACE_SIZE;

const TileNoise& grain() {
  static const TileNoise noise(3, 256, 8, 5);
  return noise;
}

const TileNoise& hills() {
  static const TileNoise noise(5, 256, 4, 4);
  return noise;
}

std::string face_name(const char* prefix, int face) { return std::string(prefix) + "_" + std::to_string(face); }

// A half circle on top of straight sides, with no lower limit, so the caller's box has to end it.
// For x0 = 462, x1 = 562 and top = 520 the radius is 50: the curve is centred on (512, 570), and
// below y = 570 only the sides count.
bool in_arch(float x, float y, float x0, float x1, float top) {
  const float r = (x1 - x0) / 2;
  if (x < x0 || x > x1 || y < top) return false;
  return y >= top + r || length(x - (x0 + r), y - (top + r)) <= r;
}

// Horizon height on side faces; the ring order 1, 4, 2, 3 is the order the faces follow when
// the player turns right, so the hills run on across the edges.
float horizon(int face, float x) {
  // Indexed by face number, with entry 0 as filler. It has no entries for faces 5 and 6, so
  // callers must keep to 1 to 4.
  static constexpr int RING[] = {0, 0, 2, 3, 1};
  // The four faces share 256 units of noise, 64 each. Face 1 ends at 64, where face 4 begins, so
  // both get the same height there. The last join, face 3 at 256 to face 1 at 0, relies on the
  // noise repeating after 256 units.
  const float around = (float(RING[face]) * N + x) / (4 * N) * 256.0f;
  // Noise of 0.5 puts the horizon at y = 560. Rows count downward, so larger noise means a higher
  // hill: 0.6 gives 490.
  return 560.0f - 700.0f * (hills().sample(around, 40.0f) - 0.5f);
}

// Broad patches choose between green and brown, and fine noise adds up to a fifth of the mix. The
// seed moves the sampling point, so faces given different seeds don't show the same patches.
Rgba ground_colour(float x, float y, float seed) {
  const float n = grain().sample(x * 0.25f + seed, y * 0.25f);
  const float fine = grain().sample(x * 1.7f, y * 1.7f + seed);
  return mix(Rgba{0.27f, 0.38f, 0.17f, 1}, Rgba{0.46f, 0.41f, 0.25f, 1},
             smoothstep(0.35f, 0.65f, n) * 0.8f + fine * 0.2f);
}

// Blocks in rows, every odd row shifted by half a block. With blocks of 160 x 96, the point (100,
// 100) is in row 1, shifted to 180, so column 1, 20 from the block's side and 4 from its top.
// Coordinates must not be negative, as the casts and fmod would then break the pattern at zero.
Rgba stone(float x, float y, float block_w, float block_h, const Rgba& base) {
  const int row = int(y / block_h);
  const float shifted = x + (row % 2 ? block_w / 2 : 0);
  const int col = int(shifted / block_w);
  const float bx = std::fmod(shifted, block_w), by = std::fmod(y, block_h);
  // Distance to the nearest edge of the block. The last line turns it into mortar below 1.5 pixels
  // and plain stone from 4 up.
  const float mortar = std::fmin(std::fmin(bx, block_w - bx), std::fmin(by, block_h - by));
  // Hashed from row and column, so one block keeps one tone throughout, while the roughness below
  // varies from pixel to pixel.
  const float tone = 0.8f + 0.35f * hash01(uint32_t(row), uint32_t(col), 41);
  const float rough = 0.85f + 0.3f * grain().sample(x * 0.9f, y * 0.9f);
  const Rgba block = scaled(base, tone * rough);
  return mix(scaled(base, 0.45f), block, smoothstep(1.5f, 4.0f, mortar));
}

// Walls lit from the middle of the room, darker toward ceiling and floor.
float room_light(float y) { return 0.55f + 0.45f * std::sin(float(M_PI) * (y + 80) / (N + 160)); }

// Overwrites the whole face, so it must come before anything else drawn on it. The boards run down
// the picture, each `plank` pixels wide.
void paint_planks(Canvas& c, float plank, const Rgba& wood, float light) {
  for (unsigned y = 0; y < FACE_SIZE; ++y) {
    for (unsigned x = 0; x < FACE_SIZE; ++x) {
      const int board = int(float(x) / plank);
      const float edge = std::fmin(std::fmod(float(x), plank), plank - std::fmod(float(x), plank));
      // Sampled quickly across the board and slowly along it, which draws the noise out into
      // grain. The board number shifts the sample so that the streaks don't run on from one board
      // to the next.
      const float streak = grain().sample(float(x) * 2.0f, float(y) * 0.15f + float(board) * 31);
      const float tone = (0.75f + 0.3f * hash01(uint32_t(board), 9, 2)) * (0.8f + 0.4f * streak);
      Rgba p = scaled(wood, tone * light);
      p = mix(scaled(wood, 0.3f), p, smoothstep(1.0f, 3.0f, edge));
      c.set(x, y, p);
    }
  }
}

// Also covers the whole face: arches and props have to follow it.
void paint_stone_wall(Canvas& c, const Rgba& base) {
  for (unsigned y = 0; y < FACE_SIZE; ++y) {
    const float light = room_light(float(y));
    for (unsigned x = 0; x < FACE_SIZE; ++x) c.set(x, y, scaled(stone(float(x), float(y), 160, 96, base), light));
  }
}

// An arch with what lies beyond it, framed by a stone border.
void paint_arch(Canvas& c, float x0, float x1, float top, const Rgba& beyond, float beyond_fade) {
  // The border is a full arch 16 pixels larger on each side but with the same centre, so once the
  // loop below covers its inside an even band is left. The box reaches 24 pixels out to hold it.
  engine_data::paint(c, Rgba{0.22f, 0.2f, 0.18f, 1}, int(x0) - 24, int(top) - 24, int(x1) + 24, int(FACE_SIZE),
                     [&](float x, float y) { return in_arch(x, y, x0 - 16, x1 + 16, top - 16); });
  for (unsigned y = unsigned(top); y < FACE_SIZE; ++y) {
    for (unsigned x = unsigned(x0); x <= unsigned(x1); ++x) {
      if (!in_arch(float(x) + 0.5f, float(y) + 0.5f, x0, x1, top)) continue;
      const float depth = clamp01((float(y) - top) / (N - top));
      // The fade is strongest at the top and gone at the bottom. A fade of 0.2 scales the top by
      // 0.8; a negative one brightens it, so -0.6 gives 1.6.
      c.set(x, y, scaled(beyond, 1.0f - beyond_fade * (1 - depth)));
    }
  }
}

void paint_ceiling(Canvas& c) {
  paint_planks(c, 128, Rgba{0.30f, 0.22f, 0.15f, 1}, 0.5f);
  for (float beam : {192.0f, 512.0f, 832.0f}) c.fill_rect(0, beam - 36, N, beam + 36, Rgba{0.14f, 0.1f, 0.07f, 1});
}

void glow(Canvas& c, float cx, float cy, float radius, const Rgba& colour) {
  for (int y = int(cy - radius); y < int(cy + radius); ++y) {
    for (int x = int(cx - radius); x < int(cx + radius); ++x) {
      // Squared below, so the light thins out smoothly: a weight of 1 at the centre, 0.25 at half
      // the radius and 0 at the rim, which leaves no visible edge.
      const float k = 1 - clamp01(length(float(x) - cx, float(y) - cy) / radius);
      c.blend(x, y, colour, k * k);
    }
  }
}

}  // namespace

// Faces 1 to 4 look outward, 5 is open sky and 6 is the ground. Whatever hides the sky has to go
// into the mask as well as the picture.
std::vector<ScenePicture> yard_face(int face) {
  Canvas picture(FACE_SIZE, FACE_SIZE), mask(FACE_SIZE, FACE_SIZE);
  const Rgba sky{1, 1, 1, 1};
  for (unsigned y = 0; y < FACE_SIZE; ++y) {
    for (unsigned x = 0; x < FACE_SIZE; ++x) {
      float land = 0;  // 1 where the picture hides the sky
      Rgba p = sky;
      if (face == 6) {
        land = 1;
        p = ground_colour(float(x), float(y), 90);
      } else if (face != 5) {
        const float h = horizon(face, float(x));
        // The horizon is softened over two pixels, and the same value mixes the picture and fills
        // the mask, so their edges agree.
        land = smoothstep(h - 1.0f, h + 1.0f, float(y));
        // Full at the horizon and gone 220 pixels below it, so far ground fades toward blue-grey
        // by at most 0.55.
        const float haze = 1 - smoothstep(h, h + 220.0f, float(y));
        const Rgba ground =
            mix(ground_colour(float(x), float(y), float(face) * 17), Rgba{0.52f, 0.58f, 0.62f, 1}, haze * 0.55f);
        p = mix(sky, ground, land);
      }
      picture.set(x, y, p);
      mask.set(x, y, Rgba{land, land, land, 1});
    }
  }
  if (face == 1) {
    // The tower, standing nearer than the hills; its door is the way in.
    const Rgba wall{0.58f, 0.55f, 0.50f, 1};
    for (unsigned y = 110; y < 720; ++y) {
      for (unsigned x = 384; x < 640; ++x) {
        // Above row 150 each 64 columns hold 40 of stone and a gap of 24. Columns 384 to 423 are
        // solid, 424 to 447 open. Skipped pixels keep the sky or hills already there, in both
        // canvases.
        const bool merlon = y >= 150 || (x - 384) % 64 < 40;
        if (!merlon) continue;
        const float side = 0.75f + 0.35f * smoothstep(384, 640, float(x));
        picture.set(x, y, scaled(stone(float(x), float(y), 64, 36, wall), side));
        mask.set(x, y, Rgba{1, 1, 1, 1});
      }
    }
    engine_data::paint(picture, Rgba{0.20f, 0.12f, 0.07f, 1}, 462, 520, 562, 700,
                       [](float x, float y) { return in_arch(x, y, 462, 562, 520); });
    engine_data::paint(picture, Rgba{1.0f, 0.78f, 0.40f, 1}, 496, 260, 528, 330,
                       [](float x, float y) { return in_arch(x, y, 496, 528, 260); });
    // Door, window and this glow all fall within the tower's solid part, where the mask is already
    // white, so they need no mask of their own.
    glow(picture, 512, 292, 60, Rgba{1.0f, 0.8f, 0.45f, 0.35f});
  }
  if (face == 3) {
    // A signpost by the path.
    picture.fill_rect(500, 560, 516, 760, Rgba{0.33f, 0.22f, 0.13f, 1});
    picture.fill_rect(440, 570, 600, 612, Rgba{0.45f, 0.32f, 0.19f, 1});
  }
  std::vector<ScenePicture> out;
  out.push_back({face_name("yard", face) + ".jpg", false, std::move(picture)});
  // The ground face has no sky to let through, so it goes without a mask.
  if (face != 6) out.push_back({face_name("yard", face) + "_msk.tga", true, std::move(mask)});
  return out;
}

std::vector<ScenePicture> roof_face(int face) {
  // Starts as all sky, white with a black mask; face 5 is returned just so.
  Canvas picture(FACE_SIZE, FACE_SIZE, Rgba{1, 1, 1, 1}), mask(FACE_SIZE, FACE_SIZE, Rgba{0, 0, 0, 1});
  const Rgba wall{0.50f, 0.48f, 0.45f, 1};
  if (face == 6) {
    for (unsigned y = 0; y < FACE_SIZE; ++y) {
      for (unsigned x = 0; x < FACE_SIZE; ++x) picture.set(x, y, stone(float(x), float(y), 192, 128, wall));
    }
    // The trapdoor lies where the view comes to rest after the film, looking down past face 1's
    // parapet: straight down is out of reach of the mouse-look, which stops at a slope of -2.
    picture.fill_rect(400, 80, 624, 280, Rgba{0.16f, 0.11f, 0.07f, 1});
    picture.fill_rect(412, 92, 612, 268, Rgba{0.34f, 0.24f, 0.15f, 1});
  } else if (face != 5) {
    // The parapet: merlons and gaps, the same height where two faces meet.
    for (unsigned y = 600; y < FACE_SIZE; ++y) {
      for (unsigned x = 0; x < FACE_SIZE; ++x) {
        // Repeats every 256 columns, 160 of stone and 96 of gap. The shift of 48 puts the face
        // edges inside a merlon: columns 0 to 111 are solid, 112 to 207 open.
        const bool merlon = (x + 48) % 256 < 160;
        // The gaps reach down to row 720 only; below that the wall is unbroken.
        if (!merlon && y < 720) continue;
        const float shade = 0.6f + 0.4f * smoothstep(1024, 600, float(y));
        picture.set(x, y, scaled(stone(float(x), float(y), 96, 48, wall), shade));
        mask.set(x, y, Rgba{1, 1, 1, 1});
      }
    }
  }
  std::vector<ScenePicture> out;
  out.push_back({face_name("roof", face) + ".jpg", false, std::move(picture)});
  if (face != 6) out.push_back({face_name("roof", face) + "_msk.tga", true, std::move(mask)});
  return out;
}

// Face 2 returns early with three pictures; the others give one.
std::vector<ScenePicture> hall_face(int face) {
  Canvas c(FACE_SIZE, FACE_SIZE);
  if (face == 5) {
    paint_ceiling(c);
  } else if (face == 6) {
    paint_planks(c, 96, Rgba{0.42f, 0.30f, 0.19f, 1}, 0.8f);
  } else {
    paint_stone_wall(c, Rgba{0.52f, 0.48f, 0.42f, 1});
    if (face == 1) paint_arch(c, 400, 624, 380, Rgba{0.86f, 0.90f, 0.93f, 1}, 0.2f);   // daylight: the yard
    if (face == 3) paint_arch(c, 380, 644, 300, Rgba{0.16f, 0.12f, 0.08f, 1}, -0.6f);  // lamplight beyond
    if (face == 4) paint_arch(c, 400, 624, 340, Rgba{0.10f, 0.09f, 0.08f, 1}, 0.3f);   // the stair up
    if (face == 2) {
      // The journal goes with the player's first find, the tinderbox when it is taken.
      glow(c, 512, 420, 260, Rgba{1.0f, 0.75f, 0.45f, 0.18f});
      draw_speaking_tube(c);
      draw_shelf(c);
      // Each copy keeps what has been drawn so far: this one the tube and shelf, the next the
      // tinderbox too. Moving a draw call across a copy changes what that variant shows.
      Canvas bare = c;
      draw_tinderbox(c);
      Canvas no_journal = c;
      draw_shelved_journal(c);
      std::vector<ScenePicture> out;
      out.push_back({face_name("hall", face) + ".jpg", false, std::move(c)});
      out.push_back({face_name("hall", face) + "_no_journal.jpg", false, std::move(no_journal)});
      out.push_back({face_name("hall", face) + "_bare_shelf.jpg", false, std::move(bare)});
      return out;
    }
  }
  std::vector<ScenePicture> out;
  out.push_back({face_name("hall", face) + ".jpg", false, std::move(c)});
  return out;
}

std::vector<ScenePicture> desk_face(int face) {
  Canvas c(FACE_SIZE, FACE_SIZE);
  if (face == 5) {
    paint_ceiling(c);
  } else if (face == 6) {
    paint_planks(c, 96, Rgba{0.42f, 0.30f, 0.19f, 1}, 0.7f);
  } else {
    paint_stone_wall(c, Rgba{0.48f, 0.45f, 0.41f, 1});
    if (face == 2) paint_arch(c, 380, 644, 300, Rgba{0.20f, 0.18f, 0.16f, 1}, -0.5f);
    if (face == 1) {
      draw_crate(c);
      // Copied after the crate, which stays, and before the flask, which goes. The desk is then
      // drawn on both so that it covers the lower parts of either.
      Canvas taken = c;
      draw_oil_flask(c);
      const auto desk = [](Canvas& d) {
        const Rgba wood{0.40f, 0.26f, 0.14f, 1};
        d.fill_rect(250, 640, 774, 668, scaled(wood, 1.15f));  // desk top
        d.fill_rect(270, 668, 300, 1024, scaled(wood, 0.7f));
        d.fill_rect(724, 668, 754, 1024, scaled(wood, 0.7f));
        d.fill_rect(420, 600, 600, 642, Rgba{0.86f, 0.80f, 0.64f, 1});  // the ledger, open
        d.fill_rect(508, 600, 512, 642, Rgba{0.45f, 0.38f, 0.28f, 1});
        d.fill_rect(680, 600, 720, 640, Rgba{0.25f, 0.22f, 0.2f, 1});  // lamp base
      };
      desk(c);
      desk(taken);
      // The lamp as found, and as it burns once it is filled (from the flask, so never beside it):
      // taller, whiter and brighter.
      Canvas filled = taken;
      const auto as_found = [](Canvas& d) {
        engine_data::paint(d, Rgba{0.55f, 0.75f, 1.0f, 1}, 670, 500, 730, 600,
                           [](float x, float y) { return length((x - 700) / 24, (y - 560) / 38) <= 1; });
        glow(d, 700, 560, 200, Rgba{0.5f, 0.7f, 1.0f, 0.35f});
      };
      as_found(c);
      as_found(taken);
      engine_data::paint(filled, Rgba{0.7f, 0.88f, 1.0f, 1}, 666, 492, 734, 600,
                         [](float x, float y) { return length((x - 700) / 31, (y - 546) / 54) <= 1; });
      glow(filled, 700, 548, 300, Rgba{0.6f, 0.8f, 1.0f, 0.6f});
      // The white core comes after the glow, which would otherwise tint it.
      engine_data::paint(filled, Rgba{0.95f, 0.98f, 1.0f, 1}, 684, 530, 716, 600,
                         [](float x, float y) { return length((x - 700) / 13, (y - 566) / 30) <= 1; });
      std::vector<ScenePicture> out;
      out.push_back({face_name("desk", face) + ".jpg", false, std::move(c)});
      out.push_back({face_name("desk", face) + "_taken.jpg", false, std::move(taken)});
      out.push_back({face_name("desk", face) + "_lit.jpg", false, std::move(filled)});
      return out;
    }
  }
  std::vector<ScenePicture> out;
  out.push_back({face_name("desk", face) + ".jpg", false, std::move(c)});
  return out;
}

std::vector<ScenePicture> ledger(const engine_data::FontFace& serif) {
  constexpr unsigned W = 800, H = 472;
  Canvas c(W, H);
  for (unsigned y = 0; y < H; ++y) {
    for (unsigned x = 0; x < W; ++x) {
      const float streak = grain().sample(float(x) * 0.2f, float(y) * 2.5f);
      c.set(x, y, scaled(Rgba{0.36f, 0.23f, 0.13f, 1}, 0.7f + 0.3f * streak));
    }
  }
  // Two pages, shaded toward the spine.
  for (unsigned y = 40; y < 420; ++y) {
    for (unsigned x = 70; x < 730; ++x) {
      // 0 at the spine and about 1 at the outer edges. The shading ends at 0.25, some 82 pixels to
      // either side, rising from 0.78 to full tone.
      const float spine = std::fabs(float(x) - 400) / 330;
      const float tone = 0.78f + 0.22f * smoothstep(0.0f, 0.25f, spine);
      const float n = grain().sample(float(x) * 1.3f, float(y) * 1.3f);
      c.set(x, y, scaled(Rgba{0.93f, 0.87f, 0.72f, 1}, tone * (0.94f + 0.06f * n)));
    }
  }
  static const char32_t* LEFT[] = {U"Wickmere, ninth night of thaw.", U"",
                                   U"The lamp on the upper stair",    U"burned blue again tonight.",
                                   U"No oil was added; no hand",      U"touched the wick."};
  static const char32_t* RIGHT[] = {U"I have sealed the cellar door", U"and moved my desk up here.",     U"",
                                    U"If the blue flame returns",     U"I shall follow where it leads.", U"",
                                    U"                        E.V."};
  // Sets each string on its own line, 34 pixels apart with the first baseline at row 100. Nothing
  // wraps, so the strings must be short enough for their page.
  auto write = [&](const char32_t* const* lines, size_t count, float left) {
    const Rgba ink{0.22f, 0.14f, 0.08f, 1};
    for (size_t i = 0; i < count; ++i) {
      float pen = left;
      for (const char32_t* p = lines[i]; *p; ++p) {
        auto glyph = serif.render(*p, 19);
        // A character without a glyph is passed over and takes up no width.
        if (!glyph) continue;
        // Only the drawing position is rounded. The pen keeps its fraction, so rounding errors
        // don't build up along a line.
        const int x0 = int(std::lround(pen)) + glyph->left, y0 = 100 + int(i) * 34 - glyph->top;
        for (int r = 0; r < glyph->rows; ++r) {
          for (int k = 0; k < glyph->width; ++k) {
            // Coverage is stored row by row, one value per pixel, and 255 means full ink.
            c.blend(x0 + k, y0 + r, ink, float(glyph->coverage[size_t(r * glyph->width + k)]) / 255.0f);
          }
        }
        pen += glyph->advance;
      }
    }
  };
  write(LEFT, std::size(LEFT), 95);
  write(RIGHT, std::size(RIGHT), 425);
  // Copied before the key is drawn, so the two pictures differ only by the key and its shadow.
  Canvas taken = c;
  draw_pressed_key(c);
  std::vector<ScenePicture> out;
  out.push_back({"ledger.jpg", false, std::move(c)});
  out.push_back({"ledger_taken.jpg", false, std::move(taken)});
  return out;
}

}  // namespace quorin::sample

namespace quorin::sample {

ScenePicture brass_key() {
  constexpr unsigned S = 64;
  Canvas c(S, S, Rgba{0.16f, 0.12f, 0.09f, 1});
  const Rgba brass{0.78f, 0.6f, 0.25f, 1};
  // The bow: a ring.
  for (unsigned y = 0; y < S; ++y) {
    for (unsigned x = 0; x < S; ++x) {
      const float d = length(float(x) - 18.5f, float(y) - 32.5f);
      // A ring around radius 9, solid from 5.5 to 12.5 and fading out over one more pixel on each
      // side: at a distance of 13 the weight is 0.5.
      c.blend(int(x), int(y), brass, clamp01(4.5f - std::abs(d - 9.0f)));
    }
  }
  // Starts at column 27, within the ring's band, which runs from about 24 to 31 there, so it joins
  // the bow without a gap and stays out of the hole.
  c.fill_rect(27, 30, 56, 35, brass);  // the shank
  c.fill_rect(46, 35, 50, 43, brass);  // the bit
  c.fill_rect(52, 35, 56, 41, brass);
  return {"brass_key.jpg", false, std::move(c)};
}

}  // namespace quorin::sample
