# Runs the layout check over the tree of deliberate violations and compares what it lists, line
# for line, with expected-violations.txt: a wrong include it misses or one it reports wrongly
# fails, not only a changed count.
#   cmake -DCHECK=<CheckLayout.cmake> -DVIOLATIONS=<violations folder> -DEXPECTED=<file> -P this

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${VIOLATIONS} -P ${CHECK}
                RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_QUIET)
if(status EQUAL 0)
    message("${report}")
    message(FATAL_ERROR "the layout check passed a tree of wrong includes")
endif()
string(REGEX MATCHALL "src/[^\n]*" listed "${report}")
list(SORT listed)
file(STRINGS "${EXPECTED}" expected)
list(SORT expected)
if(NOT listed STREQUAL expected)
    string(REPLACE ";" "\n" listed "${listed}")
    string(REPLACE ";" "\n" expected "${expected}")
    message("the layout check listed:\n${listed}\n\nexpected:\n${expected}\n")
    message(FATAL_ERROR "the layout check did not list exactly the expected wrong includes")
endif()
list(LENGTH listed count)
message("layout check: found all ${count} wrong includes, and only those")
