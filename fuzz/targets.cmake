# Every fuzz target by name: its source fuzz/fuzz_<name>.cpp, its seeds fuzz/corpus/<name>, and the
# logic libraries it reaches. Shared by the libFuzzer build (fuzz/) and the corpus replay the test
# suite runs (tests/fuzz/).
set(KAZUNA_FUZZ_TARGETS records drawfile prizetable cardfile tipfile settings resultsfile)
set(KAZUNA_FUZZ_LIBS_records kazuna_common)
set(KAZUNA_FUZZ_LIBS_drawfile kazuna_draws kazuna_stats)
set(KAZUNA_FUZZ_LIBS_prizetable kazuna_check)
set(KAZUNA_FUZZ_LIBS_cardfile kazuna_purchases)
set(KAZUNA_FUZZ_LIBS_tipfile kazuna_settings)
set(KAZUNA_FUZZ_LIBS_settings kazuna_settings)
set(KAZUNA_FUZZ_LIBS_resultsfile kazuna_results)
