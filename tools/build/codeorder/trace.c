// Records each function of an instrumented program once, in the order of its first call, so that
// the code a run touches can be laid out together. Linked into a build compiled with
// -finstrument-functions-after-inlining; CORVANE_CODE_TRACE names the file it writes.
//
// The file is mapped shared and written as the program runs, so a killed program leaves it whole:
// a count, then that many offsets from the program's first byte.
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#define SLOTS (1u << 21)  // well over the functions of the program
#define MAX_ENTRIES (1u << 20)

extern const char __executable_start[];

static uintptr_t seen[SLOTS];
static uint64_t* out;  // out[0] the count, then the offsets
static int state;      // 0 not opened, 1 open, 2 off

__attribute__((no_instrument_function)) static void open_out(void) {
    int expected = 0;
    if (!__atomic_compare_exchange_n(&state, &expected, 3, 0, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) return;
    const char* path = getenv("CORVANE_CODE_TRACE");
    int fd = path ? open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    size_t bytes = (MAX_ENTRIES + 1) * sizeof(uint64_t);
    void* map = MAP_FAILED;
    if (fd >= 0 && ftruncate(fd, (off_t)bytes) == 0) map = mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (fd >= 0) close(fd);
    if (map != MAP_FAILED) {
        __atomic_store_n(&out, (uint64_t*)map, __ATOMIC_RELEASE);
        __atomic_store_n(&state, 1, __ATOMIC_RELEASE);
    } else {
        __atomic_store_n(&state, 2, __ATOMIC_RELEASE);
    }
}

__attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* fn, void* site) {
    (void)site;
    int s = __atomic_load_n(&state, __ATOMIC_ACQUIRE);
    if (s == 0) {
        open_out();
        s = __atomic_load_n(&state, __ATOMIC_ACQUIRE);
    }
    if (s != 1) return;  // off, or another thread is opening the file: that call is not kept
    uintptr_t key = (uintptr_t)fn;
    uint32_t h = (uint32_t)((key >> 4) * 2654435761u) & (SLOTS - 1);
    for (;;) {
        uintptr_t cur = __atomic_load_n(&seen[h], __ATOMIC_ACQUIRE);
        if (cur == key) return;
        if (cur == 0) {
            uintptr_t expected = 0;
            if (__atomic_compare_exchange_n(&seen[h], &expected, key, 0, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) break;
            if (expected == key) return;
        }
        h = (h + 1) & (SLOTS - 1);
    }
    uint64_t at = __atomic_fetch_add(&out[0], 1, __ATOMIC_ACQ_REL);
    if (at < MAX_ENTRIES) out[1 + at] = (uint64_t)(key - (uintptr_t)__executable_start);
}

__attribute__((no_instrument_function)) void __cyg_profile_func_exit(void* fn, void* site) {
    (void)fn;
    (void)site;
}
