# libFuzzer targets for the readers of outside bytes: the scene-file
# loader, the progress store, the first look at a family photo and a
# language's catalogue of texts. They need clang; tools/fuzz.sh configures a
# build folder of their own and builds only them.

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR
    "MEMORY_MEADOW_FUZZ needs clang (libFuzzer), but this build folder uses "
    "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER}. Configure a separate folder with "
    "-DCMAKE_CXX_COMPILER=clang++, or run: bash tools/fuzz.sh")
endif()

# Everything is instrumented for coverage and checked by the sanitizers, the
# game's own code as much as the targets'. Assertions stay on, whatever the
# build type: a broken invariant is exactly what a fuzzer should report.
target_compile_options(meadow_options INTERFACE
  -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -fno-omit-frame-pointer -UNDEBUG)
target_link_options(meadow_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)

# The targets link the game and the headless backend, never the window's
# SDL layer: the fuzz build stays quick and free of the SDL libraries.
function(meadow_add_fuzz_target name source)
  add_executable(${name} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/fuzz/${source})
  target_link_libraries(${name} PRIVATE meadow_game meadow_headless)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

meadow_add_fuzz_target(meadow-fuzz-scene scene_loader_fuzz.cpp)
meadow_add_fuzz_target(meadow-fuzz-store store_fuzz.cpp)
meadow_add_fuzz_target(meadow-fuzz-photo photo_header_fuzz.cpp)
meadow_add_fuzz_target(meadow-fuzz-catalogue catalogue_fuzz.cpp)

# Builds every target: cmake --build build-fuzz --target meadow-fuzz
add_custom_target(meadow-fuzz DEPENDS meadow-fuzz-scene meadow-fuzz-store meadow-fuzz-photo meadow-fuzz-catalogue)
