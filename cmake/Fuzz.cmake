# libFuzzer targets for the two readers of outside bytes: the scene-file
# loader and the progress store. They need clang; tools/fuzz.sh configures a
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

# The game and engine without what needs SDL (the window and the headless
# game's run with its screenshots): the targets use neither, and the fuzz
# build stays quick and free of the SDL libraries.
set(MEADOW_FUZZ_SOURCES ${MEADOW_SOURCES})
list(FILTER MEADOW_FUZZ_SOURCES EXCLUDE REGEX "/src/platform/sdl/|/src/platform/headless/headless_runner\\.cpp$")
add_library(meadow-fuzz-core STATIC EXCLUDE_FROM_ALL ${MEADOW_FUZZ_SOURCES})
target_include_directories(meadow-fuzz-core PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(meadow-fuzz-core PUBLIC meadow_options PRIVATE nlohmann_json::nlohmann_json)
target_compile_definitions(meadow-fuzz-core PUBLIC MEMORY_MEADOW_VERSION="${PROJECT_VERSION}")

function(meadow_add_fuzz_target name source)
  add_executable(${name} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/fuzz/${source})
  target_link_libraries(${name} PRIVATE meadow-fuzz-core)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

meadow_add_fuzz_target(meadow-fuzz-scene scene_loader_fuzz.cpp)
meadow_add_fuzz_target(meadow-fuzz-store store_fuzz.cpp)

# Builds both targets: cmake --build build-fuzz --target meadow-fuzz
add_custom_target(meadow-fuzz DEPENDS meadow-fuzz-scene meadow-fuzz-store)
