# One bounded fuzz run for CTest: copies the committed seeds (SEEDS) into a fresh working corpus
# (WORK) so that inputs the fuzzer adds never land in the source tree, then fuzzes for
# FUZZ_SECONDS (default 15) with a 5 s limit per input. A crash, a sanitizer report, a leak or a
# hang fails the test; its reproducer is left in WORK/artifacts.
if(NOT FUZZ_SECONDS)
  set(FUZZ_SECONDS 15)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${WORK}/corpus)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${FUZZ_SECONDS} -timeout=5 -rss_limit_mb=2048 -print_final_stats=1
          -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); reproducers are in ${WORK}/artifacts")
endif()
