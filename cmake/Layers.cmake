# The libraries of the source tree, one per folder, each reachable under one
# include root of its own.
#
# A library's include root is a folder of the build tree holding one symlink:
# the library's source folder under its path from the top of the source tree
# (include-roots/tarnelo_equipment_logic/equipment/logic -> equipment/logic).
# Sources write every include with that path ("equipment/logic/EquipLookups.h",
# "db/Query.h"), and a target sees the headers of the libraries it links and no
# others: an include across a layer it may not use fails to build
# (tests/layers proves it).

set(TARNELO_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# tarnelo_include_root(TARGET SOURCE_DIR PATH SCOPE)
# Gives TARGET (with SCOPE PUBLIC, INTERFACE or PRIVATE) the root holding
# SOURCE_DIR as PATH.
function(tarnelo_include_root target source_dir path scope)
  set(_root ${TARNELO_INCLUDE_ROOTS}/${target})
  get_filename_component(_parent ${_root}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
  file(CREATE_LINK ${source_dir} ${_root}/${path} SYMBOLIC)
  target_include_directories(${target} ${scope} ${_root})
endfunction()

# tarnelo_folder_library(NAME [DEPS target...] [STRICT] [FORMS])
# A static library made of every source file of the calling folder (its
# sub-folders are libraries of their own), reachable under the folder's path.
# A folder without sources yet becomes an interface library with the same
# root and links. STRICT: QT_NO_CAST_FROM_ASCII (every text is written as
# QStringLiteral, QLatin1String or QString::fromUtf8). FORMS: the headers that
# uic generates from forms/ reach the library's users too (windows that keep
# their components as public members).
function(tarnelo_folder_library name)
  cmake_parse_arguments(ARG "STRICT;FORMS" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH _path ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _sources EXCLUDE REGEX ".*/main\\.cpp$")
  if(_sources)
    add_library(${name} STATIC ${_sources})
    tarnelo_include_root(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${_path} PUBLIC)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE tarnelo_warnings)
    if(ARG_STRICT)
      target_compile_definitions(${name} PRIVATE QT_NO_CAST_FROM_ASCII)
    endif()
    if(ARG_FORMS)
      target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
    endif()
  else()
    add_library(${name} INTERFACE)
    tarnelo_include_root(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${_path} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tarnelo_subsystem(NAME)
# A subsystem's two libraries: tarnelo_NAME_logic in NAME/logic (screen-free,
# links tarnelo_logic only) and tarnelo_NAME in NAME/ (its windows, which link
# the shared window parts and their own logic).
macro(tarnelo_subsystem name)
  add_subdirectory(logic)
  set(CMAKE_AUTOMOC ON)
  set(CMAKE_AUTOUIC ON)
  tarnelo_folder_library(tarnelo_${name} STRICT FORMS DEPS tarnelo_widgets tarnelo_${name}_logic)
endmacro()
