// Quad pass fragment stage: fs, or fs_easu (with QUORIN_EASU defined) for magnified scene pictures,
// an edge-adaptive 12-tap upscaler (FSR 1 EASU).

uniform sampler2D tex;

in vec2 v_uv;
in vec4 v_color;

out vec4 out_color;

vec4 fs() { return texture(tex, v_uv) * v_color; }

// Accumulates the edge direction and strength around one texel of the 2 x 2 quad, from the luma of the
// texel (lc) and its neighbours above (la), left (lb), right (ld) and below (le).
void easu_set(inout vec2 dir, inout float len, float w, float la, float lb, float lc, float ld, float le) {
  float dir_x = ld - lb;
  float len_x = clamp(abs(dir_x) / max(max(abs(ld - lc), abs(lc - lb)), 1e-5), 0.0, 1.0);
  len_x *= len_x;
  float dir_y = le - la;
  float len_y = clamp(abs(dir_y) / max(max(abs(le - lc), abs(lc - la)), 1e-5), 0.0, 1.0);
  len_y *= len_y;
  dir += vec2(dir_x, dir_y) * w;
  len += (len_x + len_y) * w;
}

// One tap of the lanczos-like kernel, stretched along the edge.
void easu_tap(inout vec3 acc, inout float acc_w, vec2 off, vec2 dir, vec2 s, float lobe, float clip, vec3 c) {
  vec2 v = vec2(off.x * dir.x + off.y * dir.y, -off.x * dir.y + off.y * dir.x) * s;
  float d2 = min(dot(v, v), clip);
  float wb = 0.4 * d2 - 1.0;
  float wa = lobe * d2 - 1.0;
  float w = (1.5625 * wb * wb - 0.5625) * (wa * wa);
  acc += c * w;
  acc_w += w;
}

vec3 easu(vec2 uv) {
  vec2 pp = uv * vec2(textureSize(tex, 0)) - 0.5;
  vec2 fp = floor(pp);
  ivec2 base = ivec2(fp);
  vec2 fr = pp - fp;

  //    b c
  //  e f g h
  //  i j k l
  //    n o
  vec3 b = texel(tex, base + ivec2(0, -1)).rgb;
  vec3 c = texel(tex, base + ivec2(1, -1)).rgb;
  vec3 e = texel(tex, base + ivec2(-1, 0)).rgb;
  vec3 f = texel(tex, base + ivec2(0, 0)).rgb;
  vec3 g = texel(tex, base + ivec2(1, 0)).rgb;
  vec3 h = texel(tex, base + ivec2(2, 0)).rgb;
  vec3 i = texel(tex, base + ivec2(-1, 1)).rgb;
  vec3 j = texel(tex, base + ivec2(0, 1)).rgb;
  vec3 k = texel(tex, base + ivec2(1, 1)).rgb;
  vec3 l = texel(tex, base + ivec2(2, 1)).rgb;
  vec3 n = texel(tex, base + ivec2(0, 2)).rgb;
  vec3 o = texel(tex, base + ivec2(1, 2)).rgb;

  float lb = luma(b), lc = luma(c), le = luma(e), lf = luma(f), lg = luma(g), lh = luma(h);
  float li = luma(i), lj = luma(j), lk = luma(k), ll = luma(l), ln = luma(n), lo = luma(o);

  vec2 dir = vec2(0.0);
  float len = 0.0;
  easu_set(dir, len, (1.0 - fr.x) * (1.0 - fr.y), lb, le, lf, lg, lj);
  easu_set(dir, len, fr.x * (1.0 - fr.y), lc, lf, lg, lh, lk);
  easu_set(dir, len, (1.0 - fr.x) * fr.y, lf, li, lj, lk, ln);
  easu_set(dir, len, fr.x * fr.y, lg, lj, lk, ll, lo);

  float dir2 = dot(dir, dir);
  // A flat neighbourhood has no direction; any axis will do.
  dir = dir2 < 1.0 / 32768.0 ? vec2(1.0, 0.0) : dir * inversesqrt(dir2);
  len = 0.5 * len;
  len *= len;
  float stretch = dot(dir, dir) / max(max(abs(dir.x), abs(dir.y)), 1e-5);
  vec2 s = vec2(1.0 + (stretch - 1.0) * len, 1.0 - 0.5 * len);
  float lobe = 0.5 + ((1.0 / 4.0 - 0.04) - 0.5) * len;
  float clip = 1.0 / lobe;

  vec3 acc = vec3(0.0);
  float acc_w = 0.0;
  easu_tap(acc, acc_w, vec2(0.0, -1.0) - fr, dir, s, lobe, clip, b);
  easu_tap(acc, acc_w, vec2(1.0, -1.0) - fr, dir, s, lobe, clip, c);
  easu_tap(acc, acc_w, vec2(-1.0, 1.0) - fr, dir, s, lobe, clip, i);
  easu_tap(acc, acc_w, vec2(0.0, 1.0) - fr, dir, s, lobe, clip, j);
  easu_tap(acc, acc_w, vec2(0.0, 0.0) - fr, dir, s, lobe, clip, f);
  easu_tap(acc, acc_w, vec2(-1.0, 0.0) - fr, dir, s, lobe, clip, e);
  easu_tap(acc, acc_w, vec2(1.0, 1.0) - fr, dir, s, lobe, clip, k);
  easu_tap(acc, acc_w, vec2(2.0, 1.0) - fr, dir, s, lobe, clip, l);
  easu_tap(acc, acc_w, vec2(2.0, 0.0) - fr, dir, s, lobe, clip, h);
  easu_tap(acc, acc_w, vec2(1.0, 0.0) - fr, dir, s, lobe, clip, g);
  easu_tap(acc, acc_w, vec2(1.0, 2.0) - fr, dir, s, lobe, clip, o);
  easu_tap(acc, acc_w, vec2(0.0, 2.0) - fr, dir, s, lobe, clip, n);

  // Clamping to the 2 x 2 quad removes the kernel's ringing.
  vec3 lo_c = min(min(f, g), min(j, k));
  vec3 hi_c = max(max(f, g), max(j, k));
  return clamp(acc / acc_w, lo_c, hi_c);
}

vec4 fs_easu() {
  // Sampled before any branch: derivatives must come from uniform control flow.
  vec4 smp = texture(tex, v_uv);
  vec2 footprint = fwidth(v_uv * vec2(textureSize(tex, 0)));
  if (max(footprint.x, footprint.y) > 1.0) return smp * v_color;
  return vec4(easu(v_uv), smp.a) * v_color;
}

void main() {
#ifdef QUORIN_EASU
  out_color = fs_easu();
#else
  out_color = fs();
#endif
}
