#pragma once

/** VESK_WIDE_VECTORS marks a hot loop function worth building for wider vector units than the
    baseline the module is compiled for. On x86-64 with GCC or Clang the function is compiled three
    times (AVX-512, AVX2 with FMA, and the baseline) and the widest one the processor supports is
    chosen once, when the module is loaded; elsewhere it is an ordinary function.

    Use it on leaf functions over plain arrays: element-wise arithmetic, or sums kept in explicit
    lanes, so that the order of operations does not depend on the vector width. The engine is
    compiled without fused multiply-adds, so every build gives the same results bit for bit. */

// The choice runs in a resolver called while the module's symbols are bound, before a sanitizer's
// run-time is ready; an instrumented resolver crashes there, so sanitizer builds keep one version.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define VESK_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define VESK_SANITIZED_BUILD 1
#endif
#endif

#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__)) &&                  \
    !defined(VESK_SANITIZED_BUILD)
#define VESK_WIDE_VECTORS __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define VESK_WIDE_VECTORS
#endif
