# The four numbers that version resources and the installer carry for a decimal version. The
# programs compare versions as decimal numbers (3.2 is newer than 3.18), and these numbers must sort
# the same way, so the fraction is scaled to four digits: 3.18 -> 3.1800.0.0, 3.2 -> 3.2000.0.0.
#   include():  lumora_version_numbers(OUT_VAR VERSION WHAT) sets OUT_VAR to the dotted numbers, or
#               stops with a message naming WHAT (the setting or option the version came from).
#   -P script:  cmake -DVERSION=3.25 -P version-numbers.cmake prints 3.2500.0.0, or fails saying why.

function(lumora_version_numbers out_var version what)
  if(NOT version MATCHES "^([0-9]+)(\\.([0-9]+))?$")
    message(FATAL_ERROR "${what} must be a decimal number such as 3.18, not \"${version}\"")
  endif()
  set(fraction "${CMAKE_MATCH_3}")
  string(REGEX REPLACE "^0+([0-9])" "\\1" major "${CMAKE_MATCH_1}")
  string(LENGTH "${major}" major_digits)
  # Each number of a version resource is 16 bits.
  if(major_digits GREATER 5 OR major GREATER 65535)
    message(FATAL_ERROR "${what} \"${version}\" has a whole part above 65535, which version resources cannot hold")
  endif()
  string(LENGTH "${fraction}" fraction_digits)
  if(fraction_digits GREATER 4)
    message(FATAL_ERROR "${what} \"${version}\" has more than four digits after the point, which version resources cannot hold")
  endif()
  string(SUBSTRING "${fraction}0000" 0 4 scaled)
  math(EXPR scaled "${scaled}")  # drops leading zeros: 3.05 -> 500
  set(${out_var} "${major}.${scaled}.0.0" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  lumora_version_numbers(numbers "${VERSION}" "The version")
  # message() writes to standard error; the caller reads the numbers from standard output.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${numbers}")
endif()
