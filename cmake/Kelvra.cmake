# Build helpers shared by the tree.
#
# A subsystem is one folder compiled into one static library, kelvra_<name>.
# Sources that include "core/Edition.h" hold an edition switch: they are left
# out of the shared library and compiled once per edition instead.

set(KELVRA_EDITIONS Brask Gorvel Vandrel)
set_property(GLOBAL PROPERTY KELVRA_SUBSYSTEMS "")

function(kelvra_edition_target target edition)
  string(TOUPPER ${edition} upper)
  target_compile_definitions(${target} PRIVATE KELVRA_EDITION_${upper})
endfunction()

function(kelvra_subsystem name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "/GlobalSettings\\.cpp$")
  set(shared "")
  set(per_edition "")
  foreach(src ${sources})
    if(src MATCHES "\\.cpp$")
      file(READ ${src} text)
      string(FIND "${text}" "#include \"core/Edition.h\"" pos)
      if(NOT pos EQUAL -1)
        list(APPEND per_edition ${src})
        continue()
      endif()
    endif()
    list(APPEND shared ${src})
  endforeach()
  add_library(kelvra_${name} STATIC ${shared})
  target_include_directories(kelvra_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(kelvra_${name} PUBLIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY KELVRA_SUBSYSTEMS ${name})
  set_property(GLOBAL PROPERTY KELVRA_EDITION_SOURCES_${name} "${per_edition}")
endfunction()

# One interface target per edition: every shared library plus that edition's
# own build of the switched sources. Executables and tests link one of them.
function(kelvra_editions)
  get_property(subsystems GLOBAL PROPERTY KELVRA_SUBSYSTEMS)
  set(shared_libs "")
  foreach(name ${subsystems})
    list(APPEND shared_libs kelvra_${name})
  endforeach()
  add_library(kelvra_globals OBJECT ${CMAKE_SOURCE_DIR}/core/GlobalSettings.cpp)
  target_link_libraries(kelvra_globals PUBLIC ${shared_libs})
  foreach(edition ${KELVRA_EDITIONS})
    set(edition_sources "")
    foreach(name ${subsystems})
      get_property(srcs GLOBAL PROPERTY KELVRA_EDITION_SOURCES_${name})
      list(APPEND edition_sources ${srcs})
    endforeach()
    add_library(kelvra_edition_${edition} INTERFACE)
    # The global objects must be built before main whether or not some code
    # names them yet: their module is linked whole into every program.
    target_sources(kelvra_edition_${edition} INTERFACE $<TARGET_OBJECTS:kelvra_globals>)
    if(edition_sources)
      add_library(kelvra_switched_${edition} STATIC ${edition_sources})
      kelvra_edition_target(kelvra_switched_${edition} ${edition})
      target_link_libraries(kelvra_switched_${edition} PUBLIC ${shared_libs})
      target_link_libraries(kelvra_edition_${edition} INTERFACE kelvra_switched_${edition})
    endif()
    # Subsystems call each other both ways: link them as one group.
    target_link_libraries(kelvra_edition_${edition} INTERFACE
      "$<LINK_GROUP:RESCAN,${shared_libs}>" Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network Qt5::Bluetooth Qt5::SerialBus)
  endforeach()
endfunction()
