# The layer check:  cmake -DKELVRA_TREE=<source tree> -P cmake/CheckLayers.cmake
#
# Reads the .h and .cpp files of every layer folder of the tree and fails,
# naming file and line, on each include of a header of a folder that is not
# below the including one in cmake/Layers.cmake: a folder above it, a sibling
# beside it, or one outside the layers (sim/, tests/, bench/, tools/, which
# may themselves include anything and are not read).

cmake_minimum_required(VERSION 3.24)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

if(NOT KELVRA_TREE OR NOT IS_DIRECTORY "${KELVRA_TREE}")
  message(FATAL_ERROR "Give the tree to check: -DKELVRA_TREE=<folder>")
endif()
get_filename_component(KELVRA_TREE "${KELVRA_TREE}" ABSOLUTE)

# Folders at the top of the tree that an include may name.
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${KELVRA_TREE}" "${KELVRA_TREE}/*")
set(folders ${KELVRA_LAYERS} ${KELVRA_LAYER_EXEMPT})
foreach(entry ${entries})
  if(IS_DIRECTORY "${KELVRA_TREE}/${entry}")
    list(APPEND folders ${entry})
  endif()
endforeach()
list(REMOVE_DUPLICATES folders)

set(checked 0)
set(violations 0)
foreach(layer ${KELVRA_LAYERS})
  if(NOT IS_DIRECTORY "${KELVRA_TREE}/${layer}")
    continue()
  endif()
  list(FIND KELVRA_LAYERS ${layer} layer_index)
  file(GLOB_RECURSE files RELATIVE "${KELVRA_TREE}" "${KELVRA_TREE}/${layer}/*.h" "${KELVRA_TREE}/${layer}/*.cpp")
  list(SORT files)
  foreach(file ${files})
    math(EXPR checked "${checked} + 1")
    file(READ "${KELVRA_TREE}/${file}" text)
    # One list element per line: characters that CMake lists treat specially
    # are taken out first, so that line numbers stay true.
    string(REGEX REPLACE "[][;\\\\]" "_" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"(([^\"/]+)/[^\"]*)\"")
        continue()
      endif()
      set(header ${CMAKE_MATCH_1})
      set(folder ${CMAKE_MATCH_2})
      if(folder STREQUAL layer OR folder IN_LIST KELVRA_LAYER_BELOW_${layer} OR NOT folder IN_LIST folders)
        continue()
      endif()
      list(FIND KELVRA_LAYERS ${folder} folder_index)
      if(folder_index EQUAL -1)
        set(where "outside the layers")
      elseif(folder_index GREATER layer_index)
        set(where "above it")
      else()
        set(where "beside it")
      endif()
      message("${file}:${number}: ${layer} includes \"${header}\" of ${folder}, ${where}")
      math(EXPR violations "${violations} + 1")
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "Layer check: ${violations} include(s) break the order of cmake/Layers.cmake")
endif()
message(STATUS "Layer check: ${checked} files, every include within the layers")
