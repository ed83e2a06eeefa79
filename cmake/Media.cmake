# The game's media: generated from our recipes and installed packages into
# the build tree. The generators keep their own record of what each file was
# made from, so this step is quick when nothing changed and regenerates only
# what a changed recipe affects.

# Debian's own python3: the media scripts use Python modules from Debian
# packages (tools/setup.sh), which another python3 met first on the PATH
# (pyenv, a virtual environment) would not see.
set(Python3_ROOT_DIR /usr)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(MEMORY_MEADOW_MEDIA_DIR ${PROJECT_BINARY_DIR}/media)
set(MEMORY_MEADOW_EMOJI_DIR ${PROJECT_SOURCE_DIR}/.cache/media-npm/node_modules/fluentui-emoji
  CACHE PATH "The fluentui-emoji package folder (installed by tools/setup.sh)")
file(GLOB_RECURSE MEADOW_MEDIA_RECIPES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/media/*)
# The translations of the words drawn into pictures.
file(GLOB MEADOW_MEDIA_WORDS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)

include(ProcessorCount)
ProcessorCount(MEADOW_CORES)
if(MEADOW_CORES EQUAL 0)
  set(MEADOW_CORES 2)
endif()

add_custom_command(
  OUTPUT ${MEMORY_MEADOW_MEDIA_DIR}/.generated
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/media/build_media.py
    --out ${MEMORY_MEADOW_MEDIA_DIR} --emoji ${MEMORY_MEADOW_EMOJI_DIR} -j ${MEADOW_CORES}
  COMMAND ${CMAKE_COMMAND} -E touch ${MEMORY_MEADOW_MEDIA_DIR}/.generated
  DEPENDS ${MEADOW_MEDIA_RECIPES} ${MEADOW_MEDIA_WORDS}
  COMMENT "Generating pictures, voices, sounds and music"
  VERBATIM)
add_custom_target(meadow-media ALL DEPENDS ${MEMORY_MEADOW_MEDIA_DIR}/.generated)
add_dependencies(memory-meadow meadow-media)

# Review aids: a contact sheet of every picture and a table of every clip.
add_custom_target(meadow-media-review
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/media/review_media.py
    --media ${MEMORY_MEADOW_MEDIA_DIR} --out ${PROJECT_BINARY_DIR}/media-review
  DEPENDS meadow-media
  COMMENT "Writing the media contact sheet and clip table to media-review/"
  VERBATIM)
