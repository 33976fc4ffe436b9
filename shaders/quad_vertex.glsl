// Quad pass vertex stage (vs). Positions arrive in clip space. The frame target is stored top row
// first, so y is negated here: captures, read-back rows and the blit then need no flips.

layout(location = 0) in vec4 in_pos;
layout(location = 1) in vec2 in_uv;
layout(location = 2) in vec4 in_color;

out vec2 v_uv;
out vec4 v_color;

void vs() {
  v_uv = in_uv;
  v_color = in_color;
  gl_Position = vec4(in_pos.x, -in_pos.y, in_pos.z, in_pos.w);
}

void main() { vs(); }
