# Precompiled standard and library headers, built once per tree and reused by every module and test.
# A file must be compiled with the header's own options (and, for GCC, the same definitions of the
# macros the headers read), or GCC quietly falls back to the plain headers and clang stops. Builds
# through a compiler cache leave it off, as the cache cannot store them.
set(quorin_pch_default OFF)
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(quorin_pch_default ON)
endif()
option(QUORIN_PCH "Precompile the heavy standard and library headers" ${quorin_pch_default})

set(QUORIN_PCH_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstring> <filesystem> <functional> <memory> <mutex>
  <optional> <span> <string> <string_view> <utility> <vector> <fmt/format.h> <spdlog/spdlog.h>)

if(QUORIN_PCH)
  file(WRITE ${PROJECT_BINARY_DIR}/quorin_pch_anchor.cpp "")
  add_library(quorin_pch_modules OBJECT ${PROJECT_BINARY_DIR}/quorin_pch_anchor.cpp)
  target_link_libraries(quorin_pch_modules PRIVATE spdlog::spdlog fmt::fmt)
  target_precompile_headers(quorin_pch_modules PRIVATE ${QUORIN_PCH_HEADERS})
  if(QUORIN_FUZZ)
    target_compile_options(quorin_pch_modules PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(QUORIN_TESTS)
    add_library(quorin_pch_tests OBJECT ${PROJECT_BINARY_DIR}/quorin_pch_anchor.cpp)
    target_link_libraries(quorin_pch_tests PRIVATE spdlog::spdlog fmt::fmt GTest::gtest GTest::gmock)
    target_precompile_headers(quorin_pch_tests PRIVATE ${QUORIN_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    target_compile_options(quorin_pch_tests PRIVATE ${QUORIN_TEST_OPTIMISATION})
  endif()
endif()

# quorin_reuse_pch(<target> modules|tests)
function(quorin_reuse_pch target kind)
  if(TARGET quorin_pch_${kind})
    target_precompile_headers(${target} REUSE_FROM quorin_pch_${kind})
  endif()
endfunction()
