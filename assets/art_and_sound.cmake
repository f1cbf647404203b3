# Pictures and sounds are made from committed sources at build time, straight into
# the package under the asset paths the game asks for.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(SOX sox REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Every SVG under art/ui/<Folder>/<name>.svg becomes the interface sprite
# "<Folder>/<name>", rendered at the size the SVG declares (reference pixels).
set(UI_ART_DIR ${CMAKE_CURRENT_SOURCE_DIR}/art/ui)
set(UI_SPRITE_DIR ${PINYINRUN_PACKAGE_DIR}/Assets/GameMain/GMResources/UI/Sprites)
file(GLOB_RECURSE UI_ART_SOURCES CONFIGURE_DEPENDS ${UI_ART_DIR}/*.svg)
set(UI_SPRITES)
foreach(src ${UI_ART_SOURCES})
  file(RELATIVE_PATH rel ${UI_ART_DIR} ${src})
  string(REGEX REPLACE "\\.svg$" ".png" rel ${rel})
  set(dst ${UI_SPRITE_DIR}/${rel})
  get_filename_component(dstDir ${dst} DIRECTORY)
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dstDir}
    COMMAND ${RSVG_CONVERT} --format=png --output=${dst} ${src}
    DEPENDS ${src}
    VERBATIM)
  list(APPEND UI_SPRITES ${dst})
endforeach()
add_custom_target(ui_sprites DEPENDS ${UI_SPRITES})

# The sound script reads the two sound tables and names its outputs itself, so a
# new table row adds an output (or fails the configure step when it has no recipe).
set(SOUND_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/sounds/make_sounds.py)
set(SOUND_TABLE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/package/Assets/GameMain/GMResources/DataTables/Txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${SOUND_SCRIPT} ${SOUND_TABLE_DIR}/SoundInfo.txt ${SOUND_TABLE_DIR}/UISoundInfo.txt)
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${SOUND_SCRIPT} --tables ${SOUND_TABLE_DIR} --list
  OUTPUT_VARIABLE SOUND_OUTPUTS_REL
  RESULT_VARIABLE soundListResult
  ERROR_VARIABLE soundListError
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT soundListResult EQUAL 0)
  message(FATAL_ERROR "The sound tables cannot be synthesised: ${soundListError}")
endif()
# Two rows may share one recording (music played under two ids).
list(REMOVE_DUPLICATES SOUND_OUTPUTS_REL)
set(SOUND_OUTPUTS)
foreach(rel ${SOUND_OUTPUTS_REL})
  list(APPEND SOUND_OUTPUTS ${PINYINRUN_PACKAGE_DIR}/${rel})
endforeach()
add_custom_command(OUTPUT ${SOUND_OUTPUTS}
  COMMAND ${Python3_EXECUTABLE} ${SOUND_SCRIPT} --tables ${SOUND_TABLE_DIR} --out ${PINYINRUN_PACKAGE_DIR} --sox ${SOX}
  DEPENDS ${SOUND_SCRIPT} ${SOUND_TABLE_DIR}/SoundInfo.txt ${SOUND_TABLE_DIR}/UISoundInfo.txt
  COMMENT "Synthesising the game's music and sounds"
  VERBATIM)
add_custom_target(game_sounds DEPENDS ${SOUND_OUTPUTS})

add_dependencies(package_assets ui_sprites game_sounds)
