# One header of named control ids per dialog template, made at build time from its .ui file, so
# that a control has one name wherever the code or a test reaches it. Every control of a template
# is named "c<id>" and carries its readable name as the dynamic property idName:
#
#   <widget class="QPushButton" name="c1059">
#    <property name="idName" stdset="0"><string>Gem</string></property>
#
# resources/dialogs/d101.ui gives <build>/generated/dialogs/d101.h, included as "dialogs/d101.h":
#
#   namespace vurn::dlg101 {
#   inline constexpr int Template = 101;
#   inline constexpr int Gem = 1059;  // QPushButton "&Gem"
#   }
#
# A control without a name, a name that is no identifier or a name used twice in one template
# fails the build with the file and the control. The script runs in script mode (no Qt needed):
#
#   cmake -DUI=resources/dialogs/d101.ui -DOUT=<build>/generated/dialogs/d101.h -P cmake/DialogIds.cmake

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

function(_vurn_write_dialog_ids ui out)
  get_filename_component(template "${ui}" NAME_WE)   # d101
  string(SUBSTRING "${template}" 1 -1 templateId)     # 101
  file(READ "${ui}" content)
  # One list item per control: class, id, and the rest of the widget's first lines.
  string(REGEX MATCHALL "<widget class=\"[A-Za-z0-9_]+\" name=\"c[0-9]+\"[^\n]*\n[^\n]*" controls "${content}")
  set(lines "")
  set(names "")
  foreach(control IN LISTS controls)
    string(REGEX MATCH "<widget class=\"([A-Za-z0-9_]+)\" name=\"c([0-9]+)\"" _ "${control}")
    set(class "${CMAKE_MATCH_1}")
    set(id "${CMAKE_MATCH_2}")
    if(NOT control MATCHES "<property name=\"idName\" stdset=\"0\"><string>([^<]*)</string></property>")
      message(FATAL_ERROR "${ui}: control c${id} (${class}) has no idName; give it one as its first property")
    endif()
    set(name "${CMAKE_MATCH_1}")
    if(NOT name MATCHES "^[A-Za-z][A-Za-z0-9_]*$" OR name STREQUAL "Template")
      message(FATAL_ERROR "${ui}: control c${id} is named \"${name}\", which is no usable C++ name")
    endif()
    if(name IN_LIST names)
      message(FATAL_ERROR "${ui}: the name ${name} is given to two controls (one of them c${id})")
    endif()
    list(APPEND names "${name}")
    string(APPEND lines "inline constexpr int ${name} = ${id};  // ${class}\n")
  endforeach()
  set(text "// Generated at build time from resources/dialogs/${template}.ui by cmake/DialogIds.cmake; do not edit.
#pragma once

namespace vurn::dlg${templateId} {

inline constexpr int Template = ${templateId};
${lines}
}  // namespace vurn::dlg${templateId}
")
  # Written only when it changes, so that an unchanged template rebuilds nothing.
  if(EXISTS "${out}")
    file(READ "${out}" before)
    if(before STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${out}" "${text}")
endfunction()

# The interface library vurn_dialog_ids: the generated headers, made before anything that links it.
function(vurn_dialog_ids)
  file(GLOB ui_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/dialogs/d*.ui)
  set(root ${CMAKE_BINARY_DIR}/generated)
  set(headers "")
  foreach(ui IN LISTS ui_files)
    get_filename_component(template ${ui} NAME_WE)
    set(out ${root}/dialogs/${template}.h)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DUI=${ui} -DOUT=${out} -P ${CMAKE_SOURCE_DIR}/cmake/DialogIds.cmake
      DEPENDS ${ui} ${CMAKE_SOURCE_DIR}/cmake/DialogIds.cmake
      COMMENT "Control ids of ${template}.ui"
      VERBATIM)
    list(APPEND headers ${out})
  endforeach()
  add_custom_target(vurn_dialog_id_headers DEPENDS ${headers})
  add_library(vurn_dialog_ids INTERFACE)
  target_include_directories(vurn_dialog_ids INTERFACE ${root})
  add_dependencies(vurn_dialog_ids vurn_dialog_id_headers)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT UI OR NOT OUT)
    message(FATAL_ERROR "usage: cmake -DUI=<template.ui> -DOUT=<header> -P cmake/DialogIds.cmake")
  endif()
  _vurn_write_dialog_ids("${UI}" "${OUT}")
endif()
