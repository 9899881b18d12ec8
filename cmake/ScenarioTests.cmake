# Read by ctest as it starts, once for each scenario program: asks the program for its tests and
# adds each as an entry of its own, run alone with --gtest_filter. Set before including:
# scenario_program, scenario_prefix, scenario_dir (the working folder) and scenario_env.
if(NOT EXISTS "${scenario_program}")
  add_test("${scenario_prefix}_NOT_BUILT" "${scenario_program}")
  return()
endif()
execute_process(
  COMMAND "${scenario_program}" --gtest_list_tests
  WORKING_DIRECTORY "${scenario_dir}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE listed
  TIMEOUT 120)
if(NOT listed EQUAL 0)
  # An entry that fails and shows why the program could not list its tests.
  add_test("${scenario_prefix}_NOT_LISTED" "${scenario_program}" --gtest_list_tests)
  return()
endif()
# The listing is "Suite." lines, each followed by its "  Test" lines (a "#" starts a comment).
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)$" AND suite)
    set(test "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "^DISABLED_" AND NOT test MATCHES "^DISABLED_")
      set(entry "${scenario_prefix}.${suite}.${test}")
      add_test("${entry}" "${scenario_program}" --gtest_brief=1 "--gtest_filter=${suite}.${test}")
      set_tests_properties("${entry}" PROPERTIES WORKING_DIRECTORY "${scenario_dir}" ENVIRONMENT "${scenario_env}")
    endif()
  endif()
endforeach()
