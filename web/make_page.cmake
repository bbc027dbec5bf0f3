# Writes the site's index.html with its style and the scripts its start needs inside it: the
# browser then has the whole page in its first response and asks the server only for the program
# (its script and WebAssembly, both announced at the top so that they download while the page is
# parsed). The page's other scripts (touch, the key bar, zoom, the converter, the clipboard, the
# device's files) have no part in the program's first frame: they are one file of their own,
# zed_page_later.js, that the page loads once that frame is shown.
#   cmake -DSOURCE=dir -DSITE=dir -DRELEASE=1.0.0 -DINLINE=a.css,b.js -DLATER=c.js,d.js -P make_page.cmake
# In the page's source each inline file stands as @NAME@ (for example @zed_page.js@), and
# @ZED_ASSETS@ (in the page and in these files) as the program's version (asset_version.cmake),
# @ZED_LATER@ as the later scripts' own; @ZED_INLINE_SCRIPTS@ and @ZED_INLINE_STYLES@ in its
# policy as the digests of the scripts and styles that then stand inside it (page_policy.cmake).
cmake_minimum_required(VERSION 3.22)
include(${CMAKE_CURRENT_LIST_DIR}/asset_version.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/page_policy.cmake)
zed_asset_version(${SITE} ZED_ASSETS)

# The text of a part of the site, the program's version put in.
function(zed_page_part name out)
  file(READ ${SOURCE}/${name} text)
  string(REPLACE "@ZED_ASSETS@" "${ZED_ASSETS}" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE "," ";" LATER "${LATER}")
set(later "")
foreach(f ${LATER})
  zed_page_part(${f} text)
  string(APPEND later "${text}")
endforeach()
file(WRITE ${SITE}/zed_page_later.js "${later}")
zed_file_version(${SITE} zed_page_later.js ZED_LATER)

string(REPLACE "," ";" INLINE "${INLINE}")
foreach(f ${INLINE})
  zed_page_part(${f} ${f})
  string(REPLACE "@ZED_LATER@" "${ZED_LATER}" ${f} "${${f}}")
  # Such a text would end the element it stands in before its end.
  string(TOLOWER "${${f}}" lower)
  if(lower MATCHES "</(script|style)")
    message(FATAL_ERROR "${f} holds an end tag of a script or a style: it cannot stand inside the page")
  endif()
endforeach()
set(ZED_VERSION "${RELEASE}")
# The digests are of the page as it is written: they are put into it last.
set(ZED_INLINE_SCRIPTS "@ZED_INLINE_SCRIPTS@")
set(ZED_INLINE_STYLES "@ZED_INLINE_STYLES@")
file(READ ${SOURCE}/index.html template)
string(CONFIGURE "${template}" page @ONLY)
zed_inline_digests("${page}" script scripts)
zed_inline_digests("${page}" style styles)
string(REPLACE "@ZED_INLINE_SCRIPTS@" "${scripts}" page "${page}")
string(REPLACE "@ZED_INLINE_STYLES@" "${styles}" page "${page}")
file(WRITE ${SITE}/index.html "${page}")
