// Helpers shared by every stage. Each stage is compiled as "#version 330 core", its defines, this
// file, then the stage's own file.

float luma(vec3 c) { return 0.5 * c.b + 0.5 * c.r + c.g; }

// texelFetch outside the texture is undefined in GL, so the edge texel stands in.
vec4 texel(sampler2D t, ivec2 p) {
  ivec2 size = textureSize(t, 0);
  return texelFetch(t, clamp(p, ivec2(0), size - 1), 0);
}
