# One interface target carries the house warnings and Qt strictness macros;
# every target of the build links it.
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
