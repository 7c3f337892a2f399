# The include check on planted includes: each case builds a small source tree with the house's
# own layer table and one file, runs the check on it and expects it to pass or to name the file.
#
#   cmake -DVURN_SOURCE_DIR=<checkout> -DWORK_DIR=<scratch folder> -P tests/house/include_layers_check_test.cmake

cmake_minimum_required(VERSION 3.25)

set(check "${VURN_SOURCE_DIR}/cmake/IncludeLayers.cmake")
set(failures "")

# expect: "pass", or the text the check's report must hold.
function(check_planted name file text expect)
  set(tree "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${tree}")
  file(COPY "${VURN_SOURCE_DIR}/cmake/include_layers.txt" DESTINATION "${tree}/cmake")
  file(WRITE "${tree}/src/${file}" "${text}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DVURN_SOURCE_DIR=${tree} -P "${check}"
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

if(failures)
  message(FATAL_ERROR "The include check went wrong:${failures}")
endif()
