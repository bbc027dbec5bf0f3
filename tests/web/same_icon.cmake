# Fails unless zedconv draws PICTURE at SCALE exactly as the committed ICON.
execute_process(COMMAND ${ZEDCONV} ${PICTURE} ${OUT} --scale ${SCALE} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zedconv failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${ICON} RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "${ICON} is not what zedconv makes of ${PICTURE} at --scale ${SCALE}: run scripts/web_icons")
endif()
