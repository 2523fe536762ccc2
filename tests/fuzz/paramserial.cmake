# The serialised parameter-record reader: any bytes as a record string from a peer. The registry,
# the traits and every record they create are built into the target so that all of it is
# instrumented; the foundation library supplies strings and memory objects.
set(KQ4_PARAMSERIAL_DIR "${PROJECT_SOURCE_DIR}/mixerapi")
kq4_add_fuzzer(paramserial
  ${CMAKE_CURRENT_LIST_DIR}/paramserial_fuzz.cpp
  ${KQ4_PARAMSERIAL_DIR}/zcapiparamtraits.cpp
  ${KQ4_PARAMSERIAL_DIR}/zcmixerapiparamtraitsimpl.cpp
  ${KQ4_PARAMSERIAL_DIR}/zcmixerapiparamtraitsregistry.cpp
  ${KQ4_PARAMSERIAL_DIR}/zemixerparamtype.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamserialview.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparam.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparambasic.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamscenes.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamconfig.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsvndevice.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamownershipinfo.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamdawassignment.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamroutinginformation.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamcontrolsbatch.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamaudio.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamsoemaster.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamvnmonitoring.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamveldranetinventory.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamdeviceinfo.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamsurfacetypes.cpp
  ${KQ4_PARAMSERIAL_DIR}/zsmixerparamsurfacestatus.cpp
  ${KQ4_PARAMSERIAL_DIR}/zssurfacedata.cpp
)
target_include_directories(fuzz_paramserial PRIVATE "${KQ4_PARAMSERIAL_DIR}" "${PROJECT_SOURCE_DIR}/surfaceevent")
target_link_libraries(fuzz_paramserial PRIVATE foundation)
