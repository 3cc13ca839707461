# One static library per subsystem folder. Sources are globbed so that new
# files join their library without an edit here.
function(drovel_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;QT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(qtlibs)
  foreach(q IN LISTS ARG_QT)
    list(APPEND qtlibs Qt6::${q})
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(drovel_${name} STATIC ${sources})
    target_include_directories(drovel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(drovel_${name} PUBLIC ${ARG_DEPENDS} ${qtlibs})
  else()
    # A subsystem whose issue has not been built yet still has its place.
    add_library(drovel_${name} INTERFACE)
    target_include_directories(drovel_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(drovel_${name} INTERFACE ${ARG_DEPENDS} ${qtlibs})
  endif()
endfunction()

# One GoogleTest executable per subsystem; each test runs in its own process,
# so the program's global state starts fresh for every test.
function(drovel_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(drovel_tests_${name} ${sources})
  target_link_libraries(drovel_tests_${name} PRIVATE drovel_testsupport ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  gtest_discover_tests(drovel_tests_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
