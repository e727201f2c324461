# Script actions run on the interpreters at Actions/lib/ruby/ruby_<arch>/bin/ruby and
# Actions/lib/python/python_<arch>/bin/python3; they are links to the system's own, made in the build
# tree and at install. The application names the folder after the processor as uname gives it, and
# "arm64" for an ARM processor, so both names exist there.
set(QUILLBIN_RUBY_INTERPRETER /usr/bin/ruby CACHE FILEPATH "Ruby interpreter that script actions run on")
set(QUILLBIN_PYTHON_INTERPRETER /usr/bin/python3 CACHE FILEPATH "Python interpreter that script actions run on")

set(interpreter_arches ${CMAKE_HOST_SYSTEM_PROCESSOR})
if(CMAKE_HOST_SYSTEM_PROCESSOR STREQUAL "aarch64")
    list(APPEND interpreter_arches arm64)
endif()

set(interpreter_links)
foreach(arch ${interpreter_arches})
    list(APPEND interpreter_links
        "${QUILLBIN_RUBY_INTERPRETER}|Actions/lib/ruby/ruby_${arch}/bin/ruby"
        "${QUILLBIN_PYTHON_INTERPRETER}|Actions/lib/python/python_${arch}/bin/python3")
endforeach()

set(link_commands)
foreach(link ${interpreter_links})
    string(REPLACE "|" ";" parts "${link}")
    list(GET parts 0 target)
    list(GET parts 1 relative)
    get_filename_component(folder "${QUILLBIN_SHARE_DIR}/${relative}" DIRECTORY)
    list(APPEND link_commands
        COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
        COMMAND ${CMAKE_COMMAND} -E create_symlink "${target}" "${QUILLBIN_SHARE_DIR}/${relative}")
    install(CODE "
        set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QUILLBIN_INSTALL_SHARE_DIR}/${relative}\")
        get_filename_component(folder \"\${link}\" DIRECTORY)
        file(MAKE_DIRECTORY \"\${folder}\")
        file(REMOVE \"\${link}\")
        file(CREATE_LINK \"${target}\" \"\${link}\" SYMBOLIC)
        message(STATUS \"Linking: \${link} -> ${target}\")")
endforeach()
add_custom_target(quillbin_interpreter_links ALL ${link_commands} VERBATIM)

# The icons of the application's own actions are drawn by a script of ours, so no artwork is kept
# in the sources.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(action_icon_names "Move Files" "Copy Files" "Rename & Move Files" "Rename & Copy Files" "Shorten URL"
    "Custom Action Ruby Template" "Custom Action Python Template")
set(action_icons)
foreach(name ${action_icon_names})
    set(icon "${QUILLBIN_SHARE_DIR}/Actions/${name}.qbbundle/icon.png")
    list(APPEND action_icons "${icon}")
    install(FILES "${icon}" DESTINATION "${QUILLBIN_INSTALL_SHARE_DIR}/Actions/${name}.qbbundle")
endforeach()
add_custom_command(OUTPUT ${action_icons}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/generate-action-icons.py ${QUILLBIN_SHARE_DIR}/Actions
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/generate-action-icons.py VERBATIM)
add_custom_target(quillbin_action_icons ALL DEPENDS ${action_icons})

# Every Python action imports the helper library, and the application tells Python not to write
# bytecode; compiled copies made here (checked against the sources' hash, so an edited source is
# never shadowed) spare each run the compilation.
set(action_library ${QUILLBIN_SHARE_DIR}/Actions/lib)
add_custom_target(quillbin_python_bytecode ALL
    COMMAND ${QUILLBIN_PYTHON_INTERPRETER} -m compileall -q --invalidation-mode checked-hash
        ${action_library}/quillbin ${action_library}/runner.py
    VERBATIM)
add_dependencies(quillbin_python_bytecode quillbin_resources)
install(CODE "
    set(library \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QUILLBIN_INSTALL_SHARE_DIR}/Actions/lib\")
    execute_process(COMMAND ${QUILLBIN_PYTHON_INTERPRETER} -m compileall -q --invalidation-mode checked-hash
        -s \"\$ENV{DESTDIR}\" \"\${library}/quillbin\" \"\${library}/runner.py\")")
