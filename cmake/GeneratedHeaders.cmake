# Headers made by CMake, each in a root of its own under the build tree, included as
# "generated/<name>.h".
set(QIRVO_GENERATED_ROOT ${PROJECT_BINARY_DIR}/include/generated)

# configure_file() into the generated root; `target` hands the root on to whoever links it.
function(qirvo_generated_header target template name)
  configure_file(${template} ${QIRVO_GENERATED_ROOT}/generated/${name} @ONLY)
  target_include_directories(${target} PUBLIC ${QIRVO_GENERATED_ROOT})
endfunction()

# A hash of `files` and of what decides how their types are laid out: the compiler, its
# flags and the build type. Editing one of the files configures the build again.
function(qirvo_layout_hash out)
  set(text "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_CXX_FLAGS}")
  string(APPEND text " ${CMAKE_BUILD_TYPE} ${CMAKE_CXX_STANDARD}")
  foreach(file IN LISTS ARGN)
    file(SHA256 ${file} one)
    string(APPEND text " ${one}")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
  string(SHA256 hash "${text}")
  string(SUBSTRING ${hash} 0 16 hash)
  set(${out} ${hash} PARENT_SCOPE)
endfunction()
