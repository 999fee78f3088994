# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files before it packs them, as Debian's dh_strip does: the
# programs' debug information goes to usr/lib/debug/.build-id/XX/REST.debug in a
# taldrin-dbgsym package beside the DEB, and the programs are stripped.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(OBJCOPY objcopy REQUIRED)
find_program(READELF readelf REQUIRED)
find_program(DPKG dpkg REQUIRED)
find_program(DPKG_DEB dpkg-deb REQUIRED)

set(stage "${CPACK_TEMPORARY_DIRECTORY}")
set(dbg "${CPACK_TOPLEVEL_DIRECTORY}/taldrin-dbgsym")
file(REMOVE_RECURSE "${dbg}")
file(GLOB_RECURSE candidates LIST_DIRECTORIES false "${stage}/*")
set(ids "")
foreach(file IN LISTS candidates)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        continue()
    endif()
    execute_process(COMMAND ${READELF} -n "${file}" OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
    if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
        message(FATAL_ERROR "${file}: no build ID to name its debug file by")
    endif()
    set(debug "${dbg}/usr/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
    list(APPEND ids "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    get_filename_component(folder "${debug}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    execute_process(COMMAND ${OBJCOPY} --only-keep-debug --compress-debug-sections "${file}" "${debug}"
        COMMAND_ERROR_IS_FATAL ANY)
    file(CHMOD "${debug}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    execute_process(COMMAND ${OBJCOPY} --remove-section=.comment --remove-section=.note
        --strip-unneeded "--add-gnu-debuglink=${debug}" "${file}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(NOT ids)
    message(FATAL_ERROR "no programs found in ${stage}")
endif()

execute_process(COMMAND ${DPKG} --print-architecture OUTPUT_VARIABLE arch
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
list(JOIN ids " " build_ids)
file(MAKE_DIRECTORY "${dbg}/DEBIAN" "${dbg}/usr/share/doc")
# Debian's dbgsym packages share the main package's documentation folder.
file(CREATE_LINK taldrin "${dbg}/usr/share/doc/taldrin-dbgsym" SYMBOLIC)
file(WRITE "${dbg}/DEBIAN/control" "Package: taldrin-dbgsym
Source: taldrin
Version: ${version}
Architecture: ${arch}
Maintainer: ${CPACK_PACKAGE_CONTACT}
Section: debug
Priority: optional
Depends: taldrin (= ${version})
Auto-Built-Package: debug-symbols
Build-Ids: ${build_ids}
Description: debug symbols for taldrin
")
file(GLOB_RECURSE debug_files RELATIVE "${dbg}" "${dbg}/usr/*.debug")
set(sums "")
foreach(f IN LISTS debug_files)
    file(MD5 "${dbg}/${f}" sum)
    string(APPEND sums "${sum}  ${f}\n")
endforeach()
file(WRITE "${dbg}/DEBIAN/md5sums" "${sums}")
set(out "${CPACK_PACKAGE_DIRECTORY}/taldrin-dbgsym_${version}_${arch}.ddeb")
execute_process(COMMAND ${DPKG_DEB} --root-owner-group -Zxz --build "${dbg}" "${out}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
