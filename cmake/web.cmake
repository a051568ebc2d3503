# The browser build, included by the top-level CMakeLists.txt under emcmake:
#   emcmake cmake -S . -B build-web && cmake --build build-web
# makes build-web/ a static site: index.html and page.js (the page, ours),
# faltwerk.js and faltwerk.wasm (the program; faltwerk-full.js and
# faltwerk-full.wasm, the same with what runs without a screen), examples/,
# fwk.doc and guide.html (the same guide as a page); the app's manifest and
# icons, its service worker sw.js, and .gz and .br copies of the files that
# compress.

# Every browser that runs Faltwerk has WebAssembly's bulk memory operations
# (memset and memcpy as one instruction, not a loop) and conversions from
# floating point that need no range checks around them; the drawing uses
# both on every pixel row and coordinate.
add_compile_options(-mbulk-memory -mnontrapping-fptoint)
add_link_options(-mbulk-memory -mnontrapping-fptoint)

list(REMOVE_ITEM FWK_CORE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/backends/window_backend.cpp)
add_library(faltwerk_core STATIC ${FWK_CORE_SOURCES})
target_include_directories(faltwerk_core PUBLIC src)

# Two builds of the program: faltwerk, the one a person uses, which the page
# loads first; and faltwerk-full, which also runs without a screen
# (--headless, --csv, --cases), loaded by the page only for those options.
# Leaving them out of the first makes its download a sixth smaller.
add_executable(faltwerk src/shell/main.cpp)
target_compile_definitions(faltwerk PRIVATE FWK_INTERACTIVE_ONLY=1)
add_executable(faltwerk-full src/shell/main.cpp)

# Asyncify lets the program keep its blocking loops: every call that waits
# unwinds to the browser and comes back. Only the functions that can be on
# the stack at such a wait need its instrumentation; the drawing and the
# arithmetic below them are listed in asyncify_remove.txt and run at full
# speed. So are the C library's formatting, scanning, reading, writing and
# closing, which never wait (printing and writing a file return at once, and
# fsync has nothing to wait for: the program's folder is in memory, and the
# page keeps its files); that also makes the download smaller.
set(FWK_ASYNCIFY_REMOVE ${CMAKE_CURRENT_SOURCE_DIR}/web/asyncify_remove.txt)
set(FWK_LIBRARY_FUNCS ${CMAKE_CURRENT_BINARY_DIR}/library_funcs.txt)
file(WRITE ${FWK_LIBRARY_FUNCS} "$callUserCallback\n")
foreach(program faltwerk faltwerk-full)
target_link_libraries(${program} PRIVATE faltwerk_core)
set_target_properties(${program} PROPERTIES SUFFIX ".js")
target_link_options(${program} PRIVATE
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_REMOVE=@${FWK_ASYNCIFY_REMOVE}"
  # The backend's own wait (browser_backend.cpp), which a key can end, and
  # what it resumes the program with (a name with a "$", given in a file so
  # that no shell or make sees it).
  -sASYNCIFY_IMPORTS=fwk_js_sleep
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${FWK_LIBRARY_FUNCS}"
  -sEXIT_RUNTIME=1
  # The page creates the program (createFaltwerk, or createFaltwerkFull) at
  # each start, from the WebAssembly module it compiled once: "Start again"
  # needs no network.
  -sMODULARIZE=1
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,stringToUTF8,lengthBytesUTF8,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_fwk_web_key,_fwk_web_pointer,_fwk_web_press,_fwk_web_predict,_fwk_web_session,_fwk_web_upload,_fwk_web_upload_name)
set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${FWK_ASYNCIFY_REMOVE})
endforeach()
target_link_options(faltwerk PRIVATE -sEXPORT_NAME=createFaltwerk)
target_link_options(faltwerk-full PRIVATE -sEXPORT_NAME=createFaltwerkFull)

# The site around the program.
file(GLOB FWK_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/examples/*.fwk)
set(FWK_EXAMPLE_NAMES "")
foreach(example ${FWK_EXAMPLES})
  get_filename_component(name ${example} NAME)
  list(APPEND FWK_EXAMPLE_NAMES ${name})
  configure_file(${example} ${CMAKE_CURRENT_BINARY_DIR}/examples/${name} COPYONLY)
endforeach()
list(JOIN FWK_EXAMPLE_NAMES " " FWK_EXAMPLE_NAMES)
configure_file(web/index.html.in ${CMAKE_CURRENT_BINARY_DIR}/index.html @ONLY)
configure_file(web/page.js ${CMAKE_CURRENT_BINARY_DIR}/page.js COPYONLY)
configure_file(docs/fwk.doc ${CMAKE_CURRENT_BINARY_DIR}/fwk.doc COPYONLY)
# The user guide as a page a browser shows (a server sends .doc as a Word
# document, which browsers download): the text as it is, in UTF-8.
file(READ docs/fwk.doc FWK_GUIDE)
string(REPLACE "&" "&amp;" FWK_GUIDE "${FWK_GUIDE}")
string(REPLACE "<" "&lt;" FWK_GUIDE "${FWK_GUIDE}")
string(REPLACE ">" "&gt;" FWK_GUIDE "${FWK_GUIDE}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/guide.html
  "<!doctype html>\n<html lang=\"en\">\n<meta charset=\"utf-8\">\n<title>Faltwerk: the user guide</title>\n<pre>${FWK_GUIDE}</pre>\n</html>\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS docs/fwk.doc)

# ---- offline and small downloads (web/finish_site.mjs): once everything
# above is in the site, the icons, the service worker with the build's hash,
# and the compressed copies. It runs at every build and rewrites only what
# changed.
configure_file(web/manifest.webmanifest ${CMAKE_CURRENT_BINARY_DIR}/manifest.webmanifest COPYONLY)
find_program(FWK_SITE_NODE NAMES node nodejs REQUIRED)
add_custom_target(site ALL
  COMMAND ${FWK_SITE_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/finish_site.mjs ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS faltwerk faltwerk-full ${CMAKE_CURRENT_SOURCE_DIR}/web/finish_site.mjs ${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js
  VERBATIM)
