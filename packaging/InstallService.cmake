# Runs at install time, so that the unit's paths follow the prefix given to `cmake --install
# --prefix` (or CPack's), not the one the tree was configured with. The caller sets
# ZELVO_SOURCE_DIR, ZELVO_BINARY_DIR, ZELVO_BINDIR, ZELVO_SYSCONFDIR (relative or absolute, as
# GNUInstallDirs gives them) and the kiosk user's lines.

# GNUInstallDirs' rule: a relative folder lies under the prefix, but /usr keeps its
# configuration in /etc.
function(zelvo_full_dir relative kind out)
    if(IS_ABSOLUTE "${relative}")
        set(full "${relative}")
    elseif(kind STREQUAL "sysconf" AND CMAKE_INSTALL_PREFIX MATCHES "^/usr/?$")
        set(full "/${relative}")
    else()
        set(full "${CMAKE_INSTALL_PREFIX}/${relative}")
    endif()
    set(${out} "${full}" PARENT_SCOPE)
endfunction()

zelvo_full_dir("${ZELVO_BINDIR}" bin bindir)
zelvo_full_dir("${ZELVO_SYSCONFDIR}" sysconf sysconfdir)
set(ZELVO_BINARY "${bindir}/zelvo")
set(ZELVO_ENVIRONMENT_FILE "${sysconfdir}/default/zelvo")

# A folder per destination, so that two installs at once (a package and a test) keep apart.
string(SHA1 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(unit "${ZELVO_BINARY_DIR}/units/${destination}/zelvo.service")
configure_file("${ZELVO_SOURCE_DIR}/zelvo.service.in" "${unit}" @ONLY)
# The package's unit folder (/usr/lib/systemd/system), or /usr/local/lib/systemd/system for a
# source install: systemd reads both.
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/system" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${unit}")
file(INSTALL DESTINATION "${sysconfdir}/default" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${ZELVO_SOURCE_DIR}/default/zelvo")
