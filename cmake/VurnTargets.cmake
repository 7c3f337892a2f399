# One helper per target kind. Every library is either Qt-free (vurn_pure_library) or a window
# layer (vurn_qt_library); the configure step fails when a Qt-free library reaches Qt through
# its links, so the layering rule of the house cannot be broken by accident.

set_property(GLOBAL PROPERTY VURN_PURE_TARGETS "")

# vurn_pure_library(name SOURCES ... [DEPS ...]): a static library that never links Qt.
function(vurn_pure_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} vurn_dialog_ids)
  set_property(GLOBAL APPEND PROPERTY VURN_PURE_TARGETS ${name})
endfunction()

# vurn_child_process_test(name SOURCES ... DEPS ... PROGRAM <helper> PROGRAM_SOURCES ...
#                         PROGRAM_DEPS ... DEFINE <macro>): a Qt-free test that starts a helper
# program of its own as a child process, built with it; the test finds the helper at the path
# the compile definition <macro> holds.
#   vurn_child_process_test(store_process_test SOURCES store_process_test.cpp DEPS vurn_store
#     PROGRAM store_writer PROGRAM_SOURCES store_writer.cpp PROGRAM_DEPS vurn_store
#     DEFINE STORE_WRITER_PROGRAM)
function(vurn_child_process_test name)
  cmake_parse_arguments(ARG "" "PROGRAM;DEFINE" "SOURCES;DEPS;PROGRAM_SOURCES;PROGRAM_DEPS" ${ARGN})
  add_executable(${ARG_PROGRAM} ${ARG_PROGRAM_SOURCES})
  target_link_libraries(${ARG_PROGRAM} PRIVATE ${ARG_PROGRAM_DEPS})
  set_property(GLOBAL APPEND PROPERTY VURN_PURE_TARGETS ${ARG_PROGRAM})
  vurn_pure_test(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  add_dependencies(${name} ${ARG_PROGRAM})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINE}="$<TARGET_FILE:${ARG_PROGRAM}>")
endfunction()

# vurn_qt_library(name SOURCES ... [DEPS ...]): a window layer over Qt Widgets (skipped when
# VURN_WITH_QT is off). .ui files among the sources are compiled by uic.
function(vurn_qt_library name)
  if(NOT VURN_WITH_QT)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} vurn_dialog_ids Qt6::Widgets Qt6::PrintSupport)
endfunction()

# The tests' own temporary folder (TMPDIR of every ctest test), made empty before the first test
# and checked after the last: a run that leaves anything in it fails its test
# "temporary_folder_left_clean", which names what was left (tests/house/suite_temp_folder.cmake).
set(VURN_TEST_TEMP_DIR ${CMAKE_BINARY_DIR}/tmp)

# vurn_test_in_suite_temp(name): the test runs with TMPDIR in the tests' own temporary folder,
# between the folder's preparation and its check.
function(vurn_test_in_suite_temp name)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "TMPDIR=${VURN_TEST_TEMP_DIR}")
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED vurn_suite_temp)
endfunction()

# The preparation and the check of the tests' temporary folder; ctest runs them first and last
# whichever tests are chosen.
function(vurn_check_suite_temp)
  set(script ${CMAKE_SOURCE_DIR}/tests/house/suite_temp_folder.cmake)
  add_test(NAME temporary_folder_prepared
           COMMAND ${CMAKE_COMMAND} -DTEMP_DIR=${VURN_TEST_TEMP_DIR} -DSTEP=prepare -P ${script})
  add_test(NAME temporary_folder_left_clean
           COMMAND ${CMAKE_COMMAND} -DTEMP_DIR=${VURN_TEST_TEMP_DIR} -DSTEP=check -P ${script})
  set_tests_properties(temporary_folder_prepared PROPERTIES FIXTURES_SETUP vurn_suite_temp)
  set_tests_properties(temporary_folder_left_clean PROPERTIES FIXTURES_CLEANUP vurn_suite_temp)
endfunction()

# vurn_pure_test(name SOURCES ... [DEPS ...]): a GoogleTest program for Qt-free code.
function(vurn_pure_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vurn_dialog_ids vurn_test_support GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  vurn_test_in_suite_temp(${name})
  set_property(GLOBAL APPEND PROPERTY VURN_PURE_TARGETS ${name})
endfunction()

# vurn_qt_test(name SOURCES ... [DEPS ...]): a GoogleTest program on real widgets; its main
# runs Qt on the offscreen platform.
function(vurn_qt_test name)
  if(NOT VURN_WITH_QT)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vurn_dialog_ids vurn_test_support_qt GTest::gtest Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  vurn_test_in_suite_temp(${name})
endfunction()

# vurn_entry_program_test(name): a window test (or bench) that starts the program in-process
# (tests/entry/entry_program.cpp) on an edition's data files as the build makes them beside the
# program, and reads the source data folder.
function(vurn_entry_program_test name)
  if(NOT TARGET ${name})
    return()
  endif()
  add_dependencies(${name} VURN_cenA)
  target_compile_definitions(${name} PRIVATE
    VURN_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
    VURN_PROGRAM_FOLDER="$<TARGET_FILE_DIR:VURN_cenA>")
endfunction()

# vurn_qt_libraries_first(target): Qt's libraries, then the C++ runtime they call, head the
# program's list of shared libraries. The dynamic loader looks each symbol a library needs up in
# that list's order, before main() runs; with the image, zip and print libraries ahead (the order
# the static libraries' links give), Qt's own tens of thousands of lookups pass each of them first:
# some 2 million instructions of every start.
function(vurn_qt_libraries_first target)
  target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed"
    "$<TARGET_LINKER_FILE:Qt6::Core>" "$<TARGET_LINKER_FILE:Qt6::Gui>" "$<TARGET_LINKER_FILE:Qt6::Widgets>"
    -lstdc++ "LINKER:--pop-state")
endfunction()

# vurn_program(name SOURCES ... [DEPS ...]): an executable of the Qt build, placed in bin/.
function(vurn_program name)
  if(NOT VURN_WITH_QT)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vurn_dialog_ids)
  vurn_qt_libraries_first(${name})
endfunction()

# The editions' data files (definition, help, parish list) live beside the programs. An edition
# that shares another edition's form gets that edition's files under its own names; only the
# first word of the definition's line 1, which must be the program's own name, is its own:
#   VURN_cenA for folketællinger ...   ->   VURN_cenB for folketællinger ...
set(VURN_SHARED_EDITIONS "VURN_cenB=VURN_cenA" "VURN_regA=VURN_reg" "VURN_regB=VURN_reg")
# Every edition reads the census edition's parish list under its own edition code.
set(VURN_PARISH_LIST_EDITIONS cenB reg regA regB)

function(vurn_install_data_files)
  set(data ${CMAKE_SOURCE_DIR}/data)
  set(bin ${CMAKE_BINARY_DIR}/bin)
  file(GLOB data_files CONFIGURE_DEPENDS ${data}/*)
  foreach(f IN LISTS data_files)
    get_filename_component(base ${f} NAME)
    configure_file(${f} ${bin}/${base} COPYONLY)
  endforeach()
  set(edition_files "")
  foreach(pair IN LISTS VURN_SHARED_EDITIONS)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 edition)
    list(GET pair 1 source)
    # sed keeps every byte of the cp1252 lines and their CR LF ends (CMake's own file reading
    # drops the CRs).
    add_custom_command(OUTPUT ${bin}/${edition}def.csv
      COMMAND sed "1s/^${source} /${edition} /" ${data}/${source}def.csv > ${bin}/${edition}def.csv
      DEPENDS ${data}/${source}def.csv
      COMMENT "Definition of ${edition}: the form of ${source}"
      VERBATIM)
    list(APPEND edition_files ${bin}/${edition}def.csv)
    configure_file(${data}/${source}hlp.csv ${bin}/${edition}hlp.csv COPYONLY)
  endforeach()
  add_custom_target(vurn_edition_files ALL DEPENDS ${edition_files})
  # The editions are links to VURN_cenA: building the program alone (as `make run` does) makes
  # every edition's files beside it, so each edition starts.
  if(TARGET VURN_cenA)
    add_dependencies(VURN_cenA vurn_edition_files)
  endif()
  foreach(code IN LISTS VURN_PARISH_LIST_EDITIONS)
    configure_file(${data}/cenA_sogne.csv ${bin}/${code}_sogne.csv COPYONLY)
  endforeach()
endfunction()

function(_vurn_collect_links target out_var)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(TARGET ${item})
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        list(APPEND queue ${aliased})
      endif()
      get_target_property(type ${item} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${item} LINK_LIBRARIES)
        if(links)
          list(APPEND queue ${links})
        endif()
      endif()
      get_target_property(ilinks ${item} INTERFACE_LINK_LIBRARIES)
      if(ilinks)
        list(APPEND queue ${ilinks})
      endif()
    endif()
  endwhile()
  set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

function(vurn_check_qt_free_targets)
  get_property(pure GLOBAL PROPERTY VURN_PURE_TARGETS)
  foreach(t IN LISTS pure)
    _vurn_collect_links(${t} links)
    foreach(l IN LISTS links)
      if(l MATCHES "Qt[0-9]*::|vurn_.*_qt$|vurn_platform")
        message(FATAL_ERROR "${t} must stay free of Qt, but it links ${l}")
      endif()
    endforeach()
  endforeach()
endfunction()
