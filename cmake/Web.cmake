# SPDX-License-Identifier: GPL-3.0-or-later
# The game for the browser, built by scripts/web with Debian's emscripten: the same
# sources on SDL2, libsoxr, libpng and FFmpeg built for the web (TALDRIN_WEB_PREFIX). Nothing here
# generates data: the data set and the window's icon come from a native build
# (TALDRIN_NATIVE_BUILD). Two programs from one set of objects: `taldrin` for the page,
# `taldrin-node` for node, reading and writing the host's files (the e2e replay). Both are
# emitted as .js: emcc 3.1.6's .html output crashes in its minifier, and the page is ours
# (web/index.html).
set(TALDRIN_WEB_PREFIX "" CACHE PATH "SDL2, zlib and libpng built for the web")
set(TALDRIN_NATIVE_BUILD "" CACHE PATH "The native build whose generated icon header is used")
if(NOT EXISTS "${TALDRIN_NATIVE_BUILD}/generated/TaldrinIcon.h")
    message(FATAL_ERROR "TALDRIN_NATIVE_BUILD must be a built native build folder")
endif()
configure_file(${TALDRIN_NATIVE_BUILD}/generated/TaldrinIcon.h
    ${CMAKE_BINARY_DIR}/generated/TaldrinIcon.h COPYONLY)
set(TALDRIN_WIDE_LOOPS OFF CACHE BOOL "" FORCE)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${TALDRIN_WEB_PREFIX}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${TALDRIN_WEB_PREFIX}/lib/libSDL2.a)
add_library(PkgConfig::SOXR INTERFACE IMPORTED)
target_include_directories(PkgConfig::SOXR INTERFACE ${TALDRIN_WEB_PREFIX}/include)
target_link_libraries(PkgConfig::SOXR INTERFACE ${TALDRIN_WEB_PREFIX}/lib/libsoxr.a)
add_library(PNG::PNG INTERFACE IMPORTED)
target_include_directories(PNG::PNG INTERFACE ${TALDRIN_WEB_PREFIX}/include)
target_link_libraries(PNG::PNG INTERFACE ${TALDRIN_WEB_PREFIX}/lib/libpng16.a
    ${TALDRIN_WEB_PREFIX}/lib/libz.a)

# FFmpeg's decoders for the stock videos, linked in (the native build loads them).
add_library(taldrin_web_ffmpeg INTERFACE)
target_include_directories(taldrin_web_ffmpeg INTERFACE ${TALDRIN_WEB_PREFIX}/include)
foreach(lib avformat avcodec swscale swresample avutil)
    target_link_libraries(taldrin_web_ffmpeg INTERFACE ${TALDRIN_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()

add_subdirectory(src)
target_link_libraries(taldrin_platform PRIVATE taldrin_web_ffmpeg)
target_compile_definitions(taldrin_platform PRIVATE TALDRIN_FFMPEG_LINKED=1)

# ASYNCIFY lets the game's blocking loops give the browser its turn inside each present
# and sleep. SDL 2.26's JavaScript calls the functions of web/library-funcs.json without
# declaring them (a file, as their "$" does not survive the build system's quoting).
# libsoxr calls its FFT through a table of functions cast to other signatures, which
# WebAssembly traps on unless the casts are emulated.
set(TALDRIN_WEB_LINK
    -sEMULATE_FUNCTION_POINTER_CASTS=1 -sASYNCIFY -sASYNCIFY_STACK_SIZE=1048576 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=268435456 -sTOTAL_STACK=5242880 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json)
target_link_options(taldrin PRIVATE ${TALDRIN_WEB_LINK} -sENVIRONMENT=web -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency]")
add_executable(taldrin-node ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(taldrin-node PRIVATE taldrin_app)
target_link_options(taldrin-node PRIVATE ${TALDRIN_WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1
    --js-library ${CMAKE_SOURCE_DIR}/web/node-fsync.js)
set_target_properties(taldrin-node PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# Debian's emscripten finds its acorn only through NODE_PATH, which a plain
# `cmake --build` would not have.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
# `taldrin-node ARGS` runs the node build like the native program, for the e2e scripts.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/taldrin-node CONTENT "#!/bin/sh
exec node --no-experimental-fetch ${CMAKE_BINARY_DIR}/taldrin-node.js \"$@\"
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
set_property(TARGET taldrin-node APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/node-fsync.js)
set_property(TARGET taldrin taldrin-node APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/web/library-funcs.json)

# The browser bench's peer (bench/web): a minimal SDL program presenting at 60 Hz.
add_executable(present-min ${CMAKE_SOURCE_DIR}/bench/web/present_min.cpp)
target_link_libraries(present-min PRIVATE PkgConfig::SDL2)
target_link_options(present-min PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json)
