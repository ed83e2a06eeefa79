# The game is built as layers, one static library each, and a layer sees the
# headers of exactly the layers it links: each gets an include folder of its
# own under the build folder, holding links to its source folders only. An
# include of a layer above (game code in the engine's core, say) or of SDL
# outside the window's backend finds no such file, so it fails to build.

# meadow_layer(<target> FOLDERS <folders under src/>... [USES <targets>...]
#              [PRIVATE_USES <targets>...])
function(meadow_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "FOLDERS;USES;PRIVATE_USES")
  set(include_root ${PROJECT_BINARY_DIR}/layers/${target})
  set(sources)
  foreach(folder IN LISTS LAYER_FOLDERS)
    set(source_folder ${PROJECT_SOURCE_DIR}/src/${folder})
    if(NOT IS_DIRECTORY ${source_folder})
      message(FATAL_ERROR "layer ${target}: no folder src/${folder}")
    endif()
    get_filename_component(link_parent ${include_root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${link_parent})
    file(CREATE_LINK ${source_folder} ${include_root}/${folder} SYMBOLIC)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${source_folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${include_root})
  target_link_libraries(${target} PUBLIC meadow_options ${LAYER_USES} PRIVATE ${LAYER_PRIVATE_USES})
endfunction()

# From the bottom up. Beside each, what it is and what it may use.
# Logging, notices, random numbers, paths, the command line, app services.
meadow_layer(meadow_base FOLDERS platform/app)
# The settings store: the interface, the file on disk, an in-memory one.
meadow_layer(meadow_store FOLDERS platform/store USES meadow_base)
# The core: scene graph, sequences, tweens, audio sources, the engine's frame.
meadow_layer(meadow_core
  FOLDERS platform/scene platform/sequence platform/tween platform/audio platform/engine
  USES meadow_base meadow_store)
# Scene files and the media catalogue: the only readers of JSON.
meadow_layer(meadow_loader FOLDERS platform/loader USES meadow_core PRIVATE_USES nlohmann_json::nlohmann_json)
# What every host does to start the game, whatever draws it.
meadow_layer(meadow_host FOLDERS platform/host USES meadow_core meadow_loader meadow_store)
# The backends, side by side: the virtual clock, and the SDL window.
meadow_layer(meadow_headless FOLDERS platform/headless USES meadow_host
  PRIVATE_USES nlohmann_json::nlohmann_json)
meadow_layer(meadow_sdl FOLDERS platform/sdl USES meadow_host
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf $<$<NOT:$<BOOL:${EMSCRIPTEN}>>:SDL2_mixer::SDL2_mixer>)
# The game's modules: shared state, board, bonus, navigation, menus. They
# know the engine's core and nothing of any backend.
meadow_layer(meadow_gameplay FOLDERS state board bonus navigation menus USES meadow_core)
# The wiring of the game: every controller registered, its settings file
# read, the autoplayers.
meadow_layer(meadow_game FOLDERS game USES meadow_gameplay meadow_loader)
