#pragma once

// Loops over many players at once are written without branches so that the compiler runs them
// on vectors; with the GNU compiler on x86-64 a function marked KV_VECTOR_LOOP is also built for
// AVX2, which the processor picks at start-up when it has it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KV_VECTOR_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define KV_VECTOR_LOOP
#endif
