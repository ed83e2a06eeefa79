# The README's pictures: `cmake --build <build> --target meadow-screenshots`
# plays the game headless on fixed seeds and writes every scene's picture to
# docs/screenshots/ in the source tree, ready to commit. Not part of a normal
# build: the pictures change only when someone means them to.

add_custom_target(meadow-screenshots
  COMMAND bash ${PROJECT_SOURCE_DIR}/tools/screenshots.sh
    $<TARGET_FILE:memory-meadow> ${PROJECT_SOURCE_DIR}/docs/screenshots
  DEPENDS memory-meadow
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "Rendering the README screenshots into docs/screenshots"
  USES_TERMINAL
  VERBATIM)
