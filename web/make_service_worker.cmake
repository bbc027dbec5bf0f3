# Writes the site's service worker: its cache is named after a digest of every file it keeps,
# so each build that changes any of them is a new version.
#   cmake -DSITE=dir -DTEMPLATE=file -DFILES=a,b,c -DRELEASE=1.0.0 -P make_service_worker.cmake
# The program's files, and the page's later scripts, are kept under the names the page asks for
# them by (asset_version.cmake).
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/asset_version.cmake)
zed_asset_version(${SITE} assets)
string(REPLACE "," ";" FILES "${FILES}")
set(all "")
set(list "")
foreach(f ${FILES})
  file(SHA256 ${SITE}/${f} digest)
  string(APPEND all "${f}:${digest}\n")
  list(FIND ZED_PROGRAM_FILES ${f} program)
  if(program GREATER -1)
    string(APPEND list "'${f}?${assets}', ")
  elseif(f STREQUAL "zed_page_later.js")
    zed_file_version(${SITE} ${f} own)
    string(APPEND list "'${f}?${own}', ")
  else()
    string(APPEND list "'${f}', ")
  endif()
endforeach()
string(SHA256 ZED_SITE_VERSION "${all}")
string(SUBSTRING ${ZED_SITE_VERSION} 0 16 ZED_SITE_VERSION)
# The release first, so that a cache says which one it holds; the files' hash tells builds apart.
set(ZED_SITE_VERSION "${RELEASE}-${ZED_SITE_VERSION}")
string(APPEND list "'./'")
set(ZED_SITE_FILES "${list}")
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)
