# lumora_embed(TARGET SYMBOL FILE): compiles FILE's bytes into TARGET as
#   extern const unsigned char SYMBOL[];  extern const unsigned long SYMBOL_size;
# (declare them with LUMORA_EMBEDDED(SYMBOL) from platform/embedded.h). The array is generated at
# configure time and again whenever FILE changes.
function(lumora_embed target symbol file)
  get_filename_component(file "${file}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.c")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DSYMBOL=${symbol}
            -P ${CMAKE_SOURCE_DIR}/cmake/embed-file.cmake
    DEPENDS "${file}" ${CMAKE_SOURCE_DIR}/cmake/embed-file.cmake
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
  set_source_files_properties("${out}" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)  # C: only bytes
endfunction()
