# The program's files (and the converter's) are asked for as zedcells.js?v=DIGEST and so on, DIGEST
# from their contents: a cache (the browser's, the service worker's, a proxy's) can then keep
# them as they are, and a new build's page never meets an older build's program.
#   include(asset_version.cmake); zed_asset_version(SITE_DIR OUTPUT_VARIABLE)
set(ZED_PROGRAM_FILES zedcells.js zedcells.wasm zedconv.js zedconv.wasm)
function(zed_asset_version site out)
  set(all "")
  foreach(f ${ZED_PROGRAM_FILES})
    file(SHA256 ${site}/${f} digest)
    string(APPEND all "${f}:${digest}\n")
  endforeach()
  string(SHA256 digest "${all}")
  string(SUBSTRING ${digest} 0 16 digest)
  set(${out} "v=${digest}" PARENT_SCOPE)
endfunction()

# The page's scripts that come after the program's first frame (zed_page_later.js) are asked for
# by a version of their own, from their contents alone (they name the programs' version).
function(zed_file_version site file out)
  file(SHA256 ${site}/${file} digest)
  string(SUBSTRING ${digest} 0 16 digest)
  set(${out} "v=${digest}" PARENT_SCOPE)
endfunction()
