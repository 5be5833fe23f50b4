# Most of a translation unit's compile time here is spent parsing <windows.h>, GDI+ and the
# standard library again; a precompiled header parses them once per target, or once for a group
# of targets built with the same flags. The programs' objects are the same as without it.
# <string> stays out: precompiled, GCC 12 no longer knows the inline wmemcpy of mingw's <wchar.h>
# as a system header's and warns of its memcpy (-Warray-bounds) wherever a wide string is built.
# lumora_precompile(TARGET [LIKE OTHER] [HEADERS <h>...]): TARGET's sources get the common headers
# and HEADERS precompiled, or the header that OTHER precompiled.
set(LUMORA_PRECOMPILED <windows.h> <objidl.h> <gdiplus.h> <algorithm> <atomic> <cstdint> <functional> <map>
    <memory> <optional> <vector>)
function(lumora_precompile target)
  cmake_parse_arguments(P "" "LIKE" "HEADERS" ${ARGN})
  if(P_LIKE)
    target_precompile_headers(${target} REUSE_FROM ${P_LIKE})
  else()
    target_precompile_headers(${target} PRIVATE ${LUMORA_PRECOMPILED} ${P_HEADERS})
  endif()
endfunction()
