# Every folder under tests/ that holds .cpp files directly is one test executable, named by its
# path (tests/engine/base -> tests-engine-base), so that one folder's broken test leaves the others
# building. tests/support/ is shared by all; tests/scenarios/ drives the whole app through the driver.
file(GLOB_RECURSE all_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
set(test_dirs)
foreach(src IN LISTS all_test_sources)
  get_filename_component(dir ${src} DIRECTORY)
  list(APPEND test_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES test_dirs)
file(GLOB test_support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
if(test_support)
  add_library(corvane_test_support OBJECT ${test_support})
  target_include_directories(corvane_test_support PUBLIC src tests)
  target_link_libraries(corvane_test_support PUBLIC corvane_deps_headers GTest::gtest)
  target_precompile_headers(corvane_test_support REUSE_FROM corvane_pch)
endif()
# Fixtures over the system (tests/support/ui/): a static library, so that a program links only the
# ones it uses, and programs that see only the engine link none.
file(GLOB_RECURSE test_fixtures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/ui/*.cpp)
if(test_fixtures)
  add_library(corvane_test_fixtures STATIC ${test_fixtures})
  target_include_directories(corvane_test_fixtures PUBLIC src tests)
  target_link_libraries(corvane_test_fixtures PUBLIC corvane_deps_headers)
  target_precompile_headers(corvane_test_fixtures REUSE_FROM corvane_pch)
endif()
foreach(dir IN LISTS test_dirs)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
  if(rel MATCHES "^(support|fuzz)")
    continue()
  endif()
  string(REPLACE "/" "-" name ${rel})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(tests-${name} ${srcs})
  target_include_directories(tests-${name} PRIVATE src tests)
  if(rel MATCHES "^engine" AND NOT rel MATCHES "^engine/content")
    target_link_libraries(tests-${name} PRIVATE corvane_engine_only GTest::gtest GTest::gmock cpp-httplib)
  else()
    target_link_libraries(tests-${name} PRIVATE corvane_all GTest::gtest GTest::gmock cpp-httplib)
    if(test_fixtures)
      target_link_libraries(tests-${name} PRIVATE corvane_test_fixtures)
    endif()
  endif()
  if(test_support)
    target_sources(tests-${name} PRIVATE $<TARGET_OBJECTS:corvane_test_support>)
  else()
    target_link_libraries(tests-${name} PRIVATE GTest::gtest_main)
  endif()
  target_precompile_headers(tests-${name} REUSE_FROM corvane_pch)
  target_compile_definitions(tests-${name} PRIVATE CORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(rel MATCHES "^scenarios")
    # Scenarios run the game and the driver as child processes.
    add_dependencies(tests-${name} corvane corvane-drive)
  endif()
  # The leak checker's tracking of dynamic thread-local blocks misreads the GL driver's and can
  # crash the checker at exit; the blocks are still scanned without it.
  set(test_env
    "CORVANE_TESTING=1;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;ASAN_OPTIONS=intercept_tls_get_addr=0")
  if(rel MATCHES "^scenarios")
    # Each scenario plays the app for seconds to minutes, so each test is its own ctest entry
    # (scenarios.Suite.Test) for ctest -j to spread: ctest asks the program for its tests as it
    # starts (cmake/ScenarioTests.cmake), so a new test needs no new configure.
    set(list_file ${CMAKE_BINARY_DIR}/tests-${name}-list.cmake)
    string(CONCAT list_text
      "set(scenario_program [==[$<TARGET_FILE:tests-${name}>]==])\n"
      "set(scenario_prefix [==[${name}]==])\n"
      "set(scenario_dir [==[${CMAKE_SOURCE_DIR}]==])\n"
      "set(scenario_env [==[${test_env}]==])\n"
      "include([==[${CMAKE_SOURCE_DIR}/cmake/ScenarioTests.cmake]==])\n")
    file(GENERATE OUTPUT ${list_file} CONTENT "${list_text}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${list_file})
  else()
    add_test(NAME ${name} COMMAND tests-${name} --gtest_brief=1 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${test_env}")
  endif()
endforeach()

# Benchmarks: every subfolder of bench/ is one executable.
file(GLOB bench_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*)
foreach(dir IN LISTS bench_dirs)
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  get_filename_component(name ${dir} NAME)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    continue()
  endif()
  add_executable(bench-${name} ${srcs})
  target_include_directories(bench-${name} PRIVATE src tests)
  target_link_libraries(bench-${name} PRIVATE corvane_all benchmark::benchmark)
  target_precompile_headers(bench-${name} REUSE_FROM corvane_pch)
  target_compile_definitions(bench-${name} PRIVATE CORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endforeach()
