# Installing the game: `cmake --install <build> --prefix P` gives
#   P/bin/memory-meadow
#   P/share/memory-meadow/scenes    the scene files and their templates
#   P/share/memory-meadow/media     the generated pictures, sounds, fonts and media.json,
#                                   and each language's texts and media in languages/
#   P/share/applications/memory-meadow.desktop
#   P/share/icons/hicolor/256x256/apps/memory-meadow.png
# The game looks for share/memory-meadow one folder up from its program, so
# the folder names here are fixed rather than taken from GNUInstallDirs: a
# changed bin or data folder would leave an installed game without its media.

set(MEADOW_INSTALL_DATA share/memory-meadow)
set(MEADOW_INSTALL_MEDIA_FROM ${PROJECT_BINARY_DIR}/media)

install(TARGETS memory-meadow RUNTIME DESTINATION bin)

# The recipes are what the build makes the demo's media from; a player never
# needs them, nor the folder's hidden place-holders.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/scenes/
  DESTINATION ${MEADOW_INSTALL_DATA}/scenes
  PATTERN recipes EXCLUDE
  PATTERN ".*" EXCLUDE)

# Only what the game reads: the manifest and the files it names. The
# generators' hidden records of what each file was made from (.recipes-*,
# .outline/) and their part-catalogues stay in the build tree.
install(FILES ${MEADOW_INSTALL_MEDIA_FROM}/media.json DESTINATION ${MEADOW_INSTALL_DATA}/media)
install(DIRECTORY
    ${MEADOW_INSTALL_MEDIA_FROM}/pictures
    ${MEADOW_INSTALL_MEDIA_FROM}/sounds
    ${MEADOW_INSTALL_MEDIA_FROM}/fonts
    ${MEADOW_INSTALL_MEDIA_FROM}/languages
  DESTINATION ${MEADOW_INSTALL_DATA}/media
  PATTERN ".*" EXCLUDE
  PATTERN parts EXCLUDE)

# Desktop integration: a menu entry and its icon, drawn from our own SVG.
find_program(MEADOW_RSVG_CONVERT rsvg-convert REQUIRED)
set(MEADOW_ICON_SOURCE ${PROJECT_SOURCE_DIR}/packaging/memory-meadow.svg)
set(MEADOW_ICON ${PROJECT_BINARY_DIR}/packaging/memory-meadow.png)
add_custom_command(
  OUTPUT ${MEADOW_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND ${MEADOW_RSVG_CONVERT} --width 256 --height 256 --output ${MEADOW_ICON} ${MEADOW_ICON_SOURCE}
  DEPENDS ${MEADOW_ICON_SOURCE}
  COMMENT "Drawing the application icon"
  VERBATIM)
add_custom_target(meadow-icon ALL DEPENDS ${MEADOW_ICON})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/memory-meadow.desktop DESTINATION share/applications)
install(FILES ${MEADOW_ICON} DESTINATION share/icons/hicolor/256x256/apps)
