# Runs one headless scenario on a fresh data directory; the scenario fails the test
# by exiting non-zero (an unmet expectation or a bad line).
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
execute_process(
  COMMAND ${GAME} --headless --data-dir ${DATA_DIR} --seed 1 --script ${SCRIPT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} failed (exit ${rc})")
endif()
