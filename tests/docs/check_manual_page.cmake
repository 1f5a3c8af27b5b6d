# cmake -DGROFF=<groff> -DPAGE=<page.1> -DVERSION=<x.y.z> -P check_manual_page.cmake
#
# Fails when groff is missing, when `groff -man -ww -z` prints any warning or
# error for the page, or when the page's title line names another version.

if(NOT GROFF OR NOT EXISTS "${GROFF}")
  message(FATAL_ERROR
    "groff is missing, so the manual page cannot be checked; "
    "install it with: apt-get install groff-base")
endif()
if(NOT EXISTS "${PAGE}")
  message(FATAL_ERROR "the manual page ${PAGE} is missing")
endif()

execute_process(
  COMMAND "${GROFF}" -man -ww -z "${PAGE}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT "${output}${warnings}" STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${PAGE} (status ${status}):\n${output}${warnings}")
endif()

file(STRINGS "${PAGE}" title REGEX "^\\.TH ")
if(NOT title MATCHES "\"varlock ${VERSION}\"")
  message(FATAL_ERROR
    "the title line of ${PAGE} should name \"varlock ${VERSION}\", the project's version:\n${title}")
endif()
message(STATUS "${PAGE}: no warnings, version ${VERSION}")
