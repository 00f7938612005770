# Desktop integration, manual pages and the Debian package.
#
#   cmake --build build && (cd build && cpack -G DEB)
#
# makes build/mailvane_<version>-<release>_<arch>.deb, which installs under /usr what
# `cmake --install` installs: the host and the tools in bin/, the plug-in with its templates and
# server profiles in lib/mailvane/, the sample photos, the "Open with" entry, the icon, the
# AppStream metainfo and the manual pages. The build tree mirrors the same layout.

# The icon in the hicolor theme, at every size we draw it (src/widgets/resources).
set(MAILVANE_ICON_NAME mailvane)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
    set(picture ${PROJECT_SOURCE_DIR}/src/widgets/resources/mainicon-${size}.png)
    set(folder share/icons/hicolor/${size}x${size}/apps)
    configure_file(${picture} ${CMAKE_BINARY_DIR}/${folder}/${MAILVANE_ICON_NAME}.png COPYONLY)
    install(FILES ${picture} DESTINATION ${folder} RENAME ${MAILVANE_ICON_NAME}.png)
endforeach()

set(MAILVANE_METAINFO org.mailvane.Mailvane.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/data/${MAILVANE_METAINFO}
    ${CMAKE_BINARY_DIR}/share/metainfo/${MAILVANE_METAINFO} COPYONLY)
install(FILES ${PROJECT_SOURCE_DIR}/data/${MAILVANE_METAINFO} DESTINATION share/metainfo)

# Manual pages, compressed as Debian keeps them; -n leaves the time out, so the bytes depend on
# the page alone.
find_program(MAILVANE_GZIP gzip REQUIRED)
set(man_pages)
foreach(command IN ITEMS mailvane-host mailvane-config mailvane-send)
    set(page ${PROJECT_SOURCE_DIR}/docs/man/${command}.1)
    set(packed ${CMAKE_BINARY_DIR}/share/man/man1/${command}.1.gz)
    add_custom_command(OUTPUT ${packed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/man/man1
        COMMAND ${MAILVANE_GZIP} -9nc ${page} > ${packed}
        DEPENDS ${page}
        COMMENT "Compressing the manual page ${command}.1")
    list(APPEND man_pages ${packed})
endforeach()
add_custom_target(mailvane_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION share/man/man1)

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/mailvane)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION share/doc/mailvane/docs
    PATTERN man EXCLUDE)

# What Debian asks of every package's documentation folder: the copyright in its machine-readable
# form and the package's change log, compressed without a time stamp.
set(CPACK_PACKAGE_CONTACT "Mailvane <packages@mailvane.org>" CACHE STRING
    "Maintainer field of the Debian package")
set(MAILVANE_PACKAGE_RELEASE 1)
# The date of this version's entry in the change log (RFC 5322, as dpkg wants it).
set(MAILVANE_RELEASE_DATE "Sun, 13 Dec 2026 00:00:00 +0000")
set(doc_folder ${CMAKE_BINARY_DIR}/share/doc/mailvane)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${doc_folder}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${doc_folder}/changelog.Debian
    @ONLY)
add_custom_command(OUTPUT ${doc_folder}/changelog.Debian.gz
    COMMAND ${MAILVANE_GZIP} -9nc ${doc_folder}/changelog.Debian > ${doc_folder}/changelog.Debian.gz
    DEPENDS ${doc_folder}/changelog.Debian
    COMMENT "Compressing the Debian change log")
add_custom_target(mailvane_debian_changelog ALL DEPENDS ${doc_folder}/changelog.Debian.gz)
install(FILES ${doc_folder}/copyright ${doc_folder}/changelog.Debian.gz
    DESTINATION share/doc/mailvane)

# The Debian package.
set(CPACK_PACKAGE_NAME mailvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Mailvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "send photos by e-mail in an HTML message you design")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MAILVANE_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary before this text as the synopsis; the text itself must not repeat it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Mailvane writes an HTML e-mail around photos and sends it: a composer with a
rich-text editor, ready-made message templates, a strip of thumbnails to drag
more photos from, a dialog that scales and recompresses photos, and mail
settings with profiles for the large providers.
.
The package holds the composer as a plug-in (Mailvane.so) with its reference
host mailvane-host, which file managers offer to open images with,
and the command-line tools mailvane-send and mailvane-config.")
# Libraries are found by dpkg-shlibdeps; what is loaded by name at run time is not: Qt's image
# format plug-ins (TIFF and WebP photos) and the icon theme of the tool buttons.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# QtKeychain loads libsecret only at run time, so the automatic dependencies cannot see it; without
# it passwords and sign-ins stay in the settings store's cipher-text form.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, adwaita-icon-theme, libsecret-1-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# No shlibs file either: no other package links against the plug-in.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The plug-in lives in its own folder, which the dynamic linker never searches: the package
# needs no ldconfig. CPack adds postinst and postrm scripts that call it to any package with a
# shared object under /usr/lib unless the package names scripts of its own; these names are
# never made, so the package has no maintainer scripts at all (CPack warns that they are
# missing).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_BINARY_DIR}/no-maintainer-scripts/postinst
    ${CMAKE_BINARY_DIR}/no-maintainer-scripts/postrm)
include(CPack)
