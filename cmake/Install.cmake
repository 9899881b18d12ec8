# Installation: the game, its content and its baked art and sounds, a desktop entry that also
# opens corvane:// links, and the icon. `cmake --install build/release --prefix DIR` gives a game
# that runs from anywhere; `cpack` in the build folder makes a .deb of the same files.
include(GNUInstallDirs)

# The game looks for these beside the prefix above its executable (share/corvane/...).
set(CORVANE_SHARE share/corvane)

install(TARGETS corvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(CORVANE_SHARED_LINK)
  install(TARGETS corvane_shared corvane_engine_shared LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/corvane)
  set_target_properties(corvane PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}/corvane")
endif()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CORVANE_SHARE}/content PATTERN tests EXCLUDE)

# Art and sounds are baked from their sources at install time (incrementally, as `./dev bake` does),
# so that an install never ships a stale or missing picture.
set(CORVANE_BAKED ${CMAKE_SOURCE_DIR}/build/content)
install(CODE "
  execute_process(COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/bake/bake.py --quiet --out ${CORVANE_BAKED}
                  RESULT_VARIABLE baked)
  if(NOT baked EQUAL 0)
    message(FATAL_ERROR \"Baking the art and sounds failed\")
  endif()
  foreach(size 48 128 256)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/icons/\${size})
    execute_process(COMMAND rsvg-convert -w \${size} -h \${size} ${CMAKE_SOURCE_DIR}/packaging/corvane.svg
                            -o ${CMAKE_BINARY_DIR}/icons/\${size}/corvane.png RESULT_VARIABLE drawn)
    if(NOT drawn EQUAL 0)
      message(FATAL_ERROR \"Drawing the \${size} pixel icon failed\")
    endif()
  endforeach()
")
install(DIRECTORY ${CORVANE_BAKED}/ DESTINATION ${CORVANE_SHARE}/baked PATTERN .bake-state.json EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}/corvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "Corvane")
# The support address the game itself shows.
set(CPACK_PACKAGE_CONTACT "Corvane developers <support@corvane.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Partnership card game for four, against computer players")
# Lines of the long description stay under 80 characters, as the package format asks.
set(CPACK_PACKAGE_DESCRIPTION "Corvane is a trick-taking card game for two partnerships, played against
computer players, with leagues, daily goals, streaks and celebrations around
the table. Nothing leaves the machine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts are the system's; Mesa draws where the desktop's own GL driver is missing.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand, fonts-inter, fonts-roboto-slab, fonts-dejavu-core, fonts-droid-fallback, fonts-nanum, fonts-noto-color-emoji, libegl-mesa0")
# The nickname has no entry box of its own on the desktop: without zenity or kdialog it cannot be set.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libnotify-bin, zenity | kdialog")
include(CPack)
