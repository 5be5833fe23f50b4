# Manifest, version information and icon of one program, from LUMORA_VERSION (and its numbers,
# LUMORA_VERSION_NUMBERS, see version-numbers.cmake), LUMORA_COMPANY, LUMORA_COPYRIGHT and LUMORA_COMMIT.
set(LUMORA_RC_MANIFEST ${CMAKE_SOURCE_DIR}/common/resources/program.manifest)
string(REPLACE "." "," LUMORA_RC_VERSION_NUMBERS "${LUMORA_VERSION_NUMBERS}")
# A test release's programs say so wherever their properties are read, not only in file names.
set(LUMORA_RC_FILE_FLAGS 0)
set(LUMORA_RC_SPECIAL_BUILD "")
if(LUMORA_TESTING_ONLY)
  set(LUMORA_RC_FILE_FLAGS "VS_FF_SPECIALBUILD|VS_FF_PRERELEASE")
  set(LUMORA_RC_SPECIAL_BUILD "VALUE \"SpecialBuild\", \"FOR TESTING ONLY\"")
endif()

# A release's programs name the commit they are built from.
set(LUMORA_RC_COMMIT "")
if(LUMORA_COMMIT)
  set(LUMORA_RC_COMMIT "VALUE \"Commit\", \"${LUMORA_COMMIT}\"")
endif()

# RELEASE_LIST names a release list (common/release_list.h) to embed as RCDATA "RELEASE_LIST"; a
# FIXTURE is a test's build of a program, which the resources test does not read.
function(lumora_program_resources target)
  cmake_parse_arguments(arg "FIXTURE" "ICON;DESCRIPTION;RELEASE_LIST" "" ${ARGN})
  get_target_property(LUMORA_RC_FILE_NAME ${target} OUTPUT_NAME)
  string(APPEND LUMORA_RC_FILE_NAME ".exe")
  set(LUMORA_RC_ICON ${arg_ICON})
  set(LUMORA_RC_DESCRIPTION ${arg_DESCRIPTION})
  set(LUMORA_RC_RELEASE_LIST "")
  if(arg_RELEASE_LIST)
    set(LUMORA_RC_RELEASE_LIST "// The release this program belongs to, covered by its signature.\nRELEASE_LIST RCDATA \"${arg_RELEASE_LIST}\"")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  configure_file(${CMAKE_SOURCE_DIR}/common/resources/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres does not scan the files the script names.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${arg_ICON};${LUMORA_RC_MANIFEST};${arg_RELEASE_LIST}")
  if(arg_FIXTURE)
    return()
  endif()
  # What the resources test reads back: target, file name, description, icon.
  set_property(GLOBAL APPEND PROPERTY LUMORA_PROGRAM_RESOURCES
               "${target}|${LUMORA_RC_FILE_NAME}|${arg_DESCRIPTION}|${arg_ICON}")
endfunction()
