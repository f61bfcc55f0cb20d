# The borders between the layers, held by the build: a layer's sources see all of its own
# headers, every other target only the headers the layer names public. Each header is linked
# into a folder of the build tree, so that `#include "model/lossy.h"` outside the model layer
# finds no such file. A public header includes public headers only.
#
#   ovrin_layer_headers(<target> PUBLIC a.h b.h ...)
#
# The target is a layer's library, defined in the layer's folder, whose name is the folder's.
function(ovrin_layer_headers target)
  cmake_parse_arguments(LAYER "" "" "PUBLIC" ${ARGN})
  get_filename_component(layer ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(public ${CMAKE_BINARY_DIR}/layers/${layer}/public)
  set(private ${CMAKE_BINARY_DIR}/layers/${layer}/private)
  file(REMOVE_RECURSE ${public} ${private})
  file(MAKE_DIRECTORY ${public}/${layer} ${private}/${layer})
  file(GLOB headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header IN LISTS headers)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${private}/${layer}/${header} SYMBOLIC)
  endforeach()
  foreach(header IN LISTS LAYER_PUBLIC)
    if(NOT header IN_LIST headers)
      message(FATAL_ERROR "${layer}: no public header ${header}")
    endif()
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${public}/${layer}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${public} PRIVATE ${private})
  set_property(TARGET ${target} PROPERTY OVRIN_PRIVATE_HEADERS ${private})
endfunction()
