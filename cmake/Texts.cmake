# The game's on-screen texts in each language: po/<code>.po compiled into
# <build>/media/languages/<code>/memory-meadow.mo, where the game finds that
# language's media. gettext names a file pt_BR where the game says pt-BR.
# A catalogue with a broken entry (a bad header, a format that does not
# match its English) stops the build, so it never reaches a player.

find_program(MEADOW_MSGFMT msgfmt NO_CMAKE_FIND_ROOT_PATH REQUIRED)

file(GLOB MEADOW_PO_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
set(MEADOW_CATALOGUES)
foreach(po IN LISTS MEADOW_PO_FILES)
  get_filename_component(po_name ${po} NAME_WE)
  string(REPLACE "_" "-" code ${po_name})
  set(folder ${MEMORY_MEADOW_MEDIA_DIR}/languages/${code})
  add_custom_command(
    OUTPUT ${folder}/memory-meadow.mo
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${MEADOW_MSGFMT} --check --output-file=${folder}/memory-meadow.mo ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${code} texts"
    VERBATIM)
  list(APPEND MEADOW_CATALOGUES ${folder}/memory-meadow.mo)
endforeach()
add_custom_target(meadow-texts ALL DEPENDS ${MEADOW_CATALOGUES})
add_dependencies(memory-meadow meadow-texts)

if(MEMORY_MEADOW_TESTS)
  # Debian's python3 for fontTools, as the media scripts use.
  add_test(NAME texts.catalogues COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/texts/catalogues_test.py
    ${PROJECT_SOURCE_DIR}/po ${MEMORY_MEADOW_MEDIA_DIR}/fonts ${MEMORY_MEADOW_MEDIA_DIR})
  add_test(NAME texts.template COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/texts/template_test.py
    ${PROJECT_SOURCE_DIR})
  add_test(NAME texts.faults COMMAND bash ${PROJECT_SOURCE_DIR}/tests/texts/faults_test.sh
    ${PROJECT_SOURCE_DIR} ${MEMORY_MEADOW_MEDIA_DIR}/fonts ${Python3_EXECUTABLE})
endif()
