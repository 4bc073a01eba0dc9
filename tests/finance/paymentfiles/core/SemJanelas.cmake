# Fails when the core's test program, which links only the payment-file
# core, loads a window library: the core must reach none.
execute_process(COMMAND ldd ${BINARIO} OUTPUT_VARIABLE dependencias RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "ldd falhou em ${BINARIO}")
endif()
foreach(proibida libQt6Widgets libQt6Gui libQt6PrintSupport libvcl libreport libhostcontract)
  if(dependencias MATCHES "${proibida}")
    message(FATAL_ERROR "o núcleo dos arquivos de pagamento carrega ${proibida}:\n${dependencias}")
  endif()
endforeach()
if(NOT dependencias MATCHES "libdb" OR NOT dependencias MATCHES "librtl")
  message(FATAL_ERROR "o programa de testes do núcleo não carrega rtl e db:\n${dependencias}")
endif()
