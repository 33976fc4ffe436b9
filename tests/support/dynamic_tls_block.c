/* Sanitizer trees only: a library with thread-local data of its own, loaded with dlopen so that glibc
 * gives each thread that touches it a block from malloc. */
__thread char quorin_tls_block[40];

char* quorin_touch_tls(void) {
  quorin_tls_block[0] = 1;
  return quorin_tls_block;
}
