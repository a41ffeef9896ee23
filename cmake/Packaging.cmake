# The Debian package, built by scripts/package: `cpack -G DEB` over a release build installed under /usr.
# Dependencies on shared libraries come from dpkg-shlibdeps, which reads the program; what Orvalin loads at run
# time without linking it (the X11 platform plugin, the SVG image plugin the Preferences icons are drawn with, the
# Secret Service library QtKeychain opens, the crypto library of the keyring's transfer session) is named here.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "orvalin")
set(CPACK_PACKAGE_VENDOR "The Orvalin developers")
set(CPACK_PACKAGE_CONTACT "The Orvalin developers <orvalin@example.org>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn copied Jira and Confluence links into titled links")
# Debian shows the description as it is written here: lines within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Orvalin lives in the system tray. Copy a Jira issue link, a Confluence page
or blog-post link, or a 24-character record id, press the global hotkey
(Ctrl+Alt+Super+V by default), and Orvalin fetches the issue summary, type and
status or the page title, renders your template and pastes a titled link into
the focused window. Half a second later your own clipboard comes back. A
command line and a D-Bus interface let a desktop key binding or a script
trigger the same.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_RELEASE "1")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvalin.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, libsecret-1-0, libssl3")
# Recommended is what a desktop may lack that Orvalin uses there: the paste fallback for X windows, the emoji
# font of the type emojis, Qt's Wayland platform for a Wayland session without XWayland. A keyring comes with
# every desktop that has one (GNOME's gnome-keyring, Plasma's KWallet); on its own it would bring systemd,
# GTK and a hundred packages more, so it is only suggested.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdotool, fonts-noto-color-emoji, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring | kwalletmanager")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# CPack's strip leaves the .comment and .note sections, which Debian's checks (lintian) find: this script mends the
# built package.
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/DebianPackageFinish.cmake")
include(CPack)
