# cmake -D QUERY=gdk-pixbuf-query-loaders -D MODULE=loader.so -D CACHE=loaders.cache
#       [-D PRELOAD=lib1.so:lib2.so] -P query_loaders.cmake
# gdk-pixbuf's loaders cache listing one loader, for a program run with GDK_PIXBUF_MODULE_FILE.
# A loader built with the sanitizers needs their runtimes loaded first into the query tool,
# which is built without them (PRELOAD).
if(PRELOAD)
  set(ENV{LD_PRELOAD} "${PRELOAD}")
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
endif()
execute_process(COMMAND ${QUERY} ${MODULE} OUTPUT_FILE ${CACHE} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${QUERY} ${MODULE}: ${result}")
endif()
