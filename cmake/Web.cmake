# The browser build (emcmake, from tools/web.sh): the same layers as the
# desktop game, plus the browser's host beside the window's and the
# headless one, the link flags of the page, and the site: the page, the
# program, the media in parts, the manifest and the service worker.

# Debian's emscripten 3.1.6 brings a libc++ without <coroutine>: the
# stand-in maps it onto <experimental/coroutine>. The game catches
# exceptions in a few places, which emscripten ignores unless told.
target_include_directories(meadow_options INTERFACE ${PROJECT_SOURCE_DIR}/src/platform/web/compat)
target_compile_options(meadow_options INTERFACE -fexceptions -Wno-deprecated-experimental-coroutine)
target_link_options(meadow_options INTERFACE -fexceptions)
# The progress store renames without replacing; the browser's C library
# cannot, and the store then looks first (compat/no_replace_rename.h).
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/store/file_store.cpp PROPERTIES
  COMPILE_OPTIONS "-include;${PROJECT_SOURCE_DIR}/src/platform/web/compat/no_replace_rename.h")

# The browser's sound is Web Audio's (platform/web/web_audio_mixer.*): the
# window's SDL_mixer mixer is not built, and the window's loop, which
# would open it, is never linked in.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/sdl/sdl_mixer.cpp
  TARGET_DIRECTORY meadow_sdl PROPERTIES HEADER_FILE_ONLY ON)

# The browser's host: its frame loop, its store, its page, its sound
# through Web Audio. It draws through the SDL backend and hands the page
# the state dumps.
meadow_layer(meadow_web FOLDERS platform/web USES meadow_sdl meadow_headless)
target_link_libraries(memory-meadow PRIVATE meadow_web)

set(MEADOW_WEB_SOURCE ${PROJECT_SOURCE_DIR}/web)
target_link_options(memory-meadow PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "--pre-js=${MEADOW_WEB_SOURCE}/pre.js"
  "--pre-js=${MEADOW_WEB_SOURCE}/sound.js")
set_property(TARGET memory-meadow APPEND PROPERTY LINK_DEPENDS ${MEADOW_WEB_SOURCE}/pre.js ${MEADOW_WEB_SOURCE}/sound.js)

# The site, in its own folder: everything a static web server needs to
# serve and nothing else. Debian's python3, as for the media.
set(Python3_ROOT_DIR /usr)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(MEMORY_MEADOW_WEB_SITE ${PROJECT_BINARY_DIR}/site CACHE PATH "Where the browser build's site is written")
file(GLOB MEADOW_WEB_PAGE_FILES CONFIGURE_DEPENDS ${MEADOW_WEB_SOURCE}/*)
add_custom_target(meadow-web-site ALL
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/web/make_site.py
    --program $<TARGET_FILE:memory-meadow>
    --media ${PROJECT_BINARY_DIR}/media
    --scenes ${PROJECT_BINARY_DIR}/scenes
    --page ${MEADOW_WEB_SOURCE}
    --icon ${PROJECT_SOURCE_DIR}/packaging/memory-meadow.svg
    --version ${PROJECT_VERSION}
    --out ${MEMORY_MEADOW_WEB_SITE}
  DEPENDS ${MEADOW_WEB_PAGE_FILES} ${PROJECT_SOURCE_DIR}/tools/web/make_site.py
  COMMENT "Writing the web site into ${MEMORY_MEADOW_WEB_SITE}"
  VERBATIM)
add_dependencies(meadow-web-site memory-meadow meadow-media meadow-demo-media meadow-scenes)
