# Shared part of the two mingw-w64 toolchains; the caller sets LUMORA_MINGW_TRIPLE.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER   ${LUMORA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMORA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${LUMORA_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${LUMORA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Tests run the Windows programs through Wine (see tools/wine-run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)
# The release tools and the i686 release compile the same sources again in folders of their own;
# a compiler cache turns those builds into minutes saved. It lives in the project's cache folder
# (as tools/wine-env finds it), so that an empty one starts cold.
find_program(LUMORA_CCACHE ccache)
if(LUMORA_CCACHE)
  if(DEFINED ENV{LUMORA_CACHE})
    set(_lumora_cache "$ENV{LUMORA_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(_lumora_cache "$ENV{XDG_CACHE_HOME}/lumora")
  else()
    set(_lumora_cache "$ENV{HOME}/.cache/lumora")
  endif()
  foreach(_lang C CXX)
    set(CMAKE_${_lang}_COMPILER_LAUNCHER /usr/bin/env CCACHE_DIR=${_lumora_cache}/ccache ${LUMORA_CCACHE})
  endforeach()
endif()
