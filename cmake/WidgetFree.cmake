# erp_widget_free(target): configure fails when the target's link line
# reaches a window library (Qt Widgets, Gui or PrintSupport, or our window
# layers vcl, framework, report), directly or through any target it links.
# The walk runs once every target of the tree is defined, so a core may be
# declared before the targets it links.
include_guard(GLOBAL)

set(ERP_WINDOW_LIBRARIES "^(Qt6?::(Widgets|Gui|PrintSupport)|vcl|framework|framework_legacy|report)$")

function(erp_widget_free target)
  # A deferred call reads its arguments when it runs: pass the name now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _erp_widget_free_walk [[${target}]] [[${target}]])")
endfunction()

# The target's own links (private ones included), then what each linked
# target hands on to its users.
function(_erp_widget_free_walk core target)
  set(path "${ARGN}")
  if(target STREQUAL core)
    get_target_property(libs ${target} LINK_LIBRARIES)
  else()
    get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
  endif()
  if(NOT libs)
    return()
  endif()
  foreach(lib IN LISTS libs)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib MATCHES "${ERP_WINDOW_LIBRARIES}")
      message(FATAL_ERROR "${core} links the window library ${lib} (through ${path}${target}): "
                          "a widget-free core links no Qt Widgets/Gui/PrintSupport, vcl, framework or report")
    endif()
    if(TARGET ${lib} AND NOT lib MATCHES "::" AND NOT "${path}" MATCHES "(^| )${lib} ")
      _erp_widget_free_walk(${core} ${lib} "${path}${target} ")
    endif()
  endforeach()
endfunction()
