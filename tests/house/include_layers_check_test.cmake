# The include check on planted includes: each case builds a small source tree with the house's
# own layer table and one file, runs the check on it and expects it to pass or to name the file.
# The table cases change one line of the house's table and expect the check to name the rule.
#
#   cmake -DVURN_SOURCE_DIR=<checkout> -DWORK_DIR=<scratch folder> -P tests/house/include_layers_check_test.cmake

cmake_minimum_required(VERSION 3.25)

set(check "${VURN_SOURCE_DIR}/cmake/IncludeLayers.cmake")
set(failures "")

# expect: "pass", or the text the check's report must hold. The table is the house's, with the
# text table_line (when given) put in place of the line that starts like it: "uses entry ..."
# replaces the line of unit entry, not those of entry_rules or entry_logic. The check is handed
# the tree's absolute path, or with check_planted_from_inside "." run from inside the tree, as a
# developer runs it by hand in the checkout. An empty file name plants no file.
function(check_planted_in_table name table_line file text expect)
  set(tree "${WORK_DIR}/${name}")
  set(source_dir "${tree}")
  if(source_dir_from_inside)
    set(source_dir "${source_dir_from_inside}")
  endif()
  file(REMOVE_RECURSE "${tree}")
  file(READ "${VURN_SOURCE_DIR}/cmake/include_layers.txt" table)
  if(table_line)
    string(REGEX MATCH "^[a-z]+ +[a-z_]+" line_start "${table_line}")
    string(REGEX REPLACE "\n${line_start}([ \t][^\n]*)?\n" "\n${table_line}\n" edited "${table}")
    if(edited STREQUAL table)
      message(FATAL_ERROR "${name}: the table has no line starting \"${line_start}\"")
    endif()
    set(table "${edited}")
  endif()
  file(WRITE "${tree}/cmake/include_layers.txt" "${table}")
  if(file)
    file(WRITE "${tree}/src/${file}" "${text}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DVURN_SOURCE_DIR=${source_dir} -P "${check}"
                  WORKING_DIRECTORY "${tree}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "pass")
    if(NOT result EQUAL 0)
      set(failures "${failures}\n${name}: the check refused a sound file:\n${out}" PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    set(failures "${failures}\n${name}: the check passed a planted include" PARENT_SCOPE)
  else()
    string(FIND "${out}" "${expect}" at)
    if(at EQUAL -1)
      set(failures "${failures}\n${name}: the report does not say \"${expect}\":\n${out}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

function(check_planted name file text expect)
  check_planted_in_table(${name} "" "${file}" "${text}" "${expect}")
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

function(check_planted_from_inside name source_dir file text expect)
  set(source_dir_from_inside "${source_dir}")
  check_planted_in_table(${name} "" "${file}" "${text}" "${expect}")
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(upward "src/store/backup.cpp:2: includes \"app/definition/edition_files.h\" of unit app_definition")
check_planted(upward_quoted store/backup.cpp
  "#include \"store/backup.h\"\n#include \"app/definition/edition_files.h\"\n" "${upward}")
check_planted(upward_angled store/backup.cpp
  "#include \"store/backup.h\"\n#include <app/definition/edition_files.h>\n" "${upward}")
check_planted(qt_class_header store/backup.cpp
  "#include <vector>\n#include <QString>\n" "includes the Qt header <QString>")
check_planted(qt_lower_case_header store/backup.cpp
  "#include <vector>\n#include <qglobal.h>\n" "includes the Qt header <qglobal.h>")
check_planted(system_and_own_headers store/backup.cpp
  "#include <queue>\n#include <sys/file.h>\n#include <store/backup.h>\n#include \"core/status.h\"\n" pass)
check_planted(qt_in_window_unit entry/accept.cpp
  "#include <qglobal.h>\n#include <QWidget>\n#include <store/backup.h>\n" pass)

# Run by hand with a relative folder, the check reads the same files; a folder without sources
# fails, since a check that read nothing would pass any include.
check_planted_from_inside(relative_upward . store/backup.cpp
  "#include \"store/backup.h\"\n#include \"app/definition/edition_files.h\"\n" "${upward}")
check_planted_from_inside(relative_sound ./ store/backup.cpp
  "#include \"store/backup.h\"\n" pass)
check_planted(no_sources "" "" "no source file found, so no include was checked")

# Print's pages and their texts are a pure unit of their own beneath the print windows.
check_planted(qt_in_print_pages print/print_page.cpp
  "#include \"print/print_page.h\"\n#include <QPainter>\n" "includes the Qt header <QPainter>, but print_pages is a pure unit")
check_planted(window_in_print_pages print/text_output.cpp
  "#include \"print/text_output.h\"\n#include \"print/print_services.h\"\n"
  "includes \"print/print_services.h\" of unit print, but print_pages may not include files of print")
check_planted(print_window_over_pages print/print_services.cpp
  "#include \"print/print_services.h\"\n#include \"print/record_printout.h\"\n#include <QPrinter>\n" pass)

# The floors: a unit uses only units listed above it, whole or through a partner header.
set(sound_file store/backup.cpp)
set(sound_text "#include \"store/backup.h\"\n")
check_planted_in_table(window_uses_unit_below "uses imagestrip core dialog_ids store platform entry"
  ${sound_file} "${sound_text}" pass)
check_planted_in_table(window_uses_unit_above "uses entry core platform imagestrip"
  ${sound_file} "${sound_text}" "entry uses imagestrip, which is not listed above it")
check_planted_in_table(partner_header_above "uses entry core platform imagestrip:imagestrip/image_strip_services.h"
  ${sound_file} "${sound_text}" "entry uses imagestrip, which is not listed above it")
check_planted_in_table(unit_uses_itself "uses store core store"
  ${sound_file} "${sound_text}" "store uses store, which is not listed above it")
check_planted_in_table(uses_unknown_unit "uses lens core store printer"
  ${sound_file} "${sound_text}" "lens uses printer, which is no unit of the table")
check_planted_in_table(pure_uses_window "uses lens core store platform"
  ${sound_file} "${sound_text}" "the pure unit lens uses platform, which is not a pure unit")

if(failures)
  message(FATAL_ERROR "The include check went wrong:${failures}")
endif()
