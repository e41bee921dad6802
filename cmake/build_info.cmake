# The release number (from project()) and the installed layout, handed to the code in one
# generated header, build_info.hpp.
include(GNUInstallDirs)

# Relative, so that an installed tree still finds its data after being moved as a whole.
file(RELATIVE_PATH DXFCLEAN_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}"
    "${CMAKE_INSTALL_FULL_DATADIR}/dxfclean")
configure_file(cmake/build_info.hpp.in generated/build_info.hpp @ONLY)
target_include_directories(dxfclean_core PUBLIC "${CMAKE_BINARY_DIR}/generated")

# Messages that say where a failure arose name the source relative to the repository, so the
# programs carry no path of the machine that built them.
target_compile_options(dxfclean_flags INTERFACE "-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")

# "--version" answers before anything else starts, the desktop program without a display.
if(DXFCLEAN_TESTS)
    foreach(program dxfclean dxfclean-cli)
        if(TARGET ${program})
            add_test(NAME ${program}_version
                COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                    sh -c "out=$(\"$0\" --version) || exit 1; echo \"$out\"; test \"$out\" = \"$1\""
                    "$<TARGET_FILE:${program}>" "${program} ${PROJECT_VERSION}")
        endif()
    endforeach()
endif()
