/*
 * Hands the command line to run_main and exits with its result.
 */
#include "main/run_main.h"

int main(int argc, char** argv) { return quorin::run_main(argc, argv); }
