# SPDX-License-Identifier: GPL-3.0-or-later
# Generators that write many files into folders of their own mark a complete run with a
# stamp. So that deleting one of their files (or the whole data folder) makes the next
# build run them again, every build checks that the files of the last run are all
# still there, and the stamp depends on that check's answer.
#
#   taldrin_generated_folders(STAMP FOLDER...)  where FOLDERs are under TALDRIN_DATA_DIR
# gives ${STAMP}.present, to list in the stamp command's DEPENDS, and the command
# ${STAMP}_RECORD (a variable), to run after the generator in the stamp command.
set(TALDRIN_GENERATED_FILES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GeneratedFilesCheck.cmake)

function(taldrin_generated_folders stamp)
    set(listing ${stamp}.files)
    set(present ${stamp}.present)
    # Never written, so the check runs at every build; the byproduct lets Ninja see that
    # `present` did not change and leave the stamp alone.
    add_custom_command(OUTPUT ${stamp}.check BYPRODUCTS ${present}
        COMMAND ${CMAKE_COMMAND} -DMODE=check -DLISTING=${listing} -DPRESENT=${present}
            -P ${TALDRIN_GENERATED_FILES_SCRIPT}
        VERBATIM)
    set_source_files_properties(${stamp}.check PROPERTIES SYMBOLIC TRUE)
    # A target of its own, so that the rule exists in the build at all.
    get_filename_component(name ${stamp} NAME_WE)
    add_custom_target(${name}-files-check DEPENDS ${stamp}.check)
    set(${stamp}_RECORD ${CMAKE_COMMAND} -DMODE=record -DLISTING=${listing}
        -DROOT=${TALDRIN_DATA_DIR} "-DFOLDERS=${ARGN}" -P ${TALDRIN_GENERATED_FILES_SCRIPT}
        PARENT_SCOPE)
endfunction()

# taldrin_data_target(NAME OUTPUT...): the target that makes a generator's part of the data
# set, or one that does nothing where the build reads another build's (TALDRIN_DATA_FROM).
function(taldrin_data_target name)
    if(TALDRIN_DATA_FROM)
        add_custom_target(${name})
    else()
        add_custom_target(${name} ALL DEPENDS ${ARGN})
    endif()
endfunction()
