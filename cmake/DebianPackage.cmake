# The Debian package: `cpack -G DEB` in the build directory makes vantrel-dcp_VERSION_ARCH.deb of
# what `cmake --install` installs, with its dependencies found from the binaries. scripts/package
# builds it as Debian builds its own (prefix /usr, optimised, hardened).

# The changelog and the copyright go where Debian keeps every package's; the changelog's newest
# entry must be the version being built.
set(debian_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${debian_changelog} newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^vantrel-dcp \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}: ${newest_entry}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian_changelog})
execute_process(COMMAND gzip -9nc ${debian_changelog} OUTPUT_FILE ${PROJECT_BINARY_DIR}/changelog.gz
                COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
              ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${VANTREL_DOC_INSTALL_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel-dcp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vantrel DCP developers <dcp@vantrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make and check Interop Digital Cinema Packages")
set(CPACK_PACKAGE_DESCRIPTION [=[
vantrel-dcp turns a media file that FFmpeg reads, or an image sequence,
into an Interop Digital Cinema Package: every frame compressed as a 2K
digital-cinema JPEG 2000 codestream within 250 Mbit/s, picture and 24-bit
PCM sound wrapped in MXF track files, with the composition playlist,
packing list, asset map and volume index.

It loads the Vantrel DCP export plug-in as an editing host does. It also
verifies packages, its own or another tool's, and splits long exports
over a Slurm render farm.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VANTREL_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion, slurm-client")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
