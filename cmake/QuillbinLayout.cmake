# The build tree is laid out like an installed copy (bin/ beside share/quillbin/ and lib/quillbin/), so
# the programs find their resources and modules from their own folder whether built or installed.
set(QUILLBIN_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(QUILLBIN_SHARE_DIR ${CMAKE_BINARY_DIR}/share/quillbin)
set(QUILLBIN_MODULE_DIR ${CMAKE_BINARY_DIR}/lib/quillbin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${QUILLBIN_BIN_DIR})
set(QUILLBIN_INSTALL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/quillbin)
# Not the multiarch library folder: the modules are found beside bin/ as lib/quillbin.
set(QUILLBIN_INSTALL_MODULE_DIR lib/quillbin)

# Every library is a folder of sources; the subfolders group them by topic.
#   quillbin_add_library(<target> <folder> [PUBLIC <dependency>...] [PRIVATE <dependency>...])
# A folder without any .cpp yet (a subsystem not started, or headers only) becomes an INTERFACE
# library that passes its PUBLIC dependencies on, so the targets that link it build all the same.
function(quillbin_add_library target folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PUBLIC;PRIVATE")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
        target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
        quillbin_compile_in_batches(${target})
    else()
        add_library(${target} INTERFACE ${sources})
        target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
        target_link_libraries(${target} INTERFACE ${arg_PUBLIC})
    endif()
endfunction()

# Compiled eight sources at a time: most of a source's compile time goes into the same Qt headers,
# and one file of eight parses them once. Names at a source's file scope must therefore differ from
# those of the other sources of its target. Turned off, a change to one source recompiles that source
# alone, which suits a session of small edits.
option(QUILLBIN_COMPILE_IN_BATCHES "Compile the libraries and test programs eight sources at a time" ON)
function(quillbin_compile_in_batches target)
    if(NOT QUILLBIN_COMPILE_IN_BATCHES)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A source included in its batch reads to GCC as a header, and GCC warns of every class there with
    # a base in the source's own unnamed namespace (each test of a fixture), which is sound in a source.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
