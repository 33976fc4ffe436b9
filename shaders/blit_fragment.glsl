// Blit pass fragment stage (fs_blit): optional contrast-adaptive sharpening (FSR 1 RCAS), then the
// brightness boost. The window always gets alpha 1.

struct Blit {
  float boost;
  float sharpness;  // a plain factor; 0 switches sharpening off
};

uniform sampler2D tex;
uniform Blit blit;

in vec2 v_uv;

out vec4 out_color;

// p counts rows from the top, as the frame texture stores them.
vec3 rcas(ivec2 p) {
  //   b
  // d e f
  //   h
  vec3 b = texel(tex, p + ivec2(0, -1)).rgb;
  vec3 d = texel(tex, p + ivec2(-1, 0)).rgb;
  vec3 e = texel(tex, p).rgb;
  vec3 f = texel(tex, p + ivec2(1, 0)).rgb;
  vec3 h = texel(tex, p + ivec2(0, 1)).rgb;

  float lb = luma(b), ld = luma(d), le = luma(e), lf = luma(f), lh = luma(h);
  float range = max(max(max(lb, ld), max(lf, lh)), le) - min(min(min(lb, ld), min(lf, lh)), le);
  // Less sharpening where the centre alone stands out: that is noise, not an edge.
  float nz = 1.0 - 0.5 * clamp(abs(0.25 * (lb + ld + lf + lh) - le) / max(range, 1e-5), 0.0, 1.0);

  vec3 min4 = min(min(b, d), min(f, h));
  vec3 max4 = max(max(b, d), max(f, h));
  vec3 hit_min = min(min4, e) / max(4.0 * max4, vec3(1e-5));
  vec3 hit_max = (1.0 - max(max4, e)) / min(4.0 * min4 - 4.0, vec3(-1e-5));
  vec3 lobe_rgb = max(-hit_min, hit_max);
  float lobe = max(-(0.25 - 1.0 / 16.0), min(max(lobe_rgb.r, max(lobe_rgb.g, lobe_rgb.b)), 0.0)) *
               blit.sharpness * nz;
  return (lobe * (b + d + f + h) + e) / (4.0 * lobe + 1.0);
}

void fs_blit() {
  vec3 c = texture(tex, v_uv).rgb;
  if (blit.sharpness > 0.0) {
    // The texel this fragment samples, found from its texture coordinate: the window and the frame
    // texture differ in size just after a resize and on high-density displays.
    c = rcas(ivec2(floor(v_uv * vec2(textureSize(tex, 0)))));
  }
  out_color = vec4(min(c * (1.0 + blit.boost), vec3(1.0)), 1.0);
}

void main() { fs_blit(); }
