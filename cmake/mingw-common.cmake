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
# A build folder made again (a release's, a test build's) gets its objects from a compiler cache.
# It lives in the project's cache folder (as tools/wine-env finds it), so that an empty one starts
# cold. Depend mode: it hashes the compiler's own list of headers instead of running the
# preprocessor first, which would cost a third of each compile now that the common headers are
# precompiled (cmake/precompiled_headers.cmake); the sloppiness lets it cache what uses that header.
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
    set(CMAKE_${_lang}_COMPILER_LAUNCHER /usr/bin/env CCACHE_DIR=${_lumora_cache}/ccache CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${LUMORA_CCACHE})
  endforeach()
endif()
