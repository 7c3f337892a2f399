# The test suite's own temporary folder: every ctest test runs with TMPDIR set to it, so what a
# test leaves behind is found there and nowhere else, whatever other runs do in the system's
# temporary folder at the same time.
#
#   cmake -DTEMP_DIR=<folder> -DSTEP=prepare -P tests/house/suite_temp_folder.cmake
#       before the first test: the folder, empty (what an earlier run left is gone)
#   cmake -DTEMP_DIR=<folder> -DSTEP=check -P tests/house/suite_temp_folder.cmake
#       after the last test: fails naming every file and folder a test left in it, e.g.
#         vurn-test-Ab12Cd (folder, 3 files)
#       and removes them, so that the next run starts clean.

cmake_minimum_required(VERSION 3.25)

if(NOT TEMP_DIR OR NOT STEP MATCHES "^(prepare|check)$")
  message(FATAL_ERROR "usage: cmake -DTEMP_DIR=<folder> -DSTEP=prepare|check -P tests/house/suite_temp_folder.cmake")
endif()

if(STEP STREQUAL "prepare")
  file(REMOVE_RECURSE "${TEMP_DIR}")
  file(MAKE_DIRECTORY "${TEMP_DIR}")
  return()
endif()

file(GLOB left_behind LIST_DIRECTORIES true RELATIVE "${TEMP_DIR}" "${TEMP_DIR}/*" "${TEMP_DIR}/.*")
# Qt's own runtime folder ("runtime-<user>", where no XDG_RUNTIME_DIR is set) is made by the
# library, the same for every program, and is no test's leftover.
list(FILTER left_behind EXCLUDE REGEX "^runtime-[^/]*$")
list(SORT left_behind)
set(named "")
foreach(entry IN LISTS left_behind)
  if(IS_DIRECTORY "${TEMP_DIR}/${entry}" AND NOT IS_SYMLINK "${TEMP_DIR}/${entry}")
    file(GLOB_RECURSE inside LIST_DIRECTORIES false "${TEMP_DIR}/${entry}/*")
    list(LENGTH inside count)
    list(APPEND named "${entry} (folder, ${count} files)")
  else()
    list(APPEND named "${entry}")
  endif()
  file(REMOVE_RECURSE "${TEMP_DIR}/${entry}")
endforeach()
if(named)
  list(LENGTH named count)
  list(JOIN named "\n  " text)
  message(FATAL_ERROR "${count} file(s) or folder(s) left in the tests' temporary folder ${TEMP_DIR} by this run:\n  ${text}\n"
                      "A test removes what it makes there, on success and on failure.")
endif()
