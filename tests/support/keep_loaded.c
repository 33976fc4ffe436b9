/* Sanitizer builds only: shared libraries are never unmapped, so that a leak the GL driver keeps until
 * exit is reported under the driver's own name (which the leak suppressions match) and not as an
 * unknown module. Linked into every test program and preloaded into the programs the tests start. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
