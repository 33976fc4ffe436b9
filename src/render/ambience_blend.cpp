/*
 * Moves sky, cloud and tint colours toward preset rows and runs the cross-fade of two cloud
 * layers. blend_ambience and advance_cloud_cycle touch separate fields of the same AmbienceBlend,
 * so neither depends on the other's order. Both take a fixed step per call with no elapsed time,
 * so their speed follows the call rate.
 */
#include "render/ambience_blend.h"

#include <cmath>

namespace quorin::render {

namespace {

constexpr AmbiencePreset PRESET_309 = {
    {1.0f, 1.0f, 0.75f}, {0.8f, 0.05f, 0.05f}, {1.0f, 0.7f, 0.55f}, {1.0f, 0.55f, 0.55f, 0.025f}};
constexpr AmbiencePreset PRESET_311 = {
    {0.9f, 0.9f, 0.9f}, {0.55f, 0.65f, 0.8f}, {0.75f, 0.75f, 0.75f}, {1.0f, 1.0f, 1.0f, 0.0f}};
constexpr AmbiencePreset PRESET_317 = {
    {0.45f, 0.5f, 0.6f}, {1.0f, 0.0f, 0.0f}, {0.75f, 0.55f, 0.45f}, {1.0f, 0.25f, 0.25f, 0.02f}};
constexpr AmbiencePreset PRESET_DEFAULT = {
    {0.7f, 0.7f, 0.9f}, {0.15f, 0.15f, 0.8f}, {0.3f, 0.3f, 0.3f}, {0.0f, 0.0f, 0.15f, 0.15f}};

// Each channel moves independently and lands exactly on its target once within one step, so it
// cannot overshoot or oscillate. At a step of 0.0001, going from 0.7 to 0.9 takes about 2000
// calls.
template <size_t N>
void step_toward(std::array<float, N>& value, const std::array<float, N>& target, float step) {
  for (size_t i = 0; i < N; ++i) {
    const float d = target[i] - value[i];
    value[i] = std::fabs(d) <= step ? target[i] : value[i] + (d > 0 ? step : -step);
  }
}

// Adds the step to the timer; true (and the timer back at 0) once it reaches 1.
bool hold_elapsed(float& timer) {
  // At 0.001 a call, a hold lasts about 1000 calls. Resetting on completion lets both hold phases
  // share the one timer.
  timer += CLOUD_TIMER_STEP;
  if (timer < 1.0f) return false;
  timer = 0.0f;
  return true;
}

}  // namespace

// Only 309, 311 and 317 have their own rows; an id between them, such as 310, gets the default.
const AmbiencePreset& ambience_preset(int32_t id) {
  switch (id) {
    case AMBIENCE_PRESET_FIRST:
      return PRESET_309;
    case AMBIENCE_PRESET_FIRST + 2:
      return PRESET_311;
    case AMBIENCE_PRESET_FIRST + 8:
      return PRESET_317;
    default:
      return PRESET_DEFAULT;
  }
}

void blend_ambience(AmbienceBlend& blend, const std::array<int32_t, 3>& ids, bool force) {
  const AmbiencePreset& sky = ambience_preset(ids[0]);
  const AmbiencePreset& clouds = ambience_preset(ids[1]);
  const AmbiencePreset& tint = ambience_preset(ids[2]);
  // A fresh blend holds zeros, so stepping from it would fade in from black; the first call copies
  // the targets instead.
  if (force || !blend.initialized) {
    blend.sky_color = sky.sky_color;
    blend.gradient_color = sky.gradient_color;
    blend.cloud_color = clouds.cloud_color;
    blend.tint_color = tint.tint_color;
    blend.initialized = true;
    return;
  }
  step_toward(blend.sky_color, sky.sky_color, AMBIENCE_COLOR_STEP);
  step_toward(blend.gradient_color, sky.gradient_color, AMBIENCE_COLOR_STEP);
  step_toward(blend.cloud_color, clouds.cloud_color, AMBIENCE_COLOR_STEP);
  step_toward(blend.tint_color, tint.tint_color, AMBIENCE_TINT_STEP);
}

// From the initial alphas 1 and 0, phase 0 raises b to 0.5 in about 1000 calls, then phase 1
// brings b to 1 while a falls to about 0.5. After the hold, phases 4 and 5 do the same with the
// layers swapped. Each test follows its step, so a phase always makes at least one change.
void advance_cloud_cycle(AmbienceBlend& blend) {
  float& a = blend.cloud_alpha[0];
  float& b = blend.cloud_alpha[1];
  switch (blend.cloud_phase) {
    case 0:
      b += CLOUD_ALPHA_STEP;
      if (b >= 0.5f) blend.cloud_phase = 1;
      return;
    case 1:
      a -= CLOUD_ALPHA_STEP;
      b += CLOUD_ALPHA_STEP;
      if (b >= 1.0f) blend.cloud_phase = 3;
      return;
    case 3:
      if (hold_elapsed(blend.cloud_timer)) blend.cloud_phase = 4;
      return;
    case 4:
      a += CLOUD_ALPHA_STEP;
      if (a >= 0.5f) blend.cloud_phase = 5;
      return;
    case 5:
      a += CLOUD_ALPHA_STEP;
      b -= CLOUD_ALPHA_STEP;
      if (a >= 1.0f) blend.cloud_phase = 6;
      return;
    default:  // 6, and 2 which no phase leads to
      if (hold_elapsed(blend.cloud_timer)) blend.cloud_phase = 0;
      return;
  }
}

}  // namespace quorin::render
