# Build helpers shared by the tree.
#
# Each layer folder (cmake/Layers.cmake) becomes one library, kelvra_<folder>,
# linking only the libraries of the folders below it. Sources that include
# "core/Edition.h" hold an edition switch: they are left out of the shared
# library and compiled once per edition instead, into an object library
# kelvra_<folder>_<Edition> that goes straight into that edition's programs.
# Objects come first on the link line, so the library of any layer may call
# into them and they may call any library. A main.cpp goes into the programs
# only.

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

set(KELVRA_EDITIONS Brask Gorvel Vandrel)
set(KELVRA_QT_MODULES Core Gui Widgets Network Bluetooth SerialBus)

function(kelvra_edition_target target edition)
  string(TOUPPER ${edition} upper)
  target_compile_definitions(${target} PRIVATE KELVRA_EDITION_${upper})
endfunction()

# The file name of an edition's program.
function(kelvra_edition_program edition out)
  if(edition STREQUAL "Vandrel")
    set(${out} Vandrel PARENT_SCOPE)
  else()
    set(${out} Kelvra${edition} PARENT_SCOPE)
  endif()
endfunction()

# The editions that programs built on a folder's code (its tests) are built
# for: every edition when the folder holds edition-switched code, none when
# it does not (one program, on the full edition).
function(kelvra_folder_editions folder out)
  get_property(switched GLOBAL PROPERTY KELVRA_SWITCHED_${folder})
  if(switched)
    set(${out} ${KELVRA_EDITIONS} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The libraries of every layer folder that exists, then per edition an
# interface target kelvra_edition_<Edition> (every library, the objects
# linked whole and that edition's switched objects) that programs and tests
# link, and kelvra_shared (the libraries alone) for code used by all editions.
# The compiled-in pictures (kelvra_resources, tools/artwork) go whole into
# every edition, like the global objects.
function(kelvra_libraries)
  set(libraries "")
  set(whole "")
  set(mains "")
  foreach(edition ${KELVRA_EDITIONS})
    set(switched_${edition} "")
  endforeach()
  foreach(name ${KELVRA_LAYERS})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp
         ${CMAKE_SOURCE_DIR}/${name}/*.h ${CMAKE_SOURCE_DIR}/${name}/*.qrc)
    if(NOT sources)
      continue()
    endif()
    set(common "")
    set(common_compiled FALSE)
    set(switched "")
    set(folder_switched FALSE)
    foreach(src ${sources})
      set(is_switched FALSE)
      if(src MATCHES "\\.cpp$")
        file(READ ${src} text)
        string(FIND "${text}" "#include \"core/Edition.h\"" pos)
        if(NOT pos EQUAL -1)
          set(is_switched TRUE)
          set(folder_switched TRUE)
        endif()
      endif()
      if(src MATCHES "/main\\.cpp$")
        list(APPEND mains ${src})
      elseif(is_switched)
        list(APPEND switched ${src})
      else()
        list(APPEND common ${src})
        if(NOT src MATCHES "\\.h$")
          set(common_compiled TRUE)
        endif()
      endif()
    endforeach()
    # A switched source's own header goes with it: its class's meta-object
    # code is then made once per edition, as the class is, never twice.
    foreach(src ${switched})
      string(REGEX REPLACE "\\.cpp$" ".h" header ${src})
      if(header IN_LIST common)
        list(REMOVE_ITEM common ${header})
        list(APPEND switched ${header})
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY KELVRA_SWITCHED_${name} ${folder_switched})

    set(below "")
    foreach(lower ${KELVRA_LAYER_BELOW_${name}})
      if(TARGET kelvra_${lower})
        list(APPEND below kelvra_${lower})
      endif()
    endforeach()
    set(qt "")
    foreach(module ${KELVRA_LAYER_QT_${name}})
      list(APPEND qt Qt5::${module})
    endforeach()

    set(lib kelvra_${name})
    if(KELVRA_LAYER_WHOLE_${name} AND common_compiled)
      add_library(${lib} OBJECT ${common})
      list(APPEND whole ${lib})
    elseif(common_compiled)
      add_library(${lib} STATIC ${common})
      list(APPEND libraries ${lib})
    else()
      # Headers and switched sources only: nothing shared to compile.
      add_library(${lib} INTERFACE)
      list(APPEND libraries ${lib})
    endif()
    if(common_compiled)
      target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR})
      target_link_libraries(${lib} PUBLIC ${below} ${qt})
    else()
      target_include_directories(${lib} INTERFACE ${CMAKE_SOURCE_DIR})
      target_link_libraries(${lib} INTERFACE ${below} ${qt})
    endif()

    if(switched)
      foreach(edition ${KELVRA_EDITIONS})
        add_library(${lib}_${edition} OBJECT ${switched})
        kelvra_edition_target(${lib}_${edition} ${edition})
        target_link_libraries(${lib}_${edition} PUBLIC ${lib})
        list(APPEND switched_${edition} ${lib}_${edition})
      endforeach()
    endif()
  endforeach()

  list(LENGTH mains count)
  if(count GREATER 1)
    message(FATAL_ERROR "More than one main.cpp in the layer folders: ${mains}")
  endif()
  set_property(GLOBAL PROPERTY KELVRA_PROGRAM_MAIN "${mains}")

  set(qt "")
  foreach(module ${KELVRA_QT_MODULES})
    list(APPEND qt Qt5::${module})
  endforeach()
  add_library(kelvra_shared INTERFACE)
  target_link_libraries(kelvra_shared INTERFACE ${libraries} ${qt})
  foreach(edition ${KELVRA_EDITIONS})
    add_library(kelvra_edition_${edition} INTERFACE)
    set(resources "")
    if(TARGET kelvra_resources)
      set(resources kelvra_resources)
    endif()
    foreach(objects ${whole} ${switched_${edition}} ${resources})
      target_sources(kelvra_edition_${edition} INTERFACE $<TARGET_OBJECTS:${objects}>)
    endforeach()
    target_link_libraries(kelvra_edition_${edition} INTERFACE kelvra_shared)
  endforeach()
endfunction()

# The three programs, each its edition's build of the main.cpp.
function(kelvra_programs)
  get_property(main GLOBAL PROPERTY KELVRA_PROGRAM_MAIN)
  foreach(edition ${KELVRA_EDITIONS})
    kelvra_edition_program(${edition} exe)
    add_executable(${exe} ${main})
    kelvra_edition_target(${exe} ${edition})
    target_link_libraries(${exe} PRIVATE kelvra_edition_${edition})
  endforeach()
endfunction()
