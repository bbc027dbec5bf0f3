# The AppStream data from its template. Screenshots in it must be web addresses, and the
# project has no web site of its own: they are listed only when whoever publishes the release
# says where its screenshots are (ZED_SCREENSHOT_URL, the folder holding editor.png and
# viewer.png), rather than naming an address nobody serves.
#
# Also a script: cmake -DTEMPLATE=... -DOUTPUT=... -DVERSION=... -DDATE=... [-DSCREENSHOT_URL=...]
#                      -P metainfo.cmake
function(zed_write_metainfo template output version date screenshot_url)
  set(ZED_VERSION ${version})
  set(ZED_RELEASE_DATE ${date})
  set(ZED_SCREENSHOTS "")
  if(screenshot_url)
    string(REGEX REPLACE "/+$" "" base "${screenshot_url}")
    string(CONCAT ZED_SCREENSHOTS
      "  <screenshots>\n"
      "    <screenshot type=\"default\">\n"
      "      <caption>The editor with a picture loaded</caption>\n"
      "      <image type=\"source\" width=\"1024\" height=\"768\">${base}/editor.png</image>\n"
      "    </screenshot>\n"
      "    <screenshot>\n"
      "      <caption>The viewer showing the same picture</caption>\n"
      "      <image type=\"source\" width=\"1024\" height=\"768\">${base}/viewer.png</image>\n"
      "    </screenshot>\n"
      "  </screenshots>\n")
  endif()
  configure_file(${template} ${output} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  zed_write_metainfo("${TEMPLATE}" "${OUTPUT}" "${VERSION}" "${DATE}" "${SCREENSHOT_URL}")
endif()
