# Run by CPack after it has written the Debian package (CPACK_POST_BUILD_SCRIPTS): rebuilds each package so that
# Debian's own checks find it clean. ELF files lose the .comment and .note sections, as Debian's own packages do
# (dh_strip); the checksums are written again for them.
find_program(DPKG_DEB dpkg-deb REQUIRED)
find_program(STRIP_PROGRAM NAMES strip REQUIRED)

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()
    set(tree "${deb}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND ${DPKG_DEB} --raw-extract "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)

    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/*")
    list(FILTER files EXCLUDE REGEX "^DEBIAN/")
    list(SORT files)
    set(sums "")
    foreach(file IN LISTS files)
        if(IS_SYMLINK "${tree}/${file}")
            continue()
        endif()
        file(READ "${tree}/${file}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
            execute_process(COMMAND ${STRIP_PROGRAM} --remove-section=.comment --remove-section=.note
                "${tree}/${file}" COMMAND_ERROR_IS_FATAL ANY)
        endif()
        file(MD5 "${tree}/${file}" sum)
        string(APPEND sums "${sum}  ${file}\n")
    endforeach()
    file(WRITE "${tree}/DEBIAN/md5sums" "${sums}")

    execute_process(COMMAND ${DPKG_DEB} --root-owner-group -Zxz --build "${tree}" "${deb}"
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
