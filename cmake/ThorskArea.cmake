# Every area is one library whose sources are found by folder, so adding a
# file needs no build edit. An area without sources yet is an interface
# library, so the areas that link it still configure.

# thorsk_precompile_std(<target>): the standard headers most sources include,
# parsed once a target into a precompiled header instead of once a source.
# (-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without, as every source
# includes what it uses.)
set(THORSK_STD_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map>
  <memory> <set> <string> <unordered_map> <utility> <vector>)
function(thorsk_precompile_std target)
  target_precompile_headers(${target} PRIVATE ${THORSK_STD_HEADERS})
endfunction()

# thorsk_area_library(<name> ROOTS <dir>... [EXCLUDE <regex>])
# Collects *.cpp and *.c under each root, and puts every root and each of its
# sub-folders on the include path (headers are included by their bare name).
function(thorsk_area_library name)
  cmake_parse_arguments(A "" "EXCLUDE" "ROOTS" ${ARGN})
  set(sources)
  set(dirs)
  foreach(root ${A_ROOTS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${root}/*.cpp ${root}/*.c ${root}/*.h ${root}/*.hpp)
    list(APPEND sources ${found})
    list(APPEND dirs ${root})
    file(GLOB_RECURSE subdirs LIST_DIRECTORIES true ${root}/*)
    foreach(d ${subdirs})
      if(IS_DIRECTORY ${d})
        list(APPEND dirs ${d})
      endif()
    endforeach()
  endforeach()
  if(A_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${A_EXCLUDE}")
  endif()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|c)$")
  if(compiled)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${dirs})
    thorsk_precompile_std(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${dirs})
  endif()
endfunction()

# thorsk_link(<name> <libs>...): links whether the area is static or interface yet.
function(thorsk_link name)
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()
