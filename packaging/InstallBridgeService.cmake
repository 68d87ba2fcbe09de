# Runs at install time, like InstallService.cmake: the bridge's unit names the binary under the
# prefix given to `cmake --install --prefix` (or CPack's). The caller sets ZELVO_SOURCE_DIR,
# ZELVO_BINARY_DIR, ZELVO_BINDIR, ZELVO_DOCDIR and ZELVO_KIOSK_USER.
foreach(dir BINDIR DOCDIR)
    if(IS_ABSOLUTE "${ZELVO_${dir}}")
        set(CMAKE_INSTALL_FULL_${dir} "${ZELVO_${dir}}")
    else()
        set(CMAKE_INSTALL_FULL_${dir} "${CMAKE_INSTALL_PREFIX}/${ZELVO_${dir}}")
    endif()
endforeach()
string(SHA1 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(unit "${ZELVO_BINARY_DIR}/units/${destination}/zelvo-bridge.service")
configure_file("${ZELVO_SOURCE_DIR}/zelvo-bridge.service.in" "${unit}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/system" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${unit}")
