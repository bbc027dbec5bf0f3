# Writes the site's index.html with its style and its own scripts inside it: the browser then
# has the whole page in its first response and asks the server only for the program (its script
# and WebAssembly, both announced at the top so that they download while the page is parsed).
#   cmake -DSOURCE=dir -DSITE=dir -DRELEASE=1.0.0 -DINLINE=a.css,b.js -P make_page.cmake
# In the page's source each of these files stands as @NAME@ (for example @zed_page.js@), and
# @ZED_ASSETS@ (in the page and in these files) as the program's version (asset_version.cmake).
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/asset_version.cmake)
zed_asset_version(${SITE} ZED_ASSETS)
string(REPLACE "," ";" INLINE "${INLINE}")
foreach(f ${INLINE})
  file(READ ${SOURCE}/${f} ${f})
  string(REPLACE "@ZED_ASSETS@" "${ZED_ASSETS}" ${f} "${${f}}")
  # Such a text would end the element it stands in before its end.
  string(TOLOWER "${${f}}" lower)
  if(lower MATCHES "</(script|style)")
    message(FATAL_ERROR "${f} holds an end tag of a script or a style: it cannot stand inside the page")
  endif()
endforeach()
set(ZED_VERSION "${RELEASE}")
configure_file(${SOURCE}/index.html ${SITE}/index.html @ONLY)
