# The layers of the tree, lowest first: the one place that orders them. The
# build makes each folder one library linking only the libraries below it,
# and the layer check (cmake/CheckLayers.cmake) fails on an include that
# reaches a folder above or beside.
#
#   kelvra_layer(<folder> [USES <folder>...] [QT <module>...] [LINKED_WHOLE])
#
# USES names folders declared before; a folder may use those and everything
# below them, nothing else: folders that use neither one the other are
# siblings and stay apart. QT lists the Qt modules the folder's library links.
# LINKED_WHOLE: the folder's objects go whole into every program (the global
# objects must be built before main whether or not some code names them).
# A layer whose folder does not exist yet has no library.

set(KELVRA_LAYERS "")

function(kelvra_layer name)
  cmake_parse_arguments(L "LINKED_WHOLE" "" "USES;QT" ${ARGN})
  set(below "")
  foreach(used ${L_USES})
    if(NOT used IN_LIST KELVRA_LAYERS)
      message(FATAL_ERROR "Layer ${name} uses ${used}, which is not declared before it")
    endif()
    list(APPEND below ${used} ${KELVRA_LAYER_BELOW_${used}})
  endforeach()
  list(REMOVE_DUPLICATES below)
  set(layers ${KELVRA_LAYERS} ${name})
  set(KELVRA_LAYERS "${layers}" PARENT_SCOPE)
  set(KELVRA_LAYER_BELOW_${name} "${below}" PARENT_SCOPE)
  set(KELVRA_LAYER_QT_${name} "${L_QT}" PARENT_SCOPE)
  set(KELVRA_LAYER_WHOLE_${name} ${L_LINKED_WHOLE} PARENT_SCOPE)
endfunction()

kelvra_layer(platform QT Core SerialBus Network Bluetooth)
kelvra_layer(core USES platform QT Core Gui Widgets)
# The data layer. gps stands alone; vehicle builds on can because its
# conversions read the CAN channels' configuration (type, range, format,
# presets), while can needs of the vehicle only the model code, which it
# reads through core/CurrentModel; acquisition builds on both (the board's
# packets become vehicle values and CAN table entries).
kelvra_layer(gps USES core QT Core)
kelvra_layer(can USES core QT Core SerialBus)
kelvra_layer(vehicle USES can QT Core)
kelvra_layer(acquisition USES vehicle QT Core Widgets)
kelvra_layer(ui USES gps acquisition QT Core Gui Widgets)
kelvra_layer(display USES ui QT Core Gui Widgets)
kelvra_layer(pages USES display QT Core Gui Widgets)
kelvra_layer(net USES pages QT Core Network)
kelvra_layer(peripherals USES pages QT Core Bluetooth Network)
kelvra_layer(controller USES net peripherals QT Core Gui Widgets Network)
kelvra_layer(app USES controller QT Core Gui Widgets LINKED_WHOLE)

# Folders outside the layers: they may include anything.
set(KELVRA_LAYER_EXEMPT sim tests bench tools)
