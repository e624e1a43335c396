# One interface target carries the house warnings and Qt strictness macros.
add_library(tarnelo_warnings INTERFACE)
target_compile_options(tarnelo_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(TARNELO_WERROR)
  target_compile_options(tarnelo_warnings INTERFACE -Werror)
endif()
target_compile_definitions(tarnelo_warnings INTERFACE
  QT_NO_CAST_TO_ASCII
  QT_NO_FOREACH
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_URL_CAST_FROM_STRING)

# tarnelo_folder_library(NAME [DEPS target...])
# A static library made of every source file of the calling folder: each folder
# holds one layer or subsystem, so the glob keeps its file list in one place.
# A subsystem whose windows are not written yet becomes an interface library.
function(tarnelo_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _sources EXCLUDE REGEX ".*/main\\.cpp$")
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE tarnelo_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
