# Start-up of KQ4Mixer to the end of its start-up phases against a bare Qt Widgets program that
# shows one window (both started as processes, offscreen, with a temporary home).
if(TARGET KQ4Mixer)
  add_executable(bench_startup_bare ${CMAKE_CURRENT_SOURCE_DIR}/startup_bare.cpp)
  kq4_target_warnings(bench_startup_bare)
  target_link_libraries(bench_startup_bare PRIVATE Qt5::Widgets)
  kq4_add_benchmark(bench_startup ${CMAKE_CURRENT_SOURCE_DIR}/startup.cpp)
  add_dependencies(bench_startup KQ4Mixer bench_startup_bare)
  target_compile_definitions(bench_startup PRIVATE
    KQ4_MIXER_EXE="$<TARGET_FILE:KQ4Mixer>"
    KQ4_BARE_QT_EXE="$<TARGET_FILE:bench_startup_bare>")
endif()
