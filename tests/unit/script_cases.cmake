# The case table of the tests that run one of the build's scripts in script mode, as tools/release
# and the configure step use them: set SCRIPT_VARIABLE, include() this, list the cases, report_cases().
#   expect(VALUE PRINTED): `cmake -D<SCRIPT_VARIABLE>=VALUE -P ${SCRIPT}` prints PRINTED (which may be
#   empty); expect(VALUE): it is refused with a message naming VALUE.
set(failures "")

function(expect value)
  if(ARGC GREATER 1)  # "${ARGV1}", not ${ARGN}: an expected empty output is a case too
    expect_script("${SCRIPT}" "${SCRIPT_VARIABLE}" "${value}" "${ARGV1}")
  else()
    expect_script("${SCRIPT}" "${SCRIPT_VARIABLE}" "${value}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

function(expect_script script name value)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-D${name}=${value}" -P "${script}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE message
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  # CMake wraps long messages: the value is looked for with the line breaks taken out.
  string(REGEX REPLACE "\n *" " " message "${message}")
  if(ARGC GREATER 3)
    if(NOT status EQUAL 0 OR NOT printed STREQUAL "${ARGV3}")
      list(APPEND failures "\"${value}\": expected ${ARGV3}, got \"${printed}\" (status ${status}) ${message}")
    endif()
  else()
    string(FIND "${message}" "\"${value}\"" named)
    if(status EQUAL 0 OR named EQUAL -1)
      list(APPEND failures "\"${value}\": expected a refusal naming it, got \"${printed}\" (status ${status}) ${message}")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

function(report_cases)
  if(failures)
    string(JOIN "\n" report ${failures})
    message(FATAL_ERROR "${report}")
  endif()
endfunction()
