# Parameter traits, type ids, the parameter-type registry and the serialised record form.
target_sources(mixerapi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/zcapiparamtraits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zcmixerapiparamtraitsimpl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zcmixerapiparamtraitsregistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zemixerparamtype.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zsmixerparamserialview.cpp
)

if(BUILD_TESTING)
  target_sources(mixerapi_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/paramtraits_table_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/paramregistry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/paramserial_test.cpp
  )
  # Where the fuzzer's crash inputs are kept when the test runs outside ctest.
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tests/paramserial_test.cpp PROPERTIES
    COMPILE_DEFINITIONS "KQ4_MIXERAPI_SOURCE_DIR=\"${CMAKE_CURRENT_LIST_DIR}\"")
endif()
