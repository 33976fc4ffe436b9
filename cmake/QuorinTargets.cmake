# Helpers that keep the per-module CMakeLists.txt files to a few lines each.

# Adds every direct sub-folder of <dir> that has a CMakeLists.txt, in name order.
function(quorin_add_subdirectories dir)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# quorin_module(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library quorin_<name> (alias quorin::<name>); headers are included as "<name>/file.h".
function(quorin_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(quorin_${name} STATIC ${ARG_SOURCES})
  add_library(quorin::${name} ALIAS quorin_${name})
  target_include_directories(quorin_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(quorin_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  quorin_reuse_pch(quorin_${name} modules)
  if(QUORIN_FUZZ)
    # Coverage for the fuzzers to steer by; the tests linking these libraries ignore it.
    target_compile_options(quorin_${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  quorin_record_module(${name} "${ARG_SOURCES}" "${ARG_DEPS};${ARG_PRIVATE_DEPS}")
endfunction()

# quorin_module_group(<name> DEPS ...): quorin::<name> stands for the modules it links, with no code.
function(quorin_module_group name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_library(quorin_${name} INTERFACE)
  add_library(quorin::${name} ALIAS quorin_${name})
  target_link_libraries(quorin_${name} INTERFACE ${ARG_DEPS})
  quorin_record_module(${name} "" "${ARG_DEPS}")
endfunction()

# Records a module for the include check: its source files and what it may use.
function(quorin_record_module name sources deps)
  set(files "")
  foreach(source IN LISTS sources)
    get_filename_component(file ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND files ${file})
  endforeach()
  list(FILTER deps EXCLUDE REGEX "^$")
  list(JOIN files "," files)
  list(JOIN deps "," deps)
  if(NOT files)
    set(files "-")
  endif()
  if(NOT deps)
    set(deps "-")
  endif()
  set_property(GLOBAL APPEND PROPERTY QUORIN_MODULE_GRAPH "${name} ${CMAKE_CURRENT_SOURCE_DIR} ${files} ${deps}")
endfunction()

# Writes the recorded modules, one a line ("name folder sources deps", lists comma-separated, "-" when empty), for
# scripts/check_includes.py.
function(quorin_write_module_graph file)
  get_property(lines GLOBAL PROPERTY QUORIN_MODULE_GRAPH)
  list(JOIN lines "\n" text)
  file(WRITE ${file} "${text}\n")
endfunction()

# Optimised trees build the test programs at -O1: their own code is set-up and assertions, while the
# code they test comes from the modules at the tree's level. The tests' precompiled header shares it.
set(QUORIN_TEST_OPTIMISATION $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>)

# quorin_test(<name> SOURCES ... [DEPS ...] [ENVIRONMENT ...] [LABELS ...] [THREADS])
# A GoogleTest program registered with CTest. Tests run under Xvfb in CI. ENVIRONMENT holds
# arguments for env(1) that apply to every test of the program, e.g. "-u" "DISPLAY" or "NAME=value"
# (fatal-path tests unset DISPLAY so that the error box fails at once). THREADS marks a program
# whose tests run the engine's own threads: a QUORIN_TSAN tree builds and runs only those.
function(quorin_test name)
  cmake_parse_arguments(ARG "THREADS" "" "SOURCES;DEPS;ENVIRONMENT;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} quorin::test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE ${QUORIN_TEST_OPTIMISATION})
  quorin_reuse_pch(${name} tests)
  if(QUORIN_TSAN)
    if(NOT ARG_THREADS)
      # Still a target, for the settings the folder's CMakeLists.txt gives it, but neither built nor run.
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
      return()
    endif()
    add_dependencies(quorin_thread_tests ${name})
  endif()
  if(QUORIN_SANITIZE)
    # The program's own dlclose wins over libc's for every library it loads.
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:quorin_keep_loaded_objects>)
    target_link_options(${name} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
  endif()
  if(ARG_ENVIRONMENT)
    # CTest runs the program through this launcher, both to list its tests and to run them.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;${ARG_ENVIRONMENT}")
  endif()
  # llvmpipe draws on the calling thread: its rasterizer threads may still be signalling a fence that
  # the drawing thread has already seen done and freed (ThreadSanitizer shows it at every frame), which
  # under load corrupted a game run's heap. Game runs started by a test inherit it.
  if(ARG_LABELS)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "LP_NUM_THREADS=0")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "LP_NUM_THREADS=0")
  endif()
endfunction()

# quorin_benchmark(<name> SOURCES ... [DEPS ...])
function(quorin_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# quorin_fuzzer(<name> SOURCES ... [DEPS ...]): a libFuzzer target, built only with QUORIN_FUZZ.
function(quorin_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  add_dependencies(quorin_fuzzers ${name})
endfunction()
