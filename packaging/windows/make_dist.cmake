# The Windows release from the built programs: the folder zedcells-VERSION-windows-x64 with the
# programs, the licence and the README as Windows text (CR LF) and the sample picture, zipped,
# and the NSIS installer of the same files.
#   cmake -D VERSION=.. -D SOURCE=.. -D STAGE=.. -D ZIP=.. -D SETUP=.. -D MAKENSIS=.. -D ICO=..
#         -D "PROGRAMS=a.exe|b.exe|c.exe" -P make_dist.cmake
set(name zedcells-${VERSION}-windows-x64)
set(folder ${STAGE}/${name})
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${folder})
string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
foreach(program IN LISTS PROGRAMS)
  file(COPY ${program} DESTINATION ${folder})
endforeach()
file(COPY ${SOURCE}/doc/HOUSE.ZED DESTINATION ${folder})
file(READ ${SOURCE}/LICENSE licence)
file(READ ${SOURCE}/packaging/windows/README.txt readme)
string(REPLACE "@VERSION@" "${VERSION}" readme "${readme}")
file(CONFIGURE OUTPUT ${folder}/LICENSE.txt CONTENT "${licence}" NEWLINE_STYLE CRLF)
file(CONFIGURE OUTPUT ${folder}/README.txt CONTENT "${readme}" NEWLINE_STYLE CRLF)

get_filename_component(dist ${ZIP} DIRECTORY)
file(MAKE_DIRECTORY ${dist})
file(REMOVE ${ZIP} ${SETUP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${name}
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "the zip could not be made")
endif()
message(STATUS "Made ${ZIP}")

if(NOT MAKENSIS)
  message(FATAL_ERROR "makensis (Debian's nsis) is needed for the installer: scripts/bootstrap windows")
endif()
execute_process(COMMAND ${MAKENSIS} -V2 -DVERSION=${VERSION} -DSTAGE=${folder} -DOUTFILE=${SETUP}
                        -DICON=${ICO} ${SOURCE}/packaging/windows/zedcells.nsi
                RESULT_VARIABLE made OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "makensis failed:\n${out}")
endif()
message(STATUS "Made ${SETUP}")
