# cmake -D QUERY=gdk-pixbuf-query-loaders -D MODULE=loader.so -D CACHE=loaders.cache -P ...
# gdk-pixbuf's loaders cache listing one loader, for a program run with GDK_PIXBUF_MODULE_FILE.
execute_process(COMMAND ${QUERY} ${MODULE} OUTPUT_FILE ${CACHE} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${QUERY} ${MODULE}: ${result}")
endif()
