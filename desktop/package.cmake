# The Debian package: everything the install rules install, under /usr, with
# the dependencies read from the built program (dpkg-shlibdeps) and the fonts
# it asks for by name. scripts/package builds it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${FV_COMMAND})
set(CPACK_PACKAGE_VENDOR "The Furlview developers")
set(CPACK_PACKAGE_CONTACT "The Furlview developers <furlview@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
"Furlview is a desktop program for horse-racing handicappers. It decodes
the day's scrambled race-data file into report text, cuts it into one file
per report, lists the reports by track group and kind and shows any of them
in a code page 437 viewer.

It prints the chosen reports on a laser printer, as a raw PCL 5 stream
through CUPS or through the printer driver, every page fitted into one to
four even panels; previews the sheets or saves them as PDF; prints the
simulcast schedule; re-prices odds tables after a scratch; and archives the
day's reports.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The viewer's box-drawing font and the metric twin of Courier New that the
# driver path and the schedule print ask for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
