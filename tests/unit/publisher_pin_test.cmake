# cmake -DSCRIPT=cmake/publisher-pin.cmake -P publisher_pin_test.cmake: the check that the configure
# step makes of PIRVEX_PUBLISHER_PIN, over accepted and refused pin texts; fails naming every wrong case.
set(SCRIPT_VARIABLE PIN)
include(${CMAKE_CURRENT_LIST_DIR}/script_cases.cmake)

string(REPEAT "a" 64 a)
string(REPEAT "b" 64 b)
string(REPEAT "0123456789ABCDEF" 4 upper)
string(TOLOWER "${upper}" lower)
string(SUBSTRING "${a}" 1 -1 short)

expect("" "")  # no pin: the name alone decides
expect("${a}" "${a}")
expect("${upper}" "${lower}")
expect("${a},${upper}" "${a},${lower}")
expect("${a},${b},${a}" "${a},${b},${a}")
expect("${a};${b}")  # a semicolon would make it a CMake list, which shells and presets split
expect("${a},")
expect(",${a}")
expect("${a},,${b}")
expect(" ${a}")
expect("${short}")
expect("${a}a")
expect("${short}g")
expect("${a},${short}")
expect("sha256:${a}")
expect(",")

report_cases()
