# The Debian package, made by CPack from the install() rules: ./scripts/package.sh runs
# `cpack -G DEB` in the build folder and gets build/gasarchive_<version>_amd64.deb.
# Version from project(VERSION); the run-time dependencies from the programs' shared
# libraries (dpkg-shlibdeps), plus what Qt loads as plugins and no library names.

# Full RELRO for the packaged programs, as Debian builds its own.
foreach(program gasarchive gasarchive-cli gasarchive-cli-report gasarchive-sim)
  target_link_options(${program} PRIVATE -Wl,-z,now)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gasarchive)
set(CPACK_PACKAGE_VENDOR "GasArchive developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "download and view the archive of a portable gas analyser")
set(CPACK_PACKAGE_DESCRIPTION
"GasArchive downloads the whole measurement archive of a portable gas analyser
over a serial port and shows every record as a row of a table (date and time,
concentration with its threshold and failure marks, substance) and as a chart.
Tables are saved and opened as .tx1 files and exported as CSV files or
spreadsheet workbooks; the chart can be printed. The window is in Russian.
.
The package holds the window program gasarchive, the command-line program
gasarchive-cli (download, decode and convert in scripts) and gasarchive-sim,
a simulator of the instrument on a pseudo-terminal for demonstrations and
tests.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${GA_PROJECT_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plugins, so no library names them: the SQLite driver of the archive history.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# Qt's own dialogs (file, print, message boxes) in the window's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# A history shared on a PostgreSQL server.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql")
# Debian's packages are stripped (the build keeps its debugging information).
set(CPACK_STRIP_FILES ON)
# Folders rwxr-xr-x whatever the packager's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
