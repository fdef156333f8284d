# Install layout and the Debian packages.
#   cmake --install build --prefix P     the game, the server, the assets, menu entry, icons, metadata
#   cd build-pkg && cpack -G DEB         corvane_*.deb and corvane-server_*.deb (configure it with
#                                        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr)
# The game finds its assets relative to its own binary, so any prefix (or an unpacked package) works.
include(GNUInstallDirs)

set(CORVANE_APP_ID org.corvane.Corvane)
# Games have their own folders on Debian: the program in <prefix>/games, its data in <prefix>/share/games.
set(CORVANE_GAME_BINDIR games)
set(CORVANE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/corvane)
file(RELATIVE_PATH CORVANE_ASSETS_FROM_BINARY ${CMAKE_INSTALL_PREFIX}/${CORVANE_GAME_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${CORVANE_DATA_DIR}/assets)
target_compile_definitions(corvane_platform PRIVATE CORVANE_ASSETS_FROM_BINARY="${CORVANE_ASSETS_FROM_BINARY}")
target_compile_definitions(corvane PRIVATE CORVANE_VERSION="${PROJECT_VERSION}")
target_compile_definitions(corvane-server PRIVATE CORVANE_VERSION="${PROJECT_VERSION}")

# --- the game ---------------------------------------------------------------------------------------
install(TARGETS corvane RUNTIME DESTINATION ${CORVANE_GAME_BINDIR} COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CORVANE_DATA_DIR}/assets COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${CORVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${CORVANE_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/${CORVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${CORVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

# The icon in the sizes desktops look for, scaled from one of the shipped pictures when building.
set(CORVANE_ICON_SIZES 16 24 32 48 64 128 256)
set(CORVANE_ICON_SOURCE ${PROJECT_SOURCE_DIR}/assets/art/stage/stage_monster_01.png)
add_executable(corvane-icongen ${PROJECT_SOURCE_DIR}/tools/icongen/IconGen.cpp)
target_include_directories(corvane-icongen SYSTEM PRIVATE ${STB_INCLUDE_DIR})
set(CORVANE_ICON_FILES)
foreach(size IN LISTS CORVANE_ICON_SIZES)
  list(APPEND CORVANE_ICON_FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/corvane.png)
endforeach()
add_custom_command(OUTPUT ${CORVANE_ICON_FILES}
  COMMAND corvane-icongen ${CORVANE_ICON_SOURCE} ${CMAKE_BINARY_DIR}/icons ${CORVANE_ICON_SIZES}
  DEPENDS corvane-icongen ${CORVANE_ICON_SOURCE}
  COMMENT "Scaling the program's icon"
  VERBATIM)
add_custom_target(corvane-icons ALL DEPENDS ${CORVANE_ICON_FILES})
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT game)

# --- the server -------------------------------------------------------------------------------------
install(TARGETS corvane-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
# Every destination stays under the prefix, so `cmake --install --prefix P` writes only below P; a
# package build (prefix /usr) puts the config file in /etc, as Debian wants.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(CORVANE_SERVER_CONF_DIR /etc/corvane-server)
else()
  set(CORVANE_SERVER_CONF_DIR ${CMAKE_INSTALL_SYSCONFDIR}/corvane-server)
endif()
set(CORVANE_SERVER_BIN ${CMAKE_INSTALL_FULL_BINDIR}/corvane-server)
set(CORVANE_SERVER_CONF ${CMAKE_INSTALL_FULL_SYSCONFDIR}/corvane-server/corvane-server.conf)
configure_file(${PROJECT_SOURCE_DIR}/packaging/corvane-server.service ${CMAKE_BINARY_DIR}/packaging/corvane-server.service
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/corvane-server.service
        DESTINATION lib/systemd/system COMPONENT server)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/corvane-server.conf DESTINATION ${CORVANE_SERVER_CONF_DIR}
        COMPONENT server)
# The two tables the server's score ceiling is worked out from (its config file's "tables").
install(FILES ${PROJECT_SOURCE_DIR}/assets/tables/level.json ${PROJECT_SOURCE_DIR}/assets/tables/levelHpConfig.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/corvane-server/tables COMPONENT server)

# --- documentation: copyright and the Debian changelog of each package -------------------------------
set(CORVANE_DEB_RELEASE 1)
set(CORVANE_DEB_VERSION ${PROJECT_VERSION}-${CORVANE_DEB_RELEASE})
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND ${GZIP_PROGRAM} -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  VERBATIM)
add_custom_target(corvane-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
foreach(pkg_component IN ITEMS "corvane;game" "corvane-server;server")
  list(GET pkg_component 0 pkg)
  list(GET pkg_component 1 component)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${pkg} COMPONENT ${component})
endforeach()

# --- CPack: one .deb per component ------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Corvane maintainers")
set(CPACK_PACKAGE_CONTACT "Corvane maintainers <maintainers@users.noreply.c-seed-9667ca63.example>")
set(CPACK_SET_DESTDIR ON)  # the config file goes to /etc, outside the /usr prefix
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CORVANE_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SOURCE corvane)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME corvane)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_COMPONENT_GAME_DESCRIPTION "action game on a narrow track
The avatar walks forward along a narrow track while five weapon families
fire by themselves. Monsters and bosses come in a fixed sequence; pickups,
level-ups and a choice of one buff out of three make every run different.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME corvane-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "reference game server for Corvane
Accounts, saves and the leaderboard of the Corvane game, over HTTP(S), with
SQLite (or PostgreSQL for several processes). Runs as a systemd service
under its own system user, with its data in /var/lib/corvane-server and its
settings in /etc/corvane-server/corvane-server.conf.")
file(WRITE ${CMAKE_BINARY_DIR}/packaging/conffiles "${CORVANE_SERVER_CONF}\n")
configure_file(${PROJECT_SOURCE_DIR}/packaging/server-postinst ${CMAKE_BINARY_DIR}/packaging/postinst COPYONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
configure_file(${PROJECT_SOURCE_DIR}/packaging/server-postrm ${CMAKE_BINARY_DIR}/packaging/postrm COPYONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${CMAKE_BINARY_DIR}/packaging/conffiles ${CMAKE_BINARY_DIR}/packaging/postinst ${CMAKE_BINARY_DIR}/packaging/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
