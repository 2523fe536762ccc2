# cmake -P: checks how KQ4GTestCases.cmake reads a GoogleTest listing and counts a shard's cases,
# which a shard's bound is made of. A case counted that GoogleTest does not run, or one left out
# that it runs, gives a shard a bound for other cases than its own. Fails with a message per fault.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/KQ4GTestCases.cmake")

set(failures 0)
macro(expect_equal what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${what}:\n  got      ${actual}\n  expected ${expected}")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()

# Listings as GoogleTest prints them, each with the cases a run of all of them runs, in order.
set(listing_plain "Running main() from gtest_main.cc\nAlpha.\n  One\n  Two\nBeta.\n  Three\n")
set(cases_plain "Alpha.One;Alpha.Two;Beta.Three")
# A disabled case, a disabled suite and a disabled instantiation run nothing.
set(listing_disabled "Alpha.\n  DISABLED_One\n  Two\nDISABLED_Beta.\n  Three\nInst/DISABLED_Gamma.\n  Four/0  # GetParam() = 1\nDelta.\n  Five\n")
set(cases_disabled "Alpha.Two;Delta.Five")
# Typed and parameterised suites carry comments; a printed value may hold a semicolon, blanks and
# a dot.
set(listing_params "Typed/0.  # TypeParam = int\n  Works\nInst/Param.\n  Reads/0  # GetParam() = (\"a;  b.c\")\n  Reads/1  # GetParam() = 2.5\n")
set(cases_params "Typed/0.Works;Inst/Param.Reads/0;Inst/Param.Reads/1")
# What a program prints before its listing (a library's warning) is no case.
set(listing_noise "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-x'\nAlpha.\n  One\n")
set(cases_noise "Alpha.One")
foreach(kind plain disabled params noise)
  _kq4_listed_cases("${listing_${kind}}" got)
  expect_equal("the cases of the ${kind} listing" "${got}" "${cases_${kind}}")
endforeach()

# Each shard's count against GoogleTest's own rule, case by case: the i-th case runs in shard i % n.
foreach(count RANGE 0 9)
  foreach(shards RANGE 1 4)
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
      set(expected 0)
      if(count GREATER 0)
        math(EXPR lastCase "${count} - 1")
        foreach(i RANGE ${lastCase})
          math(EXPR owner "${i} % ${shards}")
          if(owner EQUAL shard)
            math(EXPR expected "${expected} + 1")
          endif()
        endforeach()
      endif()
      _kq4_shard_cases(${count} ${shards} ${shard} got)
      expect_equal("the cases of shard ${shard} of ${shards} over ${count}" "${got}" "${expected}")
    endforeach()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} faults")
endif()
