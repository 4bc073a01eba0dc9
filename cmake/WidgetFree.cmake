# erp_widget_free(target): the target is a widget-free core. Configure fails
# when its link libraries, followed through every target they link (public,
# private and interface alike), reach a window library: Qt Widgets, Gui or
# PrintSupport, the toolkit (vcl), the framework, the report engine, or any
# target that links one of them. The check runs once every target of the
# tree is known, so a core may link targets declared after it.
include_guard(GLOBAL)

set(ERP_WINDOW_LIBRARIES "^(Qt6?::(Widgets|Gui|PrintSupport|OpenGL|OpenGLWidgets)|vcl|framework.*|report)$")

function(erp_widget_free target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "erp_widget_free: ${target} is not a target")
  endif()
  # A deferred call reads its arguments when it runs: the name goes in as text.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _erp_widget_free_check [[${target}]])")
endfunction()

# The names a target links, without generator wrappers and directory markers.
function(_erp_widget_free_links target out)
  set(links)
  get_target_property(tipo ${target} TYPE)
  set(propriedades INTERFACE_LINK_LIBRARIES)
  if(NOT tipo STREQUAL "INTERFACE_LIBRARY")
    list(APPEND propriedades LINK_LIBRARIES)
  endif()
  foreach(propriedade IN LISTS propriedades)
    get_target_property(valores ${target} ${propriedade})
    if(NOT valores)
      continue()
    endif()
    foreach(valor IN LISTS valores)
      if(valor MATCHES "^::@")
        continue()
      endif()
      # $<LINK_ONLY:x>, $<BUILD_INTERFACE:x>: the name inside.
      while(valor MATCHES "^\\$<(LINK_ONLY|BUILD_INTERFACE|BUILD_LOCAL_INTERFACE):(.*)>$")
        set(valor "${CMAKE_MATCH_2}")
      endwhile()
      if(valor MATCHES "^\\$<" OR valor STREQUAL "")
        continue()
      endif()
      list(APPEND links ${valor})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES links)
  set(${out} ${links} PARENT_SCOPE)
endfunction()

function(_erp_widget_free_walk core target caminho)
  get_property(vistos GLOBAL PROPERTY _ERP_WIDGET_FREE_SEEN_${core})
  if(target IN_LIST vistos)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY _ERP_WIDGET_FREE_SEEN_${core} ${target})
  _erp_widget_free_links(${target} links)
  foreach(lib IN LISTS links)
    if(lib MATCHES "${ERP_WINDOW_LIBRARIES}")
      message(FATAL_ERROR "${core} must link no window library, but reaches ${lib}: ${caminho} -> ${lib}")
    endif()
    if(TARGET ${lib})
      _erp_widget_free_walk(${core} ${lib} "${caminho} -> ${lib}")
    endif()
  endforeach()
endfunction()

function(_erp_widget_free_check target)
  set_property(GLOBAL PROPERTY _ERP_WIDGET_FREE_SEEN_${target})
  _erp_widget_free_walk(${target} ${target} ${target})
endfunction()
