# cmake --install: the usual prefix layout, for a distribution package.
#   lib/tippomatix/           the program's folder: the program, its sound module,
#                             wav/ and the data folder tool (the program finds its
#                             sounds and module beside itself); always lib/, never
#                             the multiarch libdir a /usr prefix gives on Debian
#                             (lib/x86_64-linux-gnu), so that the administrator's
#                             commands name one path on every machine
#   bin/tippomatix            a link to the program
#   share/tippomatix/datenablage/  the data folder skeleton: group template,
#                             lessons with their pictures, texts; a package copies
#                             it to /var/lib/tippomatix with tippomatix-datafolder
#   share/applications, share/icons/hicolor  the desktop entry and the icon
include(GNUInstallDirs)

set(TIPPOMATIX_INSTALL_DIR lib/tippomatix)

install(TARGETS tippomatix tippomatix-datafolder RUNTIME DESTINATION ${TIPPOMATIX_INSTALL_DIR})
install(TARGETS tippomatix_sound LIBRARY DESTINATION ${TIPPOMATIX_INSTALL_DIR})
install(DIRECTORY ${TIPPOMATIX_RUNTIME_DIR}/wav DESTINATION ${TIPPOMATIX_INSTALL_DIR})

# A relative link, so that the installed tree can be moved (DESTDIR, packages).
file(RELATIVE_PATH program_from_bin ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${TIPPOMATIX_INSTALL_DIR}/tippomatix)
install(CODE "
  set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bindir}\")
  file(CREATE_LINK \"${program_from_bin}\" \"\${bindir}/tippomatix\" SYMBOLIC)
  message(STATUS \"Installing: \${bindir}/tippomatix -> ${program_from_bin}\")")

set(skeleton ${CMAKE_INSTALL_DATADIR}/tippomatix/datenablage)
# The installed data folder tool builds from the skeleton unless told
# otherwise; it finds it from its own folder, so that a staged or moved
# installation uses its own skeleton and never the build clone.
file(RELATIVE_PATH skeleton_from_program ${CMAKE_INSTALL_PREFIX}/${TIPPOMATIX_INSTALL_DIR}
     ${CMAKE_INSTALL_PREFIX}/${skeleton})
target_compile_definitions(tippomatix-datafolder PRIVATE
  TIPPOMATIX_INSTALLED_SKELETON="${skeleton_from_program}")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${skeleton})
install(DIRECTORY ${CMAKE_BINARY_DIR}/lessonpictures/ DESTINATION ${skeleton}/Data/Tastatur
        FILES_MATCHING PATTERN "Lektion*.bmp")

install(FILES ${CMAKE_SOURCE_DIR}/dist/tippomatix.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/art/symbol256.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME tippomatix.png)
install(FILES ${CMAKE_SOURCE_DIR}/art/symbol.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME tippomatix.png)
