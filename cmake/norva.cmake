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

# Our own targets fail on a warning where scripts/test builds them (NORVA_WERROR=ON); a plain
# developer build only warns, so a newer compiler's new warnings do not stop it.
option(NORVA_WERROR "Treat compiler warnings of the project's own targets as errors" OFF)
if(NORVA_WERROR)
  target_compile_options(norva_common INTERFACE -Werror)
endif()

# Debug information and optimization by kind of object (NORVA_EXE_OBJECTS and NORVA_TEST_OBJECTS
# are set by norva_exe_target). Test and bench objects make none: their executables link without
# it (NORVA_EXE_DEBUG_INFO). The libraries and the module keep line tables (-g1: backtraces and
# stepping by line, a quarter cheaper to compile than -g); NORVA_EXE_DEBUG_INFO=ON keeps the full
# information everywhere, to step through a test and read its variables. Test code is compiled
# with -O1 (a third cheaper than -O2; the code under test keeps its -O2); benches keep -O2, for
# their bare sides measure as the product does.
if(NOT NORVA_EXE_DEBUG_INFO)
  target_compile_options(norva_common INTERFACE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:NORVA_EXE_OBJECTS>>,-g0,$<$<CONFIG:RelWithDebInfo>:-g1>>")
endif()
target_compile_options(norva_common INTERFACE
  "$<$<AND:$<BOOL:$<TARGET_PROPERTY:NORVA_TEST_OBJECTS>>,$<CONFIG:RelWithDebInfo,Release>>:-O1>")

# One precompiled header shared by every library target (same flags everywhere, so it is built
# once), and one for test and bench objects: the same headers plus GoogleTest, GoogleMock and
# QtTest, with the objects' own flags (a header is only reused under the flags it was made with).
# Every file also compiles without them (NORVA_PCH=OFF): plain compiles that ccache shares between
# checkouts of the same tree.
option(NORVA_PCH "Use the shared precompiled headers" ON)
add_library(norva_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(norva_pch PUBLIC norva_screens)
# QtTest without the folder names it defines per target (QT_TESTCASE_BUILDDIR and _SOURCEDIR, for
# QFINDTESTDATA, which no test uses): with them no target could reuse another's precompiled header.
add_library(norva_qttest INTERFACE)
target_link_libraries(norva_qttest INTERFACE $<LINK_ONLY:Qt6::Test>)
target_include_directories(norva_qttest SYSTEM INTERFACE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(norva_qttest INTERFACE QT_TESTLIB_LIB)
# The benches' copy differs only in its optimization (GCC fails on a header made at another one).
set(kinds test)
if(benchmark_FOUND)
  list(APPEND kinds bench)
endif()
foreach(kind IN LISTS kinds)
  add_library(norva_${kind}_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(norva_${kind}_pch PUBLIC norva_screens norva_test_common GTest::gtest
    GTest::gmock norva_qttest)
  set_target_properties(norva_${kind}_pch PROPERTIES NORVA_EXE_OBJECTS ON)
  if(NORVA_PCH)
    target_precompile_headers(norva_${kind}_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/test_pch.h)
  endif()
endforeach()
set_target_properties(norva_test_pch PROPERTIES NORVA_TEST_OBJECTS ON)
# The layers below the screens have one of their own, of Qt Core and the standard library.
add_library(norva_core_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(norva_core_pch PUBLIC norva_common)
if(NORVA_PCH)
  target_precompile_headers(norva_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
  target_precompile_headers(norva_core_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/core_pch.h)
endif()
# Unity builds: each target's sources compiled NORVA_UNITY_BATCH at a time, as one file, so the
# fixed cost of a compile (loading the precompiled header, the instantiations every file repeats)
# is paid once per batch. Every file also compiles on its own (NORVA_UNITY=OFF); a file that
# cannot share a batch is marked SKIP_UNITY_BUILD_INCLUSION where its target is defined.
option(NORVA_UNITY "Compile each target's sources in batches (unity build)" ON)
set(NORVA_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
function(norva_unity name)
  if(NORVA_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${NORVA_UNITY_BATCH})
    # A type of a file's anonymous namespace used by its other types is the file's own, also
    # when a batch includes the file: GCC warns as if the file were a header.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
# norva_unity_alone(<source>...): sources of the current folder's targets that define a name of
# their own (in an anonymous namespace, a namespace alias) that another file of the target
# defines too: each is compiled on its own.
function(norva_unity_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
# norva_use_pch(<name> [BELOW_SCREENS]): the shared precompiled header (of the layers below the
# screens), and the unity batches.
function(norva_use_pch name)
  cmake_parse_arguments(ARG "BELOW_SCREENS" "" "" ${ARGN})
  norva_unity(${name})
  if(NORVA_PCH)
    if(ARG_BELOW_SCREENS)
      target_precompile_headers(${name} REUSE_FROM norva_core_pch)
    else()
      target_precompile_headers(${name} REUSE_FROM norva_pch)
    endif()
  endif()
endfunction()
# norva_exe_target(<name> [BENCH]): a test or bench target (executable, test support or fixture
# library): its objects' flags (above) and the tests' (or benches') precompiled header.
function(norva_exe_target name)
  cmake_parse_arguments(ARG "BENCH" "" "" ${ARGN})
  set(kind test)
  if(ARG_BENCH)
    set(kind bench)
  else()
    set_target_properties(${name} PROPERTIES NORVA_TEST_OBJECTS ON)
  endif()
  set_target_properties(${name} PROPERTIES NORVA_EXE_OBJECTS ON)
  target_link_libraries(${name} PRIVATE norva_screens norva_test_common GTest::gtest GTest::gmock
    norva_qttest)
  norva_unity(${name})
  if(NORVA_PCH)
    target_precompile_headers(${name} REUSE_FROM norva_${kind}_pch)
    # moc finds nothing to do in almost every test target: its file of moc output is empty and,
    # without the header, costs nothing to compile instead of a load of the header.
    get_target_property(binary_dir ${name} BINARY_DIR)
    set_source_files_properties(${binary_dir}/${name}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# norva_library(<name> SOURCES ... [DEPS ...] [BELOW_SCREENS]): one folder, one static library.
# BELOW_SCREENS: a layer under the screens (Qt Core and what DEPS names, and a precompiled header
# of Qt Core alone).
function(norva_library name)
  cmake_parse_arguments(ARG "BELOW_SCREENS" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(ARG_BELOW_SCREENS)
    target_link_libraries(${name} PUBLIC norva_common ${ARG_DEPS})
    norva_use_pch(${name} BELOW_SCREENS)
  else()
    target_link_libraries(${name} PUBLIC norva_screens ${ARG_DEPS})
    norva_use_pch(${name})
  endif()
endfunction()

# norva_test(<name> SOURCES ... DEPS ... [DATABASE] [SCREENS] [OWN_MAIN]): a GoogleTest binary
# registered in CTest. Its main is tests/support/test_main.cpp, compiled once per set of options
# (norva_test_main*, tests/support): SCREENS gives it the offscreen application, DATABASE a private
# clone of the template; OWN_MAIN keeps a main of its own (the host and module tests, which stand
# in for the host program). A source that a shared test fixture owns (norva_test_fixture) is linked
# from the fixture, compiled once; product sources come from their libraries (DEPS), never by path.
function(norva_test name)
  cmake_parse_arguments(ARG "DATABASE;SCREENS;OWN_MAIN" "" "SOURCES;DEPS" ${ARGN})
  set(sources)
  set(fixtures)
  foreach(source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH source NORMALIZE)
    get_property(fixture GLOBAL PROPERTY "norva_fixture_of:${source}")
    string(FIND "${source}" "${PROJECT_SOURCE_DIR}/tests/" at)
    if(fixture)
      list(APPEND fixtures ${fixture})
    elseif(NOT at EQUAL 0)
      message(FATAL_ERROR "${name}: ${source} belongs to a library: name the library in DEPS")
    else()
      list(APPEND sources ${source})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES fixtures)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE norva_test_support ${fixtures} ${ARG_DEPS})
  if(NOT ARG_OWN_MAIN)
    set(main norva_test_main)
    if(ARG_DATABASE)
      string(APPEND main _database)
      target_compile_definitions(${name} PRIVATE NORVA_TEST_DATABASE)
    endif()
    if(ARG_SCREENS)
      string(APPEND main _screens)
      target_compile_definitions(${name} PRIVATE NORVA_TEST_SCREENS)
    endif()
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${main}>)
  endif()
  norva_exe_target(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")
endfunction()

# norva_test_fixture(<name> SOURCES ... [DEPS ...]): test sources that several binaries share,
# compiled once into an object library. norva_test links it into every binary that names one of
# its sources (also the binary of the fixture's own folder), so those lists stay as they read.
# Defined before the binaries that use it (tests/CMakeLists.txt).
function(norva_test_fixture name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PUBLIC norva_test_support ${ARG_DEPS})
  norva_exe_target(${name})
  foreach(source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH source NORMALIZE)
    set_property(GLOBAL PROPERTY "norva_fixture_of:${source}" ${name})
  endforeach()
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
