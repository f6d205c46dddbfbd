# The window build started where there is no display (over ssh): it says so
# and ends with a failure status at once, asking nothing.
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
    ${KIVO} --home ${HOME} --run-seconds 30
  RESULT_VARIABLE rc ERROR_VARIABLE said TIMEOUT 20)
if(rc EQUAL 0)
  message(FATAL_ERROR "kivo ended with status 0 without a display")
endif()
if(NOT said MATCHES "no display; use --headless or --serve")
  message(FATAL_ERROR "kivo said: ${said}")
endif()
