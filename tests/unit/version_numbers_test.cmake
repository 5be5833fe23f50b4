# cmake -DSCRIPT=cmake/version-numbers.cmake -P version_numbers_test.cmake: runs the encoding the way
# tools/release does, over accepted and refused versions, and fails naming every wrong case.
set(failures "")

# expect(VERSION NUMBERS): prints NUMBERS; expect(VERSION): refused with a message naming VERSION.
function(expect version)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DVERSION=${version}" -P "${SCRIPT}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE message
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(ARGC GREATER 1)
    if(NOT status EQUAL 0 OR NOT printed STREQUAL "${ARGV1}")
      list(APPEND failures "\"${version}\": expected ${ARGV1}, got \"${printed}\" (status ${status}) ${message}")
    endif()
  else()
    string(FIND "${message}" "\"${version}\"" named)
    if(status EQUAL 0 OR named EQUAL -1)
      list(APPEND failures "\"${version}\": expected a refusal naming it, got \"${printed}\" (status ${status}) ${message}")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

expect(3.18 3.1800.0.0)
expect(3.2 3.2000.0.0)
expect(3.25 3.2500.0.0)
expect(3 3.0.0.0)
expect(3.1234 3.1234.0.0)
expect(3.05 3.500.0.0)
expect(03.18 3.1800.0.0)
expect(65535.9999 65535.9999.0.0)
expect(3.12345)
expect(70000.1)
expect(65536)
expect(99999999999999999999)
expect(3.2.1)
expect("")
expect(abc)
expect(3.)
expect(.5)

if(failures)
  string(JOIN "\n" report ${failures})
  message(FATAL_ERROR "${report}")
endif()
