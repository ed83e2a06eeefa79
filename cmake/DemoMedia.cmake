# The demo scene's media, made at build time from the recipes in
# scenes/recipes/demo: pictures rasterised from SVG and a sound made by sox,
# in <build>/media beside the fonts and the main media. The script adds its
# own part of the catalogue and merges the manifest; it reruns only when it
# or a recipe changes.

file(GLOB MEADOW_DEMO_RECIPES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scenes/recipes/demo/*.svg)
set(MEADOW_DEMO_MEDIA_SCRIPT ${PROJECT_SOURCE_DIR}/tools/media/make_demo_media.sh)

# The script leaves unchanged files untouched, so a stamp tells the build it ran.
set(MEADOW_DEMO_MEDIA_STAMP ${PROJECT_BINARY_DIR}/media/.demo-generated)
add_custom_command(
  OUTPUT ${MEADOW_DEMO_MEDIA_STAMP}
  COMMAND bash ${MEADOW_DEMO_MEDIA_SCRIPT} ${PROJECT_BINARY_DIR}/media
  COMMAND ${CMAKE_COMMAND} -E touch ${MEADOW_DEMO_MEDIA_STAMP}
  DEPENDS ${MEADOW_DEMO_MEDIA_SCRIPT} ${MEADOW_DEMO_RECIPES}
  COMMENT "Making the demo media"
  VERBATIM)
add_custom_target(meadow-demo-media ALL DEPENDS ${MEADOW_DEMO_MEDIA_STAMP})
add_dependencies(memory-meadow meadow-demo-media)

# When the main media is built too, the demo merges after it, so the two
# never write the manifest at the same moment.
function(meadow_demo_media_after_main_media)
  if(TARGET meadow-media)
    add_dependencies(meadow-demo-media meadow-media)
  endif()
endfunction()
cmake_language(DEFER CALL meadow_demo_media_after_main_media)
