# Each subsystem folder builds two static libraries: its logic from the files
# at the folder's top (drovel_<name>, Qt Core only, plus the Qt modules named
# with QT) and its forms from ui/ (drovel_<name>_ui, Qt Widgets). Logic links
# only the logic of the subsystems it builds on; forms link their own logic
# and the forms of those subsystems, so no logic library can reach Widgets.
# Sources are globbed, so a new file joins its library without an edit here.
# What a subsystem builds on comes from cmake/Subsystems.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/Subsystems.cmake)

function(drovel_subsystem name)
  cmake_parse_arguments(ARG "" "" "QT" ${ARGN})
  if(NOT name IN_LIST DROVEL_SUBSYSTEMS)
    message(FATAL_ERROR "${name} is not a subsystem of cmake/Subsystems.cmake")
  endif()
  set(ARG_DEPENDS ${DROVEL_BUILDS_ON_${name}})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})

  file(GLOB logic_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(logic_deps Qt6::Core)
  foreach(q IN LISTS ARG_QT)
    list(APPEND logic_deps Qt6::${q})
  endforeach()
  set(ui_deps drovel_${name} Qt6::Widgets)
  foreach(d IN LISTS ARG_DEPENDS)
    list(APPEND logic_deps drovel_${d})
    list(APPEND ui_deps drovel_${d}_ui)
  endforeach()
  drovel_library(drovel_${name} "${logic_sources}" "${logic_deps}")

  file(GLOB_RECURSE ui_sources CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)
  drovel_library(drovel_${name}_ui "${ui_sources}" "${ui_deps}")
endfunction()

function(drovel_library target sources deps)
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${deps})
  else()
    # A subsystem whose issue has not been built yet still has its place.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${deps})
  endif()
endfunction()

# GoogleTest executables: drovel_tests_<name> from the .cpp files at the
# folder's top, run under a QCoreApplication, and drovel_tests_<name>_ui from
# ui/, run under an offscreen QApplication. Each test runs in its own
# process, so the program's global state starts fresh for every test.
function(drovel_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;UI_DEPENDS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  drovel_test_executable(drovel_tests_${name} "${sources}" drovel_testsupport "${ARG_DEPENDS}")
  file(GLOB_RECURSE ui_sources CONFIGURE_DEPENDS ${dir}/ui/*.cpp ${dir}/ui/*.h)
  drovel_test_executable(drovel_tests_${name}_ui "${ui_sources}" drovel_testsupport_ui "${ARG_UI_DEPENDS}")
endfunction()

function(drovel_test_executable target sources support deps)
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${support} ${deps} GTest::gtest GTest::gmock)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
endfunction()
