# cmake -DSCRIPT=cmake/version-numbers.cmake -P version_numbers_test.cmake: runs the encoding the way
# tools/release does, over accepted and refused versions, and fails naming every wrong case.
set(SCRIPT_VARIABLE VERSION)
include(${CMAKE_CURRENT_LIST_DIR}/script_cases.cmake)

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

report_cases()
