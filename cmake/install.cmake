# What `cmake --install` (and so the package) puts where: both programs; the window icon, in the
# data folder where the desktop program looks for it and as PNG files of the desktop's icon theme;
# the desktop entry; the manual pages; the licence, as Debian keeps it (machine-readable format).
include(GNUInstallDirs)

set(DXFCLEAN_MAN_DIR "${CMAKE_BINARY_DIR}/man")

# Manual pages carry the version of project() and go in compressed, as Debian keeps them (-n: no
# name or time in the archive, so the same page packs the same).
function(dxfclean_man_page page)
    set(source "${DXFCLEAN_MAN_DIR}/${page}")
    set(packed "${source}.gz")
    configure_file("packaging/${page}.in" "${source}" @ONLY)
    add_custom_command(OUTPUT "${packed}"
        COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" "${source}" "${packed}"
        DEPENDS "${source}" VERBATIM)
    string(REPLACE "." "_" target "man_${page}")
    add_custom_target(${target} ALL DEPENDS "${packed}")
    install(FILES "${packed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endfunction()

install(TARGETS dxfclean-cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES packaging/copyright DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/dxfclean")
dxfclean_man_page(dxfclean-cli.1)

if(DXFCLEAN_GUI)
    install(TARGETS dxfclean RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    install(FILES favicon.ico DESTINATION "${CMAKE_INSTALL_DATADIR}/dxfclean")
    install(FILES packaging/dxfclean.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    dxfclean_man_page(dxfclean.1)

    # The icon theme's PNG files, made from favicon.ico at build time: the sizes it holds, and
    # 48 pixels, the size every icon theme is asked to offer.
    add_executable(ico_to_png packaging/ico_to_png.cpp)
    target_link_libraries(ico_to_png PRIVATE dxfclean_flags ${wxWidgets_LIBRARIES})
    set(icon_sizes 16 32 48)
    set(icon_dir "${CMAKE_BINARY_DIR}/icons")
    set(icon_files)
    foreach(size ${icon_sizes})
        list(APPEND icon_files "${icon_dir}/${size}x${size}/apps/dxfclean.png")
    endforeach()
    add_custom_command(OUTPUT ${icon_files}
        COMMAND ico_to_png "${CMAKE_SOURCE_DIR}/favicon.ico" "${icon_dir}" dxfclean ${icon_sizes}
        DEPENDS ico_to_png favicon.ico VERBATIM)
    add_custom_target(dxfclean_icons ALL DEPENDS ${icon_files})
    install(DIRECTORY "${icon_dir}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
endif()
