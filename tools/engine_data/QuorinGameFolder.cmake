# quorin_game_folder(<target> DIR <dir>
#                    [ENGINE_SCRIPT <lua>] [GAME_SCRIPT <lua> [GAME_SCRIPT_NAME <base>]] [PRECOMPILE]
#                    [ENGINE_ARCHIVE] [ARCHIVE <name> FILES <file>...] [CFG <file>]
#                    [LOOSE <file>...] [DEPENDS <target>...])
#
# Assembles a game folder at build time as the custom target <target> (part of `all`):
#   ENGINE_SCRIPT  becomes quorin.qr with PRECOMPILE (compiled by qrc in the game's 32-bit layout),
#                  else quorin.lua;
#   GAME_SCRIPT    likewise <base>.qr or <base>.lua, <base> being GAME_SCRIPT_NAME or the file's stem;
#   ENGINE_ARCHIVE copies the generated quorin.res;
#   ARCHIVE        packs FILES with qrpack into <name>, each entry named by its file name;
#   CFG            copies the file as quorin.cfg;
#   LOOSE          copies files unchanged;
#   DEPENDS        targets that generate any of the inputs.
# Every step reruns only when its inputs change.
function(quorin_game_folder target)
  cmake_parse_arguments(ARG "PRECOMPILE;ENGINE_ARCHIVE"
    "DIR;ENGINE_SCRIPT;GAME_SCRIPT;GAME_SCRIPT_NAME;ARCHIVE;CFG" "FILES;LOOSE;DEPENDS" ${ARGN})
  if(NOT ARG_DIR)
    message(FATAL_ERROR "quorin_game_folder(${target}): DIR is required")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quorin_game_folder(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(dir ${ARG_DIR})
  set(outputs)
  file(MAKE_DIRECTORY ${dir})

  # One script: compiled to <base>.qr, or copied as <base>.lua.
  macro(_quorin_script source base)
    get_filename_component(_src ${source} ABSOLUTE)
    if(ARG_PRECOMPILE)
      add_custom_command(OUTPUT ${dir}/${base}.qr
        COMMAND qrc ${_src} ${dir}/${base}.qr
        DEPENDS qrc ${_src}
        COMMENT "Compiling ${base}.qr for ${target}")
      list(APPEND outputs ${dir}/${base}.qr)
    else()
      add_custom_command(OUTPUT ${dir}/${base}.lua
        COMMAND ${CMAKE_COMMAND} -E copy ${_src} ${dir}/${base}.lua
        DEPENDS ${_src})
      list(APPEND outputs ${dir}/${base}.lua)
    endif()
  endmacro()

  if(ARG_ENGINE_SCRIPT)
    _quorin_script(${ARG_ENGINE_SCRIPT} quorin)
  endif()
  if(ARG_GAME_SCRIPT)
    set(base ${ARG_GAME_SCRIPT_NAME})
    if(NOT base)
      get_filename_component(base ${ARG_GAME_SCRIPT} NAME_WE)
    endif()
    _quorin_script(${ARG_GAME_SCRIPT} ${base})
  endif()

  if(ARG_ENGINE_ARCHIVE)
    add_custom_command(OUTPUT ${dir}/quorin.res
      COMMAND ${CMAKE_COMMAND} -E copy ${QUORIN_ENGINE_DATA_DIR}/quorin.res ${dir}/quorin.res
      DEPENDS ${QUORIN_ENGINE_DATA_DIR}/quorin.res quorin_engine_res)
    list(APPEND outputs ${dir}/quorin.res)
  endif()

  if(ARG_ARCHIVE)
    set(files)
    foreach(file IN LISTS ARG_FILES)
      get_filename_component(file ${file} ABSOLUTE)
      list(APPEND files ${file})
    endforeach()
    add_custom_command(OUTPUT ${dir}/${ARG_ARCHIVE}
      COMMAND qrpack create ${dir}/${ARG_ARCHIVE} ${files}
      DEPENDS qrpack ${files} ${ARG_DEPENDS}
      COMMENT "Packing ${ARG_ARCHIVE} for ${target}")
    list(APPEND outputs ${dir}/${ARG_ARCHIVE})
  elseif(ARG_FILES)
    message(FATAL_ERROR "quorin_game_folder(${target}): FILES needs ARCHIVE")
  endif()

  if(ARG_CFG)
    get_filename_component(cfg ${ARG_CFG} ABSOLUTE)
    add_custom_command(OUTPUT ${dir}/quorin.cfg
      COMMAND ${CMAKE_COMMAND} -E copy ${cfg} ${dir}/quorin.cfg
      DEPENDS ${cfg})
    list(APPEND outputs ${dir}/quorin.cfg)
  endif()

  foreach(file IN LISTS ARG_LOOSE)
    get_filename_component(file ${file} ABSOLUTE)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${dir}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${dir}/${name}
      DEPENDS ${file} ${ARG_DEPENDS})
    list(APPEND outputs ${dir}/${name})
  endforeach()

  add_custom_target(${target} ALL DEPENDS ${outputs})
  if(ARG_ENGINE_ARCHIVE)
    add_dependencies(${target} quorin_engine_res)
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
endfunction()
