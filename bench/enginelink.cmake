# Notifications per second over the engine link, and command-queue push cost against queue length.
kq4_add_benchmark(bench_enginelink ${CMAKE_CURRENT_SOURCE_DIR}/enginelink.cpp)
target_link_libraries(bench_enginelink PRIVATE simengine_loader mixerapi SurfaceDriver_App)
target_include_directories(bench_enginelink PRIVATE ${PROJECT_SOURCE_DIR}/standins/engine/tests)
