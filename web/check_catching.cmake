# Fails when a function the web build lets catch exceptions (cmake/web_exceptions.cmake) is
# defined in none of the program's libraries: renamed or moved, it would lose its catching
# without a word.
#   cmake -DNM=llvm-nm -DLIBRARIES=a.a,b.o -DNAMES=x,y -P check_catching.cmake
cmake_minimum_required(VERSION 3.22)
string(REPLACE "," ";" LIBRARIES "${LIBRARIES}")
string(REPLACE "," ";" NAMES "${NAMES}")
set(defined "")
foreach(library ${LIBRARIES})
  execute_process(COMMAND ${NM} --defined-only --format=just-symbols ${library}
                  OUTPUT_VARIABLE symbols ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} could not read ${library}")
  endif()
  string(APPEND defined "\n${symbols}")
endforeach()
foreach(name ${NAMES})
  string(FIND "${defined}" "\n${name}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "cmake/web_exceptions.cmake names ${name}, which no library of the "
                        "page's program defines: bring the list up to date")
  endif()
endforeach()
