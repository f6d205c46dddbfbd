# One static library per subsystem folder, each linking only the layers
# directly below it (see src/CMakeLists.txt for the order).

option(KIVO_LAYER_CHECK "Fail the build when a library uses a symbol of a higher layer" ON)
# The sanitizer and fuzzing builds link their runtimes into programs only, so
# their shared objects cannot be checked; the normal build checks the same code.
if(KIVO_SANITIZE OR KIVO_FUZZ)
  set(KIVO_LAYER_CHECK OFF)
endif()
if(KIVO_LAYER_CHECK)
  # The check links every library into a shared object.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

add_library(kivo_options INTERFACE)
target_include_directories(kivo_options INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(kivo_options INTERFACE
  KIVO_DATA_DIR="${KIVO_DATA_DIR}"
  KIVO_FONT_DIR="${KIVO_FONT_DIR}")

set_property(GLOBAL PROPERTY KIVO_LIBRARIES "")

# kivo_layer_check(target): with KIVO_LAYER_CHECK on, the whole library is
# linked into a shared object against its declared dependencies only, with
# no undefined symbol allowed: a call up into a higher layer (or to something
# never built) fails the build and the linker names the symbol.
function(kivo_layer_check target)
  if(NOT KIVO_LAYER_CHECK)
    return()
  endif()
  set(stub ${CMAKE_BINARY_DIR}/layer_check/${target}.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// ${target} linked whole against the layers below it.\n")
  endif()
  add_library(${target}_layer_check SHARED ${stub})
  target_link_libraries(${target}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
  target_link_options(${target}_layer_check PRIVATE LINKER:--no-undefined)
endfunction()

# kivo_library(name [BELOW folder...] [LIBS extra...]) builds every .cpp of
# the current folder; BELOW names the layers it may call.
function(kivo_library name)
  cmake_parse_arguments(ARG "" "" "BELOW;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(below)
  foreach(lib ${ARG_BELOW})
    list(APPEND below kivo_${lib})
  endforeach()
  add_library(kivo_${name} STATIC ${sources})
  target_link_libraries(kivo_${name} PUBLIC kivo_options ${below} ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY KIVO_LIBRARIES kivo_${name})
  kivo_layer_check(kivo_${name})
endfunction()
