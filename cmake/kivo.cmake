# One static library per subsystem folder. The subsystems call each other both
# ways (the loop calls the decoder, the decoder fills the loop's tables), so
# whatever links the station links them all as one group.

add_library(kivo_options INTERFACE)
target_include_directories(kivo_options INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(kivo_options INTERFACE
  KIVO_DATA_DIR="${KIVO_DATA_DIR}"
  KIVO_FONT_DIR="${KIVO_FONT_DIR}")

set_property(GLOBAL PROPERTY KIVO_LIBRARIES "")

# kivo_library(name [LIBS extra...]) builds every .cpp of the current folder.
function(kivo_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(kivo_${name} STATIC ${sources})
  target_link_libraries(kivo_${name} PUBLIC kivo_options ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY KIVO_LIBRARIES kivo_${name})
endfunction()

