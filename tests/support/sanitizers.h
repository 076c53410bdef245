#pragma once

namespace velmora::test {

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_TEST_ASAN 1
#endif
#endif

/// Whether the tests run under AddressSanitizer, whose shadow memory takes terabytes of
/// address space: a limit on the address space (RLIMIT_AS) cannot be set under it.
#ifdef VELMORA_TEST_ASAN
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#undef VELMORA_TEST_ASAN

}  // namespace velmora::test
