# The keys the updater accepts from its publisher (PIRVEX_PUBLISHER_PIN): the SHA-256 of a signer
# certificate's public key (the DER of its SubjectPublicKeyInfo) as 64 hex digits, several joined
# by commas (tools/publisher-pin prints one). Empty: any key that signs under PIRVEX_PUBLISHER.
#   include():  lumora_publisher_pin(OUT_VAR TEXT WHAT) sets OUT_VAR to the pins in lower case, or
#               stops with a message naming WHAT (the setting the text came from).
#   -P script:  cmake -DPIN=... -P publisher-pin.cmake prints them, or fails saying why.

function(lumora_publisher_pin out_var text what)
  # A pin that reads as nothing would let every key through: malformed text stops the build.
  # Commas, not semicolons, so the setting passes through shells and CMake lists in one piece.
  string(REPLACE ";" "\\;" entries "${text}")
  string(REPLACE "," ";" entries "${entries}")
  set(pins "")
  if(NOT text STREQUAL "")
    foreach(entry IN LISTS entries)
      if(NOT entry MATCHES "^[0-9A-Fa-f]+$")
        message(FATAL_ERROR "${what}: \"${entry}\" is no pin: each pin is 64 hex digits, pins are separated by commas (\"${text}\")")
      endif()
      string(LENGTH "${entry}" digits)
      if(NOT digits EQUAL 64)
        message(FATAL_ERROR "${what}: \"${entry}\" has ${digits} hex digits, not the 64 of a SHA-256 (\"${text}\")")
      endif()
      string(TOLOWER "${entry}" entry)
      list(APPEND pins "${entry}")
    endforeach()
  endif()
  string(JOIN "," pins ${pins})
  set(${out_var} "${pins}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  lumora_publisher_pin(pins "${PIN}" "The pin")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${pins}")
endif()
