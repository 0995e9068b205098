//===- platform/filters/RowLoops.h - Row loops for the machine they run on -===//
//
// The kernels' row loops are plain loops written for the compiler to
// vectorise. Marked with VELMORA_ROW_LOOP, a loop is compiled once for the
// baseline x86-64 instruction set, once for x86-64-v3 (AVX2) and once for
// x86-64-v4 (AVX-512), and the loader picks the widest the processor has, so
// one binary runs everywhere and uses the wide registers where they exist.
// Every variant computes the same values: the module is built without
// floating-point contraction (no fused multiply-add), and the loops hold no
// floating-point reductions, so vector width never changes a rounding.
//
// Under ThreadSanitizer the loops are plain: the loader's resolvers of the
// variants run before the sanitizer's run time is set up, and crash there.
//
//===----------------------------------------------------------------------===//
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define VELMORA_ROW_LOOP                                                                           \
    __attribute__((target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")))
#else
#define VELMORA_ROW_LOOP
#endif
