# Installation layout and the Debian package: the program, the device simulator, the desktop entry,
# the icon in the hicolor theme, the AppStream metainfo and the device module sources.
include(GNUInstallDirs)

install(TARGETS tracelynx tracelynx-devsim tracelynx-capture RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide/guide-en.md ${PROJECT_SOURCE_DIR}/docs/guide/guide-zh.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(TARGETS tl_browser LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tracelynx) # loaded by the program
install(FILES ${PROJECT_SOURCE_DIR}/tools/packaging/tracelynx.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/tools/packaging/com.orbvex.tracelynx.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/Tracelynx_DP/Tracelynx_DP.h ${PROJECT_SOURCE_DIR}/Tracelynx_DP/Tracelynx_DP.c
              ${PROJECT_SOURCE_DIR}/Tracelynx_DP/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tracelynx/Tracelynx_DP)

# Icons are painted by the program's own icon code at build time.
add_executable(tl_make_icons ${PROJECT_SOURCE_DIR}/tools/icons/make_icons.cpp)
target_link_libraries(tl_make_icons PRIVATE tl::service Qt6::Gui)
set(tl_icon_dir ${PROJECT_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${tl_icon_dir}/hicolor/256x256/apps/tracelynx.png
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:tl_make_icons> ${tl_icon_dir}
  DEPENDS tl_make_icons COMMENT "Painting the hicolor icons")
add_custom_target(tl_icons ALL DEPENDS ${tl_icon_dir}/hicolor/256x256/apps/tracelynx.png)
install(DIRECTORY ${tl_icon_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tracelynx)
set(CPACK_PACKAGE_VENDOR "Orbvex")
set(CPACK_PACKAGE_CONTACT "Tracelynx developers <tracelynx@orbvex.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Serial-port virtual oscilloscope for microcontroller firmware")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tracelynx)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON) # Qt 6, QCustomPlot, GL from the linked libraries
# Loaded at run time rather than linked: the X11 platform plugin, the web engine's helper process,
# and a font with the Chinese captions.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6webenginecore6-bin, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Receives channel frames of one to ten floats from a serial port and draws them live,\nwith digit displays, measurement tools, statistics, data files and extension views.\nIncludes the device simulator tracelynx-devsim, the headless capture command\ntracelynx-capture and the Tracelynx_DP firmware module sources.")
set(CPACK_STRIP_FILES ON)
include(CPack)
