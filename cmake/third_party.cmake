# The header-only libraries the program stands on, found once for every
# folder. Debian keeps them beside the system's own headers, which a
# WebAssembly build must not see: there each is reached through a folder that
# holds a link to it alone.
set(varlock_header_libraries
  "fmt|fmt::fmt-header-only|fmt/format.h"
  "FastFloat|FastFloat::fast_float|fast_float/fast_float.h"
  "nlohmann_json|nlohmann_json::nlohmann_json|nlohmann/json.hpp")

# The program never formats by locale: {fmt} then needs no std::locale, whose
# facets would otherwise come with the C++ runtime into the program.
set(varlock_fmt_without_locale "FMT_STATIC_THOUSANDS_SEPARATOR=','")

if(NOT EMSCRIPTEN)
  foreach(entry IN LISTS varlock_header_libraries)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 package)
    find_package(${package} REQUIRED)
  endforeach()
  set_property(TARGET fmt::fmt-header-only APPEND PROPERTY
    INTERFACE_COMPILE_DEFINITIONS ${varlock_fmt_without_locale})
  return()
endif()

set(varlock_headers "${PROJECT_BINARY_DIR}/headers")
foreach(entry IN LISTS varlock_header_libraries)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 1 target)
  list(GET entry 2 header)
  string(REGEX REPLACE "/.*" "" folder "${header}")
  string(MAKE_C_IDENTIFIER "${target}" place)
  find_path(varlock_${folder}_root "${header}" PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
            NO_DEFAULT_PATH REQUIRED)
  file(MAKE_DIRECTORY "${varlock_headers}/${place}")
  file(CREATE_LINK "${varlock_${folder}_root}/${folder}" "${varlock_headers}/${place}/${folder}"
       SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${varlock_headers}/${place}")
endforeach()
set_property(TARGET fmt::fmt-header-only PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1
  ${varlock_fmt_without_locale})
