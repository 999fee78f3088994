# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` and `cpack -G DEB` ship: the two programs, the data set, the
# desktop's entry, icons and AppStream metainfo, the man pages, the changelog and the
# copyright file. The installed game finds its data folder (TALDRIN_INSTALL_DATADIR) from
# its own folder, so the prefix can be anything.
install(TARGETS taldrin taldrin-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A game run from the build tree keeps its scores and messages beside its data: those
# are the developer's, not the package's. The data folder of a build on another build's
# data set (TALDRIN_DATA_FROM) is a link, which would be installed as that link: the
# installed game then wrote into, and moved tables out of, the other build's folder.
file(REAL_PATH ${TALDRIN_DATA_DIR} TALDRIN_DATA_SOURCE)
install(DIRECTORY ${TALDRIN_DATA_SOURCE}/ DESTINATION ${TALDRIN_INSTALL_DATADIR}
    PATTERN "scores*" EXCLUDE
    PATTERN "ERROR.TXT*" EXCLUDE
    PATTERN "*.tmp" EXCLUDE)
# Where desktops look, whatever the data folder is.
install(FILES dist/taldrin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(dist/taldrin.metainfo.xml ${CMAKE_BINARY_DIR}/dist/taldrin.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/taldrin.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${TALDRIN_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Man pages and the changelog compressed as Debian wants them: gzip -9, no name or time
# stamp in the header, so that every build writes the same bytes.
find_program(TALDRIN_GZIP gzip REQUIRED)
set(TALDRIN_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/taldrin)
set(compressed)
foreach(page taldrin.6 taldrin-data.6)
    configure_file(dist/${page} ${CMAKE_BINARY_DIR}/dist/${page} @ONLY)
    list(APPEND compressed ${page})
endforeach()
configure_file(dist/debian/changelog ${CMAKE_BINARY_DIR}/dist/changelog.Debian COPYONLY)
list(APPEND compressed changelog.Debian)
set(compressed_outputs)
foreach(file IN LISTS compressed)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/${file}.gz
        COMMAND ${TALDRIN_GZIP} -9nc ${CMAKE_BINARY_DIR}/dist/${file} > ${CMAKE_BINARY_DIR}/dist/${file}.gz
        DEPENDS ${CMAKE_BINARY_DIR}/dist/${file}
        VERBATIM)
    list(APPEND compressed_outputs ${CMAKE_BINARY_DIR}/dist/${file}.gz)
endforeach()
add_custom_target(taldrin-compressed-docs ALL DEPENDS ${compressed_outputs})
install(FILES ${CMAKE_BINARY_DIR}/dist/taldrin.6.gz ${CMAKE_BINARY_DIR}/dist/taldrin-data.6.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/dist/changelog.Debian.gz dist/debian/copyright
    DESTINATION ${TALDRIN_DOCDIR})
install(FILES dist/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
    RENAME taldrin)

# The package. The maintainer and the Debian revision are the changelog's latest entry;
# the description is the metainfo's summary and paragraphs.
file(STRINGS dist/debian/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^taldrin \\(([^-)]+)-([0-9]+)\\)")
    message(FATAL_ERROR "dist/debian/changelog: no \"taldrin (VERSION-REVISION)\" first")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "dist/debian/changelog is for ${CMAKE_MATCH_1}, the project is "
        "${PROJECT_VERSION}: add an entry")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})
file(STRINGS dist/debian/changelog changelog_signature REGEX "^ -- ")
list(GET changelog_signature 0 changelog_signature)
string(REGEX REPLACE "^ -- (.*>).*" "\\1" CPACK_PACKAGE_CONTACT "${changelog_signature}")

file(READ dist/taldrin.metainfo.xml metainfo)
# Held apart while the text goes through CMake's lists, which split at semicolons.
string(ASCII 31 semicolon)
string(REPLACE ";" "${semicolon}" metainfo "${metainfo}")
string(REGEX MATCH "<summary>([^<]*)</summary>" _ "${metainfo}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "<p>[^<]*</p>" paragraphs "${metainfo}")
set(description "")
foreach(p IN LISTS paragraphs)
    string(REGEX REPLACE "</?p>" "" p "${p}")
    string(REGEX REPLACE "[ \n\t]+" " " p "${p}")
    string(STRIP "${p}" p)
    # Wrapped at 78 columns: lintian counts lines past 80 as too long.
    string(REGEX MATCHALL "[^ ]+" words "${p}")
    if(description)
        string(APPEND description "\n")
    endif()
    set(line "")
    foreach(w IN LISTS words)
        string(LENGTH "${line} ${w}" length)
        if(line AND length GREATER 78)
            string(APPEND description "${line}\n")
            set(line "${w}")
        elseif(line)
            string(APPEND line " ${w}")
        else()
            set(line "${w}")
        endif()
    endforeach()
    string(APPEND description "${line}\n")
endforeach()
# CPack turns the blank line between paragraphs into Debian's " ." line.
string(REPLACE "${semicolon}" ";" CPACK_PACKAGE_DESCRIPTION "${description}")

set(CPACK_PACKAGE_NAME taldrin)
set(CPACK_PACKAGE_VENDOR "Taldrin")
set(CPACK_PACKAGE_INSTALL_DIRECTORY taldrin)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped programs; their debug information goes into taldrin-dbgsym_*.ddeb.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebugSymbols.cmake)
# The video decoder loads FFmpeg only while a video plays, so the programs' links do not
# name it; the Debian packages of its libraries carry their major versions.
set(TALDRIN_FFMPEG_PACKAGES "")
foreach(lib avutil swresample swscale avcodec avformat)
    string(REGEX MATCH "^[0-9]+" major "${FFMPEG_lib${lib}_VERSION}")
    list(APPEND TALDRIN_FFMPEG_PACKAGES "lib${lib}${major}")
endforeach()
list(JOIN TALDRIN_FFMPEG_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_GENERATOR DEB)
include(CPack)
