// Blit pass vertex stage (vs_blit): one triangle over the whole window, no vertex buffer.

out vec2 v_uv;

void vs_blit() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_uv = vec2((p.x + 1.0) / 2.0, (1.0 - p.y) / 2.0);
  gl_Position = vec4(p, 0.0, 1.0);
}

void main() { vs_blit(); }
