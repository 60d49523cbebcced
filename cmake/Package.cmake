# `make package`: the install of packaging/CMakeLists.txt as a Debian package (CPack's DEB
# generator) below /usr, its binaries stripped, its library dependencies found by
# dpkg-shlibdeps, named crush-and-shatter_<version>_<architecture>.deb.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME crush-and-shatter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vorthane)
set(CPACK_PACKAGE_CONTACT ${CAS_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "music disk of six tracks dressed up as an 8-bit computer game")
set(CPACK_PACKAGE_DESCRIPTION
    "Crush and Shatter plays six music tracks and wraps them in screens that
imitate the culture of 8-bit home computers: a simulated boot and disk load,
a cracktro with logo, scroller and tracker music, a trainer menu, and a
point-and-click room in which an actor climbs the stairs, picks up a guitar
and plays it while the ceiling lamps flash with the music. A slide-in player
panel, worked with the mouse or the keyboard's media keys, skips, pauses and
seeks the tracks.

The package also holds qar, the packer of the disk's archives, with which
the player plays music of one's own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A music disk: its section is sound (the games section would want the program in /usr/games).
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CAS_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
