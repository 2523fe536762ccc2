# Shared build settings for every target of the project.

# Warnings on for our own code only.
function(kq4_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KQ4_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# One GoogleTest executable per subsystem. Sources are added later with target_sources, from the
# subsystem's sub-folders. Tests run headless and never touch the developer's own home: each test
# that needs folders points HOME and XDG_* at a temporary folder itself; ctest adds the offscreen
# Qt platform. Tests find their data files through a compile definition of their own source folder.
function(kq4_add_test_executable target)
  add_executable(${target})
  kq4_target_warnings(${target})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  # The program exports the logging entry, so every module it loads shares its logger.
  target_link_libraries(${target} PRIVATE tlog_main_export)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()

# A Google Benchmark program under bench/.
function(kq4_add_benchmark target)
  add_executable(${target} ${ARGN})
  kq4_target_warnings(${target})
  target_link_libraries(${target} PRIVATE benchmark::benchmark Threads::Threads tlog_main_export)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()
