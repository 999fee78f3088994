# What `cmake --install` and `cpack -G DEB` ship: the two programs, the data set, and
# the desktop's entry, icons, AppStream metainfo and man page. The installed game finds
# share/taldrin from its own folder, so the prefix can be anything.
install(TARGETS taldrin taldrin-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A game run from the build tree keeps its scores and messages beside its data: those
# are the developer's, not the package's.
install(DIRECTORY ${TALDRIN_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/taldrin
    PATTERN "scores*" EXCLUDE
    PATTERN "ERROR.TXT*" EXCLUDE
    PATTERN "*.tmp" EXCLUDE)
install(FILES dist/taldrin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(dist/taldrin.metainfo.xml ${CMAKE_BINARY_DIR}/dist/taldrin.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/taldrin.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(dist/taldrin.6 ${CMAKE_BINARY_DIR}/dist/taldrin.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/taldrin.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(DIRECTORY ${TALDRIN_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

set(CPACK_PACKAGE_NAME taldrin)
set(CPACK_PACKAGE_VENDOR "Taldrin")
set(CPACK_PACKAGE_CONTACT "Taldrin maintainers <taldrin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arcade game: man the anti-aircraft guns of a naval base")
set(CPACK_PACKAGE_INSTALL_DIRECTORY taldrin)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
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
