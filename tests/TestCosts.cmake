# What each CTest entry costs: the seconds it took in a measured run of the
# test build (scripts/test's), so that CTest starts the longest entries
# first and a run on two cores does not end waiting on one of them. Only
# their order matters, not the machine they were measured on. To measure
# again, run every test in that build and turn its record into this list:
#   awk 'NF == 3 { printf "set(test_cost_%s %d)\n", $1, $3 + 1 }' \
#     build/test/Testing/Temporary/CTestCostData.txt
# An entry not listed costs its default: 1, or for an end-to-end test not
# yet measured test_cost_longest, so that it starts early.

# thorsk_test_cost(<test> [default]): sets the test's COST from the list.
function(thorsk_test_cost name)
  set(cost 1)
  if(DEFINED test_cost_${name})
    set(cost ${test_cost_${name}})
  elseif(ARGC GREATER 1)
    set(cost ${ARGV1})
  endif()
  set_tests_properties(${name} PROPERTIES COST ${cost})
endfunction()

set(test_cost_longest 200)
