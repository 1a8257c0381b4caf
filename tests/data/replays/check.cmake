# ctest: the committed recording plays back to the summary line it was recorded with, and exits 0.
# cmake -DPROGRAM=... -DTAPE=... -DEXPECTED=... -P check.cmake
execute_process(COMMAND ${PROGRAM} --replay ${TAPE} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "the recording ${TAPE} no longer plays back as it was recorded (status ${status}):\n"
    "${out}${err}expected:\n${expected}"
    "After a change to play on purpose, record it again: scripts/record-replay")
endif()
