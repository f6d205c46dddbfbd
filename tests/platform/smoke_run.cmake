# Runs kivo on a fresh home for 2 seconds and checks the home and the screenshot.
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME})
execute_process(
  COMMAND ${KIVO} ${FLAGS} --home ${HOME} --run-seconds 2 --screenshot ${HOME}/out.png
  RESULT_VARIABLE rc TIMEOUT 50)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kivo exited with ${rc}")
endif()
foreach(folder BAKS HSTS LOGS MAPS MAPLISTS POS README SYSTEM)
  if(NOT IS_DIRECTORY ${HOME}/${folder})
    message(FATAL_ERROR "the home has no ${folder}")
  endif()
endforeach()
if(NOT EXISTS ${HOME}/SYSTEM/PORTS.SYS)
  message(FATAL_ERROR "the home was not seeded")
endif()
file(READ ${HOME}/out.png header LIMIT 24 HEX)
# PNG signature, IHDR, width 640 (0x280), height 350 (0x15e).
if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452000002800000015e")
  message(FATAL_ERROR "no 640x350 PNG: ${header}")
endif()
