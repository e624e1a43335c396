# The libraries of the source tree, one per folder, each reachable under one
# include root of its own.
#
# A library's include root is a folder of the build tree that holds the
# library's headers, one symlink each, under the folder's path from the top of
# the source tree (include-roots/tarnelo_equipment_logic/equipment/logic/
# EquipLookups.h -> equipment/logic/EquipLookups.h). Sources write every include
# with that path ("equipment/logic/EquipLookups.h", "db/Query.h"), and a target
# sees the headers of the libraries it links and no others: an include across a
# layer fails to build, "db/../logic/Settings.h" too, since the folders of a
# root are real and hold nothing else (tests/layers proves it).

set(TARNELO_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# tarnelo_include_root(TARGET SOURCE_DIR PATH SCOPE)
# Gives TARGET (with SCOPE PUBLIC, INTERFACE or PRIVATE) the root holding the
# headers of SOURCE_DIR (not of its sub-folders) as PATH. The headers are
# globbed at every configure, and the build configures again when one is added
# or removed, so the root follows the folder without a manual step.
function(tarnelo_include_root target source_dir path scope)
  set(_root ${TARNELO_INCLUDE_ROOTS}/${target})
  set(_folder ${_root}/${path})
  # A root of an earlier layout was the symlink of the whole folder.
  if(IS_SYMLINK ${_folder})
    file(REMOVE ${_folder})
  endif()
  file(MAKE_DIRECTORY ${_folder})
  file(GLOB _headers CONFIGURE_DEPENDS ${source_dir}/*.h)
  set(_links)
  foreach(_header ${_headers})
    get_filename_component(_name ${_header} NAME)
    list(APPEND _links ${_folder}/${_name})
    file(CREATE_LINK ${_header} ${_folder}/${_name} SYMBOLIC)
  endforeach()
  file(GLOB _present LIST_DIRECTORIES false ${_folder}/*)
  foreach(_link ${_present})
    if(NOT _link IN_LIST _links)
      file(REMOVE ${_link})
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${_root})
endfunction()

# tarnelo_third_party_wall(NAME HEADER USER)
# tarnelo_wall_NAME: an interface library whose users cannot include HEADER,
# the header of a third-party library that USER alone links (PRIVATE, behind
# headers of its own). Linking privately keeps a header out of reach only when
# it sits outside the compiler's own search path (libpq-fe.h does, sqlite3.h
# and sodium.h do not): the wall puts in front of it a header of the same name
# that stops the build. A target with the property TARNELO_PAST_THE_WALLS set
# (a bench that measures the data layer against the library's own calls) is
# left in front of it.
function(tarnelo_third_party_wall name header user)
  set(_dir ${CMAKE_BINARY_DIR}/third-party-walls/${name})
  file(CONFIGURE OUTPUT ${_dir}/${header}
       CONTENT "#error \"${header} is walled off: only ${user} uses it, through headers of its own\"\n")
  add_library(tarnelo_wall_${name} INTERFACE)
  target_include_directories(tarnelo_wall_${name} INTERFACE
                             $<$<NOT:$<BOOL:$<TARGET_PROPERTY:TARNELO_PAST_THE_WALLS>>>:${_dir}>)
endfunction()

# tarnelo_folder_library(NAME [DEPS target...] [PRIVATE_DEPS target...] [STRICT] [FORMS])
# A static library made of every source file of the calling folder (its
# sub-folders are libraries of their own), reachable under the folder's path.
# DEPS reach the library's users too; PRIVATE_DEPS (the third-party libraries
# its sources use) do not. A folder without sources yet becomes an interface
# library with the same root and DEPS. STRICT: QT_NO_CAST_FROM_ASCII (every text is written as
# QStringLiteral, QLatin1String or QString::fromUtf8). FORMS: the headers that
# uic generates from forms/ reach the library's users too (windows that keep
# their components as public members).
function(tarnelo_folder_library name)
  cmake_parse_arguments(ARG "STRICT;FORMS" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(RELATIVE_PATH _path ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _sources EXCLUDE REGEX ".*/main\\.cpp$")
  if(_sources)
    add_library(${name} STATIC ${_sources})
    tarnelo_include_root(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${_path} PUBLIC)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} tarnelo_warnings)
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
