# Checks that a program (or a host) cannot include headers it must not see: each is compiled as
# the only line of a source file with the target's include path, and must not be found. A public
# header compiled the same way must be, so that a broken command cannot pass for a sound boundary.
#
#   cmake -D COMPILER=... -D TARGET=... -D INCLUDES="dir|dir..." -D INTERNALS="x.h|y.h..."
#         -D PUBLIC=graph.h -D WORK=dir -P internal_headers_unreachable.cmake
string(REPLACE "|" ";" INCLUDES "${INCLUDES}")
string(REPLACE "|" ";" INTERNALS "${INTERNALS}")
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags "-I${dir}")
endforeach()
file(MAKE_DIRECTORY "${WORK}")

function(compile header outcome output)
  set(source "${WORK}/probe.cpp")
  file(WRITE "${source}" "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} ${flags} "${source}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${outcome} "${result}" PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

compile("${PUBLIC}" result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET}: the public header ${PUBLIC} does not compile on its own:\n${output}")
endif()

set(reached "")
foreach(header IN LISTS INTERNALS)
  compile("${header}" result output)
  if(result EQUAL 0 OR NOT output MATCHES "${header}: No such file")
    list(APPEND reached "${header}")
  endif()
endforeach()
if(reached)
  list(JOIN reached ", " reached)
  message(FATAL_ERROR "${TARGET} can include headers it must not see: ${reached}")
endif()
list(LENGTH INTERNALS count)
message(STATUS "${TARGET}: none of the ${count} headers is reachable")
