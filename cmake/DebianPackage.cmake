# The Debian package of everything `cmake --install` installs: `cpack -G DEB` in the build folder
# writes package/tonaro2_<version>_<arch>.deb. dpkg-shlibdeps derives the dependencies from the
# binaries, so no list of them is kept here.
set(TONARO_PACKAGE_MAINTAINER "Tonaro 2 developers <tonaro2@tonaro2.invalid>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tonaro2)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn MIDI songs and WAVE sounds into Palm OS alarm sounds")
# Lines of at most 80 characters, as the Description field wants them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Tonaro 2 collects Standard MIDI Files and RIFF WAVE sounds in one list and\n"
       "writes each checked entry as a one-record Palm OS sound database, queued for\n"
       "the handheld's next HotSync or saved to a folder. MIDI songs are merged into\n"
       "one track and cut at a silent point when they would not fit; WAVE sounds are\n"
       "compressed to IMA ADPCM, and their sampling rate can be lowered. Entries can\n"
       "be renamed, given another volume and previewed through the program's own FM\n"
       "synthesizer library.\n"
       "\n"
       "The package holds the desktop program tonaro2, the command-line companion\n"
       "tonaro2-cli for batch conversion, rendering, playing and inspection, and the\n"
       "synthesizer library.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TONARO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
