# The engine link: receiver and application endpoint, the command queue shared with the
# surface-driver library, the notification interface, the signal relay and mixer commands.
# The program imports g_pRx_App and the factory functions from the surface-driver library.
target_sources(mixerapi PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/zsmixercommand.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/zctx_app_interface.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/zcrx.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/zcrx_app.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/zcapplogicsignalprocessor.cpp
)
qt5_wrap_cpp(KQ4_ENGINELINK_MOC ${CMAKE_CURRENT_SOURCE_DIR}/zcapplogicsignalprocessor.h)
target_sources(mixerapi PRIVATE ${KQ4_ENGINELINK_MOC})
target_link_libraries(mixerapi PUBLIC SurfaceDriver_App)

if(BUILD_TESTING)
  kq4_add_test_executable(enginelink_tests)
  target_link_libraries(enginelink_tests PRIVATE mixerapi Qt5::Core)
  qt5_wrap_cpp(KQ4_ENGINELINK_TEST_MOC ${CMAKE_CURRENT_SOURCE_DIR}/tests/enginelinktestsource.h)
  target_sources(enginelink_tests PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/zsmixercommand_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/commandqueue_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/zcrx_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/zcrx_app_test.cpp
    ${KQ4_ENGINELINK_TEST_MOC}
  )
endif()
