# bench_road: parameter notifications from the simulated console's thread through the main window
# to a shown page, against bare QCoreApplication::postEvent of empty events (the limit).
if(TARGET simengine_loader AND TARGET mixergui)
  kq4_add_benchmark(bench_road ${CMAKE_CURRENT_LIST_DIR}/road.cpp)
  target_link_libraries(bench_road PRIVATE mixergui simengine_loader)
  add_dependencies(bench_road DirodEdozOD)
endif()
