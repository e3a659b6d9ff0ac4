# Common settings of every target of the project.
add_library(norva_common INTERFACE)
target_compile_options(norva_common INTERFACE -Wall -Wextra)
target_include_directories(norva_common INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(norva_common INTERFACE Qt6::Core)
# The screens layer and everything above it add Qt's widgets; the layers below have only Core.
add_library(norva_screens INTERFACE)
target_link_libraries(norva_screens INTERFACE norva_common Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
target_compile_definitions(norva_common INTERFACE QT_NO_KEYWORDS)
# Only tests read the source folder, so the libraries compile the same in every checkout.
add_library(norva_test_common INTERFACE)
target_compile_definitions(norva_test_common INTERFACE NORVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
if(NORVA_SANITIZE)
  target_compile_options(norva_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(norva_common INTERFACE -fsanitize=address,undefined)
endif()

# One precompiled header shared by every target (same flags everywhere, so it is built once).
# Every file also compiles without it (NORVA_PCH=OFF): plain compiles that ccache shares between
# checkouts of the same tree.
option(NORVA_PCH "Use the shared precompiled header" ON)
add_library(norva_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(norva_pch PUBLIC norva_screens)
if(NORVA_PCH)
  target_precompile_headers(norva_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
endif()
function(norva_use_pch name)
  if(NORVA_PCH)
    target_precompile_headers(${name} REUSE_FROM norva_pch)
  endif()
endfunction()

# norva_library(<name> SOURCES ... [DEPS ...] [BELOW_SCREENS]): one folder, one static library.
# BELOW_SCREENS: a layer under the screens (Qt Core and what DEPS names, no precompiled header,
# whose text is the widgets').
function(norva_library name)
  cmake_parse_arguments(ARG "BELOW_SCREENS" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(ARG_BELOW_SCREENS)
    target_link_libraries(${name} PUBLIC norva_common ${ARG_DEPS})
  else()
    target_link_libraries(${name} PUBLIC norva_screens ${ARG_DEPS})
    norva_use_pch(${name})
  endif()
endfunction()

# norva_test(<name> SOURCES ... DEPS ... [DATABASE] [SCREENS] [OWN_MAIN]): a GoogleTest binary
# registered in CTest. Its main is tests/support/test_main.cpp: SCREENS gives it the offscreen
# application, DATABASE a private clone of the template; OWN_MAIN keeps a main of its own (the
# host and module tests, which stand in for the host program).
function(norva_test name)
  cmake_parse_arguments(ARG "DATABASE;SCREENS;OWN_MAIN" "" "SOURCES;DEPS" ${ARGN})
  set(main)
  if(NOT ARG_OWN_MAIN)
    set(main ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${main})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE norva_screens norva_test_common norva_test_support ${ARG_DEPS}
    GTest::gtest GTest::gmock)
  if(ARG_DATABASE)
    target_compile_definitions(${name} PRIVATE NORVA_TEST_DATABASE)
  endif()
  if(ARG_SCREENS)
    target_compile_definitions(${name} PRIVATE NORVA_TEST_SCREENS)
  endif()
  norva_use_pch(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")
endfunction()

# norva_sources(<var> [FOLDERS <subfolder>...]): the .cpp and .h files of the current folder and
# of the named subfolders that belong to the same target, found again when files come and go.
function(norva_sources var)
  cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
  set(patterns)
  foreach(folder "." ${ARG_FOLDERS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  endforeach()
  file(GLOB found CONFIGURE_DEPENDS ${patterns})
  set(${var} ${found} PARENT_SCOPE)
endfunction()
