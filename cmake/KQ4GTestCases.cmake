# Run by ctest (through a folder's TEST_INCLUDE_FILES, see kq4_add_gtests in KQ4Helpers.cmake) when
# it reads the test list: asks a GoogleTest executable for its cases and writes the ctest tests that
# run them, so that each test's TIMEOUT is the bound of one case times the cases it runs.
#   kq4_gtest_cases(TARGET <name> EXECUTABLE <file> TESTS_FILE <file> CASE_TIMEOUT <seconds>
#                   [CMAKE <the cmake program>] [SHARDS <n>] [LAUNCHER <command>...] [LABELS <label>...] [ENVIRONMENT <NAME=value>...])
# Without SHARDS each case is a ctest test of its own, "<Suite>.<Case>", its command the launcher
# (when given: e.g. tests/xdisplay/kq4-xvfb-run) and the executable with a filter of that one case. With SHARDS each
# executable is n tests, "<target>.shard<i>", each running one GoogleTest shard of the cases.
# The tests file is written again only when the executable or the include file that calls this is
# newer than it.

# The runnable cases of the listing (--gtest_list_tests), in the order GoogleTest runs them; cases
# of a disabled suite and disabled cases left out, as a run leaves them out.
function(_kq4_listed_cases listing out)
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suite "")
  set(cases "")
  foreach(line IN LISTS lines)
    # "Suite." (a typed suite adds "  # TypeParam = ..."), then its cases indented by two blanks
    # (a parameterised case adds "  # GetParam() = ...").
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(suite AND line MATCHES "^  ([^ #]+)")
      set(name "${CMAKE_MATCH_1}")
      if(NOT suite MATCHES "^DISABLED_|/DISABLED_" AND NOT name MATCHES "^DISABLED_")
        list(APPEND cases "${suite}.${name}")
      endif()
    endif()
  endforeach()
  set(${out} "${cases}" PARENT_SCOPE)
endfunction()

# How many of count runnable cases shard <shard> of <shards> runs: GoogleTest gives the i-th
# runnable case (from 0) to shard i % shards.
function(_kq4_shard_cases count shards shard out)
  math(EXPR runs "${count} / ${shards}")
  math(EXPR rest "${count} % ${shards}")
  if(shard LESS rest)
    math(EXPR runs "${runs} + 1")
  endif()
  set(${out} ${runs} PARENT_SCOPE)
endfunction()

# One value as a bracket argument of the written file.
function(_kq4_bracket value out)
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()

function(kq4_gtest_cases)
  cmake_parse_arguments(arg "" "TARGET;EXECUTABLE;TESTS_FILE;CASE_TIMEOUT;SHARDS;CMAKE" "LAUNCHER;LABELS;ENVIRONMENT"
                        ${ARGN})
  # ctest does not know the cmake program by itself; the environment goes to the listing only.
  if(NOT arg_CMAKE)
    set(arg_CMAKE "${CMAKE_COMMAND}")
  endif()
  execute_process(
    COMMAND "${arg_CMAKE}" -E env ${arg_ENVIRONMENT} "${arg_EXECUTABLE}" --gtest_list_tests
    RESULT_VARIABLE result
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${arg_TARGET}: listing its cases failed (${result}):\n${listing}${errors}")
  endif()
  _kq4_listed_cases("${listing}" cases)
  list(LENGTH cases count)

  # A bracket argument keeps a list's semicolons: the property gets the whole list.
  set(labels "")
  if(arg_LABELS)
    set(labels "LABELS [==[${arg_LABELS}]==]")
  endif()
  set(launcher "")
  foreach(word IN LISTS arg_LAUNCHER)
    _kq4_bracket("${word}" quoted)
    string(APPEND launcher "${quoted} ")
  endforeach()
  _kq4_bracket("${arg_EXECUTABLE}" exe)

  set(text "# Written by KQ4GTestCases.cmake from the cases of ${arg_TARGET} (${count}).\n")
  if(arg_SHARDS)
    math(EXPR last "${arg_SHARDS} - 1")
    foreach(shard RANGE ${last})
      _kq4_shard_cases(${count} ${arg_SHARDS} ${shard} runs)
      # A shard with no case still starts its process: the bound of one case.
      if(runs EQUAL 0)
        set(runs 1)
      endif()
      math(EXPR timeout "${runs} * ${arg_CASE_TIMEOUT}")
      set(name "${arg_TARGET}.shard${shard}")
      string(APPEND text "add_test([==[${name}]==] ${launcher}${exe})\n"
                         "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${timeout} ${labels} "
                         "ENVIRONMENT [==[${arg_ENVIRONMENT};GTEST_TOTAL_SHARDS=${arg_SHARDS};GTEST_SHARD_INDEX=${shard}]==])\n")
    endforeach()
  else()
    foreach(case IN LISTS cases)
      string(APPEND text "add_test([==[${case}]==] ${launcher}${exe} [==[--gtest_filter=${case}]==])\n"
                         "set_tests_properties([==[${case}]==] PROPERTIES TIMEOUT ${arg_CASE_TIMEOUT} ${labels} "
                         "ENVIRONMENT [==[${arg_ENVIRONMENT}]==])\n")
    endforeach()
  endif()
  file(WRITE "${arg_TESTS_FILE}" "${text}")
endfunction()
