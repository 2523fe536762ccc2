# Shared build settings for every target of the project.

# Sanitizers for every target of the build (scripts/check builds its own folders with them):
# KQ4_SANITIZE=address,undefined or KQ4_SANITIZE=thread. A fault stops the program at once
# (no recovery), so a test that meets one fails.
set(KQ4_SANITIZE "" CACHE STRING "Sanitizers for every target: address,undefined or thread; empty for none")
if(KQ4_SANITIZE)
  add_compile_options(-fsanitize=${KQ4_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${KQ4_SANITIZE})
  if(KQ4_SANITIZE MATCHES "undefined")
    # The console's records are byte-packed by contract and carry the library's strings and other
    # objects at odd offsets; every member call on them would be reported as misaligned, though
    # x86-64 reads them as they are. Every other undefined-behaviour check stays on.
    add_compile_options(-fno-sanitize=alignment)
  endif()
endif()

# Unity builds (scripts/check's builds): each target's sources compiled a batch at a time as one
# file, so that the Qt, GoogleTest and standard headers they share are parsed, and their inline code
# instrumented, once a batch instead of once a file. Names a source file keeps to itself (in an
# anonymous namespace or static) then meet the other files of its batch: they must differ across
# the files of a target. A target that cannot be built so sets its UNITY_BUILD property OFF.
option(KQ4_UNITY_BUILD "Build each target's sources in batches (unity build)" OFF)
set(KQ4_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per batch of a unity build")
if(KQ4_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KQ4_UNITY_BATCH_SIZE})
endif()

# Start-up: before main() the dynamic loader maps every library a program names and binds every
# symbol it looks up. A library that nothing in a target uses is not recorded as needed, the link
# tables are optimised, and our own shared libraries bind calls to their own functions when they
# are linked instead of through a run-time look-up (their data and type information stay shared).
add_link_options(LINKER:-O1 LINKER:--as-needed)
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
# The relative relocations (tens of thousands: every pointer in a table of our own) as a compact
# bitmap instead of a 24-byte record each: fewer pages for the loader to read. The C library reads
# that form from 2.36 on.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" KQ4_HAVE_PACKED_RELOCS)
if(KQ4_HAVE_PACKED_RELOCS)
  add_link_options(LINKER:-z,pack-relative-relocs)
endif()

# Warnings on for our own code only.
function(kq4_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KQ4_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# One GoogleTest executable per library folder. Sources are added later with target_sources, from the
# folder's sub-folders. Tests run headless and never touch the developer's own home: each test
# that needs folders points HOME and XDG_* at a temporary folder itself; ctest adds the offscreen
# Qt platform. Tests find their data files through a compile definition of their own source folder.
# kq4_add_test_executable(<target> [LABELS <label>...] [CASE_TIMEOUT <seconds>] [LAUNCHER <command>...]):
# the labels go on every test of the executable, and a target kq4_tests_<label> builds every
# executable with that label; scripts/check runs the suites labelled "tsan" (those whose tests cross
# threads) under ThreadSanitizer. CASE_TIMEOUT is the bound of one case (kq4_add_gtests), 120 s
# unless a suite's cases do more; LAUNCHER runs each case through that command (kq4_add_gtests).
# KQ4_TEST_CODE_OPTIMIZATION: the optimisation of the test executables' own code, in place of -O1
# in Release and the build type's elsewhere. The sanitizer builds of scripts/check give -O0: under
# AddressSanitizer a batch of test files compiles three to four times faster at -O0 than at -O1
# (docs/ci.md), and the code under test keeps -O1.
set(KQ4_TEST_CODE_OPTIMIZATION "" CACHE STRING "Optimisation flag of the test executables' own code (empty: -O1 in Release)")
function(kq4_add_test_executable target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CASE_TIMEOUT" "LABELS;LAUNCHER")
  if(NOT arg_CASE_TIMEOUT)
    set(arg_CASE_TIMEOUT 120)
  endif()
  add_executable(${target})
  kq4_target_warnings(${target})
  # The tests' own code is built for a short compile: at -O3 a test file takes half as long again
  # to compile as at -O1, for test bodies whose speed nobody needs. The libraries and programs
  # under test keep the build type's optimisation.
  if(KQ4_TEST_CODE_OPTIMIZATION)
    target_compile_options(${target} PRIVATE ${KQ4_TEST_CODE_OPTIMIZATION})
  else()
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
  endif()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  # A connect that Qt refuses fails the test that made it (tests/connectcheck).
  target_link_libraries(${target} PRIVATE kq4_connectcheck_gtest)
  # The program exports the logging entry, so every module it loads shares its logger.
  target_link_libraries(${target} PRIVATE tlog_main_export)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  set(labels "")
  if(arg_LABELS)
    set(labels LABELS "${arg_LABELS}")
  endif()
  foreach(label IN LISTS arg_LABELS)
    if(NOT TARGET kq4_tests_${label})
      add_custom_target(kq4_tests_${label})
    endif()
    add_dependencies(kq4_tests_${label} ${target})
  endforeach()
  set(launcher "")
  if(arg_LAUNCHER)
    set(launcher LAUNCHER ${arg_LAUNCHER})
  endif()
  kq4_add_gtests(${target} TIMEOUT ${arg_CASE_TIMEOUT} ${labels} ${launcher})
endfunction()

# How ctest runs a GoogleTest executable. By default each test case is a ctest test, a process of
# its own: a failure names its case, and ctest spreads the cases over the cores. With
# KQ4_TEST_SHARDS=N (the CI's sanitizer stages) each executable is N ctest tests instead,
# "<target>.shard<i>", each running one GoogleTest shard of its cases in one process: a sanitized
# case spends most of its time starting the process (loading the instrumented program, Qt and the
# console), which a shard pays once. A failing shard's output names the failing cases. A case must
# therefore leave the process as it found it, so that it passes alone and in any shard.
set(KQ4_TEST_SHARDS 0 CACHE STRING "Run each GoogleTest executable as this many shards (0: a ctest test per case)")

# kq4_add_gtests(<target> TIMEOUT <seconds of a case> [LABELS <label>...] [EACH_CASE]
#                [LAUNCHER <command>...])
# TIMEOUT is the bound of one case, on a loaded machine in a sanitized build: a shard's bound is
# that times the cases it runs (counted when ctest reads the test list, KQ4GTestCases.cmake), so
# that a shard of many sound cases never overruns a bound meant for a few. EACH_CASE keeps a ctest
# test per case with shards too, for a program whose every case starts a program of its own (the
# end-to-end tests): a shard would save little there. LAUNCHER runs each case, a ctest test of its
# own, through that command (tests/xdisplay/kq4-xvfb-run for the programs that need an X display: a display each); the
# cases are listed without it.
function(kq4_add_gtests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "EACH_CASE" "TIMEOUT" "LABELS;LAUNCHER")
  if(NOT arg_TIMEOUT)
    message(FATAL_ERROR "kq4_add_gtests(${target}): TIMEOUT, the bound of one case, is missing")
  endif()
  # The watch that holds each case of a shard to its own bound (tests/casebound), armed by
  # KQ4_CASE_TIMEOUT: a case that hangs fails its shard after its own bound, not after all of them.
  target_link_libraries(${target} PRIVATE kq4_casebound_gtest)
  set(environment "QT_QPA_PLATFORM=offscreen")
  if(KQ4_TEST_SHARDS GREATER 0 AND NOT arg_EACH_CASE AND NOT arg_LAUNCHER)
    set(shards ${KQ4_TEST_SHARDS})
    list(APPEND environment "KQ4_CASE_TIMEOUT=${arg_TIMEOUT}")
  elseif(NOT arg_LAUNCHER)
    set(labels "")
    if(arg_LABELS)
      set(labels LABELS "${arg_LABELS}")
    endif()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${arg_TIMEOUT} ${labels})
    return()
  else()
    set(shards "")
  endif()
  # The tests are written when ctest reads the list, from the executable's own list of its cases,
  # as gtest_discover_tests does: again only when the executable is newer than what was written.
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_cases")
  set(arguments "")
  foreach(word IN LISTS arg_LAUNCHER)
    string(APPEND arguments " [==[${word}]==]")
  endforeach()
  string(CONCAT content
    "if(NOT EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
    "  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
    "  return()\n"
    "endif()\n"
    "if(NOT EXISTS [==[${base}_tests.cmake]==] OR\n"
    "   NOT [==[${base}_tests.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR\n"
    "   NOT [==[${base}_tests.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "  include([==[${PROJECT_SOURCE_DIR}/cmake/KQ4GTestCases.cmake]==])\n"
    "  kq4_gtest_cases(TARGET [==[${target}]==] EXECUTABLE [==[$<TARGET_FILE:${target}>]==] CMAKE [==[${CMAKE_COMMAND}]==]\n"
    "    TESTS_FILE [==[${base}_tests.cmake]==] CASE_TIMEOUT ${arg_TIMEOUT} SHARDS [==[${shards}]==]\n"
    "    LAUNCHER${arguments} LABELS [==[${arg_LABELS}]==] ENVIRONMENT [==[${environment}]==])\n"
    "endif()\n"
    "include([==[${base}_tests.cmake]==])\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# A Google Benchmark program under bench/.
function(kq4_add_benchmark target)
  add_executable(${target} ${ARGN})
  kq4_target_warnings(${target})
  target_link_libraries(${target} PRIVATE benchmark::benchmark Threads::Threads tlog_main_export)
  # A connect that Qt refuses stops the run (tests/connectcheck).
  target_link_libraries(${target} PRIVATE kq4_connectcheck_abort)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()
